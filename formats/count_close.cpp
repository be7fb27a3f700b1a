/*
 * Closes a stock count and can undo the latest close, working on an item's count blocks and on the
 * store's item, history and entry files. A close turns each chosen item's count into a history
 * line and shifts its blocks, then writes items, history and entries through one SaveSet, so the
 * three change together at the commit. A reopen runs the other way: the history line carries the
 * raw blocks from before the close, which go back into the item. The history also supplies the
 * count numbers, so its highest number decides what can be reopened.
 */
#include "formats/count_close.h"

#include <cmath>

#include "common/save_set.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// The movements of a period: what the stock formula subtracts or adds besides the beginning.
constexpr CountRole kMovements[] = {CountRole::Usage,         CountRole::TransferIn,
                                    CountRole::TransferOut,   CountRole::RawWaste,
                                    CountRole::FinishedWaste, CountRole::Received};

// Block b's nine values (block 6 holds six) moved to block b + 1 (the sixth keeps only the
// first six of block 5).
void moveBlockDown(InventoryItem& item, int b) {
  // The CountRole values are byte offsets within a block, hence 4 * k. Five blocks of 36 bytes and
  // a sixth of 24 make the 204 bytes that blockBytes saves.
  for (int k = 0; k < 9; ++k) {
    if (b + 1 == 6 && k >= 6) break;
    const auto role = static_cast<CountRole>(4 * k);
    item.setCountValue(b + 1, role, item.countValue(b, role));
  }
}

// The bytes are taken undecoded, with an explicit length because they may hold zeros, so a reopen
// restores them exactly.
std::string blockBytes(const InventoryItem& item) {
  const auto* p = item.rec.bytes().data() + kCountBlocksOffset;
  return std::string(reinterpret_cast<const char*>(p), kCountBlocksLength);
}

}  // namespace

// The marker is negative, so a count of 0 passes as a real count.
bool isCounted(const InventoryItem& item) {
  return item.countValue(1, CountRole::EndCount) >= 0;
}

bool hasBeginning(const InventoryItem& item) {
  return item.countValue(2, CountRole::BeginCount) >= 0;
}

float expectedStock(const InventoryItem& item) {
  return hasBeginning(item) ? item.blockStock(2) : item.blockStock(2, 0);
}

// With 37 expected and 50 percent, 18.5 is allowed: 55.5 passes and 56 does not. The small
// constant keeps rounding from flagging a count right at the limit. With 0 expected, practically
// any other count is flagged.
bool needsSecondLook(float count, const InventoryItem& item, int tolerancePercent) {
  if (!hasBeginning(item)) return false;
  const float expected = expectedStock(item);
  const double allowed = std::fabs(static_cast<double>(expected)) * tolerancePercent / 100.0;
  return std::fabs(static_cast<double>(count) - expected) > allowed + 1e-6;
}

// Changes the item in memory only; the caller writes both item and line. For a beginning of 20, 48
// received, 30 used, 5 in, 3 out and 3 wasted, 37 is expected. A count of 35 then leaves block 3
// running from 20 to 35 and block 2 beginning at 35.
CountLine closeItem(InventoryItem& item, long itemNo, const CountClose& close) {
  namespace h = history_field;
  CountLine line;
  // These values are read first, because the steps below overwrite the blocks they come from.
  const bool counted = isCounted(item);
  const float expected = expectedStock(item);
  const float count = counted ? item.countValue(1, CountRole::EndCount) : expected;
  line.rec.setNum(h::CountNo, close.countNo);
  line.rec.setText(h::CloseDate, close.date);
  line.rec.setText(h::Kind, close.full ? "F" : "P");
  line.rec.setText(h::State, "C");
  line.rec.setNum(h::ItemNo, static_cast<double>(itemNo));
  line.rec.setText(h::Estimated, counted ? " " : "E");
  line.rec.setNum(h::Counted, count);
  line.rec.setNum(h::Expected, expected);
  line.rec.setNum(h::Begin, hasBeginning(item) ? item.countValue(2, CountRole::BeginCount) : 0);
  // Paired with kMovements by index, so both lists must keep the same order.
  const int periodFields[] = {h::Usage,       h::TransferIn, h::TransferOut,
                              h::RawWaste,    h::FinishedWaste, h::Received};
  for (size_t k = 0; k < std::size(kMovements); ++k)
    line.rec.setNum(periodFields[k], item.countValue(2, kMovements[k]));
  line.rec.setText(h::Description, item.description());
  // Must come before the first change to the item, or a reopen would restore blocks that are
  // already partly closed.
  line.rec.setText(h::BlocksBefore, blockBytes(item));

  // The period that ends keeps its ending count, so each closed block is a whole period.
  item.setCountValue(2, CountRole::EndCount, count);
  // Runs from the oldest block to the newest; the other way round, block 2 would be copied over
  // every older one.
  for (int b = 5; b >= 2; --b) moveBlockDown(item, b);
  item.setCountValue(2, CountRole::BeginCount, count);
  item.setCountValue(2, CountRole::EndCount, kMissingCount);
  for (CountRole role : kMovements) item.setCountValue(2, role, 0);
  item.setCountValue(2, CountRole::Posted, 0);
  // Without this the item would still look counted, and countStarted would report a new count
  // right after the close.
  item.setCountValue(1, CountRole::EndCount, kMissingCount);
  return line;
}

// The movements since the close are set aside before the old blocks overwrite them, then added on
// top: 48 received before and 24 after give 72. Block 1's count returns too, so the item is
// counted again.
void reopenItem(InventoryItem& item, const CountLine& line) {
  float since[std::size(kMovements)];
  for (size_t k = 0; k < std::size(kMovements); ++k) since[k] = item.countValue(2, kMovements[k]);
  const std::string before = line.rec.text(history_field::BlocksBefore);
  std::copy(before.begin(), before.end(), item.rec.bytes().begin() + kCountBlocksOffset);
  for (size_t k = 0; k < std::size(kMovements); ++k)
    item.setCountValue(2, kMovements[k], item.countValue(2, kMovements[k]) + since[k]);
}

// ---- The close and the reopen over the store's files -----------------------------------------

namespace {

using ItemFile = TypedFile<InventoryItem>;
using HistoryFile = TypedFile<CountLine>;
using MovementFile = TypedFile<Movement>;

// The number of the last closed count and its lines' record numbers in the history.
struct LastCount {
  int countNo = 0;
  std::vector<long> records;
};

// Scans the whole history; a higher number drops the records gathered so far. Lines numbered 1, 1,
// 2, 2 give count 2 with records 3 and 4, in rising order.
LastCount lastCount(HistoryFile& history) {
  LastCount last;
  const long n = history.file().wholeRecords();
  for (long r = 1; r <= n; ++r) {
    const int no = history.read(r).countNo();
    if (no > last.countNo) last = {no, {}};
    if (no == last.countNo) last.records.push_back(r);
  }
  return last;
}

// The entries of the items marked in `items` that belong to count `from` go to count `to` (the
// close marks its period's entries; the reopen gives them back to the open period, 0), in one
// write of the file.
void markMovements(MovementFile& moves, const std::vector<bool>& items, int from, int to) {
  const long n = moves.file().wholeRecords();
  std::vector<Movement> all;
  bool changed = false;
  for (long r = 1; r <= n; ++r) {
    all.push_back(moves.read(r));
    Movement& m = all.back();
    const auto item = static_cast<size_t>(m.itemNo());
    // `items` is indexed by item number. A negative number becomes a huge size_t in the cast and
    // is skipped by the range test.
    if (m.closedBy() != from || item >= items.size() || !items[item]) continue;
    m.setClosedBy(to);
    changed = true;
  }
  if (changed) moves.writeRecords(1, all);
}

std::vector<InventoryItem> readItems(ItemFile& items) {
  std::vector<InventoryItem> all;
  const long n = items.file().wholeRecords();
  all.reserve(static_cast<size_t>(n));
  for (long k = 1; k <= n; ++k) all.push_back(items.read(k));
  return all;
}

}  // namespace

// A reopened count keeps its lines and number in the history, so closing it again takes a new
// number.
int nextCountNo(const Installation& inst) {
  HistoryFile history = openFile<CountLine>(inst);
  return lastCount(history).countNo + 1;
}

ClosedCount lastClosedCount(const Installation& inst) {
  HistoryFile history = openFile<CountLine>(inst);
  const LastCount last = lastCount(history);
  // Also keeps front() from being called on an empty list. One line is enough below, as a close
  // gives all its lines the same number, date, kind and state.
  if (last.countNo == 0) return {};
  const CountLine line = history.read(last.records.front());
  return {last.countNo, line.closeDate(), line.full(), line.reopened()};
}

bool countStarted(const Installation& inst) {
  ItemFile items = openFile<InventoryItem>(inst);
  const long n = items.file().wholeRecords();
  for (long k = 1; k <= n; ++k) {
    const InventoryItem item = items.read(k);
    if (isItem(item) && isCounted(item)) return true;
  }
  return false;
}

CloseResult closeCount(const Installation& inst, const std::string& date, bool full) {
  const CountClose close{nextCountNo(inst), date, full};
  SaveSet save;
  ItemFile items = openStagedFile<InventoryItem>(save, inst);
  HistoryFile history = openStagedFile<CountLine>(save, inst);
  MovementFile moves = openStagedFile<Movement>(save, inst);
  CloseResult result;
  std::vector<InventoryItem> all = readItems(items);
  // One longer than the item list so that it can be indexed by item number; index 0 stays false.
  std::vector<bool> closed(all.size() + 1, false);
  std::vector<CountLine> lines;
  for (size_t i = 0; i < all.size(); ++i) {
    InventoryItem& item = all[i];
    if (!isItem(item) || (!full && !isCounted(item))) continue;
    const long k = static_cast<long>(i) + 1;
    // Has to be asked before closeItem, which sets the count back to the marker.
    if (!isCounted(item)) result.estimated.push_back(k);
    lines.push_back(closeItem(item, k, close));
    closed[i + 1] = true;
  }
  if (lines.empty()) return {};  // the save is abandoned: nothing changes
  // Every item, the history and the entries each in one write of its staged copy.
  items.writeRecords(1, all);
  history.writeRecords(history.file().wholeRecords() + 1, lines);
  // Only entries still at 0 are taken, so those of earlier counts keep their number.
  markMovements(moves, closed, 0, close.countNo);
  items.close();
  history.close();
  moves.close();
  // Comes last: leaving earlier, by a return or an exception, abandons the whole save.
  save.commit();
  result.countNo = close.countNo;
  result.closed = static_cast<long>(lines.size());
  return result;
}

ReopenCheck canReopen(const Installation& inst) {
  HistoryFile history = openFile<CountLine>(inst);
  const LastCount last = lastCount(history);
  if (last.countNo == 0) return ReopenCheck::kNoCount;
  // Tested before countStarted, since a reopen restores block 1's counts and would otherwise be
  // reported as a later count.
  if (history.read(last.records.front()).reopened()) return ReopenCheck::kAlreadyReopened;
  if (countStarted(inst)) return ReopenCheck::kLaterCountStarted;
  // Putting the old blocks back over periods a reset has cleared would bring back what the
  // reset took away.
  ItemFile items = openTypedFile<InventoryItem>(inventoryItemLayout(), inst);
  const long n = items.file().wholeRecords();
  for (long r : last.records) {
    const CountLine line = history.read(r);
    if (line.itemNo() < 1 || line.itemNo() > n) continue;
    // Exact comparison works because the close stored the same single in both places. One
    // differing item refuses the whole reopen.
    if (items.read(line.itemNo()).countValue(2, CountRole::BeginCount) != line.counted())
      return ReopenCheck::kPeriodChanged;
  }
  return ReopenCheck::kOk;
}

int reopenLastCount(const Installation& inst) {
  if (canReopen(inst) != ReopenCheck::kOk) return 0;
  SaveSet save;
  ItemFile items = openStagedFile<InventoryItem>(save, inst);
  HistoryFile history = openStagedFile<CountLine>(save, inst);
  MovementFile moves = openStagedFile<Movement>(save, inst);
  const LastCount last = lastCount(history);
  std::vector<InventoryItem> all = readItems(items);
  std::vector<bool> reopened(all.size() + 1, false);
  std::vector<CountLine> lines;
  for (long r : last.records) {
    lines.push_back(history.read(r));
    CountLine& line = lines.back();
    // Set before the range check below, so a line whose item is no longer in the file is marked
    // reopened as well.
    line.rec.setText(history_field::State, "R");
    const long k = line.itemNo();
    if (k < 1 || static_cast<size_t>(k) > all.size()) continue;
    reopenItem(all[static_cast<size_t>(k - 1)], line);
    reopened[static_cast<size_t>(k)] = true;
  }
  items.writeRecords(1, all);
  // A close writes its lines side by side; a history put together otherwise is written line by line.
  const auto span = static_cast<size_t>(last.records.back() - last.records.front() + 1);
  // Records 5, 6, 7 span 3 for three lines and go in one write; 5, 6, 9 span 5, and one write
  // would overwrite records 7 and 8.
  if (span == lines.size()) {
    history.writeRecords(last.records.front(), lines);
  } else {
    for (size_t i = 0; i < lines.size(); ++i) history.write(last.records[i], lines[i]);
  }
  markMovements(moves, reopened, last.countNo, 0);
  items.close();
  history.close();
  moves.close();
  save.commit();
  return last.countNo;
}

}  // namespace kv
