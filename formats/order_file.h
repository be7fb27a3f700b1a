// The order files the inventory order projection writes in DataPath, one per order: letter +
// vendor code + beginning month and day + "." + kind ("P", or "Y" for the vendor's ordering
// interface) + the last two characters of StoreNo ("AMDC1221.P01"). A line per item ordered:
// stock number (6), description (18), purchase unit (2), last price ("####.##"), quantity
// ordered ("####") and item number ("###"), a blank between each, CR LF. Receiving reads them
// back to propose what a delivery of that order brings.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"

namespace kv {

/// One line of an order file.
struct OrderedItem {
  long itemNo = 0;
  float quantity = 0;  // purchase units
  float price = 0;     // of one purchase unit, as ordered
};

/// One order file of a vendor.
struct VendorOrder {
  std::string name;  // the file name as it stands in the folder
  std::string path;
  std::string month, day;  // the order's beginning date
};

/// The order files of `vendorCode` for the installation's store in its data folder, the newest
/// beginning date first (then the latest letter). A vendor code that is not a plain name has
/// none.
std::vector<VendorOrder> vendorOrders(const Installation& inst, const std::string& vendorCode);

/// The lines of an order file; lines too short for an item number or naming item 0 are left
/// out.
std::vector<OrderedItem> readOrderFile(const std::string& path);

}  // namespace kv
