/*
 * Describes the record layouts of the shelf order, movement and count history files, and holds the
 * item helpers that counting shares. For a count sheet, the item records and shelf positions are
 * read into vectors where item k stands at k - 1, and countOrder combines them into a list of item
 * numbers. Blank item records stay in the vectors and are left out only when the order is made.
 */
#include "formats/count_files.h"

#include <algorithm>
#include <tuple>

#include <filesystem>

#include "common/paths.h"
#include "common/run_error.h"

namespace kv {

// A static local, so all records share one layout object that can be recognised by its address.
const Layout& shelfOrderLayout() {
  static const Layout layout{"shelf-order",
                             "KVDSHELF.",
                             NameRule::PerStore,
                             4,
                             fieldDefs(shelf_field::kFields),
                             "Count sheet order: record n = item n's shelf position",
                             Fill::Zeros};
  return layout;
}

// The fields must fill the record: the unused run starts at 37 and its 11 bytes end at 48.
const Layout& movementLayout() {
  static const Layout layout{"waste-transfers", "KVDMOVE.",
                             NameRule::PerStore,  48,
                             fieldDefs(movement_field::kFields),
                             "Waste and transfer entries, in the order entered",
                             Fill::ZeroNumbers};
  return layout;
}

// BlocksBefore takes bytes 70 to 273, and 6 unused bytes complete the 280. Changing the saved
// block length moves this end.
const Layout& countHistoryLayout() {
  static const Layout layout{"count-history", "KVDCHIST.",
                             NameRule::PerStore, 280,
                             fieldDefs(history_field::kFields),
                             "Closed counts: one record per item of each count",
                             Fill::ZeroNumbers};
  return layout;
}

std::vector<int> readShelfPositions(const Installation& inst, long itemCount) {
  std::vector<int> positions(static_cast<size_t>(itemCount), 0);
  // A store that never set a shelf order has no file, and reading makes none.
  if (!std::filesystem::exists(paths::resolve(paths::toPosix(layoutFileName(shelfOrderLayout(), inst)))))
    return positions;
  LayoutFile file = openLayoutFile(shelfOrderLayout(), inst);
  // A shorter file leaves the remaining items at 0, and records beyond itemCount are ignored.
  const long have = std::min(file.wholeRecords(), itemCount);
  for (long n = 1; n <= have; ++n)
    positions[static_cast<size_t>(n - 1)] = ShelfPlace(file.read(n)).position();
  return positions;
}

bool CountScope::takes(const InventoryItem& item) const {
  switch (kind) {
    case kCategory:
      return item.category()[0] == letter;
    case kInterval:
      return item.postingInterval()[0] == letter;
    default:
      return true;
  }
}

// Only the description decides; one that is empty or all spaces means no item, whatever the other
// fields hold.
bool isItem(const InventoryItem& item) {
  return item.description().find_first_not_of(' ') != std::string::npos;
}

std::vector<InventoryItem> readAllItems(const Installation& inst) {
  auto file = openFile<InventoryItem>(inst);
  std::vector<InventoryItem> items;
  const long n = file.file().wholeRecords();
  items.reserve(static_cast<size_t>(n));
  for (long k = 1; k <= n; ++k) items.push_back(file.read(k));
  return items;
}

// In one category, items 1, 2, 3 with positions 2, 0, 1 come out as 3, 1, 2.
std::vector<long> countOrder(const std::vector<InventoryItem>& items,
                             const std::vector<int>& shelf, const CountScope& scope) {
  // Sort key: category (blank after Z), placed before unplaced, position, item number.
  using Key = std::tuple<int, bool, int, long>;
  std::vector<std::pair<Key, long>> keyed;
  for (size_t i = 0; i < items.size(); ++i) {
    const InventoryItem& item = items[i];
    if (!isItem(item) || !scope.takes(item)) continue;
    const char c = item.category()[0];
    // Anything but a capital letter sorts as one past Z, together with the blank category.
    const int category = c >= 'A' && c <= 'Z' ? c : 'Z' + 1;
    const int pos = i < shelf.size() ? shelf[i] : 0;
    const long k = static_cast<long>(i) + 1;
    // False sorts before true, so `pos <= 0` puts unplaced items last. The item number makes each
    // key unique, so the order is the same on every run.
    keyed.push_back({Key{category, pos <= 0, pos, k}, k});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<long> order;
  for (const auto& [key, k] : keyed) order.push_back(k);
  return order;
}

// Points into the constant table, so the caller has nothing to free.
const MovementKind* movementKind(char letter) {
  for (const MovementKind& k : kMovementKinds)
    if (k.letter == letter) return &k;
  return nullptr;
}

// Builds the record only: the caller writes it to the file and adds the quantity to the item's
// block.
Movement makeMovement(long itemNo, char kind, const std::string& date, float quantity,
                      const std::string& reason) {
  if (!movementKind(kind)) throw RunError(err::kIllegalFunctionCall, 0, "movement kind");
  Movement m;
  m.rec.setNum(movement_field::ItemNo, static_cast<double>(itemNo));
  m.rec.setText(movement_field::Kind, std::string(1, kind));
  m.rec.setText(movement_field::Date, date);
  m.rec.setNum(movement_field::Quantity, quantity);
  m.rec.setText(movement_field::Reason, reason);
  // 0 leaves the entry in the open period, where the next close that includes its item will number
  // it.
  m.setClosedBy(0);
  return m;
}

}  // namespace kv
