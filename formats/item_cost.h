// What the store's goods cost: an inventory item per counting unit and per serving unit, and a
// menu item's recipe per one sold, through its sub-recipes and batch recipes. The one cost rule
// of the suite: the recipe screens, the invoice entry and the cost reports all take it from here.
//
// An item's cost per counting unit is the purchase price of the vendor slot last received
// from (the receiving writes the received price into that slot), or of slot 1 when no delivery
// names a slot, divided by that slot's counting units per purchase unit (0 or less counts as
// 1: the purchase unit is then the counting unit). Per serving unit it is divided again by the
// serving units in a counting unit (0 or less counts as 1, as the usage walk counts it).
//
// A recipe's cost is the recipe walked for one sale exactly as the order projection walks it
// (formats/recipe_usage), each inventory item's usage in counting units times its cost per
// counting unit: a sub-recipe costs its items per portion, an item made in batches costs the
// ingredients of its batch recipe per counting unit of yield. A batch yield of 0 or less adds
// nothing (the recipe problems name it).
#pragma once

#include <vector>

#include "formats/inventory.h"
#include "formats/recipe_usage.h"

namespace kv {

/// The vendor slot (1..3) whose price an item's cost takes: `receivedSlot` when it is 1..3,
/// else slot 1.
int costSlot(int receivedSlot);
/// Cost of one counting unit of `item` (dollars, single precision).
float itemCostPerCount(const InventoryItem& item, int receivedSlot = 0);
/// Cost of one serving unit of `item`.
float itemCostPerServing(const InventoryItem& item, int receivedSlot = 0);

/// The costs of one store's recipes, from its inventory items as read once.
class RecipeCosts {
 public:
  /// `items` in record order (item k at [k - 1]); `receivedSlots[k - 1]` the slot item k was
  /// last received from (missing or 0: slot 1).
  RecipeCosts(const RecipeBook& book, const std::vector<InventoryItem>& items,
              const std::vector<int>& receivedSlots = {});

  /// Cost per counting unit of inventory item k (0 for a number not on file).
  float itemCost(long k) const;
  /// Cost of one sale of the menu item whose recipe is record r (0 for a record not on file).
  float recipeCost(int r) const;
  /// Cost of one portion of sub-recipe s (0 for a record not on file).
  float subRecipeCost(int s) const;
  /// Cost of one counting unit of what batch recipe b (record number) makes: its
  /// ingredients per batch over the yield; 0 when the yield is 0 or less or b is not on file.
  float batchCostPerCount(long b) const;

 private:
  const RecipeBook& book_;
  std::vector<float> costs_;   // per counting unit, [k - 1]
  std::vector<float> ratios_;  // serving units per counting unit, [k - 1]
};

}  // namespace kv
