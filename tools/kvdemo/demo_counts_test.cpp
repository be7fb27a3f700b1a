#include "tools/kvdemo/demo_counts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/dates.h"
#include "common/temp_dir_test_util.h"
#include "formats/count_close.h"
#include "formats/typed_file.h"
#include "tools/kvdemo/demo_installation.h"

namespace kv::demo {
namespace {

// The demo's counts as the food-cost figures and the count program find them: two full counts
// a week apart, the second a week before the clock, with a believable variance between what
// was counted and what the week's deliveries, sales, waste and transfers left expected.
TEST(DemoCounts, TwoClosedWeeklyCountsWithWasteAndTransfers) {
  testing::TempDir root;
  testing::ScopedEnv clock("KV_CLOCK", "2026-03-18 09:30:00");
  std::string why;
  ASSERT_TRUE(makeDemoInstallation(root.file("demo"), "/opt/kvt/bin/", &why)) << why;
  const Installation inst{root.file("demo") + "/data/", root.file("demo") + "/acct/", "001"};
  const float today = dates::dayNumber(2026, 3, 18);

  const ClosedCount last = lastClosedCount(inst);
  EXPECT_EQ(last.countNo, 2);
  EXPECT_EQ(last.date, dates::mmddyyText(today - 7));
  EXPECT_TRUE(last.full);
  EXPECT_FALSE(countStarted(inst)) << "no count begun in the open week";
  EXPECT_EQ(canReopen(inst), ReopenCheck::kOk);

  const std::vector<InventoryItem> items = readAllItems(inst);
  auto history = openTypedFile<CountLine>(countHistoryLayout(), inst);
  ASSERT_EQ(history.file().wholeRecords(), static_cast<long>(2 * items.size()));
  double expected = 0, off = 0;
  for (long r = static_cast<long>(items.size()) + 1; r <= history.file().wholeRecords(); ++r) {
    const CountLine line = history.read(r);
    EXPECT_EQ(line.countNo(), 2);
    EXPECT_FALSE(line.estimated());
    const InventoryItem& item = items[static_cast<size_t>(line.itemNo() - 1)];
    EXPECT_EQ(item.countValue(2, CountRole::BeginCount), line.counted()) << line.itemNo();
    expected += line.expected();
    off += std::fabs(line.counted() - line.expected());
  }
  EXPECT_GT(off / expected, 0.002);
  EXPECT_LT(off / expected, 0.1);

  auto moves = openTypedFile<Movement>(movementLayout(), inst);
  std::set<char> kinds;
  std::set<int> periods;
  for (long r = 1; r <= moves.file().wholeRecords(); ++r) {
    kinds.insert(moves.read(r).kind());
    periods.insert(moves.read(r).closedBy());
  }
  EXPECT_EQ(kinds, (std::set<char>{'F', 'I', 'O', 'R'}));
  EXPECT_EQ(periods, (std::set<int>{0, 2})) << "last week's entries closed, this week's open";
}

}  // namespace
}  // namespace kv::demo
