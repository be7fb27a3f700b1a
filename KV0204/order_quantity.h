// Order quantities: for every item the chosen vendor supplies, the projected usage is set
// against the stock on hand and on order, and the shortfall is ordered in the vendor's
// purchase units. The results go into the item record, where the order review and the
// printed order take them from.
#pragma once

#include <string>
#include <vector>

#include "formats/inventory.h"
#include "formats/layout_file.h"

namespace kv {

/// Stock on hand of an item in counting units: the ending count of the latest count when it
/// is above 0, otherwise worked out from the count block at offset 176 when its beginning
/// count is above 0, else from the block at offset 212 (its beginning count taken as 0 when
/// not above 0); never below 0.
float stockOnHand(const InventoryItem& item);

/// The order figures of one item supplied by the vendor in `slot` (1..3), with `usage` its
/// projected usage in counting units: order quantity, projected usage and on hand in purchase
/// units and the slot's purchase unit are written into the item.
void setOrderFigures(InventoryItem& item, int slot, float usage);

/// Runs the order calculation over the open inventory item file for `vendorCode`: items the
/// vendor supplies get their order figures (usage[k - 1] for item k), the others are written
/// back unchanged.
void calculateOrders(LayoutFile& inventory, const std::string& vendorCode,
                     const std::vector<float>& usage);

}  // namespace kv
