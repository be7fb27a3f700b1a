// Inventory usage from projected item sales: the recipe files walked from the sales items down
// to the inventory items. A recipe line names an inventory item (serving units per item sold)
// or a sub-recipe (portions per item sold); a sub-recipe names inventory items (serving units
// per portion); an item the store makes itself is broken down through its batch recipe into
// the items it is made from (counting units per batch). Serving units become counting units
// through the item's ratio (serving units in a counting unit; 0 or less counts as 1).
//
// The walk runs in the order projection's steps (batch-made flags, ratios, recipes,
// sub-recipes, batch recipes), one call each, so that the caller can show each step's status.
// Sub-recipes and batch recipes do not nest. Lines the files cannot back (a sub-recipe beyond
// the sub-recipe file, a batch yield of 0) are skipped, never read outside a table or divided
// by; recipeProblems() names them for the report.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"
#include "formats/recipe.h"

namespace kv {

/// The whole records of the three recipe files, read once.
struct RecipeBook {
  std::vector<RecipeRecord> recipes;       // record r at [r - 1]
  std::vector<RecipeRecord> subRecipes;    // record s at [s - 1]
  std::vector<RecipeRecord> batchRecipes;  // in file order
  /// Files that end in part of a record (that part is not used), as report lines.
  std::vector<std::string> cutFiles;
};

/// Reads every whole record of the three open files.
RecipeBook readRecipeBook(RecipeFile& recipes, RecipeFile& batchRecipes, RecipeFile& subRecipes);

/// An item's ratio as the usage counts it: `servingsPerCount`, or 1 when that is 0 or less.
float ingredientRatio(float servingsPerCount);

/// The usage tables of one run, sized by the files: [k - 1] for inventory item k, [s - 1] for
/// sub-recipe s. Everything in single precision.
class RecipeUsage {
 public:
  RecipeUsage(const RecipeBook& book, long inventoryCount);

  /// Marks every inventory item that some batch recipe produces.
  void markBatchMade();
  /// The ratio of every inventory item ([k - 1]; as ingredientRatio gives it).
  void setRatios(std::vector<float> ratios);
  /// Adds the recipe of every sales item j with itemSales[j - 1] above 0 (its recipe record
  /// recipeOf[j - 1]; below 1 or beyond the recipe file: nothing).
  void addRecipes(const std::vector<float>& itemSales, const std::vector<int>& recipeOf);
  /// Adds the inventory items of every sub-recipe with portions needed.
  void addSubRecipes();
  /// Adds the ingredients of every batch recipe whose product is needed (yield 0 or less:
  /// skipped).
  void addBatchRecipes();

  /// Projected usage of each inventory item, in counting units.
  const std::vector<float>& usage() const { return usage_; }
  const std::vector<float>& subUsage() const { return subUsage_; }
  const std::vector<float>& batchUsage() const { return batchUsage_; }
  bool batchMade(long item) const;

 private:
  bool isItem(int n) const { return n >= 1 && n <= inventoryCount_; }
  float ratio(int item) const;

  const RecipeBook& book_;
  long inventoryCount_;
  std::vector<float> ratios_;
  std::vector<float> usage_;
  std::vector<float> subUsage_;
  std::vector<float> batchUsage_;
  std::vector<char> batchMade_;
};

/// The inventory usage, in counting units ([k - 1] for inventory item k), of `itemSales`
/// ([j - 1]: how many of sales item j were sold) through the store's recipes, sub-recipes and
/// batch recipes: the order projection's walk over the store's own files. What the sales were
/// is the caller's (projected or imported); a missing file is made empty, as every open does.
std::vector<float> usageOfItemSales(const Installation& inst, const std::vector<float>& itemSales);

/// The recipe data the usage walk cannot use, one report line each: a sales item's recipe
/// beyond the recipe file (or negative), lines naming an inventory item or a sub-recipe that
/// is not on file, batch recipes making an item not on file or with a yield of 0 or less, and
/// files ending in part of a record. Empty lines (ingredient 0) and sales items without a
/// recipe (0) are not problems.
std::vector<std::string> recipeProblems(const RecipeBook& book, const std::vector<int>& recipeOf,
                                        long inventoryCount);

}  // namespace kv
