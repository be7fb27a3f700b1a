#include "formats/item_cost.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "formats/recipe_test_util.h"

namespace kv {
namespace {

using testing::i16;

struct Slot {
  float price, package;
};

InventoryItem item(std::vector<Slot> slots, float servingsPerCount) {
  InventoryItem it = newBlankItem();
  for (size_t s = 0; s < slots.size(); ++s) {
    it.rec.setNum(item_field::PurchasePrice1 + static_cast<int>(s), slots[s].price);
    it.rec.setNum(item_field::PackageSize1 + static_cast<int>(s), slots[s].package);
  }
  it.rec.setNum(item_field::ServingsPerCount, servingsPerCount);
  return it;
}

using testing::batch;
using testing::Lines;
using testing::listRecord;

TEST(ItemCost, PerCountingAndServingUnit) {
  static const struct {
    const char* what;
    std::vector<Slot> slots;
    float servings;
    int receivedSlot;
    float perCount, perServing;
  } cases[] = {
      // A case of 48.00 holding 10 LB, 4 patties a LB: 4.80 a LB, 1.20 a patty.
      {"slot 1 without a delivery", {{48, 10}}, 4, 0, 4.80f, 1.20f},
      {"received from slot 2", {{20, 5}, {22, 5}}, 16, 2, 4.40f, 0.275f},
      {"received from slot 3", {{20, 5}, {22, 5}, {9, 2}}, 1, 3, 4.50f, 4.50f},
      {"a slot outside 1..3 is slot 1", {{20, 5}, {22, 5}}, 1, 4, 4.00f, 4.00f},
      {"package 0 counts as 1", {{7.5f, 0}}, 2, 0, 7.50f, 3.75f},
      {"negative package counts as 1", {{7.5f, -2}}, 1, 1, 7.50f, 7.50f},
      {"servings 0 count as 1", {{12, 8}}, 0, 0, 1.50f, 1.50f},
      {"no price costs nothing", {}, 4, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const InventoryItem it = item(c.slots, c.servings);
    EXPECT_NEAR(itemCostPerCount(it, c.receivedSlot), c.perCount, 1e-6) << c.what;
    EXPECT_NEAR(itemCostPerServing(it, c.receivedSlot), c.perServing, 1e-6) << c.what;
  }
}

// A cheeseburger worked by hand:
//   item 1 beef patty   48.00 a case of 10 LB, 4 a LB      -> 4.80 a LB, 1.20 a patty
//   item 2 bun          12.00 a case of 8 DZ, 12 a DZ      -> 1.50 a DZ, 0.125 a bun
//   item 3 cheese       20.00 a case of 5 LB, 16 OZ a LB;  received from slot 2 at 22.00
//                                                          -> 4.40 a LB, 0.275 an OZ
//   item 4 burger sauce made in batches of 4 QT (32 OZ a QT) from
//   item 5 mayonnaise   30.00 a case of 4 GL               -> 7.50 a GL, 1.000 GL a batch
//   item 6 relish       16.00 a case of 8 JR               -> 2.00 a JR, 0.500 JR a batch
//     batch 7.50 + 1.00 = 8.50 / 4 QT = 2.125 a QT, 0.06640625 an OZ
//   sub-recipe 1 "build": 1 bun + 1 OZ cheese              -> 0.125 + 0.275 = 0.40 a portion
//   recipe 1: 1 patty + 1 build + 0.5 OZ sauce             -> 1.20 + 0.40 + 0.033203125
struct RecipeCost : ::testing::Test {
  RecipeBook book;
  std::vector<InventoryItem> items = {
      item({{48, 10}}, 4),           item({{12, 8}}, 12), item({{20, 5}, {22, 5}}, 16),
      item({}, 32),                  item({{30, 4}}, 1),  item({{16, 8}}, 1),
  };
  std::vector<int> received = {0, 0, 2};

  RecipeCost() {
    book.recipes = {listRecord(recipeLayout(), {{1, 1000}, {-1, 1000}, {4, 500}}),
                    listRecord(recipeLayout(), {{-2, 1000}, {0, 1000}, {7, 1000}})};
    book.subRecipes = {listRecord(subRecipeLayout(), {{2, 1000}, {3, 1000}, {-1, 1000}})};
    book.batchRecipes = {batch(4, 4, {{5, 1000}, {6, 500}}), batch(0, 0, {{5, 1000}})};
  }
};

TEST_F(RecipeCost, RecipeCostThroughSubRecipeAndBatchRecipe) {
  const RecipeCosts costs(book, items, received);
  EXPECT_NEAR(costs.itemCost(3), 4.40f, 1e-6);
  EXPECT_NEAR(costs.subRecipeCost(1), 0.40f, 1e-6);
  EXPECT_NEAR(costs.batchCostPerCount(1), 2.125f, 1e-6);
  EXPECT_NEAR(costs.recipeCost(1), 1.20f + 0.40f + 0.033203125f, 1e-5);
}

TEST_F(RecipeCost, WhatIsNotOnFileCostsNothing) {
  const RecipeCosts costs(book, items, received);
  static const struct {
    const char* what;
    float cost;
  } cases[] = {
      // Recipe 2 names a sub-recipe beyond the file, an empty line and item 7 of six.
      {"recipe of nothing on file", costs.recipeCost(2)},
      {"recipe 0", costs.recipeCost(0)},
      {"recipe beyond the file", costs.recipeCost(3)},
      {"sub-recipe beyond the file", costs.subRecipeCost(2)},
      {"batch with yield 0", costs.batchCostPerCount(2)},
      {"batch beyond the file", costs.batchCostPerCount(3)},
      {"item beyond the file", costs.itemCost(7)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cost, 0.0f) << c.what;
}

TEST_F(RecipeCost, WithoutTheDeliveryTheCheeseCostsSlot1) {
  const RecipeCosts costs(book, items);
  // Cheese at 4.00 a LB is 0.25 an OZ: the build costs 0.375.
  EXPECT_NEAR(costs.subRecipeCost(1), 0.375f, 1e-6);
  EXPECT_NEAR(costs.recipeCost(1), 1.20f + 0.375f + 0.033203125f, 1e-5);
}

}  // namespace
}  // namespace kv
