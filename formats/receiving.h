// The receiving lines file DataPath + "KVDRECV." + StoreNo: the deliveries counted into stock
// from vendor invoices, one 120-byte record per line of an invoice, each with what it changed in
// its item, so that an invoice changed or deleted before its transfer takes back exactly what
// it added.
//
// Record is status (1: "R" in stock, "X" taken back), the invoice's record number in the
// invoice file (6 digits), invoice number (10) and vendor code (3) as the invoice has them,
// item number (3 digits), vendor slot (1 digit), then singles: quantity in the slot's purchase
// units, price of one purchase unit, the line's amount in dollars, counting units added, the
// item's received quantity before and after, its on-order before and after, the slot's price
// before; the invoice date MMDDYY (6), the distribution bucket of the amount (2 digits), the
// period mark (40: the item's bytes of the current count's beginning count and of the previous
// period's block as they stood, which a count's close changes), 12 bytes not used.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/field_list.h"
#include "formats/inventory.h"
#include "formats/layout.h"
#include "formats/layout_file.h"
#include "formats/typed_file.h"

namespace kv {

const Layout& receivingLayout();

namespace receiving_field {
inline constexpr FieldRun kFields[] = {
    oneField("status", 0, 1, Enc::TextLeft),
    oneField("invoiceRecord", 1, 6, Enc::Digits),
    oneField("invoiceNo", 7, 10, Enc::TextLeft),
    oneField("vendorNo", 17, 3, Enc::TextLeft),
    oneField("itemNo", 20, 3, Enc::Digits),
    oneField("slot", 23, 1, Enc::Digits),
    oneField("quantity", 24, 4, Enc::MbfSingle),
    oneField("price", 28, 4, Enc::MbfSingle),
    oneField("amount", 32, 4, Enc::MbfSingle),
    oneField("countingUnits", 36, 4, Enc::MbfSingle),
    oneField("receivedBefore", 40, 4, Enc::MbfSingle),
    oneField("receivedAfter", 44, 4, Enc::MbfSingle),
    oneField("onOrderBefore", 48, 4, Enc::MbfSingle),
    oneField("onOrderAfter", 52, 4, Enc::MbfSingle),
    oneField("priceBefore", 56, 4, Enc::MbfSingle),
    oneField("receivedDate", 60, 6, Enc::TextLeft),
    oneField("bucket", 66, 2, Enc::Digits),
    oneField("periodMark", 68, 40, Enc::Raw),
    oneField("unused108", 108, 12, Enc::Raw),
};
enum Field : int {
  kStatus = fieldIndex(kFields, "status"),
  kInvoiceRecord = fieldIndex(kFields, "invoiceRecord"),
  kInvoiceNo = fieldIndex(kFields, "invoiceNo"),
  kVendorNo = fieldIndex(kFields, "vendorNo"),
  kItemNo = fieldIndex(kFields, "itemNo"),
  kSlot = fieldIndex(kFields, "slot"),
  kQuantity = fieldIndex(kFields, "quantity"),
  kPrice = fieldIndex(kFields, "price"),
  kAmount = fieldIndex(kFields, "amount"),
  kCountingUnits = fieldIndex(kFields, "countingUnits"),
  kReceivedBefore = fieldIndex(kFields, "receivedBefore"),
  kReceivedAfter = fieldIndex(kFields, "receivedAfter"),
  kOnOrderBefore = fieldIndex(kFields, "onOrderBefore"),
  kOnOrderAfter = fieldIndex(kFields, "onOrderAfter"),
  kPriceBefore = fieldIndex(kFields, "priceBefore"),
  kReceivedDate = fieldIndex(kFields, "receivedDate"),
  kBucket = fieldIndex(kFields, "bucket"),
  kPeriodMark = fieldIndex(kFields, "periodMark"),
  kUnused108 = fieldIndex(kFields, "unused108"),
};
}  // namespace receiving_field

inline constexpr char kLineInStock = 'R';
inline constexpr char kLineTakenBack = 'X';
/// The count block whose received place a delivery adds to: the current period's.
inline constexpr int kCurrentCountBlock = 2;

struct ReceivingLine {
  static const Layout& layout() { return receivingLayout(); }
  Record rec{layout()};

  ReceivingLine() = default;
  explicit ReceivingLine(Record r) : rec(std::move(r)) {}

  bool inStock() const { return rec.text(receiving_field::kStatus)[0] == kLineInStock; }
  long invoiceRecord() const { return static_cast<long>(rec.num(receiving_field::kInvoiceRecord)); }
  long itemNo() const { return static_cast<long>(rec.num(receiving_field::kItemNo)); }
  int slot() const { return static_cast<int>(rec.num(receiving_field::kSlot)); }
  /// In the slot's purchase units.
  float quantity() const { return single(receiving_field::kQuantity); }
  /// Of one purchase unit.
  float price() const { return single(receiving_field::kPrice); }
  float amount() const { return single(receiving_field::kAmount); }
  int bucket() const { return static_cast<int>(rec.num(receiving_field::kBucket)); }
  /// What the delivery lowered the item's on-order by, in purchase units (0 or more).
  float onOrderLowered() const {
    return single(receiving_field::kOnOrderBefore) - single(receiving_field::kOnOrderAfter);
  }
  float priceBefore() const { return single(receiving_field::kPriceBefore); }

 private:
  float single(int i) const { return static_cast<float>(rec.num(i)); }
};

/// What a new line is made of (the rest is filled in when it goes into stock).
struct Delivery {
  long invoiceRecord = 0;
  std::string invoiceNo, vendorNo, invoiceDate;
  long itemNo = 0;
  int slot = 1;
  float quantity = 0;  // purchase units
  float price = 0;     // of one purchase unit
  long amountCents = 0;
  int bucket = 0;
};

/// The distribution bucket of an item's deliveries: its category's (1..26), miscellaneous 1
/// for an item without a category letter.
int deliveryBucket(const InventoryItem& item);
/// A line's amount: quantity x price rounded to whole cents.
long deliveryCents(float quantity, float price);

/// Puts a delivery into stock: the quantity in counting units (x the slot's counting units per
/// purchase unit, 1 when the slot has none) added to the current count block's received place, the on-order lowered by
/// the quantity but never below 0, the slot's price set to the delivery's price. Returns the
/// line with what it changed (before and after) and the item's period mark.
ReceivingLine receive(InventoryItem& item, const Delivery& d);

/// Whether a count has closed the period the line went into since it was received: the item's
/// beginning count of the current period or its previous period's block changed (a close moves
/// the blocks down). Such a line can no longer be taken back.
bool periodClosed(const InventoryItem& item, const ReceivingLine& line);

/// Takes a line back out of its item: received and on-order as they were before when nothing
/// has changed them since (byte for byte), else by the amounts the line moved; the price back
/// when it is still the line's. The line is marked taken back. RunError 5 when its period has
/// closed (check periodClosed first).
void takeBack(InventoryItem& item, ReceivingLine& line);

/// The file of the lines, DataPath + "KVDRECV." + StoreNo: openFile<ReceivingLine>(inst).
using ReceivingFile = TypedFile<ReceivingLine>;

/// The lines in stock of invoice record `invoiceRecord`, with their record numbers, in file
/// order.
std::vector<std::pair<long, ReceivingLine>> linesOfInvoice(ReceivingFile& file, long invoiceRecord);

/// For items 1..`items` (at k - 1), the vendor slot of the item's latest delivery still in
/// stock, 0 for an item never received: the slot whose price is the item's last received price
/// (the cost of an item, formats/item_cost).
std::vector<int> lastReceivedSlots(ReceivingFile& file, long items);

}  // namespace kv
