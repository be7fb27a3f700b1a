// The order log "KVDORDLG." + StoreNo in DataPath: every line of every order the inventory
// order projection wrote, kept with the order's full date, because the order files' names
// carry only a month and a day. Written in the same save as the order file and the items'
// on-order stock, so a line is in the log exactly when it is in an order file; the chain
// roll-up reads it.
//
// Record (64 bytes, one per order line, in the order written): the order's beginning date
// (8, digits YYYYMMDD), vendor code (3), the order file's letter (1), item number (2-byte
// integer), stock number (6), description (18), purchase unit (2), quantity ordered in
// purchase units (single), price of a purchase unit (single), 16 bytes not used.
#pragma once

#include <string>
#include <vector>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& orderLogLayout();

namespace order_log_field {
inline constexpr FieldRun kFields[] = {
    oneField("OrderDate", 0, 8, Enc::Digits),
    oneField("VendorCode", 8, 3, Enc::TextLeft),
    oneField("Letter", 11, 1, Enc::TextLeft),
    oneField("ItemNo", 12, 2, Enc::Int16),
    oneField("StockNo", 14, 6, Enc::TextLeft),
    oneField("Description", 20, 18, Enc::TextLeft),
    oneField("PurchaseUnit", 38, 2, Enc::TextLeft),
    oneField("Quantity", 40, 4, Enc::MbfSingle),
    oneField("Price", 44, 4, Enc::MbfSingle),
    oneField("Unused48", 48, 16, Enc::Raw),
};
enum : int {
  OrderDate = fieldIndex(kFields, "OrderDate"),
  VendorCode = fieldIndex(kFields, "VendorCode"),
  Letter = fieldIndex(kFields, "Letter"),
  ItemNo = fieldIndex(kFields, "ItemNo"),
  StockNo = fieldIndex(kFields, "StockNo"),
  Description = fieldIndex(kFields, "Description"),
  PurchaseUnit = fieldIndex(kFields, "PurchaseUnit"),
  Quantity = fieldIndex(kFields, "Quantity"),
  Price = fieldIndex(kFields, "Price"),
};
}  // namespace order_log_field

/// One order line as the log keeps it.
struct OrderLogLine {
  long orderDate = 0;  // YYYYMMDD
  std::string vendorCode;
  char letter = 'A';
  long itemNo = 0;
  std::string stockNo, description, purchaseUnit;
  float quantity = 0, price = 0;
};

Record orderLogRecord(const OrderLogLine& line);
OrderLogLine orderLogLineOf(const Record& rec);

/// Every whole line of the open log, in file order.
std::vector<OrderLogLine> readOrderLog(LayoutFile& file);

}  // namespace kv
