// The printed result of the order projection: the INVENTORY ORDER (items with a quantity to
// order, their cost and the order's total; each line also goes to the vendor's order file and,
// unless the vendor's ordering interface takes the order, onto the item's on-order stock) or
// the INVENTORY PROJECTION (every item of the vendor with its projected usage and columns to
// fill in by hand). Both read the order figures stored in the item file, as the order review
// may have changed them.
#pragma once

#include <string>
#include <vector>

#include "formats/layout_file.h"

namespace kv {

/// What the page headings show.
struct OrderHeading {
  bool orderMode = true;
  bool dayFirst = false;
  std::string processDate;  // the system date as displayed (MM/DD/YYYY or DD-MM-YYYY)
  std::string storeName;
  std::string begin[3];  // month, day, two-digit year texts of the beginning date
  std::string end[3];    // and of the ending date
  int addDays = 0;
  std::string vendorCode, vendorName, address, cityStateZip, contact;
};

/// The lines of the first page's heading (11 lines).
std::vector<std::string> firstHeading(const OrderHeading& h, int page);
/// The lines of a later page's heading (6 lines).
std::vector<std::string> continuationHeading(const OrderHeading& h, int page);

/// The order file's name: letter + vendor code + beginning month and day + "." + kind + the
/// last two characters of the store number ("APYA1222.P01").
std::string orderFileName(char letter, const std::string& vendorCode, const std::string& month,
                          const std::string& day, char kind, const std::string& storeNo);

/// Chooses the order file in DataPath: the first letter from "A" on whose file (kind "Y" when
/// the vendor's ordering interface takes the order, else "P"; with the interface the name of
/// kind "O" must be free as well) holds at most 1 byte. The chosen file is created when
/// missing; a free "O" file is deleted. Returns its path. All 26 letters taken: RunError 67.
std::string chooseOrderFile(const std::string& vendorCode, const std::string& month,
                            const std::string& day, bool interfaceActive);

/// Prints the report for the vendor of the heading over the open inventory item file, with
/// `notes` (recipe data the usage could not use) after the items. In order mode every item
/// line also goes to `orderFile`, and when `addToOnOrder` the quantity ordered is added to the
/// item's on-order stock; every record read is written back.
void printOrderReport(const OrderHeading& h, LayoutFile& inventory, const std::string& orderFile,
                      bool addToOnOrder, const std::vector<std::string>& notes);

}  // namespace kv
