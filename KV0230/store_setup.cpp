// KV0230, the store set-up: start and dispatch.
//
// Step labels (the LINE of an error-log line):
//   100  start
//   150  the set-up's menu
//   200  dispatch
//   300  a record screen (stores, company, parameters, vendors, menu items, recipes, prep tasks)
//   400  fryer averages
//   410  transfer account map
//   420  labor standards
//   430  settings of the store
//   500  printed lists
//   600  a new store copied from another
#include "KV0230/store_setup.h"

#include "KV0230/setup_lists.h"
#include "KV0230/store_copy.h"
#include "common/common_block.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/stand_by.h"
#include "common/typed_entry.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

// MenuFunc once the function has run: the next pass of the dispatch ends the program.
constexpr float kDone = 9999;

}  // namespace

// With MenuFunc 0 the work is done inside setupMenu, and the loop then ends at its first check.
// With a function number the first pass runs that function and the second finds kDone: started
// with 4, the program shows the vendors once and goes back.
void StoreSetup::run() {
  setCurrentLine(100);
  if (common.MenuFunc == 0) {
    setupMenu();
    common.MenuFunc = kDone;
  }
  for (;;) {
    setCurrentLine(200);
    if (common.MenuFunc == kDone) break;
    const float function = common.MenuFunc;
    // Set before the function runs, so that however it returns, the next pass ends the loop.
    common.MenuFunc = kDone;
    normalColor();
    screen().cls();
    // A number outside 1 to kCopyStore runs nothing, and the program simply goes back.
    if (function >= 1 && function <= static_cast<float>(kCopyStore)) runFunction(static_cast<int>(function));
  }
  closeAllFiles();
  standardExit();
}

void StoreSetup::setupMenu() {
  // The lines in the order of SetupFunction, the sales import's mapping after the settings.
  static const std::vector<std::string> lines = {
      " Stores",          " Company",         " Store parameters",     " Vendors",
      " Menu items",      " Recipes",         " Sub-recipes",          " Batch recipes",
      " Prep tasks",      " Fryer averages",  " Transfer account map", " Labor standards",
      " Store settings",  " Sales import mapping", " Printed lists",   " New store from this one",
      " Back to the main menu"};
  constexpr int kMappingLine = kSettings + 1;
  std::vector<std::string> items;
  for (const std::string& l : lines) items.push_back(fit(l, 27));
  int start = 1;
  for (;;) {
    setCurrentLine(150);
    normalColor();
    screen().cls();
    paintTitle(titleBar("STORE SET-UP  -  STORE #" + common.StoreNo));
    const int c = Menu{items, 5, start, " Store set-up "}.choose();
    // The last line is the way back, so a choice equal to items.size() leaves the menu just as one
    // below 1 does.
    if (c < 1 || c >= static_cast<int>(items.size())) return;
    // Kept for the next pass, where the menu opens on the line chosen last.
    start = c;
    if (c == kMappingLine) {
      // Checked before files are closed or MenuFunc is changed, so after a refusal the menu
      // carries on as before.
      if (!programInstalled(kImportProgram)) {
        refuse(Answer{}, "The sales import is not installed");
        continue;
      }
      closeAllFiles();
      // The other program finds its function in the common block, so this must be set before the
      // hand-over.
      common.MenuFunc = kImportMappingFunc;
      handOver(kImportProgram);
    }
    normalColor();
    screen().cls();
    runFunction(c < kMappingLine ? c : c - 1);
  }
}

// Shared by the menu and by a direct start, so both reach a function in the same way. The
// installation is read anew on each call.
void StoreSetup::runFunction(int function) {
  const Installation inst = currentInstallation();
  // The step label for all the record screens; the functions with a label of their own replace it
  // in their case.
  setCurrentLine(300);
  switch (function) {
    case kStores:
      runFamilyScreen(storesScreen(inst));
      break;
    case kCompany:
      // The company, like the settings below, is edited as record 1 directly, without the family
      // screen's handling of many records.
      editOneRecord(companyScreen(inst), 1);
      break;
    case kStoreParams:
      runFamilyScreen(storeParamsScreen(inst));
      break;
    case kVendors:
      runFamilyScreen(vendorsScreen(inst));
      break;
    case kSalesItems:
      runFamilyScreen(salesItemsScreen(inst));
      break;
    case kRecipes:
      runFamilyScreen(recipesScreen(inst));
      break;
    case kSubRecipes:
      runFamilyScreen(subRecipesScreen(inst));
      break;
    case kBatchRecipes:
      runFamilyScreen(batchRecipesScreen(inst));
      break;
    case kPrepTasks:
      runFamilyScreen(prepTasksScreen(inst));
      break;
    case kFryerAverages:
      setCurrentLine(400);
      editFryerAverages(inst);
      break;
    case kTransferMap:
      setCurrentLine(410);
      editTransferMap(inst);
      break;
    case kLaborStandards:
      setCurrentLine(420);
      editLaborStandards(inst);
      break;
    case kSettings:
      setCurrentLine(430);
      editOneRecord(settingsScreen(inst), 1);
      break;
    case kPrintedLists:
      setCurrentLine(500);
      printedLists();
      break;
    case kCopyStore:
      setCurrentLine(600);
      copyStore();
      break;
  }
}

void StoreSetup::printedLists() {
  const Installation inst = currentInstallation();
  const Menu lists{{" Vendor list ", " Menu item list ", " Recipe book ", " Transfer account map ",
                    " Back "},
                   5,
                   1,
                   " Print "};
  for (;;) {
    normalColor();
    screen().cls();
    paintTitle(titleBar("PRINTED LISTS OF STORE #" + inst.storeNo));
    const int c = lists.choose();
    if (c < 1 || c > 4) return;
    // The list is made anew for each choice, so it shows the files as they are at that moment.
    const SetupList list = c == 1   ? vendorList(inst)
                           : c == 2 ? menuItemList(inst)
                           : c == 3 ? recipeBook(inst)
                                    : transferMapList(inst);
    standByMark(12, 25, "Printing the " + list.title);
    printSetupList(list, inst.storeNo);
  }
}

// Asks for number, name and confirmation in turn; leaving any of them unanswered returns with
// nothing written, since copyStoreSetup comes last.
void StoreSetup::copyStore() {
  const Installation inst = currentInstallation();
  paintTitle(titleBar("A NEW STORE FROM THE SET-UP OF STORE #" + inst.storeNo));
  const Field number{.row = 5, .col = 3, .prompt = "Number of the new store : ", .length = 3,
                     .number = true};
  const Field name{.row = 6, .col = 3, .prompt = "Name of the new store   : ", .length = 30};
  std::string to;
  for (;;) {
    const Answer a = enter(number);
    if (!a.typed()) return;
    to = a.text;
    // Short numbers are filled with zeros on the left, "7" to "007", because storeCopyRefusal
    // accepts exactly three digits.
    if (to.size() < 3) to.insert(0, 3 - to.size(), '0');
    // copyStoreSetup relies on this check: it looks up the old store's record without testing that
    // it was found. A refused number is asked for again.
    const std::string why = storeCopyRefusal(inst, inst.storeNo, to);
    if (why.empty()) break;
    refuse(a, why);
  }
  const Answer n = enter(name);
  if (!n.typed()) return;
  screen().printAt(8, 3, "Copied: menu items, recipes, inventory items (without counts), prep");
  screen().printAt(9, 3, "tasks, fryer averages, transfer map, labor set-up and standards.");
  screen().printAt(10, 3, "Not copied: sales, counts, invoices and projections.");
  const Field ok{.row = 12, .col = 3, .prompt = "Set up store " + to + " (Y/N) ? ", .length = 1};
  // No answer counts as no, so only a clear yes starts the copy.
  if (!askYesNo(ok).value_or(false)) return;
  copyStoreSetup(inst, inst.storeNo, to, n.text);
  screen().printAt(14, 3, "Store " + to + " is set up. Choose it with Change store in the main menu.");
  screen().printAt(16, 3, "Press any key");
  // Waits so that the message can be read before the caller clears the screen or the program ends.
  screen().waitKey();
}

}  // namespace kv
