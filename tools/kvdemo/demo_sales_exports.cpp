/*
 * Simulates a store's registers and then imports the result. For each past day writeSalesExports
 * draws checks hour by hour, and writeCheck adds each one to three CSV texts tied together by the
 * receipt number. The mapping is built from the same menu that the checks draw from, so item names
 * agree between them. runFirstImport comes afterwards, because it runs kvimport as a child process
 * on files that must already be on disk.
 */
#include "tools/kvdemo/demo_sales_exports.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "common/dates.h"
#include "formats/layout_file.h"
#include "formats/pos_mapping.h"
#include "formats/store_settings.h"
#include "tools/kvdemo/demo_data.h"

namespace kv::demo {

namespace {

constexpr int kDays = 56;

// The amount fields of the demo's daily financial file the exports go to (the demo's transfer
// account definitions): cash deposit, cards, food, beverages, tax, coupons and comps, paid-outs,
// over and short, gift cards redeemed and sold.
constexpr int kCashField = 1, kCardField = 2, kFoodField = 11, kBeverageField = 12,
              kTaxField = 13, kCouponField = 14, kPaidOutField = 15, kOverShortField = 16,
              kGiftRedeemedField = 17, kGiftSoldField = 18;
constexpr double kTaxRate = 0.0725;

// Checks per hour of the clock (0..23) on a standard weekday: lunch and dinner peaks, a few
// late checks after midnight.
constexpr double kHourShape[24] = {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 8, 34, 52, 38, 18, 14,
                                   22, 44, 48, 30, 18, 12, 8, 5};

// Random source for one day's checks. Each call advances the engine, so adding or dropping a draw
// shifts all later values of that day.
struct Draw {
  std::mt19937_64 engine;
  explicit Draw(uint64_t seed) : engine(seed) {}
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
  // including 1.
  double unit() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
  // Gives 0 to n - 1, as unit() never reaches 1.
  int upTo(int n) { return static_cast<int>(unit() * n); }
};

// The sign is printed apart from the digits because whole dollars lose it: -5 cents has 0 dollars
// and must read "-0.05".
std::string money(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100,
                std::labs(cents) % 100);
  return text;
}

std::string mmddyyyy(float day) {
  const int year = dates::yearOf(day), doy = dates::dayOfYear(day);
  const int month = dates::monthOf(doy, year);
  return dates::zeroPadded(month, 2) + dates::zeroPadded(dates::dayOfMonth(doy, month, year), 2) +
         dates::zeroPadded(year, 4);
}

// The minute counts from midnight, 0 to 1439: 805 gives 13:25. The date is cut out of the eight
// digits of mmddyyyy().
std::string closedAt(float day, int minute) {
  const std::string d = mmddyyyy(day);
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4) + " " +
         dates::zeroPadded(minute / 60, 2) + ":" + dates::zeroPadded(minute % 60, 2);
}

// The menu as the registers name it: the demo's sales items (drinks apart), and a combo.
struct MenuItem {
  std::string name;
  long cents;
  bool beverage;
  double weight;
  std::vector<std::pair<int, float>> parts;  // sales item record, quantity
};

// Record numbers are table positions counted from 1, so they hold only while the sales items file
// is in the order of kSales. The combo is one menu line with three parts, and is added only when
// all three of its items are found by name.
std::vector<MenuItem> menu() {
  std::vector<MenuItem> items;
  int sandwich = 0, fries = 0, drink = 0;
  for (size_t j = 0; j < std::size(kSales); ++j) {
    const DemoSalesItem& s = kSales[j];
    const int record = static_cast<int>(j + 1);
    // Rounded rather than cut, since a price times 100 can fall just below the whole cent.
    items.push_back({s.description, std::lround(s.price * 100), s.classCode == 'D', s.mix,
                     {{record, 1.0f}}});
    const std::string name = s.description;
    if (name == "CHICKEN SANDWICH") sandwich = record;
    if (name == "FRENCH FRIES") fries = record;
    if (name == "MEDIUM SOFT DRINK") drink = record;
  }
  if (sandwich && fries && drink)
    items.push_back({"SANDWICH COMBO", 899, false, 6, {{sandwich, 1}, {fries, 1}, {drink, 1}}});
  return items;
}

// Each text starts with its heading row, so a day without checks still gives three files with
// headings.
struct DayFiles {
  std::string sales = "Receipt Number,Closed,Service Type,Tax,Tip,Guests,Void,Register\r\n";
  std::string payments = "Receipt Number,Date,Payment Type,Amount\r\n";
  std::string details = "Receipt Number,Item Name,Quantity,Amount,Category\r\n";
};

// Adds one check to all three texts. totalWeight must be the sum of the weights in items, or the
// item shares shift.
void writeCheck(DayFiles* f, Draw& draw, const std::vector<MenuItem>& items, double totalWeight,
                long receipt, float day, int minute, double driveShare) {
  const std::string at = closedAt(day, minute);
  const bool drive = draw.unit() < driveShare;
  // The 0.6 applies to checks that are not drive-through: with a drive share of 0.6, 24% of all
  // checks are dine-in and 16% take-out.
  const char* service = drive ? "Drive Thru" : draw.unit() < 0.6 ? "Dine In" : "Take Out";
  long itemCents = 0;
  const int lines = 1 + draw.upTo(3);
  for (int k = 0; k < lines; ++k) {
    // Walks the weights until the pick falls inside one. With weights 5, 3 and 2 a pick of 6
    // passes the first, leaves 1 and stops at the second. The bound on i keeps a rounding
    // remainder on the last item.
    double pick = draw.unit() * totalWeight;
    size_t i = 0;
    while (i + 1 < items.size() && pick >= items[i].weight) pick -= items[i++].weight;
    const int qty = draw.unit() < 0.12 ? 2 : 1;
    const long cents = items[i].cents * qty;
    itemCents += cents;
    // The name is quoted so that a comma in it would not split the column.
    f->details += std::to_string(receipt) + ",\"" + items[i].name + "\"," + std::to_string(qty) +
                  "," + money(cents) + "," + (items[i].beverage ? "Beverage" : "Food") + "\r\n";
  }
  const double r = draw.unit();
  long discount = 0;
  std::string discountName;
  // One draw settles both cases: 2% of checks get a coupon, the next 0.5% are comped in full.
  if (r < 0.02) {
    // A check under a dollar is discounted to zero, never below.
    discount = std::min(100L, itemCents);
    discountName = "Coupon $1.00";
  } else if (r < 0.025) {
    discount = itemCents;
    discountName = "Manager Comp";
  }
  // A discounted check is never voided. A voided one keeps its item and payment rows; only its
  // sales row is marked.
  const bool voided = !discountName.empty() ? false : draw.unit() < 0.004;
  // Tax is on the discounted amount: 1000 cents less 100 is 900, and 65.25 rounds to 65.
  const long tax = std::lround((itemCents - discount) * kTaxRate);
  const double t = draw.unit();
  const char* tender = t < 0.35 ? "Cash" : t < 0.75 ? "Visa" : t < 0.95 ? "Mastercard" : "Gift Card";
  const long tip = 0;  // a counter-service store: no tips
  f->sales += std::to_string(receipt) + "," + at + "," + service + "," + money(tax) + "," +
              money(tip) + "," + std::to_string(1 + draw.upTo(3)) + "," + (voided ? "Y" : "") +
              "," + (drive ? "DT1" : "FC" + std::to_string(1 + draw.upTo(2))) + "\r\n";
  if (discount > 0)
    f->payments += std::to_string(receipt) + "," + at + "," + discountName + "," + money(discount) + "\r\n";
  // Discount and tender rows together equal items plus tax. A full comp owes 0 and gets no tender
  // row.
  const long owed = itemCents - discount + tax + tip;
  if (owed != 0)
    f->payments += std::to_string(receipt) + "," + at + "," + tender + "," + money(owed) + "\r\n";
}

// Binary mode keeps the \r\n line ends as built, and an existing file is replaced.
void put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lines with field 0 feed no amount field. Menu lines carry their parts instead, which lead from a
// sold name to sales item records.
void writeMapping(const Installation& inst, const std::vector<MenuItem>& items) {
  std::vector<MappingLine> lines;
  for (const MenuItem& m : items) lines.push_back({'I', m.name, 0, false, "", m.parts});
  lines.push_back({'S', "DRIVE THRU", 0, true, "", {}});
  lines.push_back({'S', "DINE IN", 0, false, "", {}});
  lines.push_back({'S', "TAKE OUT", 0, false, "", {}});
  lines.push_back({'P', "CASH", kCashField, false, "", {}});
  lines.push_back({'P', "VISA", kCardField, false, "", {}});
  lines.push_back({'P', "MASTERCARD", kCardField, false, "", {}});
  lines.push_back({'P', "GIFT CARD", kGiftRedeemedField, false, "", {}});
  // Payment types the registers use now and then: their fields are set on every day imported
  // (to 0 on a day without them), so that a day's debits and credits still agree.
  lines.push_back({'P', "PAID OUT", kPaidOutField, false, "", {}});
  lines.push_back({'P', "OVER SHORT", kOverShortField, false, "", {}});
  lines.push_back({'P', "GIFT CARD SOLD", kGiftSoldField, false, "", {}});
  // Coupons and comps share one amount field, so the day shows their sum.
  lines.push_back({'D', "COUPON $1.00", kCouponField, false, "", {}});
  lines.push_back({'D', "MANAGER COMP", kCouponField, false, "", {}});
  lines.push_back({'C', "FOOD", kFoodField, false, "", {}});
  lines.push_back({'C', "BEVERAGE", kBeverageField, false, "", {}});
  lines.push_back({'T', "TAX", kTaxField, false, "", {}});
  lines.push_back({'G', "TIPS", 0, false, "", {}});
  lines.push_back({'H', "ITEM NAME", 0, false, "MENU ITEM", {}});
  LayoutFile file = openLayoutFile(posMappingLayout(), inst);
  std::vector<Record> recs;
  for (const MappingLine& l : lines) recs.push_back(l.record());
  file.writeRecords(1, recs);
}

}  // namespace

void writeSalesExports(const Installation& inst, const std::string& folder,
                       const std::string& setting, float today, const ExportStore& store) {
  std::filesystem::create_directories(folder);
  const std::vector<MenuItem> items = menu();
  double totalWeight = 0;
  for (const MenuItem& m : items) totalWeight += m.weight;
  // Runs on across all days, so a receipt number is unique in the whole export.
  long receipt = 100001;
  for (int back = kDays; back >= 1; --back) {
    const float day = today - static_cast<float>(back);
    // Seeded by store and day, so one day's draws do not depend on how many the days before it
    // used.
    Draw draw(store.seed * 31 + static_cast<uint64_t>(day));
    const int weekday = dates::weekday(day);  // 1 = Friday
    // Friday and Saturday 1.25, Sunday 1.1, Monday 0.85, the other days 0.95.
    const double dayFactor = weekday <= 2 ? 1.25 : weekday == 3 ? 1.1 : weekday == 4 ? 0.85 : 0.95;
    DayFiles files;
    for (int hour = 0; hour < 24; ++hour) {
      const double expected = kHourShape[hour] * store.scale * dayFactor;
      // Varies the expected count by up to 15% either way: 65 expected gives 55 to 75 checks.
      const int checks = static_cast<int>(std::lround(expected * (0.85 + 0.3 * draw.unit())));
      for (int c = 0; c < checks; ++c) {
        // The hours after midnight belong to the day before: their checks close the next day.
        const float closedDay = hour < 4 ? day + 1 : day;
        writeCheck(&files, draw, items, totalWeight, receipt++, closedDay, hour * 60 + draw.upTo(60),
                   store.driveShare);
      }
    }
    if (back == kMalformedDayBack)  // a line the register cut short
      files.details += std::to_string(receipt - 1) + ",\"BISCUIT\",1\r\n";
    // The names carry the business day, also for checks closed after midnight.
    const std::string date = mmddyyyy(day);
    put(folder + "/Sales_" + store.location + "_" + date + ".csv", files.sales);
    put(folder + "/SalesPayments_" + store.location + "_" + date + ".csv", files.payments);
    put(folder + "/SalesDetails_" + store.location + "_" + date + ".csv", files.details);
  }
  writeMapping(inst, items);
  // Read first and written back whole, so settings not changed here survive.
  StoreSettings settings = readStoreSettings(inst);
  settings.exportFolder = setting;
  const int year = dates::yearOf(store.fiscalYearStart), doy = dates::dayOfYear(store.fiscalYearStart);
  const int month = dates::monthOf(doy, year);
  // Packs the date as yyyymmdd digits: January 5, 2024 becomes 20240105.
  settings.fiscalYearStart = year * 10000L + month * 100L + dates::dayOfMonth(doy, month, year);
  settings.chainStoreCode = store.location;
  writeStoreSettings(inst, settings);
}

bool runFirstImport(const std::string& dir, const std::string& progPath) {
  // The name is appended directly, so progPath must end with a slash. It and dir should be
  // absolute, as the child changes its directory before using them.
  const std::string kvimport = progPath + "kvimport";
  if (::access(kvimport.c_str(), X_OK) != 0) return false;
  for (const char* store : {"001", "002"}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Only the child moves. It leaves through _exit so that output buffers copied from the
      // parent are not flushed twice.
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::setenv("KV_COMMON", (dir + "/COMMON.BLK").c_str(), 1);
      ::setenv("KV_PRINTER", (dir + "/print/PRINTER.PRN").c_str(), 1);
      // Relative to dir, the child's current directory by now.
      const std::string folder = std::string("pos/") + store;
      ::execl(kvimport.c_str(), kvimport.c_str(), folder.c_str(), "--store", store,
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The stores run one after the other, and a failure at the first skips the second. A child
    // that could not start the program ends with 126 or 127 and so counts as failed.
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return false;
    // 3: a day refused, as the demo's day with a malformed line is.
    if (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3) return false;
  }
  return true;
}

}  // namespace kv::demo
