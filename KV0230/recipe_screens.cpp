// The recipe screens: a menu item's recipe, the sub-recipes that several recipes share and
// the batch recipes of the items the store makes itself. Each holds up to 20 lines of an
// ingredient and its quantity (in thousandths on file); a recipe's line names an inventory item
// or, as -s, sub-recipe s; the others name inventory items only. The screen shows each line's
// ingredient and the cost per sale, portion or counting unit through formats/item_cost.
#include <memory>

#include "KV0230/setup_files.h"
#include "KV0230/store_setup.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/screen.h"
#include "formats/inventory.h"
#include "formats/item_cost.h"
#include "formats/recipe.h"
#include "formats/recipe_refs.h"

namespace kv {

namespace {

// Ten lines fill rows 7 to 16, with the heading on row 6 and the cost on row 18. Rows 4 and 5 stay
// free for the name, or for the item made and its yield.
constexpr int kFirstLineRow = 7;
constexpr int kLinesPerColumn = 10;
constexpr int kCostRow = 18;

// Decides which ingredient numbers are allowed, which unit a quantity is in and which list of the
// recipe book a record belongs to.
enum class Kind { kRecipe, kSub, kBatch };

// What an ingredient number names, for the line's note.
std::string ingredientNote(const Installation& inst, Kind kind, int n) {
  // 0 marks an unused line, which gets no note.
  if (n == 0) return "";
  if (n < 0) {
    if (kind != Kind::kRecipe) return "(not an item)";
    // The sign is turned to get the record number: -3 names sub-recipe 3.
    const std::string t = subRecipeText(inst, -n);
    return t.empty() ? "(no such sub-recipe)" : "sub: " + t;
  }
  LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
  // An item's number is its record number, so a number past the end is caught before the read.
  if (n > items.wholeRecords()) return "(not on file)";
  // The quantity's unit: serving units in recipes and sub-recipes, counting units in a batch.
  const InventoryItem item(items.read(n));
  // 18 characters of description and a blank leave 3 of the note's 22 columns for the unit.
  return fit(rtrim(item.description()), 18) + " " +
         (kind == Kind::kBatch ? item.countingUnit() : item.servingUnit());
}

// The 40 fields of the 20 lines: line e's ingredient, then its quantity, in two columns.
std::vector<EditField> lineFields(const Installation& inst, Kind kind) {
  std::vector<EditField> out;
  for (int e = 1; e <= recipe::kLines; ++e) {
    const int row = kFirstLineRow + (e - 1) % kLinesPerColumn;
    const int col = e <= kLinesPerColumn ? 1 : 41;
    EditField ingredient{.row = row,
                         .col = col,
                         .prompt = printUsing("## ", {static_cast<double>(e)}),
                         .field = recipe::kIngredient1 + e - 1,
                         .width = 4,
                         .kind = EditKind::kNumber,
                         .low = kind == Kind::kRecipe ? -999.0 : 0.0,
                         .high = 999,
                         .mask = "####"};
    // The list is built when it is asked for, so it shows the items on file at that moment.
    // Sub-recipes are offered to recipes alone, as the other kinds refuse negative numbers.
    ingredient.lookUp = [inst, kind] {
      std::vector<std::string> lines = itemLines(inst);
      if (kind == Kind::kRecipe)
        for (const std::string& l : subRecipeLines(inst)) lines.push_back(l);
      // The number is taken from the first 4 characters of the chosen line.
      return chooseFromList(lines, 4);
    };
    // Reads the number from the record and not from the screen, so the note follows once a new
    // number has been stored.
    ingredient.note = [inst, kind, e](const Record& r) {
      return ingredientNote(inst, kind, static_cast<int>(r.num(recipe::kIngredient1 + e - 1)));
    };
    // The note takes columns 18 to 39 on the left and 58 to 79 on the right, clear of the quantity
    // before it and of the second column of lines.
    ingredient.noteCol = col + 17;
    ingredient.noteWidth = 22;
    out.push_back(ingredient);
    // Quantities are typed in units and kept in thousandths: 1.25 is stored as 1250. The limits
    // become -32768 and 32767, the range of a signed 16-bit number.
    out.push_back({.row = row,
                   .col = col + 8,
                   .prompt = " ",
                   .field = recipe::kQuantity1 + e - 1,
                   .width = 7,
                   .kind = EditKind::kNumber,
                   .low = -32.768,
                   .high = 32.767,
                   .mask = "##.###",
                   .scale = 1000});
  }
  return out;
}

// Lines that name what is not on file, or a line of another kind.
std::string lineRefusal(const Installation& inst, Kind kind, const Record& r) {
  // The lengths of the two lists serve as the highest numbers allowed, which relies on one line
  // for each record.
  const long items = static_cast<long>(itemLines(inst).size());
  const long subs = static_cast<long>(subRecipeLines(inst).size());
  for (int e = 1; e <= recipe::kLines; ++e) {
    const long n = static_cast<long>(r.num(recipe::kIngredient1 + e - 1));
    // With 2 sub-recipes on file, -3 is refused in a recipe, and any negative number is refused in
    // the other kinds. 0 passes as an unused line.
    if (n > items || (n < 0 && (kind != Kind::kRecipe || -n > subs)))
      return "Line " + std::to_string(e) + " names no inventory item" +
             (kind == Kind::kRecipe ? " or sub-recipe" : "") + " on file";
  }
  return "";
}

// True as soon as one ingredient or quantity is not 0; the list lines use it to tell a record in
// use from a blank one.
bool hasLines(const Record& r) {
  for (int i = 0; i < recipe::kListFields; ++i)
    if (r.num(i) != 0) return true;
  return false;
}

std::string money(float x) {
  return printUsing("###.####", {static_cast<double>(x)});
}

// The book as it stands with record n (0: a new one) of `kind` as the screen holds it.
RecipeBook bookWith(const Installation& inst, Kind kind, long& n, const Record& r) {
  RecipeBook book = readBook(inst);
  // A reference into the book, so the changes below go into the copy that is returned and not into
  // the file.
  std::vector<RecipeRecord>& records = kind == Kind::kRecipe ? book.recipes
                                       : kind == Kind::kSub  ? book.subRecipes
                                                             : book.batchRecipes;
  // A record not yet on file goes to the end, and n is changed to its new number for the caller:
  // with 12 recipes, n = 0 comes back as 13. The costs can then be asked for under that number.
  if (n < 1 || n > static_cast<long>(records.size())) {
    records.emplace_back(r);
    n = static_cast<long>(records.size());
  } else {
    records[static_cast<size_t>(n - 1)] = RecipeRecord(r);
  }
  return book;
}

// Sets up what the three screens share; each caller then adds its titles, list line and special
// rules. The layout is held by address, so it must outlive the screen.
FamilyScreen recipeFamily(const Installation& inst, Kind kind, const Layout& layout) {
  FamilyScreen f;
  f.layout = &layout;
  f.path = layoutFileName(layout, inst);
  f.fields = lineFields(inst, kind);
  f.listWidth = 50;
  f.newRecord = [&layout] {
    Record r(layout);
    blankFields(r);
    return r;
  };
  f.blank = blankFields;
  // The record number is not needed, since the check looks at the lines alone.
  f.refusal = [inst, kind](long, const Record& r) { return lineRefusal(inst, kind, r); };
  f.showMore = [inst, kind](long n, const Record& r) {
    // n is this function's own copy, which bookWith may change to the number of a new record. The
    // costs below must therefore be asked for after this call.
    const RecipeBook book = bookWith(inst, kind, n, r);
    // Costs come from the whole book, because a recipe's cost can depend on the sub-recipes it
    // names.
    const RecipeCosts costs = storeCosts(inst, book);
    std::string line;
    if (kind == Kind::kRecipe) line = "Cost of one sold       : " + money(costs.recipeCost(static_cast<int>(n)));
    if (kind == Kind::kSub) line = "Cost of one portion    : " + money(costs.subRecipeCost(static_cast<int>(n)));
    if (kind == Kind::kBatch) line = "Cost per counting unit : " + money(costs.batchCostPerCount(n));
    screen().printAt(kCostRow, 3, line);
    screen().printAt(kFirstLineRow - 1, 1, " # Item    Quantity", brightAttr());
    screen().printAt(kFirstLineRow - 1, 41, " # Item    Quantity", brightAttr());
    normalColor();
  };
  return f;
}

}  // namespace

FamilyScreen recipesScreen(const Installation& inst) {
  FamilyScreen f = recipeFamily(inst, Kind::kRecipe, recipeLayout());
  f.title = "RECIPES OF STORE #" + inst.storeNo;
  f.what = "recipe";
  f.heading = " No   Menu item";
  f.listLine = [inst](long n, const Record& r) {
    const std::string owners = recipeOwners(inst, n);
    // An empty line keeps the record off the list. A recipe that no menu item uses still appears
    // as long as it has lines, so it can be opened.
    if (owners.empty() && !hasLines(r)) return std::string();
    return printUsing(" ###  ", {static_cast<double>(n)}) + (owners.empty() ? "(no menu item)" : owners);
  };
  // Text returned here blocks the deletion and is shown as the reason; an empty string allows it.
  f.inUse = [inst](long n, const Record&) {
    const std::string owners = recipeOwners(inst, n);
    return owners.empty() ? std::string() : "menu item " + owners;
  };
  return f;
}

FamilyScreen subRecipesScreen(const Installation& inst) {
  FamilyScreen f = recipeFamily(inst, Kind::kSub, subRecipeLayout());
  f.title = "SUB-RECIPES OF STORE #" + inst.storeNo;
  f.what = "sub-recipe";
  f.heading = " No   Sub-recipe";
  // Put in front of the lines so that the name is the first field entered.
  f.fields.insert(f.fields.begin(), EditField{.row = 4,
                                              .col = 3,
                                              .prompt = "Sub-recipe name : ",
                                              .field = recipe::kSubText,
                                              .width = 9});
  f.listLine = [](long n, const Record& r) {
    // A sub-recipe with lines but no name stays on the list; it is left out when both are missing.
    if (rtrim(r.text(recipe::kSubText)).empty() && !hasLines(r)) return std::string();
    return printUsing(" ###  ", {static_cast<double>(n)}) + r.text(recipe::kSubText);
  };
  f.inUse = [inst](long s, const Record&) {
    const std::vector<std::string> users = recipesUsingSubRecipe(inst, s);
    // The first user is enough to refuse the deletion; the manager meets the next one on trying
    // again.
    return users.empty() ? std::string() : users.front();
  };
  return f;
}

FamilyScreen batchRecipesScreen(const Installation& inst) {
  FamilyScreen f = recipeFamily(inst, Kind::kBatch, batchRecipeLayout());
  f.title = "BATCH RECIPES OF STORE #" + inst.storeNo;
  f.what = "batch recipe";
  f.heading = " No   Item made";
  EditField made{.row = 4,
                 .col = 3,
                 .prompt = "Item made        : ",
                 .field = recipe::kProducedItem,
                 .width = 3,
                 .kind = EditKind::kNumber,
                 .low = 0,
                 .high = 999,
                 .mask = "###"};
  made.lookUp = [inst] { return chooseFromList(itemLines(inst), 3); };
  // Shows the name of the item beside its number, read afresh each time the field is drawn.
  made.note = [inst](const Record& r) {
    return itemName(inst, static_cast<long>(r.num(recipe::kProducedItem)));
  };
  EditField yield{.row = 5,
                  .col = 3,
                  .prompt = "Yield per batch  : ",
                  .field = recipe::kBatchYield,
                  .width = 8,
                  .kind = EditKind::kNumber,
                  .low = 0,
                  .high = 99999.99,
                  .mask = "#####.##",
                  .note = [](const Record&) { return std::string("counting units of the item made"); }};
  // Item made and yield come before the 20 lines, in this order.
  f.fields.insert(f.fields.begin(), {made, yield});
  f.listLine = [inst](long n, const Record& r) {
    const long made = static_cast<long>(r.num(recipe::kProducedItem));
    // A blank batch record is left out of the list but keeps its number in the file.
    if (made == 0 && !hasLines(r)) return std::string();
    return printUsing(" ###  ", {static_cast<double>(n)}) + itemName(inst, made);
  };
  // The records after a deleted one therefore move up by one number.
  f.deletion = DeleteRule::kRemove;  // the order projection reads every batch recipe in turn
  // The capture copies the line check before f.refusal is replaced, so the new check can end by
  // calling the old one. The item and the yield are tested first, and the first reason found is
  // the one shown.
  f.refusal = [inst, base = f.refusal](long n, const Record& r) {
    const long made = static_cast<long>(r.num(recipe::kProducedItem));
    if (itemName(inst, made).empty()) return std::string("The item made is not on file");
    // The field itself accepts 0 as its lowest value, so this is where a batch without a yield is
    // stopped.
    if (!(r.num(recipe::kBatchYield) > 0)) return std::string("A batch yields more than 0");
    return base(n, r);
  };
  return f;
}

}  // namespace kv
