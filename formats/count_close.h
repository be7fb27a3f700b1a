// The store's stock count over the item file: the count being taken is block 1's ending count
// (the missing-count marker until the item is counted); the current period is block 2 (its
// beginning count, then the usage, transfers, waste and deliveries since). Closing the count
// makes the count the new beginning of block 2, moves the period that ends down to block 3
// (the older periods one block further, the oldest dropped) and keeps every closed item in the
// count history, so that two closed full counts make a period for the food-cost figures.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"
#include "formats/count_files.h"
#include "formats/inventory.h"

namespace kv {

/// Whether block 1 holds a count for the item (anything but the missing-count marker; no count
/// below 0 is taken).
bool isCounted(const InventoryItem& item);
/// Whether the current period has a beginning count (the item has been counted and closed).
bool hasBeginning(const InventoryItem& item);
/// The stock the item should have now: block 2's stock, its beginning taken as 0 while it is
/// still the missing-count marker.
float expectedStock(const InventoryItem& item);
/// Whether a count is far enough from the expected stock to deserve a second look: more than
/// `tolerancePercent` of the expected stock away from it. An item without a beginning count
/// has no expected stock to compare with.
bool needsSecondLook(float count, const InventoryItem& item, int tolerancePercent);

/// What a close is: its number, the last business day it covers (MM/DD/YY), full or partial.
struct CountClose {
  int countNo = 1;
  std::string date;
  bool full = true;
};

/// Closes one item (its count, or for an uncounted item of a full count its expected stock,
/// marked estimated) and returns its history line.
CountLine closeItem(InventoryItem& item, long itemNo, const CountClose& close);
/// Undoes closeItem from its history line: the blocks as they were before the close, with the
/// usage, transfers, waste and deliveries posted since added to the current period again.
void reopenItem(InventoryItem& item, const CountLine& line);

/// What the whole close did.
struct CloseResult {
  int countNo = 0;
  long closed = 0;                 // items closed
  std::vector<long> estimated;     // items of a full count closed at their expected stock
};

/// The number the next close gets: one more than the history's last.
int nextCountNo(const Installation& inst);
/// The last count of the history (countNo 0 when none has been closed).
struct ClosedCount {
  int countNo = 0;
  std::string date;  // the last business day it covers, MM/DD/YY
  bool full = false;
  bool reopened = false;
};
ClosedCount lastClosedCount(const Installation& inst);
/// Whether any item holds a count that has not been closed (a count has been started).
bool countStarted(const Installation& inst);
/// Closes the count in one save of the item file, the history and the waste and transfer
/// entries (the closed items' entries get the count's number): a full count closes every item,
/// a partial one only the counted items. Nothing to close: countNo 0 and nothing written.
CloseResult closeCount(const Installation& inst, const std::string& date, bool full);

/// Why a reopen is refused, or kOk.
enum class ReopenCheck { kOk, kNoCount, kLaterCountStarted, kAlreadyReopened, kPeriodChanged };
/// Whether the last closed count may be reopened (no later count has been started: a later
/// count closed would itself be the last), and its items still begin their period with the
/// count it closed them with (a reset since has cleared them: kPeriodChanged).
ReopenCheck canReopen(const Installation& inst);
/// Reopens the last closed count in one save (items, history state R, entries back in the
/// period); returns its number, or 0 when canReopen refuses.
int reopenLastCount(const Installation& inst);

}  // namespace kv
