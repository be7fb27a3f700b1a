// What the set-up screens read from the other files of the store: the names that a number
// stands for (an inventory item, a menu item, a recipe), the look-up lists of those files, and
// the stores of the installation.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"
#include "formats/item_cost.h"
#include "formats/recipe_usage.h"

namespace kv {

/// The description of inventory item k of the store, "" when k is not on file.
std::string itemName(const Installation& inst, long k);
/// The item look-up lines (item number, three blanks, description) of every item on file.
std::vector<std::string> itemLines(const Installation& inst);

/// The menu item names whose recipe is record r, joined by ", "; "" when none.
std::string recipeOwners(const Installation& inst, long r);
/// The name a recipe goes by: its menu items' names, or "(no menu item)".
std::string recipeName(const Installation& inst, long r);
/// Look-up lines of the recipes: the record number (three digits), two blanks, its name.
std::vector<std::string> recipeLines(const Installation& inst);
/// The text of sub-recipe s (9 characters), "" when not on file.
std::string subRecipeText(const Installation& inst, long s);
/// Look-up lines of the sub-recipes: "-" and the number (three digits), a blank, its text.
std::vector<std::string> subRecipeLines(const Installation& inst);

/// The store's three recipe files, read whole.
RecipeBook readBook(const Installation& inst);
/// Every inventory item of the store, item k at [k - 1].
std::vector<InventoryItem> readItems(const Installation& inst);
/// The store's recipe costs: its items at the price of the vendor slot each was last received
/// from (the receiving lines), else slot 1's.
RecipeCosts storeCosts(const Installation& inst, const RecipeBook& book);

/// The store numbers of the store control file, in record order (blank ones left out).
std::vector<std::string> storeNumbers(const Installation& inst);
/// The installation of another store: the same folders, `storeNo`'s files.
Installation storeInstallation(const Installation& inst, const std::string& storeNo);

}  // namespace kv
