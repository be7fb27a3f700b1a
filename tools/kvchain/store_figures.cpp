/*
 * Turns one store's own data files into the rows of the chain's figure tables. readStoreFigures
 * works out the store's labor rates and payroll weekday, then runs one reader per kind of figure,
 * and they append to one shared list holding a KeyRows for each pushed key. The actual days must
 * be read before the count periods, which add up their sales out of that same list. A reader whose
 * main file is missing adds nothing. Rows are plain lists of values, so their order must stay that
 * of the table's columns.
 */
#include "tools/kvchain/store_figures.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "common/common_block.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_error.h"
#include "common/text_file.h"
#include "formats/count_files.h"
#include "formats/inventory.h"
#include "formats/item_cost.h"
#include "formats/invoice.h"
#include "formats/labor.h"
#include "formats/labor_staffing.h"
#include "formats/layout_file.h"
#include "formats/order_log.h"
#include "formats/projection.h"
#include "formats/receiving.h"
#include "formats/sales_actuals.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "formats/store_settings.h"
#include "formats/typed_file.h"
#include "tools/kvchain/chain_schema.h"

namespace kv::chain {

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {

// The installation's identity lives in this file, so a copied folder keeps the same identity until
// the file is removed from the copy.
constexpr const char* kIdFile = "KVCHAIN.ID";

// The index of a figure table by its name (the tables are few and fixed).
size_t tableIndex(const char* name) {
  // The result also indexes KeyRows::tables, so rows land in the right table only while both
  // follow the order of figureTables().
  const auto& tables = figureTables();
  for (size_t i = 0; i < tables.size(); ++i)
    if (std::string(tables[i].name) == name) return i;
  // A misspelled table name stops the read here instead of filing rows under another table.
  throw RunError(err::kIllegalFunctionCall, 0, std::string("no chain table ") + name);
}

// Zero padding makes text order the same as date order, which periodSales relies on when it
// compares days as strings. The fixed ten characters also let addOrders cut the date back out of
// an order key.
std::string isoDate(int year, int month, int day) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

// MMDDYY as the store's files keep it, through the two-digit-year window; "" when it is not
// a date.
std::string isoOfMmddyy(const std::string& t) {
  if (t.size() < 6) return "";
  int m = 0, d = 0, y = 0;
  // Each field takes at most two digits: "010527" gives month 1, day 5, year 27.
  if (std::sscanf(t.c_str(), "%2d%2d%2d", &m, &d, &y) != 3) return "";
  const chr::year_month_day ymd{chr::year{dates::fullYear(y)}, chr::month(static_cast<unsigned>(m)),
                                chr::day(static_cast<unsigned>(d))};
  // Refuses days the calendar does not have, such as "023027" or an all-zero date, so callers can
  // treat "" as no date.
  if (!ymd.ok()) return "";
  return isoDate(dates::fullYear(y), m, d);
}

// Whether the layout's file of the store exists (the push opens only files that do, since
// an open makes a missing file).
bool hasFile(const Layout& layout, const Installation& inst) {
  // With an error code, a path that cannot be examined counts as a missing file instead of
  // throwing.
  std::error_code ec;
  return fs::exists(paths::resolve(layoutFileName(layout, inst)), ec);
}

// ---- Projections ------------------------------------------------------------------------

struct LaborRates {
  // These defaults stand when the store has no definitions file; a crew rate of 0 then makes the
  // projected labor cost 0. A blank measure in the file also falls back to "D".
  std::string volumeMeasure = "D";
  double crewRate = 0;
};

LaborRates laborRates(const Installation& inst) {
  LaborRates r;
  if (!hasFile(systemDefinitionsLayout(), inst)) return r;
  LayoutFile f = openLayoutFile(systemDefinitionsLayout(), inst);
  const SystemDefinitions defs = readDefinitions(f);
  r.volumeMeasure = defs.volumeMeasure().empty() ? "D" : defs.volumeMeasure();
  r.crewRate = defs.crewRate();
  return r;
}

// Makes one "projection" key per defined day, with 24 hour rows and one day row.
void addProjections(const Installation& inst, const LaborRates& rates, int payrollWeekday,
                    const std::string& code, std::vector<KeyRows>& keys) {
  if (!hasFile(weeklyProjectionLayout(), inst)) return;
  ProjectionFile file = openFile<ProjectionDay>(inst);
  const size_t dayTable = tableIndex("day_projection"), hourTable = tableIndex("hour_projection");
  for (long n = 1; n <= projection::kRecords; ++n) {
    const ProjectionDay day = file.read(n);
    // An undefined record yields no key at all, not a day of zeros.
    if (!day.defined()) continue;
    const std::string iso = isoDate(dates::fullYear(day.year()), day.month(), day.day());
    KeyRows k = newKeyRows("projection", iso);
    double sales = 0, hours = 0;
    for (int h = 1; h <= 24; ++h) {
      // Labor is kept in hundredths of an hour, so 850 becomes 8.5; dividing by 100.0 keeps the
      // fraction.
      const double s = day.hourSales(h), l = day.hourLabor(h) / 100.0;
      sales += s;
      hours += l;
      k.tables[hourTable].push_back({code, iso, std::int64_t{h}, s, l});
    }
    // The day's own projection and the sum of its hourly sales go into separate columns, since
    // nothing here makes them agree. Labor cost is the summed hours at the crew rate: 40 hours at
    // 12 give 480.
    k.tables[dayTable].push_back({code, iso, weekStart(iso, payrollWeekday),
                                  static_cast<double>(day.proj()), sales, hours,
                                  hours * rates.crewRate});
    keys.push_back(std::move(k));
  }
}

// ---- Actual days ------------------------------------------------------------------------

// Every imported day of the actual hours: its sales, checks, guests, tax and drive-through,
// hour by hour, and the hours it earned.
void addActualDays(const Installation& inst, int payrollWeekday, const std::string& code,
                   std::vector<KeyRows>& keys) {
  if (!hasFile(actualHoursLayout(), inst)) return;
  const staffing::EarnedLabor labor = staffing::readEarnedLabor(inst);
  LayoutFile file = openLayoutFile(actualHoursLayout(), inst);
  const size_t dayTable = tableIndex("store_day"), hourTable = tableIndex("day_hour");
  namespace a = actual_field;
  for (const ActualDay& day : readActualDays(file)) {
    // The date is one number, YYYYMMDD: 20270105 splits into 2027, 1 and 5.
    const long d = day.date();
    const int y = static_cast<int>(d / 10000), m = static_cast<int>(d / 100 % 100),
              dd = static_cast<int>(d % 100);
    const std::string iso = isoDate(y, m, dd);
    const HourlyVolumes hours = day.hours();
    KeyRows k = newKeyRows("day", iso);
    // An hour with neither dollars nor transactions gets no row, unlike the projections, which
    // write all 24. The day row below is written even when every hour is empty.
    for (int h = 1; h <= 24; ++h)
      if (hours.dollars(h) != 0 || hours.trans(h) != 0)
        k.tables[hourTable].push_back({code, iso, std::int64_t{h},
                                       static_cast<double>(hours.dollars(h)),
                                       static_cast<double>(hours.trans(h))});
    const int weekday = dates::weekday(dates::dayNumber(y, m, dd));
    // Day dollars must stay the fourth value, because periodSales reads them by position. Earned
    // hours are NULL when the store's labor figures are not known, so that they do not read as
    // zero hours earned.
    k.tables[dayTable].push_back(
        {code, iso, weekStart(iso, payrollWeekday), hours.dayDollars(), hours.dayTrans(),
         static_cast<double>(day.figure(a::Guests)),
         static_cast<double>(day.figure(a::DriveThruChecks)),
         static_cast<double>(day.figure(a::Tax)),
         labor.known ? Value{staffing::earnedDayHours(labor, weekday, hours)} : Value{}});
    keys.push_back(std::move(k));
  }
}

// ---- Invoices ---------------------------------------------------------------------------

std::map<std::string, std::string> vendorNames(const Installation& inst) {
  std::map<std::string, std::string> names;
  if (!hasFile(vendorLayout(), inst)) return names;
  LayoutFile f = openLayoutFile(vendorLayout(), inst);
  for (long n = 1; n <= f.wholeRecords(); ++n) {
    const VendorRecord v(f.read(n));
    // emplace keeps the first name when a vendor code occurs twice. The code stays untrimmed, as
    // does the vendor number that addInvoices looks up.
    names.emplace(v.code(), rtrim(v.name()));
  }
  return names;
}

void addInvoices(const Installation& inst, int payrollWeekday, const std::string& code,
                 std::vector<KeyRows>& keys) {
  if (!hasFile(invoiceLayout(), inst)) return;
  const auto names = vendorNames(inst);
  LayoutFile file = openInvoiceFile(inst);
  const size_t invTable = tableIndex("invoice"), bucketTable = tableIndex("invoice_bucket");
  std::map<std::string, int> seen;  // the same vendor, number and date twice: told apart
  for (long n = 1; n <= invoiceCount(file); ++n) {
    const Invoice inv(file.read(n));
    if (rtrim(inv.vendorNo()).empty() && inv.total() == 0) continue;  // an empty record
    const std::string date = isoOfMmddyy(inv.invoiceDate());
    const std::string due = isoOfMmddyy(inv.effectiveDueDate());
    // Vendor, number and date together name the invoice; an unreadable date leaves the last part
    // empty.
    std::string key = inv.vendorNo() + "|" + rtrim(inv.invoiceNo()) + "|" + date;
    // The count is kept under the plain key, before any suffix: the first invoice keeps that key,
    // the second gets "|2", the third "|3". The suffixes follow the file's record order.
    if (const int twice = seen[key]++; twice > 0) key += "|" + std::to_string(twice + 1);
    KeyRows k = newKeyRows("invoice", key);
    const auto name = names.find(inv.vendorNo());
    // An unreadable date is stored as NULL, and so is its week, so the invoice belongs to no week.
    // The test also keeps weekStart from being given an empty string, which it cannot parse.
    k.tables[invTable].push_back(
        {code, key, inv.vendorNo(), name == names.end() ? std::string() : name->second,
         rtrim(inv.invoiceNo()), date.empty() ? Value{} : Value{date},
         due.empty() ? Value{} : Value{due},
         date.empty() ? Value{} : Value{weekStart(date, payrollWeekday)},
         std::string(1, inv.status()), static_cast<double>(inv.total())});
    for (int b = 1; b <= kInvoiceBuckets; ++b)
      if (inv.bucket(b) != 0)
        k.tables[bucketTable].push_back(
            {code, key, std::int64_t{b}, static_cast<double>(inv.bucket(b))});
    keys.push_back(std::move(k));
  }
}

// ---- Count periods ----------------------------------------------------------------------

// MM/DD/YY (the count history's dates) as ISO text; "" when it is not a date.
std::string isoOfSlashed(const std::string& t) {
  // Picks out the digit pairs by position and skips the separators unchecked: "01/05/27" becomes
  // "010527", then "2027-01-05".
  if (t.size() < 8) return "";
  return isoOfMmddyy(t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2));
}

// Counting in days carries over month and year ends: "2026-12-31" gives "2027-01-01". The input
// must be a valid ISO date.
std::string dayAfter(const std::string& iso) {
  int y = 0, m = 0, d = 0;
  std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d);
  const chr::year_month_day next{chr::sys_days{chr::year{y} / m / d} + chr::days(1)};
  return isoDate(static_cast<int>(next.year()), static_cast<int>(unsigned(next.month())),
                 static_cast<int>(unsigned(next.day())));
}

// The item as the chain knows it across stores: its first vendor slot's code and stock number.
std::string chainItem(const InventoryItem& item, long itemNo) {
  // Either part is enough for a key such as "FDS:417725". An item with both blank falls back to
  // its record number in this store, such as "ITEM12".
  const std::string vendor = rtrim(item.vendorCode(1)), stock = rtrim(item.stockNo(1));
  if (!vendor.empty() || !stock.empty()) return vendor + ":" + stock;
  return "ITEM" + std::to_string(itemNo);
}

// The net sales of the imported days from `first` to `last` (ISO), NULL when none was imported.
Value periodSales(const std::vector<KeyRows>& keys, const std::string& first,
                  const std::string& last) {
  // Both ends of the range count. This sees only the "day" keys already in the list, so
  // addActualDays must have run; days that were not imported are simply left out of the sum.
  const size_t dayTable = tableIndex("store_day");
  // Empty until a day is found, which tells a period without imported days from one whose sales
  // add up to 0.
  std::optional<double> sum;
  for (const KeyRows& k : keys)
    if (k.kind == "day" && k.key >= first && k.key <= last)
      for (const Row& r : k.tables[dayTable]) sum = sum.value_or(0) + valueNumber(r[3]);
  return sum ? Value{*sum} : Value{};
}

// Every closed full count of the count history is a period from the day after the full count
// before it: the actual usage of each item (beginning + received + transfers in - transfers
// out - the count) and its theoretical usage (the imported sales through the recipes), at the
// item's cost per counting unit.
void addCountPeriods(const Installation& inst, int payrollWeekday, const std::string& code,
                     std::vector<KeyRows>& keys) {
  // Both files are needed: the history holds the quantities, the item file the descriptions and
  // costs.
  if (!hasFile(countHistoryLayout(), inst) || !hasFile(inventoryItemLayout(), inst)) return;
  LayoutFile history = openLayoutFile(countHistoryLayout(), inst);
  LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
  // Each item at the price of the vendor slot it was last received from, as the cost reports.
  std::vector<int> slots;
  if (hasFile(receivingLayout(), inst)) {
    ReceivingFile receiving = openFile<ReceivingLine>(inst);
    // Without a receiving file the list stays empty, and each item is costed with slot 0 below.
    slots = lastReceivedSlots(receiving, items.wholeRecords());
  }
  std::map<int, std::vector<CountLine>> counts;
  for (long n = 1; n <= history.wholeRecords(); ++n) {
    CountLine line(history.read(n));
    // Partial and reopened counts are left out, so they neither make a period nor end one.
    if (line.full() && !line.reopened()) counts[line.countNo()].push_back(std::move(line));
  }
  const size_t periodTable = tableIndex("count_period"), itemTable = tableIndex("item_variance");
  std::string previousEnd;
  // The map runs by rising count number, and each period starts where the one before ended, so
  // count numbers are taken to rise with time.
  for (const auto& [countNo, lines] : counts) {
    const std::string end = isoOfSlashed(lines.front().closeDate());
    // A count without a readable close date is passed over and previousEnd stays, so the next
    // period reaches back to the last dated count.
    if (end.empty()) continue;
    // The first count has none before it, so its period is the closing day alone. After that,
    // closings on 2026-12-25 and 2027-01-01 give a period from 2026-12-26 to 2027-01-01.
    const std::string start = previousEnd.empty() ? end : dayAfter(previousEnd);
    previousEnd = end;
    KeyRows k = newKeyRows("period", end);
    double actualCost = 0, theoreticalCost = 0;
    std::map<std::string, Row> byItem;  // one line per chain item, in its order
    for (const CountLine& l : lines) {
      namespace h = history_field;
      const InventoryItem item(items.read(l.itemNo()));
      // Item numbers start at 1 and the slot list at 0; an item past the list's end gets slot 0.
      const size_t at = static_cast<size_t>(l.itemNo() - 1);
      const double cost = itemCostPerCount(item, at < slots.size() ? slots[at] : 0);
      // Begin 10, received 5, transfers in 1 and out 2, counted 8: actual usage is 6. Against a
      // theoretical 4 at a cost of 3, the variance is 6, positive when more was used than the
      // sales explain.
      const double actual = l.value(h::Begin) + l.value(h::Received) + l.value(h::TransferIn) -
                            l.value(h::TransferOut) - l.counted();
      const double theoretical = l.value(h::Usage);
      actualCost += actual * cost;
      theoreticalCost += theoretical * cost;
      byItem[chainItem(item, l.itemNo())] = {code, end, chainItem(item, l.itemNo()),
                                             rtrim(item.description()), actual, theoretical,
                                             (actual - theoretical) * cost};
    }
    for (auto& [key, row] : byItem) k.tables[itemTable].push_back(std::move(row));
    // The sales cover the same start and end days as the usage, so costs and sales can be
    // compared.
    k.tables[periodTable].push_back({code, end, start, weekStart(end, payrollWeekday),
                                     periodSales(keys, start, end), actualCost, theoreticalCost});
    keys.push_back(std::move(k));
  }
}

// ---- Orders -----------------------------------------------------------------------------

// Every order of the order log: its lines by the chain's item key.
void addOrders(const Installation& inst, int payrollWeekday, const std::string& code,
               std::vector<KeyRows>& keys) {
  if (!hasFile(orderLogLayout(), inst)) return;
  LayoutFile log = openLayoutFile(orderLogLayout(), inst);
  const size_t orderTable = tableIndex("purchase_order"), lineTable = tableIndex("order_line");
  std::map<std::string, KeyRows> orders;  // by key, so an order's lines stay together
  std::vector<std::string> order;         // the keys in the log's order
  for (const OrderLogLine& l : readOrderLog(log)) {
    const long d = l.orderDate;
    const std::string date = isoDate(static_cast<int>(d / 10000), static_cast<int>(d / 100 % 100),
                                     static_cast<int>(d % 100));
    // Lines sharing date, vendor and letter form one order, with a key such as "2027-01-04|FDS|A".
    const std::string key = date + "|" + l.vendorCode + "|" + std::string(1, l.letter);
    // Only an order's first line adds an entry; later lines find it again, even when other orders
    // stand between them in the log.
    auto [it, added] = orders.try_emplace(key, newKeyRows("order", key));
    if (added) order.push_back(key);
    auto& lines = it->second.tables[lineTable];
    const std::string item = l.vendorCode + ":" + l.stockNo;
    // The line number is taken before the row is added, so lines count from 1 in log order.
    lines.push_back({code, key, static_cast<std::int64_t>(lines.size() + 1), item, l.description,
                     static_cast<double>(l.quantity), l.purchaseUnit});
  }
  // A second pass, because the order row carries its line count, known only once the whole log is
  // read.
  for (const std::string& key : order) {
    KeyRows& k = orders.at(key);
    const std::string date = key.substr(0, 10);
    // The vendor is cut from the key just after the ten-character date and its bar, which rests on
    // vendor codes being three characters long.
    k.tables[orderTable].push_back({code, key, key.substr(11, 3), date,
                                    weekStart(date, payrollWeekday),
                                    static_cast<std::int64_t>(k.tables[lineTable].size())});
    keys.push_back(std::move(k));
  }
}

}  // namespace

// Expects a valid ISO day and a payroll weekday from 1 to 7, in the numbering used below.
std::string weekStart(const std::string& isoDay, int payrollWeekday) {
  int y = 0, m = 0, d = 0;
  std::sscanf(isoDay.c_str(), "%d-%d-%d", &y, &m, &d);
  const chr::sys_days day{chr::year{y} / m / d};
  // The suite's weekday index: 1 = Friday .. 7 = Thursday.
  const int index = (static_cast<int>(chr::weekday(day).c_encoding()) - 5 + 7) % 7 + 1;
  // Goes back 0 to 6 days; adding 7 keeps the remainder from going negative. For Tuesday
  // 2027-01-05, index 5, payroll day 1 goes back 4 days to 2027-01-01, and payroll day 6 goes back
  // 6 to 2026-12-30.
  const chr::year_month_day start{day - chr::days((index - payrollWeekday + 7) % 7)};
  return isoDate(static_cast<int>(start.year()), static_cast<int>(unsigned(start.month())),
                 static_cast<int>(unsigned(start.day())));
}

InstallationStores readInstallationStores(const std::string& dir) {
  CommonBlock block;
  std::error_code ec;
  // Takes either the common block itself or the folder that holds it.
  block.load(fs::is_regular_file(dir, ec) ? dir : (fs::path(dir) / "COMMON.BLK").string());
  InstallationStores out;
  out.inst = installationOf(block);
  // Drops the store number the block names, as the result stands for the whole installation.
  // readStoreFigures goes by the number in the Installation it is given, so that must be set for
  // each store.
  out.inst.storeNo.clear();
  // Without a store file the list comes back empty, which is not an error here.
  if (!hasFile(storeLayout(), out.inst)) return out;
  LayoutFile stores = openLayoutFile(storeLayout(), out.inst);
  for (long n = 1; n <= stores.wholeRecords(); ++n) {
    const StoreRecord s(stores.read(n));
    if (!rtrim(s.storeNo()).empty()) out.stores.push_back(s.storeNo());
  }
  return out;
}

std::string installationId(const Installation& inst) {
  const std::string path = paths::resolve(inst.sharedFile(kIdFile));
  std::ifstream in(path);
  std::string id;
  // Reading by word drops the line end. A missing file or a word that is not 32 characters long
  // leads to a new identity, and store codes pushed under the old one would then be refused as
  // another installation's.
  if (in >> id && id.size() == 32) return id;
  std::random_device rd;
  char buf[40];
  // Four 32-bit values padded to eight hex digits each always give the 32 characters the check
  // above expects.
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
  writeWholeFile(path, std::string(buf) + "\r\n");
  return buf;
}

std::string chainStoreCode(const Installation& store) {
  return readStoreSettings(store).chainStoreCode;
}

StoreFigures readStoreFigures(const Installation& store, const std::string& storeCode) {
  StoreFigures f;
  f.storeCode = storeCode;
  f.storeNo = store.storeNo;
  // A store that is not found keeps an empty name, and the reading goes on.
  if (const auto found = findStore(store, store.storeNo))
    f.storeName = rtrim(found->store.storeName());
  const LaborRates rates = laborRates(store);
  f.volumeMeasure = rates.volumeMeasure;
  // Without a payroll day of its own, the store's week starts on Friday, index 1. Each week_start
  // written below depends on this value.
  f.payrollWeekday = payrollDay(store, store.storeNo).value_or(1);
  // Must stay ahead of addCountPeriods, which would otherwise find no days and store NULL sales
  // for each period.
  addActualDays(store, f.payrollWeekday, storeCode, f.keys);
  addProjections(store, rates, f.payrollWeekday, storeCode, f.keys);
  addInvoices(store, f.payrollWeekday, storeCode, f.keys);
  addCountPeriods(store, f.payrollWeekday, storeCode, f.keys);
  addOrders(store, f.payrollWeekday, storeCode, f.keys);
  return f;
}

}  // namespace kv::chain
