/*
 * Looks up names, list lines and recipe costs in an installation's files for the set-up screens.
 * Each look-up opens the files it needs and keeps nothing between calls, so an answer reflects
 * what is on file at that moment. Costs are built in two steps: readBook gathers the recipes, and
 * storeCosts joins that book with the items and their last receipts. To ask about another store,
 * pass the result of storeInstallation in place of the current installation.
 */
#include "KV0230/setup_files.h"

#include <cstdio>

#include "common/numbers.h"
#include "formats/receiving.h"
#include "formats/recipe_refs.h"
#include "formats/sales.h"
#include "formats/store.h"

namespace kv {

namespace {

// The zeros give the list lines a key of fixed width: 7 becomes "007".
std::string threeDigits(long n) {
  char b[16];
  std::snprintf(b, sizeof b, "%03ld", n % 1000);
  return b;
}

}  // namespace

std::string itemName(const Installation& inst, long k) {
  LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
  if (k < 1 || k > items.wholeRecords()) return "";
  return rtrim(InventoryItem(items.read(k)).description());
}

std::vector<std::string> itemLines(const Installation& inst) {
  LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
  return itemLookupLines(items);
}

std::string recipeOwners(const Installation& inst, long r) {
  return recipeMenuItems(inst, r);
}

std::string recipeName(const Installation& inst, long r) {
  const std::string owners = recipeOwners(inst, r);
  return owners.empty() ? "(no menu item)" : owners;
}

std::vector<std::string> recipeLines(const Installation& inst) {
  RecipeFile recipes = openFile<Recipes>(inst);
  const long count = static_cast<long>(recipes.count());
  // Only the count is needed from here; recipeName does its own look-up for each recipe.
  recipes.close();
  std::vector<std::string> lines;
  for (long r = 1; r <= count; ++r) lines.push_back(threeDigits(r) + "  " + recipeName(inst, r));
  return lines;
}

std::string subRecipeText(const Installation& inst, long s) {
  RecipeFile subs = openFile<SubRecipes>(inst);
  if (s < 1 || s > static_cast<long>(subs.count())) return "";
  return rtrim(subs.read(s).rec.text(recipe::kSubText));
}

// The minus sign sets these numbers apart from those of recipeLines: "-007" against "007".
std::vector<std::string> subRecipeLines(const Installation& inst) {
  RecipeFile subs = openFile<SubRecipes>(inst);
  std::vector<std::string> lines;
  for (long s = 1; s <= static_cast<long>(subs.count()); ++s)
    lines.push_back("-" + threeDigits(s) + " " + subs.read(s).rec.text(recipe::kSubText));
  return lines;
}

RecipeBook readBook(const Installation& inst) {
  RecipeFile recipes = openFile<Recipes>(inst);
  RecipeFile batches = openFile<BatchRecipes>(inst);
  RecipeFile subs = openFile<SubRecipes>(inst);
  return readRecipeBook(recipes, batches, subs);
}

std::vector<InventoryItem> readItems(const Installation& inst) {
  LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
  std::vector<InventoryItem> out;
  // Blanked items are kept too, so item k stays at index k - 1.
  for (long k = 1; k <= items.wholeRecords(); ++k) out.emplace_back(items.read(k));
  return out;
}

RecipeCosts storeCosts(const Installation& inst, const RecipeBook& book) {
  const std::vector<InventoryItem> items = readItems(inst);
  ReceivingFile received = openFile<ReceivingLine>(inst);
  return RecipeCosts(book, items, lastReceivedSlots(received, static_cast<long>(items.size())));
}

std::vector<std::string> storeNumbers(const Installation& inst) {
  LayoutFile stores = openLayoutFile(storeLayout(), inst);
  std::vector<std::string> out;
  for (long n = 1; n <= stores.wholeRecords(); ++n) {
    const std::string no = StoreRecord(stores.read(n)).storeNo();
    // Stores without a number are left out; the others are returned untrimmed, as the file holds
    // them.
    if (!rtrim(no).empty()) out.push_back(no);
  }
  return out;
}

Installation storeInstallation(const Installation& inst, const std::string& storeNo) {
  Installation other = inst;
  other.storeNo = storeNo;
  return other;
}

}  // namespace kv
