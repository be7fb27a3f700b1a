#include "formats/count_files.h"

#include "common/run_error.h"

namespace kv {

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

const Layout& movementLayout() {
  static const Layout layout{"waste-transfers", "KVDMOVE.",
                             NameRule::PerStore,  48,
                             fieldDefs(movement_field::kFields),
                             "Waste and transfer entries, in the order entered",
                             Fill::ZeroNumbers};
  return layout;
}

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
  LayoutFile file = openLayoutFile(shelfOrderLayout(), inst);
  const long have = std::min(file.wholeRecords(), itemCount);
  for (long n = 1; n <= have; ++n)
    positions[static_cast<size_t>(n - 1)] = ShelfPlace(file.read(n)).position();
  return positions;
}

const MovementKind* movementKind(char letter) {
  for (const MovementKind& k : kMovementKinds)
    if (k.letter == letter) return &k;
  return nullptr;
}

Movement makeMovement(long itemNo, char kind, const std::string& date, float quantity,
                      const std::string& reason) {
  if (!movementKind(kind)) throw RunError(err::kIllegalFunctionCall, 0, "movement kind");
  Movement m;
  m.rec.setNum(movement_field::ItemNo, static_cast<double>(itemNo));
  m.rec.setText(movement_field::Kind, std::string(1, kind));
  m.rec.setText(movement_field::Date, date);
  m.rec.setNum(movement_field::Quantity, quantity);
  m.rec.setText(movement_field::Reason, reason);
  m.setClosedBy(0);
  return m;
}

}  // namespace kv
