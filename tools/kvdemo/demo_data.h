// The demo installation's data: the two stores, their trade pattern, the inventory items,
// recipes and sales items, the vendors and the accounting package's accounts and terms, the
// daily financial amounts and the invoices. The installer (demo_installation.cpp) writes the
// files from these tables; a change to what the demo holds is made here.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/labor.h"
#include "formats/payables.h"

namespace kv::demo {

// ---- The two stores -------------------------------------------------------------------------

struct DemoStore {
  const char* storeNo;
  const char* name;
  const char* street;
  const char* city;
  const char* phone;
  const char* glUser;           // the ledger user number (store control file, offset 7)
  const char* payablesCompany;  // the payables company code (store control file, offset 10)
  const char* department;       // the store's department in the ledger account numbers
  char volumeMeasure;           // "D" dollars or "T" transactions
  int payrollDigit;             // store parameter digit: 3 = Monday, 0 = Friday
  double scale;                 // size of the store against the standard hourly pattern
  float crewRate;
  float efficiency;
  double driveShare;  // drive-through share of the transactions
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
constexpr int kLastOpenHour = 23;
constexpr int kLastLunchHour = 16;
constexpr std::array<int, 25> kBaseTrans = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 12, 38,
                                            62, 40, 22, 18, 26, 45, 58, 42, 25, 14, 7, 0};
constexpr std::array<double, 25> kBaseCheck = {
    0,    0,    0,    0,    0,    0,     0,     0,     0,    0,    0,    8.45, 8.70,
    8.90, 8.60, 7.90, 7.60, 9.40, 10.30, 10.60, 10.10, 9.20, 8.10, 7.30, 0};
// Weekday 1 = Friday .. 7 = Thursday: weekends are busy at dinner, Sunday after church.
constexpr std::array<double, 8> kLunchFactor = {0, 1.10, 1.05, 1.20, 0.90, 0.92, 0.95, 0.98};
constexpr std::array<double, 8> kDinnerFactor = {0, 1.30, 1.35, 1.15, 0.82, 0.85, 0.90, 0.95};

// ---- Inventory items ------------------------------------------------------------------------

// clang-format off
enum Inv : int {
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
  const char* vendor = nullptr;
  const char* stockNo = "";
  float price = 0;          // per purchase unit
  const char* unit = "CS";  // purchase unit
  float pack = 1;           // counting units in a purchase unit
};

struct DemoItem {
  Inv id;
  const char* description;
  char category;
  const char* countingUnit;
  const char* servingUnit;
  float servingsPerCount;
  const char* postingInterval;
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

constexpr const char* kCategoryNames[] = {
    "POULTRY",   "BREADING & SEASONING", "OIL & SHORTENING",  "PRODUCE",
    "DAIRY",     "BAKERY & DESSERTS",    "FROZEN SIDES",      "DRY GOODS",
    "BEVERAGES", "PAPER & PACKAGING",    "CLEANING SUPPLIES", "CONDIMENTS & SAUCES",
};

// ---- Recipes --------------------------------------------------------------------------------

struct Line {
  int ingredient;  // inventory item, or -s for sub-recipe s
  int thousandths;
};

struct DemoSubRecipe {
  const char* name;
  std::vector<Line> lines;  // serving units of the item per portion
};

// Sub-recipes: one fried piece of each kind, the drink cups, the side and meal packaging.
enum Sub : int {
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
  float mix;       // units sold per 100 transactions
  Profile profile;
  std::array<int, 4> seconds;  // front counter, drive-thru, cook, prep
  bool hasRecipe;
  std::vector<Line> recipe;  // serving units per unit sold
};

const std::vector<Line> kMealSides = {{kPrepMashed, 4000},
                                      {kPrepGravy, 1500},
                                      {kPrepBiscuits, 1000},
                                      {-kSidePack, 1000},
                                      {-kMealPack, 1000}};

inline std::vector<Line> meal(std::vector<Line> pieces) {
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
  const char* city;
  const char* contact;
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

constexpr int kPeriodDays = 28;
constexpr int kPeriods = 13;
constexpr int kFiscalDays = kPeriodDays * kPeriods;
/// Days of the year already posted to the ledger: period 1 and three weeks of period 2.
constexpr int kPostedDays = kPeriodDays + 21;

// ---- Invoices -------------------------------------------------------------------------------

struct DemoInvoice {
  int daysAgo;
  const char* vendor;
  const char* number;
  char status;
  std::vector<std::pair<int, double>> buckets;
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

}  // namespace kv::demo
