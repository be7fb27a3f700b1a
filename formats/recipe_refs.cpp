/*
 * Searches the recipe records for references to an inventory item or a sub-recipe and describes
 * each one found as a line of text. Ingredient numbers are compared as stored, an item as k and a
 * sub-recipe as -s, without asking whether that number is on file. A recipe is described through
 * the sales items that point to it.
 */
#include "formats/recipe_refs.h"

#include "common/numbers.h"
#include "formats/inventory.h"
#include "formats/recipe_usage.h"
#include "formats/sales.h"

namespace kv {

namespace {

// Reads the sales item file again on each call, so it is called just for recipes that matched.
std::string recipeText(const Installation& inst, long r) {
  const std::string names = recipeMenuItems(inst, r);
  return "recipe " + std::to_string(r) + (names.empty() ? "" : " " + names);
}

// n must not be 0, which would match the empty lines of a record.
bool names(const RecipeRecord& r, long n) {
  for (const RecipeLine& line : r.lines())
    if (line.ingredient == n) return true;
  return false;
}

}  // namespace

std::string recipeMenuItems(const Installation& inst, long r) {
  LayoutFile sales = openLayoutFile(salesItemLayout(), inst);
  std::string out;
  for (long j = 1; j <= sales.wholeRecords(); ++j) {
    const SalesItem item(sales.read(j));
    // A sales item without a recipe holds 0, so an r below 1 must match none.
    if (r < 1 || item.recipeRecord() != r) continue;
    if (!out.empty()) out += ", ";
    out += rtrim(item.name());
  }
  return out;
}

std::vector<std::string> recipesUsingItem(const Installation& inst, long k) {
  RecipeFile recipes = openFile<Recipes>(inst);
  RecipeFile batches = openFile<BatchRecipes>(inst);
  RecipeFile subs = openFile<SubRecipes>(inst);
  const RecipeBook book = readRecipeBook(recipes, batches, subs);
  std::vector<std::string> out;
  for (size_t r = 0; r < book.recipes.size(); ++r)
    if (names(book.recipes[r], k)) out.push_back(recipeText(inst, static_cast<long>(r + 1)));
  for (size_t s = 0; s < book.subRecipes.size(); ++s)
    if (names(book.subRecipes[s], k))
      out.push_back("sub-recipe " + std::to_string(s + 1) + " " +
                    rtrim(book.subRecipes[s].rec.text(recipe::kSubText)));
  LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
  for (size_t b = 0; b < book.batchRecipes.size(); ++b) {
    const RecipeRecord& batch = book.batchRecipes[b];
    if (!names(batch, k) && batch.producedItem() != k) continue;
    const long made = batch.producedItem();
    // The item made can be 0 or beyond the inventory file; the batch recipe is then listed by
    // number alone.
    const std::string what = made >= 1 && made <= items.wholeRecords()
                                 ? " " + rtrim(InventoryItem(items.read(made)).description())
                                 : "";
    out.push_back("batch recipe " + std::to_string(b + 1) + what);
  }
  return out;
}

std::vector<std::string> recipesUsingSubRecipe(const Installation& inst, long s) {
  RecipeFile recipes = openFile<Recipes>(inst);
  std::vector<std::string> out;
  // The cast drops the fraction that a part record adds to the count.
  for (long r = 1; r <= static_cast<long>(recipes.count()); ++r)
    if (names(recipes.read(r), -s)) out.push_back(recipeText(inst, r));
  return out;
}

}  // namespace kv
