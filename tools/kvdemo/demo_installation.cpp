/*
 * Builds a complete demo restaurant installation in a new directory: shared files, per-store
 * files, payables and ledger files, and the start-up common block. The entry points hand over to
 * makeInstallation, which has Installer fill a temporary directory and then renames it to the
 * requested name. Installer writes shared data first, then sets the current store in its
 * Installation before writing that store's files. Figures come from the demo tables and from
 * seeded Variation streams, so separate writers recompute the same history, mix or day trade
 * rather than passing it along. The day is read once and dates count from it.
 */
#include "tools/kvdemo/demo_installation.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/btrieve_errors.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_error.h"
#include "common/text_file.h"
#include "formats/company.h"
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
#include "formats/store.h"
#include "formats/store_params.h"
#include "tools/kvdemo/demo_counts.h"
#include "tools/kvdemo/demo_data.h"
#include "tools/kvdemo/demo_invoices.h"
#include "tools/kvdemo/demo_sales_exports.h"
#include "tools/kvdemo/max_installation.h"

namespace fs = std::filesystem;

namespace kv::demo {

namespace {

// ---- Deterministic variation ----------------------------------------------------------------

/// A small generator with a fixed seed (splitmix64): the same numbers on every machine, so the
/// installation is the same bytes every time.
class Variation {
 public:
  // The stream depends on the seed alone, so two objects made with the same seed replay the same
  // numbers. Methods below rely on this, and adding, removing or reordering a draw changes each
  // later value taken from the same object.
  explicit Variation(uint64_t seed) : state_(seed) {}
  /// A number in [0, 1).
  double next() {
    // Unsigned arithmetic wraps modulo 2^64, which both this addition and the multiplications
    // below depend on. Signed types would make the overflow undefined.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Dropping 11 bits leaves 53, as many as a double holds exactly. The largest result is
    // therefore 1 - 2^-53, and rounding can't produce 1, which between() needs to stay within its
    // range.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
  /// x changed by up to +-spread (0.05 = 5 %).
  double around(double x, double spread) { return x * (1 + spread * (2 * next() - 1)); }
  /// A whole number lo..hi.
  long between(long lo, long hi) {
    // The + 1 makes hi reachable. For between(1, 4) a draw of 0.99 gives 3.96, cut to 3, so the
    // result is 4. The product isn't negative, so a negative lo such as -350 works the same way.
    return lo + static_cast<long>(next() * static_cast<double>(hi - lo + 1));
  }

 private:
  uint64_t state_;
};

// Rounds to the nearest multiple of step, with halves going away from zero. The step must not be
// zero. A decimal step such as 0.01 has no exact binary form, so the result is only the closest
// double to the multiple.
double roundTo(double x, double step) {
  return std::round(x / step) * step;
}
/// Dollars as a whole number of cents.
long centsOf(double dollars) {
  // Rounds rather than truncates: 0.29 * 100 comes out just below 29 in binary, and a plain cast
  // would lose a cent.
  return std::lround(dollars * 100);
}
// Sums that have to agree are built in long cents and turned into dollars here only when they are
// stored.
double dollarsOf(long cents) {
  return static_cast<double>(cents) / 100;
}

// ---- Dates ----------------------------------------------------------------------------------

struct Ymd {
  int year, month, day;
};

// The month has to be found before the day of the month, and both need the year because a leap
// year shifts the days after February.
Ymd ymdOf(float dayNo) {
  const int year = dates::yearOf(dayNo);
  const int doy = dates::dayOfYear(dayNo);
  const int month = dates::monthOf(doy, year);
  return {year, month, dates::dayOfMonth(doy, month, year)};
}

/// MMDDYY, the form of the invoice and payables dates.
std::string mmddyy(float dayNo) {
  // 5 March 2024 becomes "030524". dayOfMmddyy reads the same form back.
  const Ymd d = ymdOf(dayNo);
  return dates::zeroPadded(d.month, 2) + dates::zeroPadded(d.day, 2) +
         dates::zeroPadded(dates::twoDigitYear(d.year), 2);
}

// The result is a whole day number, without the time of day. It is then handed down as a
// parameter, so a run that passes midnight keeps one date throughout.
float systemDay() {
  const clock::DateTime now = clock::now();
  return dates::dayNumber(now.year, now.month, now.day);
}

/// The latest day on or before `day` that falls on `weekday` (1 = Friday .. 7 = Thursday).
float weekStartOnOrBefore(float day, int weekday) {
  // The + 7 keeps the left side of % from going negative. For a Saturday (2) and a wanted Tuesday
  // (5), (2 - 5 + 7) % 7 is 4, and four days back is Tuesday. If the weekday already matches, the
  // result is day itself.
  return day - static_cast<float>((dates::weekday(day) - weekday + 7) % 7);
}

// ---- Data helpers ---------------------------------------------------------------------------

/// The standing hourly pattern of a weekday for a store: what the volume history holds.
HourlyVolumes historyDay(const DemoStore& s, int weekday) {
  // The seed holds only the store and the weekday, so the projections, the product mix, the
  // inventory and the daily trade can each call this again and get the figures that went into the
  // history file.
  Variation v(s.seed * 31 + static_cast<uint64_t>(weekday));
  HourlyVolumes day;
  for (int h = kFirstOpenHour; h <= kLastOpenHour; ++h) {
    const double factor = h <= kLastLunchHour ? kLunchFactor[weekday] : kDinnerFactor[weekday];
    // Two numbers are drawn per open hour, transactions first and the average check second.
    // Transactions are rounded to a whole number before the dollars are worked out, so an hour
    // with no transactions has no dollars either.
    const double trans = std::round(kBaseTrans[h] * factor * s.scale * v.around(1, 0.04));
    day.setTrans(h, trans);
    day.setDollars(h, static_cast<float>(roundTo(trans * v.around(kBaseCheck[h], 0.03), 0.01)));
  }
  return day;
}

// Appends the store's department to an account kept per store and "00" to a shared one. A main
// number that isn't in kAccounts stops the build, so a typing error in a demo table can't put an
// unknown account into the files.
std::string accountNo(const DemoStore& s, const std::string& main) {
  for (const DemoAccount& a : kAccounts) {
    if (main == a.main) return main + (a.perStore ? s.department : "00");
  }
  throw RunError(err::kIllegalFunctionCall, 0, "no ledger account " + main);
}

/// The store's fiscal year: 13 four-week periods beginning on the payroll weekday, placed so
/// that today lies in the second week of period 3.
float fiscalYearStart(const DemoStore& s, float today) {
  // Going back 63 days covers periods 1 and 2 (56 days) and the first week of period 3 (7 days).
  // The current payroll week is then days 63 to 69 of the year, counted from 0, which is the
  // second week of period 3.
  const float week = weekStartOnOrBefore(today, payrollDecodeDay(s.payrollDigit));
  return week - 63;
}

// ---- Writing files --------------------------------------------------------------------------

Record zeroRecord(const Layout& layout) {
  // The whole record is binary zeros, text fields included, so a caller that needs something else
  // in a text field has to set it, even when that is only an empty string.
  return Record(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength), 0));
}

/// Writes `records` as records 1.. of a new file at `path`.
void writeRecords(const Layout& layout, const std::string& path,
                  const std::vector<Record>& records) {
  LayoutFile file(layout);
  file.open(path);
  // Record numbers start at 1, so the position in the vector decides the number. Other files refer
  // to records by number, which makes the order of the vector part of the data.
  for (size_t i = 0; i < records.size(); ++i) file.write(static_cast<long>(i + 1), records[i]);
  file.close();
}

void writeRecords(const Installation& inst, const Layout& layout,
                  const std::vector<Record>& records) {
  // The name is derived from inst, so for a per-store layout inst must already carry the right
  // store number when this is called.
  writeRecords(layout, layoutFileName(layout, inst), records);
}

/// A new record-manager file of `layout` holding `records`, in the order given.
void writeRecordManagerFile(const Installation& inst, const Layout& layout,
                            const std::string& company, const std::vector<Record>& records) {
  const std::string path = lombFileName(inst, layout, company);
  // Creating gives back only a status, so the file is opened in a separate step. Either failure
  // becomes a RunError that names the path and the status and ends the build.
  if (int st = bt::File::create(path, recordManagerFileSpec(layout), false); st != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0,
                   "cannot create " + path + ": status " + std::to_string(st));
  std::unique_ptr<bt::File> file;
  if (int st = bt::File::open(path, false, &file); st != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0,
                   "cannot open " + path + ": status " + std::to_string(st));
  for (const Record& r : records) {
    // A view of the record's own bytes, not a copy, so it may be used only while r is alive, here
    // for one pass of the loop.
    const std::string_view bytes(reinterpret_cast<const char*>(r.bytes().data()), r.bytes().size());
    // The first record that is refused ends the build. A status such as 5, a duplicate key value,
    // would point to two table entries with the same key.
    if (int st = file->insert(bytes, 0); st != bt::status::kOk)
      throw RunError(err::kDeviceIoError, 0,
                     "cannot add to " + path + ": status " + std::to_string(st));
  }
}

// ---- The installation -----------------------------------------------------------------------

class Installer {
 public:
  // Both folders end in a slash. The store number starts empty because the shared files are
  // written before a store is chosen, and make() fills it in for each store.
  Installer(const std::string& root, float today)
      : root_(root), today_(today), inst_{root + "/data/", root + "/acct/", ""} {}

  void make() {
    writeShared();
    for (const DemoStore& s : kStores) {
      // Must come before the two calls below, since they pass inst_ on to find the store's files.
      // writeStorePayables also has to follow writeStore, because it reads back the invoice file
      // made there.
      inst_.storeNo = s.storeNo;
      writeStore(s);
      writeStorePayables(s);
    }
    writeLedgerControl();
    writeStatusTexts();
  }

 private:
  // -- Shared files --

  void writeShared() {
    // Both lists are filled in the order of kStores, so record n of the store file and record n of
    // the parameter file belong to the same store, and the first store is record 1, as the common
    // block expects.
    std::vector<Record> stores, params;
    for (const DemoStore& s : kStores) {
      StoreRecord r;
      namespace f = store_field;
      r.rec.setText(f::StoreNo, s.storeNo);
      r.rec.setText(f::GlUserNo, s.glUser);
      r.rec.setText(f::PayablesCompany, s.payablesCompany);
      r.rec.setText(f::StoreDate, "041596");
      r.rec.setText(f::StoreName, s.name);
      r.rec.setText(f::LookupText68, s.street);
      r.rec.setText(f::LookupText98, s.city);
      r.rec.setText(f::LookupText128, s.phone);
      // Hour numbers in this code count from 1, so hour h begins at h - 1 o'clock; hour 22, for
      // example, begins at 21:00. This field takes the clock hour, hence the - 1.
      r.rec.setText(f::FirstHour, dates::zeroPadded(kFirstOpenHour - 1, 2));
      for (int i = 0; i < 12; ++i) r.rec.setNum(f::Value1 + i, 0);
      stores.push_back(r.rec);

      Record p(storeParamsLayout());
      // Stored as a number, so "001" becomes 1 here, while the store record above keeps the text
      // with its leading zeros.
      p.setNum(store_params::kStoreNo, std::stoi(s.storeNo));
      p.setNum(store_params::kPayrollDigit, s.payrollDigit);
      params.push_back(p);
    }
    writeRecords(inst_, storeLayout(), stores);
    writeRecords(inst_, storeParamsLayout(), params);

    CompanyRecord company;
    company.rec.setText(company_field::CompanyName, kCompanyName);
    company.rec.setText(company_field::ModeFlag, "O");  // order mode: orders go to review
    writeRecords(inst_, companyLayout(), {company.rec});

    std::vector<Record> vendors;
    for (const DemoVendor& v : kVendors) {
      VendorRecord r;
      namespace f = vendor_field;
      r.rec.setText(f::VendorName, v.name);
      r.rec.setText(f::VendorCode, v.code);
      r.rec.setText(f::Address, v.street);
      r.rec.setText(f::CityStateZip, v.city);
      r.rec.setText(f::Contact, v.contact);
      // Links the store's vendor to the one in the accounting package.
      // writePackageVendorsAndAccounts takes its vendor codes from the same lombCode, so the two
      // sides match.
      r.rec.setText(f::PayablesVendorNo, v.lombCode);
      vendors.push_back(r.rec);
    }
    writeRecords(inst_, vendorLayout(), vendors);

    LayoutFile categories(categoryLayout());
    categories.open(inst_);
    CategoryNames names;
    for (size_t i = 0; i < std::size(kCategoryNames); ++i) names[i] = kCategoryNames[i];
    writeCategoryNames(categories, names);
    categories.close();

    // Printer set-up of the labor projection: page length 66 lines before the reports, the
    // printer's own reset after them.
    writeWholeFile(inst_.sharedFile("prtset1"), "27,67,66\r\n");
    writeWholeFile(inst_.sharedFile("prtrset1"), "27,64\r\n");
  }

  // -- One store's files --

  void writeStore(const DemoStore& s) {
    // These steps don't hand results to one another in memory. Where two files must agree, the
    // figures are worked out again from the store's seed, so a change to a shared helper such as
    // historyDay or fileMix reaches several files at once.
    writeHistoryAndProjection(s);
    writeLaborSetup(s);
    writeSalesAndRecipes(s);
    writeInventory(s);
    writePrepTasks();
    writeRingsAndFryer(s);
    writeFinancial(s);
    writeInvoices(s);
    // Passes the export folder twice, once under root_ for the writing and once relative to the
    // installation. root_ is the temporary directory that gets renamed at the end, so a path built
    // from it stops being valid then.
    writeSalesExports(inst_, root_ + "/pos/" + s.storeNo, std::string("pos/") + s.storeNo, today_,
                      {s.storeNo, s.scale, s.driveShare, s.seed, fiscalYearStart(s, today_)});
    writeReceivedInvoices(
        inst_, [this](int ago) { return mmddyy(today_ - static_cast<float>(ago)); }, s.scale);
    writeDemoCounts(inst_, today_, s.seed);
  }

  void writeHistoryAndProjection(const DemoStore& s) {
    std::vector<Record> history;
    // Record d is weekday d, from 1 = Friday to 7 = Thursday, whatever day the payroll week begins
    // on.
    for (int d = 1; d <= 7; ++d) history.push_back(historyDay(s, d).rec);
    writeRecords(inst_, volumeHistoryLayout(), history);

    // Two weeks on file, the current payroll week (week 3) and the next one (week 4), made as
    // the projection update makes them: averages copied from the history, AVG and PROJ the
    // history totals. The manager has raised this Saturday's averages for a local event and
    // next Friday's a little, so those two days project more than their average.
    const int payroll = payrollDecodeDay(s.payrollDigit);
    const float week3 = weekStartOnOrBefore(today_, payroll);
    // Four weeks of seven records. Weeks 1 and 2 aren't filled below and keep the blank record,
    // while averagesRecordNo, less 1, gives the place for weeks 3 and 4.
    std::vector<Record> averages(28, HourlyVolumes().rec);
    for (int week = 3; week <= 4; ++week) {
      for (int d = 1; d <= 7; ++d) {
        HourlyVolumes day = historyDay(s, d);
        // Weekday 2 of week 3 is this Saturday and weekday 1 of week 4 is next Friday. At 1.06 an
        // hour of 50 transactions and $475.00 becomes 53 and $503.50.
        const double raise = (week == 3 && d == 2) ? 1.06 : (week == 4 && d == 1) ? 1.04 : 1.0;
        if (raise != 1.0) {
          for (int h = 1; h <= 24; ++h) {
            day.setDollars(h, static_cast<float>(roundTo(day.dollars(h) * raise, 0.01)));
            day.setTrans(h, std::round(day.trans(h) * raise));
          }
        }
        averages[static_cast<size_t>(averagesRecordNo(week, d) - 1)] = day.rec;
      }
    }
    writeRecords(inst_, averagesLayout(), averages);

    // Worked out once for the store, from the same helpers that writeLaborSetup uses, so the
    // projected labor matches the tables on file.
    const SystemDefinitions defs = definitions(s);
    const LaborTable tables[3] = {laborTable(s, LaborTableId::A), laborTable(s, LaborTableId::B),
                                  laborTable(s, LaborTableId::C)};
    std::vector<Record> days(28, ProjectionDay().rec);
    for (int week = 3; week <= 4; ++week) {
      for (int line = 1; line <= 7; ++line) {
        const float dayNo = week3 + static_cast<float>(7 * (week - 3) + line - 1);
        const int d = dates::weekday(dayNo);
        const HourlyVolumes avg(averages[static_cast<size_t>(averagesRecordNo(week, d) - 1)]);
        ProjectionDay day;
        day.setDate(dayNo);
        // AVG comes from the untouched history and PROJ from the averages, which may have been
        // raised. On the two raised days PROJ is therefore higher, and on the others both come
        // from the same figures.
        day.setAvg(static_cast<float>(historyDay(s, d).dayVolume(s.volumeMeasure)));
        day.setProj(static_cast<float>(avg.dayVolume(s.volumeMeasure)));
        // Weekdays 1 to 3, Friday to Sunday, get 14 and the other days 12.
        day.setMgr(d <= 3 ? 14 : 12);
        // The labor projection has already been run for the current week.
        if (week == 3) {
          for (int h = kFirstOpenHour; h <= kLastOpenHour; ++h) {
            day.setHourSales(h, avg.dollars(h));
            // The row limits of a labor table are in the store's own measure, so the volume looked
            // up must be in transactions for 'T' and in dollars otherwise.
            const double volume = s.volumeMeasure == 'T' ? avg.trans(h) : avg.dollars(h);
            const LaborTableId id = defs.tableForHour(h);
            const LaborTable& t = tables[id == LaborTableId::A ? 0 : id == LaborTableId::B ? 1 : 2];
            // The value stored is 100 times the head count, so seven people are written as 700.
            day.setHourLabor(h, 100.0 * staffFor(t, volume));
          }
        }
        days[static_cast<size_t>(projectionRecordNo(week, line) - 1)] = day.rec;
      }
    }
    writeRecords(inst_, weeklyProjectionLayout(), days);
  }

  // Takes the first row whose limit is not below the volume, which needs limits that rise from row
  // to row. With dollar limits of 1, 60, 120 and 180, a volume of 130 uses row 4. The result adds
  // up the four stations of that row.
  static int staffFor(const LaborTable& t, double volume) {
    for (int r = 1; r <= kEditedTableRows; ++r) {
      if (t.rowLimit(r) >= volume) {
        int people = 0;
        for (int k = 1; k <= 4; ++k) people += t.staff(r, k);
        return people;
      }
    }
    // A volume above the last limit is staffed as the last row. The second call matches that row
    // at the latest, so the recursion is one level deep.
    return staffFor(t, t.rowLimit(kEditedTableRows));
  }

  static SystemDefinitions definitions(const DemoStore& s) {
    SystemDefinitions defs = emptyDefinitions();
    namespace f = sysdef_field;
    // The count goes with the four names below and with the four staff columns that laborTable
    // fills and staffFor adds up. A change to one needs the others changed too.
    defs.rec.setNum(f::WorkStationCount, 4);
    const char* stations[] = {"FRONT COUNTER", "DRIVE THRU", "COOK / FRYER", "PREP / SANDWICH"};
    for (int k = 0; k < 4; ++k) defs.rec.setText(f::WorkStationName1 + k, stations[k]);
    defs.rec.setNum(f::TableABegin, kFirstOpenHour);  // lunch, 10:00 to 16:00
    defs.rec.setNum(f::TableAEnd, kLastLunchHour);
    defs.rec.setText(f::VolumeMeasure, std::string(1, s.volumeMeasure));
    defs.rec.setNum(f::CrewRate, s.crewRate);
    // Hours 22 to 24 run from 21:00 to midnight. Table B gets no begin or end here; only A and C
    // have a range.
    defs.rec.setNum(f::TableCBegin, 22);  // closing, from 21:00
    defs.rec.setNum(f::TableCEnd, 24);
    defs.rec.setNum(f::FixedHoursLimit, 120);
    return defs;
  }

  /// Table A (lunch) staffs a little leaner than table B (dinner); table C (closing) adds a
  /// person at prep for the clean-up. Row 1 is the closed hour (no sales, nobody on the
  /// stations, as the labor standards calculation makes it); the rows after it rise by $60 or
  /// 7 transactions in the store's measure.
  static LaborTable laborTable(const DemoStore& s, LaborTableId id) {
    LaborTable t = zeroLaborTable();
    const bool dollars = s.volumeMeasure != 'T';
    // The pace divides the work, so a higher one means fewer people. In a dollar store row 5 has a
    // limit of 240, about 25.3 transactions. At dinner that takes ceil(25.3 / 25) = 2 people at
    // station 3, at lunch ceil(25.3 / 27.5) = 1.
    const double pace = id == LaborTableId::A ? 1.1 : 1.0;
    // A closed hour has volume 0, which is not above 1, so it ends on this row. Its staff stays at
    // the zeros of zeroLaborTable, and closed hours cost no labor.
    t.setRowLimit(1, 1);
    for (int r = 2; r <= kEditedTableRows; ++r) {
      const double limit = dollars ? 60.0 * (r - 1) : 7.0 * (r - 1);
      const double trans = dollars ? limit / 9.5 : limit;  // transactions an hour
      t.setRowLimit(r, limit);
      t.setStaff(r, 1, std::max(1.0, std::ceil(trans / (30 * pace))));
      t.setStaff(r, 2, std::max(1.0, std::ceil(trans * s.driveShare / (20 * pace))));
      t.setStaff(r, 3, std::max(1.0, std::ceil(trans / (25 * pace))));
      // No lower bound of 1 is needed here, since trans is above 0 from row 2 on and ceil already
      // gives at least one person.
      t.setStaff(r, 4, std::ceil(trans / (45 * pace)) + (id == LaborTableId::C ? 1 : 0));
    }
    return t;
  }

  void writeLaborSetup(const DemoStore& s) {
    // The order fixes the record numbers: table A, table B, the definitions, then table C. Table C
    // is not next to the other two.
    writeRecords(inst_, systemDefinitionsLayout(),
                 {laborTable(s, LaborTableId::A).rec, laborTable(s, LaborTableId::B).rec,
                  definitions(s).rec, laborTable(s, LaborTableId::C).rec});

    // One line of the fixed hours file: the start time, then the length, then the people. For
    // example, {2, 8, 30, 1, 0, 1, "WEEKEND SET-UP"} is Saturday at 8:30 for one hour with one
    // person.
    struct Task {
      int record;  // 1..7 weekday, 8 all days, 9..15 training
      int hour, minute, hours, minutes;
      float people;
      const char* job;
      const char* name;
    };
    const Task tasks[] = {
        {1, 7, 0, 1, 30, 2, "TRUCK DELIVERY", ""},
        {1, 8, 0, 2, 0, 1, "MARINATE CHICKEN", ""},
        {2, 8, 30, 1, 0, 1, "WEEKEND SET-UP", ""},
        {3, 22, 0, 1, 30, 2, "INVENTORY COUNT", ""},
        {4, 9, 0, 1, 0, 1, "BOOKKEEPING", ""},
        {5, 7, 0, 1, 30, 2, "TRUCK DELIVERY", ""},
        {5, 14, 0, 1, 0, 1, "HOOD FILTER CLEAN", ""},
        {6, 15, 0, 0, 45, 4, "CREW MEETING", ""},
        {7, 7, 0, 1, 0, 2, "TRUCK DELIVERY", ""},
        {8, 8, 0, 2, 0, 2, "OPEN STORE", ""},
        {8, 15, 30, 0, 30, 1, "FRYER FILTERING", ""},
        {8, 23, 0, 1, 30, 3, "CLOSE & CLEAN", ""},
        {10, 11, 0, 4, 0, 1, "REGISTER TRAINING", s.trainees[0]},
        {13, 14, 0, 2, 30, 1, "FRYER SAFETY", s.trainees[1]},
        {15, 16, 0, 3, 0, 1, "DRIVE THRU HEADSET", s.trainees[2]},
    };
    std::vector<HoursRecord> records(kHoursRecords, emptyHoursRecord());
    // Counts the lines already filled in each record. The extra element lets the record number,
    // which starts at 1, be the index.
    std::array<int, kHoursRecords + 1> used{};
    for (const Task& t : tasks) {
      HoursLine line;
      line.startHour = t.hour;
      line.startMinute = t.minute;
      line.hoursRequired = t.hours;
      line.minutesRequired = t.minutes;
      line.people = t.people;
      line.jobDescription = t.job;
      line.employeeName = t.name;
      records[static_cast<size_t>(t.record - 1)].setLine(++used[static_cast<size_t>(t.record)],
                                                         line);
    }
    // Training lines always carry one person, empty ones included, as the set-up saves them.
    for (long r = trainingHoursRecord(1); r <= kHoursRecords; ++r) {
      for (int n = 1; n <= kHoursLines; ++n) {
        // Reads the line back and changes only the people, so a training job set above keeps its
        // times, job and trainee.
        HoursLine line = records[static_cast<size_t>(r - 1)].line(n);
        line.people = 1;
        records[static_cast<size_t>(r - 1)].setLine(n, line);
      }
    }
    std::vector<Record> hours;
    for (const HoursRecord& r : records) hours.push_back(r.rec);
    writeRecords(inst_, fixedHoursLayout(), hours);

    // Labor standards: station 2 is the drive-through, staffed from 12 drive-through
    // transactions an hour. The seconds every transaction adds (greeting and paying at the
    // counter, the cook's batch work, wrapping at prep) put a counter person at about 45
    // transactions an hour, a cook at 60, prep at 90, as the hand-kept tables do.
    const float standards[7][3] = {
        {s.efficiency, 0, 0}, {0, 70, 1}, {1, 12, 1}, {0, 45, 1}, {0, 32, 0}, {0, 0, 0}, {0, 0, 0}};
    std::vector<Record> labstd;
    for (const auto& row : standards) {
      // One record for each row of the table, with its three numbers in fields 0 to 2. The rows
      // must stay in this order, because the station belongs to the position.
      Record r = zeroRecord(laborStandardsLayout());
      for (int i = 0; i < 3; ++i) r.setNum(i, row[i]);
      labstd.push_back(r);
    }
    // This file lies in the installation's top directory with the store number as its extension,
    // such as labstd.001, so the path is built here and not taken from the layout and inst_.
    writeRecords(laborStandardsLayout(), root_ + "/labstd." + s.storeNo, labstd);
  }

  /// The file's product mix of item j on weekday d: per 100 transactions, or per $100 where the
  /// store projects dollars.
  static double fileMix(const DemoStore& s, size_t j, int d) {
    // With d from 1 to 7, j * 7 + d is different for each pair of item and weekday, so within a
    // store no two of them share a stream. writeSalesAndRecipes and weeklyUsage both call this and
    // get the same mix, which keeps the inventory in line with the sales file.
    Variation v(s.seed * 131 + j * 7 + static_cast<uint64_t>(d));
    double mix = kSales[j].mix *
                 kProfile[static_cast<size_t>(kSales[j].profile)][static_cast<size_t>(d)] *
                 v.around(1, 0.03);
    // Turns a mix per 100 transactions into one per $100. With an average check of $9.50, 19
    // pieces per 100 transactions become 2 per $100.
    if (s.volumeMeasure != 'T') mix /= averageCheck(s);
    return roundTo(mix, 0.001);
  }

  static double averageCheck(const DemoStore& s) {
    // Divides the week's dollars by the week's transactions, so busy days weigh more than they
    // would in a mean of seven daily checks. The history needs at least one transaction.
    double dollars = 0, trans = 0;
    for (int d = 1; d <= 7; ++d) {
      const HourlyVolumes day = historyDay(s, d);
      dollars += day.dayDollars();
      trans += day.dayTrans();
    }
    return dollars / trans;
  }

  void writeSalesAndRecipes(const DemoStore& s) {
    std::vector<Record> items, recipes;
    for (size_t j = 0; j < std::size(kSales); ++j) {
      const DemoSalesItem& entry = kSales[j];
      Record r = zeroRecord(salesItemLayout());
      r.setText(0, entry.description);
      r.setNum(1, entry.price);  // the menu price
      // The number of the recipe record that is added at the end of this pass, or 0 for an item
      // without a recipe. It must be taken before that push_back. If only items 1 and 3 have
      // recipes, the items get 1, 0 and 2.
      r.setNum(sales_field::RecipeRecord,
               entry.hasRecipe ? static_cast<double>(recipes.size() + 1) : 0);
      for (int d = 1; d <= 7; ++d) r.setNum(sales_field::Mix1 + d - 1, fileMix(s, j, d));
      r.setText(sales_field::ClassCode, std::string(1, entry.classCode));
      for (int k = 0; k < 4; ++k)
        r.setNum(sales_field::Seconds1 + k, entry.seconds[static_cast<size_t>(k)]);
      r.setText(sales_field::Unused167, "");
      items.push_back(r);
      if (entry.hasRecipe) recipes.push_back(ingredientRecord(recipeLayout(), entry.recipe));
    }
    writeRecords(inst_, salesItemLayout(), items);
    writeRecords(inst_, recipeLayout(), recipes);

    // The position decides the number by which recipes refer to a sub-recipe: ingredient -1 means
    // the first record here, -2 the second.
    std::vector<Record> subs;
    for (const DemoSubRecipe& sub : kSubRecipes) {
      Record r = ingredientRecord(subRecipeLayout(), sub.lines);
      r.setText(recipe::kSubText, sub.name);
      subs.push_back(r);
    }
    writeRecords(inst_, subRecipeLayout(), subs);

    std::vector<Record> batches;
    for (const DemoBatch& b : kBatches) {
      Record r = ingredientRecord(batchRecipeLayout(), b.lines);
      r.setNum(recipe::kProducedItem, b.produced);
      r.setNum(recipe::kBatchYield, b.yield);
      batches.push_back(r);
    }
    writeRecords(inst_, batchRecipeLayout(), batches);
  }

  static Record ingredientRecord(const Layout& layout, const std::vector<Line>& lines) {
    // The ingredients and the quantities sit in two runs of kLines fields each, so a longer recipe
    // would write into the fields behind its run. The check stops the build before that.
    if (lines.size() > static_cast<size_t>(recipe::kLines))
      throw RunError(err::kIllegalFunctionCall, 0, "a recipe of more than 20 lines");
    Record r = zeroRecord(layout);
    for (size_t e = 0; e < lines.size(); ++e) {
      r.setNum(recipe::kIngredient1 + static_cast<int>(e), lines[e].ingredient);
      // Quantities are kept in thousandths, so 2500 stands for 2.5 units.
      r.setNum(recipe::kQuantity1 + static_cast<int>(e), lines[e].thousandths);
    }
    return r;
  }

  /// The usage of a standard week (the volume history's seven days) in counting units per
  /// inventory item, through recipes, sub-recipes and batch recipes, as the order projection
  /// works it out.
  static std::array<double, kItemCount + 1> weeklyUsage(const DemoStore& s) {
    // Item and sub-recipe numbers start at 1, so each array has one extra element and element 0
    // isn't used.
    std::array<double, kItemCount + 1> usage{}, batchUsage{};
    std::array<double, std::size(kSubRecipes) + 1> subUsage{};
    // An item whose servingsPerCount isn't above zero counts as one serving per counting unit,
    // which keeps the divisions below from dividing by zero.
    auto ratio = [](int k) {
      const float r = kItems[static_cast<size_t>(k - 1)].servingsPerCount;
      return r > 0 ? r : 1.0f;
    };
    auto batchMade = [](int k) {
      return std::any_of(std::begin(kBatches), std::end(kBatches),
                         [k](const DemoBatch& b) { return b.produced == k; });
    };
    for (int d = 1; d <= 7; ++d) {
      const double volume = historyDay(s, d).dayVolume(s.volumeMeasure) / 100;
      for (size_t j = 0; j < std::size(kSales); ++j) {
        // The mix is per 100 of the volume, so the volume was divided by 100 first. A mix of 19 on
        // a day of 850 transactions gives 19 * 8.5 = 161.5 sold.
        const double sold = fileMix(s, j, d) * volume;
        for (const Line& l : kSales[j].recipe) {
          const double q = l.thousandths / 1000.0;
          // A negative ingredient is a sub-recipe, collected until all days are summed. An item
          // made in batches is collected in serving units. Other items go straight to counting
          // units: 100 sold at 2.5 servings, with 50 servings per counting unit, use 100 / 50 *
          // 2.5 = 5.
          if (l.ingredient < 0) {
            subUsage[static_cast<size_t>(-l.ingredient)] += sold * q;
          } else if (batchMade(l.ingredient)) {
            batchUsage[static_cast<size_t>(l.ingredient)] += sold * q;
          } else {
            usage[static_cast<size_t>(l.ingredient)] += sold / ratio(l.ingredient) * q;
          }
        }
      }
    }
    // Opens each sub-recipe once, using the week's total. Its lines index usage directly, so they
    // have to name inventory items by positive number; a sub-recipe inside a sub-recipe isn't
    // followed.
    for (size_t sub = 1; sub < subUsage.size(); ++sub) {
      for (const Line& l : kSubRecipes[sub - 1].lines)
        usage[static_cast<size_t>(l.ingredient)] +=
            l.thousandths * subUsage[sub] / 1000 / ratio(l.ingredient);
    }
    // Divides the servings needed by the servings in one batch. If 600 servings are needed, at 30
    // per counting unit and a yield of 10, that is 2 batches, so a line of 5000 thousandths adds
    // 10. The quantities of a batch are in counting units already, hence no ratio for the
    // ingredient.
    for (const DemoBatch& b : kBatches) {
      const double made = batchUsage[static_cast<size_t>(b.produced)];
      for (const Line& l : b.lines)
        usage[static_cast<size_t>(l.ingredient)] +=
            l.thousandths * made / (ratio(b.produced) * b.yield * 1000);
      usage[static_cast<size_t>(b.produced)] =
          made / ratio(b.produced);  // what the prep line makes
    }
    // Has to come last, since a replacement figure takes the place of whatever the recipes added
    // up to.
    for (const DemoItem& item : kItems) {
      if (item.usageReplacement > 0) usage[static_cast<size_t>(item.id)] = item.usageReplacement;
    }
    return usage;
  }

  void writeInventory(const DemoStore& s) {
    const auto usage = weeklyUsage(s);
    // One stream serves the whole item table, and some draws happen only under a condition. Adding
    // or changing an item can therefore change the counts of the items after it.
    Variation v(s.seed * 17 + 3);
    std::vector<Record> items;
    for (size_t i = 0; i < std::size(kItems); ++i) {
      const DemoItem& entry = kItems[i];
      // An item's id serves as its record number, as its index in usage and as its number in
      // recipes, so the table must be in id order without gaps.
      if (entry.id != static_cast<int>(i + 1))
        throw RunError(err::kIllegalFunctionCall, 0, "inventory table out of order");
      InventoryItem item = newBlankItem();
      namespace f = item_field;
      item.rec.setText(f::Description, entry.description);
      for (int slot = 0; slot < 3; ++slot) {
        const VendorSlot& vs = entry.slots[static_cast<size_t>(slot)];
        // A slot without a vendor keeps what newBlankItem put there.
        if (vs.vendor == nullptr) continue;
        item.rec.setText(f::VendorCode1 + slot, vs.vendor);
        item.rec.setText(f::StockNo1 + slot, vs.stockNo);
        item.rec.setNum(f::PurchasePrice1 + slot, vs.price);
        item.rec.setText(f::PurchaseUnit1 + slot, vs.unit);
        item.rec.setNum(f::PackageSize1 + slot, vs.pack);
      }
      item.rec.setText(f::CountingUnit, entry.countingUnit);
      item.rec.setText(f::ServingUnit, entry.servingUnit);
      item.rec.setNum(f::ServingsPerCount, entry.servingsPerCount);
      item.rec.setNum(f::UsageReplacement, entry.usageReplacement);
      item.rec.setText(f::PostingInterval, entry.postingInterval);
      item.rec.setText(f::Category, std::string(1, entry.category));

      // Two count cycles: last week's (block 2) and this week's (block 1), whose ending count
      // is last night's count. A few items have not been counted yet this week.
      // Bought goods are delivered in whole purchase units; what the store makes itself (no
      // vendor) is made day by day, so little of it is on hand and production is what is added.
      const double week = usage[i + 1];
      const bool bought = entry.slots[0].vendor != nullptr;
      const double pack = bought ? entry.slots[0].pack : 1;
      // Items used at 20 or more a week are counted in whole units and slower ones in tenths, so
      // small quantities don't round away to nothing.
      const double step = week >= 20 ? 1 : 0.1;
      double begin = roundTo(week * v.around(bought ? 0.6 : 0.06, 0.3), step);
      // The older block goes first because its ending count becomes the beginning count of the
      // newer one at the bottom of the loop.
      for (int block = 2; block >= 1; --block) {
        // The current block covers six of the seven days: a week of 70 gives 60. Last week's block
        // has the full week, varied by up to 5 %.
        const double used = block == 1 ? week * 6 / 7 : week * v.around(1, 0.05);
        // Buys enough whole packages to cover the usage that 40 % of the opening stock doesn't.
        // With 60 used, 42 at the start and packs of 20, 60 - 16.8 = 43.2 is needed, so 3 packs or
        // 60 arrive. If the stock is enough, the max gives 0 and nothing is received. A bought
        // item's pack size must be above zero.
        const double received = bought ? pack * std::ceil(std::max(0.0, used - begin * 0.4) / pack)
                                       : roundTo(used, step);
        const double waste = roundTo(used * v.around(0.012, 0.5), step);
        // The expected stock, off by up to 2 % of the usage so that counted and worked-out figures
        // differ a little. The outer max keeps a count from going below zero.
        const double end = std::max(
            0.0, roundTo(begin + received - used - waste + used * 0.02 * (2 * v.next() - 1), step));
        item.setCountValue(block, CountRole::BeginCount, static_cast<float>(begin));
        item.setCountValue(block, CountRole::Usage, static_cast<float>(roundTo(used, 0.01)));
        item.setCountValue(block, CountRole::Received, static_cast<float>(received));
        item.setCountValue(block, CountRole::FinishedWaste, static_cast<float>(waste));
        // Last week's block counts as counted without a draw. This week's is missing for about one
        // item in ten and gets kMissingCount in place of a number.
        const bool counted = block == 2 || v.next() >= 0.1;
        item.setCountValue(block, CountRole::EndCount,
                           counted ? static_cast<float>(end) : kMissingCount);
        begin = end;
      }
      // About 15 % of the bought items have one or two on order. Goods the store makes itself have
      // no vendor, and for them the test ends before a number is drawn.
      if (bought && v.next() < 0.15) item.setOnOrder(static_cast<float>(v.between(1, 2)));
      for (int d = 1; d <= 7; ++d)
        item.setPrepUsage(d, prepUsage(s, entry.id, d));
      items.push_back(item.rec);
    }
    writeRecords(inst_, inventoryItemLayout(), items);
  }

  /// What the food prep uses of an item per 100 of the store's day volume on weekday d: the
  /// chicken breaded ahead and the sides made in the morning, a little more at the weekend.
  static float prepUsage(const DemoStore& s, int item, int d) {
    double perHundredDollars = 0;
    switch (item) {
      case kChickenCut: perHundredDollars = 2.0; break;      // LB
      case kPrepSlaw: perHundredDollars = 0.5; break;        // LB
      case kPrepMashed: perHundredDollars = 0.6; break;      // LB
      case kPrepGravy: perHundredDollars = 0.08; break;      // GL
      case kPrepBiscuits: perHundredDollars = 0.15; break;   // DZ
      default: return 0;
    }
    const double weekend = d <= 3 ? 1.1 : 1.0;
    // The opposite direction to fileMix: a figure per $100 is multiplied by the average check to
    // get one per 100 transactions. At a check of $9.50, 2.0 pounds of chicken become 19 per 100
    // transactions, and 20.9 from Friday to Sunday.
    const double perVolume = s.volumeMeasure == 'T' ? averageCheck(s) : 1.0;
    return static_cast<float>(roundTo(perHundredDollars * weekend * perVolume, 0.01));
  }

  void writePrepTasks() {
    // The items here are the same ones for which prepUsage returns an amount, so a new task needs
    // a case there as well. The list doesn't depend on the store.
    struct Task {
      Inv item;
      const char* name;
      int batch;
      float hours;
    };
    const Task tasks[] = {
        {kChickenCut, "BREAD CHICKEN", 40, 0.75f},  {kPrepSlaw, "MAKE COLESLAW", 12, 0.5f},
        {kPrepMashed, "MASHED POTATOES", 15, 0.4f}, {kPrepGravy, "MAKE GRAVY", 2, 0.25f},
        {kPrepBiscuits, "BAKE BISCUITS", 4, 0.6f},
    };
    std::vector<Record> records;
    for (const Task& t : tasks) {
      Record r = zeroRecord(prepTaskLayout());
      r.setNum(prep_field::ItemRecord, t.item);
      r.setText(prep_field::TaskName, t.name);
      r.setNum(prep_field::BatchSize, t.batch);
      r.setNum(prep_field::BatchHours, t.hours);
      r.setText(prep_field::ExtraText, "");
      records.push_back(r);
    }
    writeRecords(inst_, prepTaskLayout(), records);
  }

  /// A day's trade: the weekday's standing pattern with some day-to-day variation.
  struct DayTrade {
    // Held in cents so that a day's sales can be split into parts that add up exactly.
    long salesCents;
    double trans;
  };

  static DayTrade dayTrade(const DemoStore& s, float dayNo) {
    // Seeded by store and day, so the register rings and the financial file get the same sales and
    // transactions for the same date.
    Variation v(s.seed * 7919 + static_cast<uint64_t>(dayNo));
    const HourlyVolumes h = historyDay(s, dates::weekday(dayNo));
    const double f = v.around(1, 0.08);
    // Transactions follow the day's swing f and differ from it by at most another 2 %. With f =
    // 1.05, a standard 600 transactions end up between about 617 and 643, so the average check
    // stays believable.
    return {centsOf(h.dayDollars() * f), std::round(h.dayTrans() * v.around(f, 0.02))};
  }

  void writeRingsAndFryer(const DemoStore& s) {
    // The register rings of the last 62 days, oldest first.
    std::vector<Record> rings;
    // Counts down from kRingDays days ago to yesterday, so record 1 is the oldest day and today
    // has no ring yet.
    for (long n = kRingDays; n >= 1; --n) {
      const float dayNo = today_ - static_cast<float>(n);
      const DayTrade t = dayTrade(s, dayNo);
      // A second stream for the same day, with its own multiplier. dayTrade has a Variation of its
      // own, so drawing here doesn't disturb its figures.
      Variation v(s.seed * 104729 + static_cast<uint64_t>(dayNo));
      const double sales = dollarsOf(t.salesCents);
      const double coupons = dollarsOf(centsOf(sales * 0.015));
      const double tax = dollarsOf(centsOf(sales * 0.0725));
      const double drive = std::round(t.trans * v.around(s.driveShare, 0.05));
      Record r = zeroRecord(registerRingLayout());
      r.setNum(0, sales);                                         // gross sales
      r.setNum(1, coupons);                                       // coupons
      r.setNum(2, dollarsOf(centsOf(sales - coupons)));           // net sales
      r.setNum(3, t.trans);                                       // transactions
      r.setNum(4, tax);                                           // sales tax
      r.setNum(5, dollarsOf(centsOf((sales + tax) * 0.42)));      // cash
      r.setNum(6, dollarsOf(centsOf((sales + tax) * 0.58)));      // cards
      r.setNum(27, drive);                                        // drive-through transactions
      // Gives the drive-through its share of the sales by transactions: 400 of 600 on $6,000 make
      // $4,000. A day with no transactions would divide by zero, so the history must have some on
      // each weekday.
      r.setNum(28, dollarsOf(centsOf(sales * drive / t.trans)));  // drive-through sales
      rings.push_back(r);
    }
    writeRecords(inst_, registerRingLayout(), rings);

    // Pieces per transaction in each half hour: fewer at lunch, when sandwiches sell.
    std::vector<Record> fryer;
    for (int k = 1; k <= fryer::kSlots; ++k) {
      Record r = zeroRecord(fryerAveragesLayout());
      // Two slots fall in one hour, and the opening hours are in hour numbers, so the slot is
      // converted first. Slots outside the opening hours keep their zeros.
      const int h = fryer::slotHourIndex(k);
      if (h >= kFirstOpenHour && h <= kLastOpenHour) {
        const bool lunch = h <= kLastLunchHour;
        r.setNum(fryer::kOriginal, lunch ? 0.62 : 0.88);
        r.setNum(fryer::kCrispy, lunch ? 0.34 : 0.47);
        r.setNum(fryer::kHalfEach, lunch ? 0.06 : 0.14);
      }
      fryer.push_back(r);
    }
    writeRecords(inst_, fryerAveragesLayout(), fryer);
  }

  void writeFinancial(const DemoStore& s) {
    const float start = fiscalYearStart(s, today_);
    std::vector<Record> days;
    for (int i = 0; i < kFiscalDays; ++i) {
      const float dayNo = start + static_cast<float>(i);
      FinancialDay day;
      namespace f = financial;
      for (int t : {f::kField86, f::kField87, f::kField88, f::kField89, f::kField90, f::kField94,
                    f::kField95, f::kField98, f::kField99})
        day.rec.setText(t, "");
      const Ymd ymd = ymdOf(dayNo);
      day.setDate(ymd.year, ymd.month, ymd.day);
      // Integer division turns the day index, which starts at 0, into numbers that start at 1.
      // With periods of 28 days, index 63 is period 1 + 2 = 3 and week 1 + 9 = 10.
      day.rec.setNum(f::kPeriod, 1 + i / kPeriodDays);
      day.rec.setNum(f::kWeek, 1 + i / 7);
      // Closed days carry a blank, the current day "A", the days still to come "N": the status
      // ascends along the file as the transfer's search for the current day needs.
      day.rec.setText(f::kDayStatus, dayNo < today_ ? " " : dayNo == today_ ? "A" : "N");
      // Depends on the position in the fiscal year, not on today's date, unlike the day status
      // above.
      day.setTransferMark(i < kPostedDays ? 'P' : ' ');
      // Today gets amounts as well as the past days. Days still to come keep the amounts of a new
      // FinancialDay.
      if (dayNo <= today_) dayAmounts(s, dayNo, day);
      days.push_back(day.rec);
    }
    writeRecords(inst_, dailyFinancialLayout(), days);

    // One record for each amount field, so field n is record n. Fields that kAmounts doesn't list
    // keep the record as it was constructed.
    std::vector<Record> defs(transfer_accounts::kRecords, Record(transferAccountLayout()));
    for (const DemoAmount& a : kAmounts) {
      Record& r = defs[static_cast<size_t>(a.field - 1)];
      r.setText(transfer_accounts::kDescription, a.description);
      r.setText(transfer_accounts::kTransferFlag, std::string(1, a.flag));
      r.setText(transfer_accounts::kSide, std::string(1, a.side));
      // The test looks at the first character, so an amount without an account gets a blank field.
      // Passing an empty main number to accountNo would throw.
      r.setText(transfer_accounts::kAccount, *a.account ? accountNo(s, a.account) : "");
    }
    writeRecords(inst_, transferAccountLayout(), defs);
  }

  /// The day's amounts in whole cents; the transferred debits (cash, cards, coupons, paid outs,
  /// over/short, gift cards redeemed) equal the credits (food, beverages, tax, gift cards sold).
  static void dayAmounts(const DemoStore& s, float dayNo, FinancialDay& day) {
    Variation v(s.seed * 6151 + static_cast<uint64_t>(dayNo));
    const DayTrade t = dayTrade(s, dayNo);
    const long food = std::lround(t.salesCents * v.around(0.82, 0.02));
    // The remainder, not a rounded share of its own, so food and beverages add up to the sales to
    // the cent.
    const long beverage = t.salesCents - food;
    const long tax = std::lround(t.salesCents * 0.0725);
    const long coupons = std::lround(t.salesCents * v.around(0.015, 0.4));
    // The amount is drawn only if the first draw says there is one, as in the next three lines.
    // Sales of gift cards come in steps of $25, from $25 to $100.
    const long giftSold = v.next() < 0.25 ? 2500 * v.between(1, 4) : 0;
    const long giftRedeemed = v.next() < 0.4 ? v.between(500, 4500) : 0;
    const long paidOuts = v.next() < 0.3 ? v.between(850, 4200) : 0;
    const long overShort = v.next() < 0.6 ? v.between(-350, 350) : 0;
    const long cards = std::lround((t.salesCents + tax) * v.around(0.58, 0.06));
    // The amount that balances the day. With sales of $5,000.00, tax of $362.50, cards of
    // $3,110.25, coupons of $75.00 and paid outs of $20.00, the deposit is $2,157.25, and the
    // debits add up to the credits of $5,362.50. Each new debit or credit has to be entered here
    // too.
    const long deposit =
        food + beverage + tax + giftSold - cards - coupons - paidOuts - overShort - giftRedeemed;
    // The first number is the amount's field, the same one that kAmounts uses to give it a
    // description, side and account.
    const std::pair<int, long> amounts[] = {
        {1, deposit},      {2, cards},
        {3, t.salesCents}, {4, t.salesCents - coupons},
        {5, 40000},        {11, food},
        {12, beverage},    {13, tax},
        {14, coupons},     {15, paidOuts},
        {16, overShort},   {17, giftRedeemed},
        {18, giftSold},    {19, std::lround(t.salesCents * v.around(0.19, 0.1))},
    };
    for (const auto& [field, cents] : amounts) day.setAmount(field, dollarsOf(cents));
  }

  void writeInvoices(const DemoStore& s) {
    const double scale = s.scale;
    std::vector<Record> records;
    for (const DemoInvoice& entry : kInvoices) {
      Record r = zeroRecord(invoiceLayout());
      namespace f = invoice_field;
      r.setText(f::kStatus, std::string(1, entry.status));
      r.setText(f::kInvoiceDate, mmddyy(today_ - static_cast<float>(entry.daysAgo)));
      r.setText(f::kInvoiceNo, invoiceNumber(s, entry.number));
      r.setText(f::kVendorNo, entry.vendor);
      long total = 0;
      for (const auto& [bucket, dollars] : entry.buckets) {
        // Each bucket is rounded by itself and the total adds the rounded cents, so the invoice
        // always adds up. At a scale of 0.85 two buckets of $10.03 become $8.53 each, $17.06
        // together, where scaling their sum would give $17.05.
        const long cents = centsOf(dollars * scale);
        r.setNum(f::kBucket1 + bucket - 1, dollarsOf(cents));
        total += cents;
      }
      r.setNum(f::kTotal, dollarsOf(total));
      r.setText(f::kTermsText, entry.terms);
      r.setText(f::kDueDate, "");
      r.setText(f::kUnused198, "");
      records.push_back(r);
    }
    writeRecords(inst_, invoiceLayout(), records);
  }

  /// Store 002 gets its own invoice numbers from the same vendors.
  static std::string invoiceNumber(const DemoStore& s, const std::string& number) {
    // The first store keeps the numbers of the table. An empty number, or one that doesn't begin
    // with a digit, stays as it is in each store, since stol couldn't read it. Elsewhere "1200"
    // becomes "1511".
    if (std::string(s.storeNo) == kStores[0].storeNo || number.empty() ||
        !std::isdigit(static_cast<unsigned char>(number[0])))
      return number;
    return std::to_string(std::stol(number) + 311);
  }

  // -- The accounting package --

  /// The store's payables company in the package: vendors, ledger accounts, the invoices
  /// transferred before, the control record, the terms, and the store's transfer accounts.
  void writeStorePayables(const DemoStore& s) {
    writePackageVendorsAndAccounts(s);
    // The control record needs the number that follows the last transaction written, so the
    // invoices have to be done first.
    const long nextTransaction = writeTransferredInvoices(s);
    writePayablesControl(s, nextTransaction);
    writeTerms(s);
    writeTransferAccounts(s);
  }

  void writePackageVendorsAndAccounts(const DemoStore& s) {
    const std::string company = s.payablesCompany;
    std::vector<Record> vendors;
    for (const DemoVendor& v : kVendors) {
      Record r(apVendorLayout());
      r.setText(ap_vendor::kVendorCode, v.lombCode);
      r.setText(ap_vendor::kVendorName, v.name);
      r.setText(ap_vendor::kAltKey3, std::string(v.name).substr(0, 10));
      // Takes the last five characters of the city line, which ends in the ZIP code. The text must
      // have at least five characters, otherwise the subtraction wraps around and substr throws.
      r.setText(ap_vendor::kAltKey4, std::string(v.city).substr(std::string(v.city).size() - 5));
      r.setText(ap_vendor::kDefaultTerms, std::string(1, v.terms));
      vendors.push_back(r);
    }
    writeRecordManagerFile(inst_, apVendorLayout(), company, vendors);

    std::vector<Record> accounts;
    for (const DemoAccount& a : kAccounts) {
      Record r(glAccountLayout());
      const std::string number = accountNo(s, a.main);
      r.setText(gl_account::kAccount, number);
      r.setText(gl_account::kDescription, a.description);
      // The part after the four characters of the main number: the store's department or "00", as
      // accountNo appended it.
      r.setText(gl_account::kDepartment, number.substr(4));
      accounts.push_back(r);
    }
    writeRecordManagerFile(inst_, glAccountLayout(), company, accounts);
  }

  /// The invoices transferred before: their transactions and distribution lines. Returns the
  /// next free transaction number.
  long writeTransferredInvoices(const DemoStore& s) {
    const std::string company = s.payablesCompany;
    std::vector<Record> transactions, lines;
    long number = s.firstTransaction;
    LayoutFile invoices(invoiceLayout());
    // Reads the invoice file that writeInvoices made for the current store, so the package gets
    // exactly the dates, numbers and amounts on file.
    invoices.open(inst_);
    for (long n = 1; n <= invoiceCount(invoices); ++n) {
      const Invoice inv(invoices.read(n));
      // Only invoices with status 'D' went over to the package. The others are passed over and use
      // up no transaction number.
      if (inv.status() != 'D') continue;
      const DemoVendor& vendor = demoVendor(inv.vendorNo());
      // The code on the invoice wins, and the vendor's usual terms stand in when there is none.
      // The letter then indexes kTerms, so that table must run from 'A' upwards without gaps.
      const char termsCode = inv.termsCode().value_or(vendor.terms);
      const DemoTerms& terms = kTerms[termsCode - 'A'];
      const float invoiceDay = dayOfMmddyy(inv.invoiceDate());
      ApTransactionValues t;
      t.transactionNo = number;
      t.invoiceNo = val(inv.invoiceNo());
      t.total = dollarsOf(centsOf(inv.total()));
      t.invoiceDate = inv.invoiceDate();
      t.vendorCode = vendor.lombCode;
      t.storeNo = s.storeNo;
      t.termsCode = termsCode;
      // An invoice of "030524" due in 30 days gets "040424". Going through day numbers takes care
      // of the ends of months and years.
      t.dueDate = mmddyy(invoiceDay + static_cast<float>(terms.dueDays));
      t.discount = dollarsOf(centsOf(inv.total())) * terms.discountPercent / 100;
      t.discountDate = mmddyy(invoiceDay + static_cast<float>(terms.discountDays));
      transactions.push_back(ApTransaction::build(t).rec);
      int line = 0;
      for (int b = 1; b <= kInvoiceBuckets; ++b) {
        if (inv.bucket(b) == 0) continue;
        // The at() throws for a bucket without an account, so a gap in kBucketAccounts ends the
        // build and doesn't produce a line without an account.
        Record dist = ApDistribution::build(number, ++line, accountNo(s, kBucketAccounts.at(b)),
                                            dollarsOf(centsOf(inv.bucket(b))))
                          .rec;
        lines.push_back(dist);
      }
      // Numbers run on without gaps. Starting from 1200, three transferred invoices take 1200 to
      // 1202, and 1203 is returned as the next free one.
      ++number;
    }
    invoices.close();
    writeRecordManagerFile(inst_, apTransactionLayout(), company, transactions);
    writeRecordManagerFile(inst_, apDistributionLayout(), company, lines);
    return number;
  }

  void writePayablesControl(const DemoStore& s, long nextTransaction) {
    ApControl control{Record(apControlLayout())};
    control.rec.setText(ap_control::kText1, kCompanyName);
    control.rec.setText(ap_control::kText2, kCompanyStreet);
    control.rec.setText(ap_control::kText3, kCompanyCity);
    control.rec.setText(ap_control::kText4, std::string("STORE ") + s.storeNo + " " + s.name);
    control.rec.setText(ap_control::kLedgerDistribution, "Y");
    control.setNextTransactionNo(nextTransaction);
    control.rec.setText(ap_control::kDepartmentFilter, "N");
    writeApControl(inst_, s.payablesCompany, control);
  }

  /// The package's terms and the store's copy of them.
  void writeTerms(const DemoStore& s) {
    // Both files are filled in the same pass and under the same record number, which termsRecordOf
    // derives from the code, so the store's copy agrees with the package.
    LayoutFile terms = openApTermsFile(inst_, s.payablesCompany);
    LayoutFile copy = openTermsCopy(inst_);
    for (const DemoTerms& t : kTerms) {
      Record r(apTermsLayout());
      r.setText(ap_terms::kTermsCode, std::string(1, t.code));
      r.setText(ap_terms::kDescription, t.description);
      // The two-character fields take the digits themselves: a number's printed form has a
      // leading blank, which would leave " 3" of 30 days.
      r.setText(ap_terms::kDiscountPercent, std::to_string(t.discountPercent));
      r.setText(ap_terms::kDueDays, std::to_string(t.dueDays));
      // Terms with no discount days get an empty text and not "0".
      r.setText(ap_terms::kUnread29, t.discountDays ? std::to_string(t.discountDays) : "");
      terms.write(termsRecordOf(t.code), r);
      writeTermsCopy(copy, termsRecordOf(t.code), ApTerms(r));
    }
    terms.close();
    copy.close();
  }

  void writeTransferAccounts(const DemoStore& s) {
    // Starts with each bucket marked as having no account, so those missing from kBucketAccounts
    // keep the marker. The others get the accounts that the distribution lines above use.
    std::vector<std::string> list(kTransferAccounts, kNoTransferAccount);
    for (const auto& [bucket, main] : kBucketAccounts)
      list[static_cast<size_t>(bucket - 1)] = accountNo(s, main);
    writeTransferAccountList(inst_, list);
  }

  // Searches by the store's own vendor code, not by lombCode. It returns a reference into the demo
  // table, and an unknown code stops the build, because an invoice without a vendor couldn't be
  // transferred.
  static const DemoVendor& demoVendor(const std::string& code) {
    for (const DemoVendor& v : kVendors) {
      if (code == v.code) return v;
    }
    throw RunError(err::kIllegalFunctionCall, 0, "no vendor " + code);
  }

  // Undoes mmddyy: characters 0 and 1 are the month, 2 and 3 the day, 4 and 5 the year, whose
  // century dates::fullYear adds. A shorter or non-numeric text makes substr or stoi throw.
  static float dayOfMmddyy(const std::string& d) {
    return dates::dayNumber(dates::fullYear(std::stoi(d.substr(4, 2))), std::stoi(d.substr(0, 2)),
                            std::stoi(d.substr(2, 2)));
  }

  /// The ledger's control files (both stores post as company "01", each under its ledger
  /// user) and the empty batch work files.
  void writeLedgerControl() {
    GlCompanyControlFile company = openFile<GlCompanyControl>(glCompanyControlFileName(inst_));
    GlCompanyControl control{Record(glCompanyControlLayout())};
    // The company record is shared by the stores, so it names one user, the first store's. The
    // period and the last batch are kept per user in the files below.
    control.setLastUser(kStores[0].glUser);
    control.setUnposted('0');
    company.write(glCompanyRecordNo(kLedgerCompany), control);
    company.close();

    // Each ledger user has a control file of its own, named after the user, with a single record.
    for (const DemoStore& s : kStores) {
      GlUserControlFile file = openFile<GlUserControl>(glUserControlFileName(inst_, s.glUser));
      GlUserControl user{Record(glUserControlLayout())};
      // The ledger stands in period 2, the period before the current one: the next batch
      // goes to period 3.
      user.rec.setNum(gl_user::kPeriod, 2);
      user.rec.setNum(gl_user::kLastBatch, s.lastBatch);
      user.setUserNo(s.glUser);
      user.setUnposted('0');
      file.write(1, user);
      file.close();
    }

    GlBatchHeaderFile header = openFile<GlBatchHeaderRecord>(glBatchHeaderFileName(inst_, kLedgerCompany));
    // The batch files are made even though there is no batch, so that they exist with their empty
    // content from the start. They belong to the company and not to a store.
    emptyBatchHeaderFile(header);
    header.close();
    GlBatchDetailFile detail = openFile<GlBatchDetailRecord>(glBatchDetailFileName(inst_, kLedgerCompany));
    emptyBatchDetailFile(detail);
    detail.close();
  }

  void writeStatusTexts() {
    const std::pair<int, const char*> texts[] = {
        {1, "Invalid operation"},
        {2, "I/O error"},
        {3, "File not open"},
        {4, "Key value not found"},
        {5, "Duplicate key value"},
        {6, "Invalid key number"},
        {7, "Different key number"},
        {8, "Invalid positioning"},
        {9, "End of file"},
        {12, "File not found"},
        {18, "Disk full"},
        {20, "Record manager inactive"},
        {22, "Data buffer length"},
        {23, "Position block length"},
        {30, "Not a record manager file"},
        {46, "Access to file denied"},
        {85, "File in use"},
    };
    // Each line is the number, a comma and the text in quotes, ended by CR and LF, for example
    // 4,"Key value not found".
    std::string out;
    for (const auto& [status, text] : texts)
      out += std::to_string(status) + ",\"" + text + "\"\r\n";
    out += "99,\"Not Found\"\r\n";
    writeWholeFile(root_ + "/" + kBtrieveErrorsFile, out);
  }

  // The directory the files are being built in, not the final one. It must not end up inside a
  // file, because the name is gone after the rename.
  std::string root_;
  float today_;
  Installation inst_;  // the demo's folders; the store of the files being written
};

/// The common block the main menu starts with: store 001, blue screen, cyan windows.
CommonBlock demoCommonBlock(const std::string& dir, const std::string& progPath) {
  CommonBlock cb;
  cb.MenuStarted = 2;
  // The length is given because the text begins with a zero byte. Without it the constructor would
  // stop there and leave an empty string.
  cb.KeyExit = std::string("\0;", 2);
  cb.KeyHelp = std::string("\0<", 2);
  // These paths use the final directory, although the block is saved in the temporary one, since
  // it is read after the rename.
  cb.DataPath = dir + "/data/";
  cb.AcctPath = dir + "/acct/";
  cb.ProgPath = progPath;
  cb.ColorFg = 7;
  cb.ColorBg = 1;
  cb.ColorRevFg = 0;
  cb.ColorRevBg = 7;
  cb.ColorWinFg = 0;
  cb.ColorWinBg = 3;
  cb.ColorFrameFg = 15;
  cb.ColorFrameBg = 3;
  cb.StoreNo = kStores[0].storeNo;
  cb.StoreName = std::string("  ") + kStores[0].storeNo + "-" + kStores[0].name;
  // Must be the record of the store named above. The first store is record 1 because writeShared
  // writes the stores in table order.
  cb.StoreRec = 1;
  // Compressed print: pica then condensed before a report; condensed off and pica after it.
  cb.PrinterCodes = "\x1BP\x0F\x12\x1BP";
  cb.OptionFlags = "     ";
  return cb;
}

}  // namespace

std::string executableDirectory() {
  std::error_code ec;
  // On Linux this link points to the running program, so the result doesn't depend on the working
  // directory or on how the program was called.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    throw RunError(err::kPathNotFound, 0, "cannot find the program directory: " + ec.message());
  return exe.parent_path().string() + "/";
}

namespace {

// Returns false only when the target already exists, with the reason in why if the caller passed
// one. Other failures arrive as exceptions.
bool makeInstallation(const std::string& dirText, const std::string& progPath,
                      const MaxSize* max, std::string* why) {
  fs::path dir = fs::absolute(fs::path(dirText)).lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();  // "demo/" names the directory "demo"
  std::error_code ec;
  // Looks at the name itself without following a link, so a link to nowhere counts as existing. If
  // the status can't be read, the type isn't not_found either, and nothing is made.
  if (fs::symlink_status(dir, ec).type() != fs::file_type::not_found) {
    if (why)
      *why =
          dir.string() + " already exists; the demo installation is only made in a new directory";
    return false;
  }
  const float today = systemDay();
  // Makes missing directories above the target, which the temporary directory needs. They stay in
  // place if the build fails later.
  fs::create_directories(dir.parent_path());

  // Built under a temporary name beside DIR and renamed into place at the end.
  std::string pattern =
      (dir.parent_path() / ("." + dir.filename().string() + ".partial-XXXXXX")).string();
  // Replaces the X's in pattern with a unique ending and creates the directory, which is why it
  // needs writable memory. Its place beside the target lets the final rename stay within one
  // parent directory.
  if (::mkdtemp(pattern.data()) == nullptr)
    throwOsError(errno, "cannot make a directory beside " + dir.string());
  const std::string building = pattern;
  try {
    for (const char* sub : {"data", "acct", "print"})
      fs::create_directory(fs::path(building) / sub);
    Installer(building, today).make();
    // Works on the finished demo installation, so Installer has to be done first. A null max
    // leaves the demo at its normal size.
    if (max) growMaxInstallation(building, today, *max);
    // Files are closed before the directory they lie in gets its new name.
    closeAllFiles();
    demoCommonBlock(dir.string(), progPath).save(building + "/COMMON.BLK");
    writeWholeFile(building + "/print/PRINTER.PRN", "");
    // The last step, so the target name appears only once its content is complete. After this line
    // nothing else can fail.
    fs::rename(building, dir);
  } catch (...) {
    // The form with ec reports a failure without throwing, so the exception that ended the build
    // is the one passed on below.
    fs::remove_all(building, ec);
    throw;
  }
  return true;
}

}  // namespace

// The null pointer selects the plain demo. The result and the exceptions are those of
// makeInstallation.
bool makeDemoInstallation(const std::string& dir, const std::string& progPath, std::string* why) {
  return makeInstallation(dir, progPath, nullptr, why);
}

bool makeMaxInstallation(const std::string& dir, const std::string& progPath, const MaxSize& size,
                         std::string* why) {
  return makeInstallation(dir, progPath, &size, why);
}

}  // namespace kv::demo
