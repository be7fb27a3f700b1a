/*
 * Turns numbers of items sold into inventory usage from recipe records held in memory, and lists
 * the recipe data that this walk has to skip. addRecipes() sorts recipe lines into three tables:
 * usage of items, portions of sub-recipes and serving units of batch-made items; addSubRecipes()
 * and addBatchRecipes() then turn the last two into usage. The batch flags and ratios must be set
 * before addRecipes(), which must run before the two steps that read its tables. The steps add
 * without clearing, so a step run twice counts twice.
 */
#include "formats/recipe_usage.h"

#include <cmath>
#include <utility>

#include "formats/inventory.h"
#include "formats/sales.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// A file of 202 bytes with 100-byte records counts 2.02: records 1 and 2 are read, and the
// remainder is reported through `cut`.
std::vector<RecipeRecord> wholeRecords(RecipeFile& file, const char* what,
                                       std::vector<std::string>& cut) {
  const double count = file.count();
  const long n = static_cast<long>(std::floor(count));
  if (count > static_cast<double>(n))
    cut.push_back(std::string(what) + " file ends in part of a record, not used");
  std::vector<RecipeRecord> out;
  out.reserve(static_cast<size_t>(n));
  for (long r = 1; r <= n; ++r) out.push_back(file.read(r));
  return out;
}

std::string notOnFile(const std::string& where, const std::string& what, int n) {
  return where + ": " + what + " " + std::to_string(n) + " is not on file";
}

std::string lineOf(const std::string& recipe, size_t r, int e) {
  return recipe + " " + std::to_string(r) + " line " + std::to_string(e);
}

}  // namespace

RecipeBook readRecipeBook(RecipeFile& recipes, RecipeFile& batchRecipes, RecipeFile& subRecipes) {
  RecipeBook book;
  book.recipes = wholeRecords(recipes, "Recipe", book.cutFiles);
  book.batchRecipes = wholeRecords(batchRecipes, "Batch recipe", book.cutFiles);
  book.subRecipes = wholeRecords(subRecipes, "Sub-recipe", book.cutFiles);
  return book;
}

// The result is a divisor, so 0 would break the division and a negative ratio would turn usage
// negative.
float ingredientRatio(float servingsPerCount) {
  return servingsPerCount <= 0 ? 1.0f : servingsPerCount;
}

// Keeps a reference to `book`, which must outlive this object and not grow, as subUsage_ gets its
// size from it here. Until setRatios() is called, each ratio is 1.
RecipeUsage::RecipeUsage(const RecipeBook& book, long inventoryCount)
    : book_(book),
      inventoryCount_(inventoryCount),
      ratios_(static_cast<size_t>(inventoryCount), 1.0f),
      usage_(static_cast<size_t>(inventoryCount), 0.0f),
      subUsage_(book.subRecipes.size(), 0.0f),
      batchUsage_(static_cast<size_t>(inventoryCount), 0.0f),
      batchMade_(static_cast<size_t>(inventoryCount), 0) {}

bool RecipeUsage::batchMade(long item) const {
  return item >= 1 && item <= inventoryCount_ && batchMade_[static_cast<size_t>(item - 1)];
}

// Does no range check: callers test isItem() first.
float RecipeUsage::ratio(int item) const {
  return ratios_[static_cast<size_t>(item - 1)];
}

void RecipeUsage::markBatchMade() {
  for (const RecipeRecord& b : book_.batchRecipes) {
    const int p = b.producedItem();
    if (isItem(p)) batchMade_[static_cast<size_t>(p - 1)] = 1;
  }
}

// A short list is filled up with 1 and a long one cut, so that ratio() finds an entry for each
// number isItem() accepts.
void RecipeUsage::setRatios(std::vector<float> ratios) {
  ratios.resize(static_cast<size_t>(inventoryCount_), 1.0f);
  for (float& r : ratios) r = ingredientRatio(r);
  ratios_ = std::move(ratios);
}

void RecipeUsage::addRecipes(const std::vector<float>& itemSales,
                             const std::vector<int>& recipeOf) {
  const size_t items = std::min(itemSales.size(), recipeOf.size());
  for (size_t j = 0; j < items; ++j) {
    const float sold = itemSales[j];
    // Written this way the test skips NaN as well as 0 and negative sales.
    if (!(sold > 0)) continue;
    const int r = recipeOf[j];
    if (r < 1 || static_cast<size_t>(r) > book_.recipes.size()) continue;
    for (const RecipeLine& line : book_.recipes[static_cast<size_t>(r - 1)].lines()) {
      const int n = line.ingredient;
      const float q = line.quantity();
      if (n < 0) {
        // A sub-recipe beyond the sub-recipe file has no lines to break down into.
        const size_t s = static_cast<size_t>(-n);
        // n is below 0 here, so s is at least 1 and s - 1 cannot wrap.
        if (s <= subUsage_.size()) subUsage_[s - 1] = subUsage_[s - 1] + sold * q;
      } else if (isItem(n)) {
        const size_t k = static_cast<size_t>(n - 1);
        if (batchMade_[k]) {
          // Stays in serving units; addBatchRecipes() applies the ratio, and dividing here too
          // would apply it twice.
          batchUsage_[k] = batchUsage_[k] + sold * q;
        } else {
          usage_[k] = usage_[k] + (sold / ratio(n)) * q;
        }
      }
    }
  }
}

// With 40 portions, a line of 500 thousandths and ratio 4, x is 20 serving units and the item
// gains 5 counting units. The batch flags are not consulted, so a batch-made item named here
// counts as itself.
void RecipeUsage::addSubRecipes() {
  for (size_t s = 0; s < book_.subRecipes.size(); ++s) {
    const float portions = subUsage_[s];
    if (portions == 0) continue;
    for (const RecipeLine& line : book_.subRecipes[s].lines()) {
      const int n = line.ingredient;
      if (!isItem(n)) continue;
      const float x = (static_cast<float>(line.thousandths) * portions) / 1000.0f;
      usage_[static_cast<size_t>(n - 1)] = usage_[static_cast<size_t>(n - 1)] + x / ratio(n);
    }
  }
}

// Reads batchUsage_ and adds just to usage_, so an ingredient that is itself batch-made is not
// broken down further.
void RecipeUsage::addBatchRecipes() {
  for (const RecipeRecord& batch : book_.batchRecipes) {
    const int p = batch.producedItem();
    if (!isItem(p)) continue;
    const float needed = batchUsage_[static_cast<size_t>(p - 1)];
    if (needed == 0) continue;
    const float yield = batch.batchYield();
    if (!(yield > 0)) continue;  // no batches can be counted from it: named on the report
    // Serving units in a batch, times 1000 to cancel the thousandths of the lines. Ratio 2 and
    // yield 10 give 20000, so 60 units needed and a line of 2000 add 2000 x 60 / 20000 = 6.
    const float perBatch = ratio(p) * yield * 1000.0f;
    for (const RecipeLine& line : batch.lines()) {
      const int n = line.ingredient;
      if (!isItem(n)) continue;
      const float add = (static_cast<float>(line.thousandths) * needed) / perBatch;
      usage_[static_cast<size_t>(n - 1)] = usage_[static_cast<size_t>(n - 1)] + add;
    }
  }
}

// Uses the same limits as the walk and must change with it. Lines come out by sales item, recipe,
// sub-recipe and batch recipe, then the cut files.
std::vector<std::string> recipeProblems(const RecipeBook& book, const std::vector<int>& recipeOf,
                                        long inventoryCount) {
  std::vector<std::string> out;
  auto isItem = [&](int n) { return n >= 1 && n <= inventoryCount; };
  for (size_t j = 0; j < recipeOf.size(); ++j) {
    const int r = recipeOf[j];
    if (r < 0 || static_cast<size_t>(r) > book.recipes.size())
      out.push_back(notOnFile("Sales item " + std::to_string(j + 1), "recipe", r));
  }
  for (size_t r = 0; r < book.recipes.size(); ++r) {
    const auto lines = book.recipes[r].lines();
    for (int e = 1; e <= recipe::kLines; ++e) {
      const int n = lines[static_cast<size_t>(e - 1)].ingredient;
      if (n < 0 && static_cast<size_t>(-n) > book.subRecipes.size())
        out.push_back(notOnFile(lineOf("Recipe", r + 1, e), "sub-recipe", -n));
      else if (n > 0 && !isItem(n))
        out.push_back(notOnFile(lineOf("Recipe", r + 1, e), "inventory item", n));
    }
  }
  for (size_t s = 0; s < book.subRecipes.size(); ++s) {
    const auto lines = book.subRecipes[s].lines();
    for (int e = 1; e <= recipe::kLines; ++e) {
      const int n = lines[static_cast<size_t>(e - 1)].ingredient;
      // Sub-recipes do not nest, so a negative number is reported as an item too.
      if (n != 0 && !isItem(n))
        out.push_back(notOnFile(lineOf("Sub-recipe", s + 1, e), "inventory item", n));
    }
  }
  for (size_t b = 0; b < book.batchRecipes.size(); ++b) {
    const RecipeRecord& batch = book.batchRecipes[b];
    const std::string name = "Batch recipe " + std::to_string(b + 1);
    const int p = batch.producedItem();
    if (p == 0) continue;  // an empty record
    if (!isItem(p)) {
      out.push_back(notOnFile(name, "inventory item made", p));
      // The walk skips this batch entirely, so its lines are not checked.
      continue;
    }
    if (!(batch.batchYield() > 0)) out.push_back(name + ": no batch yield, not used");
    const auto lines = batch.lines();
    for (int e = 1; e <= recipe::kLines; ++e) {
      const int n = lines[static_cast<size_t>(e - 1)].ingredient;
      if (n != 0 && !isItem(n))
        out.push_back(notOnFile(lineOf("Batch recipe", b + 1, e), "inventory item", n));
    }
  }
  out.insert(out.end(), book.cutFiles.begin(), book.cutFiles.end());
  return out;
}

std::vector<float> usageOfItemSales(const Installation& inst, const std::vector<float>& itemSales) {
  RecipeFile recipes = openFile<Recipes>(inst);
  RecipeFile batches = openFile<BatchRecipes>(inst);
  RecipeFile subs = openFile<SubRecipes>(inst);
  const RecipeBook book = readRecipeBook(recipes, batches, subs);
  FamilyFile<InventoryItem> inventory = openFile<InventoryItem>(inst);
  const long items = inventory.file().wholeRecords();
  std::vector<float> ratios;
  for (long k = 1; k <= items; ++k) ratios.push_back(inventory.read(k).servingsPerCount());
  FamilyFile<SalesItem> sales = openFile<SalesItem>(inst);
  std::vector<int> recipeOf;
  for (long j = 1; j <= sales.file().wholeRecords(); ++j)
    recipeOf.push_back(sales.read(j).recipeRecord());
  std::vector<float> sold = itemSales;
  // Sales items beyond the caller's list count as unsold, and entries beyond the sales item file
  // are dropped.
  sold.resize(recipeOf.size(), 0);
  RecipeUsage walk(book, items);
  walk.markBatchMade();
  walk.setRatios(std::move(ratios));
  walk.addRecipes(sold, recipeOf);
  walk.addSubRecipes();
  walk.addBatchRecipes();
  return walk.usage();
}

}  // namespace kv
