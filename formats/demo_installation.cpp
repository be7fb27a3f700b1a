/*
 * Builds a complete demo installation of two stores in a new directory. Constant tables describe
 * stores, items, recipes, vendors and accounts; volumes, counts and amounts come from a seeded
 * generator, so a given day yields the same figures again. historyDay() is the root of the data:
 * projections, product mix, usage, register rings and financial days are recalculated from it
 * rather than passed along, which keeps the files consistent. makeDemoInstallation() lets
 * Installer write under a temporary name, shared files first, then store by store, then the
 * ledger, and renames the result into place.
 */
#include "formats/demo_installation.h"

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

#include "common/btrieve.h"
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

namespace fs = std::filesystem;

namespace kv::demo {

namespace {

// ---- Deterministic variation ----------------------------------------------------------------

/// A small generator with a fixed seed (splitmix64): the same numbers on every machine, so the
/// installation is the same bytes every time.
class Variation {
 public:
  // Callers make a generator of their own from the store's seed, in several places combined with a
  // weekday or day number, so the figures for a day don't depend on which files were written
  // before, and asking for them twice gives the same answer.
  explicit Variation(uint64_t seed) : state_(seed) {}
  /// A number in [0, 1).
  double next() {
    // Unsigned arithmetic wraps modulo 2^64, which the method relies on; the multipliers and
    // shifts belong together, and changing one changes the generated data.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, as many as a double holds exactly, scaled by 2^-53: the largest result
    // stays just below 1, which between() needs to stay within hi.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
  /// x changed by up to +-spread (0.05 = 5 %).
  double around(double x, double spread) { return x * (1 + spread * (2 * next() - 1)); }
  /// A whole number lo..hi.
  long between(long lo, long hi) {
    // The scaled number is cut to a whole number before lo is added, so negative ranges work too:
    // between(-350, 350) has 701 equally wide steps, 0.5 gives 350 and the result is 0.
    return lo + static_cast<long>(next() * static_cast<double>(hi - lo + 1));
  }

 private:
  uint64_t state_;
};

// A half step rounds away from zero: roundTo(8.457, 0.01) rounds 845.7 to 846 steps and returns
// 8.46, up to the precision of a double.
double roundTo(double x, double step) {
  return std::round(x / step) * step;
}
/// Dollars as a whole number of cents.
long centsOf(double dollars) {
  // Rounds instead of cutting, because a product such as 0.29 * 100 comes out slightly below 29 in
  // a double and would lose a cent.
  return std::lround(dollars * 100);
}
double dollarsOf(long cents) {
  return static_cast<double>(cents) / 100;
}

// ---- Dates ----------------------------------------------------------------------------------

struct Ymd {
  int year, month, day;
};

// The steps depend on each other: the month is found from the day of the year and the year, and
// the day of the month from all three.
Ymd ymdOf(float dayNo) {
  const int year = dates::yearOf(dayNo);
  const int doy = dates::dayOfYear(dayNo);
  const int month = dates::monthOf(doy, year);
  return {year, month, dates::dayOfMonth(doy, month, year)};
}

/// MMDDYY, the form of the invoice and payables dates.
std::string mmddyy(float dayNo) {
  const Ymd d = ymdOf(dayNo);
  return dates::zeroPadded(d.month, 2) + dates::zeroPadded(d.day, 2) +
         dates::zeroPadded(dates::twoDigitYear(d.year), 2);
}

float systemDay() {
  // One reading of the clock supplies year, month and day, so they can't fall on either side of
  // midnight.
  const clock::DateTime now = clock::now();
  return dates::dayNumber(now.year, now.month, now.day);
}

/// The latest day on or before `day` that falls on `weekday` (1 = Friday .. 7 = Thursday).
float weekStartOnOrBefore(float day, int weekday) {
  // Goes back by the distance between the two weekdays. For a Saturday (2) and Monday wanted (4)
  // that is (2 - 4 + 7) % 7 = 5 days; without the 7 the remainder would be negative and the result
  // would lie after the day.
  return day - static_cast<float>((dates::weekday(day) - weekday + 7) % 7);
}

// ---- The two stores -------------------------------------------------------------------------

struct DemoStore {
  const char* storeNo;
  const char* name;
  const char* street;
  const char* city;
  const char* phone;
  const char* glUser;           // the ledger user number (store control file, offset 7)
  const char* payablesCompany;  // the payables company code (store control file, offset 10)
  // Two characters appended to the four-digit main account by accountNo(), so account 5010 of
  // store 001 becomes 501001.
  const char* department;       // the store's department in the ledger account numbers
  char volumeMeasure;           // "D" dollars or "T" transactions
  int payrollDigit;             // store parameter digit: 3 = Monday, 0 = Friday
  // Multiplies the hourly transactions and the invoice amounts, so 0.82 makes the second store
  // smaller in both.
  double scale;                 // size of the store against the standard hourly pattern
  float crewRate;
  float efficiency;
  double driveShare;  // drive-through share of the transactions
  // Root of the store's generated figures; another value changes volumes, counts and amounts
  // together.
  uint64_t seed;
  long firstTransaction;  // the payables transaction number of the oldest transferred invoice
  int lastBatch;          // the ledger user's last batch number
  const char* trainees[3];
};

// clang-format off
const DemoStore kStores[] = {
    {"001", "MAPLE AVENUE", "1420 MAPLE AVENUE", "LAKEWOOD, OH 44107", "2165550142",
     "101", "001", "01", 'D', 3, 1.0, 14.25f, 1.0f, 0.56, 0x51A7E001, 1043, 37,
     {"MARIA", "KEVIN", "TASHA"}},
    {"002", "RIVERSIDE PLAZA", "88 RIVERSIDE PLAZA", "BAY VILLAGE, OH 44140", "4405550187",
     "102", "002", "02", 'T', 0, 0.82, 13.80f, 1.1f, 0.63, 0x51A7E002, 2210, 29,
     {"DEVON", "LUIS", "PRIYA"}},
};
// clang-format on

constexpr const char* kCompanyName = "BLUE RIVER FOODS, INC.";
constexpr const char* kCompanyStreet = "300 LAKESIDE DRIVE, SUITE 4";
constexpr const char* kCompanyCity = "CLEVELAND, OH 44114";
/// The ledger company number of the ledger transfer (the posting sets EntryCode to it).
constexpr const char* kLedgerCompany = "01";

// ---- The hourly pattern ---------------------------------------------------------------------
// Hour index h stands for the clock hour h - 1 (hour 11 = 10:00 to 11:00). The stores open at
// 10:00 and close at 23:00: a lunch peak at 12:00, a dinner peak at 18:00.

constexpr int kFirstOpenHour = 11;
// Inclusive: index 23 is 22:00 to 23:00, the last hour with trade. Index 16, 15:00 to 16:00, is
// the last that takes the lunch factor and the lunch labor table.
constexpr int kLastOpenHour = 23;
constexpr int kLastLunchHour = 16;
// Indexed by hour index, with entry 0 unused. The open hours add up to 409 transactions for a day
// with factor 1 and scale 1.
constexpr std::array<int, 25> kBaseTrans = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 12, 38,
                                            62, 40, 22, 18, 26, 45, 58, 42, 25, 14, 7, 0};
constexpr std::array<double, 25> kBaseCheck = {
    0,    0,    0,    0,    0,    0,     0,     0,     0,    0,    0,    8.45, 8.70,
    8.90, 8.60, 7.90, 7.60, 9.40, 10.30, 10.60, 10.10, 9.20, 8.10, 7.30, 0};
// Weekday 1 = Friday .. 7 = Thursday: weekends are busy at dinner, Sunday after church.
constexpr std::array<double, 8> kLunchFactor = {0, 1.10, 1.05, 1.20, 0.90, 0.92, 0.95, 0.98};
// Together with the lunch factors these turn the single base pattern into seven different days;
// both are indexed by weekday, entry 0 unused.
constexpr std::array<double, 8> kDinnerFactor = {0, 1.30, 1.35, 1.15, 0.82, 0.85, 0.90, 0.95};

/// The standing hourly pattern of a weekday for a store: what the volume history holds.
HourlyVolumes historyDay(const DemoStore& s, int weekday) {
  // Seeded by store and weekday alone, so the call is repeatable. Later steps count on that and
  // call it again instead of sharing a result.
  Variation v(s.seed * 31 + static_cast<uint64_t>(weekday));
  HourlyVolumes day;
  for (int h = kFirstOpenHour; h <= kLastOpenHour; ++h) {
    const double factor = h <= kLastLunchHour ? kLunchFactor[weekday] : kDinnerFactor[weekday];
    // Hour 13 on a Friday in store 001: 62 * 1.10 * 1.0 = 68.2, varied by up to 4 %, which rounds
    // to between 65 and 71 transactions.
    const double trans = std::round(kBaseTrans[h] * factor * s.scale * v.around(1, 0.04));
    day.setTrans(h, trans);
    // Dollars follow from the rounded transactions, so the check average of an hour stays within 3
    // % of the base, apart from the cent rounding. The transactions must be drawn first, or both
    // series change.
    day.setDollars(h, static_cast<float>(roundTo(trans * v.around(kBaseCheck[h], 0.03), 0.01)));
  }
  return day;
}

// ---- Inventory items ------------------------------------------------------------------------

// clang-format off
enum Inv : int {
  // The numbers count from 1 and are the record numbers in the inventory file, which recipes,
  // batches and prep tasks store. They have to match the order of kItems, and the last name has to
  // stay the one kItemCount is taken from.
  kChickenCut = 1, kTenders, kFillet, kWings, kOrigBreading, kCrispyBreading, kSeasoning,
  kMarinade, kShortening, kFilterPowder, kSlawMix, kLettuce, kTomatoes, kPickles, kButterChips,
  kMargarine, kButtermilk, kCheese, kBuns, kTortillas, kBiscuitMix, kTurnovers, kCookies,
  kFries, kCorn, kMacCheese, kGreenBeans, kWedges, kPotatoFlakes, kGravyMix, kFlour, kSugar,
  kSlawDressing, kHoneyMustard, kBbqCups, kKetchup, kHotSauce, kMayo, kColaSyrup, kDietSyrup,
  kLemonLime, kTeaBags, kLemonade, kWater, kCup16, kCup32, kLids, kStraws, kBox2pc, kBucket,
  kSideCont4, kSideCont16, kWrap, kNapkins, kBags, kDegreaser, kSanitizer, kGloves, kLiners,
  kPrepSlaw, kPrepMashed, kPrepGravy, kPrepBiscuits,
  kItemCount = kPrepBiscuits,
};
// clang-format on

struct VendorSlot {
  // Null marks an empty slot and is skipped on writing. An item whose first slot is empty counts
  // as made by the store.
  const char* vendor = nullptr;
  const char* stockNo = "";
  float price = 0;          // per purchase unit
  const char* unit = "CS";  // purchase unit
  // Deliveries are rounded up to whole multiples of this, taken from slot 1.
  float pack = 1;           // counting units in a purchase unit
};

struct DemoItem {
  Inv id;
  const char* description;
  char category;
  const char* countingUnit;
  const char* servingUnit;
  // Converts recipe quantities to stock: 4 OZ of fries at 16 OZ to the LB use 0.25 LB.
  float servingsPerCount;
  const char* postingInterval;
  // Above 0 it replaces the usage calculated from the recipes; 0 leaves the calculated figure.
  float usageReplacement;  // counting units a week, for supplies no recipe uses
  std::array<VendorSlot, 3> slots;
};

// Slot 1 is the usual vendor; the broadline distributor PYA stands in for several items.
// Each row: item, description, category, counting unit, serving unit, servings per
// counting unit, posting interval, usage replacement, then the vendor slots.
// clang-format off
const DemoItem kItems[] = {
    {kChickenCut, "CHICKEN 8PC CUT", 'A', "LB", "PC", 2.9f, "W", 0,
     {{{"MDC", "C80420", 82.40f, "CS", 40}, {"PYA", "417725", 86.90f, "CS", 40}}}},
    {kTenders, "CHICKEN TENDERS", 'A', "LB", "EA", 12, "W", 0,
     {{{"MDC", "C20115", 78.00f, "CS", 20}, {"PYA", "417810", 81.25f, "CS", 20}}}},
    {kFillet, "CHICKEN FILLET 4OZ", 'A', "EA", "EA", 1, "W", 0,
     {{{"MDC", "C40048", 52.80f, "CS", 48}}}},
    {kWings, "CHICKEN WINGS", 'A', "LB", "PC", 10, "W", 0, {{{"MDC", "C10040", 96.00f, "CS", 40}}}},
    {kOrigBreading, "ORIGINAL BREADING", 'B', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "220145", 61.50f, "CS", 50}}}},
    {kCrispyBreading, "CRISPY BREADING", 'B', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "220150", 58.75f, "CS", 50}}}},
    {kSeasoning, "SEASONING BLEND", 'B', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "220310", 44.20f, "CS", 12}}}},
    {kMarinade, "MARINADE MIX", 'B', "PK", "PK", 1, "W", 0,
     {{{"PYA", "220405", 38.60f, "CS", 24}}}},
    {kShortening, "FRYING SHORTENING", 'C', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "310050", 48.90f, "CS", 50}}}},
    {kFilterPowder, "FRYER FILTER POWDR", 'C', "PK", "PK", 1, "W", 3,
     {{{"PYA", "310210", 52.00f, "BX", 40}}}},
    {kSlawMix, "CABBAGE SLAW MIX", 'D', "LB", "OZ", 16, "D", 0,
     {{{"PRD", "P11020", 24.80f, "CS", 20}, {"PYA", "512044", 27.10f, "CS", 20}}}},
    {kLettuce, "LETTUCE SHREDDED", 'D', "LB", "OZ", 16, "D", 0,
     {{{"PRD", "P11120", 21.60f, "CS", 20}}}},
    {kTomatoes, "TOMATOES SLICED", 'D', "LB", "SL", 24, "D", 0,
     {{{"PRD", "P11210", 19.40f, "CS", 10}}}},
    {kPickles, "PICKLE CHIPS", 'L', "GL", "EA", 300, "W", 0,
     {{{"PYA", "610405", 29.90f, "CS", 4}}}},
    {kButterChips, "BUTTER CHIPS", 'E', "BX", "EA", 225, "W", 0,
     {{{"PYA", "420900", 36.40f, "CS", 4}}}},
    {kMargarine, "MARGARINE LIQUID", 'E', "GL", "OZ", 128, "W", 0,
     {{{"PYA", "420310", 33.75f, "CS", 3}}}},
    {kButtermilk, "BUTTERMILK", 'E', "GL", "OZ", 128, "D", 0,
     {{{"PYA", "420120", 18.60f, "CS", 4}}}},
    {kCheese, "CHEESE SLICES", 'E', "PK", "SL", 160, "W", 0,
     {{{"PYA", "420640", 41.20f, "CS", 4}}}},
    {kBuns, "SANDWICH BUNS", 'F', "DZ", "EA", 12, "D", 0,
     {{{"BKY", "B0812", 21.60f, "CS", 8}, {"PYA", "710220", 24.30f, "CS", 8}}}},
    {kTortillas, "TORTILLAS 10IN", 'F', "PK", "EA", 12, "W", 0,
     {{{"PYA", "710405", 26.40f, "CS", 12}}}},
    {kBiscuitMix, "BISCUIT MIX", 'H', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "810115", 34.50f, "CS", 30}}}},
    {kTurnovers, "APPLE TURNOVERS", 'F', "EA", "EA", 1, "W", 0,
     {{{"BKY", "B2048", 31.20f, "CS", 48}}}},
    {kCookies, "CHOC CHIP COOKIES", 'F', "DZ", "EA", 12, "W", 0,
     {{{"BKY", "B3096", 18.90f, "CS", 8}}}},
    {kFries, "FRENCH FRIES", 'G', "LB", "OZ", 16, "W", 0, {{{"PYA", "910630", 32.40f, "CS", 30}}}},
    {kCorn, "CORN ON COB 3IN", 'G', "EA", "EA", 1, "W", 0, {{{"PYA", "910796", 28.80f, "CS", 96}}}},
    {kMacCheese, "MAC & CHEESE FRZ", 'G', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "910820", 46.00f, "CS", 20}}}},
    {kGreenBeans, "GREEN BEANS", 'G', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "910930", 29.70f, "CS", 30}}}},
    {kWedges, "POTATO WEDGES", 'G', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "910640", 31.80f, "CS", 30}}}},
    {kPotatoFlakes, "POTATO FLAKES", 'H', "LB", "OZ", 16, "W", 0,
     {{{"PYA", "810215", 39.90f, "CS", 15}}}},
    {kGravyMix, "GRAVY MIX", 'H', "LB", "OZ", 16, "W", 0, {{{"PYA", "810316", 42.40f, "CS", 16}}}},
    {kFlour, "FLOUR ALL PURPOSE", 'H', "LB", "OZ", 16, "P", 0,
     {{{"PYA", "810450", 17.25f, "BG", 50}}}},
    {kSugar, "SUGAR GRANULATED", 'H', "LB", "OZ", 16, "P", 0,
     {{{"PYA", "810525", 16.80f, "BG", 25}}}},
    {kSlawDressing, "COLESLAW DRESSING", 'L', "GL", "OZ", 128, "W", 0,
     {{{"PYA", "610110", 38.40f, "CS", 4}}}},
    {kHoneyMustard, "HONEY MUSTARD CUPS", 'L', "CS", "EA", 500, "W", 0,
     {{{"PYA", "610505", 27.50f, "CS", 1}}}},
    {kBbqCups, "BBQ SAUCE CUPS", 'L', "CS", "EA", 500, "W", 0,
     {{{"PYA", "610510", 26.90f, "CS", 1}}}},
    {kKetchup, "KETCHUP PACKETS", 'L', "CS", "EA", 1000, "P", 0,
     {{{"PYA", "610601", 19.80f, "CS", 1}}}},
    {kHotSauce, "HOT SAUCE PACKETS", 'L', "CS", "EA", 500, "P", 0,
     {{{"PYA", "610620", 22.10f, "CS", 1}}}},
    {kMayo, "MAYONNAISE", 'L', "GL", "OZ", 128, "W", 0, {{{"PYA", "610210", 34.60f, "CS", 4}}}},
    {kColaSyrup, "COLA SYRUP BIB", 'I', "GL", "OZ", 128, "W", 0,
     {{{"DRK", "R10005", 78.50f, "BX", 5}, {"PYA", "130105", 83.20f, "BX", 5}}}},
    {kDietSyrup, "DIET COLA SYRUP", 'I', "GL", "OZ", 128, "W", 0,
     {{{"DRK", "R10015", 78.50f, "BX", 5}}}},
    {kLemonLime, "LEMON-LIME SYRUP", 'I', "GL", "OZ", 128, "W", 0,
     {{{"DRK", "R10025", 76.90f, "BX", 5}}}},
    {kTeaBags, "ICED TEA BAGS", 'I', "PK", "OZ", 128, "W", 0,
     {{{"PYA", "130410", 36.00f, "CS", 48}}}},
    {kLemonade, "LEMONADE CONC", 'I', "GL", "OZ", 128, "W", 0,
     {{{"DRK", "R20106", 44.70f, "CS", 3}}}},
    {kWater, "BOTTLED WATER 16OZ", 'I', "EA", "EA", 1, "W", 0,
     {{{"DRK", "R30024", 9.60f, "CS", 24}}}},
    {kCup16, "CUP 16OZ MEDIUM", 'J', "SL", "EA", 50, "W", 0,
     {{{"PYA", "140116", 58.40f, "CS", 20}}}},
    {kCup32, "CUP 32OZ LARGE", 'J', "SL", "EA", 50, "W", 0,
     {{{"PYA", "140132", 49.80f, "CS", 10}}}},
    {kLids, "CUP LIDS", 'J', "SL", "EA", 100, "W", 0, {{{"PYA", "140210", 36.20f, "CS", 10}}}},
    {kStraws, "STRAWS WRAPPED", 'J', "BX", "EA", 500, "W", 0,
     {{{"PYA", "140310", 24.50f, "CS", 10}}}},
    {kBox2pc, "CHICKEN BOX 2PC", 'J', "BD", "EA", 50, "W", 0,
     {{{"PYA", "140425", 42.75f, "CS", 5}}}},
    {kBucket, "BUCKET 8PC W/LID", 'J', "EA", "EA", 1, "W", 0,
     {{{"PYA", "140508", 61.00f, "CS", 100}}}},
    {kSideCont4, "SIDE CONT 4OZ", 'J', "SL", "EA", 50, "W", 0,
     {{{"PYA", "140604", 33.60f, "CS", 20}}}},
    {kSideCont16, "SIDE CONT 16OZ", 'J', "SL", "EA", 50, "W", 0,
     {{{"PYA", "140616", 37.40f, "CS", 10}}}},
    {kWrap, "SANDWICH WRAP", 'J', "PK", "EA", 500, "W", 0, {{{"PYA", "140730", 29.90f, "CS", 6}}}},
    {kNapkins, "NAPKINS", 'J', "PK", "EA", 500, "W", 0, {{{"PYA", "140860", 34.80f, "CS", 12}}}},
    {kBags, "CARRY OUT BAGS", 'J', "BD", "EA", 100, "W", 0,
     {{{"PYA", "140910", 27.30f, "CS", 10}}}},
    {kDegreaser, "DEGREASER", 'K', "GL", "GL", 1, "P", 2,
     {{{"CLN", "S1004", 46.80f, "CS", 4}, {"PYA", "150104", 49.90f, "CS", 4}}}},
    {kSanitizer, "SANITIZER", 'K', "GL", "GL", 1, "P", 1.5f, {{{"CLN", "S1104", 52.40f, "CS", 4}}}},
    {kGloves, "GLOVES NITRILE L", 'K', "BX", "EA", 100, "W", 4,
     {{{"CLN", "S2010", 64.00f, "CS", 10}, {"PYA", "150310", 67.50f, "CS", 10}}}},
    {kLiners, "TRASH LINERS", 'K', "CS", "EA", 100, "P", 0.5f,
     {{{"CLN", "S3001", 38.90f, "CS", 1}}}},
    {kPrepSlaw, "COLESLAW PREP", 'D', "LB", "OZ", 16, "D", 0, {{}}},
    {kPrepMashed, "MASHED POTATO PREP", 'H', "LB", "OZ", 16, "D", 0, {{}}},
    {kPrepGravy, "GRAVY PREP", 'H', "GL", "OZ", 128, "D", 0, {{}}},
    {kPrepBiscuits, "BISCUITS BAKED", 'F', "DZ", "EA", 12, "D", 0, {{}}},
};
// clang-format on
static_assert(std::size(kItems) == kItemCount);

// In the order of the category letters A to L that the items carry; the payables buckets 1 to 12
// follow the same order, so paper goods are J here and bucket 10 there.
constexpr const char* kCategoryNames[] = {
    "POULTRY",   "BREADING & SEASONING", "OIL & SHORTENING",  "PRODUCE",
    "DAIRY",     "BAKERY & DESSERTS",    "FROZEN SIDES",      "DRY GOODS",
    "BEVERAGES", "PAPER & PACKAGING",    "CLEANING SUPPLIES", "CONDIMENTS & SAUCES",
};

// ---- Recipes --------------------------------------------------------------------------------

struct Line {
  int ingredient;  // inventory item, or -s for sub-recipe s
  // 1500 means 1.5. The unit depends on the table: serving units in sales items and sub-recipes,
  // counting units in batch recipes.
  int thousandths;
};

struct DemoSubRecipe {
  const char* name;
  std::vector<Line> lines;  // serving units of the item per portion
};

// Sub-recipes: one fried piece of each kind, the drink cups, the side and meal packaging.
enum Sub : int {
  // Numbered from 1 in the order of kSubRecipes, because the number is also the record number in
  // the sub-recipe file. A recipe line refers to one by the negative number, -1 for kOrigPiece.
  kOrigPiece = 1,
  kCrispyPiece,
  kTenderPiece,
  kMediumDrink,
  kLargeDrink,
  kSidePack,
  kMealPack
};

// clang-format off
const DemoSubRecipe kSubRecipes[] = {
    {"ORIG PC", {{kChickenCut, 1000}, {kOrigBreading, 600}, {kSeasoning, 50}, {kMarinade, 20},
                 {kShortening, 350}}},
    {"CRISPY PC", {{kChickenCut, 1000}, {kCrispyBreading, 800}, {kButtermilk, 400},
                   {kShortening, 450}}},
    {"TENDER", {{kTenders, 1000}, {kCrispyBreading, 300}, {kShortening, 200}}},
    {"MED DRINK", {{kCup16, 1000}, {kLids, 1000}, {kStraws, 1000}}},
    {"LG DRINK", {{kCup32, 1000}, {kLids, 1000}, {kStraws, 1000}}},
    {"SIDE PACK", {{kSideCont4, 1000}}},
    {"MEAL PACK", {{kBox2pc, 1000}, {kNapkins, 2000}, {kBags, 500}}},
};
// clang-format on

struct DemoBatch {
  Inv produced;
  // Divides the quantity needed into batches: 150 LB of mashed potatoes at 15 LB are 10 batches.
  float yield;              // counting units of the produced item per batch
  std::vector<Line> lines;  // counting units of the item per batch
};

const DemoBatch kBatches[] = {
    {kPrepSlaw, 12, {{kSlawMix, 10000}, {kSlawDressing, 500}, {kSugar, 500}}},
    {kPrepMashed, 15, {{kPotatoFlakes, 3000}, {kMargarine, 250}}},
    {kPrepGravy, 2, {{kGravyMix, 1000}}},
    {kPrepBiscuits, 4, {{kBiscuitMix, 3000}, {kButtermilk, 500}, {kFlour, 250}}},
};

/// How an item's sales move over the week (weekday 1 = Friday .. 7 = Thursday).
enum Profile { kFlat, kFamily, kLunch, kTreat };
// The rows follow the order of Profile, whose value is the row index, and column 0 is unused. A
// family item sells 1.55 times its base mix on Sunday and 0.70 times on Monday.
constexpr std::array<std::array<double, 8>, 4> kProfile = {{
    {0, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00},
    {0, 1.30, 1.45, 1.55, 0.70, 0.70, 0.80, 0.90},
    {0, 1.00, 0.80, 0.70, 1.20, 1.20, 1.15, 1.10},
    {0, 1.10, 1.25, 1.20, 0.90, 0.85, 0.90, 1.00},
}};

struct DemoSalesItem {
  const char* description;
  float price;
  char classCode;  // A meals and pieces, B sandwiches, C sides, D drinks, E desserts, F family
  // Stays per 100 transactions for a store measured in transactions; fileMix() converts it to
  // units per $100 for a store measured in dollars.
  float mix;       // units sold per 100 transactions
  Profile profile;
  std::array<int, 4> seconds;  // front counter, drive-thru, cook, prep
  // False leaves the item without a recipe record, and its record number is written as 0.
  bool hasRecipe;
  std::vector<Line> recipe;  // serving units per unit sold
};

// Must stay above kSales: meal() copies it while kSales is being initialised, and objects in one
// source file are initialised in the order they are defined.
const std::vector<Line> kMealSides = {{kPrepMashed, 4000},
                                      {kPrepGravy, 1500},
                                      {kPrepBiscuits, 1000},
                                      {-kSidePack, 1000},
                                      {-kMealPack, 1000}};

std::vector<Line> meal(std::vector<Line> pieces) {
  // The parameter is a copy, so the shared sides are appended without changing anything else. One
  // piece line and five side lines make six, well inside the recipe limit of 20.
  pieces.insert(pieces.end(), kMealSides.begin(), kMealSides.end());
  return pieces;
}

// Each row: description, price, class code, mix per 100 transactions, weekday profile, seconds
// at the four stations, whether it has a recipe, and the recipe.
// clang-format off
const DemoSalesItem kSales[] = {
    {"2PC ORIGINAL MEAL", 8.49f, 'A', 9, kFlat, {5, 3, 14, 6}, true, meal({{-kOrigPiece, 2000}})},
    {"2PC CRISPY MEAL", 8.49f, 'A', 6, kFlat, {5, 3, 15, 6}, true, meal({{-kCrispyPiece, 2000}})},
    {"3PC ORIGINAL MEAL", 10.29f, 'A', 7, kFlat, {5, 3, 18, 6}, true, meal({{-kOrigPiece, 3000}})},
    {"3PC CRISPY MEAL", 10.29f, 'A', 5, kFlat, {5, 3, 19, 6}, true, meal({{-kCrispyPiece, 3000}})},
    {"3PC TENDERS MEAL", 9.49f, 'A', 8, kLunch, {5, 3, 12, 5}, true,
     {{-kTenderPiece, 3000}, {kFries, 4000}, {kShortening, 300}, {kPrepBiscuits, 1000},
      {kHoneyMustard, 1000}, {-kSidePack, 1000}, {-kMealPack, 1000}}},
    {"5PC TENDERS MEAL", 12.49f, 'A', 4, kFlat, {5, 3, 16, 5}, true,
     {{-kTenderPiece, 5000}, {kFries, 4000}, {kShortening, 300}, {kPrepBiscuits, 1000},
      {kHoneyMustard, 2000}, {-kSidePack, 1000}, {-kMealPack, 1000}}},
    {"WINGS 6PC", 7.99f, 'A', 4, kTreat, {4, 3, 12, 3}, true,
     {{kWings, 6000}, {kShortening, 1200}, {kHotSauce, 2000}, {kBox2pc, 1000}, {kNapkins, 2000}}},
    {"WINGS 12PC", 14.49f, 'A', 2, kFamily, {4, 3, 18, 3}, true,
     {{kWings, 12000}, {kShortening, 2400}, {kHotSauce, 3000}, {kBucket, 1000}, {kNapkins, 4000}}},
    {"ORIGINAL PC ALC", 2.49f, 'A', 6, kFlat, {3, 2, 7, 0}, true,
     {{-kOrigPiece, 1000}, {kNapkins, 1000}}},
    {"CRISPY PC ALC", 2.49f, 'A', 4, kFlat, {3, 2, 7, 0}, true,
     {{-kCrispyPiece, 1000}, {kNapkins, 1000}}},
    {"KIDS MEAL", 4.79f, 'A', 3, kTreat, {5, 3, 8, 4}, true,
     {{-kTenderPiece, 2000}, {kCorn, 1000}, {kButterChips, 1000}, {kCookies, 1000},
      {-kMediumDrink, 1000}, {kColaSyrup, 2300}, {-kMealPack, 1000}}},
    {"8PC BUCKET", 21.99f, 'F', 1.5f, kFamily, {6, 4, 30, 4}, true,
     {{-kOrigPiece, 5000}, {-kCrispyPiece, 3000}, {kBucket, 1000}, {kNapkins, 6000},
      {kBags, 1000}}},
    {"8PC FAMILY MEAL", 32.99f, 'F', 2, kFamily, {8, 5, 34, 14}, true,
     {{-kOrigPiece, 5000}, {-kCrispyPiece, 3000}, {kPrepMashed, 16000}, {kPrepGravy, 6000},
      {kPrepSlaw, 16000}, {kPrepBiscuits, 4000}, {kSideCont16, 3000}, {kBucket, 1000},
      {kNapkins, 8000}, {kBags, 1000}}},
    {"12PC FAMILY MEAL", 44.99f, 'F', 1, kFamily, {8, 5, 44, 16}, true,
     {{-kOrigPiece, 7000}, {-kCrispyPiece, 5000}, {kPrepMashed, 24000}, {kPrepGravy, 8000},
      {kPrepSlaw, 24000}, {kPrepBiscuits, 6000}, {kSideCont16, 4000}, {kBucket, 2000},
      {kNapkins, 12000}, {kBags, 2000}}},
    {"16PC FEAST", 57.99f, 'F', 0.5f, kFamily, {9, 6, 56, 20}, true,
     {{-kOrigPiece, 9000}, {-kCrispyPiece, 7000}, {kPrepMashed, 32000}, {kPrepGravy, 10000},
      {kPrepSlaw, 32000}, {kPrepBiscuits, 8000}, {kSideCont16, 5000}, {kBucket, 2000},
      {kNapkins, 16000}, {kBags, 2000}}},
    {"CHICKEN SANDWICH", 6.49f, 'B', 9, kLunch, {5, 3, 12, 10}, true,
     {{kFillet, 1000}, {kCrispyBreading, 800}, {kShortening, 400}, {kBuns, 1000},
      {kPickles, 3000}, {kMayo, 500}, {kWrap, 1000}}},
    {"SPICY SANDWICH", 6.79f, 'B', 6, kLunch, {5, 3, 12, 10}, true,
     {{kFillet, 1000}, {kCrispyBreading, 800}, {kSeasoning, 100}, {kShortening, 400},
      {kBuns, 1000}, {kPickles, 3000}, {kMayo, 500}, {kWrap, 1000}}},
    {"DELUXE SANDWICH", 7.49f, 'B', 3, kLunch, {5, 3, 12, 14}, true,
     {{kFillet, 1000}, {kCrispyBreading, 800}, {kShortening, 400}, {kBuns, 1000},
      {kLettuce, 500}, {kTomatoes, 2000}, {kCheese, 1000}, {kMayo, 500}, {kWrap, 1000}}},
    {"CHICKEN WRAP", 5.49f, 'B', 4, kLunch, {5, 3, 8, 12}, true,
     {{-kTenderPiece, 2000}, {kTortillas, 1000}, {kLettuce, 500}, {kCheese, 1000},
      {kMayo, 300}, {kWrap, 1000}}},
    {"TENDER SNACK BOX", 4.99f, 'B', 5, kLunch, {4, 3, 8, 4}, true,
     {{-kTenderPiece, 2000}, {kFries, 3000}, {kShortening, 200}, {kBox2pc, 1000},
      {kHoneyMustard, 1000}}},
    {"MASHED POT IND", 2.79f, 'C', 10, kFlat, {3, 2, 0, 4}, true,
     {{kPrepMashed, 4000}, {kPrepGravy, 1500}, {-kSidePack, 1000}}},
    {"MASHED POT LARGE", 5.99f, 'C', 3, kFamily, {3, 2, 0, 6}, true,
     {{kPrepMashed, 16000}, {kPrepGravy, 6000}, {kSideCont16, 1000}}},
    {"COLESLAW IND", 2.79f, 'C', 8, kFlat, {3, 2, 0, 3}, true,
     {{kPrepSlaw, 4000}, {-kSidePack, 1000}}},
    {"COLESLAW LARGE", 5.99f, 'C', 2, kFamily, {3, 2, 0, 5}, true,
     {{kPrepSlaw, 16000}, {kSideCont16, 1000}}},
    {"MAC & CHEESE IND", 2.99f, 'C', 7, kFlat, {3, 2, 2, 4}, true,
     {{kMacCheese, 4000}, {-kSidePack, 1000}}},
    {"MAC & CHEESE LARGE", 6.49f, 'C', 2, kFamily, {3, 2, 3, 6}, true,
     {{kMacCheese, 16000}, {kSideCont16, 1000}}},
    {"FRENCH FRIES", 2.49f, 'C', 9, kLunch, {3, 2, 6, 2}, true,
     {{kFries, 4000}, {kShortening, 300}, {kKetchup, 2000}, {-kSidePack, 1000}}},
    {"CORN ON THE COB", 1.99f, 'C', 4, kFlat, {3, 2, 2, 2}, true,
     {{kCorn, 1000}, {kButterChips, 1000}}},
    {"GREEN BEANS IND", 2.79f, 'C', 3, kFlat, {3, 2, 0, 4}, true,
     {{kGreenBeans, 4000}, {-kSidePack, 1000}}},
    {"BISCUIT", 0.99f, 'C', 6, kFlat, {2, 2, 0, 1}, true,
     {{kPrepBiscuits, 1000}, {kButterChips, 1000}}},
    {"POTATO WEDGES", 2.49f, 'C', 4, kFlat, {3, 2, 6, 2}, true,
     {{kWedges, 4000}, {kShortening, 300}, {kKetchup, 2000}, {-kSidePack, 1000}}},
    {"EXTRA DIP SAUCE", 0.35f, 'C', 3, kFlat, {1, 1, 0, 0}, true, {{kBbqCups, 1000}}},
    {"MEDIUM SOFT DRINK", 2.29f, 'D', 22, kFlat, {5, 3, 0, 0}, true,
     {{-kMediumDrink, 1000}, {kColaSyrup, 2300}}},
    {"LARGE SOFT DRINK", 2.69f, 'D', 14, kFlat, {5, 3, 0, 0}, true,
     {{-kLargeDrink, 1000}, {kColaSyrup, 2800}, {kLemonLime, 1800}}},
    {"MEDIUM DIET DRINK", 2.29f, 'D', 6, kFlat, {5, 3, 0, 0}, true,
     {{-kMediumDrink, 1000}, {kDietSyrup, 2300}}},
    {"ICED TEA LARGE", 2.69f, 'D', 8, kLunch, {5, 3, 0, 0}, true,
     {{-kLargeDrink, 1000}, {kTeaBags, 24000}, {kSugar, 400}}},
    {"LEMONADE LARGE", 2.99f, 'D', 5, kTreat, {5, 3, 0, 0}, true,
     {{-kLargeDrink, 1000}, {kLemonade, 5000}}},
    {"BOTTLED WATER", 1.99f, 'D', 3, kFlat, {3, 2, 0, 0}, true, {{kWater, 1000}}},
    {"APPLE TURNOVER", 1.79f, 'E', 4, kTreat, {3, 2, 4, 0}, true,
     {{kTurnovers, 1000}, {kShortening, 200}, {kNapkins, 1000}}},
    {"COOKIE", 0.99f, 'E', 5, kTreat, {2, 2, 0, 0}, true, {{kCookies, 1000}}},
    {"CATERING FEE", 25.00f, 'X', 0.05f, kFamily, {20, 0, 0, 0}, false, {}},
};
// clang-format on

// ---- Vendors and the accounting package -----------------------------------------------------

struct DemoVendor {
  const char* code;
  const char* name;
  const char* street;
  // Must end in the five characters of the ZIP code, which writeStorePayables() cuts off for an
  // alternate key.
  const char* city;
  const char* contact;
  // Written to both vendor files, which is how a store's vendor record is tied to the one in the
  // package.
  const char* lombCode;  // the vendor's number in the accounting package
  char terms;            // its default terms code there
};

const DemoVendor kVendors[] = {
    {"PYA", "PELHAM YARDS FOODS", "2200 DISTRIBUTION PKWY", "STRONGSVILLE, OH 44136", "RAY OKAFOR",
     "PEL1000", 'A'},
    {"MDC", "MEADOWCREST POULTRY", "15 FARM ROAD", "WOOSTER, OH 44691", "LINDA HALVERSEN",
     "MEA1000", 'C'},
    {"BKY", "SUNRISE BAKERY", "740 OVEN STREET", "PARMA, OH 44129", "TONY BRUNO", "SUN1000", 'B'},
    {"DRK", "RIVERBEND BOTTLING", "9 RIVERBEND DRIVE", "AKRON, OH 44308", "JANET COLE", "RIV1000",
     'A'},
    {"PRD", "GREENFIELD PRODUCE", "31 MARKET SQUARE", "ELYRIA, OH 44035", "SAM WHITLOCK", "GRE1000",
     'B'},
    {"CLN", "BRIGHTLINE SANITARY", "480 COMMERCE BLVD", "MEDINA, OH 44256", "ERIN DOYLE", "BRI1000",
     'A'},
};

struct DemoTerms {
  char code;
  const char* description;
  int discountPercent;
  int dueDays;
  int discountDays;
};

// Must run from A upwards without a gap, because writeStorePayables() uses the code minus 'A' as
// the index.
const DemoTerms kTerms[] = {
    {'A', "NET 30", 0, 30, 0},        {'B', "NET 10", 0, 10, 0},
    {'C', "2% 10 NET 30", 2, 30, 10}, {'D', "DUE ON RECEIPT", 0, 0, 0},
    {'E', "1% 15 NET 45", 1, 45, 15},
};

/// A ledger account: a four-digit main account and the department ("00" company-wide, else the
/// store's department), six characters in all.
struct DemoAccount {
  const char* main;
  const char* description;
  bool perStore;
};

const DemoAccount kAccounts[] = {
    {"1010", "CASH IN BANK", false},        {"1020", "CREDIT CARD CLEARING", false},
    {"1100", "CHANGE FUNDS", false},        {"2010", "ACCOUNTS PAYABLE", false},
    {"2210", "SALES TAX PAYABLE", false},   {"2250", "GIFT CARD LIABILITY", false},
    {"4010", "FOOD SALES", true},           {"4020", "BEVERAGE SALES", true},
    {"4910", "COUPONS & DISCOUNTS", true},  {"5010", "POULTRY PURCHASES", true},
    {"5020", "BREADING & SEASONING", true}, {"5030", "OIL & SHORTENING", true},
    {"5040", "PRODUCE PURCHASES", true},    {"5050", "DAIRY PURCHASES", true},
    {"5060", "BAKERY PURCHASES", true},     {"5070", "FROZEN SIDES", true},
    {"5080", "DRY GOODS PURCHASES", true},  {"5090", "BEVERAGE PURCHASES", true},
    {"5100", "CONDIMENTS & SAUCES", true},  {"5110", "PAPER & PACKAGING", true},
    {"5190", "PURCHASE TAX", true},         {"5195", "FREIGHT IN", true},
    {"6210", "CLEANING SUPPLIES", true},    {"6810", "PAID OUTS", true},
    {"6890", "CASH OVER/SHORT", true},
};

std::string accountNo(const DemoStore& s, const std::string& main) {
  // 1010 is company-wide and becomes 101000; 5010 is per store and becomes 501002 for store 002.
  // An unknown main account throws, so a slip in one of the tables stops the build instead of
  // writing a wrong account.
  for (const DemoAccount& a : kAccounts) {
    if (main == a.main) return main + (a.perStore ? s.department : "00");
  }
  throw RunError(err::kIllegalFunctionCall, 0, "no ledger account " + main);
}

/// Bucket accounts of the payables transfer: categories A..L, tax and freight.
const std::map<int, const char*> kBucketAccounts = {
    {1, "5010"},          {2, "5020"},
    {3, "5030"},          {4, "5040"},
    {5, "5050"},          {6, "5060"},
    {7, "5070"},          {8, "5080"},
    {9, "5090"},          {10, "5110"},
    {11, "6210"},         {12, "5100"},
    {kTaxBucket, "5190"}, {kFirstMiscBucket, "5195"},
};

// ---- Daily financial amounts ----------------------------------------------------------------
// Amount fields: 1 cash deposit and 2 credit cards (doubles), 3 gross and 4 net sales and
// 5 change fund (doubles, not transferred), 11 food sales, 12 beverage sales, 13 sales tax,
// 14 coupons, 15 paid outs, 16 cash over/short, 17 gift cards redeemed, 18 gift cards sold,
// 19 crew labor (not transferred). The transferred debits and credits of every day balance.

struct DemoAmount {
  // The amount's number in a financial day and, less one, the position of its definition among the
  // transfer accounts.
  int field;
  const char* description;
  char flag;  // "Y" = transferred
  char side;
  const char* account;  // main account, "" for none
};

const DemoAmount kAmounts[] = {
    {1, "CASH DEPOSIT", 'Y', 'D', "1010"},     {2, "CREDIT CARDS", 'Y', 'D', "1020"},
    {3, "GROSS SALES", 'N', 'C', ""},          {4, "NET SALES", 'N', 'C', ""},
    {5, "CHANGE FUND", 'N', 'D', "1100"},      {11, "FOOD SALES", 'Y', 'C', "4010"},
    {12, "BEVERAGE SALES", 'Y', 'C', "4020"},  {13, "SALES TAX", 'Y', 'C', "2210"},
    {14, "COUPONS", 'Y', 'D', "4910"},         {15, "PAID OUTS", 'Y', 'D', "6810"},
    {16, "CASH OVER/SHORT", 'Y', 'D', "6890"}, {17, "GIFT CARDS REDEEMED", 'Y', 'D', "2250"},
    {18, "GIFT CARDS SOLD", 'Y', 'C', "2250"}, {19, "CREW LABOR DOLLARS", 'N', 'D', ""},
};

// Thirteen periods of 28 days are 364 days, exactly 52 weeks, so the periods begin on the same
// weekday.
constexpr int kPeriodDays = 28;
constexpr int kPeriods = 13;
constexpr int kFiscalDays = kPeriodDays * kPeriods;
/// Days of the year already posted to the ledger: period 1 and three weeks of period 2.
constexpr int kPostedDays = kPeriodDays + 21;

/// The store's fiscal year: 13 four-week periods beginning on the payroll weekday, placed so
/// that today lies in the second week of period 3.
float fiscalYearStart(const DemoStore& s, float today) {
  const float week = weekStartOnOrBefore(today, payrollDecodeDay(s.payrollDigit));
  // 63 days are the two full periods (56 days) and the first week of the third. Today then has an
  // index from 63 to 69 in the year, while the first 49 days count as posted.
  return week - 63;
}

// ---- Invoices -------------------------------------------------------------------------------

struct DemoInvoice {
  int daysAgo;
  const char* vendor;
  const char* number;
  // D marks an invoice as transferred earlier; writeStorePayables() makes package transactions for
  // those and passes over the others.
  char status;
  // Bucket number and dollars before the store's scale is applied. Negative amounts are allowed,
  // as in the credit memo.
  std::vector<std::pair<int, double>> buckets;
  // Where the invoice yields no terms code from this text, the vendor's default terms are taken.
  const char* terms;
};

// clang-format off
const DemoInvoice kInvoices[] = {
    {13, "MDC", "458812", 'D', {{1, 1245.60}}, "Term C 2% 10 NET 30"},
    {11, "PYA", "1187734", 'D', {{8, 312.40}, {10, 288.15}, {11, 64.20}, {kTaxBucket, 4.65}}, ""},
    {9, "BKY", "20931", 'D', {{6, 96.00}}, "Term B NET 10"},
    {6, "MDC", "459530", 'U', {{1, 1318.80}}, "Term C 2% 10 NET 30"},
    {5, "PRD", "77120", 'U', {{4, 142.35}}, ""},
    {4, "PYA", "1188410", 'U', {{2, 186.50}, {3, 224.00}, {8, 98.70}, {10, 412.30}, {12, 77.85},
                                {kTaxBucket, 8.92}, {kFirstMiscBucket, 15.00}}, ""},
    {3, "DRK", "55017", 'U', {{9, 318.40}, {kTaxBucket, 22.29}}, "Term A NET 30"},
    {2, "BKY", "21044", 'U', {{6, 104.00}}, "Term B NET 10"},
    {1, "CLN", "9033", 'U', {{11, 86.40}, {kTaxBucket, 6.26}}, ""},
    {1, "PYA", "CM-2231", 'U', {{10, -45.10}}, ""},  // a credit memo for a damaged case
};
// clang-format on

// ---- Writing files --------------------------------------------------------------------------

Record zeroRecord(const Layout& layout) {
  // Starts from zero bytes, so a field the caller leaves out holds binary zeros and not blanks.
  return Record(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength), 0));
}

/// Writes `records` as records 1.. of a new file at `path`.
void writeRecords(const Layout& layout, const std::string& path,
                  const std::vector<Record>& records) {
  LayoutFile file(layout);
  file.open(path);
  // The vector counts from 0 and the file from 1, so element 0 becomes record 1. The tables rely
  // on this: their order is the record number that other files refer to.
  for (size_t i = 0; i < records.size(); ++i) file.write(static_cast<long>(i + 1), records[i]);
  file.close();
}

void writeRecords(const Installation& inst, const Layout& layout,
                  const std::vector<Record>& records) {
  // The file name comes from the layout and inst, so inst has to name the right store before the
  // call.
  writeRecords(layout, layoutFileName(layout, inst), records);
}

/// A new record-manager file of `layout` holding `records`, in the order given.
void writeRecordManagerFile(const Installation& inst, const Layout& layout,
                            const std::string& company, const std::vector<Record>& records) {
  const std::string path = lombFileName(inst, layout, company);
  // Creating and opening are separate steps, and a status other than kOk at any step throws, which
  // makes makeDemoInstallation() remove the whole directory.
  if (int st = bt::File::create(path, recordManagerFileSpec(layout), false); st != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0,
                   "cannot create " + path + ": status " + std::to_string(st));
  std::unique_ptr<bt::File> file;
  if (int st = bt::File::open(path, false, &file); st != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0,
                   "cannot open " + path + ": status " + std::to_string(st));
  for (const Record& r : records) {
    // A view of the record's bytes, without a copy; it is valid because r outlives the insert.
    const std::string_view bytes(reinterpret_cast<const char*>(r.bytes().data()), r.bytes().size());
    if (int st = file->insert(bytes, 0); st != bt::status::kOk)
      throw RunError(err::kDeviceIoError, 0,
                     "cannot add to " + path + ": status " + std::to_string(st));
  }
}

// ---- The installation -----------------------------------------------------------------------

class Installer {
 public:
  // The two folder paths end in a slash because file names are appended to them directly, while
  // root_ has none and gets one where it is used. The store number is empty until make() sets it.
  Installer(const std::string& root, float today)
      : root_(root), today_(today), inst_{root + "/data/", root + "/acct/", ""} {}

  void make() {
    writeShared();
    for (const DemoStore& s : kStores) {
      // Set before the writers run, since they pass inst_ on to find their file names. Payables
      // come after the store's own files because they read the invoice file back.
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
    // The two lists grow together, so record n of both files belongs to the same store.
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
      // Hour index 11 covers the hour that begins at 10:00, so the text is 10.
      r.rec.setText(f::FirstHour, dates::zeroPadded(kFirstOpenHour - 1, 2));
      for (int i = 0; i < 12; ++i) r.rec.setNum(f::Value1 + i, 0);
      stores.push_back(r.rec);

      Record p(storeParamsLayout());
      // The parameter file holds the store number as a number: 001 becomes 1.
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
    // These steps share nothing but inst_, the constant tables and the repeatable calculations;
    // none reads a file another one wrote. The prep tasks are the same for both stores and take no
    // argument.
    writeHistoryAndProjection(s);
    writeLaborSetup(s);
    writeSalesAndRecipes(s);
    writeInventory(s);
    writePrepTasks();
    writeRingsAndFryer(s);
    writeFinancial(s);
    writeInvoices(s);
  }

  void writeHistoryAndProjection(const DemoStore& s) {
    std::vector<Record> history;
    // Pushed in weekday order, so the record number is the weekday, 1 = Friday.
    for (int d = 1; d <= 7; ++d) history.push_back(historyDay(s, d).rec);
    writeRecords(inst_, volumeHistoryLayout(), history);

    // Two weeks on file, the current payroll week (week 3) and the next one (week 4), made as
    // the projection update makes them: averages copied from the history, AVG and PROJ the
    // history totals. The manager has raised this Saturday's averages for a local event and
    // next Friday's a little, so those two days project more than their average.
    const int payroll = payrollDecodeDay(s.payrollDigit);
    const float week3 = weekStartOnOrBefore(today_, payroll);
    // Room for four weeks of seven days; weeks 1 and 2 keep the empty day because only weeks 3 and
    // 4 are filled.
    std::vector<Record> averages(28, HourlyVolumes().rec);
    for (int week = 3; week <= 4; ++week) {
      for (int d = 1; d <= 7; ++d) {
        HourlyVolumes day = historyDay(s, d);
        const double raise = (week == 3 && d == 2) ? 1.06 : (week == 4 && d == 1) ? 1.04 : 1.0;
        // Days without a raise are copied as they are, so they match the history exactly.
        if (raise != 1.0) {
          for (int h = 1; h <= 24; ++h) {
            // Dollars and transactions rise by the same factor, so the check average holds up to
            // rounding.
            day.setDollars(h, static_cast<float>(roundTo(day.dollars(h) * raise, 0.01)));
            day.setTrans(h, std::round(day.trans(h) * raise));
          }
        }
        averages[static_cast<size_t>(averagesRecordNo(week, d) - 1)] = day.rec;
      }
    }
    writeRecords(inst_, averagesLayout(), averages);

    const SystemDefinitions defs = definitions(s);
    // In the order A, B, C, which the index chosen below depends on.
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
        // From the unraised history, while PROJ comes from the averages on file; the two differ
        // only on the raised Saturday and Friday.
        day.setAvg(static_cast<float>(historyDay(s, d).dayVolume(s.volumeMeasure)));
        day.setProj(static_cast<float>(avg.dayVolume(s.volumeMeasure)));
        day.setMgr(d <= 3 ? 14 : 12);
        // The labor projection has already been run for the current week.
        if (week == 3) {
          for (int h = kFirstOpenHour; h <= kLastOpenHour; ++h) {
            day.setHourSales(h, avg.dollars(h));
            // The staffing tables are in the store's own measure, so the volume looked up in them
            // must be as well, although the hour's sales are kept in dollars.
            const double volume = s.volumeMeasure == 'T' ? avg.trans(h) : avg.dollars(h);
            const LaborTableId id = defs.tableForHour(h);
            const LaborTable& t = tables[id == LaborTableId::A ? 0 : id == LaborTableId::B ? 1 : 2];
            // A hundred times the number of people: seven people on duty are passed as 700.
            day.setHourLabor(h, 100.0 * staffFor(t, volume));
          }
        }
        days[static_cast<size_t>(projectionRecordNo(week, line) - 1)] = day.rec;
      }
    }
    writeRecords(inst_, weeklyProjectionLayout(), days);
  }

  // Finds the first row whose limit reaches the volume and adds up its four stations. In a dollar
  // store the limits are 1, 60, 120 and so on, so $100 takes the row of 120 and no sales take row
  // 1.
  static int staffFor(const LaborTable& t, double volume) {
    for (int r = 1; r <= kEditedTableRows; ++r) {
      if (t.rowLimit(r) >= volume) {
        int people = 0;
        for (int k = 1; k <= 4; ++k) people += t.staff(r, k);
        return people;
      }
    }
    // Above the last limit the last row applies. The second call asks for exactly that limit and
    // so finds a row, which ends the recursion.
    return staffFor(t, t.rowLimit(kEditedTableRows));
  }

  static SystemDefinitions definitions(const DemoStore& s) {
    SystemDefinitions defs = emptyDefinitions();
    namespace f = sysdef_field;
    defs.rec.setNum(f::WorkStationCount, 4);
    const char* stations[] = {"FRONT COUNTER", "DRIVE THRU", "COOK / FRYER", "PREP / SANDWICH"};
    for (int k = 0; k < 4; ++k) defs.rec.setText(f::WorkStationName1 + k, stations[k]);
    // Hour indexes, inclusive: 11 to 16 here and 22 to 24 for table C. No range is given for table
    // B; hours 17 to 21 lie in neither.
    defs.rec.setNum(f::TableABegin, kFirstOpenHour);  // lunch, 10:00 to 16:00
    defs.rec.setNum(f::TableAEnd, kLastLunchHour);
    defs.rec.setText(f::VolumeMeasure, std::string(1, s.volumeMeasure));
    defs.rec.setNum(f::CrewRate, s.crewRate);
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
    // Lunch crews are reckoned 10 % faster. At 63 transactions an hour and a drive-through share
    // of 0.56, table B comes to 3, 2, 3 and 2 people and table A to 2, 2, 3 and 2.
    const double pace = id == LaborTableId::A ? 1.1 : 1.0;
    // A limit of 1 catches the hours without sales; the staff of this row stays at the zero the
    // empty table began with.
    t.setRowLimit(1, 1);
    for (int r = 2; r <= kEditedTableRows; ++r) {
      const double limit = dollars ? 60.0 * (r - 1) : 7.0 * (r - 1);
      // The staffing formulas below count transactions, so dollars are converted at $9.50 a check:
      // $60 are about 6.3 transactions.
      const double trans = dollars ? limit / 9.5 : limit;  // transactions an hour
      t.setRowLimit(r, limit);
      t.setStaff(r, 1, std::max(1.0, std::ceil(trans / (30 * pace))));
      t.setStaff(r, 2, std::max(1.0, std::ceil(trans * s.driveShare / (20 * pace))));
      t.setStaff(r, 3, std::max(1.0, std::ceil(trans / (25 * pace))));
      t.setStaff(r, 4, std::ceil(trans / (45 * pace)) + (id == LaborTableId::C ? 1 : 0));
    }
    return t;
  }

  void writeLaborSetup(const DemoStore& s) {
    // The record order is fixed: tables A and B are records 1 and 2, the definitions record 3 and
    // table C record 4.
    writeRecords(inst_, systemDefinitionsLayout(),
                 {laborTable(s, LaborTableId::A).rec, laborTable(s, LaborTableId::B).rec,
                  definitions(s).rec, laborTable(s, LaborTableId::C).rec});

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
        // Read, changed and written back whole, so the training tasks filled in above keep their
        // other values.
        HoursLine line = records[static_cast<size_t>(r - 1)].line(n);
        line.people = 1;
        records[static_cast<size_t>(r - 1)].setLine(n, line);
      }
    }
    std::vector<Record> hours;
    for (const HoursRecord& r : records) hours.push_back(r.rec);
    writeRecords(inst_, fixedHoursLayout(), hours);

    // Labor standards: station 2 is the drive-through, staffed from 12 drive-through
    // transactions an hour.
    const float standards[7][3] = {
        {s.efficiency, 0, 0}, {0, 20, 1}, {1, 12, 1}, {0, 6, 1}, {0, 3, 0}, {0, 0, 0}, {0, 0, 0}};
    std::vector<Record> labstd;
    for (const auto& row : standards) {
      Record r = zeroRecord(laborStandardsLayout());
      for (int i = 0; i < 3; ++i) r.setNum(i, row[i]);
      labstd.push_back(r);
    }
    // This file lies in the root directory and not in the data folder, so its path is put together
    // here instead of coming from the layout.
    writeRecords(laborStandardsLayout(), root_ + "/labstd." + s.storeNo, labstd);
  }

  /// The file's product mix of item j on weekday d: per 100 transactions, or per $100 where the
  /// store projects dollars.
  static double fileMix(const DemoStore& s, size_t j, int d) {
    // Seven numbers per item: item 0 uses 1 to 7 and item 1 uses 8 to 14, so no two pairs of item
    // and weekday share a seed within a store.
    Variation v(s.seed * 131 + j * 7 + static_cast<uint64_t>(d));
    double mix = kSales[j].mix *
                 kProfile[static_cast<size_t>(kSales[j].profile)][static_cast<size_t>(d)] *
                 v.around(1, 0.03);
    // Units per 100 transactions divided by dollars per transaction give units per $100: 9 meals
    // at an average check of $9.00 become 1.
    if (s.volumeMeasure != 'T') mix /= averageCheck(s);
    return roundTo(mix, 0.001);
  }

  static double averageCheck(const DemoStore& s) {
    // Adds up the week before dividing, so busy days weigh more than quiet ones.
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
      // The number the recipe will get when it is added further down, so this line has to come
      // before that. Items without a recipe don't use up a number.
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

  // Works for the three recipe files because they share the numbers of the ingredient and quantity
  // fields. Lines not filled stay zero. More lines than the record has room for would run on into
  // the following fields, hence the check.
  static Record ingredientRecord(const Layout& layout, const std::vector<Line>& lines) {
    if (lines.size() > static_cast<size_t>(recipe::kLines))
      throw RunError(err::kIllegalFunctionCall, 0, "a recipe of more than 20 lines");
    Record r = zeroRecord(layout);
    for (size_t e = 0; e < lines.size(); ++e) {
      r.setNum(recipe::kIngredient1 + static_cast<int>(e), lines[e].ingredient);
      r.setNum(recipe::kQuantity1 + static_cast<int>(e), lines[e].thousandths);
    }
    return r;
  }

  /// The usage of a standard week (the volume history's seven days) in counting units per
  /// inventory item, through recipes, sub-recipes and batch recipes, as the order projection
  /// works it out.
  static std::array<double, kItemCount + 1> weeklyUsage(const DemoStore& s) {
    // Arrays are indexed by item or sub-recipe number, so entry 0 is unused. Sub-recipe portions
    // and batch-made items are collected first and broken down after the sales loop, when their
    // totals are known.
    std::array<double, kItemCount + 1> usage{}, batchUsage{};
    std::array<double, std::size(kSubRecipes) + 1> subUsage{};
    auto ratio = [](int k) {
      // A missing factor counts as 1 so that the divisions below can't divide by zero.
      const float r = kItems[static_cast<size_t>(k - 1)].servingsPerCount;
      return r > 0 ? r : 1.0f;
    };
    auto batchMade = [](int k) {
      return std::any_of(std::begin(kBatches), std::end(kBatches),
                         [k](const DemoBatch& b) { return b.produced == k; });
    };
    for (int d = 1; d <= 7; ++d) {
      // In hundreds, because the product mix is stated per 100 transactions or per $100.
      const double volume = historyDay(s, d).dayVolume(s.volumeMeasure) / 100;
      for (size_t j = 0; j < std::size(kSales); ++j) {
        // Uses the rounded mix that is also written to the sales file, so usage and file agree.
        const double sold = fileMix(s, j, d) * volume;
        for (const Line& l : kSales[j].recipe) {
          const double q = l.thousandths / 1000.0;
          if (l.ingredient < 0) {
            // Portions of the sub-recipe, not yet units of stock.
            subUsage[static_cast<size_t>(-l.ingredient)] += sold * q;
          } else if (batchMade(l.ingredient)) {
            // Stays in serving units, since the batch formula below divides by the conversion
            // factor itself.
            batchUsage[static_cast<size_t>(l.ingredient)] += sold * q;
          } else {
            // Straight to counting units: 100 orders of fries at 4 OZ use 100 / 16 * 4 = 25 LB.
            usage[static_cast<size_t>(l.ingredient)] += sold / ratio(l.ingredient) * q;
          }
        }
      }
    }
    // One level deep: the lines of a sub-recipe are taken as plain items, so a sub-recipe must not
    // refer to another one or to a batch-made item. 100 original pieces use 100 / 2.9 = 34.5 LB of
    // chicken.
    for (size_t sub = 1; sub < subUsage.size(); ++sub) {
      for (const Line& l : kSubRecipes[sub - 1].lines)
        usage[static_cast<size_t>(l.ingredient)] +=
            l.thousandths * subUsage[sub] / 1000 / ratio(l.ingredient);
    }
    // 2400 OZ of mashed potatoes are 150 LB or 10 batches of 15 LB: 3000 * 2400 / (16 * 15 * 1000)
    // = 30 LB of flakes. The result is added, because sugar and buttermilk are used elsewhere too.
    for (const DemoBatch& b : kBatches) {
      const double made = batchUsage[static_cast<size_t>(b.produced)];
      for (const Line& l : b.lines)
        usage[static_cast<size_t>(l.ingredient)] +=
            l.thousandths * made / (ratio(b.produced) * b.yield * 1000);
      usage[static_cast<size_t>(b.produced)] =
          made / ratio(b.produced);  // what the prep line makes
    }
    // Comes last so that the fixed weekly figure wins over whatever the recipes gave.
    for (const DemoItem& item : kItems) {
      if (item.usageReplacement > 0) usage[static_cast<size_t>(item.id)] = item.usageReplacement;
    }
    return usage;
  }

  void writeInventory(const DemoStore& s) {
    const auto usage = weeklyUsage(s);
    // One generator serves the whole run, so adding or moving an item changes the counts of those
    // after it.
    Variation v(s.seed * 17 + 3);
    std::vector<Record> items;
    for (size_t i = 0; i < std::size(kItems); ++i) {
      const DemoItem& entry = kItems[i];
      // The position in the table becomes the record number, and recipes refer to it by id, so the
      // two must not drift apart.
      if (entry.id != static_cast<int>(i + 1))
        throw RunError(err::kIllegalFunctionCall, 0, "inventory table out of order");
      InventoryItem item = newBlankItem();
      namespace f = item_field;
      item.rec.setText(f::Description, entry.description);
      for (int slot = 0; slot < 3; ++slot) {
        const VendorSlot& vs = entry.slots[static_cast<size_t>(slot)];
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
      // Items used at 20 units a week or more are counted in whole units, slower ones in tenths.
      const double step = week >= 20 ? 1 : 0.1;
      // Opening stock is 0.42 to 0.78 of a week's usage for bought goods and a tenth of that for
      // goods made in the store.
      double begin = roundTo(week * v.around(bought ? 0.6 : 0.06, 0.3), step);
      // From the older block to the newer, because the ending count of one is the beginning count
      // of the next.
      for (int block = 2; block >= 1; --block) {
        // The current block covers six of the seven days, the older one a full week varied by 5 %.
        const double used = block == 1 ? week * 6 / 7 : week * v.around(1, 0.05);
        // Part of the opening stock, 40 %, is counted against the need and the rest is kept as
        // reserve. Used 100, begin 60 and packs of 40: (100 - 24) / 40 = 1.9, so two packs, 80
        // units, arrive.
        const double received = bought ? pack * std::ceil(std::max(0.0, used - begin * 0.4) / pack)
                                       : roundTo(used, step);
        // Around 1.2 % of usage, between 0.6 % and 1.8 %.
        const double waste = roundTo(used * v.around(0.012, 0.5), step);
        // The book balance, off by up to 2 % of usage as a real count would be, and never below
        // zero. With the figures above and 1 wasted: 60 + 80 - 100 - 1 = 39, give or take 2.
        const double end = std::max(
            0.0, roundTo(begin + received - used - waste + used * 0.02 * (2 * v.next() - 1), step));
        item.setCountValue(block, CountRole::BeginCount, static_cast<float>(begin));
        item.setCountValue(block, CountRole::Usage, static_cast<float>(roundTo(used, 0.01)));
        item.setCountValue(block, CountRole::Received, static_cast<float>(received));
        item.setCountValue(block, CountRole::FinishedWaste, static_cast<float>(waste));
        // The older block is complete by definition. In the current one about one item in ten has
        // no ending count yet, shown by kMissingCount and not by 0, which would be a real count.
        const bool counted = block == 2 || v.next() >= 0.1;
        item.setCountValue(block, CountRole::EndCount,
                           counted ? static_cast<float>(end) : kMissingCount);
        begin = end;
      }
      // About 15 % of the bought items have 1 or 2 on order; no number is drawn for store-made
      // items, as the test stops early.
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
    // The base figures are per $100. For a store measured in transactions the average check turns
    // them into a figure per 100 transactions: 2.0 LB * 1.1 * $9.00 = 19.8 LB.
    const double perVolume = s.volumeMeasure == 'T' ? averageCheck(s) : 1.0;
    return static_cast<float>(roundTo(perHundredDollars * weekend * perVolume, 0.01));
  }

  void writePrepTasks() {
    struct Task {
      Inv item;
      const char* name;
      // For the four items made in batches this equals the yield in kBatches, so change the two
      // together.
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
    long salesCents;
    double trans;
  };

  static DayTrade dayTrade(const DemoStore& s, float dayNo) {
    // Seeded by date, so the register rings and the financial days, which both call this, show the
    // same sales for the same day.
    Variation v(s.seed * 7919 + static_cast<uint64_t>(dayNo));
    const HourlyVolumes h = historyDay(s, dates::weekday(dayNo));
    // One factor moves sales and transactions together by up to 8 %; the second draw lets
    // transactions stray another 2 % so that the average check varies a little.
    const double f = v.around(1, 0.08);
    return {centsOf(h.dayDollars() * f), std::round(h.dayTrans() * v.around(f, 0.02))};
  }

  void writeRingsAndFryer(const DemoStore& s) {
    // The register rings of the last 62 days, oldest first.
    std::vector<Record> rings;
    // Counts down so that the oldest day is record 1 and yesterday the last. Today has no ring.
    for (long n = kRingDays; n >= 1; --n) {
      const float dayNo = today_ - static_cast<float>(n);
      const DayTrade t = dayTrade(s, dayNo);
      Variation v(s.seed * 104729 + static_cast<uint64_t>(dayNo));
      const double sales = dollarsOf(t.salesCents);
      // Rounded to cents before it is used further, so that net sales equal gross sales less the
      // coupons on file.
      const double coupons = dollarsOf(centsOf(sales * 0.015));
      const double tax = dollarsOf(centsOf(sales * 0.0725));
      // Whole transactions near the store's drive-through share; drive-through sales below take
      // the same proportion of the day's dollars.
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
      r.setNum(28, dollarsOf(centsOf(sales * drive / t.trans)));  // drive-through sales
      rings.push_back(r);
    }
    writeRecords(inst_, registerRingLayout(), rings);

    // Pieces per transaction in each half hour: fewer at lunch, when sandwiches sell.
    std::vector<Record> fryer;
    for (int k = 1; k <= fryer::kSlots; ++k) {
      Record r = zeroRecord(fryerAveragesLayout());
      const int h = fryer::slotHourIndex(k);
      // Slots in closed hours keep their zeros.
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
      // Whole-number division from index 0: index 63, the first day of the current week, gives
      // period 3 and week 10.
      day.rec.setNum(f::kPeriod, 1 + i / kPeriodDays);
      day.rec.setNum(f::kWeek, 1 + i / 7);
      // Closed days carry a blank, the current day "A", the days still to come "N": the status
      // ascends along the file as the transfer's search for the current day needs.
      day.rec.setText(f::kDayStatus, dayNo < today_ ? " " : dayNo == today_ ? "A" : "N");
      // The first 49 days carry the mark; the closed days after them are left unmarked.
      day.setTransferMark(i < kPostedDays ? 'P' : ' ');
      // The current day has amounts too; later days are given none.
      if (dayNo <= today_) dayAmounts(s, dayNo, day);
      days.push_back(day.rec);
    }
    writeRecords(inst_, dailyFinancialLayout(), days);

    // Made at full size first, because the amount numbers have gaps (5 is followed by 11); the
    // records between stay as the layout creates them.
    std::vector<Record> defs(transfer_accounts::kRecords, Record(transferAccountLayout()));
    for (const DemoAmount& a : kAmounts) {
      Record& r = defs[static_cast<size_t>(a.field - 1)];
      r.setText(transfer_accounts::kDescription, a.description);
      r.setText(transfer_accounts::kTransferFlag, std::string(1, a.flag));
      r.setText(transfer_accounts::kSide, std::string(1, a.side));
      r.setText(transfer_accounts::kAccount, *a.account ? accountNo(s, a.account) : "");
    }
    writeRecords(inst_, transferAccountLayout(), defs);
  }

  /// The day's amounts in whole cents; the transferred debits (cash, cards, coupons, paid outs,
  /// over/short, gift cards redeemed) equal the credits (food, beverages, tax, gift cards sold).
  static void dayAmounts(const DemoStore& s, float dayNo, FinancialDay& day) {
    Variation v(s.seed * 6151 + static_cast<uint64_t>(dayNo));
    const DayTrade t = dayTrade(s, dayNo);
    // Beverages take what food leaves, so the two add up to the day's sales to the cent.
    const long food = std::lround(t.salesCents * v.around(0.82, 0.02));
    const long beverage = t.salesCents - food;
    const long tax = std::lround(t.salesCents * 0.0725);
    const long coupons = std::lround(t.salesCents * v.around(0.015, 0.4));
    // Sold on about one day in four, in steps of $25 up to $100.
    const long giftSold = v.next() < 0.25 ? 2500 * v.between(1, 4) : 0;
    const long giftRedeemed = v.next() < 0.4 ? v.between(500, 4500) : 0;
    const long paidOuts = v.next() < 0.3 ? v.between(850, 4200) : 0;
    const long overShort = v.next() < 0.6 ? v.between(-350, 350) : 0;
    const long cards = std::lround((t.salesCents + tax) * v.around(0.58, 0.06));
    // The balancing amount. Sales of 100000 cents, tax 7250, cards 62000 and coupons 1500 leave
    // 43750; the debits 43750 + 62000 + 1500 then equal the credits 107250. Working in whole cents
    // keeps rounding from upsetting this.
    const long deposit =
        food + beverage + tax + giftSold - cards - coupons - paidOuts - overShort - giftRedeemed;
    const std::pair<int, long> amounts[] = {
        {1, deposit},      {2, cards},
        {3, t.salesCents}, {4, t.salesCents - coupons},
        {5, 40000},        {11, food},
        {12, beverage},    {13, tax},
        {14, coupons},     {15, paidOuts},
        {16, overShort},   {17, giftRedeemed},
        {18, giftSold},    {19, std::lround(t.salesCents * v.around(0.19, 0.1))},
    };
    // Converted to dollars at the last moment, after the balance is settled.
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
        // Scaled and rounded bucket by bucket, and the total is added up from the rounded cents,
        // so it equals the sum of the buckets. In store 002, 1245.60 * 0.82 = 1021.392 becomes
        // 1021.39.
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
    // The first store keeps the table's numbers, and so does a number that begins with a letter,
    // such as CM-2231, which can't be added to. Otherwise 458812 becomes 459123.
    if (std::string(s.storeNo) == kStores[0].storeNo || number.empty() ||
        !std::isdigit(static_cast<unsigned char>(number[0])))
      return number;
    return std::to_string(std::stol(number) + 311);
  }

  // -- The accounting package --

  void writeStorePayables(const DemoStore& s) {
    const std::string company = s.payablesCompany;

    std::vector<Record> vendors;
    for (const DemoVendor& v : kVendors) {
      Record r(apVendorLayout());
      r.setText(ap_vendor::kVendorCode, v.lombCode);
      r.setText(ap_vendor::kVendorName, v.name);
      r.setText(ap_vendor::kAltKey3, std::string(v.name).substr(0, 10));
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
      // The last two characters, the department that accountNo() appended.
      r.setText(gl_account::kDepartment, number.substr(4));
      accounts.push_back(r);
    }
    writeRecordManagerFile(inst_, glAccountLayout(), company, accounts);

    // The invoices transferred before: their transactions and distribution lines.
    std::vector<Record> transactions, lines;
    // Counts up once per transferred invoice. Store 001 has three, so 1043 to 1045 are used and
    // 1046 goes into the control record as the next number.
    long number = s.firstTransaction;
    // Read back from the file and not from the table, so that scaled amounts and changed numbers
    // carry over as they were written.
    LayoutFile invoices(invoiceLayout());
    invoices.open(inst_);
    for (long n = 1; n <= invoiceCount(invoices); ++n) {
      const Invoice inv(invoices.read(n));
      if (inv.status() != 'D') continue;
      const DemoVendor& vendor = demoVendor(inv.vendorNo());
      const char termsCode = inv.termsCode().value_or(vendor.terms);
      // Needs a code from A to E; the code comes from the invoice or, failing that, from the
      // vendor.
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
      // Counted from the invoice date: terms C put the due date 30 days and the discount date 10
      // days after it.
      t.dueDate = mmddyy(invoiceDay + static_cast<float>(terms.dueDays));
      t.discount = dollarsOf(centsOf(inv.total())) * terms.discountPercent / 100;
      t.discountDate = mmddyy(invoiceDay + static_cast<float>(terms.discountDays));
      transactions.push_back(ApTransaction::build(t).rec);
      int line = 0;
      for (int b = 1; b <= kInvoiceBuckets; ++b) {
        if (inv.bucket(b) == 0) continue;
        Record dist = ApDistribution::build(number, ++line, accountNo(s, kBucketAccounts.at(b)),
                                            dollarsOf(centsOf(inv.bucket(b))))
                          .rec;
        lines.push_back(dist);
      }
      ++number;
    }
    invoices.close();
    writeRecordManagerFile(inst_, apTransactionLayout(), company, transactions);
    writeRecordManagerFile(inst_, apDistributionLayout(), company, lines);

    ApControl control{Record(apControlLayout())};
    control.rec.setText(ap_control::kText1, kCompanyName);
    control.rec.setText(ap_control::kText2, kCompanyStreet);
    control.rec.setText(ap_control::kText3, kCompanyCity);
    control.rec.setText(ap_control::kText4, std::string("STORE ") + s.storeNo + " " + s.name);
    control.rec.setText(ap_control::kLedgerDistribution, "Y");
    control.setNextTransactionNo(number);
    control.rec.setText(ap_control::kDepartmentFilter, "N");
    writeApControl(inst_, company, control);

    LayoutFile terms = openApTermsFile(inst_, company);
    LayoutFile copy = openTermsCopy(inst_);
    for (const DemoTerms& t : kTerms) {
      Record r(apTermsLayout());
      r.setText(ap_terms::kTermsCode, std::string(1, t.code));
      r.setText(ap_terms::kDescription, t.description);
      // The two-character fields take the digits themselves: a number's printed form has a
      // leading blank, which would leave " 3" of 30 days.
      r.setText(ap_terms::kDiscountPercent, std::to_string(t.discountPercent));
      r.setText(ap_terms::kDueDays, std::to_string(t.dueDays));
      r.setText(ap_terms::kUnread29, t.discountDays ? std::to_string(t.discountDays) : "");
      // Both files get the same entry under the same record number, so a code finds its terms in
      // either.
      terms.write(termsRecordOf(t.code), r);
      writeTermsCopy(copy, termsRecordOf(t.code), ApTerms(r));
    }
    terms.close();
    copy.close();

    // Starts with no account for the full list, then fills in the buckets that have one; bucket 1
    // is element 0.
    std::vector<std::string> list(kTransferAccounts, kNoTransferAccount);
    for (const auto& [bucket, main] : kBucketAccounts)
      list[static_cast<size_t>(bucket - 1)] = accountNo(s, main);
    writeTransferAccountList(inst_, list);
  }

  static const DemoVendor& demoVendor(const std::string& code) {
    // An unknown code throws instead of falling back on some vendor.
    for (const DemoVendor& v : kVendors) {
      if (code == v.code) return v;
    }
    throw RunError(err::kIllegalFunctionCall, 0, "no vendor " + code);
  }

  // Reverses mmddyy(): characters 4 and 5 are the year, which fullYear() completes, 0 and 1 the
  // month, 2 and 3 the day. The text must be six digits.
  static float dayOfMmddyy(const std::string& d) {
    return dates::dayNumber(dates::fullYear(std::stoi(d.substr(4, 2))), std::stoi(d.substr(0, 2)),
                            std::stoi(d.substr(2, 2)));
  }

  /// The ledger's control files (both stores post as company "01", each under its ledger
  /// user) and the empty batch work files.
  void writeLedgerControl() {
    GlCompanyControlFile company = openGlCompanyControlFile(inst_);
    GlCompanyControl control{Record(glCompanyControlLayout())};
    control.setLastUser(kStores[0].glUser);
    control.setUnposted('0');
    company.write(glCompanyRecordNo(kLedgerCompany), control);
    company.close();

    for (const DemoStore& s : kStores) {
      // One file per ledger user, written as a single record, so the last batch number is kept
      // apart for the two stores.
      GlUserControlFile file = openGlUserControlFile(inst_, s.glUser);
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

    // Opened and emptied so that both work files exist without entries.
    GlBatchHeaderFile header = openGlBatchHeaderFile(inst_, kLedgerCompany);
    emptyBatchHeaderFile(header);
    header.close();
    GlBatchDetailFile detail = openGlBatchDetailFile(inst_, kLedgerCompany);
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
    };
    std::string out;
    // A row reads 4,"Key value not found" with a carriage return and line feed at the end.
    for (const auto& [status, text] : texts)
      out += std::to_string(status) + ",\"" + text + "\"\r\n";
    out += "99,\"Not Found\"\r\n";
    writeWholeFile(root_ + "/" + kBtrieveErrorsFile, out);
  }

  std::string root_;
  // Fixed when the installer is made, so that dates in different files agree even if midnight
  // passes during the run.
  float today_;
  Installation inst_;  // the demo's folders; the store of the files being written
};

/// The common block the main menu starts with: store 001, blue screen, cyan windows.
CommonBlock demoCommonBlock(const std::string& dir, const std::string& progPath) {
  CommonBlock cb;
  cb.MenuStarted = 2;
  // The length is given because the text begins with a zero byte, at which a plain C string would
  // end.
  cb.KeyExit = std::string("\0;", 2);
  cb.KeyHelp = std::string("\0<", 2);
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
  // Two blanks, then number, dash and name, as in 001-MAPLE AVENUE.
  cb.StoreName = std::string("  ") + kStores[0].storeNo + "-" + kStores[0].name;
  cb.StoreRec = 1;
  // Compressed print: pica then condensed before a report; condensed off and pica after it.
  cb.PrinterCodes = "\x1BP\x0F\x12\x1BP";
  cb.OptionFlags = "     ";
  return cb;
}

}  // namespace

std::string executableDirectory() {
  std::error_code ec;
  // On Linux this link points to the running program's file. The error code overload is used so
  // that a failure is reported as a RunError.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    throw RunError(err::kPathNotFound, 0, "cannot find the program directory: " + ec.message());
  return exe.parent_path().string() + "/";
}

bool makeDemoInstallation(const std::string& dirText, const std::string& progPath,
                          std::string* why) {
  fs::path dir = fs::absolute(fs::path(dirText)).lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();  // "demo/" names the directory "demo"
  std::error_code ec;
  // Looks at the name itself without following a link, so a link that leads nowhere also counts as
  // existing and is left alone.
  if (fs::symlink_status(dir, ec).type() != fs::file_type::not_found) {
    // The caller may pass null when it doesn't want the reason.
    if (why)
      *why =
          dir.string() + " already exists; the demo installation is only made in a new directory";
    return false;
  }
  const float today = systemDay();
  // Missing parent directories are created first, since the temporary directory is made beside the
  // target.
  fs::create_directories(dir.parent_path());

  // Built under a temporary name beside DIR and renamed into place at the end.
  std::string pattern =
      (dir.parent_path() / ("." + dir.filename().string() + ".partial-XXXXXX")).string();
  // mkdtemp replaces the X characters in the text itself, so pattern holds the real name only
  // afterwards. Being in the same parent directory, it can later be renamed without copying.
  if (::mkdtemp(pattern.data()) == nullptr)
    throwOsError(errno, "cannot make a directory beside " + dir.string());
  const std::string building = pattern;
  try {
    for (const char* sub : {"data", "acct", "print"})
      fs::create_directory(fs::path(building) / sub);
    Installer(building, today).make();
    // Closes whatever the writers left open before the directory is renamed.
    closeAllFiles();
    // Given the final directory, because these paths are used after the rename, while the file
    // itself is saved under the temporary name.
    demoCommonBlock(dir.string(), progPath).save(building + "/COMMON.BLK");
    writeWholeFile(building + "/print/PRINTER.PRN", "");
    // The last step: until it succeeds nothing exists under the requested name, so a failed run
    // doesn't block the next one.
    fs::rename(building, dir);
  } catch (...) {
    // The error code keeps a failed clean-up from throwing and hiding the original error, which is
    // then passed on.
    fs::remove_all(building, ec);
    throw;
  }
  return true;
}

}  // namespace kv::demo
