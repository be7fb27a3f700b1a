/*
 * Puts vendor deliveries into an inventory item's record and takes them out again. receive()
 * changes the item's received count, on-order and slot price and returns a line with the values
 * before and after; takeBack() undoes them from that line, once periodClosed() has found the
 * item's marked bytes unchanged. Both change only the objects passed in, so writing item and line
 * to their files is the caller's part. The two functions at the end scan the whole lines file and
 * pass over lines taken back.
 */
#include "formats/receiving.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numbers.h"
#include "common/run_error.h"
#include "formats/invoice.h"

namespace kv {

namespace {

namespace f = receiving_field;

// The item bytes a count's close changes and nothing else does: the current period's
// beginning count and the whole previous period's block (the blocks move down at a close).
constexpr int kBeginCountAt = 176;
constexpr int kPreviousBlockAt = 212;
constexpr int kBlockBytes = 36;

// The mark is 4 + 36 = 40 bytes, the width of the line's periodMark field. It leaves out the rest
// of the current block, because receive() itself changes the received place there and a new line
// would look closed at once.
std::vector<uint8_t> periodMark(const InventoryItem& item) {
  const std::vector<uint8_t>& b = item.rec.bytes();
  std::vector<uint8_t> mark(b.begin() + kBeginCountAt, b.begin() + kBeginCountAt + 4);
  mark.insert(mark.end(), b.begin() + kPreviousBlockAt,
              b.begin() + kPreviousBlockAt + kBlockBytes);
  return mark;
}

std::vector<uint8_t> markOf(const ReceivingLine& line) {
  const FieldDef& d = line.rec.layout().fields[f::kPeriodMark];
  const auto at = line.rec.bytes().begin() + d.offset;
  return {at, at + d.width};
}

// The MBF bytes of a single, to tell whether a stored value is still the one a line wrote.
bool holds(const InventoryItem& item, int field, float x) {
  uint8_t mine[4];
  encodeMbfSingle(x, mine);
  const int at = item.rec.layout().fields[static_cast<size_t>(field)].offset;
  return std::memcmp(item.rec.bytes().data() + at, mine, 4) == 0;
}

// Blocks count from 1 and hold nine fields, so block 2 starts nine fields after FirstCount. The
// role is a byte offset inside its block, divided by 4 to give a field.
int receivedField() {
  // The field index of the current block's received place: the same field setCountValue writes.
  return item_field::FirstCount + (kCurrentCountBlock - 1) * 9 +
         static_cast<int>(CountRole::Received) / 4;
}

}  // namespace

const Layout& receivingLayout() {
  static const Layout layout{"receiving", "KVDRECV.", NameRule::PerStore, 120,
                             fieldDefs(f::kFields),
                             "Deliveries received into stock from vendor invoices"};
  return layout;
}

int deliveryBucket(const InventoryItem& item) {
  const std::string letter = item.category();
  const int r = letter.empty() ? 0 : categoryRecord(letter[0]);
  return r >= 1 ? r : kFirstMiscBucket;
}

long deliveryCents(float quantity, float price) {
  // A damaged item can hold any price: the cents are held at the bound centsOfStored keeps
  // instead of overflowing.
  constexpr double kBound = 9e15;
  const double cents = static_cast<double>(quantity) * static_cast<double>(price) * 100;
  // An infinite or NaN price or quantity gives 0; clamp would let a NaN through to lround.
  if (!std::isfinite(cents)) return 0;
  return std::lround(std::clamp(cents, -kBound, kBound));
}

ReceivingLine receive(InventoryItem& item, const Delivery& d) {
  ReceivingLine line;
  Record& r = line.rec;
  r.setText(f::kStatus, std::string(1, kLineInStock));
  r.setNum(f::kInvoiceRecord, static_cast<double>(d.invoiceRecord));
  r.setText(f::kInvoiceNo, d.invoiceNo);
  r.setText(f::kVendorNo, d.vendorNo);
  r.setNum(f::kItemNo, static_cast<double>(d.itemNo));
  r.setNum(f::kSlot, d.slot);
  r.setNum(f::kQuantity, d.quantity);
  r.setNum(f::kPrice, d.price);
  r.setNum(f::kAmount, storedSingle(d.amountCents));
  r.setText(f::kReceivedDate, d.invoiceDate);
  r.setNum(f::kBucket, d.bucket);
  const std::vector<uint8_t> mark = periodMark(item);
  // periodMark() and this field must stay the same width: a longer mark would run on into
  // unused108.
  std::copy(mark.begin(), mark.end(), r.bytes().begin() + r.layout().fields[f::kPeriodMark].offset);
  r.setText(f::kUnused108, std::string(12, ' '));

  // A slot without its counting units per purchase unit counts one, as the item's cost does.
  const float pack = item.packageSize(d.slot) > 0 ? item.packageSize(d.slot) : 1.0f;
  // Two cases of 40 give 80, so 12 received before becomes 92.
  const float counting = d.quantity * pack;
  const float receivedBefore = item.countValue(kCurrentCountBlock, CountRole::Received);
  const float receivedAfter = receivedBefore + counting;
  item.setCountValue(kCurrentCountBlock, CountRole::Received, receivedAfter);
  // What was on order comes down by what arrived, and never below nothing.
  const float onOrderBefore = item.onOrder();
  // A negative quantity doesn't raise the on-order: 3 on order with a delivery of -2 stays 3. An
  // on-order of 0 or below is kept as found, where max() alone would turn -2 into 0.
  const float lowered = onOrderBefore > 0
                            ? std::max(0.0f, onOrderBefore - std::max(0.0f, d.quantity))
                            : onOrderBefore;
  item.setOnOrder(lowered);
  const float priceBefore = item.purchasePrice(d.slot);
  item.rec.setNum(item_field::PurchasePrice1 + d.slot - 1, d.price);

  r.setNum(f::kCountingUnits, counting);
  r.setNum(f::kReceivedBefore, receivedBefore);
  r.setNum(f::kReceivedAfter, receivedAfter);
  r.setNum(f::kOnOrderBefore, onOrderBefore);
  r.setNum(f::kOnOrderAfter, lowered);
  r.setNum(f::kPriceBefore, priceBefore);
  return line;
}

bool periodClosed(const InventoryItem& item, const ReceivingLine& line) {
  return periodMark(item) != markOf(line);
}

void takeBack(InventoryItem& item, ReceivingLine& line) {
  // Thrown before any change, so a refused line leaves both item and line as they were.
  if (periodClosed(item, line))
    throw RunError(err::kIllegalFunctionCall, 0, "a delivery of a closed count period");
  const Record& r = line.rec;
  auto single = [&](int i) { return static_cast<float>(r.num(i)); };
  const int received = receivedField();
  // Adding and then subtracting singles can lose low bits, so the old value is put back whole
  // while the field still holds what the line wrote. Otherwise only the line's share goes: 100
  // received now less 80 leaves 20.
  if (holds(item, received, single(f::kReceivedAfter)))
    item.rec.setNum(received, single(f::kReceivedBefore));
  else
    item.rec.setNum(received, item.countValue(kCurrentCountBlock, CountRole::Received) -
                                  single(f::kCountingUnits));
  // The fallback adds back what the on-order really fell by, not the quantity: 5 cases against 3
  // on order lowered it by 3, so 3 come back.
  if (holds(item, item_field::OnOrder, single(f::kOnOrderAfter)))
    item.setOnOrder(single(f::kOnOrderBefore));
  else
    item.setOnOrder(item.onOrder() + line.onOrderLowered());
  const int priceField = item_field::PurchasePrice1 + line.slot() - 1;
  // A price has no share to subtract, so one set since then stays.
  if (holds(item, priceField, line.price())) item.rec.setNum(priceField, line.priceBefore());
  line.rec.setText(f::kStatus, std::string(1, kLineTakenBack));
}

std::vector<std::pair<long, ReceivingLine>> linesOfInvoice(ReceivingFile& file, long invoiceRecord) {
  std::vector<std::pair<long, ReceivingLine>> lines;
  const long n = file.file().wholeRecords();
  for (long r = 1; r <= n; ++r) {
    ReceivingLine line = file.read(r);
    if (line.inStock() && line.invoiceRecord() == invoiceRecord)
      lines.emplace_back(r, std::move(line));
  }
  return lines;
}

std::vector<int> lastReceivedSlots(ReceivingFile& file, long items) {
  std::vector<int> slots(static_cast<size_t>(std::max(0L, items)), 0);
  const long n = file.file().wholeRecords();
  for (long r = 1; r <= n; ++r) {
    const ReceivingLine line = file.read(r);
    const long k = line.itemNo();
    // Later records overwrite earlier ones, so the latest delivery is the one furthest down the
    // file, whatever its invoice date. Item numbers outside 1..items would index outside the
    // vector.
    if (line.inStock() && k >= 1 && k <= items) slots[static_cast<size_t>(k - 1)] = line.slot();
  }
  return slots;
}

}  // namespace kv
