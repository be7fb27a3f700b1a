/*
 * Builds the item screen's form as one flat list whose order is both the typing order and the
 * index acceptEntry tests. An entry inserted before Category or Posting interval therefore shifts
 * kCategoryEntry and kPostingIntervalEntry. Six item fields come first, then five for each of
 * three vendor slots: 6 + 15 = 21.
 */
#include "KV0400/item_fields.h"

#include <string>

#include "formats/inventory.h"

namespace kv {

namespace {

TableField entry(int fieldNo, int row, int col, std::string prompt, FieldType type, int width,
                 int decimals = 0, std::string format = "") {
  return {itemFieldIndex(fieldNo), row, col, std::move(prompt), type, width, decimals,
          std::move(format)};
}

}  // namespace

std::vector<TableField> itemFieldTable() {
  using T = FieldType;
  std::vector<TableField> t = {
      entry(1, 4, 1, "Item description............................. ", T::Text, 18),
      entry(17, 5, 1, "Counting unit descriptor (ie. LB GL )........ ", T::Text, 2),
      entry(18, 6, 1, "Serving  unit descriptor (ie. EA OZ )........ ", T::Text, 2),
      entry(19, 7, 1, "Number of serving units in a counting unit... ", T::Single, 7, 2,
            "#####.##"),
      entry(25, 8, 1, "Category..................................... ", T::Text, 1),
      entry(24, 9, 1, "Posting interval (D/W/P)..................... ", T::Text, 1),
  };
  // One column per vendor slot: code, stock number, purchase unit, price, counting units in
  // a purchase unit, each column ending at column 55, 65 and 75.
  for (int slot = 1; slot <= 3; ++slot) {
    const int col = 48 + 10 * (slot - 1);
    // The blank prompts right-align the column: 4 blanks + 3 characters, 1 + 6, 5 + 2, and none
    // before the seven-character price format, all seven wide.
    t.push_back(entry(1 + slot, 13, col, "    ", T::Text, 3));
    t.push_back(entry(4 + slot, 14, col, " ", T::Text, 6));
    t.push_back(entry(10 + slot, 15, col, "     ", T::Text, 2));
    t.push_back(entry(7 + slot, 16, col, "", T::Single, 6, 2, "####.##"));
    t.push_back(entry(13 + slot, 17, col, "", T::Single, 6, 2, "####.##"));
  }
  return t;
}

}  // namespace kv
