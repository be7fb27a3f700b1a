// The item screen's field table: the fields of an inventory item in the order the manager
// types them, the item's own fields first, then the three vendor columns.
#pragma once

#include <vector>

#include "formats/field_table.h"

namespace kv {

/// The 21 entries of the item screen, entry i (1..21) at index i - 1.
std::vector<TableField> itemFieldTable();

/// Entry indexes (0-based) with a rule of their own.
inline constexpr int kPostingIntervalEntry = 5;  // entry 6: D, W or P
inline constexpr int kCategoryEntry = 4;         // entry 5: a letter A-Z

}  // namespace kv
