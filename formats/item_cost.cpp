/*
 * Takes the unit cost of each inventory item from one vendor slot and carries it through recipes,
 * sub-recipes and batch recipes. RecipeCosts works out all item costs and ratios once, when built,
 * and the later queries only read those two parallel vectors. Record numbers start at 1 and the
 * vectors at 0, so each query checks its number before it subtracts 1.
 */
#include "formats/item_cost.h"

namespace kv {

int costSlot(int receivedSlot) {
  return receivedSlot >= 1 && receivedSlot <= 3 ? receivedSlot : 1;
}

float itemCostPerCount(const InventoryItem& item, int receivedSlot) {
  const int slot = costSlot(receivedSlot);
  const float package = item.packageSize(slot);
  return item.purchasePrice(slot) / (package > 0 ? package : 1.0f);
}

float itemCostPerServing(const InventoryItem& item, int receivedSlot) {
  return itemCostPerCount(item, receivedSlot) / ingredientRatio(item.servingsPerCount());
}

RecipeCosts::RecipeCosts(const RecipeBook& book, const std::vector<InventoryItem>& items,
                         const std::vector<int>& receivedSlots)
    : book_(book) {
  // The book is kept by reference and must outlive this object, while prices are taken now: a
  // later change to `items` does not show.
  costs_.reserve(items.size());
  ratios_.reserve(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const int slot = k < receivedSlots.size() ? receivedSlots[k] : 0;
    costs_.push_back(itemCostPerCount(items[k], slot));
    ratios_.push_back(items[k].servingsPerCount());
  }
}

float RecipeCosts::itemCost(long k) const {
  if (k < 1 || static_cast<size_t>(k) > costs_.size()) return 0;
  return costs_[static_cast<size_t>(k - 1)];
}

float RecipeCosts::recipeCost(int r) const {
  if (r < 1 || static_cast<size_t>(r) > book_.recipes.size()) return 0;
  // One sale walked the order projection's way, so that cost and usage never disagree.
  RecipeUsage walk(book_, static_cast<long>(costs_.size()));
  walk.markBatchMade();
  walk.setRatios(ratios_);
  walk.addRecipes({1.0f}, {r});
  walk.addSubRecipes();
  walk.addBatchRecipes();
  float cost = 0;
  // Usage is in counting units here, so no serving ratio is applied again.
  for (size_t k = 0; k < costs_.size(); ++k) cost += walk.usage()[k] * costs_[k];
  return cost;
}

float RecipeCosts::subRecipeCost(int s) const {
  if (s < 1 || static_cast<size_t>(s) > book_.subRecipes.size()) return 0;
  float cost = 0;
  // Each line counts at its item's own cost; unlike recipeCost, no batch recipe is followed.
  for (const RecipeLine& line : book_.subRecipes[static_cast<size_t>(s - 1)].lines()) {
    const int n = line.ingredient;
    // Numbers below 1 are skipped too, so an empty line or a negative reference adds nothing.
    if (n < 1 || static_cast<size_t>(n) > costs_.size()) continue;
    const size_t k = static_cast<size_t>(n - 1);
    cost += line.quantity() / ingredientRatio(ratios_[k]) * costs_[k];
  }
  return cost;
}

float RecipeCosts::batchCostPerCount(long b) const {
  if (b < 1 || static_cast<size_t>(b) > book_.batchRecipes.size()) return 0;
  const RecipeRecord& batch = book_.batchRecipes[static_cast<size_t>(b - 1)];
  const float yield = batch.batchYield();
  if (!(yield > 0)) return 0;
  float cost = 0;
  for (const RecipeLine& line : batch.lines()) {
    const int n = line.ingredient;
    if (n < 1 || static_cast<size_t>(n) > costs_.size()) continue;
    cost += line.quantity() * costs_[static_cast<size_t>(n - 1)];  // counting units per batch
  }
  return cost / yield;
}

}  // namespace kv
