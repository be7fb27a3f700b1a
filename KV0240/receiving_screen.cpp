// Receiving into stock: the lines of a delivery (item, quantity in the purchase unit of the
// vendor's slot, price), each adding its amount to the invoice's bucket of the item's category.
// What the lines do to the items (received quantity, on order, the slot's price) is done when
// the invoice is saved. A delivery can start from an order of the vendor.
#include <algorithm>

#include "KV0240/invoice_entry.h"
#include "common/run_error.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/grid.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "formats/layout_file.h"
#include "formats/order_file.h"

namespace kv {

namespace {

// Fifteen lines from row 6 end at row 20, clear of the received total on row 22 and the hints and
// questions on row 24.
constexpr int kFirstRow = 6;
constexpr int kMostLines = 15;
// The cells of a line: item number, quantity, price.
constexpr int kItemCol = 5, kQuantityCol = 32, kPriceCol = 43;

std::string rightIn(const std::string& s, size_t n) {
  return std::string(s.size() < n ? n - s.size() : 0, ' ') + s;
}

std::string number(float x, const char* format) {
  return printUsing(format, {x});
}

}  // namespace

// The total in the heading is the invoice's own, while the one under the lines is summed from
// them, so the two can differ during entry.
void InvoiceEntry::paintReceiving(const InvoiceDraft& d) {
  paintTitle(titleBar("KVT Receiving Into Stock"));
  Screen& s = screen();
  s.printAt(3, 2, "Vendor " + d.vendor + "  " + padded(d.vendorName, 20) + "  Invoice " +
                      padded(d.number, 10) + "  Total " + centsText(d.totalCents));
  s.printAt(5, 1, " Ln Item Description        Unit  Quantity      Price     Amount  Price on file");
  for (size_t i = 0; i < static_cast<size_t>(kMostLines); ++i) showReceivingLine(d, i);
  s.printAt(24, 2, "Item [?] The vendor's items    Item [0] Removes the line    [F1] Invoice");
}

// Redraws one row, i counting from 0, and sums all lines again, so the received total is right
// after a change to this line or to another.
void InvoiceEntry::showReceivingLine(const InvoiceDraft& d, size_t i) {
  Screen& s = screen();
  const int row = kFirstRow + static_cast<int>(i);
  normalColor();
  // The number's 3 characters and 77 blanks cover the whole row, wiping a line that was removed or
  // moved up.
  if (i >= d.lines.size()) {
    s.printAt(row, 1, rightIn(std::to_string(i + 1), 3) + std::string(77, ' '));
  } else {
    const DraftLine& l = d.lines[i];
    // The 11 blanks are as wide as "was " with its 7-character price, so an old mark disappears
    // once the prices agree again.
    const std::string was =
        l.price != l.priceNow ? "was " + number(l.priceNow, "####.##") : std::string(11, ' ');
    s.printAt(row, 1,
              rightIn(std::to_string(i + 1), 3) + " " + rightIn(std::to_string(l.itemNo), 3) + " " +
                  padded(l.description, 18) + " " + padded(l.unit, 2) + "  " +
                  number(l.quantity, "#####.##") + "  " + number(l.price, "######.##") + " " +
                  rightIn(centsText(l.cents()), 10) + "  " + was);
  }
  long total = 0;
  for (const DraftLine& l : d.lines) total += l.cents();
  s.printAt(22, 2, "Received " + rightIn(centsText(total), 10));
}

// Builds a line from the item's record, or nothing when the number is outside the file or the item
// has no slot for this vendor. The price starts as the one on file; the quantity is left for the
// caller to set.
std::optional<DraftLine> InvoiceEntry::lineOfItem(const InvoiceDraft& d, long itemNo) {
  LayoutFile items = openLayoutFile(inventoryItemLayout(), currentInstallation());
  const long count = items.wholeRecords();
  if (itemNo < 1 || itemNo > count) return std::nullopt;
  const InventoryItem item(items.read(itemNo));
  items.close();
  const int position = item.vendorPosition(d.vendor);
  if (position == 0) return std::nullopt;
  DraftLine l;
  l.itemNo = itemNo;
  l.slot = vendorSlotOfPosition(position);
  l.description = item.description();
  l.unit = item.purchaseUnit(l.slot);
  l.priceNow = item.purchasePrice(l.slot);
  l.price = l.priceNow;
  l.bucket = deliveryBucket(item);
  return l;
}

// Lists the items this vendor supplies and returns the chosen one's number, or 0 when none was
// chosen. The number is read back from the first three characters of the line, so itemLookupLine
// has to keep it there.
long InvoiceEntry::chooseItem(const InvoiceDraft& d) {
  LayoutFile items = openLayoutFile(inventoryItemLayout(), currentInstallation());
  std::vector<std::string> lines;
  const long count = items.wholeRecords();
  for (long k = 1; k <= count; ++k) {
    const InventoryItem item(items.read(k));
    if (item.vendorPosition(d.vendor) != 0) lines.push_back(itemLookupLine(k, item));
  }
  items.close();
  itemList_.setLines(lines);
  const Pick pick = itemList_.choose();
  return pick.index > 0 ? static_cast<long>(val(pick.line.substr(0, 3))) : 0;
}

// Fills an empty delivery from one of the vendor's orders. Declining, or choosing no order, leaves
// it empty.
void InvoiceEntry::proposeOrder(InvoiceDraft& d) {
  setCurrentLine(310);
  const std::vector<VendorOrder> orders = vendorOrders(currentInstallation(), d.vendor);
  if (orders.empty()) return;
  Field question{24, 2, "Start from an order of this vendor (Y/N) ? ", 1};
  screen().printAt(24, 1, std::string(80, ' '));
  const std::optional<bool> yes = askYesNo(question);
  screen().printAt(24, 1, std::string(80, ' '));
  if (!yes.value_or(false)) return;
  std::vector<std::string> list;
  for (const VendorOrder& o : orders) list.push_back("Order of " + o.month + "/" + o.day + "  " + o.name);
  orderList_.setLines(list);
  orderList_.toStart();
  const Pick pick = orderList_.choose();
  if (pick.index < 1 || pick.index > static_cast<int>(orders.size())) return;
  for (const OrderedItem& o : readOrderFile(orders[static_cast<size_t>(pick.index - 1)].path)) {
    if (d.lines.size() >= static_cast<size_t>(kMostLines)) break;
    // Items without a slot for this vendor and quantities of zero or less are passed over without
    // a message.
    if (std::optional<DraftLine> l = lineOfItem(d, o.itemNo); l && o.quantity > 0) {
      l->quantity = o.quantity;
      d.lines.push_back(*l);
    }
  }
}

// Takes out what the lines added before the edit and adds what they come to now, so amounts
// entered in a bucket by other means stay. A line of 20.00 changed to 25.00 in the same bucket
// takes off 2000 cents and adds 2500, a net 500. Buckets are numbered from 1.
void InvoiceEntry::applyLinesToBuckets(InvoiceDraft& d, const std::vector<DraftLine>& before) {
  for (const DraftLine& l : before) d.buckets[static_cast<size_t>(l.bucket - 1)] -= l.cents();
  for (const DraftLine& l : d.lines) d.buckets[static_cast<size_t>(l.bucket - 1)] += l.cents();
}

FormStep InvoiceEntry::takeReceivingItem(InvoiceDraft& d, Grid& grid, size_t i, const Answer& a) {
  auto again = [&] {
    showReceivingLine(d, i);
    return FormStep::again();
  };
  long itemNo = a.typed() ? static_cast<long>(val(a.text)) : 0;
  if (a.lookUp()) {
    itemNo = chooseItem(d);
    if (itemNo == 0) return again();
  }
  // Tested before the general case of 0 below, where an item number of 0 from an empty answer
  // keeps the line.
  if (a.typed() && a.text == "0") {
    if (i < d.lines.size()) d.lines.erase(d.lines.begin() + static_cast<long>(i));
    for (size_t k = 0; k < static_cast<size_t>(kMostLines); ++k) showReceivingLine(d, k);
    // One empty line stays open after the last, up to the limit of 15.
    grid.lines = std::min<int>(kMostLines, static_cast<int>(d.lines.size()) + 1);
    return FormStep::again();
  }
  if (itemNo == 0) {
    if (i >= d.lines.size()) return FormStep::finish();  // the empty line ends the delivery
    showReceivingLine(d, i);
    return FormStep::next();
  }
  std::optional<DraftLine> l = lineOfItem(d, itemNo);
  if (!l) {
    refuse(a, "NOT AN ITEM OF THIS VENDOR");
    return again();
  }
  if (i < d.lines.size()) {
    // A new item takes over the quantity already entered, but brings its own price, unit and
    // bucket.
    l->quantity = d.lines[i].quantity;
    d.lines[i] = *l;
  } else {
    d.lines.push_back(*l);
    grid.lines = std::min<int>(kMostLines, static_cast<int>(d.lines.size()) + 1);
  }
  showReceivingLine(d, i);
  return FormStep::next();
}

FormStep InvoiceEntry::takeReceivingCell(InvoiceDraft& d, Grid& grid, int line, int cell,
                                          const Answer& a) {
  const size_t i = static_cast<size_t>(line - 1);
  auto again = [&] {
    showReceivingLine(d, i);
    return FormStep::again();
  };
  if (a.exit()) return FormStep::leave();
  if (a.back()) {
    showReceivingLine(d, i);
    return FormStep::previous();
  }
  if (cell == 0) return takeReceivingItem(d, grid, i, a);
  // Quantity and price need a line to belong to, so the cursor goes back to the item cell.
  if (i >= d.lines.size()) return FormStep::goTo(0);
  DraftLine& l = d.lines[i];
  if (a.typed()) {
    const std::optional<long> hundredths = parseCents(a.text);
    const bool quantity = cell == 1;
    // A quantity must be at least 0.01, while a price of 0 is accepted.
    if (!hundredths || *hundredths < (quantity ? 1 : 0) || !singleHoldsCents(*hundredths)) {
      refuse(a, quantity ? "ENTER THE QUANTITY IN PURCHASE UNITS" : "ENTER THE PRICE OF ONE UNIT");
      return again();
    }
    (quantity ? l.quantity : l.price) = storedSingle(*hundredths);
  } else if (cell == 1 && l.quantity <= 0) {
    // Leaving the cell without typing is accepted only once a quantity is there.
    refuse(a, "ENTER THE QUANTITY IN PURCHASE UNITS");
    return again();
  }
  showReceivingLine(d, i);
  return FormStep::next();
}

void InvoiceEntry::receivingScreen(InvoiceDraft& d) {
  setCurrentLine(300);
  if (d.credit()) {
    refuse(Answer{}, "GOODS ARE RECEIVED ON AN INVOICE, NOT ON A CREDIT MEMO");
    return;
  }
  // Copied before an order can add lines, so that those count as new when the buckets are
  // adjusted.
  const std::vector<DraftLine> before = d.lines;
  paintReceiving(d);
  if (d.receivingLocked) {
    refuse(Answer{}, "A COUNT HAS CLOSED THIS DELIVERY'S PERIOD: ITS LINES STAY AS THEY ARE");
    return;
  }
  if (d.lines.empty()) {
    proposeOrder(d);
    paintReceiving(d);
  }
  Grid grid;
  grid.lines = std::min<int>(kMostLines, static_cast<int>(d.lines.size()) + 1);
  grid.columns = {{kItemCol, 3}, {kQuantityCol, 8}, {kPriceCol, 9}};
  grid.wrap = false;
  grid.place = [](int line, int cell) {
    const int cols[] = {kItemCol, kQuantityCol, kPriceCol};
    const int widths[] = {3, 8, 9};
    Field f{kFirstRow + line - 1, cols[cell], "", widths[cell]};
    f.lookUp = cell == 0;
    f.number = true;
    return f;
  };
  grid.take = [&](int line, int cell, const Answer& a) {
    return takeReceivingCell(d, grid, line, cell, a);
  };
  runGrid(grid);
  // Reached however the grid was left, so lines kept after an exit are counted too.
  applyLinesToBuckets(d, before);
}

}  // namespace kv
