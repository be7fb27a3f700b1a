/*
 * Builds four set-up lists as text lines and prints a finished list in pages. Each builder reads
 * the store's files, passes over records with nothing to show, and appends fixed-width lines to a
 * SetupList whose heading names the same columns. The menu item list and the recipe book take
 * their costs from one RecipeCosts, made from the recipe files before their loops start.
 * printSetupList works from the SetupList alone and reads none of the store's files, so a list is
 * complete before its first line is printed.
 */
#include "KV0230/setup_lists.h"

#include "KV0230/setup_files.h"
#include "common/clock.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/item_cost.h"
#include "formats/recipe.h"
#include "formats/sales.h"

namespace kv {

namespace {

constexpr int kPageLines = 60;

// A mask may carry text around its # field, so a label and its number come out of one call, as in
// "  yield ####.##".
std::string num(const char* mask, double x) {
  return printUsing(mask, {x});
}

// The lines of one recipe, sub-recipe or batch recipe: its ingredients with their quantity,
// unit and cost.
void addIngredientLines(std::vector<std::string>& out, const RecipeRecord& r, bool batch,
                        const std::vector<InventoryItem>& items, const RecipeCosts& costs,
                        const Installation& inst) {
  for (const RecipeLine& line : r.lines()) {
    const int n = line.ingredient;
    // Ingredient 0 marks an unused line of the recipe; it prints nothing, and the lines after it
    // are still read.
    if (n == 0) continue;
    std::string name, unit;
    float cost = 0;
    // The sign tells the two kinds of ingredient apart: -12 is sub-recipe 12, while 12 is
    // inventory item 12.
    if (n < 0) {
      name = "sub-recipe " + subRecipeText(inst, -n);
      unit = "PT";
      cost = line.quantity() * costs.subRecipeCost(-n);
    } else if (static_cast<size_t>(n) <= items.size()) {
      // Item n sits at [n - 1]; the size check of this branch keeps the index inside the vector.
      const InventoryItem& it = items[static_cast<size_t>(n - 1)];
      name = it.description();
      unit = batch ? it.countingUnit() : it.servingUnit();
      // A batch recipe measures in counting units, so the item's cost is used as it is. The other
      // recipes measure in servings, so the cost is first divided by the servings ratio: at 20.00
      // a counting unit and a ratio of 40, 3 servings cost 3 * .50 = 1.50.
      cost = line.quantity() * (batch ? costs.itemCost(n)
                                      : costs.itemCost(n) / ingredientRatio(it.servingsPerCount()));
    } else {
      // An item number beyond the file still gets its line, with a blank unit and a cost of 0, so
      // the reader sees which number is wrong.
      name = "(item " + std::to_string(n) + " not on file)";
    }
    out.push_back("      " + num("####", n) + "  " + fit(name, 24) + num(" ###.### ", line.quantity()) +
                  fit(unit, 2) + num("  ###.####", cost));
  }
}

}  // namespace

SetupList vendorList(const Installation& inst) {
  SetupList list{"VENDOR LIST",
                 {"Code  Vendor name           Address                        "
                  "City, state, ZIP               Contact              Payables"},
                 {}};
  LayoutFile vendors = openLayoutFile(vendorLayout(), inst);
  for (long n = 1; n <= vendors.wholeRecords(); ++n) {
    const VendorRecord v(vendors.read(n));
    // A record without a code counts as empty, even when its other fields hold text.
    if (rtrim(v.code()).empty()) continue;
    list.lines.push_back(v.code() + "   " + v.name() + "  " + v.address() + " " +
                         v.cityStateZip() + " " + v.contact() + " " + v.payablesVendorNo());
  }
  return list;
}

SetupList menuItemList(const Installation& inst) {
  SetupList list{"MENU ITEM LIST",
                 {"  No  Menu item            Price  Recipe  Food cost  "
                  "Mix:  FRI    SAT    SUN    MON    TUE    WED    THU   "
                  "Seconds:  1    2    3    4    5    6"},
                 {}};
  LayoutFile sales = openLayoutFile(salesItemLayout(), inst);
  const RecipeBook book = readBook(inst);
  // Worked out once, before the loop, because it needs the whole recipe book and the items; the
  // loop only looks costs up.
  const RecipeCosts costs = storeCosts(inst, book);
  for (long j = 1; j <= sales.wholeRecords(); ++j) {
    const SalesItem s(sales.read(j));
    // A record is left out only when name, price and recipe are all empty; one with a price but no
    // name is still listed.
    if (rtrim(s.name()).empty() && s.price() == 0 && s.recipeRecord() == 0) continue;
    std::string line = num("####", j) + "  " + s.name() + num(" ####.##", s.price()) +
                       num("  ####", s.recipeRecord()) +
                       num("   ####.##      ", costs.recipeCost(s.recipeRecord()));
    // Each mix takes 7 columns and each seconds value 5, the spacing of the days and stations in
    // the heading; change a mask and the heading together.
    for (float m : s.mixes()) line += num("###.## ", m);
    line += "         ";
    for (int sec : s.allSeconds()) line += num("#### ", sec);
    list.lines.push_back(rtrim(line));
  }
  return list;
}

SetupList recipeBook(const Installation& inst) {
  SetupList list{"RECIPE BOOK",
                 {"  Recipe / ingredient             Quantity Unit     Cost"},
                 {}};
  const RecipeBook book = readBook(inst);
  const std::vector<InventoryItem> items = readItems(inst);
  const RecipeCosts costs = storeCosts(inst, book);
  // Starts a recipe's block, with a blank line before each block but the first.
  auto section = [&](const std::string& head) {
    if (!list.lines.empty()) list.lines.push_back("");
    list.lines.push_back(head);
  };
  for (size_t r = 1; r <= book.recipes.size(); ++r) {
    const std::string owners = recipeOwners(inst, static_cast<long>(r));
    // Recipes that no menu item uses are left out, but the others keep their record numbers, so
    // the printed numbers may have gaps.
    if (owners.empty()) continue;
    section(num("####", static_cast<double>(r)) + "  " + owners +
            num("    cost of one sold ###.####", costs.recipeCost(static_cast<int>(r))));
    addIngredientLines(list.lines, book.recipes[r - 1], false, items, costs, inst);
  }
  for (size_t s = 1; s <= book.subRecipes.size(); ++s) {
    const std::string text = rtrim(book.subRecipes[s - 1].rec.text(recipe::kSubText));
    if (text.empty()) continue;
    section("Sub-recipe " + std::to_string(s) + "  " + text +
            num("    cost of one portion ###.####", costs.subRecipeCost(static_cast<int>(s))));
    addIngredientLines(list.lines, book.subRecipes[s - 1], false, items, costs, inst);
  }
  for (size_t b = 1; b <= book.batchRecipes.size(); ++b) {
    const RecipeRecord& batch = book.batchRecipes[b - 1];
    const int made = batch.producedItem();
    // This check must come before the heading, which looks up items[made - 1] for the description
    // and the counting unit.
    if (made < 1 || static_cast<size_t>(made) > items.size()) continue;
    section("Batch recipe " + std::to_string(b) + "  " + rtrim(items[static_cast<size_t>(made - 1)].description()) +
            num("  yield ####.##", batch.batchYield()) + " " +
            items[static_cast<size_t>(made - 1)].countingUnit() +
            num("    cost per unit ###.####", costs.batchCostPerCount(static_cast<long>(b))));
    addIngredientLines(list.lines, batch, true, items, costs, inst);
  }
  return list;
}

SetupList transferMapList(const Installation& inst) {
  SetupList list{"TRANSFER ACCOUNT MAP",
                 {"  No  Description           Transfer  Side  Account"},
                 {}};
  TransferAccountFile map = openFile<TransferAccountDef>(inst);
  for (long r = 1; r <= 85; ++r) {
    const TransferAccountDef d = map.read(r);
    // An entry with either a description or an account is listed; only one blank in both is passed
    // over.
    if (rtrim(d.description()).empty() && rtrim(d.accountText()).empty()) continue;
    list.lines.push_back(num("####", static_cast<double>(r)) + "  " + d.description() + "  " +
                         (d.transferred() ? "Y" : " ") + "         " + fit(d.side(), 1) + "     " +
                         d.accountText());
  }
  return list;
}

void printSetupList(const SetupList& list, const std::string& storeNo) {
  Report report;
  // The heading is handed over as a function because the page number is known only when a page
  // starts. It must be set before startPage, and it refers to the list and store number of this
  // call.
  report.setHeading([&](Report& r) {
    r.line(list.title + "  -  STORE #" + storeNo + "  -  " + clock::systemDateText() +
           num("   PAGE ###", r.page()));
    r.line();
    for (const std::string& h : list.heading) r.line(h);
    r.line();
    // The title, two blank lines and the column heading are already on the page: with one heading
    // line the count starts at 4.
    r.setLineCount(static_cast<int>(list.heading.size()) + 3);
  });
  report.compressedOn();
  report.startPage();
  for (const std::string& line : list.lines) {
    report.breakUnlessFits(1, kPageLines);
    report.line(rtrim(line));
    report.count();
  }
  report.compressedOff();
  report.formFeed();
  report.end();
}

}  // namespace kv
