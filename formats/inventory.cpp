/*
 * Gives typed access to inventory item, vendor and category records and builds the lookup lines
 * for the first two. Item accessors turn a slot, weekday or count block into an index among
 * consecutive layout fields, and throw RunError before touching the record when it is out of
 * range. Whole-item changes go by field numbers 1 to 85 through itemFieldIndex. On a new category
 * file, prepareCategoryFile has to come before readCategoryNames, which reads every category
 * record without looking at the count.
 */
#include "formats/inventory.h"

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

void requireSlot(int slot) {
  // Callers index a group of three fields as first + slot - 1, so slot 0 or 4 would reach a field
  // outside the group.
  if (slot < 1 || slot > 3) throw RunError(err::kIllegalFunctionCall, 0, "vendor slot");
}

// A block takes nine consecutive fields and the role's value advances by 4 per field: block 2 with
// role value 8 gives FirstCount + 9 + 2. The upper limit is tested on the resulting index, not on
// the block number.
int countIndex(int block, CountRole role) {
  const int i = item_field::FirstCount + 9 * (block - 1) + static_cast<int>(role) / 4;
  if (block < 1 || i > item_field::LastCount)
    throw RunError(err::kIllegalFunctionCall, 0, "count block value");
  return i;
}

}  // namespace

const Layout& inventoryItemLayout() {
  static const Layout layout{"inventory", "KVDINVT.", NameRule::PerStore, 380,
                             fieldDefs(item_field::kFields), "Inventory items"};
  return layout;
}

float InventoryItem::prepUsage(int weekday) const {
  if (weekday < 1 || weekday > 7) throw RunError(err::kIllegalFunctionCall, 0, "weekday");
  return single(item_field::PrepUsage1 + weekday - 1);
}

void InventoryItem::setPrepUsage(int weekday, float rate) {
  if (weekday < 1 || weekday > 7) throw RunError(err::kIllegalFunctionCall, 0, "weekday");
  rec.setNum(item_field::PrepUsage1 + weekday - 1, rate);
}

const Layout& vendorLayout() {
  static const Layout layout{"vendor",
                             "KVDVEND",
                             NameRule::Shared,
                             160,
                             fieldDefs(vendor_field::kFields),
                             "Vendors"};
  return layout;
}

const Layout& categoryLayout() {
  static const Layout layout{"category",
                             "KVD410",
                             NameRule::Shared,
                             30,
                             {{"CategoryName", 0, 30, Enc::TextLeft}},
                             "Inventory category names, record 1-26 = A-Z"};
  return layout;
}

// ---- Inventory items -------------------------------------------------------------------------

int itemFieldIndex(int fieldNo) {
  // Field numbers count from 1 and layout indexes from 0: field 28 is index 27.
  if (fieldNo < 1 || fieldNo > 85) throw RunError(err::kIllegalFunctionCall, 0, "item field");
  return fieldNo - 1;
}

std::string InventoryItem::vendorCode(int slot) const {
  requireSlot(slot);
  return rec.text(item_field::VendorCode1 + slot - 1);
}

std::string InventoryItem::stockNo(int slot) const {
  requireSlot(slot);
  return rec.text(item_field::StockNo1 + slot - 1);
}

float InventoryItem::purchasePrice(int slot) const {
  requireSlot(slot);
  return single(item_field::PurchasePrice1 + slot - 1);
}

std::string InventoryItem::purchaseUnit(int slot) const {
  requireSlot(slot);
  return rec.text(item_field::PurchaseUnit1 + slot - 1);
}

float InventoryItem::packageSize(int slot) const {
  requireSlot(slot);
  return single(item_field::PackageSize1 + slot - 1);
}

std::string InventoryItem::vendorCodeList() const {
  // The three code fields as stored, a blank between them, in one text (the order looks the
  // vendor up in every item).
  std::string list;
  for (int slot = 1; slot <= 3; ++slot) {
    if (slot > 1) list += ' ';
    const int field = item_field::VendorCode1 + slot - 1;
    const FieldDef& f = rec.layout().fields[static_cast<size_t>(field)];
    // Taking the stored bytes at full width keeps each code at a fixed place in the list, whatever
    // the fields hold.
    list.append(reinterpret_cast<const char*>(rec.bytes().data()) + f.offset,
                static_cast<size_t>(f.width));
  }
  return list;
}

// The result is a character position counted from 1, not a slot: if the code fields were 4 wide, a
// code starting slot 2 would give 6. Any matching stretch of the list counts, so part of a stored
// code is found too.
int InventoryItem::vendorPosition(const std::string& code) const {
  // find would report an empty code at offset 0, which would come out as position 1.
  if (code.empty()) return 0;
  const size_t p = vendorCodeList().find(code);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

float InventoryItem::countValue(int block, CountRole role) const {
  return single(countIndex(block, role));
}

void InventoryItem::setCountValue(int block, CountRole role, float x) {
  rec.setNum(countIndex(block, role), x);
}

// Works in single precision, one step at a time with the two wastes added first; regrouping the
// terms can change the last digits. Begin 10, received 5, usage 3, wastes 1 and 0.5, out 2, in 4
// gives 15, 12, 10.5, 8.5 and finally 12.5.
float InventoryItem::blockStock(int block, float begin) const {
  auto v = [&](CountRole r) { return countValue(block, r); };
  float stock = begin + v(CountRole::Received);
  stock = stock - v(CountRole::Usage);
  stock = stock - (v(CountRole::RawWaste) + v(CountRole::FinishedWaste));
  stock = stock - v(CountRole::TransferOut);
  return stock + v(CountRole::TransferIn);
}

namespace {

void markMissingCounts(InventoryItem& item) {
  for (int k : kMarkedCountFields) item.rec.setNum(itemFieldIndex(k), kMissingCount);
}

void zeroFields(InventoryItem& item, int firstNo, int lastNo) {
  for (int k = firstNo; k <= lastNo; ++k) item.rec.setNum(itemFieldIndex(k), 0);
}

void blankFields(InventoryItem& item, int firstNo, int lastNo) {
  for (int k = firstNo; k <= lastNo; ++k) item.rec.setText(itemFieldIndex(k), "");
}

const std::string kTwoZeroBytes(2, '\0');

}  // namespace

// The blank and zero ranges together cover fields 1 to 85 except 23 and 24. A field moved or added
// in the layout means going through these numbers again.
void blankItem(InventoryItem& item) {
  blankFields(item, 1, 7);
  blankFields(item, 11, 13);
  blankFields(item, 17, 18);
  blankFields(item, 25, 27);
  zeroFields(item, 8, 10);
  zeroFields(item, 14, 16);
  zeroFields(item, 19, 22);
  zeroFields(item, 28, 85);
  item.rec.setText(item_field::OrderedUnit, kTwoZeroBytes);
  // The posting interval gets the single 0 and a blank, as the add always stored it.
  item.rec.setText(item_field::PostingInterval, std::string(4, '\0') + " ");
  // Runs after the zeroing, which would wipe out marks set earlier in the zeroed ranges.
  markMissingCounts(item);
}

InventoryItem newBlankItem() {
  InventoryItem item;
  blankItem(item);
  return item;
}

void resetCycle(InventoryItem& item) {
  // Read before anything is cleared and written back last, so neither the zeroing nor the
  // missing-count marks can change it.
  const float kept = static_cast<float>(item.rec.num(item_field::KeptQuantity));
  zeroFields(item, 28, 85);
  zeroFields(item, 20, 21);
  item.rec.setText(item_field::OrderedUnit, kTwoZeroBytes);
  markMissingCounts(item);
  item.rec.setNum(item_field::KeptQuantity, kept);
}

std::string itemLookupLine(long k, const InventoryItem& item) {
  // Adding 1000 keeps the leading zeros: record 7 becomes 1007 and its last three characters are
  // 007. From record 1000 on, the shown numbers repeat.
  const std::string number = numText(static_cast<float>(k + 1000));
  return number.substr(number.size() - 3) + "   " + item.description();
}

std::vector<std::string> itemLookupLines(LayoutFile& items) {
  std::vector<std::string> lines;
  const long count = items.wholeRecords();
  lines.reserve(static_cast<size_t>(count));
  for (long k = 1; k <= count; ++k) lines.push_back(itemLookupLine(k, InventoryItem(items.read(k))));
  return lines;
}

// ---- Vendors ---------------------------------------------------------------------------------

std::optional<FoundVendor> findVendor(LayoutFile& file, const std::string& code) {
  // Reads from record 1 and stops at the first equal code, so the lowest record wins among
  // duplicates. The record number is returned with the vendor so that a caller can address the
  // same record again.
  for (long n = 1; n <= file.count(); ++n) {
    VendorRecord vendor(file.read(n));
    if (vendor.code() == code) return FoundVendor{n, std::move(vendor)};
  }
  return std::nullopt;
}

std::vector<std::string> vendorLookupLines(LayoutFile& vendors) {
  std::vector<std::string> lines;
  const long count = vendors.wholeRecords();
  lines.reserve(static_cast<size_t>(count));
  for (long n = 1; n <= count; ++n) lines.push_back(VendorRecord(vendors.read(n)).lookupLine());
  return lines;
}

// ---- Categories ------------------------------------------------------------------------------

int categoryRecord(char letter) {
  // 'A' is 65, so A gives 1 and Z gives 26; lower-case letters give 0, which is no record.
  return letter >= 'A' && letter <= 'Z' ? letter - 64 : 0;
}

void prepareCategoryFile(LayoutFile& file, CategoryCreate rule) {
  const double count = file.count();
  // Under AtMostOneRecord a file that holds a single record is also filled with blanks, and that
  // record is overwritten; under the other rule one record is enough to leave the file alone.
  const bool create = rule == CategoryCreate::AtMostOneRecord ? count <= 1 : count < 1;
  if (!create) return;
  const Record blank(categoryLayout());
  for (long n = 1; n <= kCategoryCount; ++n) file.write(n, blank);
}

CategoryNames readCategoryNames(LayoutFile& file) {
  CategoryNames names;
  for (int n = 1; n <= kCategoryCount; ++n) names[n - 1] = file.read(n).text(0);
  return names;
}

void writeCategoryNames(LayoutFile& file, const CategoryNames& names) {
  // One record serves for every write because its only field spans all 30 bytes.
  Record rec(categoryLayout());
  for (int n = 1; n <= kCategoryCount; ++n) {
    rec.setText(0, names[n - 1]);
    file.write(n, rec);
  }
}

}  // namespace kv
