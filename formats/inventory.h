// The inventory files: the store's items ("KVDINVT." + StoreNo), the shared vendor file
// ("KVDVEND") and the shared category names ("KVD410"), all in DataPath.
//
// Item record (380 bytes; record n is item n; singles are 4-byte MBF) is description (18),
// vendor codes of slots 1-3 (3 each), stock numbers (6 each), purchase prices (single each),
// purchase units (2 each), counting units per purchase unit (single each), counting unit (2),
// serving unit (2), serving units per counting unit, on order, order quantity, usage
// replacement (singles), purchase unit last ordered (2), posting interval (5), category
// letter (1), two texts (4, 5), four cycle singles, on hand and projected usage in purchase
// units, a kept quantity (singles), then from offset 140 six count blocks of nine singles
// (the sixth cut to six values at offset 344), the food prep's usage rates per 100 of volume
// for weekday 1..7 (singles, 344..371) and 8 bytes not used here.
// Field number k (1..85, the numbers of the item screen's field table) is field index k - 1.
//
// Vendor record (160 bytes) is name (20), code (3), address (30), city/state/ZIP (30), 20 bytes,
// contact (20), the vendor's payables number (7), 30 bytes.
//
// Category record (30 bytes): record n (1..26) is the name of the letter with code 64 + n.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& inventoryItemLayout();
const Layout& vendorLayout();
const Layout& categoryLayout();

// ---- Inventory items -------------------------------------------------------------------------

namespace item_field {
/// The nine values of a count block (CountRole), in their order in the block. The six blocks run
/// from byte 140 to the prep usage rates, their fields named B + block + role ("B2Received");
/// the sixth block ends after its raw waste.
inline constexpr const char* kCountRoles[] = {
    "BeginCount", "EndCount",      "Usage",    "TransferIn", "TransferOut",
    "RawWaste",   "FinishedWaste", "Received", "Posted",
};
inline constexpr FieldRun kFields[] = {
    oneField("Description", 0, 18, Enc::TextLeft),
    fieldRun("VendorCode", 3, 18, 3, Enc::TextLeft),
    fieldRun("StockNo", 3, 27, 6, Enc::TextLeft),
    fieldRun("PurchasePrice", 3, 45, 4, Enc::MbfSingle),
    fieldRun("PurchaseUnit", 3, 57, 2, Enc::TextLeft),
    fieldRun("PackageSize", 3, 63, 4, Enc::MbfSingle),
    oneField("CountingUnit", 75, 2, Enc::TextLeft),
    oneField("ServingUnit", 77, 2, Enc::TextLeft),
    oneField("ServingsPerCount", 79, 4, Enc::MbfSingle),
    oneField("OnOrder", 83, 4, Enc::MbfSingle),
    oneField("OrderQty", 87, 4, Enc::MbfSingle),
    oneField("UsageReplacement", 91, 4, Enc::MbfSingle),
    oneField("OrderedUnit", 95, 2, Enc::TextLeft),
    oneField("PostingInterval", 97, 5, Enc::TextLeft),
    oneField("Category", 102, 1, Enc::TextLeft),
    oneField("Text103", 103, 4, Enc::TextLeft),
    oneField("Text107", 107, 5, Enc::TextLeft),
    fieldRun("Cycle", 4, 112, 4, Enc::MbfSingle),
    oneField("OnHand", 128, 4, Enc::MbfSingle),
    oneField("ProjectedUsage", 132, 4, Enc::MbfSingle),
    oneField("KeptQuantity", 136, 4, Enc::MbfSingle),
    blockRun("B", kCountRoles, 6, 6, 140, 4, Enc::MbfSingle),
    // The prep schedule's usage rates live in the bytes the item screen leaves unused.
    fieldRun("PrepUsage", 7, 344, 4, Enc::MbfSingle),
    oneField("Unused372", 372, 8, Enc::Raw),
};
/// Field indexes by the item screen's field numbers (index = number - 1). Slot fields: the
/// slot-1 name + (slot - 1).
enum : int {
  Description = fieldIndex(kFields, "Description"),
  VendorCode1 = fieldIndex(kFields, "VendorCode1"),
  StockNo1 = fieldIndex(kFields, "StockNo1"),
  PurchasePrice1 = fieldIndex(kFields, "PurchasePrice1"),
  PurchaseUnit1 = fieldIndex(kFields, "PurchaseUnit1"),
  PackageSize1 = fieldIndex(kFields, "PackageSize1"),
  CountingUnit = fieldIndex(kFields, "CountingUnit"),
  ServingUnit = fieldIndex(kFields, "ServingUnit"),
  ServingsPerCount = fieldIndex(kFields, "ServingsPerCount"),
  OnOrder = fieldIndex(kFields, "OnOrder"),
  OrderQty = fieldIndex(kFields, "OrderQty"),
  UsageReplacement = fieldIndex(kFields, "UsageReplacement"),
  OrderedUnit = fieldIndex(kFields, "OrderedUnit"),
  PostingInterval = fieldIndex(kFields, "PostingInterval"),
  Category = fieldIndex(kFields, "Category"),
  Text103 = fieldIndex(kFields, "Text103"),
  Text107 = fieldIndex(kFields, "Text107"),
  Cycle1 = fieldIndex(kFields, "Cycle1"),  // four cycle quantities, fields 28-31
  OnHand = fieldIndex(kFields, "OnHand"),
  ProjectedUsage = fieldIndex(kFields, "ProjectedUsage"),
  KeptQuantity = fieldIndex(kFields, "KeptQuantity"),
  FirstCount = fieldIndex(kFields, "B1BeginCount"),  // field 35: block 1, beginning count
  LastCount = fieldIndex(kFields, "B6RawWaste"),     // field 85
  // Prep usage rate of weekday d (1 = Friday): PrepUsage1 + d - 1.
  PrepUsage1 = fieldIndex(kFields, "PrepUsage1"),
  Unused372 = fieldIndex(kFields, "Unused372"),
};
}  // namespace item_field

/// The field index of item field number k (1..85); RunError 5 outside.
int itemFieldIndex(int fieldNo);

/// A count not yet taken: -0.0001 (MBF 17 B7 D1 73), so that a count of 0 is told apart.
inline constexpr float kMissingCount = -0.0001f;

/// Roles of the nine values of a count block, by their offset in the block (their place in
/// item_field::kCountRoles, four bytes each). Stock is beginning + Received - Usage - (RawWaste +
/// FinishedWaste) - TransferOut + TransferIn.
enum class CountRole : int {
  BeginCount = 4 * roleIndex(item_field::kCountRoles, "BeginCount"),  // counting units
  EndCount = 4 * roleIndex(item_field::kCountRoles, "EndCount"),      // counting units
  Usage = 4 * roleIndex(item_field::kCountRoles, "Usage"),  // theoretical usage, subtracted
  TransferIn = 4 * roleIndex(item_field::kCountRoles, "TransferIn"),        // added
  TransferOut = 4 * roleIndex(item_field::kCountRoles, "TransferOut"),      // subtracted
  RawWaste = 4 * roleIndex(item_field::kCountRoles, "RawWaste"),            // subtracted
  FinishedWaste = 4 * roleIndex(item_field::kCountRoles, "FinishedWaste"),  // subtracted
  Received = 4 * roleIndex(item_field::kCountRoles, "Received"),            // deliveries, added
  Posted = 4 * roleIndex(item_field::kCountRoles, "Posted"),  // posting value, not used here
};

struct InventoryItem {
  static const Layout& layout() { return inventoryItemLayout(); }
  Record rec{inventoryItemLayout()};

  /// A record of blanks (not yet an item: use blankItem()).
  InventoryItem() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit InventoryItem(const Record& r) : rec(inventoryItemLayout(), r.bytes()) {}
  /// A record read just for this: its bytes are taken over, not copied.
  explicit InventoryItem(Record&& r) : rec(inventoryItemLayout(), std::move(r.bytes())) {}

  std::string description() const { return rec.text(item_field::Description); }
  /// Vendor slot 1..3 (RunError 5 outside).
  std::string vendorCode(int slot) const;
  std::string stockNo(int slot) const;
  float purchasePrice(int slot) const;
  std::string purchaseUnit(int slot) const;
  /// Counting units in one purchase unit of the slot.
  float packageSize(int slot) const;
  std::string countingUnit() const { return rec.text(item_field::CountingUnit); }
  std::string servingUnit() const { return rec.text(item_field::ServingUnit); }
  float servingsPerCount() const { return single(item_field::ServingsPerCount); }
  /// On order, in purchase units.
  float onOrder() const { return single(item_field::OnOrder); }
  /// Order quantity of the last order calculation, in purchase units.
  float orderQty() const { return single(item_field::OrderQty); }
  /// Usage replacement in counting units; used instead of the projected usage when above 0.
  float usageReplacement() const { return single(item_field::UsageReplacement); }
  /// Purchase unit of the slot last ordered from (two zero bytes after a reset or delete).
  std::string orderedUnit() const { return rec.text(item_field::OrderedUnit); }
  /// The posting interval field (5 bytes); its first character is D, W or P.
  std::string postingInterval() const { return rec.text(item_field::PostingInterval); }
  /// The category letter A-Z (or blank).
  std::string category() const { return rec.text(item_field::Category); }
  /// On hand and projected usage in purchase units, from the last order calculation.
  float onHand() const { return single(item_field::OnHand); }
  /// Units of the item the food prep uses per 100 of the day's volume on weekday 1..7
  /// (1 = Friday); RunError 5 outside.
  float prepUsage(int weekday) const;
  void setPrepUsage(int weekday, float rate);
  float projectedUsage() const { return single(item_field::ProjectedUsage); }

  void setOnOrder(float x) { rec.setNum(item_field::OnOrder, x); }
  void setOrderQty(float x) { rec.setNum(item_field::OrderQty, x); }
  void setOrderedUnit(const std::string& unit) { rec.setText(item_field::OrderedUnit, unit); }
  void setOnHand(float x) { rec.setNum(item_field::OnHand, x); }
  void setProjectedUsage(float x) { rec.setNum(item_field::ProjectedUsage, x); }

  /// The three vendor codes joined by single blanks (11 characters); the position of a vendor
  /// code in it (1, 5 or 9) tells the slot the vendor occupies.
  std::string vendorCodeList() const;
  /// The position (from 1) of `code` in vendorCodeList(), 0 when the vendor does not supply
  /// the item (an empty code supplies nothing).
  int vendorPosition(const std::string& code) const;

  /// Count block b (1..6) value of `role`; RunError 5 for a value the record does not hold
  /// (block 6 holds only its first six values).
  float countValue(int block, CountRole role) const;
  void setCountValue(int block, CountRole role, float x);
  /// Stock on hand from count block b (1..5), in counting units, computed in single
  /// precision in the order of the formula above, from the block's beginning count...
  float blockStock(int block) const {
    return blockStock(block, countValue(block, CountRole::BeginCount));
  }
  /// ... or from the beginning `begin` given instead (a count not taken counted as 0).
  float blockStock(int block, float begin) const;

 private:
  float single(int i) const { return static_cast<float>(rec.num(i)); }
};

/// The vendor slot of a position in the vendor code list: INT(p / 4) + 1 (1, 5, 9 give the
/// slots 1, 2, 3).
inline int vendorSlotOfPosition(int p) {
  return p / 4 + 1;
}

/// Blanks an item in place (delete, and the start of an add): texts blank, numbers 0, the
/// last-ordered unit two zero bytes, the posting interval the single 0 and a blank, and the
/// eleven count fields kMissingCount. The 36 bytes after the count blocks stay as they were.
void blankItem(InventoryItem& item);
/// A new item: a record of blanks, then blankItem().
InventoryItem newBlankItem();
/// Starts a new inventory cycle: fields 28-85, on order and order quantity 0, the
/// last-ordered unit two zero bytes, the eleven count fields kMissingCount; field 34 and all
/// other fields are kept.
void resetCycle(InventoryItem& item);

/// The item lookup list line of item k: the three-digit item number (the last three digits of
/// k + 1000), three blanks and the 18-character description; the first three characters of a
/// chosen line give the item number back.
std::string itemLookupLine(long k, const InventoryItem& item);
/// The lookup lines of every whole record of an open item file, item 1 first.
std::vector<std::string> itemLookupLines(LayoutFile& items);

/// The eleven count fields a reset or delete marks as missing (field numbers).
inline constexpr std::array<int, 11> kMarkedCountFields = {35, 36, 44, 45, 53, 54,
                                                           62, 63, 71, 72, 80};

// ---- Vendors ---------------------------------------------------------------------------------

namespace vendor_field {
inline constexpr FieldRun kFields[] = {
    oneField("VendorName", 0, 20, Enc::TextLeft),
    oneField("VendorCode", 20, 3, Enc::TextLeft),
    oneField("Address", 23, 30, Enc::TextLeft),
    oneField("CityStateZip", 53, 30, Enc::TextLeft),
    oneField("Unused83", 83, 20, Enc::TextLeft),
    oneField("Contact", 103, 20, Enc::TextLeft),
    oneField("PayablesVendorNo", 123, 7, Enc::TextLeft),
    oneField("Unused130", 130, 30, Enc::Raw),
};
enum : int {
  VendorName = fieldIndex(kFields, "VendorName"),
  VendorCode = fieldIndex(kFields, "VendorCode"),
  Address = fieldIndex(kFields, "Address"),
  CityStateZip = fieldIndex(kFields, "CityStateZip"),
  Unused83 = fieldIndex(kFields, "Unused83"),
  Contact = fieldIndex(kFields, "Contact"),
  PayablesVendorNo = fieldIndex(kFields, "PayablesVendorNo"),
  Unused130 = fieldIndex(kFields, "Unused130"),
};
}  // namespace vendor_field

struct VendorRecord {
  static const Layout& layout() { return vendorLayout(); }
  Record rec{vendorLayout()};

  VendorRecord() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit VendorRecord(const Record& r) : rec(vendorLayout(), r.bytes()) {}

  std::string name() const { return rec.text(vendor_field::VendorName); }
  std::string code() const { return rec.text(vendor_field::VendorCode); }
  std::string address() const { return rec.text(vendor_field::Address); }
  std::string cityStateZip() const { return rec.text(vendor_field::CityStateZip); }
  std::string contact() const { return rec.text(vendor_field::Contact); }
  /// The vendor's number in the accounting package's payables (7 characters).
  std::string payablesVendorNo() const { return rec.text(vendor_field::PayablesVendorNo); }
  /// The lookup list line: code, three blanks, the 20-character name (26 characters); the
  /// first three characters of a chosen line are the vendor code.
  std::string lookupLine() const { return code() + "   " + name(); }
};

struct FoundVendor {
  long recordNo;
  VendorRecord vendor;
};

/// The first vendor record (from 1 up to the record count) whose 3-character code equals
/// `code` exactly (case and blanks count); nullopt when none.
std::optional<FoundVendor> findVendor(LayoutFile& file, const std::string& code);

/// The lookup lines (VendorRecord::lookupLine) of every whole record of an open vendor file, in
/// record order.
std::vector<std::string> vendorLookupLines(LayoutFile& vendors);

// ---- Categories ------------------------------------------------------------------------------

inline constexpr int kCategoryCount = 26;
using CategoryNames = std::array<std::string, kCategoryCount>;

/// When a program makes the 26 blank category records of a new category file.
enum class CategoryCreate {
  AtMostOneRecord,  // inventory maintenance: a file of one record is overwritten too
  NoRecord,         // payables transfer: only a file without one whole record
};

/// The record of a category letter A-Z (code - 64); 0 for anything else.
int categoryRecord(char letter);
/// Writes records 1-26 as blanks when the open file is short enough by `rule`.
void prepareCategoryFile(LayoutFile& file, CategoryCreate rule);
/// The names of records 1-26 (30 characters each, blank-padded); records beyond 26 are not
/// read, missing ones read as blanks.
CategoryNames readCategoryNames(LayoutFile& file);
/// Writes the 26 names as records 1-26, left-justified and blank-padded to 30.
void writeCategoryNames(LayoutFile& file, const CategoryNames& names);

}  // namespace kv
