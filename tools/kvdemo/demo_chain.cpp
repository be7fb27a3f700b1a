/*
 * Builds a directory of small store installations whose figures depend only on the store's index
 * and today's date. For each index storeOf draws a profile, and writeStore turns it into data
 * files: store identity first, then projections with labor, invoices, orders and actual sales, and
 * COMMON.BLK at the end. The writers share no state beyond that profile and the first day of the
 * four weeks. Projections and actuals each work out a day's projected sales from the profile with
 * the same formula, so the two must change together. Invoices and actuals seed generators of their
 * own, so an extra draw in one leaves the other's figures alone.
 */
#include "tools/kvdemo/demo_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/record_file.h"
#include "formats/invoice.h"
#include "formats/inventory.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/order_log.h"
#include "formats/projection.h"
#include "formats/sales_actuals.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "formats/store_settings.h"

namespace kv::demo {

namespace fs = std::filesystem;

namespace {

// The same small generator as the demo's: the figures are the same for the same seed.
class Rng {
 public:
  // The + 1 gives seed 0 a nonzero state; a state of 0 would stay 0 through every shift and xor.
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  double next() {  // 0 <= x < 1
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // stays below 1.
    return static_cast<double>(s_ >> 11) / 9007199254740992.0;
  }
  // Spreads x evenly by up to the given fraction either way: around(100, 0.2) lies from 80 to just
  // under 120.
  double around(double x, double spread) { return x * (1 + spread * (2 * next() - 1)); }

 private:
  std::uint64_t s_;
};

constexpr int kFirstHour = 11, kLastHour = 23;  // hour indexes the store is open
// Indexed by hour, and nonzero just from kFirstHour to kLastHour. The weights add up to the 95
// that writeProjection and writeActuals divide by, so a change here needs both divisors changed.
constexpr double kPeak[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              3, 7, 13, 11, 6, 4, 5, 9, 12, 10, 7, 5, 3, 0};
// Indexed by dates::weekday, which counts from 1 for Friday; entry 0 is a filler.
constexpr double kWeekday[8] = {0, 1.18, 1.30, 1.08, 0.86, 0.84, 0.90, 0.96};  // Fri .. Thu
constexpr const char* kCities[] = {"MAPLE", "RIVERSIDE", "OAK HILL", "HARBOR", "PINEWOOD",
                                   "LAKEVIEW", "MILLTOWN", "CEDAR", "BROOKSIDE", "SUMMIT"};
constexpr const char* kVendors[][2] = {
    {"FDS", "FOOD DISTRIBUTORS"}, {"PRD", "VALLEY PRODUCE"}, {"PAP", "PAPER AND SUPPLY"}};

// One store's character: how much it sells, how well it projects and schedules.
struct ChainStore {
  int index;
  double dailySales;   // an average day's dollars
  double projMiss;     // how far a day's actual sales stray from the projection
  double overStaff;    // scheduled hours over what the tables give the projection
  double crewRate;
  int payrollDigit;
};

// The draws come from one sequence, so reordering them or adding one in between changes the later
// figures of every store. Ranges are 2200 to 6000 dollars a day, a miss of 4 to 16 percent,
// staffing of 0.95 to 1.10 times the tables and a crew rate of 8.50 to 11.50. The payroll digit
// cycles through 0 to 6, so neighboring stores start their weeks on different days.
ChainStore storeOf(int i) {
  Rng r(static_cast<std::uint64_t>(i) * 7919);
  ChainStore s;
  s.index = i;
  s.dailySales = 2200 + 3800 * r.next();
  s.projMiss = 0.04 + 0.12 * r.next();
  s.overStaff = 0.95 + 0.15 * r.next();
  s.crewRate = std::round((8.50 + 3.0 * r.next()) * 100) / 100;
  s.payrollDigit = i % 7;
  return s;
}

// Gives the date as six digits without separators, so March 5, 2024 becomes "030524".
std::string mmddyy(float day) {
  const int year = dates::yearOf(day), doy = dates::dayOfYear(day);
  const int month = dates::monthOf(doy, year);
  return dates::zeroPadded(month, 2) + dates::zeroPadded(dates::dayOfMonth(doy, month, year), 2) +
         dates::zeroPadded(dates::twoDigitYear(year), 2);
}

// A record's place in the vector decides its record number, counted from 1, so callers must pass
// records in file order.
void writeAll(const Layout& layout, const Installation& inst, const std::vector<Record>& recs) {
  LayoutFile f(layout);
  f.open(layoutFileName(layout, inst));
  f.writeRecords(1, recs);
  f.close();
}

// Tables A, B, C: a person at each of three stations per $70 of an hour, a fourth at dinner.
LaborTable table(LaborTableId id) {
  LaborTable t = zeroLaborTable();
  t.setRowLimit(1, 1);
  for (int r = 2; r <= kEditedTableRows; ++r) {
    const double limit = 70.0 * (r - 1);
    t.setRowLimit(r, limit);
    // For r = 5 the limit is 280, so stations 1 to 3 get ceil(280 / 260) = 2 people each; table B
    // adds ceil(280 / 400) = 1 at station 4, making 7 against 6 in the other tables.
    for (int k = 1; k <= 3; ++k) t.setStaff(r, k, std::max(1.0, std::ceil(limit / 260.0)));
    t.setStaff(r, 4, id == LaborTableId::B ? std::ceil(limit / 400.0) : 0);
  }
  return t;
}

// Sets hour ranges for tables A and C and none for B; writeProjection asks the result which table
// serves an hour.
SystemDefinitions definitions(const ChainStore& s) {
  SystemDefinitions d = emptyDefinitions();
  namespace f = sysdef_field;
  d.rec.setNum(f::WorkStationCount, 4);
  d.rec.setNum(f::TableABegin, 11);
  d.rec.setNum(f::TableAEnd, 16);
  d.rec.setText(f::VolumeMeasure, "D");
  d.rec.setNum(f::CrewRate, s.crewRate);
  d.rec.setNum(f::TableCBegin, 22);
  d.rec.setNum(f::TableCEnd, 24);
  d.rec.setNum(f::FixedHoursLimit, 120);
  return d;
}

// Takes the first row whose limit reaches the volume, which relies on limits rising from row to
// row. A volume of 300 passes over the 280 row and uses the 350 one.
int staffFor(const LaborTable& t, double volume) {
  for (int r = 1; r <= kEditedTableRows; ++r)
    if (t.rowLimit(r) >= volume) return t.staff(r, 1) + t.staff(r, 2) + t.staff(r, 3) + t.staff(r, 4);
  // A volume above the last limit is staffed as the last row. The second call compares that stored
  // limit with itself, so it finds a row and goes no deeper.
  return staffFor(t, t.rowLimit(kEditedTableRows));
}

// The four projection weeks: the current payroll week is week 4, the three before it weeks
// 1..3; each day's hourly sales and the labor the manager scheduled for them.
void writeProjection(const Installation& inst, const ChainStore& s, float week1) {
  const SystemDefinitions defs = definitions(s);
  const LaborTable tables[3] = {table(LaborTableId::A), table(LaborTableId::B),
                                table(LaborTableId::C)};
  std::vector<Record> days;
  for (int n = 0; n < 28; ++n) {
    const float dayNo = week1 + static_cast<float>(n);
    const int wd = dates::weekday(dayNo);
    ProjectionDay day;
    day.setDate(dayNo);
    const double proj = std::round(s.dailySales * kWeekday[wd]);
    day.setAvg(static_cast<float>(proj));
    day.setProj(static_cast<float>(proj));
    day.setMgr(12);
    for (int h = kFirstHour; h <= kLastHour; ++h) {
      // With a projection of 4750, hour 13 gets 4750 * 13 / 95 = 650. Hours are rounded to cents
      // one by one, so their sum can differ from the day's projection by a few cents.
      const double sales = proj * kPeak[h] / 95.0;  // the peaks add up to 95
      day.setHourSales(h, static_cast<float>(std::round(sales * 100) / 100));
      const LaborTableId id = defs.tableForHour(h);
      const LaborTable& t = tables[id == LaborTableId::A ? 0 : id == LaborTableId::B ? 1 : 2];
      // Rounds to whole people before multiplying by 100: 6 people at 1.10 give 6.6, so 7 and 700
      // are stored. A crew of 3 stays 3 over the whole 0.95 to 1.10 range, so the factor shows
      // only in larger crews.
      day.setHourLabor(h, 100.0 * std::round(staffFor(t, sales) * s.overStaff));
    }
    days.push_back(day.rec);
  }
  writeAll(weeklyProjectionLayout(), inst, days);
  // The definitions are the third record, between tables B and C, unlike the A, B, C order of the
  // array above.
  writeAll(systemDefinitionsLayout(), inst, {tables[0].rec, tables[1].rec, defs.rec, tables[2].rec});
}

// Two to four deliveries a week from the three vendors, dated from the first week to today.
void writeInvoices(const Installation& inst, const ChainStore& s, float week1, float today) {
  Rng r(static_cast<std::uint64_t>(s.index) * 104729);
  std::vector<Record> recs;
  int number = 1000 + s.index * 10;
  // The step is 2, 3 or 4 days, drawn after the vendor and the total of the invoice just made.
  for (float day = week1; day <= today; day += 2 + static_cast<float>(std::floor(3 * r.next()))) {
    const int v = static_cast<int>(3 * r.next());
    Record rec(invoiceLayout());
    namespace f = invoice_field;
    // An invoice dated exactly seven days ago still gets "U"; only older ones get "D".
    rec.setText(f::kStatus, day < today - 7 ? "D" : "U");
    rec.setText(f::kInvoiceDate, mmddyy(day));
    rec.setText(f::kInvoiceNo, std::to_string(++number));
    rec.setText(f::kVendorNo, kVendors[v][0]);
    const double total = std::round(r.around(s.dailySales * (v == 0 ? 0.9 : 0.25), 0.2) * 100) / 100;
    rec.setNum(f::kTotal, total);
    for (int b = 1; b <= kInvoiceBuckets; ++b) rec.setNum(f::kBucket1 + b - 1, 0);
    // The vendor's index also picks the bucket. The whole total goes into that one after all were
    // zeroed, so the buckets add up to the invoice total.
    rec.setNum(f::kBucket1 + v, total);
    rec.setText(f::kTermsText, "Term A");
    rec.setText(f::kDueDate, "");
    recs.push_back(rec);
  }
  writeAll(invoiceLayout(), inst, recs);
  std::vector<Record> vendors;
  for (const auto& vendor : kVendors) {
    VendorRecord vr;
    vr.rec.setText(vendor_field::VendorName, vendor[1]);
    // The same codes stand in the invoices' vendor number field, which ties each invoice to its
    // vendor record.
    vr.rec.setText(vendor_field::VendorCode, vendor[0]);
    vendors.push_back(vr.rec);
  }
  writeAll(vendorLayout(), inst, vendors);
}

// The days sold so far, as the sales import leaves them: each day strays from its projection
// by up to the store's miss, the hours keep their shape; one day in twenty was a bad miss.
void writeActuals(const Installation& inst, const ChainStore& s, float week1, float today) {
  Rng r(static_cast<std::uint64_t>(s.index) * 15485863);
  std::vector<Record> days;
  // Stops before today, whose sales are not complete, while writeInvoices includes today.
  for (float day = week1; day < today; day += 1) {
    const int wd = dates::weekday(day);
    const double proj = std::round(s.dailySales * kWeekday[wd]);
    double factor = r.around(1.0, s.projMiss);
    // The draw is made for every day, bad or not, so each day uses two numbers. With a miss of
    // 0.10 the factor runs from 0.90 to 1.10, or from 0.63 to 0.77 on a bad day.
    if (r.next() < 0.05) factor *= 0.7;
    ActualDay a;
    const int year = dates::yearOf(day), doy = dates::dayOfYear(day);
    const int month = dates::monthOf(doy, year);
    // Packs the date as the number YYYYMMDD, so March 5, 2024 is 20240305.
    a.setDate(year * 10000L + month * 100L + dates::dayOfMonth(doy, month, year));
    a.setImported(true);
    double checks = 0;
    for (int h = kFirstHour; h <= kLastHour; ++h) {
      const double dollars = std::round(proj * kPeak[h] / 95.0 * factor * 100) / 100;
      const double hourChecks = std::round(dollars / 9.5);
      a.setHour(h, static_cast<float>(dollars), hourChecks);
      // Adds up the rounded hourly checks, so the day's figure agrees with its hours; 650 dollars
      // give round(68.4) = 68 checks.
      checks += hourChecks;
    }
    namespace f = actual_field;
    a.setFigure(f::Checks, static_cast<float>(checks));
    a.setFigure(f::Guests, static_cast<float>(std::round(checks * 1.3)));
    // Seven percent in whole cents: 4750 dollars give 33250 / 100 = 332.50. It reads the hours
    // back from the record, so they must be set first.
    a.setFigure(f::Tax, static_cast<float>(std::round(a.hours().dayDollars() * 7) / 100));
    a.setFigure(f::DriveThruChecks, static_cast<float>(std::round(checks * 0.6)));
    days.push_back(a.rec);
  }
  writeAll(actualHoursLayout(), inst, days);
}

// An order a week from the food distributor, as the order projection logs them.
void writeOrders(const Installation& inst, const ChainStore& s, float week1) {
  const struct {
    const char* stock;
    const char* description;
    const char* unit;
    float price;
  } items[] = {{"417725", "CHICKEN CUT", "CS", 25.0f},
               {"220145", "BREADING", "BG", 12.5f},
               {"140901", "NAPKINS", "CS", 3.25f}};
  std::vector<Record> recs;
  for (int w = 0; w < 3; ++w) {
    // Orders fall on the third day of each of the three weeks before the current one, so none is
    // dated after today.
    const float day = week1 + static_cast<float>(7 * w + 2);
    const int year = dates::yearOf(day), doy = dates::dayOfYear(day);
    const int month = dates::monthOf(doy, year);
    const long date = year * 10000L + month * 100L + dates::dayOfMonth(doy, month, year);
    for (int i = 0; i < 3; ++i)
      recs.push_back(orderLogRecord({date, "FDS", 'A', i + 1, items[i].stock,
                                     items[i].description, items[i].unit,
                                     static_cast<float>(std::round(s.dailySales / 900.0 * (3 - i))),
                                     items[i].price}));
  }
  writeAll(orderLogLayout(), inst, recs);
}

void writeStore(const std::string& root, const ChainStore& s, float today) {
  fs::create_directories(root + "/data");
  const Installation inst{root + "/data/", root + "/acct/", "001"};
  char code[16], name[40];
  // Must give the same text as chainStoreFolder, so that a store's folder and its chain code
  // match.
  std::snprintf(code, sizeof code, "S%04d", s.index);
  std::snprintf(name, sizeof name, "%s %d", kCities[s.index % 10], s.index);

  StoreRecord store;
  store.rec.setText(store_field::StoreNo, "001");
  store.rec.setText(store_field::StoreName, name);
  writeAll(storeLayout(), inst, {store.rec});
  Record params(storeParamsLayout());
  params.setNum(store_params::kStoreNo, 1);
  params.setNum(store_params::kPayrollDigit, s.payrollDigit);
  writeAll(storeParamsLayout(), inst, {params});
  StoreSettings settings;
  settings.chainStoreCode = code;
  writeStoreSettings(inst, settings);

  const int payroll = payrollDecodeDay(s.payrollDigit);
  // Goes back to the latest payroll weekday, today included. With today weekday 2 and payroll day
  // 5, (2 - 5 + 7) % 7 = 4 days back; the + 7 keeps the remainder from going negative.
  const float thisWeek = today - static_cast<float>((dates::weekday(today) - payroll + 7) % 7);
  const float week1 = thisWeek - 21;
  writeProjection(inst, s, week1);
  writeInvoices(inst, s, week1, today);
  writeOrders(inst, s, week1);
  writeActuals(inst, s, week1, today);
  closeAllFiles();

  CommonBlock cb;
  cb.MenuStarted = 2;
  cb.DataPath = inst.dataPath;
  cb.AcctPath = inst.acctPath;
  cb.StoreNo = "001";
  // Saved last, after the data files it points to have been written.
  cb.save(root + "/COMMON.BLK");
}

}  // namespace

std::string chainStoreFolder(const std::string& dir, int i) {
  char buf[16];
  // Four digits is a minimum width: store 10000 becomes "S10000", which still fits the buffer.
  std::snprintf(buf, sizeof buf, "S%04d", i);
  return (fs::path(dir) / buf).string();
}

// A count of zero or less makes nothing, not even the directory, and still returns true. File
// system errors while creating folders are thrown, not reported through `why`; what was made by
// then stays, so the next run with the same directory is refused.
bool makeChainInstallations(const std::string& dir, int stores, std::string* why) {
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    if (why) *why = dir + " already exists; the chain is only made in a new directory";
    return false;
  }
  const clock::DateTime now = clock::now();
  // Read once before the loop, so all stores share one date even when the run passes midnight.
  const float today = dates::dayNumber(now.year, now.month, now.day);
  for (int i = 1; i <= stores; ++i) writeStore(chainStoreFolder(dir, i), storeOf(i), today);
  return true;
}

}  // namespace kv::demo
