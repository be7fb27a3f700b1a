/*
 * Turns a choice of items into a printed sheet with blank cells for the count. Control starts in
 * printCountSheets, which asks for the scope, reads the items and puts their numbers in count
 * order. sheetGroups then cuts that order into runs of one category, and printCountSheet lays the
 * runs out page by page. The heading is a callback the report runs again for later pages, so the
 * SheetHeading has to outlive the printing. Fields go into a line by column number through putAt,
 * left to right.
 */
#include "KV0410/count_sheet.h"

#include "KV0410/stock_count.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/stand_by.h"
#include "formats/count_files.h"
#include "formats/layout_file.h"

namespace kv {

namespace {

// Columns (from 1) of the sheet's fields.
constexpr int kDescriptionCol = 7;
constexpr int kUnitCol = 27;
constexpr int kPurchaseCol = 33;
constexpr int kPurchaseCellCol = 52;
constexpr int kCountCellCol = 67;
const std::string kCell = "________ ";

// `text` placed from column `col` (from 1) of `line`, the line padded up to it.
void putAt(std::string& line, int col, const std::string& text) {
  // Columns count from 1 and string positions from 0: column 27 is position 26, and a shorter line
  // is first filled with blanks to 26 characters.
  const auto at = static_cast<size_t>(col - 1);
  if (line.size() < at) line.resize(at, ' ');
  // Text overwrites what already stands from the column on and lengthens the line where it runs
  // past the end. A field that reaches into the next one therefore loses its tail to the field
  // placed later.
  line.replace(at, std::min(text.size(), line.size() - at), text);
}

// Cuts trailing blanks only; a text of nothing but blanks becomes empty.
std::string trimmed(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

void printHeading(Report& r, const SheetHeading& h) {
  // The common block's name has leading blanks: "  001-MAIN ST" prints as "Store 001-MAIN ST". For
  // a blank name the search finds no position, and std::min then gives the text's size, so that
  // substr returns an empty text and does not throw.
  std::string first = "Store " + trimmed(h.storeName.substr(std::min(h.storeName.find_first_not_of(' '), h.storeName.size())));
  putAt(first, 34, "COUNT SHEET");
  putAt(first, 71, printUsing("Page ###", {r.page()}));
  std::string second = h.scope;
  putAt(second, 56, "Printed " + h.printed);
  std::string heads1, heads2;
  putAt(heads1, kUnitCol, "Count");
  putAt(heads1, kPurchaseCellCol, "Count in");
  putAt(heads1, kCountCellCol, "Count in");
  putAt(heads2, 1, "Item");
  putAt(heads2, kDescriptionCol, "Description");
  putAt(heads2, kUnitCol, "unit");
  putAt(heads2, kPurchaseCol, "Purchase unit");
  putAt(heads2, kPurchaseCellCol, "purchase units");
  putAt(heads2, kCountCellCol, "count units");
  for (const std::string& l : {first, second, std::string(), heads1, heads2, std::string(77, '=')})
    r.line(l);
  // Printing a line does not count it, so the six lines above are entered here. The page breaks
  // reckon from this figure; a heading line added or dropped must change it too.
  r.setLineCount(6);
}

}  // namespace

std::string countSheetLine(long itemNo, const InventoryItem& item) {
  std::string line = printUsing("####", {static_cast<float>(itemNo)});
  putAt(line, kDescriptionCol, item.description());
  putAt(line, kUnitCol, item.countingUnit());
  // Both a purchase unit and a size above 0 are needed. An item without them keeps the purchase
  // columns blank and gets the counting unit's cell alone.
  const bool packaged = item.purchaseUnit(1).find_first_not_of(' ') != std::string::npos &&
                        item.packageSize(1) > 0;
  if (packaged) {
    putAt(line, kPurchaseCol, item.purchaseUnit(1) + " of " +
                                  printUsing("####.##", {item.packageSize(1)}) + " " +
                                  item.countingUnit());
    // The cell fills columns 52 to 59 and the unit starts at 61, which leaves the unit six columns
    // before the next cell at 67.
    putAt(line, kPurchaseCellCol, kCell + item.purchaseUnit(1));
  }
  putAt(line, kCountCellCol, kCell + item.countingUnit());
  return line;
}

void printCountSheet(Report& report, const SheetHeading& heading,
                     const std::vector<SheetGroup>& groups) {
  // Set ahead of startPage, so that the first page is headed as well.
  report.setHeading([&heading](Report& r) { printHeading(r, heading); });
  report.startPage();
  for (const SheetGroup& g : groups) {
    // A category's title stays with its first item.
    report.breakUnlessFits(3, kSheetPageLines);
    report.line();
    report.line(g.title);
    // The blank line and the title: with the heading, 8 lines of page 1 are used before the first
    // item.
    report.count(2);
    for (const auto& [k, item] : g.items) {
      report.breakUnlessFits(1, kSheetPageLines);
      report.line(countSheetLine(k, item));
      report.count();
    }
  }
  // The signature line moves to a new page when fewer than three lines are left. It is not
  // counted, as no page break follows it.
  report.breakUnlessFits(3, kSheetPageLines);
  report.line();
  report.line("Counted by ____________________   Date ________   Checked by ____________________");
  report.formFeed();
  report.end();
}

// Needs the items of a category side by side in `order`: a category met again after another one
// would open a second group. Items 1 and 3 in A followed by item 12 without a category give two
// groups.
std::vector<SheetGroup> sheetGroups(const std::vector<long>& order,
                                    const std::vector<InventoryItem>& items,
                                    const CategoryNames& names) {
  std::vector<SheetGroup> groups;
  char current = 0;
  for (long k : order) {
    const InventoryItem& item = items[static_cast<size_t>(k - 1)];
    const char c = item.category()[0];
    // The test for no groups yet makes the first item open one whatever its category character is,
    // so that groups.back() below has a group to work on.
    if (groups.empty() || c != current) {
      const int rec = categoryRecord(c);
      groups.push_back({rec > 0 ? std::string(1, c) + "  " + trimmed(names[static_cast<size_t>(rec - 1)])
                                : std::string("No category"),
                        {}});
      current = c;
    }
    groups.back().items.push_back({k, item});
  }
  return groups;
}

void StockCount::printCountSheets() {
  setCurrentLine(200);
  paintFrame("Count Sheets - Store:" + common.StoreNo);
  CountScope scope;
  // Asked before anything is read, so backing out costs no file access.
  if (!chooseScope(scope)) return;
  loadItems();
  const Installation inst = currentInstallation();
  LayoutFile categoryFile = openLayoutFile(categoryLayout(), inst);
  const CategoryNames names = readCategoryNames(categoryFile);
  categoryFile.close();
  const std::vector<long> order = countOrder(items_, shelf_, scope);
  if (order.empty()) {
    notice("No items to count in this choice");
    return;
  }
  SheetHeading h{common.StoreName, "All items", ""};
  if (scope.kind == CountScope::kCategory) {
    const int rec = categoryRecord(scope.letter);
    h.scope = "Category " + std::string(1, scope.letter) + "  " + trimmed(names[static_cast<size_t>(rec - 1)]);
  } else if (scope.kind == CountScope::kInterval) {
    h.scope = "Posting interval " + std::string(1, scope.letter);
  }
  const std::string date = clock::systemDateText();  // MM-DD-YYYY
  // Takes the date apart by position: 12-22-2026 becomes 12/22/26, with the century dropped,
  // before it is put into the store's own form.
  h.printed = dates::displayDate(date.substr(0, 2) + "/" + date.substr(3, 2) + "/" + date.substr(8, 2),
                                 common.OptionFlags) +
              " " + clock::systemTimeText().substr(0, 5);
  standByMark(12, 28, "Printing count sheets");
  screen().show();
  Report report;
  printCountSheet(report, h, sheetGroups(order, items_, names));
}

}  // namespace kv
