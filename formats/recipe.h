// Recipe files: what the sales items are made of. All three are per-store record files whose
// first 80 bytes are the same ingredient list; KV0204 turns projected item sales into inventory
// usage through them.
//
// Ingredient list, for line e = 1..20:
//   ingredient number (2, integer) at 2 x (e - 1)
//   quantity in thousandths (2, integer; 1000 = 1) at 40 + 2 x (e - 1)
// Recipe "KVDRECP." + store, 100-byte records (record = recipe number of a sales item):
//   ingredient list (80) not used (20)
//   ingredient 1 .. inventory count = inventory item; -s = sub-recipe s; else an empty line.
// Batch recipe "KVDBRECP." + store, 120-byte records:
//   ingredient list (80) produced item (2, integer) batch yield (4, MBF single, counting units
//   per batch) two MBF singles not used (4 + 4) not used (26)
// Sub-recipe "KVDSRECP." + store, 128-byte records (record = sub-recipe number):
//   ingredient list (80) text not used (9) not used (39)
// In batch and sub-recipes only ingredients 1 .. inventory count are items; the rest are empty.
#pragma once

#include <array>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

namespace recipe {
inline constexpr int kRecipeLength = 100;
inline constexpr int kBatchLength = 120;
inline constexpr int kSubLength = 128;
inline constexpr int kLines = 20;
/// The ingredient list that starts each of the three layouts.
inline constexpr FieldRun kIngredientList[] = {
    fieldRun("ingredient", kLines, 0, 2, Enc::Int16),
    fieldRun("quantity", kLines, 40, 2, Enc::Int16),
};
/// What follows the list in a batch recipe, and in a sub-recipe.
inline constexpr FieldRun kBatchFields[] = {
    oneField("producedItem", 80, 2, Enc::Int16),
    oneField("batchYield", 82, 4, Enc::MbfSingle),
    oneField("unused86", 86, 4, Enc::MbfSingle),
    oneField("unused90", 90, 4, Enc::MbfSingle),
};
inline constexpr FieldRun kSubFields[] = {
    oneField("subText", 80, 9, Enc::TextLeft),
};
/// Field indexes common to the three layouts: line e's ingredient at e - 1, its quantity at
/// kQuantity1 + e - 1.
enum Field : int {
  kIngredient1 = fieldIndex(kIngredientList, "ingredient1"),
  kQuantity1 = fieldIndex(kIngredientList, "quantity1"),
  kListFields = fieldCount(kIngredientList),
  // Batch recipe only:
  kProducedItem = kListFields + fieldIndex(kBatchFields, "producedItem"),
  kBatchYield = kListFields + fieldIndex(kBatchFields, "batchYield"),
  kBatchUnused86 = kListFields + fieldIndex(kBatchFields, "unused86"),
  kBatchUnused90 = kListFields + fieldIndex(kBatchFields, "unused90"),
  // Sub-recipe only:
  kSubText = kListFields + fieldIndex(kSubFields, "subText"),
};
}  // namespace recipe

const Layout& recipeLayout();
const Layout& batchRecipeLayout();
const Layout& subRecipeLayout();

/// What an ingredient number names.
struct Ingredient {
  enum Kind { Empty, Item, SubRecipe };
  Kind kind = Empty;
  int number = 0;  // inventory item record, or sub-recipe record
};

/// A recipe line's ingredient: 1 .. `inventoryCount` an item, -s sub-recipe s, else empty.
Ingredient recipeIngredient(int number, double inventoryCount);
/// A batch or sub-recipe line's ingredient: 1 .. `inventoryCount` an item, else empty.
Ingredient itemIngredient(int number, double inventoryCount);

/// One line of an ingredient list as stored: the ingredient number and its quantity in
/// thousandths.
struct RecipeLine {
  int ingredient = 0;
  int thousandths = 0;
  /// The quantity in units, as quantity() gives it.
  float quantity() const { return static_cast<float>(thousandths) / 1000.0f; }
};

/// A record of any of the three recipe files.
struct RecipeRecord {
  Record rec;
  explicit RecipeRecord(Record r) : rec(std::move(r)) {}

  /// Ingredient number of line 1..20.
  int ingredient(int line) const;
  /// Quantity of line 1..20 in thousandths, as stored.
  int quantityThousandths(int line) const;
  /// Quantity of line 1..20 in units: thousandths / 1000 (1500 -> 1.5), single precision.
  float quantity(int line) const;
  /// Lines 1..20 at [line - 1], decoded from the record in one pass: the usage walk goes
  /// through every line of thousands of recipes.
  std::array<RecipeLine, recipe::kLines> lines() const;

  /// Batch recipes: the inventory item the batch produces, and its yield in counting units.
  int producedItem() const;
  float batchYield() const;
};

using RecipeFile = TypedFile<RecipeRecord>;

/// The store's recipe, batch recipe and sub-recipe files: records of one type in three files
/// (an empty batch or sub-recipe file skips that step of the usage calculation).
struct Recipes {
  using RecordType = RecipeRecord;
  static const Layout& layout() { return recipeLayout(); }
};
struct BatchRecipes {
  using RecordType = RecipeRecord;
  static const Layout& layout() { return batchRecipeLayout(); }
};
struct SubRecipes {
  using RecordType = RecipeRecord;
  static const Layout& layout() { return subRecipeLayout(); }
};

}  // namespace kv
