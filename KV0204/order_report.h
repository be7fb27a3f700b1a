// The printed result of the order projection: the INVENTORY ORDER (items with a quantity to
// order, their cost and the order's total; each line also goes to the vendor's order file and,
// unless the vendor's ordering interface takes the order, onto the item's on-order stock) or
// the INVENTORY PROJECTION (every item of the vendor with its projected usage and columns to
// fill in by hand). Both read the order figures stored in the item file, as the order review
// may have changed them. The figures are read first (orderFigures), printed (printOrderReport)
// and only then saved (saveOrder), so that an order stopped at the printer prompt changes
// nothing.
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

/// The order file chosen for an order, and the free "O" file of its letter that the vendor's
/// ordering interface needs out of the way (empty when none is there).
struct OrderFileChoice {
  std::string path;
  std::string freeReserved;
};

/// Chooses the order file in DataPath: the first letter from "A" on whose file (kind "Y" when
/// the vendor's ordering interface takes the order, else "P"; with the interface the name of
/// kind "O" must be free as well) holds at most 1 byte. Changes no file: the save makes the
/// order file and removes the free "O" file (saveOrder). All 26 letters taken: RunError 67.
OrderFileChoice chooseOrderFile(const std::string& vendorCode, const std::string& month,
                                const std::string& day, bool interfaceActive);

/// One item of the vendor as the report prints it and the save writes it: the figures of its
/// record and of the vendor's slot in it.
struct OrderLine {
  long item = 0;  // the item's record number
  std::string description, stockNo, countingUnit, unit;  // unit: the slot's purchase unit
  float packageSize = 0, projectedUsage = 0, onHand = 0, onOrder = 0, price = 0;
  float qty = 0;  // the order quantity (as the review left it)
  float cost() const { return price * qty; }
};

/// What the report prints: every item of the vendor, in the item file's order, and the total
/// extended cost of the items with a quantity to order.
struct OrderFigures {
  std::vector<OrderLine> items;
  float total = 0;
};

/// The figures of the vendor's items over the open inventory item file; reads only.
OrderFigures orderFigures(const std::string& vendorCode, LayoutFile& inventory);

/// Prints the report of `figures` for the vendor of the heading, with `notes` (recipe data the
/// usage could not use) after the items, and ends it: when this returns the report has been
/// delivered (a command has ended well, a PDF is written). Changes no file.
void printOrderReport(const OrderHeading& h, const OrderFigures& figures,
                      const std::vector<std::string>& notes);

/// The order file's lines (CR LF each) for the items with a quantity to order.
std::string orderFileText(const OrderFigures& figures);

/// The order's save, after its report was delivered: the order file's lines (appended to what
/// the free file holds) and, when `addToOnOrder`, each quantity ordered added to its item's
/// on-order stock, in one save: a kill at any moment leaves both as they were or both done,
/// so that a rerun orders each item once. The free "O" file of the choice is removed once the
/// order stands.
/// The same save adds the order's lines to the order log (formats/order_log.h) under the
/// vendor and the order's beginning date `orderDate` (YYYYMMDD), which the file's name cannot
/// keep whole.
void saveOrder(const OrderFigures& figures, const OrderFileChoice& orderFile, bool addToOnOrder,
               const std::string& vendorCode, long orderDate);

}  // namespace kv
