#include "KV0204/order_quantity.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::bytesOf;

// An item of vendor slot 1 with package size `pack`, on order `onOrder` and the counts unset.
InventoryItem item(float pack, float onOrder = 0, float replacement = 0) {
  InventoryItem it = newBlankItem();
  it.rec.setText(item_field::VendorCode1, "PYA");
  it.rec.setText(item_field::PurchaseUnit1, "CS");
  it.rec.setNum(item_field::PackageSize1, pack);
  it.rec.setNum(item_field::UsageReplacement, replacement);
  it.setOnOrder(onOrder);
  return it;
}

TEST(OrderQuantity, FiguresOfOneItem) {
  static const struct {
    const char* what;
    float usage, endCount, pack, onOrder, replacement;
    float qty, usageUnits, onHandUnits;
  } cases[] = {
      // 110 / 12 = 9.1667 needed, 2 on order: 7.1667 goes up to 8.
      {"count-block example", 130, 20, 12, 2, 0, 8, 130.0f / 12, 20.0f / 12},
      // 2.0005 cases: a fraction of at most a thousandth is not ordered.
      {"a thousandth over", 24.006f, 0, 12, 0, 0, 2, 24.006f / 12, 0},
      {"just over a thousandth", 24.024f, 0, 12, 0, 0, 3, 24.024f / 12, 0},
      {"usage replacement orders for 50, shows the recipes' usage", 10, 0, 1, 0, 50, 50, 10, 0},
      {"stock above usage", 10, 20, 1, 0, 0, 0, 10, 20},
      {"on order above the need", 30, 0, 1, 40, 0, 0, 30, 0},
      {"package size 0 counts as 1", 5, 0, 0, 0, 0, 5, 5, 0},
      {"no usage", 0, 0, 4, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    InventoryItem it = item(c.pack, c.onOrder, c.replacement);
    if (c.endCount > 0) it.setCountValue(1, CountRole::EndCount, c.endCount);
    setOrderFigures(it, 1, c.usage);
    EXPECT_FLOAT_EQ(it.orderQty(), c.qty) << c.what;
    EXPECT_FLOAT_EQ(it.projectedUsage(), c.usageUnits) << c.what;
    EXPECT_FLOAT_EQ(it.onHand(), c.onHandUnits) << c.what;
    EXPECT_EQ(it.orderedUnit(), "CS") << c.what;
    EXPECT_FLOAT_EQ(it.onOrder(), c.onOrder) << c.what << ": on order is not changed here";
  }
}

TEST(OrderQuantity, StockOnHandFromTheCounts) {
  // Block values in the order begin, +8 usage, +12 in, +16 out, +20 and +24 waste, +28 received.
  struct Block {
    float begin, usage, in, out, raw, finished, received;
  };
  static const struct {
    const char* what;
    float endCount;
    Block b2, b3;
    float stock;
  } cases[] = {
      {"the latest ending count", 7.5f, {30, 5, 4, 3, 1, 2, 10}, {}, 7.5f},
      {"block at 176: 30 + 10 - 5 - 3 - 3 + 4", 0, {30, 5, 4, 3, 1, 2, 10}, {}, 33},
      {"block at 212 when 176 has no beginning count",
       0,
       {kMissingCount, 5, 4, 3, 1, 2, 10},
       {20, 1, 0, 0, 0, 0, 6},
       25},
      {"block at 212 without its beginning count",
       0,
       {0, 0, 0, 0, 0, 0, 0},
       {kMissingCount, 0, 0, 0, 0, 0, 12},
       12},
      {"more used than there was", 0, {10, 15, 0, 0, 0, 0, 0}, {}, 0},
  };
  for (const auto& c : cases) {
    InventoryItem it = item(1);
    if (c.endCount != 0) it.setCountValue(1, CountRole::EndCount, c.endCount);
    const std::pair<int, Block> blocks[] = {{2, c.b2}, {3, c.b3}};
    for (const auto& [n, b] : blocks) {
      if (b.begin != 0) it.setCountValue(n, CountRole::BeginCount, b.begin);
      it.setCountValue(n, CountRole::Usage, b.usage);
      it.setCountValue(n, CountRole::TransferIn, b.in);
      it.setCountValue(n, CountRole::TransferOut, b.out);
      it.setCountValue(n, CountRole::RawWaste, b.raw);
      it.setCountValue(n, CountRole::FinishedWaste, b.finished);
      it.setCountValue(n, CountRole::Received, b.received);
    }
    EXPECT_FLOAT_EQ(stockOnHand(it), c.stock) << c.what;
  }
}

TEST(OrderQuantity, TheVendorsItemsInTheFile) {
  testing::DataDir dir;
  LayoutFile file(inventoryItemLayout());
  file.open(currentInstallation());
  // Item 1: PYA in slot 3 with its own package and unit; item 2: another vendor's, with old
  // results that stay; item 3: PYA in slot 1 with old results that are cleared.
  InventoryItem slot3 = item(1);
  slot3.rec.setText(item_field::VendorCode1, "MDC");
  slot3.rec.setText(item_field::VendorCode1 + 1, "BKY");
  slot3.rec.setText(item_field::VendorCode1 + 2, "PYA");
  slot3.rec.setText(item_field::PurchaseUnit1 + 2, "BX");
  slot3.rec.setNum(item_field::PackageSize1 + 2, 6);
  InventoryItem other = item(1);
  other.rec.setText(item_field::VendorCode1, "MDC");
  other.setOrderQty(9);
  other.setOrderedUnit("CS");
  InventoryItem mine = item(1);
  mine.setOrderQty(9);
  file.write(1, slot3.rec);
  file.write(2, other.rec);
  file.write(3, mine.rec);
  const std::string otherBytes = bytesOf(other.rec);

  calculateOrders(file, "PYA", {30, 10, 0});
  const InventoryItem a(file.read(1)), b(file.read(2)), c(file.read(3));
  EXPECT_FLOAT_EQ(a.orderQty(), 5);
  EXPECT_FLOAT_EQ(a.projectedUsage(), 5);
  EXPECT_EQ(a.orderedUnit(), "BX");
  EXPECT_EQ(bytesOf(b.rec), otherBytes);
  EXPECT_FLOAT_EQ(c.orderQty(), 0);
  EXPECT_EQ(c.orderedUnit(), "CS");
}

// The items go back a run at a time: every whole record gets its figures, across the runs' ends,
// another vendor's item stays byte for byte, and the part of a record the file ends in stays.
TEST(OrderQuantity, EveryItemGoesBackAndAPartRecordAtTheEndStays) {
  testing::DataDir dir;
  LayoutFile file(inventoryItemLayout());
  file.open(currentInstallation());
  constexpr long kItems = 130;  // two runs of 64 and two items more
  InventoryItem mine = item(1);
  mine.setOrderQty(9);
  InventoryItem other = item(1);
  other.rec.setText(item_field::VendorCode1, "MDC");
  std::vector<float> usage;
  for (long k = 1; k <= kItems; ++k) {
    file.write(k, (k == 65 ? other : mine).rec);
    usage.push_back(static_cast<float>(k));
  }
  const std::string path = file.recordFile().path();
  file.close();
  const std::string tail = "PART OF AN ITEM";
  appendText(path, tail);
  const std::string before = readWholeFile(path);
  file.open(currentInstallation());

  calculateOrders(file, "PYA", usage);
  file.close();
  const std::string after = readWholeFile(path);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
  file.open(currentInstallation());
  for (long k = 1; k <= kItems; ++k) {
    if (k == 65) {
      EXPECT_EQ(bytesOf(file.read(k)), bytesOf(other.rec));
    } else {
      EXPECT_FLOAT_EQ(InventoryItem(file.read(k)).projectedUsage(), static_cast<float>(k)) << k;
    }
  }
  file.close();
}

}  // namespace
}  // namespace kv
