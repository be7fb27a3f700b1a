// The inventory order projection end to end: setup dialogue, fatal stops, the notices about
// days on the volume history, the hand-over to the order review and the return, and the
// printed order and projection with the order file, run through the script backend on a small
// installation made here.
//
// The installation: store 001, the clock on Tuesday 22 December 2026, volumes in dollars.
// Four projection weeks are 1..28 December 2026 (record r = 12/r/26, weeks begun on Tuesdays);
// every averages record is a $2,000 day (20 hundreds, 300 transactions), every history record
// a $1,000 day (10 hundreds, 100 transactions). From the 22nd the order takes averages records
// 26, 27 and 28 (Tuesday, Wednesday, Thursday of week 4).
//
// Sales items: 1 menu A sells 1 per $100 (60 over the three days) with recipe 1; 2 menu B
// sells 0.5 per $100 (30) with recipe 2; 3 menu C sells 2 per $100 and has no recipe.
// Recipe 1: 250 thousandths of item 1 (4 PC a LB: 3.75 LB) and one portion of sub-recipe 1
// (500 thousandths of item 2, 10 OZ a LB: 3 LB). Recipe 2: 2 of item 3, made in batches of 5
// LB (2 serving units a LB) from 1.5 LB of item 4 a batch: 60 serving units are 6 batches,
// 9 LB of item 4.
// Items of vendor PYA: 1 (slot 1, 2 LB a case, 0.75 counted: order 2), 2 (slot 2, 5 LB a bag:
// order 1), 4 (slot 3, 3 LB a case, 3 on hand from the count block at 176, 1 on order: order
// 1), 5 (usage replacement 40, 10 a case: order 4) and 6 (20 counted against no usage: 0).
// Item 3 is made in the store.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "formats/format_test_util.h"
#include "formats/inventory.h"
#include "formats/order_log.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::i16;
using kv::testing::mbf;

// ---- Fixture files ---------------------------------------------------------------------------

std::string two(int v) {
  return std::string(v < 10 ? "0" : "") + std::to_string(v);
}

std::string vendorRecord(const std::string& name, const std::string& code,
                         const std::string& address, const std::string& city,
                         const std::string& contact) {
  std::string r(160, ' ');
  r.replace(0, name.size(), name);
  r.replace(20, 3, code);
  r.replace(23, address.size(), address);
  r.replace(53, city.size(), city);
  r.replace(103, contact.size(), contact);
  return r;
}

std::string vendorFile() {
  return vendorRecord("MEADOWCREST POULTRY", "MDC", "15 FARM ROAD", "WOOSTER, OH 44691",
                      "LINDA HALVERSEN") +
         vendorRecord("PELHAM YARDS FOODS", "PYA", "2200 DISTRIBUTION PKWY",
                      "STRONGSVILLE, OH 44136", "RAY OKAFOR");
}

std::string company(char flag) {
  std::string r(256, ' ');
  r.replace(0, 16, "BLUE RIVER FOODS");
  r[141] = flag;
  return r;
}

std::string definitions(char measure) {
  std::string f(3 * 308, '\0');
  f[2 * 308 + 126] = measure;
  return f;
}

// An averages or history record with the whole day in hour 1.
std::string day(float dollars, int trans) {
  std::string r(256, '\0');
  r.replace(0, 4, mbf(dollars));
  r.replace(4, 2, i16(trans));
  return r;
}

std::string repeat(const std::string& rec, int n) {
  std::string f;
  for (int i = 0; i < n; ++i) f += rec;
  return f;
}

std::string projectionWeeks() {
  std::string f;
  for (int r = 1; r <= 28; ++r) {
    std::string rec(180, '\0');
    rec.replace(0, 6, "12" + two(r) + "26");
    f += rec;
  }
  return f;
}

std::string salesItem(char menu, float mix, int recipe) {
  std::string r(200, '\0');
  r.replace(0, 18, "SALES ITEM        ");
  r.replace(28, 2, i16(recipe));
  for (int d = 0; d < 7; ++d) r.replace(126 + 4 * d, 4, mbf(mix));
  r[154] = menu;
  return r;
}

using Lines = std::vector<std::pair<int, int>>;
std::string ingredients(int length, const Lines& lines) {
  std::string r(static_cast<size_t>(length), '\0');
  for (size_t e = 0; e < lines.size(); ++e) {
    r.replace(2 * e, 2, i16(lines[e].first));
    r.replace(40 + 2 * e, 2, i16(lines[e].second));
  }
  return r;
}

std::string batchRecipe(int produced, float yield, const Lines& lines) {
  std::string r = ingredients(120, lines);
  r.replace(80, 2, i16(produced));
  r.replace(82, 4, mbf(yield));
  return r;
}

struct Slot {
  const char* vendor = "";
  const char* stockNo = "";
  float price = 0;
  const char* unit = "";
  float pack = 0;
};

kv::InventoryItem item(const char* description, const char* countingUnit, float ratio,
                       std::vector<Slot> slots) {
  namespace f = kv::item_field;
  kv::InventoryItem it = kv::newBlankItem();
  it.rec.setText(f::Description, description);
  it.rec.setText(f::CountingUnit, countingUnit);
  it.rec.setNum(f::ServingsPerCount, ratio);
  for (size_t i = 0; i < slots.size(); ++i) {
    const int s = static_cast<int>(i);
    it.rec.setText(f::VendorCode1 + s, slots[i].vendor);
    it.rec.setText(f::StockNo1 + s, slots[i].stockNo);
    it.rec.setNum(f::PurchasePrice1 + s, slots[i].price);
    it.rec.setText(f::PurchaseUnit1 + s, slots[i].unit);
    it.rec.setNum(f::PackageSize1 + s, slots[i].pack);
  }
  return it;
}

std::vector<kv::InventoryItem> items() {
  using kv::CountRole;
  std::vector<kv::InventoryItem> all;
  all.push_back(item("CHICKEN CUT", "LB", 4, {{"PYA", "417725", 25.00f, "CS", 2}}));
  all.back().setCountValue(1, CountRole::EndCount, 0.75f);
  all.push_back(item("BREADING", "LB", 10,
                     {{"MDC", "M00001", 11.00f, "CS", 4}, {"PYA", "220145", 12.50f, "BG", 5}}));
  all.push_back(item("SLAW BATCH", "LB", 2, {}));
  all.push_back(item("CABBAGE", "LB", 1,
                     {{"MDC", "M00002", 8.00f, "CS", 3},
                      {"BKY", "B00001", 7.00f, "CS", 3},
                      {"PYA", "512044", 9.00f, "CS", 3}}));
  all.back().setCountValue(2, CountRole::BeginCount, 2);
  all.back().setCountValue(2, CountRole::Received, 1);
  all.back().setOnOrder(1);
  all.push_back(item("NAPKINS", "EA", 1, {{"PYA", "140901", 3.25f, "CS", 10}}));
  all.back().rec.setNum(kv::item_field::UsageReplacement, 40);
  all.push_back(item("FRYER OIL", "LB", 1, {{"PYA", "310050", 48.90f, "CS", 50}}));
  all.back().setCountValue(1, CountRole::EndCount, 20);
  return all;
}

std::string bytesOf(const std::vector<kv::InventoryItem>& all) {
  std::string f;
  for (const auto& it : all) f += kv::testing::bytesOf(it.rec);
  return f;
}

// The item file as the order calculation leaves it: order quantity, projected usage, on hand,
// ordered unit, for the PYA items.
std::vector<kv::InventoryItem> calculatedItems() {
  std::vector<kv::InventoryItem> all = items();
  auto set = [&](int k, float qty, float usage, float onHand, const char* unit) {
    kv::InventoryItem& it = all[static_cast<size_t>(k - 1)];
    it.setOrderQty(qty);
    it.setProjectedUsage(usage);
    it.setOnHand(onHand);
    it.setOrderedUnit(unit);
  };
  set(1, 2, 1.875f, 0.375f, "CS");
  set(2, 1, 0.6f, 0, "BG");
  set(4, 1, 3, 1, "CS");
  set(5, 4, 0, 0, "CS");
  set(6, 0, 0, 0.4f, "CS");
  return all;
}

struct Install : Scenario {
  explicit Install(char mode = 'O') {
    writeFile(data("KVD010"), company(mode));
    writeFile(data("KVDVEND"), vendorFile());
    writeFile(data("KVDEMP.001"), definitions('D'));
    writeFile(data("KVDAYSTK.001"), repeat(day(1000, 100), 7));
    writeFile(data("KVDPROJ.001"), projectionWeeks());
    writeFile(data("KVDAVG.001"), repeat(day(2000, 300), 28));
    writeFile(data("KVDITEM.001"),
              salesItem('A', 1, 1) + salesItem('B', 0.5f, 2) + salesItem('C', 2, 0));
    writeFile(data("KVDRECP.001"),
              ingredients(100, {{1, 250}, {-1, 1000}}) + ingredients(100, {{3, 2000}}));
    writeFile(data("KVDSRECP.001"), ingredients(128, {{2, 500}}));
    writeFile(data("KVDBRECP.001"), batchRecipe(3, 5, {{4, 1500}}));
    writeFile(data("KVDINVT.001"), bytesOf(items()));
    std::string store(256, ' ');
    store.replace(0, 3, "001");
    store.replace(38, 30, "MAIN STREET  WEST             ");
    writeFile(data("KVD050"), store);
    common.PrinterCodes =
        "\x1B"
        "M\x0F\x12\x1B"
        "P";
    fs::create_directories(dir / "bin");
    common.ProgPath = (dir / "bin").string() + "/";
  }
  std::string file(const std::string& name) const { return readFile(data(name)); }

  /// Parks an order as the order projection leaves it for the review, and the item file as
  /// the calculation left it, for a run that starts on the review's return.
  void reviewed() {
    common.ReviewStatus = "ORDER REVIEWED";
    const char* parked[] = {"12",
                            "22",
                            "26",
                            "12",
                            "24",
                            "26",
                            "PYA",
                            "PELHAM YARDS FOODS  ",
                            "2200 DISTRIBUTION PKWY        ",
                            "STRONGSVILLE, OH 44136        ",
                            "RAY OKAFOR          ",
                            " 0",
                            "order",
                            " 0"};
    for (int i = 0; i < 14; ++i) common.OrderPark[i] = parked[i];
    writeFile(data("KVDINVT.001"), bytesOf(calculatedItems()));
  }
};

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Text centred as the title bar does it, in 79 columns, as a screen row of 80.
std::string centred(const std::string& text) {
  const int len = static_cast<int>(text.size());
  auto cint = [](double x) { return static_cast<int>(std::nearbyint(x)); };
  return pad(blanks(cint(39 - len / 2.0)) + text + blanks(cint(40 - len / 2.0)));
}

constexpr int kNormal = 0x17, kReverse = 0x70;

// The setup of an order from today to the 24th, no additional days, all menus.
const std::string kOrderSetup = "PYA<Enter>24<Enter><Enter>*<Enter>";

// ---- Start and setup dialogue ----------------------------------------------------------------

TEST(KV0204Setup, DialogueScreenInProjectionMode) {
  Install s('P');
  // Vendor, the beginning date as it stands, the ending date's day, no additional days, and
  // the menu prompt waiting.
  ASSERT_EQ(s.run("KV0204", "PYA<Enter><Enter><Enter><Enter>24<Enter><Enter>"), 3);
  const std::vector<std::string> scr = s.screen();
  expectScreen(s.finalScreen(), "golden/kv0204_setup_projection_mode");
  EXPECT_EQ(scr[0], centred("Inventory projection store #001"));
  EXPECT_EQ(s.attr(1, 1), kReverse);
  EXPECT_EQ(scr[4], pad("Select vendor code to project for :PYA"));
  EXPECT_EQ(scr[6], pad("Enter beginning date for this projection   12/22/26"));
  EXPECT_EQ(scr[7], pad("Enter ending date for this projection      12/24/26"));
  EXPECT_EQ(scr[8], pad("Enter the number of additional days supply needed : 0"));
  EXPECT_EQ(scr[9], pad("Enter menu(s) to project from or '*' for all :"));
  EXPECT_EQ(s.attr(10, 47), kReverse);
  EXPECT_EQ(s.attr(10, 72), kReverse);
  EXPECT_EQ(s.attr(10, 73), kNormal);
  for (int r : {2, 3, 4, 6, 11, 24, 25}) EXPECT_EQ(scr[static_cast<size_t>(r - 1)], pad("")) << r;
  EXPECT_FALSE(fs::exists(s.dir / "bin" / "kv0pyaor.exe"));
}

TEST(KV0204Setup, OrderModeBeginsTodayAndAsksTheEndingDate) {
  Install s;
  ASSERT_EQ(s.run("KV0204", "PYA"), 3);
  const std::vector<std::string> scr = s.screen();
  EXPECT_EQ(scr[0], centred("Inventory order store #001"));
  EXPECT_EQ(scr[4], pad("Select vendor code to order for :PYA"));
  EXPECT_EQ(scr[6], pad(""));
  EXPECT_EQ(scr[7], pad("Enter ending date for this order      12/22/26"));
  // The month field waits in reverse at column 39.
  EXPECT_EQ(s.attr(8, 39), kReverse);
  EXPECT_EQ(s.attr(8, 40), kReverse);
  EXPECT_EQ(s.attr(8, 41), kNormal);
}

TEST(KV0204Setup, DayFirstDates) {
  Install s('P');
  s.common.OptionFlags = "    I";
  // The day comes first: "23" is the 23rd, then the month and year are kept.
  ASSERT_EQ(s.run("KV0204", "PYA23<Enter><Enter>"), 3);
  EXPECT_EQ(s.row(7), pad("Enter beginning date for this projection   23-12-26"));
  EXPECT_EQ(s.row(8), pad("Enter ending date for this projection      22-12-26"));
  EXPECT_EQ(s.attr(8, 44), kReverse) << "the day field of the ending date waits";
}

TEST(KV0204Setup, RefusedEntriesAndTheirMessages) {
  static const struct {
    const char* what;
    char mode;
    std::string keys;
    const char* message;  // in the error box; "" = the bell
  } cases[] = {
      {"vendor not on file", 'O', "XYZ", "The vendor selected is not on file..."},
      {"code of two characters", 'O', "PY<Enter>", "The vendor selected is not on file..."},
      {"lower case is upper-cased, so it is found", 'O', "pya<Enter>24", ""},
      {"month 13", 'P', "PYA13", "Invalid entry..."},
      {"day 32", 'P', "PYA<Enter>32", "Invalid entry..."},
      {"year 85 is before 1986", 'P', "PYA<Enter><Enter>85", "Invalid entry..."},
      {"year 00 marks an undefined day", 'P', "PYA<Enter><Enter>00", "Invalid entry..."},
      {"letters in a day count", 'O', "PYA<Enter>24<Enter>AB", "Invalid selection"},
      {"91 days", 'O', "PYA<Enter>24<Enter>88", "Cannot project more the 90 days..."},
      {"ending before beginning", 'P', "PYA<Enter>23<Enter><Enter>21<Enter>", ""},
      {"no menu list", 'O', "PYA<Enter>24<Enter><Enter><Enter><Enter>", ""},
  };
  for (const auto& c : cases) {
    Install s(c.mode);
    ASSERT_EQ(s.run("KV0204", c.keys), 3) << c.what;
    if (*c.message) {
      EXPECT_NE(s.row(14).find(c.message), std::string::npos) << c.what << "\n" << s.row(14);
      EXPECT_NE(s.row(13).find("Data entry error [ "), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(s.screens().find("Data entry error"), std::string::npos) << c.what;
    }
    EXPECT_EQ(
        s.sounds().find("bell") != std::string::npos,
        std::string(c.what) == "ending before beginning" || std::string(c.what) == "no menu list")
        << c.what;
  }
}

TEST(KV0204Setup, DayCountsUpToNinetyDays) {
  Install s('P');
  // 22 to 24 December is 3 days: 87 more make 90, 88 more are refused.
  ASSERT_EQ(s.run("KV0204", "PYA<Enter><Enter><Enter><Enter>24<Enter>88<Esc>87"), 3);
  EXPECT_EQ(s.row(9), pad("Enter the number of additional days supply needed :87"));
  EXPECT_NE(s.screens().find("Cannot project more the 90 days..."), std::string::npos);
  EXPECT_EQ(s.row(10).substr(0, 46), "Enter menu(s) to project from or '*' for all :");
}

TEST(KV0204Setup, VendorCodeThatCannotNameAnOrderFile) {
  Install s;
  writeFile(s.data("KVDVEND"),
            vendorFile() + vendorRecord("SLASH FOODS", "A/B", "1 ROAD", "CITY", "NOBODY"));
  ASSERT_EQ(s.run("KV0204", "A/B"), 3);
  EXPECT_NE(s.row(14).find("This vendor code cannot name an order file..."), std::string::npos)
      << s.row(14);
}

TEST(KV0204Setup, VendorLookUp) {
  Install s;
  // "?" opens the list with the first vendor on the bar; Down and Enter choose PYA.
  ASSERT_EQ(s.run("KV0204", "?"), 3);
  std::string top;
  for (int i = 0; i < 30; ++i) top += "═";
  EXPECT_EQ(s.row(3), blanks(39) + "╔" + top + "╗" + blanks(9));
  EXPECT_EQ(s.row(5),
            pad("Select vendor code to order for :?", 39) + "║" + blanks(30) + "║" + blanks(9));
  EXPECT_EQ(s.row(8), blanks(39) + "║" + pad("MDC   MEADOWCREST POULTRY", 30) + "║" + blanks(9));
  EXPECT_EQ(s.row(9), blanks(39) + "║" + pad("PYA   PELHAM YARDS FOODS", 30) + "║" + blanks(9));
  EXPECT_EQ(s.attr(8, 41), kReverse);
  EXPECT_EQ(s.attr(9, 41), kNormal);
  expectScreen(s.finalScreen(), "golden/kv0204_vendor_list");
  EXPECT_EQ(s.row(23), pad("")) << "the loading notice is gone";

  ASSERT_EQ(s.run("KV0204", "?<Down><Enter>"), 3);
  EXPECT_EQ(s.row(5), pad("Select vendor code to order for :PYA"));
  EXPECT_EQ(s.row(8), pad("Enter ending date for this order      12/22/26"));
}

TEST(KV0204Setup, F1LeavesForTheMainMenu) {
  for (const std::string keys :
       {"<F1>", "PYA<F1>", "PYA<Enter><F1>", "PYA<Enter>24<Enter><Enter><F1>",
        "PYA<Enter>24<Enter><Enter><Enter><F1>"}) {
    Install s;
    ASSERT_EQ(s.run("KV0204", keys), 0) << keys;
    EXPECT_EQ(s.next(), "KV0000") << keys;
    EXPECT_EQ(s.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│") << keys;
    EXPECT_EQ(s.file("KVDINVT.001"), bytesOf(items())) << keys;
  }
}

TEST(KV0204Setup, MoveBackThroughTheFields) {
  Install s('P');
  // Back from the menus to the day count and from there to the ending date; the year field
  // steps back to the day.
  ASSERT_EQ(s.run("KV0204",
                  "PYA<Enter><Enter><Enter><Enter>24<Enter>5<Enter><Up><Up>"
                  "<Enter><Enter><Up>25"),
            3);
  EXPECT_EQ(s.row(8), pad("Enter ending date for this projection      12/25/26"));
  EXPECT_EQ(s.row(9), pad("Enter the number of additional days supply needed : 5"));
  EXPECT_EQ(s.attr(8, 50), kReverse) << "the year field waits again";
}

// ---- Fatal stops and notices -----------------------------------------------------------------

TEST(KV0204Stops, MissingMastersStopTheRun) {
  static const struct {
    const char* file;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"KVDVEND", "", "No vendors defined..."},
      {"KVDEMP.001", "", "Volume orientation not defined..."},
      {"KVDAYSTK.001", "", "Volume history not defined..."},
      {"KVDITEM.001", "", "Sales items have not been defined..."},
      {"KVDINVT.001", "", "Inventory has not been defined..."},
  };
  for (const auto& c : cases) {
    Install s;
    writeFile(s.data(c.file), c.bytes);
    const std::string keys = std::string(c.file) == "KVDVEND" ? "" : kOrderSetup;
    ASSERT_EQ(s.run("KV0204", keys), 3) << c.message;
    EXPECT_EQ(s.row(4), centred("Inventory order cannot be run")) << c.message;
    EXPECT_EQ(s.row(5), centred(c.message)) << c.message;
    EXPECT_EQ(s.attr(4, 30), kNormal) << c.message;
    EXPECT_EQ(s.row(8), framed(29, "Press Enter to Exit ")) << c.message;
    ASSERT_EQ(s.run("KV0204", keys + "<Enter>"), 0) << c.message;
    EXPECT_EQ(s.next(), "KV0000") << c.message;
  }
}

TEST(KV0204Stops, NoVolumesOnFile) {
  Install s('P');
  writeFile(s.data("KVDAYSTK.001"), repeat(day(0, 0), 7));
  writeFile(s.data("KVDAVG.001"), repeat(day(0, 0), 28));
  ASSERT_EQ(s.run("KV0204", "PYA<Enter><Enter><Enter><Enter>24<Enter><Enter>*<Enter>"), 3);
  EXPECT_EQ(s.row(4), centred("Inventory projection cannot be run"));
  EXPECT_EQ(s.row(5), centred("No volumes on file..."));
  expectScreen(s.finalScreen(), "golden/kv0204_stop");
}

TEST(KV0204Notices, DaysOnTheVolumeHistory) {
  const std::vector<std::string> emptyFile = {
      "  There are no projection  averages on file for this  store.  If you",
      "would like to make modifications to the projected volumes, exit this",
      "function.  If you do not make  modifications the system will use the",
      "volume history as a basis for running this projection..."};
  const std::vector<std::string> notInRange = {
      "  There are no projection averages on file for the date range selected.",
      "If you would like to make modifications to the projected volumes, exit",
      "this function.   If you do not make  modifications the system will use",
      "the volume history for the days that do not have averages..."};
  static const struct {
    const char* what;
    std::string projection;    // the weekly projection file; "-" = as installed
    std::string averages;      // the averages file; "-" = as installed
    std::vector<int> notices;  // 1 = empty file, 2 = not in range, in the order shown
  } cases[] = {
      {"no projection weeks", "", "-", {1, 2}},
      {"today is not in the weeks", std::string(180 * 7, '\0'), "-", {2, 2}},
      // To the 30th: records 26 to 34, of which 29 on are beyond the weeks.
      {"span beyond the weeks", "-", "-", {2}},
      // Record 27 totals 0: Wednesday takes the history (10 hundreds) without a notice.
      {"a day whose averages total 0",
       "-",
       repeat(day(2000, 300), 26) + day(0, 0) + day(2000, 300),
       {}},
  };
  for (const auto& c : cases) {
    Install s;
    if (c.projection != "-") writeFile(s.data("KVDPROJ.001"), c.projection);
    if (c.averages != "-") writeFile(s.data("KVDAVG.001"), c.averages);
    const std::string setup = std::string(c.what) == "span beyond the weeks"
                                  ? "PYA<Enter>30<Enter><Enter>*<Enter>"
                                  : kOrderSetup;
    std::string keys = setup;
    for (size_t i = 0; i < c.notices.size(); ++i) keys += "<Enter>";
    ASSERT_EQ(s.run("KV0204", keys), 0) << c.what;
    EXPECT_EQ(s.next(), "kv0502") << c.what;
    int at = 0;
    for (size_t i = 0; i < c.notices.size(); ++i) {
      const std::vector<std::string>& text = c.notices[i] == 1 ? emptyFile : notInRange;
      at = s.firstWaitWith(2, text[0], at);
      ASSERT_GT(at, 0) << c.what << " " << i;
      const std::vector<std::string> scr = s.waitScreen(at);
      for (size_t l = 0; l < 4; ++l) EXPECT_EQ(scr[1 + l], pad(text[l])) << c.what << " " << i;
      EXPECT_EQ(scr[7], framed(27, "Continue with projection ")) << c.what;
      EXPECT_EQ(scr[8], framed(27, "   Exit this function    ")) << c.what;
    }
    EXPECT_EQ(s.firstWaitWith(2, "  There are no projection", at), 0) << c.what << ": no more";
    if (c.notices.empty()) {
      // 50 hundreds: 50 sold, 3.125 LB of item 1, 1.5625 of its cases.
      const std::string f = s.file("KVDINVT.001");
      const kv::InventoryItem chicken(
          kv::Record(kv::inventoryItemLayout(), std::vector<uint8_t>(f.begin(), f.begin() + 380)));
      EXPECT_FLOAT_EQ(chicken.projectedUsage(), 1.5625f) << c.what;
    }
  }
  // "Exit this function" leaves for the main menu before anything is calculated.
  Install s;
  writeFile(s.data("KVDPROJ.001"), "");
  ASSERT_EQ(s.run("KV0204", kOrderSetup + "<Down><Enter>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.file("KVDINVT.001"), bytesOf(items()));
}

// ---- Volumes ----------------------------------------------------------------------------------

kv::InventoryItem itemRecord(const std::string& file, int k) {
  const auto from = file.begin() + 380 * (k - 1);
  return kv::InventoryItem(
      kv::Record(kv::inventoryItemLayout(), std::vector<uint8_t>(from, from + 380)));
}

TEST(KV0204Volumes, SpanFromTheThirdDayOfWeekTwo) {
  // Weeks begun on Mondays from 30 November; averages record r is a day of $100 x r (r
  // hundreds). From Wednesday 9 December (week 2, weekday 6: record 13) to Sunday the 27th the
  // days take records 13 to 28 (the Friday after the start is record 15, week 3's Friday), then
  // the history for 25 to 27 December (10 hundreds each): 328 + 30 = 358 sold of sales item 1,
  // 358 x 0.25 / 4 = 22.375 LB of item 1, 11.1875 of its cases.
  Install s('P');
  std::string weeks, averages;
  for (int r = 1; r <= 28; ++r) {
    std::string rec(180, '\0');
    const int d = r <= 1 ? 30 : r - 1;  // 30 November, then 1 .. 27 December
    rec.replace(0, 6, (r <= 1 ? "11" : "12") + two(d) + "26");
    weeks += rec;
    averages += day(100.0f * r, r);
  }
  writeFile(s.data("KVDPROJ.001"), weeks);
  writeFile(s.data("KVDAVG.001"), averages);
  ASSERT_EQ(s.run("KV0204", "PYA<Enter>09<Enter><Enter>27<Enter><Enter>*<Enter><Enter>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_FLOAT_EQ(itemRecord(s.file("KVDINVT.001"), 1).projectedUsage(), 11.1875f);
  EXPECT_EQ(s.firstWaitWith(2, "  There are no projection averages on file for the date range"),
            s.firstWaitWith(2, "  There are no projection"))
      << "one notice: the days after the weeks";
}

TEST(KV0204Volumes, TransactionsInHundreds) {
  // A store that projects transactions: 850 a day are 8.5 hundreds, 25.5 sold over three days,
  // 25.5 x 0.25 / 4 LB of item 1 in cases of 2.
  Install s;
  writeFile(s.data("KVDEMP.001"), definitions('T'));
  writeFile(s.data("KVDAVG.001"), repeat(day(2000, 850), 28));
  ASSERT_EQ(s.run("KV0204", kOrderSetup), 0);
  EXPECT_FLOAT_EQ(itemRecord(s.file("KVDINVT.001"), 1).projectedUsage(), 0.796875f);
}

// ---- Hand-over to the review and the printed order ------------------------------------------

TEST(KV0204Order, HandsTheOrderToTheReview) {
  Install s;
  ASSERT_EQ(s.run("KV0204", kOrderSetup), 0);
  EXPECT_EQ(s.next(), "kv0502");
  EXPECT_EQ(s.after.ReviewStatus, "*PYA");
  const char* parked[] = {"12",
                          "22",
                          "26",
                          "12",
                          "24",
                          "26",
                          "PYA",
                          "PELHAM YARDS FOODS  ",
                          "2200 DISTRIBUTION PKWY        ",
                          "STRONGSVILLE, OH 44136        ",
                          "RAY OKAFOR          ",
                          " 0",
                          "order",
                          " 0"};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.after.OrderPark[i], parked[i]) << i;
  EXPECT_EQ(s.file("KVDINVT.001"), bytesOf(calculatedItems()));
  EXPECT_EQ(s.printer(), "");
  EXPECT_EQ(s.sounds(), "bell\n") << "the bell before the vendor's details are read";
  EXPECT_EQ(s.after.ProgRev, "5.0:001");
}

TEST(KV0204Order, MenuListSelectsTheSalesItems) {
  // Menu A only: item 2 sells nothing, so neither the breading nor, through the batch, the
  // cabbage is used.
  Install s;
  ASSERT_EQ(s.run("KV0204", "PYA<Enter>24<Enter><Enter>A<Enter>"), 0);
  const std::string f = s.file("KVDINVT.001");
  const kv::InventoryItem breading(kv::Record(
      kv::inventoryItemLayout(), std::vector<uint8_t>(f.begin() + 380, f.begin() + 760)));
  const kv::InventoryItem cabbage(kv::Record(
      kv::inventoryItemLayout(), std::vector<uint8_t>(f.begin() + 1140, f.begin() + 1520)));
  const kv::InventoryItem chicken(
      kv::Record(kv::inventoryItemLayout(), std::vector<uint8_t>(f.begin(), f.begin() + 380)));
  EXPECT_FLOAT_EQ(breading.projectedUsage(), 0.6f) << "the sub-recipe comes with menu A";
  EXPECT_FLOAT_EQ(cabbage.projectedUsage(), 0);
  EXPECT_FLOAT_EQ(chicken.orderQty(), 2);
}

TEST(KV0204Order, ReviewMenuOnTheReturn) {
  Install s;
  s.reviewed();
  ASSERT_EQ(s.run("KV0204", ""), 3);
  const std::vector<std::string> scr = s.screen();
  EXPECT_EQ(scr[0], centred("Inventory order store #001"));
  EXPECT_EQ(scr[6], blanks(28) + "╔════════════════════╗" + blanks(30));
  EXPECT_EQ(scr[7], framed(29, " Review order again "));
  EXPECT_EQ(scr[8], framed(29, "    Print order     "));
  EXPECT_EQ(scr[9], framed(29, " Exit to Main Menu  "));
  EXPECT_EQ(scr[23], pad(""));
  EXPECT_EQ(s.attr(8, 30), kReverse);
  expectScreen(s.finalScreen(), "golden/kv0204_review_menu");

  static const struct {
    std::string keys;
    const char* next;
    const char* status;
  } cases[] = {
      {"<Enter>", "kv0502", "*PYA"},
      {"<Down><Down><Enter>", "KV0000", ""},
      {"<F1>", "KV0000", ""},
  };
  for (const auto& c : cases) {
    Install t;
    t.reviewed();
    ASSERT_EQ(t.run("KV0204", c.keys), 0) << c.keys;
    EXPECT_EQ(t.next(), c.next) << c.keys;
    EXPECT_EQ(t.after.ReviewStatus, c.status) << c.keys;
    EXPECT_EQ(t.printer(), "") << c.keys;
    EXPECT_EQ(t.file("KVDINVT.001"), bytesOf(calculatedItems())) << c.keys;
  }
}

const std::string kRule(124, '=');
const std::string kHeads1 =
    "Item    Item                  Vendor                        Projected      On         On"
    "       Quantity     Last";
const std::string kHeads2 =
    "Number  Description        Stock number       Package         Usage       Hand       Order"
    "      Ordered    Price";

std::vector<std::string> orderHeading(const std::string& store, const std::string& page) {
  return {"Process date 12/22/2026              INVENTORY ORDER           Store " + store +
              "  Page " + page,
          "Projection is for 12/22/26 thru 12/24/26 allowing for  0 day(s) additional supply",
          "Vendor code........ PYA",
          "Vendor name........  PELHAM YARDS FOODS            ",
          "Address............  2200 DISTRIBUTION PKWY        ",
          "City/State/Zip.....  STRONGSVILLE, OH 44136        ",
          "Contact............  RAY OKAFOR                    ",
          kRule,
          kHeads1 + "    Extended",
          kHeads2 + "       Cost ",
          kRule};
}

// The whole round trip: the order calculated and handed to the review, the breading changed
// there from 1 to 3 bags, and the order printed on the way back, with its order file and the
// on-order stock of the items.
TEST(KV0204Order, RoundTripThroughTheReviewToThePrintedOrder) {
  Install s;
  ASSERT_EQ(s.run("KV0204", kOrderSetup), 0);
  ASSERT_EQ(s.next(), "kv0502");
  s.common = s.after;
  ASSERT_EQ(s.run("KV0502", "<Down><Enter>3<Enter><Esc>"), 0);
  ASSERT_EQ(s.next(), "kv0204");
  s.common = s.after;
  EXPECT_EQ(s.common.ReviewStatus, "ORDER REVIEWED");
  ASSERT_EQ(s.run("KV0204", "<Down><Enter>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.ReviewStatus, "");

  std::vector<std::string> lines = orderHeading(pad("  001-MAIN ST", 27), " 1");
  lines.push_back(
      " "
      "  1"
      "    "
      "CHICKEN CUT       "
      "    "
      "417725"
      "     "
      "   2.00"
      "LB"
      "  per "
      "CS"
      "  "
      "   1.88"
      "CS"
      "   "
      "   0.38"
      "CS"
      " "
      "   0.00"
      "CS"
      "   "
      "   2.00"
      "CS"
      "   "
      " 25.00"
      "  "
      "    50.00");
  lines.push_back(
      " "
      "  2"
      "    "
      "BREADING          "
      "    "
      "220145"
      "     "
      "   5.00"
      "LB"
      "  per "
      "BG"
      "  "
      "   0.60"
      "BG"
      "   "
      "   0.00"
      "BG"
      " "
      "   0.00"
      "BG"
      "   "
      "   3.00"
      "BG"
      "   "
      " 12.50"
      "  "
      "    37.50");
  lines.push_back(
      " "
      "  4"
      "    "
      "CABBAGE           "
      "    "
      "512044"
      "     "
      "   3.00"
      "LB"
      "  per "
      "CS"
      "  "
      "   3.00"
      "CS"
      "   "
      "   1.00"
      "CS"
      " "
      "   1.00"
      "CS"
      "   "
      "   1.00"
      "CS"
      "   "
      "  9.00"
      "  "
      "     9.00");
  lines.push_back(
      " "
      "  5"
      "    "
      "NAPKINS           "
      "    "
      "140901"
      "     "
      "  10.00"
      "EA"
      "  per "
      "CS"
      "  "
      "   0.00"
      "CS"
      "   "
      "   0.00"
      "CS"
      " "
      "   0.00"
      "CS"
      "   "
      "   4.00"
      "CS"
      "   "
      "  3.25"
      "  "
      "    13.00");
  lines.push_back("");
  lines.push_back("TOTAL EXTENDED COST OF THIS ORDER     $109.50");
  lines.push_back("*** End of report ***");
  EXPECT_EQ(s.printer(), "\x1BM\x0F" + joinLines(lines) +
                             "\x0C"
                             "\x12\x1BP");

  EXPECT_EQ(s.file("APYA1222.P01"),
            "417725 CHICKEN CUT        CS   25.00    2   1\r\n"
            "220145 BREADING           BG   12.50    3   2\r\n"
            "512044 CABBAGE            CS    9.00    1   4\r\n"
            "140901 NAPKINS            CS    3.25    4   5\r\n");
  // The order log keeps the same lines under the order's whole date, in the same save.
  std::string log;
  const kv::OrderLogLine logged[] = {
      {20261222, "PYA", 'A', 1, "417725", "CHICKEN CUT", "CS", 2, 25.00f},
      {20261222, "PYA", 'A', 2, "220145", "BREADING", "BG", 3, 12.50f},
      {20261222, "PYA", 'A', 4, "512044", "CABBAGE", "CS", 1, 9.00f},
      {20261222, "PYA", 'A', 5, "140901", "NAPKINS", "CS", 4, 3.25f},
  };
  for (const kv::OrderLogLine& l : logged) {
    const kv::Record r = kv::orderLogRecord(l);
    log.append(r.bytes().begin(), r.bytes().end());
  }
  EXPECT_EQ(s.file("KVDORDLG.001"), log);

  // The item file: the calculation's figures, the reviewed quantity, and every ordered
  // quantity added to the item's on-order stock.
  std::vector<kv::InventoryItem> expected = calculatedItems();
  expected[1].setOrderQty(3);
  const std::pair<int, float> onOrder[] = {{1, 2}, {2, 3}, {4, 2}, {5, 4}, {6, 0}};
  for (const auto& [k, q] : onOrder) expected[static_cast<size_t>(k - 1)].setOnOrder(q);
  EXPECT_EQ(s.file("KVDINVT.001"), bytesOf(expected));
}

TEST(KV0204Order, OrderFileLettersAndTheOrderingInterface) {
  static const struct {
    const char* what;
    bool interface;  // kv0pyaor.exe in the program folder
    std::vector<const char*> present;
    const char* written;
    bool onOrderAdded;
  } cases[] = {
      {"A and B taken: C", false, {"APYA1222.P01", "BPYA1222.P01"}, "CPYA1222.P01", true},
      {"the interface takes the order", true, {}, "APYA1222.Y01", false},
      {"an empty interface program is no interface", false, {}, "APYA1222.P01", true},
  };
  for (const auto& c : cases) {
    Install s;
    s.reviewed();
    for (const char* p : c.present) writeFile(s.data(p), "earlier order\r\n");
    if (c.interface) writeFile(s.dir / "bin" / "kv0pyaor.exe", "MZ");
    if (std::string(c.what).find("empty") != std::string::npos)
      writeFile(s.dir / "bin" / "kv0pyaor.exe", "");
    ASSERT_EQ(s.run("KV0204", "<Down><Enter>"), 0) << c.what;
    const std::string order = s.file(c.written);
    EXPECT_EQ(order.substr(0, 47), "417725 CHICKEN CUT        CS   25.00    2   1\r\n") << c.what;
    for (const char* p : c.present) EXPECT_EQ(s.file(p), "earlier order\r\n") << c.what;
    const std::string f = s.file("KVDINVT.001");
    const kv::InventoryItem first(
        kv::Record(kv::inventoryItemLayout(), std::vector<uint8_t>(f.begin(), f.begin() + 380)));
    EXPECT_FLOAT_EQ(first.onOrder(), c.onOrderAdded ? 2 : 0) << c.what;
    EXPECT_EQ(fs::exists(s.dir / "bin" / "kv0pyaor.exe"), c.interface) << c.what;
  }
}

TEST(KV0204Order, SkippedRecipeLinesAreNamedOnTheReport) {
  Install s;
  s.reviewed();
  writeFile(s.data("KVDRECP.001"), ingredients(100, {{1, 250}, {-1, 1000}, {-9, 1000}}) +
                                       ingredients(100, {{3, 2000}, {700, 1}}));
  writeFile(s.data("KVDBRECP.001"), batchRecipe(3, 0, {{4, 1500}}));
  // Files that end in part of a record: the part is left as it is and named.
  writeFile(s.data("KVDITEM.001"), s.file("KVDITEM.001") + "xx");
  writeFile(s.data("KVDINVT.001"), s.file("KVDINVT.001") + "yy");
  ASSERT_EQ(s.run("KV0204", "<Down><Enter>"), 0);
  const std::string p = s.printer();
  const std::string tail =
      "TOTAL EXTENDED COST OF THIS ORDER      $84.50\r\n"
      "\r\n"
      "Skipped: Recipe 1 line 3: sub-recipe 9 is not on file\r\n"
      "Skipped: Recipe 2 line 2: inventory item 700 is not on file\r\n"
      "Skipped: Batch recipe 1: no batch yield, not used\r\n"
      "Skipped: Sales item file ends in part of a record, not used\r\n"
      "Skipped: Inventory item file ends in part of a record, not used\r\n"
      "*** End of report ***\r\n\x0C";
  EXPECT_NE(p.find(tail), std::string::npos) << p;
  const std::string items = s.file("KVDINVT.001");
  EXPECT_EQ(items.size(), 6 * 380 + 2u);
  EXPECT_EQ(items.substr(items.size() - 2), "yy");
}

// The demo installation gives a real order: vendor PYA's items with quantities, a total, an
// order file, and no recipe data left out.
TEST(KV0204Order, DemoInstallationGivesAnOrder) {
  Scenario s;
  const fs::path demo = s.dir / "demo";
  const std::string make =
      "KV_CLOCK='" + s.clock + "' " + KV_BIN_DIR + "/kvdemo " + demo.string() + " >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  s.common.load((demo / "COMMON.BLK").string());
  ASSERT_EQ(s.run("KV0204", kOrderSetup + "<Enter><Enter>"), 0);
  ASSERT_EQ(s.next(), "kv0502");
  s.common = s.after;
  s.common.ReviewStatus = "ORDER REVIEWED";
  ASSERT_EQ(s.run("KV0204", "<Down><Enter>"), 0);
  const std::vector<std::string> lines = Scenario::lines(s.printer());
  int ordered = 0;
  for (const std::string& l : lines)
    if (l.find("  per ") != std::string::npos) ++ordered;
  EXPECT_GE(ordered, 5) << s.printer();
  EXPECT_NE(s.printer().find("TOTAL EXTENDED COST OF THIS ORDER"), std::string::npos);
  EXPECT_EQ(s.printer().find("Skipped:"), std::string::npos) << s.printer();
  EXPECT_GT(fs::file_size(demo / "data" / "APYA1222.P01"), 200u);
}

// ---- The projection report -------------------------------------------------------------------

TEST(KV0204Projection, PrintsEveryItemOfTheVendor) {
  Install s('P');
  ASSERT_EQ(s.run("KV0204", "PYA<Enter><Enter><Enter><Enter>24<Enter><Enter>*<Enter>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.ReviewStatus, "");
  EXPECT_EQ(s.after.StoreName, "MAIN STREET");
  const std::string title =
      "Process date 12/22/2026             INVENTORY PROJECTION       Store " +
      pad("MAIN STREET", 27) + "  Page  1";
  std::vector<std::string> lines = {
      title,
      "Projection is for 12/22/26 thru 12/24/26 allowing for  0 day(s) additional supply",
      "Vendor code........ PYA",
      "Vendor name........  PELHAM YARDS FOODS            ",
      "Address............  2200 DISTRIBUTION PKWY        ",
      "City/State/Zip.....  STRONGSVILLE, OH 44136        ",
      "Contact............  RAY OKAFOR                    ",
      kRule,
      kHeads1,
      kHeads2,
      kRule};
  auto line = [](const char* k, const char* d, const char* stock, const char* pack, const char* cu,
                 const char* pu, const char* usage, const char* price) {
    return std::string(" ") + k + "    " + d + "    " + stock + "     " + pack + cu + "  per " +
           pu + "  " + usage + pu + "    ______" + pu + "  ______" + pu + "    ______" + pu + " " +
           price;
  };
  lines.push_back(
      line("  1", "CHICKEN CUT       ", "417725", "   2.00", "LB", "CS", "   1.88", " 25.00"));
  lines.push_back(
      line("  2", "BREADING          ", "220145", "   5.00", "LB", "BG", "   0.60", " 12.50"));
  lines.push_back(
      line("  4", "CABBAGE           ", "512044", "   3.00", "LB", "CS", "   3.00", "  9.00"));
  lines.push_back(
      line("  5", "NAPKINS           ", "140901", "  10.00", "EA", "CS", "   0.00", "  3.25"));
  lines.push_back(
      line("  6", "FRYER OIL         ", "310050", "  50.00", "LB", "CS", "   0.00", " 48.90"));
  lines.push_back("*** End of report ***");
  EXPECT_EQ(s.printer(), "\x1BM\x0F" + joinLines(lines) +
                             "\x0C"
                             "\x12\x1BP");
  // The projection still stores its figures but writes no order file and no on-order stock.
  EXPECT_EQ(s.file("KVDINVT.001"), bytesOf(calculatedItems()));
  for (const auto& e : fs::directory_iterator(s.dir / "data"))
    EXPECT_EQ(e.path().filename().string().find("PYA"), std::string::npos);
}

TEST(KV0204Projection, PageBreaks) {
  // 60 items of the vendor: 52 on the first page (lines 12 to 63), 8 on the second.
  Install s('P');
  std::vector<kv::InventoryItem> all;
  for (int k = 1; k <= 60; ++k)
    all.push_back(
        item(("ITEM " + std::to_string(k)).c_str(), "EA", 1, {{"PYA", "000001", 1.0f, "CS", 1}}));
  writeFile(s.data("KVDINVT.001"), bytesOf(all));
  ASSERT_EQ(s.run("KV0204", "PYA<Enter><Enter><Enter><Enter>24<Enter><Enter>*<Enter>"), 0);
  const std::string p = s.printer();
  const size_t ff = p.find('\x0C');
  ASSERT_NE(ff, std::string::npos);
  const std::vector<std::string> page1 = Scenario::lines(p.substr(0, ff));
  ASSERT_EQ(page1.size(), 63u);
  EXPECT_EQ(page1[11].substr(0, 13), "   1    ITEM ");
  EXPECT_EQ(page1[62].substr(0, 15), "  52    ITEM 52");
  const size_t ff2 = p.find('\x0C', ff + 1);
  const std::vector<std::string> page2 = Scenario::lines(p.substr(ff + 1, ff2 - ff - 1));
  ASSERT_EQ(page2.size(), 6u + 8u + 1u);
  EXPECT_NE(page2[0].find("INVENTORY PROJECTION"), std::string::npos);
  EXPECT_EQ(page2[0].substr(page2[0].size() - 8), "Page  2\r");
  EXPECT_EQ(page2[1].substr(0, 17), "Projection is for");
  EXPECT_EQ(page2[2], kRule + "\r");
  EXPECT_EQ(page2[6].substr(0, 15), "  53    ITEM 53");
  EXPECT_EQ(page2[14], "*** End of report ***\r");
  EXPECT_EQ(p.substr(ff2), "\x0C\x12\x1BP");
}

}  // namespace
}  // namespace kvtest
