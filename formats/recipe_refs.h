// Who in the recipe files still uses an inventory item or a sub-recipe: what a delete must name
// before it takes the record away (inventory maintenance asks about an item in use; the store
// set-up refuses a sub-recipe in use).
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"

namespace kv {

/// The recipes, sub-recipes and batch recipes of the store whose lines name inventory item k,
/// or that make it: "recipe 3 CHEESEBURGER" (a recipe by the menu items it belongs to),
/// "sub-recipe 2 BUILD", "batch recipe 1 GRAVY" (by the item it makes).
std::vector<std::string> recipesUsingItem(const Installation& inst, long k);

/// The recipes whose lines name sub-recipe s, as above.
std::vector<std::string> recipesUsingSubRecipe(const Installation& inst, long s);

/// The names of the menu items whose recipe is record r, joined by ", "; "" when none.
std::string recipeMenuItems(const Installation& inst, long r);

}  // namespace kv
