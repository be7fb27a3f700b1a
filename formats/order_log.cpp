/*
 * Converts order lines to 64-byte log records and back through the one layout defined here, so a
 * field added to one conversion needs its twin in the other.
 */
#include "formats/order_log.h"

#include "common/numbers.h"

namespace kv {

namespace f = order_log_field;

const Layout& orderLogLayout() {
  static const Layout layout{"order-log", "KVDORDLG.", NameRule::PerStore, 64,
                             fieldDefs(f::kFields),
                             "Every line of the orders written, with the order's full date"};
  return layout;
}

Record orderLogRecord(const OrderLogLine& l) {
  Record r(orderLogLayout());
  // A date such as 19991221 passes through a double exactly; a float would round it.
  r.setNum(f::OrderDate, static_cast<double>(l.orderDate));
  r.setText(f::VendorCode, l.vendorCode);
  r.setText(f::Letter, std::string(1, l.letter));
  r.setNum(f::ItemNo, static_cast<double>(l.itemNo));
  r.setText(f::StockNo, l.stockNo);
  r.setText(f::Description, l.description);
  r.setText(f::PurchaseUnit, l.purchaseUnit);
  r.setNum(f::Quantity, l.quantity);
  r.setNum(f::Price, l.price);
  return r;
}

OrderLogLine orderLogLineOf(const Record& r) {
  OrderLogLine l;
  l.orderDate = static_cast<long>(r.num(f::OrderDate));
  // Kept as the field gives it, without the rtrim that the stock number, description and purchase
  // unit get.
  l.vendorCode = r.text(f::VendorCode);
  const std::string letter = r.text(f::Letter);
  // An empty text has no first character to take, so the letter becomes a blank.
  l.letter = letter.empty() ? ' ' : letter[0];
  l.itemNo = static_cast<long>(r.num(f::ItemNo));
  l.stockNo = rtrim(r.text(f::StockNo));
  l.description = rtrim(r.text(f::Description));
  l.purchaseUnit = rtrim(r.text(f::PurchaseUnit));
  l.quantity = static_cast<float>(r.num(f::Quantity));
  l.price = static_cast<float>(r.num(f::Price));
  return l;
}

std::vector<OrderLogLine> readOrderLog(LayoutFile& file) {
  std::vector<OrderLogLine> lines;
  // Records count from 1, so the last is wholeRecords() itself; with none the list stays empty.
  for (long n = 1; n <= file.wholeRecords(); ++n) lines.push_back(orderLogLineOf(file.read(n)));
  return lines;
}

}  // namespace kv
