// The order review end to end: the vendor's items with their order quantities, a changed
// quantity written into its item record, and the way back to the order projection.
#include "formats/inventory.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

// Four items of store 001: vendor "SYS" supplies items 1 (slot 1), 3 (slot 2) and 4 (slot 3).
struct ItemSpec {
  const char* description;
  const char* vendors[3];
  const char* units[3];
  float usage, onHand, orderQty;
};
const ItemSpec kItems[] = {
    {"BEEF PATTIES", {"SYS", "", ""}, {"CS", "", ""}, 10, 2, 8},
    {"BUNS", {"ABC", "", ""}, {"BG", "", ""}, 5, 1, 4},
    {"CHEESE SLICES", {"ABC", "SYS", ""}, {"CS", "BX", ""}, 3.5f, 0.5f, 3},
    {"FRIES", {"ABC", "XYZ", "SYS"}, {"CS", "CS", "BG"}, 0, 6, 0},
};

std::string itemFileBytes() {
  std::string bytes;
  for (const ItemSpec& sample : kItems) {
    kv::InventoryItem item = kv::newBlankItem();
    item.rec.setText(kv::item_field::Description, sample.description);
    for (int slot = 0; slot < 3; ++slot) {
      item.rec.setText(kv::item_field::VendorCode1 + slot, sample.vendors[slot]);
      item.rec.setText(kv::item_field::PurchaseUnit1 + slot, sample.units[slot]);
    }
    item.setProjectedUsage(sample.usage);
    item.setOnHand(sample.onHand);
    item.setOrderQty(sample.orderQty);
    bytes += std::string(item.rec.bytes().begin(), item.rec.bytes().end());
  }
  return bytes;
}

// The order as the order projection parks it for the review.
void parkOrder(Scenario& s, const std::string& vendor) {
  s.common.ReviewStatus = "*" + vendor;
  const char* parked[] = {"12",           "22",          "26",          "12", "28", "26",    "SYS",
                          "SYSTEM FOODS", "1 MAIN ROAD", "SPRINGFIELD", "JO", "0",  "order", " 3"};
  for (int i = 0; i < 14; ++i) s.common.OrderPark[i] = parked[i];
  writeFile(s.data("KVDINVT.001"), itemFileBytes());
}

const std::string kFrame = "║";

// A row of the review list: the window's frame at column 12, the line from column 13.
std::string listRow(const std::string& line) {
  return std::string(11, ' ') + kFrame + line + std::string(56 - line.size(), ' ') + kFrame +
         std::string(11, ' ');
}

TEST(OrderReview, ListsTheVendorsItemsWithTheirOrderQuantities) {
  Scenario s;
  parkOrder(s, "SYS");
  ASSERT_EQ(s.run("KV0502", ""), 3);
  EXPECT_NE(s.row(1).find("Order review  vendor SYS  SYSTEM FOODS"), std::string::npos);
  EXPECT_EQ(s.attr(1, 1), 0x70);
  EXPECT_NE(s.row(2).find("Order for 12/22/26 thru 12/28/26, 3 day(s) additional supply"),
            std::string::npos);
  EXPECT_EQ(s.row(3), std::string(12, ' ') + " Item Description           Usage  On hand    Order" +
                          std::string(17, ' '));
  // The first item stands on the bar (row 5 + 8); the vendor's slot gives the unit.
  EXPECT_EQ(s.row(12), listRow(""));
  EXPECT_EQ(s.row(13), listRow("   1  BEEF PATTIES          10.00     2.00     8.00 CS"));
  EXPECT_EQ(s.row(14), listRow("   3  CHEESE SLICES          3.50     0.50     3.00 BX"));
  EXPECT_EQ(s.row(15), listRow("   4  FRIES                  0.00     6.00     0.00 BG"));
  EXPECT_EQ(s.row(16), listRow(""));
  EXPECT_EQ(s.attr(13, 13), 0x70);
  EXPECT_EQ(s.attr(14, 13), 0x17);
}

TEST(OrderReview, ChangedQuantityIsStoredInItsItem) {
  static const struct {
    std::string typed;
    std::string bytes;  // offset 87 of item 3 afterwards (MBF single)
    bool refused;
  } cases[] = {
      {"12<Enter>", std::string("\x00\x00\x40\x84", 4), false},
      {"2.5<Enter>", std::string("\x00\x00\x20\x82", 4), false},
      {"0<Enter>", std::string("\x00\x00\x00\x00", 4), false},
      {"<Enter>", std::string("\x00\x00\x40\x82", 4), false},  // kept: 3
      {"<F1>", std::string("\x00\x00\x40\x82", 4), false},
      {"AB<Enter><Esc><F1>", std::string("\x00\x00\x40\x82", 4), true},
      {"-1<Enter><Esc><F1>", std::string("\x00\x00\x40\x82", 4), true},
      {"100000<Enter><Esc>7<Enter>", std::string("\x00\x00\x60\x83", 4), true},
  };
  for (const auto& c : cases) {
    Scenario s;
    parkOrder(s, "SYS");
    const std::string before = itemFileBytes();
    ASSERT_EQ(s.run("KV0502", "<Down><Enter>" + c.typed + "<Esc>"), 0) << c.typed;
    EXPECT_EQ(s.next(), "kv0204") << c.typed;
    EXPECT_EQ(s.after.ReviewStatus, "ORDER REVIEWED") << c.typed;
    EXPECT_EQ(s.after.OrderPark[6], "SYS") << c.typed;  // the parked order goes back as it was
    const std::string after = readFile(s.data("KVDINVT.001"));
    ASSERT_EQ(after.size(), before.size()) << c.typed;
    EXPECT_EQ(after.substr(2 * 380 + 87, 4), c.bytes) << c.typed;
    // Every other byte of the file is as it was.
    std::string expected = before;
    expected.replace(2 * 380 + 87, 4, c.bytes);
    EXPECT_EQ(after, expected) << c.typed;
    EXPECT_EQ(s.screens().find("Data entry error") != std::string::npos, c.refused) << c.typed;
  }
}

TEST(OrderReview, ListShowsTheNewQuantityAndKeepsItsPlace) {
  Scenario s;
  parkOrder(s, "SYS");
  ASSERT_EQ(s.run("KV0502", "<Down><Enter>12<Enter>"), 3);
  // The list moved up under the bar to the cheese, and opens again as it was left.
  EXPECT_EQ(s.row(12), listRow("   1  BEEF PATTIES          10.00     2.00     8.00 CS"));
  EXPECT_EQ(s.row(13), listRow("   3  CHEESE SLICES          3.50     0.50    12.00 BX"));
  EXPECT_EQ(s.attr(13, 13), 0x70);
  // The prompt showed the quantity it had, in the field, over the list as it stood.
  const std::string screens = s.screens();
  const size_t prompt = screens.find("Order quantity of CHEESE SLICES (BX) : 3       ");
  ASSERT_NE(prompt, std::string::npos);
  const size_t wait = screens.rfind("=== wait", prompt);
  EXPECT_NE(screens.substr(wait, prompt - wait).find("BEEF PATTIES"), std::string::npos);
}

TEST(OrderReview, VendorWithoutItemsHasNothingToReview) {
  Scenario s;
  parkOrder(s, "QQQ");
  ASSERT_EQ(s.run("KV0502", "x"), 0);
  EXPECT_NE(s.screens().find("Vendor QQQ supplies none of the items"), std::string::npos);
  EXPECT_EQ(s.next(), "kv0204");
  EXPECT_EQ(s.after.ReviewStatus, "ORDER REVIEWED");
  EXPECT_EQ(readFile(s.data("KVDINVT.001")), itemFileBytes());
}

TEST(OrderReview, StartedWithoutAnOrderGoesBackToTheMainMenu) {
  for (const char* status : {"", "ORDER REVIEWED", "*"}) {
    Scenario s;
    parkOrder(s, "SYS");
    s.common.ReviewStatus = status;
    ASSERT_EQ(s.run("KV0502", "x"), 0) << status;
    EXPECT_EQ(s.next(), "KV0000") << status;
    EXPECT_EQ(s.after.ReviewStatus, status) << status;
    EXPECT_NE(s.screens().find("There is no order to review"), std::string::npos) << status;
  }
}

// A run-time error in a program still ends in the main menu: the error screen, Enter, and
// the real hand-over to KV0000, which shows its menu.
TEST(OrderReview, RunTimeErrorEndsInTheMainMenu) {
  Scenario s;
  parkOrder(s, "SYS");
  s.common.DataPath = (s.dir / "no" / "such" / "folder").string() + "/";
  ASSERT_EQ(s.run("KV0502", "<Enter><F1>", {{"KV_NEXT", ""}}), 0);
  const std::string screens = s.screens();
  const size_t error = screens.find("PROG. KV0502 ERROR #");
  ASSERT_NE(error, std::string::npos) << screens;
  EXPECT_NE(screens.find("KVT Back Office  -  Main Menu", error), std::string::npos);
  EXPECT_NE(readFile(s.dir / "KVDELOG").find("KV0502"), std::string::npos);
}

}  // namespace
}  // namespace kvtest
