/*
 * Describes three recipe record layouts and reads ingredient lines from them. All three start with
 * the same list, so RecipeRecord finds an ingredient or quantity in the same place whichever
 * layout its record has; the batch fields are read only after a check of the layout. The sign of
 * an ingredient number carries meaning, which recipeIngredient() turns into a kind and a positive
 * number.
 */
#include "formats/recipe.h"

#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

// The ingredient list followed by a layout's own fields.
std::vector<FieldDef> ingredientList(std::span<const FieldRun> own = {}) {
  // The shared list has to come first: the field positions used by ingredient() and the byte
  // offsets in lines() depend on it.
  std::vector<FieldDef> fields = fieldDefs(recipe::kIngredientList);
  for (const FieldDef& f : fieldDefs(own)) fields.push_back(f);
  return fields;
}

void requireLine(int line) {
  if (line < 1 || line > recipe::kLines)
    throw RunError(err::kIllegalFunctionCall, 0,
                   "recipe line " + std::to_string(line) + " outside 1..20");
}

void requireBatchRecipe(const Record& rec) {
  // Compares addresses, which works because batchRecipeLayout() returns the same static object on
  // each call; a record built on a copy of the layout would be refused.
  if (&rec.layout() != &batchRecipeLayout())
    throw RunError(err::kIllegalFunctionCall, 0,
                   std::string("no batch fields in a ") + rec.layout().name + " record");
}

}  // namespace

const Layout& recipeLayout() {
  static const Layout layout{
      "recipe",           "KVDRECP.",
      NameRule::PerStore, recipe::kRecipeLength,
      ingredientList(),   "Recipes: the ingredients of a sales item (record = recipe number)",
      Fill::Zeros};
  return layout;
}

const Layout& batchRecipeLayout() {
  static const Layout layout{
      "batch-recipe",
      "KVDBRECP.",
      NameRule::PerStore,
      recipe::kBatchLength,
      ingredientList(recipe::kBatchFields),
      "Batch recipes: the ingredients of an inventory item made in batches",
      Fill::Zeros};
  return layout;
}

const Layout& subRecipeLayout() {
  static const Layout layout{
      "sub-recipe",
      "KVDSRECP.",
      NameRule::PerStore,
      recipe::kSubLength,
      ingredientList(recipe::kSubFields),
      "Sub-recipes: shared preparations (record = sub-recipe number)",
      Fill::Zeros};
  return layout;
}

Ingredient recipeIngredient(int number, double inventoryCount) {
  // -12 means sub-recipe 12; inventoryCount has no part in this case.
  if (number < 0) return {Ingredient::SubRecipe, -number};
  return itemIngredient(number, inventoryCount);
}

Ingredient itemIngredient(int number, double inventoryCount) {
  // With 50 items, 50 is an item, while 0, -12 and 51 give a default Ingredient.
  if (number >= 1 && number <= inventoryCount) return {Ingredient::Item, number};
  return {};
}

int RecipeRecord::ingredient(int line) const {
  requireLine(line);
  return static_cast<int>(rec.num(recipe::kIngredient1 + line - 1));
}

int RecipeRecord::quantityThousandths(int line) const {
  requireLine(line);
  return static_cast<int>(rec.num(recipe::kQuantity1 + line - 1));
}

float RecipeRecord::quantity(int line) const {
  // A stored 1500 is a quantity of 1.5.
  return static_cast<float>(quantityThousandths(line)) / 1000.0f;
}

std::array<RecipeLine, recipe::kLines> RecipeRecord::lines() const {
  // Every recipe layout starts with the 20 ingredient numbers, then the 20 quantities, two-byte
  // integers each; a record is always as long as its layout.
  const uint8_t* list = rec.bytes().data();
  std::array<RecipeLine, recipe::kLines> out;
  for (size_t e = 0; e < out.size(); ++e)
    out[e] = {decodeInt16(list + 2 * e), decodeInt16(list + 2 * (recipe::kLines + e))};
  return out;
}

int RecipeRecord::producedItem() const {
  // Without this check the field index would be looked up in another layout's list.
  requireBatchRecipe(rec);
  return static_cast<int>(rec.num(recipe::kProducedItem));
}

float RecipeRecord::batchYield() const {
  requireBatchRecipe(rec);
  return static_cast<float>(rec.num(recipe::kBatchYield));
}

}  // namespace kv
