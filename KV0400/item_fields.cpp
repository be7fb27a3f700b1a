/*
 * Builds the table that drives the item screen: places, prompts, types, widths and print formats.
 * The screen walks the returned vector to paint, edit and store, so the order of the entries here
 * is also the order of typing. The category and posting interval rules find their entries by
 * index, 4 and 5, so an entry put in before them would shift those rules.
 */
#include "KV0400/item_fields.h"

#include <string>

#include "formats/inventory.h"

namespace kv {

namespace {

TableField entry(int field, int row, int col, std::string prompt, FieldType type, int width,
                 int decimals = 0, std::string format = "") {
  return {field, row, col, std::move(prompt), type, width, decimals, std::move(format)};
}

}  // namespace

std::vector<TableField> itemFieldTable() {
  using T = FieldType;
  std::vector<TableField> t = {
      entry(item_field::Description, 4, 1, "Item description............................. ",
            T::Text, 18),
      entry(item_field::CountingUnit, 5, 1, "Counting unit descriptor (ie. LB GL )........ ",
            T::Text, 2),
      entry(item_field::ServingUnit, 6, 1, "Serving  unit descriptor (ie. EA OZ )........ ",
            T::Text, 2),
      entry(item_field::ServingsPerCount, 7, 1, "Number of serving units in a counting unit... ",
            T::Single, 7, 2, "#####.##"),
      entry(item_field::Category, 8, 1, "Category..................................... ", T::Text,
            1),
      entry(item_field::PostingInterval, 9, 1, "Posting interval (D/W/P)..................... ",
            T::Text, 1),
  };
  // One column per vendor slot: code, stock number, purchase unit, price, counting units in
  // a purchase unit, each column ending at column 55, 65 and 75.
  for (int slot = 1; slot <= 3; ++slot) {
    // Slots 1, 2 and 3 start at columns 48, 58 and 68. The blank prompts push shorter values
    // right: 4 blanks before the 3-character code, 1 before the 6-character stock number.
    const int col = 48 + 10 * (slot - 1);
    // Adding the slot works because the three fields of a kind have consecutive numbers.
    t.push_back(entry(item_field::VendorCode1 + slot - 1, 13, col, "    ", T::Text, 3));
    t.push_back(entry(item_field::StockNo1 + slot - 1, 14, col, " ", T::Text, 6));
    t.push_back(entry(item_field::PurchaseUnit1 + slot - 1, 15, col, "     ", T::Text, 2));
    t.push_back(
        entry(item_field::PurchasePrice1 + slot - 1, 16, col, "", T::Single, 6, 2, "####.##"));
    t.push_back(
        entry(item_field::PackageSize1 + slot - 1, 17, col, "", T::Single, 6, 2, "####.##"));
  }
  return t;
}

}  // namespace kv
