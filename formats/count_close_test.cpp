#include "formats/count_close.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"
#include "formats/typed_file.h"

namespace kv {
namespace {

using testing::DataDir;
using testing::hexOf;
using testing::mbf;
using testing::slice;

const std::string kMarkerBytes = "17 B7 D1 73";

// An item of the current period: beginning 20 LB, two cases of 24 received, 30 used by the
// sales, 5 in from another store, 3 out, 2 raw and 1 finished waste: 37 LB expected.
InventoryItem periodItem(const std::string& name = "BEEF PATTY") {
  InventoryItem item = newBlankItem();
  item.rec.setText(item_field::Description, name);
  item.rec.setText(item_field::Category, "A");
  item.setCountValue(2, CountRole::BeginCount, 20);
  item.setCountValue(2, CountRole::Received, 48);
  item.setCountValue(2, CountRole::Usage, 30);
  item.setCountValue(2, CountRole::TransferIn, 5);
  item.setCountValue(2, CountRole::TransferOut, 3);
  item.setCountValue(2, CountRole::RawWaste, 2);
  item.setCountValue(2, CountRole::FinishedWaste, 1);
  // Older periods, so that their move down shows.
  for (int b = 3; b <= 6; ++b) item.setCountValue(b, CountRole::BeginCount, 100.0f * b);
  item.setCountValue(5, CountRole::Received, 55);
  return item;
}

float at(const InventoryItem& item, int offset) {
  uint8_t b[4];
  std::copy_n(item.rec.bytes().begin() + offset, 4, b);
  return decodeMbfSingle(b);
}

TEST(CountClose, ClosesAHandWorkedPeriod) {
  InventoryItem item = periodItem();
  item.setCountValue(1, CountRole::EndCount, 35);
  EXPECT_FLOAT_EQ(expectedStock(item), 37);
  const CountLine line = closeItem(item, 7, {4, "12/20/26", true});

  // The count is the new beginning (offset 176); block 1's count and block 2's ending count
  // are the marker again; the new period's movements start at 0.
  EXPECT_EQ(hexOf(slice(item.rec, 176, 4)), hexOf(mbf(35)));
  EXPECT_EQ(hexOf(slice(item.rec, 144, 4)), kMarkerBytes);
  EXPECT_EQ(hexOf(slice(item.rec, 180, 4)), kMarkerBytes);
  for (int off = 184; off < 212; off += 4) EXPECT_FLOAT_EQ(at(item, off), 0) << off;
  // The closed period is block 3, whole: beginning 20, ending 35 and its movements.
  EXPECT_FLOAT_EQ(at(item, 212), 20);
  EXPECT_FLOAT_EQ(at(item, 216), 35);
  EXPECT_FLOAT_EQ(at(item, 220), 30);
  EXPECT_FLOAT_EQ(at(item, 240), 48);
  // Older blocks one further; the sixth gets the fifth's first six values, the oldest goes.
  EXPECT_FLOAT_EQ(at(item, 248), 300);
  EXPECT_FLOAT_EQ(at(item, 284), 400);
  EXPECT_FLOAT_EQ(at(item, 320), 500);
  EXPECT_FLOAT_EQ(item.countValue(5, CountRole::Received), 0);  // block 4 had none

  EXPECT_EQ(line.countNo(), 4);
  EXPECT_EQ(line.closeDate(), "12/20/26");
  EXPECT_TRUE(line.full());
  EXPECT_FALSE(line.estimated());
  EXPECT_EQ(line.itemNo(), 7);
  EXPECT_FLOAT_EQ(line.counted(), 35);
  EXPECT_FLOAT_EQ(line.expected(), 37);
  EXPECT_FLOAT_EQ(line.value(history_field::Begin), 20);
  EXPECT_FLOAT_EQ(line.value(history_field::Received), 48);
  EXPECT_FLOAT_EQ(line.value(history_field::FinishedWaste), 1);
  EXPECT_EQ(line.rec.text(history_field::Description).substr(0, 10), "BEEF PATTY");
}

TEST(CountClose, CountsOfZeroAndUncountedItems) {
  // A typed 0 is a count: the period closes at 0, not at the expected stock.
  InventoryItem zero = periodItem();
  zero.setCountValue(1, CountRole::EndCount, 0);
  EXPECT_TRUE(isCounted(zero));
  const CountLine zeroLine = closeItem(zero, 1, {1, "12/20/26", true});
  EXPECT_FALSE(zeroLine.estimated());
  EXPECT_EQ(hexOf(slice(zero.rec, 176, 4)), hexOf(mbf(0)));

  // An item not counted in a full count is closed at its expected stock, marked estimated.
  InventoryItem missed = periodItem();
  EXPECT_FALSE(isCounted(missed));
  const CountLine missedLine = closeItem(missed, 2, {1, "12/20/26", true});
  EXPECT_TRUE(missedLine.estimated());
  EXPECT_FLOAT_EQ(missedLine.counted(), 37);
  EXPECT_FLOAT_EQ(missed.countValue(2, CountRole::BeginCount), 37);

  // A first count ever: no beginning yet, so the movements count from 0.
  InventoryItem first = newBlankItem();
  first.setCountValue(2, CountRole::Received, 12);
  EXPECT_FALSE(hasBeginning(first));
  EXPECT_FLOAT_EQ(expectedStock(first), 12);
}

TEST(CountClose, SecondLookBeyondTheTolerance) {
  const InventoryItem item = periodItem();  // 37 expected
  const struct {
    float count;
    int tolerance;
    bool look;
  } cases[] = {{37, 50, false}, {18.5f, 50, false}, {55.5f, 50, false}, {18, 50, true},
               {56, 50, true},  {0, 50, true},      {40, 5, true},      {38, 5, false}};
  for (const auto& c : cases)
    EXPECT_EQ(needsSecondLook(c.count, item, c.tolerance), c.look)
        << c.count << " at " << c.tolerance << "%";
  EXPECT_FALSE(needsSecondLook(500, newBlankItem(), 50)) << "nothing to compare with";
}

TEST(CountClose, ReopenPutsThePeriodBackWithWhatCameSince) {
  InventoryItem item = periodItem();
  item.setCountValue(1, CountRole::EndCount, 35);
  const InventoryItem before = item;
  const CountLine line = closeItem(item, 1, {1, "12/20/26", true});
  // A delivery and a day's sales after the close belong to the reopened period again.
  item.setCountValue(2, CountRole::Received, 24);
  item.setCountValue(2, CountRole::Usage, 6);
  reopenItem(item, line);
  InventoryItem expected = before;
  expected.setCountValue(2, CountRole::Received, 72);
  expected.setCountValue(2, CountRole::Usage, 36);
  EXPECT_EQ(hexOf(testing::bytesOf(item.rec)), hexOf(testing::bytesOf(expected.rec)));
}

// ---- Over the store's files ------------------------------------------------------------------

class CountFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    auto items = openFile<InventoryItem>(inst());
    items.write(1, periodItem("BEEF PATTY"));
    InventoryItem bun = periodItem("BUNS");
    bun.rec.setText(item_field::Category, "B");
    items.write(2, bun);
    items.write(3, newBlankItem());  // a deleted item
  }
  Installation inst() const { return currentInstallation(); }
  InventoryItem item(long k) {
    return openFile<InventoryItem>(inst()).read(k);
  }
  void count(long k, float x) {
    auto items = openFile<InventoryItem>(inst());
    InventoryItem i = items.read(k);
    i.setCountValue(1, CountRole::EndCount, x);
    items.write(k, i);
  }
  void addMovement(long k, char kind) {
    auto moves = openFile<Movement>(inst());
    moves.write(static_cast<long>(moves.count()) + 1, makeMovement(k, kind, "12/18/26", 1, "X"));
  }
  std::vector<int> closedBy() {
    auto moves = openFile<Movement>(inst());
    std::vector<int> out;
    for (long r = 1; r <= moves.file().wholeRecords(); ++r) out.push_back(moves.read(r).closedBy());
    return out;
  }
  long historyLines() {
    return openFile<CountLine>(inst()).file().wholeRecords();
  }
  DataDir dir;
};

TEST_F(CountFiles, APartialCountClosesOnlyItsCountedItems) {
  addMovement(1, 'R');
  addMovement(2, 'I');
  count(1, 30);
  const std::string bunBefore = testing::bytesOf(item(2).rec);
  const CloseResult r = closeCount(inst(), "12/20/26", false);
  EXPECT_EQ(r.countNo, 1);
  EXPECT_EQ(r.closed, 1);
  EXPECT_TRUE(r.estimated.empty());
  EXPECT_FLOAT_EQ(item(1).countValue(2, CountRole::BeginCount), 30);
  EXPECT_EQ(testing::bytesOf(item(2).rec), bunBefore);
  EXPECT_EQ(closedBy(), (std::vector<int>{1, 0}));
  EXPECT_EQ(historyLines(), 1);
  EXPECT_FALSE(countStarted(inst()));
  EXPECT_EQ(closeCount(inst(), "12/21/26", false).countNo, 0) << "nothing counted";
}

TEST_F(CountFiles, AFullCountEstimatesTheUncountedAndSkipsDeletedItems) {
  count(2, 40);
  const CloseResult r = closeCount(inst(), "12/20/26", true);
  EXPECT_EQ(r.closed, 2);
  EXPECT_EQ(r.estimated, std::vector<long>{1});
  EXPECT_FLOAT_EQ(item(1).countValue(2, CountRole::BeginCount), 37);
  EXPECT_EQ(historyLines(), 2);
  EXPECT_EQ(nextCountNo(inst()), 2);
}

TEST_F(CountFiles, ReopenOnlyWhileNoLaterCountIsStarted) {
  EXPECT_EQ(canReopen(inst()), ReopenCheck::kNoCount);
  addMovement(1, 'O');
  count(1, 30);
  const std::string before = testing::bytesOf(item(1).rec);
  closeCount(inst(), "12/20/26", true);

  count(2, 10);  // the next count has begun
  EXPECT_EQ(canReopen(inst()), ReopenCheck::kLaterCountStarted);
  EXPECT_EQ(reopenLastCount(inst()), 0);
  count(2, kMissingCount);

  ASSERT_EQ(canReopen(inst()), ReopenCheck::kOk);
  EXPECT_EQ(reopenLastCount(inst()), 1);
  EXPECT_EQ(testing::bytesOf(item(1).rec), before);
  EXPECT_EQ(closedBy(), std::vector<int>{0});
  EXPECT_TRUE(countStarted(inst())) << "the reopened count is being taken again";
  count(1, kMissingCount);
  EXPECT_EQ(canReopen(inst()), ReopenCheck::kAlreadyReopened);

  // Closed again, then the inventory cycle reset: nothing left to reopen onto.
  count(1, 30);
  closeCount(inst(), "12/27/26", false);
  {
    auto items = openTypedFile<InventoryItem>(inventoryItemLayout(), inst());
    InventoryItem i = items.read(1);
    resetCycle(i);
    items.write(1, i);
  }
  EXPECT_EQ(canReopen(inst()), ReopenCheck::kPeriodChanged);
  EXPECT_EQ(reopenLastCount(inst()), 0);
}

TEST(CountFileLayouts, NamedForKvfile) {
  const struct {
    const char* file;
    const Layout* layout;
    int length;
  } cases[] = {{"KVDSHELF.001", &shelfOrderLayout(), 4},
               {"KVDMOVE.001", &movementLayout(), 48},
               {"KVDCHIST.001", &countHistoryLayout(), 280}};
  for (const auto& c : cases) {
    EXPECT_EQ(layoutForFile(c.file), c.layout) << c.file;
    EXPECT_EQ(c.layout->recordLength, c.length) << c.file;
    const FieldDef& last = c.layout->fields.back();
    EXPECT_EQ(last.offset + last.width, c.length) << c.file;
  }
}

}  // namespace
}  // namespace kv
