/*
 * Prints sheets through a real Printer and Report into a file in a temporary directory and checks
 * the characters that arrive there. The groups are built by hand, so the tests cover the layout
 * and the page breaks but not the grouping or the choice of items.
 */
#include "KV0410/count_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "common/printer.h"
#include "common/report.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

// A pack of 0 leaves the purchase unit and size of the blank item unset, which is the case where
// countSheetLine omits the purchase columns.
InventoryItem sheetItem(const char* name, const char* unit, float pack) {
  InventoryItem it = newBlankItem();
  it.rec.setText(item_field::Description, name);
  it.rec.setText(item_field::CountingUnit, unit);
  if (pack > 0) {
    it.rec.setText(item_field::PurchaseUnit1, "CS");
    it.rec.setNum(item_field::PackageSize1, pack);
  }
  return it;
}

// Writes the gaps of the expected lines as numbers that can be checked against the columns: "Store
// 001-MAIN ST" is 17 characters, and 16 blanks more put COUNT SHEET in column 34.
std::string b(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

TEST(CountSheet, HeadingGroupsAndTheCellsToWriteIn) {
  testing::TempDir dir;
  testing::ScopedEnv env{"KV_PRINTER", dir.file("lpt.prn")};
  Printer printer;
  Report report{printer};
  const std::vector<SheetGroup> groups = {
      {"A  MEATS", {{1, sheetItem("BEEF PATTY", "LB", 40)}, {3, sheetItem("CHEESE SLICE", "EA", 0)}}},
      {"No category", {{12, sheetItem("NAPKINS", "PK", 2.5f)}}}};
  printCountSheet(report, {"  001-MAIN ST", "All items", "12/22/26 10:00"}, groups);
  const std::string expected =
      "Store 001-MAIN ST" + b(16) + "COUNT SHEET" + b(26) + "Page   1\r\n" +
      "All items" + b(46) + "Printed 12/22/26 10:00\r\n" +
      "\r\n" +
      b(26) + "Count" + b(20) + "Count in" + b(7) + "Count in\r\n" +
      "Item  Description" + b(9) + "unit  Purchase unit" + b(6) + "purchase units count units\r\n" +
      std::string(77, '=') + "\r\n" +
      "\r\n" +
      "A  MEATS\r\n" +
      "   1  BEEF PATTY" + b(10) + "LB    CS of   40.00 LB   ________ CS    ________ LB\r\n" +
      "   3  CHEESE SLICE" + b(8) + "EA" + b(38) + "________ EA\r\n" +
      "\r\n" +
      "No category\r\n" +
      "  12  NAPKINS" + b(13) + "PK    CS of    2.50 PK   ________ CS    ________ PK\r\n" +
      "\r\n" +
      "Counted by ____________________   Date ________   Checked by ____________________\r\n" +
      "\f";
  // Compares the whole output, so line ends, blank lines and the closing form feed count as much
  // as the text.
  EXPECT_EQ(dir.get("lpt.prn"), expected);
}

TEST(CountSheet, ACategoryTitleNeverEndsAPage) {
  testing::TempDir dir;
  testing::ScopedEnv env{"KV_PRINTER", dir.file("lpt.prn")};
  Printer printer;
  Report report{printer};
  // 6 heading lines, then 2 + 50 for the first group: the second group's title and first
  // item would reach line 61, so they start page 2 together.
  SheetGroup first{"A  MEATS", {}};
  for (long k = 1; k <= 50; ++k) first.items.push_back({k, sheetItem("ITEM", "LB", 0)});
  const SheetGroup second{"B  BREAD", {{51, sheetItem("BUNS", "DZ", 12)}}};
  printCountSheet(report, {"MAIN", "All items", "12/22/26 10:00"}, {first, second});
  const std::string out = dir.get("lpt.prn");
  // The first form feed marks the end of page 1.
  const size_t feed = out.find('\f');
  ASSERT_NE(feed, std::string::npos);
  // The search from the top and the one from the form feed agree only if the title does not stand
  // on page 1.
  EXPECT_EQ(out.find("B  BREAD"), out.find("B  BREAD", feed));
  EXPECT_NE(out.find("Page   2", feed), std::string::npos);
  EXPECT_LT(out.find("  50  ITEM"), feed) << "item 50 ends page 1";
}

}  // namespace
}  // namespace kv
