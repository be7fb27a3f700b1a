// The count sheet: the items to count, grouped by category in shelf order, each with its
// counting unit and its vendor slot 1 purchase unit and size, and two empty cells to write the
// count in (whole purchase units and loose counting units, added up when the count is typed).
#pragma once

#include <string>
#include <vector>

#include "common/report.h"
#include "formats/inventory.h"

namespace kv {

struct SheetHeading {
  std::string storeName;  // as the common block holds it ("  001-MAIN ST")
  std::string scope;    // "All items", "Category A  MEATS", "Posting interval W"
  std::string printed;  // date and time as the store shows them
};

struct SheetGroup {
  std::string title;  // "A  MEATS"; "No category" for items without one
  std::vector<std::pair<long, InventoryItem>> items;
};

/// The lines per page of the sheet (heading included).
inline constexpr int kSheetPageLines = 60;

/// One item line of the sheet.
std::string countSheetLine(long itemNo, const InventoryItem& item);
/// Prints the whole sheet (first page heading, groups, the signature line) and ends the report.
void printCountSheet(Report& report, const SheetHeading& heading,
                     const std::vector<SheetGroup>& groups);
/// The groups of `order` (item numbers in count order): one group a category, named from the
/// category file's names.
std::vector<SheetGroup> sheetGroups(const std::vector<long>& order,
                                    const std::vector<InventoryItem>& items,
                                    const CategoryNames& names);

}  // namespace kv
