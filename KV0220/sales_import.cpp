// Steps of the import of a day (line labels for the error log):
//   2100  the day's exports read
//   2200  the mapping: names not listed yet added
//   2300  the daily financial file
//   2400  the register rings
//   2500  the actual hours
//   2600  the item sales and the inventory usage
//   2700  the save
#include "KV0220/sales_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_set>

#include "common/dates.h"
#include "common/paths.h"
#include "common/program.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/text_file.h"
#include "formats/financial.h"
#include "formats/fiscal_calendar.h"
#include "formats/import_files.h"
#include "formats/inventory.h"
#include "formats/layout_file.h"
#include "formats/pos_mapping.h"
#include "formats/recipe.h"
#include "formats/count_close.h"
#include "formats/recipe_usage.h"
#include "formats/sales.h"
#include "formats/sales_actuals.h"
#include "formats/typed_file.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

std::vector<Record> recordsOf(const Layout& layout, const Installation& inst);

// The figures of a register ring record the import fills.
enum RingFigure : int {
  kRingDay = 1,          // the day number
  kRingNet = 2,          // net sales
  kRingGuests = 3,
  kRingTransactions = 4,
  kRingTax = 5,
  kRingDiscounts = 6,
  kRingTips = 7,
  kRingChecks = 8,
  kRingDriveNet = 9,
  kRingDriveTransactions = 28,
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string mmddyy(float day) {
  const int year = dates::yearOf(day);
  const int doy = dates::dayOfYear(day);
  const int month = dates::monthOf(doy, year);
  return dates::zeroPadded(month, 2) + "/" + dates::zeroPadded(dates::dayOfMonth(doy, month, year), 2) +
         "/" + dates::zeroPadded(year % 100, 2);
}

void setFigure(RingDay& r, int f, double value) {
  r.rec.setNum(f - 1, value);
}

FinancialDay datedDay(const StoreSettings& s, float day, char status) {
  FinancialDay r;
  namespace f = financial;
  for (int t : {f::kField86, f::kField87, f::kField88, f::kField89, f::kField90, f::kField94,
                f::kField95, f::kField98, f::kField99})
    r.rec.setText(t, "");
  const int year = dates::yearOf(day);
  const int doy = dates::dayOfYear(day);
  const int month = dates::monthOf(doy, year);
  r.setDate(year, month, dates::dayOfMonth(doy, month, year));
  const FiscalDay fiscal = fiscalDayOf(s, day);
  r.rec.setNum(f::kPeriod, fiscal.period);
  r.rec.setNum(f::kWeek, fiscal.week);
  r.rec.setText(f::kDayStatus, std::string(1, status));
  r.setTransferMark(' ');
  return r;
}

// The whole records of a layout's file; none when there is no such file (it is not made: a
// day refused changes nothing, and a save makes the files it writes).
std::vector<Record> recordsOf(const Layout& layout, const Installation& inst) {
  std::vector<Record> out;
  const std::string path = layoutFileName(layout, inst);
  if (!recordFileExists(path)) return out;
  LayoutFile file(layout);
  file.open(path);
  const long n = file.wholeRecords();
  out.reserve(static_cast<size_t>(n));
  for (long r = 1; r <= n; ++r) out.push_back(file.read(r));
  return out;
}

// A staged file written whole: the records of `recs` and nothing after them.
void writeWhole(SaveSet& save, const Layout& layout, const Installation& inst,
                const std::vector<Record>& recs) {
  LayoutFile file(layout);
  file.open(save.stage(layoutFileName(layout, inst), SaveSet::Start::kEmpty));
  file.writeRecords(1, recs);
}

// Every amount field the mapping sends something to: the import sets these whole, and leaves
// the others as they are (amounts other parts of the product keep there).
std::set<int> mappedFields(const PosMapping& m) {
  std::set<int> fields;
  for (const auto* names : {&m.payments, &m.discounts, &m.categories})
    for (const auto& [name, field] : *names)
      if (field >= 1 && field <= financial::kAmounts) fields.insert(field);
  for (int field : {m.taxField, m.tipField})
    if (field >= 1 && field <= financial::kAmounts) fields.insert(field);
  return fields;
}

}  // namespace

const char* dayStateText(DayState state) {
  switch (state) {
    case DayState::kNew:
      return "new";
    case DayState::kImported:
      return "imported";
    case DayState::kChanged:
      return "changed since";
    case DayState::kPosted:
      return "posted";
    default:
      return "refused";
  }
}

std::map<float, ExportDay> findExports(const std::string& folder, const std::string& location) {
  std::map<float, ExportDay> days;
  if (folder.empty()) return days;  // no export folder set
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(paths::toPosix(folder), ec)) {
    const std::string name = entry.path().filename().string();
    const std::string u = upper(name);
    if (u.size() < 18 || u.substr(u.size() - 4) != ".CSV") continue;
    const size_t first = u.find('_');
    const size_t last = u.rfind('_');
    if (first == std::string::npos || last == first || u.size() - 4 - last != 9) continue;
    const std::string prefix = u.substr(0, first);
    const std::string where = u.substr(first + 1, last - first - 1);
    if (!location.empty() && where != upper(location)) continue;
    const std::string date = u.substr(last + 1, 8);
    if (date.find_first_not_of("0123456789") != std::string::npos) continue;
    const int month = std::stoi(date.substr(0, 2)), dd = std::stoi(date.substr(2, 2)),
              year = std::stoi(date.substr(4, 4));
    if (month < 1 || month > 12 || dd < 1 || dd > 31 || year < 1984 || year > 2083) continue;
    const float day = dates::dayNumber(year, month, dd);
    ExportDay& d = days[day];
    d.day = day;
    const std::string path = entry.path().string();
    if (prefix == "SALES") {
      d.sales = path;
    } else if (prefix == "SALESPAYMENTS") {
      d.payments = path;
    } else if (prefix == "SALESDETAILS") {
      d.details = path;
    }
  }
  // A folder of other CSV files gives no days for them.
  for (auto it = days.begin(); it != days.end();)
    it = it->second.sales.empty() && it->second.payments.empty() && it->second.details.empty()
             ? days.erase(it)
             : std::next(it);
  return days;
}

struct SalesImport::Parsed {
  bool present = false;  // some file of the day is there
  bool ok = false;
  pos::DayExport day;
  pos::ExportError error;
};

SalesImport::SalesImport(const Installation& inst, std::string folder)
    : inst_(inst), settings_(readStoreSettings(inst)), folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = settings_.exportFolder;
  days_ = findExports(folder_, settings_.chainStoreCode);
}

SalesImport::~SalesImport() = default;

const SalesImport::Parsed& SalesImport::parsed(float day) {
  auto& slot = parsed_[day];
  if (slot) return *slot;
  slot = std::make_unique<Parsed>();
  Parsed& p = *slot;
  const auto found = days_.find(day);
  if (found == days_.end()) return p;
  p.present = true;
  const ExportDay& d = found->second;
  pos::DayFiles files;
  const std::pair<const std::string*, pos::ExportFile> parts[] = {
      {&d.sales, pos::ExportFile::kSales},
      {&d.payments, pos::ExportFile::kPayments},
      {&d.details, pos::ExportFile::kDetails}};
  std::string* names[] = {&files.salesName, &files.paymentsName, &files.detailsName};
  std::string* bytes[] = {&files.sales, &files.payments, &files.details};
  for (int k = 0; k < 3; ++k) {
    const std::string& path = *parts[k].first;
    if (path.empty()) {
      const int year = dates::yearOf(day), doy = dates::dayOfYear(day);
      const int month = dates::monthOf(doy, year);
      p.error = {pos::exportFileName(parts[k].second, "*", year, month,
                                     dates::dayOfMonth(doy, month, year)),
                 0, "", "the file is missing: a day needs all three files"};
      return p;
    }
    *names[k] = fs::path(path).filename().string();
    *bytes[k] = readWholeFile(path);
  }
  const PosMapping mapping = mappingOf(readMappingLines(inst_));
  p.ok = pos::readDay(files, mapping.aliases, &p.day, &p.error);
  return p;
}

std::vector<const pos::DayExport*> SalesImport::exportsOf(float day,
                                                          std::vector<std::string>* notes) {
  std::vector<const pos::DayExport*> out;
  for (float d : {day - 1, day, day + 1}) {
    const Parsed& p = parsed(d);
    if (d != day && p.present && !p.ok && notes != nullptr)
      notes->push_back("The export of " + mmddyy(d) + " is refused: its checks of this day "
                       "are not counted");
    out.push_back(p.ok ? &p.day : nullptr);
  }
  return out;
}

void SalesImport::forgetBefore(float day) {
  for (auto it = parsed_.begin(); it != parsed_.end() && it->first < day - 1;) it = parsed_.erase(it);
}

// The day's record of the actual hours file, when the day has been imported.
static std::optional<ActualDay> importedRecord(const Installation& inst, float day) {
  const std::string path = layoutFileName(actualHoursLayout(), inst);
  if (!recordFileExists(path)) return std::nullopt;
  LayoutFile hours(actualHoursLayout());
  hours.open(path);
  if (hours.wholeRecords() < 1) return std::nullopt;
  const float firstDay = dayOfDigits(ActualDay(hours.read(1)).date());
  const long n = actualRecordNo(day, firstDay);
  if (firstDay == 0 || n < 1 || n > hours.wholeRecords()) return std::nullopt;
  ActualDay stored(hours.read(n));
  if (!stored.imported() || dayOfDigits(stored.date()) != day) return std::nullopt;
  return stored;
}

bool SalesImport::importedBefore(float day) const {
  return importedRecord(inst_, day).has_value();
}

DayState SalesImport::stateOf(float day) {
  const Parsed& own = parsed(day);
  if (!own.ok) return DayState::kFaulty;
  const std::optional<ActualDay> stored = importedRecord(inst_, day);
  const std::vector<Record> fin = recordsOf(dailyFinancialLayout(), inst_);
  if (stored && !fin.empty() && FinancialDay(fin.front()).hasDate()) {
    const long n = financialRecordNo(day, FinancialDay(fin.front()).dayNumber());
    if (n >= 1 && n <= static_cast<long>(fin.size()) &&
        FinancialDay(fin[static_cast<size_t>(n - 1)]).transferMark() == 'P')
      return DayState::kPosted;
  }
  if (!stored) return DayState::kNew;
  const PosMapping mapping = mappingOf(readMappingLines(inst_));
  const DayFigures f = figuresOf(day, exportsOf(day, nullptr), mapping, settings_.dayStartHour);
  return stored->rec.text(actual_field::Fingerprint) == f.fingerprintText() ? DayState::kImported
                                                                           : DayState::kChanged;
}

// ---- The day's writes ------------------------------------------------------------------------

namespace {

// One import of a day: the save and the files it stages.
class DayWrite {
 public:
  DayWrite(const Installation& inst, const StoreSettings& settings, const DayFigures& figures,
           const PosMapping& mapping)
      : inst_(inst), settings_(settings), f_(figures), mapping_(mapping) {}

  // Each step stages its files; false with the reason when the day cannot be imported. A day
  // posted before it was ever imported keeps its financial record (`note` says so).
  bool financial(bool importedBefore, std::string* refusal, std::string* note);
  void ring();
  bool actualHours(std::string* refusal);
  void itemSalesAndUsage();
  void mapping(const std::vector<MappingLine>& added);
  // The folders' sync after the renames goes with the next day's save (or the end of the run:
  // finishSaves), side by side with what that one syncs; each day is whole either way.
  void commit() { save_.commit(SaveSet::Tidy::kLater); }

 private:
  bool newFiscalYear(std::vector<FinancialDay>* days, float day, std::string* refusal);
  // A file of lines kept a day's lines together in date order (the item sales, the usage
  // added): the day's lines now, and its new lines put in their place. A day after the file's
  // last is added at its end, so the nightly import of the next day does not rewrite the year.
  using DateOf = long (*)(const Record&);
  std::vector<Record> dayLines(const Layout& layout, long date, DateOf dateOf);
  void putDayLines(const Layout& layout, const std::vector<Record>& lines, DateOf dateOf);
  std::vector<float> usageOfItemSales(long inventoryCount);

  const Installation& inst_;
  const StoreSettings& settings_;
  const DayFigures& f_;
  const PosMapping& mapping_;
  SaveSet save_;
};

bool DayWrite::financial(bool importedBefore, std::string* refusal, std::string* note) {
  setCurrentLine(2300);
  const float day = f_.day;
  std::vector<FinancialDay> days;
  for (Record& r : recordsOf(dailyFinancialLayout(), inst_)) days.emplace_back(std::move(r));
  if (!days.empty() && !days.front().hasDate()) {
    *refusal = "The first record of the daily financial file holds no date: the day cannot be "
               "added to it";
    return false;
  }
  if (days.empty()) {  // a new file: from the day to its fiscal year's end
    const float end = fiscalDayOf(settings_, day).yearEnd;
    for (float d = day; d <= end; ++d) days.push_back(datedDay(settings_, d, 'N'));
  }
  const float base = days.front().dayNumber();
  if (day < base) {
    *refusal = "The day lies before " + mmddyy(base) +
               ", the first day of the daily financial file: it cannot be added";
    return false;
  }
  const float last = base + static_cast<float>(days.size()) - 1;
  if (day > last) {
    if (fiscalDayOf(settings_, day).yearStart > fiscalDayOf(settings_, last).yearStart) {
      if (!newFiscalYear(&days, day, refusal)) return false;
    }
    const float from = days.front().dayNumber() + static_cast<float>(days.size());
    const float end = fiscalDayOf(settings_, day).yearEnd;
    for (float d = from; d <= end; ++d) days.push_back(datedDay(settings_, d, 'N'));
  }
  const size_t at = static_cast<size_t>(financialRecordNo(day, days.front().dayNumber()) - 1);
  FinancialDay& rec = days[at];
  if (rec.transferMark() == 'P') {
    if (!importedBefore) {
      *note = "Posted to the ledger before its import: its daily financial record stays";
      return true;
    }
    *refusal = "The day was posted to the general ledger (transfer mark P): a posted day is "
               "not changed";
    return false;
  }
  for (int field : mappedFields(mapping_))
    rec.setAmount(field, static_cast<double>(f_.amountCents[static_cast<size_t>(field)]) / 100.0);
  // "A" on the last day imported, the days before it below "A", the days ahead after it.
  size_t current = days.size();
  for (size_t k = 0; k < days.size(); ++k)
    if (days[k].dayStatus() == 'A') current = k;
  if (current == days.size() || at >= current) {
    for (size_t k = 0; k < at; ++k)
      if (days[k].dayStatus() >= 'A') days[k].rec.setText(financial::kDayStatus, " ");
    rec.rec.setText(financial::kDayStatus, "A");
  }
  std::vector<Record> recs;
  recs.reserve(days.size());
  for (const FinancialDay& d : days) recs.push_back(d.rec);
  writeWhole(save_, dailyFinancialLayout(), inst_, recs);
  return true;
}

// At the start of a new fiscal year the file starts again with the old year's last period as
// period 0, once the old year's days are posted; the old year's other days go to the archive.
bool DayWrite::newFiscalYear(std::vector<FinancialDay>* days, float day, std::string* refusal) {
  const float base = days->front().dayNumber();
  const float last = base + static_cast<float>(days->size()) - 1;
  const FiscalDay old = fiscalDayOf(settings_, last);
  const FiscalDay next = fiscalDayOf(settings_, day);
  if (next.yearStart > old.yearEnd + 1) {
    *refusal = "The day lies more than a fiscal year after " + mmddyy(last) +
               ", the last day of the daily financial file";
    return false;
  }
  for (const FinancialDay& d : *days) {
    if (d.dayStatus() <= 'A' && d.dayStatus() != 0 && d.transferMark() != 'P') {
      *refusal = "The day begins a new fiscal year; the days of the year before are not all "
                 "posted (" + mmddyy(d.dayNumber()) + "): post them with the ledger transfer first";
      return false;
    }
  }
  const int lastPeriod = days->back().period();
  std::vector<FinancialDay> kept, archived;
  for (FinancialDay& d : *days) {
    if (d.period() == lastPeriod && d.period() != 0) {
      d.rec.setNum(financial::kPeriod, 0);
      d.rec.setText(financial::kDayStatus, " ");
      kept.push_back(d);
    } else {
      archived.push_back(d);
    }
  }
  LayoutFile archive = openStagedLayoutFile(save_, financialArchiveLayout(), inst_);
  std::vector<Record> recs;
  for (const FinancialDay& d : archived) recs.push_back(Record(financialArchiveLayout(), d.rec.bytes()));
  archive.writeRecords(archive.wholeRecords() + 1, recs);
  *days = std::move(kept);
  return true;
}

void DayWrite::ring() {
  setCurrentLine(2400);
  std::vector<RingDay> dated, other;
  for (Record& r : recordsOf(registerRingLayout(), inst_)) {
    RingDay d(std::move(r));
    const double when = d.figure(kRingDay);
    if (when == f_.day) continue;  // replaced
    (when > 600000 && when < 800000 && when == std::floor(when) ? dated : other).push_back(d);
  }
  RingDay today;
  today.rec = emptyRecord(registerRingLayout());
  setFigure(today, kRingDay, f_.day);
  setFigure(today, kRingNet, f_.netCents / 100.0);
  setFigure(today, kRingGuests, f_.guests);
  setFigure(today, kRingTransactions, f_.transactions);
  setFigure(today, kRingTax, f_.taxCents / 100.0);
  setFigure(today, kRingDiscounts, f_.discountCents / 100.0);
  setFigure(today, kRingTips, f_.tipCents / 100.0);
  setFigure(today, kRingChecks, f_.checks);
  setFigure(today, kRingDriveNet, f_.driveNetCents / 100.0);
  setFigure(today, kRingDriveTransactions, f_.driveTransactions);
  dated.push_back(today);
  std::stable_sort(dated.begin(), dated.end(), [](const RingDay& a, const RingDay& b) {
    return a.figure(kRingDay) > b.figure(kRingDay);
  });
  std::vector<Record> out;
  for (const auto* list : {&dated, &other})
    for (const RingDay& d : *list)
      if (static_cast<long>(out.size()) < kRingDays) out.push_back(d.rec);
  writeWhole(save_, registerRingLayout(), inst_, out);
}

bool DayWrite::actualHours(std::string* refusal) {
  setCurrentLine(2500);
  LayoutFile file = openStagedLayoutFile(save_, actualHoursLayout(), inst_);
  float first = f_.day;
  if (file.wholeRecords() >= 1) {
    first = dayOfDigits(ActualDay(file.read(1)).date());
    if (first == 0) {
      *refusal = "The first record of the actual hours file holds no date: the day cannot be "
                 "added to it";
      return false;
    }
  }
  if (f_.day < first) {
    *refusal = "The day lies before " + mmddyy(first) +
               ", the first day of the actual hours file: it cannot be added";
    return false;
  }
  const long n = actualRecordNo(f_.day, first);
  const ActualDay old(file.read(n));
  ActualDay rec;
  for (int h = 1; h <= averages::kHours; ++h)
    rec.setHour(h, static_cast<float>(f_.hourCents[static_cast<size_t>(h - 1)] / 100.0),
                f_.hourTrans[static_cast<size_t>(h - 1)]);
  rec.setDate(dateDigits(f_.day));
  rec.setImported(true);
  rec.setUnusual(dayOfDigits(old.date()) == f_.day && old.unusual());  // the manager's mark stays
  namespace a = actual_field;
  rec.setFigure(a::Checks, static_cast<float>(f_.checks));
  rec.setFigure(a::Guests, static_cast<float>(f_.guests));
  rec.setFigure(a::Tax, static_cast<float>(f_.taxCents / 100.0));
  rec.setFigure(a::Tips, static_cast<float>(f_.tipCents / 100.0));
  rec.setFigure(a::Discounts, static_cast<float>(f_.discountCents / 100.0));
  rec.setFigure(a::DriveThruChecks, static_cast<float>(f_.driveTransactions));
  rec.setFigure(a::DriveThruDollars, static_cast<float>(f_.driveNetCents / 100.0));
  rec.rec.setText(a::Fingerprint, f_.fingerprintText());
  file.write(n, rec.rec);
  return true;
}

std::vector<Record> DayWrite::dayLines(const Layout& layout, long date, DateOf dateOf) {
  std::vector<Record> lines;
  const std::string path = layoutFileName(layout, inst_);
  if (!recordFileExists(path)) return lines;
  {
    LayoutFile file(layout);
    file.open(path);
    const long n = file.wholeRecords();
    if (n == 0 || dateOf(file.read(n)) < date) return lines;  // a day after the file's last
  }
  for (Record& r : recordsOf(layout, inst_))
    if (dateOf(r) == date) lines.push_back(std::move(r));
  return lines;
}

void DayWrite::putDayLines(const Layout& layout, const std::vector<Record>& lines, DateOf dateOf) {
  const long date = dateDigits(f_.day);
  const std::string path = layoutFileName(layout, inst_);
  if (recordFileExists(path)) {
    LayoutFile file(layout);
    file.open(path);
    const long n = file.wholeRecords();
    const bool partial = file.count() != static_cast<double>(n);
    if (!partial && (n == 0 || dateOf(file.read(n)) < date)) {
      file.close();
      if (lines.empty()) return;
      LayoutFile staged = openStagedLayoutFile(save_, layout, inst_);
      staged.writeRecords(n + 1, lines);
      return;
    }
  } else if (lines.empty()) {
    return;
  }
  std::vector<Record> all;
  for (Record& r : recordsOf(layout, inst_))
    if (dateOf(r) != date) all.push_back(std::move(r));
  const auto at =
      std::find_if(all.begin(), all.end(), [&](const Record& r) { return dateOf(r) > date; });
  all.insert(at, lines.begin(), lines.end());
  writeWhole(save_, layout, inst_, all);
}

std::vector<float> DayWrite::usageOfItemSales(long inventoryCount) {
  if (inventoryCount == 0 || f_.itemSales.empty() ||
      !recordFileExists(layoutFileName(recipeLayout(), inst_)) ||
      !recordFileExists(layoutFileName(salesItemLayout(), inst_)))
    return std::vector<float>(static_cast<size_t>(inventoryCount), 0);
  RecipeFile recipes = openFile<Recipes>(inst_);
  RecipeFile batches = openFile<BatchRecipes>(inst_);
  RecipeFile subs = openFile<SubRecipes>(inst_);
  const RecipeBook book = readRecipeBook(recipes, batches, subs);
  LayoutFile items = openLayoutFile(salesItemLayout(), inst_);
  const long itemCount = items.wholeRecords();
  std::vector<float> sold(static_cast<size_t>(itemCount), 0);
  std::vector<int> recipeOf(static_cast<size_t>(itemCount), 0);
  for (long j = 1; j <= itemCount; ++j) recipeOf[static_cast<size_t>(j - 1)] = SalesItem(items.read(j)).recipeRecord();
  for (const auto& [item, sale] : f_.itemSales)
    if (item >= 1 && item <= itemCount) sold[static_cast<size_t>(item - 1)] += static_cast<float>(sale.first);
  LayoutFile inventory = openLayoutFile(inventoryItemLayout(), inst_);
  RecipeUsage walk(book, inventoryCount);
  walk.markBatchMade();
  std::vector<float> ratios;
  for (long k = 1; k <= inventoryCount; ++k)
    ratios.push_back(InventoryItem(inventory.read(k)).servingsPerCount());
  walk.setRatios(std::move(ratios));
  walk.addRecipes(sold, recipeOf);
  walk.addSubRecipes();
  walk.addBatchRecipes();
  return walk.usage();
}

void DayWrite::itemSalesAndUsage() {
  setCurrentLine(2600);
  const long date = dateDigits(f_.day);
  // The day's item sales replace its earlier ones, in date order.
  std::vector<Record> fresh;
  for (const auto& [item, sale] : f_.itemSales)
    fresh.push_back(actualItemSaleRecord(
        {date, item, static_cast<float>(sale.first), static_cast<float>(sale.second)}));
  putDayLines(actualItemSalesLayout(), fresh, [](const Record& r) { return actualItemSaleOf(r).date; });

  // A day a closed count already covers is no part of the open period: its count stands for
  // the stock, so its usage is neither added to the current block nor taken back from it.
  if (const ClosedCount closed = lastClosedCount(inst_); closed.countNo > 0 && closed.date.size() >= 8) {
    const long through = dates::fullYear(std::atoi(closed.date.substr(6, 2).c_str())) * 10000L +
                         std::atoi(closed.date.substr(0, 2).c_str()) * 100L +
                         std::atoi(closed.date.substr(3, 2).c_str());
    if (date <= through) return;
  }
  // What the day's earlier import added to the items' usage is taken back, this one's added.
  const std::string inventoryPath = layoutFileName(inventoryItemLayout(), inst_);
  const long inventoryCount =
      recordFileExists(inventoryPath) ? openLayoutFile(inventoryItemLayout(), inst_).wholeRecords() : 0;
  const std::vector<float> usage = usageOfItemSales(inventoryCount);
  std::map<int, float> change;
  for (const Record& r : dayLines(usageAddedLayout(), date, [](const Record& r) { return UsageAdded::of(r).date; }))
    change[UsageAdded::of(r).item] -= UsageAdded::of(r).units;
  std::vector<Record> today;
  for (long k = 1; k <= inventoryCount; ++k) {
    const float used = usage[static_cast<size_t>(k - 1)];
    if (used == 0) continue;
    today.push_back(UsageAdded{date, static_cast<int>(k), used}.record());
    change[static_cast<int>(k)] += used;
  }
  putDayLines(usageAddedLayout(), today, [](const Record& r) { return UsageAdded::of(r).date; });
  std::optional<LayoutFile> inventory;  // staged at the first item that changes
  for (const auto& [k, delta] : change) {
    if (delta == 0 || k < 1 || k > inventoryCount) continue;
    if (!inventory) inventory = openStagedLayoutFile(save_, inventoryItemLayout(), inst_);
    InventoryItem item(inventory->read(k));
    item.setCountValue(2, CountRole::Usage, item.countValue(2, CountRole::Usage) + delta);
    inventory->write(k, item.rec);
  }
}

void DayWrite::mapping(const std::vector<MappingLine>& added) {
  setCurrentLine(2200);
  if (added.empty()) return;
  LayoutFile file = openStagedLayoutFile(save_, posMappingLayout(), inst_);
  std::vector<Record> recs;
  for (const MappingLine& l : added) recs.push_back(l.record());
  file.writeRecords(file.wholeRecords() + 1, recs);
}

// The names of the day's exports the mapping does not list yet, as unmapped lines: a menu item
// whose name is a sales item's description is mapped to it, one for one; a payment type that
// reads as a discount is listed as one.
std::vector<MappingLine> unlistedNames(const PosMapping& m,
                                       const std::vector<const pos::DayExport*>& exports,
                                       const Installation& inst) {
  // The names as the exports spell them, each once (a day repeats its menu items thousands of
  // times), by kind.
  std::unordered_set<std::string> services, payments, items, categories;
  for (const pos::DayExport* e : exports) {
    if (e == nullptr) continue;
    for (const pos::Check& c : e->checks) services.insert(c.serviceType);
    for (const pos::Payment& p : e->payments) payments.insert(p.type);
    for (const pos::Detail& d : e->details) {
      items.insert(d.menuItem);
      categories.insert(d.category);
    }
  }
  std::vector<MappingLine> added;
  std::set<std::pair<char, std::string>> seen = m.listed;
  auto add = [&](char kind, const std::string& key) {
    if (key.empty() || !seen.insert({kind, key}).second) return false;
    MappingLine l;
    l.kind = kind;
    l.name = key;
    added.push_back(l);
    return true;
  };
  std::map<std::string, int> byDescription;  // the first item of a description counts
  const std::vector<Record> salesItems = recordsOf(salesItemLayout(), inst);
  for (size_t j = salesItems.size(); j >= 1; --j)
    byDescription[mappingKey(salesItems[j - 1].text(0))] = static_cast<int>(j);
  add('T', "TAX");
  add('G', "TIPS");
  // In a fixed order, so that the same exports always add the same lines.
  auto sorted = [](const std::unordered_set<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& n : names) keys.push_back(mappingKey(n));
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  for (const std::string& key : sorted(services)) add('S', key);
  for (const std::string& key : sorted(payments)) {
    if (seen.count({'P', key}) || seen.count({'D', key})) continue;
    add(looksLikeDiscount(key) ? 'D' : 'P', key);
  }
  for (const std::string& key : sorted(items)) {
    if (add('I', key)) {
      const auto j = byDescription.find(key);
      if (j != byDescription.end()) added.back().parts = {{j->second, 1.0f}};
    }
  }
  for (const std::string& key : sorted(categories)) add('C', key);
  return added;
}

}  // namespace

DayResult SalesImport::importDay(float day) {
  setCurrentLine(2100);
  DayResult result;
  result.day = day;
  forgetBefore(day);
  const Parsed& own = parsed(day);
  if (!own.ok) {
    result.refusal = own.present ? own.error.message() : "No export of the day in " + folder_;
    return result;
  }
  result.notes = own.day.notes;
  const std::vector<const pos::DayExport*> exports = exportsOf(day, &result.notes);
  std::vector<MappingLine> lines = readMappingLines(inst_);
  const std::vector<MappingLine> added = unlistedNames(mappingOf(lines), exports, inst_);
  lines.insert(lines.end(), added.begin(), added.end());
  const PosMapping mapping = mappingOf(lines);
  for (const MappingLine& l : added) result.newNames.push_back(std::string(1, l.kind) + " " + l.name);
  result.figures = figuresOf(day, exports, mapping, settings_.dayStartHour);

  DayWrite write(inst_, settings_, result.figures, mapping);
  std::string note;
  if (!write.financial(importedBefore(day), &result.refusal, &note) ||
      !write.actualHours(&result.refusal))
    return result;
  if (!note.empty()) result.notes.push_back(note);
  write.ring();
  write.itemSalesAndUsage();
  write.mapping(added);
  setCurrentLine(2700);
  write.commit();
  result.imported = true;
  return result;
}

}  // namespace kv
