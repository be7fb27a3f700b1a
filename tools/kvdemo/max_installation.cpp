/*
 * Extends an existing demo installation for store 001 to the sizes that maxCounts gives. A Grower
 * goes through the data files in a fixed order and adds records after the demo's own, except that
 * the daily financial file is rebuilt and some existing labor, projection and account definition
 * records are rewritten. Items come first, because recipes and prep tasks refer to their record
 * numbers. Each part draws from its own seeded Sequence, and the parts share the counts, the
 * current day and the installation paths.
 */
#include "tools/kvdemo/max_installation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/btrieve.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/run_error.h"
#include "formats/financial.h"
#include "formats/gl_files.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/payables.h"
#include "formats/prep.h"
#include "formats/projection.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "tools/kvdemo/demo_data.h"

namespace kv::demo {

// Multiplies before dividing and drops the fraction: 999 at one quarter is 249, and 450 is 112.
// The least keeps a small size from falling below what the demo already holds.
long MaxSize::of(long whole, long least) const {
  return std::max(least, whole * quarters / 4);
}

MaxCounts maxCounts(const MaxSize& size) {
  // Filled by position, so the order here must stay that of the members of MaxCounts.
  return {size.of(999, kItemCount),
          size.of(2000, static_cast<long>(std::size(kSales))),
          size.of(100, static_cast<long>(std::size(kSubRecipes))),
          size.of(50, static_cast<long>(std::size(kBatches))),
          size.of(30, 5),
          size.of(450, 28),
          size.of(10000, static_cast<long>(std::size(kInvoices))),
          size.of(100000, 10)};
}

namespace {

/// The same numbers on every machine (splitmix64), seeded per file.
class Sequence {
 public:
  // The seed is the whole state: equal seeds give equal sequences, and each draw moves all that
  // follow.
  explicit Sequence(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: between(2, 8) has seven outcomes. hi must not be below lo; hi = lo - 1
  // would make the divisor zero.
  long between(long lo, long hi) {
    return lo + static_cast<long>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  /// Dollars lo..hi in whole cents.
  double dollars(long loCents, long hiCents) {
    // Drawn as whole cents and then divided, so no amount has a fraction of a cent beyond what a
    // double rounds.
    return static_cast<double>(between(loCents, hiCents)) / 100;
  }

 private:
  uint64_t state_;
};

std::string numbered(const std::string& text, long n, int digits) {
  return text + dates::zeroPadded(static_cast<int>(n), digits);
}

// Goes from day number to year and day of the year, and from those to month and day, since the
// month depends on leap years.
std::string mmddyy(float dayNo) {
  const int year = dates::yearOf(dayNo);
  const int doy = dates::dayOfYear(dayNo);
  const int month = dates::monthOf(doy, year);
  return dates::zeroPadded(month, 2) + dates::zeroPadded(dates::dayOfMonth(doy, month, year), 2) +
         dates::zeroPadded(dates::twoDigitYear(year), 2);
}

// A field that is not set afterwards keeps zero bytes, text fields included, so callers must set
// each text they want to be anything else.
Record zeroRecord(const Layout& layout) {
  return Record(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength), 0));
}

/// Adds `records` to a record-manager file in one transaction: one commit for the lot.
void addToRecordManagerFile(const std::string& path, const std::vector<Record>& records) {
  std::unique_ptr<bt::File> file;
  // A failed open, insert or commit throws. After a failed insert the commit is not reached, so
  // the records before it are not committed either.
  if (int st = bt::File::open(path, false, &file); st != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0, "cannot open " + path + ": status " + std::to_string(st));
  file->begin();
  for (const Record& r : records) {
    // The view only points into the record's bytes. It is valid here because the record outlives
    // the insert.
    const std::string_view bytes(reinterpret_cast<const char*>(r.bytes().data()), r.bytes().size());
    if (int st = file->insert(bytes, 0); st != bt::status::kOk)
      throw RunError(err::kDeviceIoError, 0,
                     "cannot add to " + path + ": status " + std::to_string(st));
  }
  if (int st = file->commit(); st != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0, "cannot commit " + path + ": status " + std::to_string(st));
}

constexpr uint64_t kSeed = 0x4D41585F53544F52ull;  // the one seed of the largest installation

// Holds what the growing steps share. Each step opens and closes its own files, so the next one
// finds the finished records on disk.
class Grower {
 public:
  // Only store 001 grows, and its paths are built from root, which is given without a trailing
  // slash.
  Grower(const std::string& root, float today, const MaxSize& size)
      : today_(today), counts_(maxCounts(size)), inst_{root + "/data/", root + "/acct/", "001"} {}

  // Inventory must precede recipes and prep tasks, which name item records up to counts_.items.
  // The remaining steps start from demo records that must already exist.
  void grow() {
    growInventory();
    growRecipes();
    growPrepTasks();
    growLabor();
    growProjection();
    growFinancial();
    growInvoices();
    growPayables();
  }

 private:
  /// Items the store makes itself from a batch recipe: every tenth grown item.
  static bool madeInStore(long k) { return k > kItemCount && k % 10 == 0; }

  /// A bought ingredient: a demo item or a grown item from the vendors.
  long boughtItem(Sequence& seq) const {
    // Draws again until the number fits: below kPrepSlaw, or a grown item that is not a tenth one.
    // Demo items from kPrepSlaw on are passed over, so they never become ingredients here. The low
    // demo numbers are always in range, so the loop finds an end.
    for (;;) {
      const long k = seq.between(1, counts_.items);
      if (!madeInStore(k) && k < kPrepSlaw) return k;
      if (!madeInStore(k) && k > kItemCount) return k;
    }
  }

  // Fills the records after the demo's items. Made items get no vendor, price or package, but
  // daily prep usage instead; madeInStore() decides both, so the two cases cannot overlap.
  void growInventory() {
    static const char* const kUnits[][3] = {
        {"LB", "OZ", "CS"}, {"EA", "EA", "CS"}, {"GL", "OZ", "CS"}, {"DZ", "EA", "BX"}};
    LayoutFile file(inventoryItemLayout());
    file.open(inst_);
    Sequence seq(kSeed + 1);
    for (long k = kItemCount + 1; k <= counts_.items; ++k) {
      InventoryItem item = newBlankItem();
      namespace f = item_field;
      // A row holds the counting, serving and purchase unit in that order.
      const auto& units = kUnits[k % 4];
      const char category = static_cast<char>('A' + k % 12);
      // The category name is cut to 12 characters to leave room for the number, which fits three
      // digits up to item 999.
      item.rec.setText(f::Description,
                       numbered(std::string(kCategoryNames[k % 12]).substr(0, 12) + " ", k, 3));
      if (!madeInStore(k)) {
        // Three vendors quote for every bought item; the first is the one ordered from.
        for (int slot = 0; slot < 3; ++slot) {
          const DemoVendor& v = kVendors[static_cast<size_t>((k + slot * 2) % std::size(kVendors))];
          item.rec.setText(f::VendorCode1 + slot, v.code);
          // Distinct for each item and slot, because a step of 7 per item leaves room for three
          // slots: item 200 has 101400, 101401 and 101402.
          item.rec.setText(f::StockNo1 + slot, std::to_string(100000 + k * 7 + slot));
          item.rec.setNum(f::PurchasePrice1 + slot, seq.dollars(300, 9000));
          item.rec.setText(f::PurchaseUnit1 + slot, units[2]);
          item.rec.setNum(f::PackageSize1 + slot, static_cast<double>(seq.between(2, 48)));
        }
      }
      item.rec.setText(f::CountingUnit, units[0]);
      item.rec.setText(f::ServingUnit, units[1]);
      item.rec.setNum(f::ServingsPerCount, static_cast<double>(seq.between(1, 16)));
      item.rec.setText(f::PostingInterval, "W");
      item.rec.setText(f::Category, std::string(1, category));
      // Carries the stock from one block to the next, so the end count of block 2 is the begin
      // count of block 1.
      double begin = static_cast<double>(seq.between(0, 40));
      for (int block = 2; block >= 1; --block) {
        const double used = static_cast<double>(seq.between(1, 30));
        const double received = static_cast<double>(seq.between(0, 40));
        // Never negative: 10 at the start, 5 received and 20 used ends at 0, and the next block
        // begins at 0.
        const double end = std::max(0.0, begin + received - used);
        item.setCountValue(block, CountRole::BeginCount, static_cast<float>(begin));
        item.setCountValue(block, CountRole::Usage, static_cast<float>(used));
        item.setCountValue(block, CountRole::Received, static_cast<float>(received));
        item.setCountValue(block, CountRole::FinishedWaste, 0);
        item.setCountValue(block, CountRole::EndCount, static_cast<float>(end));
        begin = end;
      }
      if (madeInStore(k)) {
        // One value for each of seven days, from 0.05 to 0.80.
        for (int d = 1; d <= 7; ++d)
          item.setPrepUsage(d, static_cast<float>(seq.between(5, 80)) / 100);
      }
      file.write(k, item.rec);
    }
    file.close();
  }

  // Writes the pairs into consecutive ingredient and quantity fields and leaves the rest zero. The
  // caller must not pass more pairs than the layout has room for, since the fields are reached by
  // offset from the first. A negative ingredient number stands for a sub-recipe, as growRecipes
  // uses it.
  static Record ingredients(const Layout& layout, const std::vector<std::pair<long, long>>& lines) {
    Record r = zeroRecord(layout);
    for (size_t e = 0; e < lines.size(); ++e) {
      r.setNum(recipe::kIngredient1 + static_cast<int>(e), static_cast<double>(lines[e].first));
      r.setNum(recipe::kQuantity1 + static_cast<int>(e), static_cast<double>(lines[e].second));
    }
    return r;
  }

  // Goes from the parts to the whole: sub-recipes, then batch recipes, then sales items with their
  // recipes. A sales recipe may therefore refer to any sub-recipe number up to the count.
  void growRecipes() {
    Sequence seq(kSeed + 2);
    LayoutFile subs(subRecipeLayout());
    subs.open(inst_);
    for (long s = static_cast<long>(std::size(kSubRecipes)) + 1; s <= counts_.subRecipes; ++s) {
      std::vector<std::pair<long, long>> lines;
      for (long e = seq.between(2, 8); e > 0; --e)
        lines.emplace_back(boughtItem(seq), seq.between(100, 2000));
      Record r = ingredients(subRecipeLayout(), lines);
      r.setText(recipe::kSubText, numbered("SUB ", s, 3));
      subs.write(s, r);
    }
    subs.close();

    // Every batch recipe makes one of the items made in the store.
    std::vector<long> made;
    // The same rule as in growInventory, so the list matches the items written without vendors.
    for (long k = kItemCount + 1; k <= counts_.items; ++k)
      if (madeInStore(k)) made.push_back(k);
    LayoutFile batches(batchRecipeLayout());
    batches.open(inst_);
    const long firstBatch = static_cast<long>(std::size(kBatches)) + 1;
    for (long b = firstBatch; b <= counts_.batchRecipes; ++b) {
      // One batch recipe per made item. When the items run out the remaining recipes are not
      // written, which also keeps the index below inside the list.
      if (b - firstBatch >= static_cast<long>(made.size())) break;
      std::vector<std::pair<long, long>> lines;
      for (long e = seq.between(2, 6); e > 0; --e)
        lines.emplace_back(boughtItem(seq), seq.between(500, 10000));
      Record r = ingredients(batchRecipeLayout(), lines);
      // The first grown batch takes the first made item, the second the next, so no two grown
      // batches make the same item.
      r.setNum(recipe::kProducedItem, static_cast<double>(made[static_cast<size_t>(b - firstBatch)]));
      r.setNum(recipe::kBatchYield, static_cast<double>(seq.between(4, 20)));
      batches.write(b, r);
    }
    batches.close();

    LayoutFile sales(salesItemLayout());
    sales.open(inst_);
    LayoutFile recipes(recipeLayout());
    recipes.open(inst_);
    // Recipes are appended after those on file, so their numbers need not equal the sales item
    // numbers.
    long recipe = recipes.wholeRecords();
    for (long j = static_cast<long>(std::size(kSales)) + 1; j <= counts_.salesItems; ++j) {
      Record r = zeroRecord(salesItemLayout());
      r.setText(0, numbered("MENU ITEM ", j, 4));
      r.setNum(1, seq.dollars(99, 2999));
      // Raised before use: with 40 recipes on file the first grown sales item points to 41, and
      // the recipe is written to that same record below.
      r.setNum(sales_field::RecipeRecord, static_cast<double>(++recipe));
      // A share from 0.001 to 0.060 for each of the seven days.
      for (int d = 0; d < 7; ++d)
        r.setNum(sales_field::Mix1 + d, static_cast<double>(seq.between(1, 60)) / 1000);
      r.setText(sales_field::ClassCode, std::string(1, static_cast<char>('A' + j % 5)));
      for (int k = 0; k < 4; ++k)
        r.setNum(sales_field::Seconds1 + k, static_cast<double>(seq.between(0, 12)));
      r.setText(sales_field::Unused167, "");
      sales.write(j, r);

      // Up to the twenty lines a recipe holds: bought items, often a sub-recipe, now and then
      // an item a batch recipe makes.
      std::vector<std::pair<long, long>> lines;
      // At most 18 here, so that the two optional lines below still end within twenty.
      for (long e = seq.between(3, 18); e > 0; --e)
        lines.emplace_back(boughtItem(seq), seq.between(250, 3000));
      // Two recipes in three get a sub-recipe, and its number is negated to tell it from an item.
      if (seq.between(0, 2) > 0) lines.emplace_back(-seq.between(1, counts_.subRecipes), 1000);
      // One recipe in four. The test for an empty list must come first, because the index is taken
      // modulo its size.
      if (!made.empty() && seq.between(0, 3) == 0)
        lines.emplace_back(made[seq.next() % made.size()], seq.between(250, 2000));
      recipes.write(recipe, ingredients(recipeLayout(), lines));
    }
    recipes.close();
    sales.close();
  }

  void growPrepTasks() {
    LayoutFile file(prepTaskLayout());
    file.open(inst_);
    Sequence seq(kSeed + 3);
    std::vector<long> made;
    for (long k = kItemCount + 1; k <= counts_.items; ++k)
      if (madeInStore(k)) made.push_back(k);
    // Continues after the tasks on file. If the file already holds as many as the count, nothing
    // is added.
    for (long t = file.wholeRecords() + 1; t <= counts_.prepTasks; ++t) {
      if (made.empty()) break;
      // Goes round the made items, so an item gets a second task once there are more tasks than
      // items: task 95 of 90 items takes index 5.
      const long item = made[static_cast<size_t>(t) % made.size()];
      Record r = zeroRecord(prepTaskLayout());
      r.setNum(prep_field::ItemRecord, static_cast<double>(item));
      r.setText(prep_field::TaskName, numbered("PREP ITEM ", item, 3));
      r.setNum(prep_field::BatchSize, static_cast<double>(seq.between(2, 20)));
      // Twentieths of an hour: 1 is 3 minutes and 12 is 36 minutes.
      r.setNum(prep_field::BatchHours, static_cast<double>(seq.between(1, 12)) / 20);
      r.setText(prep_field::ExtraText, "");
      file.write(t, r);
    }
    file.close();
  }

  /// Six work stations (two more staffed from the same tables) and fixed hours on every day.
  void growLabor() {
    LayoutFile labor(systemDefinitionsLayout());
    labor.open(inst_);
    // Definitions and labor tables are records of the same file: the definitions go back to record
    // 3, and the tables below are 1, 2 and 4.
    SystemDefinitions defs = readDefinitions(labor);
    defs.rec.setNum(sysdef_field::WorkStationCount, kWorkStations);
    // The names follow one another, so offsets 4 and 5 are stations five and six. The first four
    // keep the demo's names.
    defs.rec.setText(sysdef_field::WorkStationName1 + 4, "DINING ROOM");
    defs.rec.setText(sysdef_field::WorkStationName1 + 5, "DRIVE THRU WINDOW 2");
    labor.write(3, defs.rec);
    for (long n : {1L, 2L, 4L}) {
      LaborTable t = readLaborTable(labor, n);
      for (int r = 2; r <= kEditedTableRows; ++r) {
        // One more person for each eight rows: rows 2 to 8 give 1, row 9 gives 2, row 17 gives 3.
        t.setStaff(r, 5, std::ceil(r / 8.0));
        // Station six is staffed only from row 10 on.
        t.setStaff(r, 6, r >= 10 ? 1 : 0);
      }
      labor.write(n, t.rec);
    }
    labor.close();

    LayoutFile fixed(fixedHoursLayout());
    fixed.open(inst_);
    static const char* const kJobs[] = {"OPEN REGISTERS", "RESTOCK LINE", "LOBBY CLEAN",
                                        "RESTROOM CHECK", "CASH DROP", "TRASH RUN"};
    for (long rec = 1; rec <= kHoursRecords; ++rec) {
      HoursRecord hours = readHoursRecord(fixed, rec);
      // Records from trainingHoursRecord(1) on hold training hours, which get two lines of half an
      // hour instead of four of an hour.
      const bool training = rec >= trainingHoursRecord(1);
      int added = 0;
      for (int n = 1; n <= kHoursLines && added < (training ? 2 : 4); ++n) {
        // Lines already filled are kept, and only lines added here count toward the limit. A
        // nearly full record gets fewer.
        if (!hours.line(n).isEmpty()) continue;
        HoursLine line;
        // Follows the number of lines added, not the line's position: 9, 12, 15 and 18.
        line.startHour = 9 + 3 * added;
        line.hoursRequired = 1;
        line.minutesRequired = training ? 30 : 0;
        line.people = 1;
        // Starting from the record number makes the list of jobs begin one further on in each
        // record.
        line.jobDescription = training ? "CREW TRAINING" : kJobs[(rec + added) % std::size(kJobs)];
        line.employeeName = training ? numbered("CREW ", rec * 10 + added, 3) : "";
        hours.setLine(n, line);
        ++added;
      }
      fixed.write(rec, hours.rec);
    }
    fixed.close();
  }

  /// Weeks 1 and 2, the two weeks before the current one, as they were projected and run:
  /// the current week's days and averages a week and two weeks earlier.
  void growProjection() {
    ProjectionFile projection = openFile<ProjectionDay>(inst_);
    AveragesFile averages = openFile<Averages>(inst_);
    for (int week = 1; week <= 2; ++week) {
      for (int line = 1; line <= 7; ++line) {
        // The source is always week 3, the current one, which this loop only reads. Its records
        // must be on file beforehand.
        ProjectionDay day = projection.read(projectionRecordNo(3, line));
        // Week 1 moves back 14 days and week 2 moves back 7, so each line keeps its weekday.
        day.setDate(day.dayNumber() - static_cast<float>(7 * (3 - week)));
        projection.write(projectionRecordNo(week, line), day);
        averages.copyRecord(averagesRecordNo(3, line), averagesRecordNo(week, line));
      }
    }
    projection.close();
    averages.close();
  }

  /// 450 trading days before today, none posted yet, then today and the rest of its period.
  /// Every amount has a transfer definition: the demo's, then pairs of accruals (a debit and
  /// a credit of the same amount) on the amounts the demo leaves free, so every day balances.
  void growFinancial() {
    // Definitions are prepared before the days, because the list of free fields decides both which
    // accounts are added and which amounts dayAmounts fills.
    LayoutFile defsFile(transferAccountLayout());
    defsFile.open(inst_);
    std::vector<Record> defs;
    for (long n = 1; n <= transfer_accounts::kRecords; ++n) defs.push_back(defsFile.read(n));
    std::vector<int> free;
    for (int field = 1; field <= financial::kAmounts; ++field)
      if (std::none_of(std::begin(kAmounts), std::end(kAmounts),
                       [field](const DemoAmount& a) { return a.field == field; }))
        free.push_back(field);
    std::vector<Record> accounts;
    for (size_t i = 0; i < free.size(); ++i) {
      // Position in the list, not the field number, decides the side: even positions are debits
      // and odd ones credits. dayAmounts pairs by position too, so the two must change together.
      const int field = free[i];
      // The last of an odd number of free amounts is a second credit of the pair before it.
      const bool debit = i % 2 == 0 && i + 1 < free.size();
      // Field 20 would get account 702001: 7000 plus the field, then department 01. The same
      // account goes into the definition and the ledger, which links them.
      const std::string main = std::to_string(7000 + field);
      const std::string description =
          numbered(debit ? "ACCRUED EXP " : "ACCRUAL CLR ", field, 2);
      // Record n lies at index n - 1, and the record number equals the amount's field number.
      Record& d = defs[static_cast<size_t>(field - 1)];
      d.setText(transfer_accounts::kDescription, description);
      d.setText(transfer_accounts::kTransferFlag, "Y");
      d.setText(transfer_accounts::kSide, debit ? "D" : "C");
      d.setText(transfer_accounts::kAccount, main + "01");
      defsFile.write(field, d);
      Record a(glAccountLayout());
      a.setText(gl_account::kAccount, main + "01");
      a.setText(gl_account::kDescription, description);
      a.setText(gl_account::kDepartment, "01");
      accounts.push_back(a);
    }
    defsFile.close();
    // Collected first and added together, so the ledger gets either all the new accounts or none.
    addToRecordManagerFile(lombFileName(inst_, glAccountLayout(), "001"), accounts);

    FinancialFile file = openFile<FinancialDay>(inst_);
    // Record 1 serves as the pattern for all days. It must be read here, since the file is removed
    // further down.
    const FinancialDay model = file.read(1);
    file.close();
    std::vector<Record> days;
    // Index 0 is the oldest day and index counts_.tradingDays is today, which with the 27 days
    // after it makes up the extra 28.
    const float start = today_ - static_cast<float>(counts_.tradingDays);
    const long total = counts_.tradingDays + 28;
    for (long i = 0; i < total; ++i) {
      const float dayNo = start + static_cast<float>(i);
      FinancialDay day(model.rec);
      const int year = dates::yearOf(dayNo);
      const int doy = dates::dayOfYear(dayNo);
      const int month = dates::monthOf(doy, year);
      day.setDate(year, month, dates::dayOfMonth(doy, month, year));
      // Whole weeks and periods of 28 days counted from the first day: index 30 is in period 2 and
      // week 5.
      day.rec.setNum(financial::kPeriod, static_cast<double>(1 + i / 28));
      day.rec.setNum(financial::kWeek, static_cast<double>(1 + i / 7));
      // Blank for past days, "A" for today and "N" for days ahead. Comparing for equality works
      // because day numbers are whole and exact in a float.
      day.rec.setText(financial::kDayStatus, dayNo < today_ ? " " : dayNo == today_ ? "A" : "N");
      day.setTransferMark(' ');
      // Clears what the copied pattern carried, so days ahead of today stay at zero and past days
      // hold only the amounts set next.
      for (int field = 1; field <= financial::kAmounts; ++field) day.setAmount(field, 0);
      if (dayNo <= today_) dayAmounts(dayNo, free, day);
      days.push_back(day.rec);
    }
    const std::string path = layoutFileName(dailyFinancialLayout(), inst_);
    // Starts an empty file, so that no demo day is left among or behind the new ones.
    std::filesystem::remove(path);
    LayoutFile out(dailyFinancialLayout());
    out.open(path);
    for (size_t i = 0; i < days.size(); ++i) out.write(static_cast<long>(i + 1), days[i]);
    out.close();
  }

  /// A day's amounts in whole cents: the demo's sales and tenders, which balance, then the
  /// accrual pairs.
  static void dayAmounts(float dayNo, const std::vector<int>& free, FinancialDay& day) {
    // Seeded by the date, so a day keeps its amounts when the number of trading days changes.
    Sequence seq(kSeed + 4 + static_cast<uint64_t>(dayNo));
    const long sales = seq.between(250000, 900000);
    // Beverages are the remainder, so the cents cut from food are not lost: 250001 splits into
    // 205000 and 45001.
    const long food = sales * 82 / 100, beverage = sales - food;
    const long tax = sales * 725 / 10000;
    const long coupons = sales * 15 / 1000;
    const long paidOuts = seq.between(0, 4200), overShort = seq.between(-350, 350);
    const long cards = (sales + tax) * 58 / 100;
    // The deposit is whatever makes tenders equal sales plus tax. For sales of 300000, tax 21750,
    // cards 186615, coupons 4500, paid-outs 1000 and overage 100 it is 129535.
    const long deposit = food + beverage + tax - cards - coupons - paidOuts - overShort;
    const std::pair<int, long> amounts[] = {
        {1, deposit}, {2, cards},     {3, sales},      {4, sales - coupons}, {5, 40000},
        {11, food},   {12, beverage}, {13, tax},       {14, coupons},        {15, paidOuts},
        {16, overShort}, {19, sales * 19 / 100},
    };
    for (const auto& [field, cents] : amounts)
      day.setAmount(field, static_cast<double>(cents) / 100);
    // Each pair gets one amount on both sides. A single free field would be left at zero.
    for (size_t i = 0; i + 1 < free.size(); i += 2) {
      const long cents = seq.between(100, 20000);
      if (i + 3 == free.size()) {  // the last three: one debit, two credits
        // The second credit takes the remainder, so both add up to the debit: 100 splits into 33
        // and 67.
        const long part = cents / 3;
        day.setAmount(free[i], static_cast<double>(cents) / 100);
        day.setAmount(free[i + 1], static_cast<double>(part) / 100);
        day.setAmount(free[i + 2], static_cast<double>(cents - part) / 100);
        break;
      }
      day.setAmount(free[i], static_cast<double>(cents) / 100);
      day.setAmount(free[i + 1], static_cast<double>(cents) / 100);
    }
  }

  /// Invoices of the last four weeks from every vendor, not yet transferred, one to three
  /// category lines and the tax.
  void growInvoices() {
    // Appends until the file holds counts_.invoices records, counting those already there.
    LayoutFile file = openInvoiceFile(inst_);
    const long first = invoiceCount(file) + 1;
    Sequence seq(kSeed + 5);
    for (long n = first; n <= counts_.invoices; ++n) {
      Record r = zeroRecord(invoiceLayout());
      namespace f = invoice_field;
      r.setText(f::kStatus, "U");
      r.setText(f::kInvoiceDate, mmddyy(today_ - static_cast<float>(seq.between(1, 28))));
      r.setText(f::kInvoiceNo, std::to_string(3000000 + n));
      r.setText(f::kVendorNo, kVendors[static_cast<size_t>(n) % std::size(kVendors)].code);
      long total = 0;
      for (long lines = seq.between(1, 3); lines > 0; --lines) {
        const int bucket = static_cast<int>(seq.between(1, 12));
        const long cents = seq.between(500, 150000);
        // Added to the field rather than set, because two lines of an invoice can draw the same
        // bucket.
        r.setNum(f::kBucket1 + bucket - 1,
                 r.num(f::kBucket1 + bucket - 1) + static_cast<double>(cents) / 100);
        total += cents;
      }
      // Seven percent in whole cents with the fraction dropped: 12345 gives 864. The total below
      // uses the same figure, so buckets and total agree.
      const long tax = total * 7 / 100;
      r.setNum(f::kBucket1 + kTaxBucket - 1, static_cast<double>(tax) / 100);
      r.setNum(f::kTotal, static_cast<double>(total + tax) / 100);
      r.setText(f::kTermsText, "");
      r.setText(f::kDueDate, "");
      r.setText(f::kUnused198, "");
      file.write(n, r);
    }
    file.close();
  }

  /// The package's older transactions: paid invoices of the past year, one line each.
  void growPayables() {
    ApControl control = readApControl(inst_, "001");
    // Numbers go on from the control record. n counts toward the wanted size, while number is the
    // transaction number shared by a transaction and its line.
    long number = static_cast<long>(control.nextTransactionNo());
    Sequence seq(kSeed + 6);
    std::vector<Record> transactions, lines;
    const long have = 3;  // the demo's transferred invoices
    for (long n = have + 1; n <= counts_.transactions; ++n, ++number) {
      const DemoVendor& v = kVendors[static_cast<size_t>(n) % std::size(kVendors)];
      // Spreads the dates evenly, later entries lying further back: of 100000, entry 50000 is 195
      // days ago and the last one 360. Even the newest is 30 days old, so no due date lies after
      // today.
      const float day = today_ - 30 - static_cast<float>(n * 330 / counts_.transactions);
      const long cents = seq.between(500, 250000);
      ApTransactionValues t;
      t.transactionNo = number;
      t.invoiceNo = static_cast<double>(1000000 + n);
      t.total = static_cast<double>(cents) / 100;
      t.invoiceDate = mmddyy(day);
      t.vendorCode = v.lombCode;
      t.storeNo = "001";
      t.termsCode = v.terms;
      t.dueDate = mmddyy(day + 30);
      t.discount = 0;
      t.discountDate = mmddyy(day);
      transactions.push_back(ApTransaction::build(t).rec);
      // The single line carries the full total, so each transaction is completely distributed.
      lines.push_back(ApDistribution::build(number, 1, "501001", t.total).rec);
    }
    addToRecordManagerFile(lombFileName(inst_, apTransactionLayout(), "001"), transactions);
    addToRecordManagerFile(lombFileName(inst_, apDistributionLayout(), "001"), lines);
    // number is now one past the last one used. It is stored only after both files are committed,
    // so a failed insert leaves the control record as it was.
    control.setNextTransactionNo(number);
    writeApControl(inst_, "001", control);
  }

  // Day number of the current day, the fixed point from which all dates here are counted.
  float today_;
  MaxCounts counts_;
  Installation inst_;
};

}  // namespace

// Needs a finished demo installation under root, since the growing steps read and extend its
// records. Errors come out as exceptions, and files already grown by then stay grown.
void growMaxInstallation(const std::string& root, float today, const MaxSize& size) {
  Grower(root, today, size).grow();
}

}  // namespace kv::demo
