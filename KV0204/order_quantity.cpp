#include "KV0204/order_quantity.h"

#include <cmath>
#include <utility>
#include <vector>

namespace kv {

namespace {

// The count blocks the order looks at, by the offset of their beginning count: the latest
// count's block (its ending count at 144 is the on-hand count when taken), then the two
// earlier blocks.
constexpr int kLatestBlock = 1;
constexpr int kFirstOrderBlock = 2;   // offset 176
constexpr int kSecondOrderBlock = 3;  // offset 212

}  // namespace

float stockOnHand(const InventoryItem& item) {
  const float counted = item.countValue(kLatestBlock, CountRole::EndCount);
  if (counted > 0) return counted;
  const float first = item.countValue(kFirstOrderBlock, CountRole::BeginCount);
  float h;
  if (first > 0) {
    h = item.blockStock(kFirstOrderBlock, first);
  } else {
    const float second = item.countValue(kSecondOrderBlock, CountRole::BeginCount);
    h = item.blockStock(kSecondOrderBlock, second > 0 ? second : 0.0f);
  }
  return h > 0 ? h : 0.0f;
}

void setOrderFigures(InventoryItem& item, int slot, float usage) {
  float c = item.packageSize(slot);
  if (c == 0) c = 1;
  const float h = stockOnHand(item);
  // The usage replacement stands in for the recipes' usage in the order only; the report
  // still shows what the recipes give.
  const float replacement = item.usageReplacement();
  const float u = replacement > 0 ? replacement : usage;
  float need = u - h;
  if (need < 0) need = 0;
  need = need / c;
  float q = need - item.onOrder();
  if (q < 0) q = 0;
  // Up to the next whole purchase unit, unless the fraction is at most a thousandth.
  q = std::floor(q + 0.999f);
  item.setOrderQty(q);
  item.setProjectedUsage(usage / c);
  item.setOnHand(h / c);
  item.setOrderedUnit(item.purchaseUnit(slot));
}

void calculateOrders(LayoutFile& inventory, const std::string& vendorCode,
                     const std::vector<float>& usage) {
  const long count = inventory.wholeRecords();
  // The items go back a run of them at a time, one write each: the file is the save's copy,
  // seen by no one before the save commits, so when its bytes are written within the save
  // changes nothing. A run of 64 items keeps the buffers small and reused.
  constexpr size_t kRun = 64;
  std::vector<Record> items;
  items.reserve(kRun);
  long first = 1;
  for (long k = 1; k <= count; ++k) {
    InventoryItem item(inventory.read(k));
    const int p = item.vendorPosition(vendorCode);
    if (p > 0) {
      item.setOrderQty(0);
      item.setProjectedUsage(0);
      item.setOnHand(0);
      item.setOrderedUnit("  ");
      const size_t i = static_cast<size_t>(k - 1);
      setOrderFigures(item, vendorSlotOfPosition(p), i < usage.size() ? usage[i] : 0.0f);
    }
    items.push_back(std::move(item.rec));
    if (items.size() == kRun || k == count) {
      inventory.writeRecords(first, items);
      items.clear();
      first = k + 1;
    }
  }
}

}  // namespace kv
