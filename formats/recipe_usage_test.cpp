/*
 * Runs the usage walk over recipe books built in memory and compares the usage of chosen inventory
 * items with figures worked out by hand. The table tests go through the Walk helper, which makes
 * all five calls in order; the batch test makes the calls itself to look at the tables between
 * steps. Two further tests cover the problem report and reading a book from files.
 */
#include "formats/recipe_usage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "formats/recipe_test_util.h"

namespace kv {
namespace {

using testing::i16;
using testing::mbf;

using testing::batch;
using testing::Lines;
using testing::listRecord;

// One run of the walk over a book: ratios of the inventory items, sales of the sales items and
// their recipe records.
struct Walk {
  RecipeBook book;
  // Items 1 to 12 are on file, which makes 13 the first number beyond the inventory in the cases
  // below. The ratio list has the same length.
  long items = 12;
  std::vector<float> ratios = std::vector<float>(12, 1.0f);

  // Builds a new RecipeUsage on each call, since its tables only ever add up.
  std::vector<float> usage(const std::vector<float>& sales, const std::vector<int>& recipeOf) {
    RecipeUsage walk(book, items);
    walk.markBatchMade();
    walk.setRatios(ratios);
    walk.addRecipes(sales, recipeOf);
    walk.addSubRecipes();
    walk.addBatchRecipes();
    return walk.usage();
  }
};

// Each case sells one sales item through recipe 1 and looks at one inventory item. The cases that
// expect 0 look where a misread number would show: item 3 for line -3, and item 12 for a line
// naming 13.
TEST(RecipeUsage, ThroughRecipesSubRecipesAndBatchRecipes) {
  static const struct {
    const char* what;
    std::vector<Lines> recipes, subs;
    std::vector<std::pair<int, float>> ratios;  // item, servings per counting unit
    std::vector<RecipeRecord> batches;
    float sold;
    int item;  // inventory item whose usage is checked
    float usage;
  } cases[] = {
      // 40 sold x 250/1000 / 4 = 2.5.
      {"recipe line", {{{7, 250}}}, {}, {{7, 4}}, {}, 40, 7, 2.5f},
      {"ratio 0 counts as 1", {{{7, 250}}}, {}, {{7, 0}}, {}, 40, 7, 10},
      {"negative ratio counts as 1", {{{7, 250}}}, {}, {{7, -3}}, {}, 40, 7, 10},
      {"1500 thousandths are 1.5", {{{3, 1500}}}, {}, {}, {}, 2, 3, 3},
      // Line -2 with 1000 makes 40 portions of sub-recipe 2; its item 9 at 500 gives 20.
      {"sub-recipe", {{{-2, 1000}}}, {{{1, 100}}, {{9, 500}}}, {}, {}, 40, 9, 20},
      {"line -3 is sub-recipe 3, never item 3",
       {{{-3, 1000}}},
       {{}, {}, {{4, 1000}}},
       {},
       {},
       5,
       3,
       0},
      {"a sub-recipe beyond the file adds nothing", {{{-5, 1000}}}, {{{9, 500}}}, {}, {}, 40, 9, 0},
      {"ingredient 0 and above the item count add nothing",
       {{{0, 1000}, {13, 1000}}},
       {},
       {},
       {},
       40,
       12,
       0},
  };
  for (const auto& c : cases) {
    Walk w;
    for (const Lines& l : c.recipes) w.book.recipes.push_back(listRecord(recipeLayout(), l));
    for (const Lines& l : c.subs) w.book.subRecipes.push_back(listRecord(subRecipeLayout(), l));
    w.book.batchRecipes = c.batches;
    // Items a case does not list keep ratio 1, so their serving units equal counting units.
    for (const auto& [item, ratio] : c.ratios) w.ratios[static_cast<size_t>(item - 1)] = ratio;
    const std::vector<float> usage = w.usage({c.sold}, {1});
    EXPECT_FLOAT_EQ(usage[static_cast<size_t>(c.item - 1)], c.usage) << c.what;
  }
}

TEST(RecipeUsage, BatchRecipeBreaksAMadeItemIntoItsIngredients) {
  // Item 12 is made in batches of 10 counting units, 2 serving units a counting unit: 60
  // serving units needed are 3 batches, and 2 counting units of item 5 a batch give 6.
  Walk w;
  w.ratios[11] = 2;
  // 40 sold at 1.5 need 60 serving units of item 12, and at 1 need 40 of item 6.
  w.book.recipes.push_back(listRecord(recipeLayout(), {{12, 1500}, {6, 1000}}));
  w.book.batchRecipes.push_back(batch(12, 10, {{5, 2000}, {6, 500}}));
  RecipeUsage walk(w.book, w.items);
  walk.markBatchMade();
  walk.setRatios(w.ratios);
  walk.addRecipes({40}, {1});
  EXPECT_TRUE(walk.batchMade(12));
  EXPECT_FALSE(walk.batchMade(5));
  // Still 60 and not 30: the ratio of 2 is not applied until the batch step.
  EXPECT_FLOAT_EQ(walk.batchUsage()[11], 60);
  EXPECT_FLOAT_EQ(walk.usage()[11], 0) << "a batch-made item is not used itself";
  walk.addBatchRecipes();
  EXPECT_FLOAT_EQ(walk.usage()[4], 6);
  // The batch adds 500 x 60 / (2 x 10 x 1000) = 1.5 to the 40 that the recipe line gave.
  EXPECT_FLOAT_EQ(walk.usage()[5], 40 + 1.5f) << "sold directly and through the batch";
}

// Recipe 1 is the only one on file and uses one unit of item 1 per sale, so a case that was not
// skipped would show up in the usage of item 1.
TEST(RecipeUsage, SalesThatAddNothing) {
  static const struct {
    const char* what;
    float sold;
    int recipe;
  } cases[] = {
      {"no recipe", 40, 0}, {"recipe beyond the file", 40, 2}, {"negative recipe number", 40, -1},
      {"no sales", 0, 1},   {"negative sales", -5, 1},
  };
  for (const auto& c : cases) {
    Walk w;
    w.book.recipes.push_back(listRecord(recipeLayout(), {{1, 1000}}));
    EXPECT_FLOAT_EQ(w.usage({c.sold}, {c.recipe})[0], 0) << c.what;
  }
}

// In the first two cases item 2 is marked as batch-made and 40 units of it are needed, but the
// yield gives no divisor. In the third the product is beyond the 12 items, so item 2 stays an
// ordinary item. Item 5, the ingredient, must stay at 0 in all three.
TEST(RecipeUsage, BadBatchRecipesAreSkipped) {
  static const struct {
    const char* what;
    RecipeRecord batch;
  } cases[] = {
      {"yield 0", batch(2, 0, {{5, 2000}})},
      {"negative yield", batch(2, -4, {{5, 2000}})},
      {"makes no item on file", batch(13, 10, {{5, 2000}})},
  };
  for (const auto& c : cases) {
    Walk w;
    w.book.recipes.push_back(listRecord(recipeLayout(), {{2, 1000}}));
    w.book.batchRecipes = {c.batch};
    const std::vector<float> usage = w.usage({40}, {1});
    EXPECT_FLOAT_EQ(usage[4], 0) << c.what;
  }
}

TEST(RecipeUsage, ProblemsNameEachLineTheWalkCannotUse) {
  RecipeBook book;
  book.recipes.push_back(listRecord(recipeLayout(), {{1, 1000}, {0, 500}, {-3, 1000}}));
  book.recipes.push_back(listRecord(recipeLayout(), {{13, 1000}, {-1, 1000}}));
  book.subRecipes.push_back(listRecord(subRecipeLayout(), {{2, 100}, {-4, 100}}));
  book.batchRecipes.push_back(batch(0, 0, {}));  // an empty record
  book.batchRecipes.push_back(batch(4, 0, {{99, 100}}));
  // Product 40 is not on file, which gives a single report line for the whole batch recipe.
  book.batchRecipes.push_back(batch(40, 5, {{1, 100}}));
  book.cutFiles.push_back("Recipe file ends in part of a record, not used");
  const std::vector<std::string> expected = {
      "Sales item 2: recipe 3 is not on file",
      "Sales item 4: recipe -1 is not on file",
      "Recipe 1 line 3: sub-recipe 3 is not on file",
      "Recipe 2 line 1: inventory item 13 is not on file",
      "Sub-recipe 1 line 2: inventory item -4 is not on file",
      "Batch recipe 2: no batch yield, not used",
      "Batch recipe 2 line 1: inventory item 99 is not on file",
      "Batch recipe 3: inventory item made 40 is not on file",
      "Recipe file ends in part of a record, not used",
  };
  // The whole list is compared, so the order of the report is tested too. Sales item 3 has recipe
  // 0, meaning none, and is not reported.
  EXPECT_EQ(recipeProblems(book, {1, 3, 0, -1, 2}, 12), expected);
}

TEST(RecipeUsage, BookReadsWholeRecordsAndNamesACutFile) {
  testing::DataDir dir;
  // Two records of 100 bytes and 2 bytes over: the book must hold 2 recipes and name the file as
  // cut.
  dir.put("KVDRECP.001", std::string(200, '\0') + "xx");
  dir.put("KVDSRECP.001", std::string(128, '\0'));
  RecipeFile recipes = openFile<Recipes>(currentInstallation());
  RecipeFile batches = openFile<BatchRecipes>(currentInstallation());
  RecipeFile subs = openFile<SubRecipes>(currentInstallation());
  const RecipeBook book = readRecipeBook(recipes, batches, subs);
  EXPECT_EQ(book.recipes.size(), 2u);
  EXPECT_EQ(book.subRecipes.size(), 1u);
  EXPECT_TRUE(book.batchRecipes.empty());
  EXPECT_EQ(book.cutFiles,
            std::vector<std::string>{"Recipe file ends in part of a record, not used"});
  EXPECT_TRUE(dir.has("KVDBRECP.001")) << "a missing batch recipe file is made empty";
}

}  // namespace
}  // namespace kv
