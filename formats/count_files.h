// The files of the store's stock counts, all per store in DataPath:
//
// Shelf order "KVDSHELF." + StoreNo (4-byte records, record n belongs to item n): the item's
// place on the count sheet within its category, a 2-byte integer (0 = not placed: such items
// follow the placed ones, by item number), then 2 bytes not used. The item file's spare bytes
// already hold the prep usage rates, so the shelf order has a file of its own.
//
// Waste and transfers "KVDMOVE." + StoreNo (48-byte records, one per entry, in the order
// entered): item number (2-byte integer), kind (1: R raw waste, F finished waste, I transfer
// in, O transfer out), date (8, MM/DD/YY), quantity in counting units (single), reason (20),
// the number of the count that closed the entry's period (2-byte integer, 0 while the period
// is open), 11 bytes not used.
//
// Count history "KVDCHIST." + StoreNo (280-byte records, one per item of each closed count):
// count number (2-byte integer), the last business day the count covers (8, MM/DD/YY), kind
// (1: F a full count, P a partial one), state (1: C closed, R reopened), item number (2-byte
// integer), estimated (1: E when the item was not counted and closed at its expected stock),
// 1 byte not used, then singles in counting units: the count the item was closed with, the
// expected stock at the close, and the period's beginning count, received, usage, transfers in,
// transfers out, raw waste and finished waste; the item description (18); the item's count
// blocks before the close (204 bytes, item bytes 140..343, for a reopen); 6 bytes not used.
#pragma once

#include <string>
#include <vector>

#include "formats/field_list.h"
#include "formats/inventory.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

const Layout& shelfOrderLayout();
const Layout& movementLayout();
const Layout& countHistoryLayout();

// ---- Shelf order -----------------------------------------------------------------------------

namespace shelf_field {
inline constexpr FieldRun kFields[] = {
    oneField("ShelfPosition", 0, 2, Enc::Int16),
    oneField("Unused2", 2, 2, Enc::Raw),
};
enum : int { ShelfPosition = fieldIndex(kFields, "ShelfPosition") };
}  // namespace shelf_field

struct ShelfPlace {
  static const Layout& layout() { return shelfOrderLayout(); }
  Record rec{shelfOrderLayout()};
  ShelfPlace() = default;
  explicit ShelfPlace(const Record& r) : rec(shelfOrderLayout(), r.bytes()) {}
  int position() const { return static_cast<int>(rec.num(shelf_field::ShelfPosition)); }
  void setPosition(int p) { rec.setNum(shelf_field::ShelfPosition, p); }
};

/// The shelf positions of items 1..itemCount (0 where the file holds none).
std::vector<int> readShelfPositions(const Installation& inst, long itemCount);

/// Which items a count sheet or a count takes: all, one category, or the items of one posting
/// interval (the interval's first character D, W or P).
struct CountScope {
  enum Kind { kAll, kCategory, kInterval } kind = kAll;
  char letter = ' ';
  bool takes(const InventoryItem& item) const;
};

/// The item numbers of the store's items (deleted, blank ones left out) that `scope` takes, in
/// count order: by category A..Z (items without one last), within a category by shelf position
/// (items without one after the placed ones), then by item number. `items[k - 1]` is item k.
std::vector<long> countOrder(const std::vector<InventoryItem>& items,
                             const std::vector<int>& shelf, const CountScope& scope);
/// Every item record of the store's item file, item 1 first.
std::vector<InventoryItem> readAllItems(const Installation& inst);
/// Whether an item record holds an item (a deleted one is blank).
bool isItem(const InventoryItem& item);

// ---- Waste and transfers ---------------------------------------------------------------------

namespace movement_field {
inline constexpr FieldRun kFields[] = {
    oneField("ItemNo", 0, 2, Enc::Int16),
    oneField("Kind", 2, 1, Enc::TextLeft),
    oneField("Date", 3, 8, Enc::TextLeft),
    oneField("Quantity", 11, 4, Enc::MbfSingle),
    oneField("Reason", 15, 20, Enc::TextLeft),
    oneField("ClosedBy", 35, 2, Enc::Int16),
    oneField("Unused37", 37, 11, Enc::Raw),
};
enum : int {
  ItemNo = fieldIndex(kFields, "ItemNo"),
  Kind = fieldIndex(kFields, "Kind"),
  Date = fieldIndex(kFields, "Date"),
  Quantity = fieldIndex(kFields, "Quantity"),
  Reason = fieldIndex(kFields, "Reason"),
  ClosedBy = fieldIndex(kFields, "ClosedBy"),
};
}  // namespace movement_field

/// The kinds of waste and transfer entries: the letter stored and the count block place each
/// adds to.
struct MovementKind {
  char letter;
  CountRole role;
  const char* name;  // as the list and the printout show it (14 characters)
};
inline constexpr MovementKind kMovementKinds[] = {
    {'R', CountRole::RawWaste, "Raw waste     "},
    {'F', CountRole::FinishedWaste, "Finished waste"},
    {'I', CountRole::TransferIn, "Transfer in   "},
    {'O', CountRole::TransferOut, "Transfer out  "},
};
/// The kind of a letter; nullptr for any other.
const MovementKind* movementKind(char letter);

struct Movement {
  static const Layout& layout() { return movementLayout(); }
  Record rec{movementLayout()};
  Movement() = default;
  explicit Movement(const Record& r) : rec(movementLayout(), r.bytes()) {}

  long itemNo() const { return static_cast<long>(rec.num(movement_field::ItemNo)); }
  char kind() const { return rec.text(movement_field::Kind)[0]; }
  std::string date() const { return rec.text(movement_field::Date); }
  float quantity() const { return static_cast<float>(rec.num(movement_field::Quantity)); }
  std::string reason() const { return rec.text(movement_field::Reason); }
  /// The count that closed the period of this entry; 0 while its period is open.
  int closedBy() const { return static_cast<int>(rec.num(movement_field::ClosedBy)); }
  void setClosedBy(int countNo) { rec.setNum(movement_field::ClosedBy, countNo); }
};

/// An entry of the open period (its kind must be one of kMovementKinds).
Movement makeMovement(long itemNo, char kind, const std::string& date, float quantity,
                      const std::string& reason);

// ---- Count history ---------------------------------------------------------------------------

namespace history_field {
inline constexpr FieldRun kFields[] = {
    oneField("CountNo", 0, 2, Enc::Int16),
    oneField("CloseDate", 2, 8, Enc::TextLeft),
    oneField("Kind", 10, 1, Enc::TextLeft),
    oneField("State", 11, 1, Enc::TextLeft),
    oneField("ItemNo", 12, 2, Enc::Int16),
    oneField("Estimated", 14, 1, Enc::TextLeft),
    oneField("Unused15", 15, 1, Enc::Raw),
    oneField("Counted", 16, 4, Enc::MbfSingle),
    oneField("Expected", 20, 4, Enc::MbfSingle),
    oneField("Begin", 24, 4, Enc::MbfSingle),
    oneField("Received", 28, 4, Enc::MbfSingle),
    oneField("Usage", 32, 4, Enc::MbfSingle),
    oneField("TransferIn", 36, 4, Enc::MbfSingle),
    oneField("TransferOut", 40, 4, Enc::MbfSingle),
    oneField("RawWaste", 44, 4, Enc::MbfSingle),
    oneField("FinishedWaste", 48, 4, Enc::MbfSingle),
    oneField("Description", 52, 18, Enc::TextLeft),
    oneField("BlocksBefore", 70, 204, Enc::Raw),
    oneField("Unused274", 274, 6, Enc::Raw),
};
enum : int {
  CountNo = fieldIndex(kFields, "CountNo"),
  CloseDate = fieldIndex(kFields, "CloseDate"),
  Kind = fieldIndex(kFields, "Kind"),
  State = fieldIndex(kFields, "State"),
  ItemNo = fieldIndex(kFields, "ItemNo"),
  Estimated = fieldIndex(kFields, "Estimated"),
  Counted = fieldIndex(kFields, "Counted"),
  Expected = fieldIndex(kFields, "Expected"),
  Begin = fieldIndex(kFields, "Begin"),
  Received = fieldIndex(kFields, "Received"),
  Usage = fieldIndex(kFields, "Usage"),
  TransferIn = fieldIndex(kFields, "TransferIn"),
  TransferOut = fieldIndex(kFields, "TransferOut"),
  RawWaste = fieldIndex(kFields, "RawWaste"),
  FinishedWaste = fieldIndex(kFields, "FinishedWaste"),
  Description = fieldIndex(kFields, "Description"),
  BlocksBefore = fieldIndex(kFields, "BlocksBefore"),
};
}  // namespace history_field

/// Where the count blocks stand in an item record, and how many bytes they take.
inline constexpr int kCountBlocksOffset = 140;
inline constexpr int kCountBlocksLength = 204;

struct CountLine {
  static const Layout& layout() { return countHistoryLayout(); }
  Record rec{countHistoryLayout()};
  CountLine() = default;
  explicit CountLine(const Record& r) : rec(countHistoryLayout(), r.bytes()) {}

  int countNo() const { return static_cast<int>(rec.num(history_field::CountNo)); }
  std::string closeDate() const { return rec.text(history_field::CloseDate); }
  bool full() const { return rec.text(history_field::Kind) == "F"; }
  bool reopened() const { return rec.text(history_field::State) == "R"; }
  long itemNo() const { return static_cast<long>(rec.num(history_field::ItemNo)); }
  bool estimated() const { return rec.text(history_field::Estimated) == "E"; }
  float counted() const { return single(history_field::Counted); }
  float expected() const { return single(history_field::Expected); }
  float value(int field) const { return single(field); }

 private:
  float single(int i) const { return static_cast<float>(rec.num(i)); }
};

}  // namespace kv
