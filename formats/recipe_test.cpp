/*
 * Checks the three recipe layouts, the record accessors built on them and the rules for what an
 * ingredient number names. Records are put together byte by byte at fixed offsets, so a field that
 * moves in a layout makes a test fail even if writer and reader still agree. The last test goes
 * through real files in a data directory to cover opening, counting and reading past the end.
 */
#include "formats/recipe.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;
using testing::errorNumberOf;
using testing::expectFields;
using testing::i16;
using testing::mbf;

// First, second and last line of both runs: these fix the start, the step of 2 bytes and the
// length of 20 lines.
const std::vector<testing::FieldCase> kIngredientList = {
    {"ingredient1", 0, 2, Enc::Int16},   {"ingredient2", 2, 2, Enc::Int16},
    {"ingredient20", 38, 2, Enc::Int16}, {"quantity1", 40, 2, Enc::Int16},
    {"quantity2", 42, 2, Enc::Int16},    {"quantity20", 78, 2, Enc::Int16},
};

// The field counts follow from the list: 20 ingredients and 20 quantities make 40, a batch recipe
// adds 4 and a sub-recipe 1.
TEST(RecipeLayouts, FieldTables) {
  static const struct {
    const Layout& layout;
    const char* base;
    int length;
    size_t fields;
  } cases[] = {
      {recipeLayout(), "KVDRECP.", 100, 40},
      {batchRecipeLayout(), "KVDBRECP.", 120, 44},
      {subRecipeLayout(), "KVDSRECP.", 128, 41},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.layout.baseName, c.base);
    EXPECT_EQ(c.layout.rule, NameRule::PerStore) << c.base;
    EXPECT_EQ(c.layout.recordLength, c.length) << c.base;
    EXPECT_EQ(c.layout.fields.size(), c.fields) << c.base;
    expectFields(c.layout, kIngredientList);
  }
  expectFields(batchRecipeLayout(), {
                                        {"producedItem", 80, 2, Enc::Int16},
                                        {"batchYield", 82, 4, Enc::MbfSingle},
                                        {"unused86", 86, 4, Enc::MbfSingle},
                                        {"unused90", 90, 4, Enc::MbfSingle},
                                    });
  expectFields(subRecipeLayout(), {{"subText", 80, 9, Enc::TextLeft}});
  // The enum in recipe.h works out its indexes from the field runs, apart from the layouts; these
  // lines tie the two together, since a record is read by index.
  EXPECT_EQ(batchRecipeLayout().fieldIndex("producedItem"), recipe::kProducedItem);
  EXPECT_EQ(batchRecipeLayout().fieldIndex("batchYield"), recipe::kBatchYield);
  EXPECT_EQ(subRecipeLayout().fieldIndex("subText"), recipe::kSubText);
}

TEST(RecipeRecord, LinesOfAHandBuiltRecord) {
  const RecipeRecord r(Bytes(100, '\0')
                           .put(0, i16(7))
                           .put(2, i16(-3))
                           .put(38, i16(12))
                           .put(40, i16(250))
                           .put(42, i16(1500))
                           .put(78, i16(-1000))
                           .record(recipeLayout()));
  EXPECT_EQ(r.ingredient(1), 7);
  EXPECT_EQ(r.ingredient(2), -3);
  EXPECT_EQ(r.ingredient(3), 0);
  EXPECT_EQ(r.ingredient(20), 12);
  EXPECT_EQ(r.quantityThousandths(1), 250);
  EXPECT_EQ(r.quantity(1), 0.25f);
  EXPECT_EQ(r.quantity(2), 1.5f);  // 1500 thousandths
  EXPECT_EQ(r.quantity(20), -1.0f);
  EXPECT_EQ(errorNumberOf([&] { r.ingredient(21); }), err::kIllegalFunctionCall);
  // The produced item has field index 40, and a plain recipe has just the fields 0 to 39.
  EXPECT_EQ(errorNumberOf([&] { r.producedItem(); }), err::kIllegalFunctionCall);
}

// The whole list read at once gives every line as the per-line accessors read it, in all three
// layouts (their own fields after the list are not part of it).
TEST(RecipeRecord, AllLinesAtOnceReadAsLineByLine) {
  const struct {
    const Layout& layout;
    int length;
  } layouts[] = {{recipeLayout(), 100}, {batchRecipeLayout(), 120}, {subRecipeLayout(), 128}};
  for (const auto& l : layouts) {
    std::string bytes(static_cast<size_t>(l.length), '\0');
    // 37 is odd, so the bytes of a record are all different (up to 256 of them) and a line taken
    // from a wrong offset gives a wrong number. Many values come out negative, which tests the
    // sign as well.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
    const RecipeRecord r(Bytes(l.length).put(0, bytes).record(l.layout));
    const auto lines = r.lines();
    for (int e = 1; e <= recipe::kLines; ++e) {
      const RecipeLine& line = lines[static_cast<size_t>(e - 1)];
      EXPECT_EQ(line.ingredient, r.ingredient(e)) << l.length << " line " << e;
      EXPECT_EQ(line.thousandths, r.quantityThousandths(e)) << l.length << " line " << e;
      EXPECT_EQ(line.quantity(), r.quantity(e)) << l.length << " line " << e;
    }
    EXPECT_EQ(lines[0].ingredient, static_cast<int16_t>(0x300B));  // bytes 0B 30, low first
    EXPECT_EQ(lines[19].thousandths, static_cast<int16_t>(0x7651));
  }
}

TEST(RecipeRecord, BatchFields) {
  const RecipeRecord b(Bytes(120, '\0')
                           .put(0, i16(5))
                           .put(40, i16(2000))
                           .put(80, i16(12))
                           .put(82, mbf(10))
                           .record(batchRecipeLayout()));
  EXPECT_EQ(b.producedItem(), 12);
  EXPECT_EQ(b.batchYield(), 10.0f);
  EXPECT_EQ(b.quantity(1), 2.0f);
}

// Each number is put to both functions with the same count. They differ just for -3, because batch
// and sub-recipe lines cannot name a sub-recipe.
TEST(RecipeIngredients, WhatANumberNames) {
  static const struct {
    int number;
    double inventoryCount;
    Ingredient::Kind recipeKind, itemKind;
    int target;
  } cases[] = {
      {7, 10, Ingredient::Item, Ingredient::Item, 7},
      {1, 10, Ingredient::Item, Ingredient::Item, 1},
      {10, 10, Ingredient::Item, Ingredient::Item, 10},
      {10, 9.5, Ingredient::Empty, Ingredient::Empty, 0},  // past the whole inventory records
      {11, 10, Ingredient::Empty, Ingredient::Empty, 0},
      {0, 10, Ingredient::Empty, Ingredient::Empty, 0},
      {-3, 10, Ingredient::SubRecipe, Ingredient::Empty, 3},  // sub-recipe 3, never item 3
      {5, 0, Ingredient::Empty, Ingredient::Empty, 0},
  };
  for (const auto& c : cases) {
    const Ingredient r = recipeIngredient(c.number, c.inventoryCount);
    EXPECT_EQ(r.kind, c.recipeKind) << c.number << " of " << c.inventoryCount;
    // For an empty line just the kind is checked, not the number that comes with it.
    if (r.kind != Ingredient::Empty) {
      EXPECT_EQ(r.number, c.target) << c.number;
    }
    EXPECT_EQ(itemIngredient(c.number, c.inventoryCount).kind, c.itemKind) << c.number;
  }
}

// Only the recipe file exists beforehand. Opening the other two creates them with no records, so a
// store without batch or sub-recipes needs no special handling.
TEST(RecipeFiles, OpenByTheirStoreNames) {
  DataDir d;
  d.put("KVDRECP.001", Bytes(100, '\0').put(0, i16(4)).str());
  RecipeFile recipes = openFile<Recipes>(currentInstallation());
  RecipeFile batches = openFile<BatchRecipes>(currentInstallation());
  RecipeFile subs = openFile<SubRecipes>(currentInstallation());
  EXPECT_EQ(recipes.count(), 1);
  EXPECT_EQ(recipes.read(1).ingredient(1), 4);
  EXPECT_EQ(recipes.read(2).ingredient(1), 0);  // past the end: an empty recipe
  EXPECT_EQ(batches.count(), 0);
  EXPECT_EQ(subs.count(), 0);
  EXPECT_TRUE(d.has("KVDBRECP.001"));
  EXPECT_TRUE(d.has("KVDSRECP.001"));
}

}  // namespace
}  // namespace kv
