// The store set-up end to end on a small installation made here: store 001 "MAIN ST"; vendors
// PYA and BKY (used by the items) and ZZZ (used by none); items 1 BEEF PATTY (PYA, 48.00 a case
// of 10 LB, 4 a LB) and 2 BUN (BKY, 12.00 a case of 8 DZ, 12 a DZ); menu item 1 CHEESEBURGER at
// 3.99 with recipe 1 (a patty and sub-recipe 1) and menu item 2 FRIES without one; sub-recipe 1
// BUILD (one bun); batch recipe 1 makes BUN, 10 DZ of half a LB of patties. Every byte the
// screens do not edit is a letter of its own ('u'), so that a change anywhere else shows in the
// bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/financial.h"
#include "formats/format_test_util.h"
#include "formats/inventory.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::i16;
using kv::testing::mbf;

std::string text(const std::string& s, size_t width) {
  std::string t = s;
  t.resize(width, ' ');
  return t;
}

std::string vendor(const std::string& code, const std::string& name) {
  std::string r(160, 'u');
  r.replace(0, 20, text(name, 20));
  r.replace(20, 3, code);
  r.replace(23, 30, text("1 DOCK ROAD", 30));
  r.replace(53, 30, text("PARMA, OH", 30));
  r.replace(103, 20, text("RAY", 20));
  r.replace(123, 7, text("V100", 7));
  return r;
}

std::string item(const std::string& name, const std::string& vendorCode, float price,
                 float package, float servings, const std::string& units) {
  kv::InventoryItem it = kv::newBlankItem();
  it.rec.setText(kv::item_field::Description, name);
  it.rec.setText(kv::item_field::CountingUnit, units.substr(0, 2));
  it.rec.setText(kv::item_field::ServingUnit, units.substr(2, 2));
  it.rec.setText(kv::item_field::VendorCode1, vendorCode);
  it.rec.setNum(kv::item_field::PurchasePrice1, price);
  it.rec.setNum(kv::item_field::PackageSize1, package);
  it.rec.setNum(kv::item_field::ServingsPerCount, servings);
  return std::string(it.rec.bytes().begin(), it.rec.bytes().end());
}

std::string menuItem(const std::string& name, float price, int recipe) {
  std::string r(200, 'u');
  r.replace(0, 18, text(name, 18));
  r.replace(18, 4, mbf(price));
  r.replace(28, 2, i16(recipe));
  for (int d = 0; d < 7; ++d) r.replace(126 + 4 * d, 4, mbf(10));
  r.replace(154, 1, "A");
  for (int k = 0; k < 6; ++k) r.replace(155 + 2 * k, 2, i16(k == 1 ? 12 : 0));
  return r;
}

std::string recipeLines(const std::vector<std::pair<int, int>>& l, size_t length) {
  std::string r(length, 'u');
  for (int e = 0; e < 20; ++e) {
    const auto [n, q] = e < static_cast<int>(l.size()) ? l[e] : std::pair<int, int>{0, 0};
    r.replace(2 * e, 2, i16(n));
    r.replace(40 + 2 * e, 2, i16(q));
  }
  return r;
}

struct Installation : Scenario {
  Installation() {
    std::string store(256, 'u');
    store.replace(0, 3, "001");
    store.replace(38, 30, text("MAIN ST", 30));
    writeFile(data("KVD050"), store);
    writeFile(data("KVDVEND"), vendor("PYA", "PELHAM YARDS") + vendor("BKY", "SUNRISE BAKERY") +
                                   vendor("ZZZ", "OLD SUPPLIER"));
    writeFile(data("KVDINVT.001"),
              item("BEEF PATTY", "PYA", 48, 10, 4, "LBEA") + item("BUN", "BKY", 12, 8, 12, "DZEA"));
    writeFile(data("KVDITEM.001"), menuItem("CHEESEBURGER", 3.99f, 1) + menuItem("FRIES", 1.49f, 0));
    writeFile(data("KVDRECP.001"), recipeLines({{1, 1000}, {-1, 1000}}, 100));
    std::string sub = recipeLines({{2, 1000}}, 128);
    sub.replace(80, 9, text("BUILD", 9));
    writeFile(data("KVDSRECP.001"), sub);
    std::string batch = recipeLines({{1, 500}}, 120);
    batch.replace(80, 2, i16(2));
    batch.replace(82, 4, mbf(10));
    writeFile(data("KVDBRECP.001"), batch);
    std::string task(128, 'u');
    task.replace(0, 2, i16(1));
    task.replace(2, 20, text("THAW PATTIES", 20));
    task.replace(22, 2, i16(40));
    task.replace(24, 4, mbf(0.5f));
    writeFile(data("KVDprep.001"), task);
    std::string params(128, 'u');
    params.replace(35, 3, "001");
    params.replace(59, 1, "3");
    writeFile(data("KVDPCT"), params);
    writeFile(data("KVD010"), std::string(256, 'u'));
    // Files of numbers: every number 0.25, the bytes of no field 'u'.
    std::string fryer;
    for (int k = 0; k < 48; ++k) fryer += mbf(0.25f) + mbf(0.25f) + mbf(0.25f) + std::string(68, 'u');
    writeFile(data("KVDFDAVG.001"), fryer);
    std::string map;
    for (int r = 0; r < 85; ++r) map += text("AMOUNT", 20) + "YD" + text("101000", 10) + std::string(10, 'u');
    writeFile(data("KVDDFINA.001"), map);
    std::string standards;
    for (int r = 0; r < 7; ++r) standards += mbf(1) + mbf(10) + mbf(1);
    writeFile(dir / "labstd.001", standards);
    std::string settings(128, 'u');
    settings.replace(0, 64, text("/pos/main", 64));
    for (int at : {64, 66, 76, 78, 92}) settings.replace(at, 2, i16(at == 66 ? 13 : 4));
    settings.replace(68, 8, "00000000");
    writeFile(data("KVDSET.001"), settings);
  }

  int setUp(int function, const std::string& keys) {
    common.MenuFunc = static_cast<float>(function);
    return run("KV0230", keys);
  }

  bool shows(const std::string& what) const {
    for (const std::string& r : screen())
      if (r.find(what) != std::string::npos) return true;
    return false;
  }
};

std::string enters(int n) {
  std::string k;
  for (int i = 0; i < n; ++i) k += "<Enter>";
  return k;
}

// A change through each screen rewrites only the bytes of the fields changed: every other byte
// of the file, those of no field included, is as the file held it.
TEST(StoreSetUp, ChangesOnlyTheFieldsTyped) {
  static const struct {
    const char* what;
    int function;
    const char* file;
    std::string keys;
    size_t offset;
    std::string bytes;  // what the change puts there
  } cases[] = {
      {"vendor name", 4, "data/KVDVEND",
       "<Down><Enter>C<Enter>PELHAM FOODS<Enter>" + enters(4) + "<F1>", 0, text("PELHAM FOODS", 20)},
      {"menu item price", 5, "data/KVDITEM.001",
       "<Down><Enter>C<Enter>4.49<Enter>" + enters(15) + "<F1>", 18, mbf(4.49f)},
      {"menu item mix", 5, "data/KVDITEM.001",
       "<Down><Enter>C" + enters(4) + "12.5<Enter>" + enters(12) + "<F1>", 126, mbf(12.5f)},
      {"recipe quantity", 6, "data/KVDRECP.001",
       "<Down><Enter>C<Enter>1.5<Enter>" + enters(38) + "<F1>", 40, i16(1500)},
      {"sub-recipe name", 7, "data/KVDSRECP.001", "<Down><Enter>CBURGER<Enter>" + enters(40) + "<F1>",
       80, text("BURGER", 9)},
      {"batch yield", 8, "data/KVDBRECP.001", "<Down><Enter>C<Enter>12<Enter>" + enters(40) + "<F1>",
       82, mbf(12)},
      {"store name", 1, "data/KVD050", "<Down><Enter>C<Enter>MAIN STREET<Enter>" + enters(7) + "<F1>",
       38, text("MAIN STREET", 30)},
      {"company name", 2, "data/KVD010", "NORTH COAST FOODS<Enter><Enter>", 0,
       text("NORTH COAST FOODS", 30)},
      {"payroll day", 3, "data/KVDPCT", "<Down><Enter>C<Enter>5<F1>", 59, "5"},
      {"prep task name", 9, "data/KVDprep.001",
       "<Down><Enter>C<Enter>THAW BEEF<Enter>" + enters(9) + "<F1>", 2, text("THAW BEEF", 20)},
      {"prep usage of the task's item", 9, "data/KVDINVT.001",
       "<Down><Enter>C" + enters(4) + "3<Enter>" + enters(6) + "<F1>", 344, mbf(3)},
      {"fryer averages", 10, "data/KVDFDAVG.001", "<Enter><Enter><Enter>0.5<Enter><F1>Y", 80,
       mbf(0.5f)},
      {"transfer account", 11, "data/KVDDFINA.001", "<Enter><Enter><Enter>102000<Enter><F1>YY",
       22, text("102000", 10)},
      {"labor standards", 12, "labstd.001", "1.2<Enter><F1>Y", 0, mbf(1.2f)},
      // Typed letters are upper case, as in every field; folders are found whatever their case.
      {"export folder", 13, "data/KVDSET.001", "/pos/001<Enter>" + enters(7), 0,
       text("/POS/001", 64)},
  };
  for (const auto& c : cases) {
    Installation s;
    const std::string before = readFile(s.dir / c.file);
    s.setUp(c.function, c.keys);
    std::string expected = before;
    expected.replace(c.offset, c.bytes.size(), c.bytes);
    EXPECT_EQ(kv::testing::hexOf(readFile(s.dir / c.file)), kv::testing::hexOf(expected))
        << c.what << "\n" << s.stderrText();
  }
}

TEST(StoreSetUp, ARecordStillReferredToIsNotDeleted) {
  static const struct {
    const char* what;
    int function;
    const char* file;
    const char* keys;
    const char* named;
  } cases[] = {
      {"recipe of a menu item", 6, "KVDRECP.001", "<Down><Enter>D", "Still used by menu item CHEESEBURGER"},
      {"sub-recipe of a recipe", 7, "KVDSRECP.001", "<Down><Enter>D",
       "Still used by recipe 1 CHEESEBURGER"},
      {"vendor of an item", 4, "KVDVEND", "<Down><Down><Enter>D",
       "Still used by item 2 BUN of store 001"},
      {"the store in use", 1, "KVD050", "<Down><Enter>D", "Still used by the store in use"},
  };
  for (const auto& c : cases) {
    Installation s;
    const std::string before = readFile(s.data(c.file));
    s.setUp(c.function, c.keys);
    EXPECT_TRUE(s.shows(c.named)) << c.what;
    EXPECT_EQ(readFile(s.data(c.file)), before) << c.what;
  }
}

TEST(StoreSetUp, AnItemsDeleteNamesTheRecipesThatUseIt) {
  Installation s;
  s.common.MenuFunc = 1;
  s.run("KV0400", "D");
  EXPECT_EQ(s.row(18), pad("Still used by recipe 1 CHEESEBURGER, batch recipe 1 BUN"));
}

TEST(StoreSetUp, DeleteBlanksWhatIsCountedAndRemovesWhatIsNot) {
  Installation s;
  // Vendor ZZZ supplies nothing: taken out of the file.
  s.setUp(4, "<Down><Down><Down><Enter>DY<F1>");
  EXPECT_EQ(readFile(s.data("KVDVEND")), vendor("PYA", "PELHAM YARDS") + vendor("BKY", "SUNRISE BAKERY"));
  // Menu item 2 is blanked in place: name blank, every number 0, the unused tail kept.
  s.setUp(5, "<Down><Down><Enter>DY<F1>");
  const std::string items = readFile(s.data("KVDITEM.001"));
  ASSERT_EQ(items.size(), 400u);
  const std::string fries = items.substr(200);
  EXPECT_EQ(fries.substr(0, 18), text("", 18));
  EXPECT_EQ(fries.substr(18, 4), mbf(0));
  EXPECT_EQ(fries.substr(126, 4), mbf(0));
  EXPECT_EQ(fries.substr(154, 1), " ");
  EXPECT_EQ(fries.substr(157, 2), i16(0));
  EXPECT_EQ(fries.substr(167), std::string(33, 'u'));
}

TEST(StoreSetUp, NumbersTheReadersCannotTakeAreRefused) {
  static const struct {
    const char* what;
    int function;
    std::string keys;
    const char* message;
  } cases[] = {
      {"letters for a price", 5, "<Down><Enter>C<Enter>AB<Enter>", "Invalid selection"},
      {"a mix below 0", 5, "<Down><Enter>C<Enter><Enter><Enter><Enter>-1<Enter>",
       "A number from 0 to 9999.99"},
      {"seconds beyond the integer", 5, "<Down><Enter>C" + enters(11) + "40000<Enter>",
       "A number from 0 to 32767"},
      {"a quantity beyond its field", 6, "<Down><Enter>C<Enter>33<Enter>",
       "A number from -32.768 to 32.767"},
      {"an ingredient not on file", 6, "<Down><Enter>C7<Enter>" + enters(39),
       "Line 1 names no inventory item or sub-recipe on file"},
  };
  for (const auto& c : cases) {
    Installation s;
    const std::string before = readFile(s.data("KVDITEM.001")) + readFile(s.data("KVDRECP.001"));
    s.setUp(c.function, c.keys);
    EXPECT_TRUE(s.shows(c.message)) << c.what;
    EXPECT_EQ(readFile(s.data("KVDITEM.001")) + readFile(s.data("KVDRECP.001")), before) << c.what;
  }
}

// Each screen as it opens. The menu item shows its food cost: 1 patty (1.20) + 1 bun through
// the sub-recipe (0.125) = 1.325, 33.2 % of 3.99; the recipe the same cost of one sold.
TEST(StoreSetUp, Screens) {
  static const struct {
    const char* golden;
    int function;
    const char* keys;
  } cases[] = {
      {"golden/kv0230_vendors", 4, ""},
      {"golden/kv0230_menu_item", 5, "<Down><Enter>"},
      {"golden/kv0230_recipe", 6, "<Down><Enter>"},
      {"golden/kv0230_fryer", 10, ""},
      {"golden/kv0230_labor_standards", 12, ""},
      {"golden/kv0230_stores", 1, ""},
      {"golden/kv0230_company", 2, ""},
      {"golden/kv0230_store_params", 3, ""},
      {"golden/kv0230_vendor", 4, "<Down><Enter>"},
      {"golden/kv0230_sub_recipe", 7, "<Down><Enter>"},
      {"golden/kv0230_batch_recipe", 8, "<Down><Enter>"},
      {"golden/kv0230_prep_task", 9, "<Down><Enter>"},
      {"golden/kv0230_transfer_map", 11, ""},
      {"golden/kv0230_settings", 13, ""},
      {"golden/kv0230_printed_lists", 14, ""},
      {"golden/kv0230_new_store", 15, ""},
  };
  for (const auto& c : cases) {
    Installation s;
    s.setUp(c.function, c.keys);
    expectScreen(ScreenShot(s.screen()), c.golden);
  }
}

// Before the map is left, the last imported days through it: day 2 takes 100.00 to the debit
// side and 90.00 to the credit side, so it is marked as the ledger transfer would refuse it.
TEST(StoreSetUp, TheMapIsTriedOnTheLastImportedDays) {
  Installation s;
  std::string map;
  for (int r = 1; r <= 85; ++r)
    map += text("AMOUNT", 20) + (r == 1 ? "YD" : r == 11 ? "YC" : "ND") + text("101000", 10) +
           std::string(10, 'u');
  writeFile(s.data("KVDDFINA.001"), map);
  std::string days;
  for (int d = 1; d <= 2; ++d) {
    kv::FinancialDay day;
    day.setDate(2027, 1, d + 2);
    day.setAmount(1, 100);
    day.setAmount(11, d == 1 ? 100 : 90);
    days += std::string(day.rec.bytes().begin(), day.rec.bytes().end());
  }
  writeFile(s.data("KVDFIN.001"), days);
  s.setUp(11, "<F1>");
  expectScreen(ScreenShot(s.screen()), "golden/kv0230_transfer_balance");
  // N goes back into the map; the map is saved only when asked.
  s.setUp(11, "<F1>N<F1>YN");
  EXPECT_EQ(readFile(s.data("KVDDFINA.001")), map);
}

// The printer's bytes against a golden file (KV_UPDATE_GOLDENS writes it).
void expectPrinted(const std::string& bytes, const std::string& name) {
  const fs::path golden = fs::path(KV_SOURCE_DIR) / "tests" / "golden" / name;
  if (const char* u = getenv("KV_UPDATE_GOLDENS"); u && *u) {
    writeFile(golden, bytes);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: KV_UPDATE_GOLDENS=1 writes it";
  EXPECT_EQ(bytes, readFile(golden)) << "the printed list differs from " << golden;
}

// The printed lists, byte for byte. In the recipe book the cheeseburger costs 1.20 for its
// patty and 0.125 for the bun of its sub-recipe; the batch makes 10 buns of 0.5 patty (2.40).
TEST(StoreSetUp, PrintedLists) {
  static const struct {
    const char* keys;
    const char* golden;
  } cases[] = {
      {"<Enter><F1>", "kv0230_vendor_list.prn"},
      {"<Down><Enter><F1>", "kv0230_menu_item_list.prn"},
      {"<Down><Down><Enter><F1>", "kv0230_recipe_book.prn"},
      {"<Down><Down><Down><Enter><F1>", "kv0230_transfer_map.prn"},
  };
  for (const auto& c : cases) {
    Installation s;
    s.setUp(14, c.keys);
    expectPrinted(readFile(s.dir / "printer.prn"), c.golden);
  }
}

// Started from the main menu without a function, the set-up offers its own menu and comes back
// to it after each screen; its last line goes back to the main menu.
TEST(StoreSetUp, ItsOwnMenu) {
  Installation s;
  s.setUp(0, "");
  expectScreen(ScreenShot(s.screen()), "golden/kv0230_menu");
  s.setUp(0, "<Down><Down><Down><Enter>");
  EXPECT_TRUE(s.shows("<Add a new vendor>"));
  s.setUp(0, "<Down><Down><Down><Enter><F1>");
  EXPECT_TRUE(s.shows("Store set-up"));
  EXPECT_EQ(s.setUp(0, "<Down><Down><Down><Enter><F1><F1>"), 0);
  EXPECT_EQ(readFile(s.dir / "next.txt"), "KV0000\n");
}

// The sales import's mapping is its own program's screen: the set-up hands over to it.
TEST(StoreSetUp, TheImportMappingIsHandedOver) {
  Installation s;
  const fs::path programs = s.dir / "programs";
  fs::create_directories(programs);
  writeFile(programs / "KV0220", "#!/bin/sh\n");
  fs::permissions(programs / "KV0220", fs::perms::owner_all);
  s.common.ProgPath = programs.string() + "/";
  s.setUp(0, "<Up><Up><Up><Up><Enter>");
  EXPECT_EQ(readFile(s.dir / "next.txt"), "KV0220\n");
  EXPECT_EQ(s.after.MenuFunc, 2);
}

}  // namespace
}  // namespace kvtest
