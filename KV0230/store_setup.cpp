// KV0230, the store set-up: start and dispatch.
//
// Step labels (the LINE of an error-log line):
//   100  start
//   200  dispatch
//   300  a record screen (stores, company, parameters, vendors, menu items, recipes, prep tasks)
//   400  fryer averages
//   410  transfer account map
//   420  labor standards
//   430  settings of the store
//   500  printed lists
//   600  a new store copied from another
#include "KV0230/store_setup.h"

#include "common/common_block.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

// MenuFunc once the function has run: the next pass of the dispatch ends the program.
constexpr float kDone = 9999;

}  // namespace

void StoreSetup::run() {
  setCurrentLine(100);
  for (;;) {
    setCurrentLine(200);
    if (common.MenuFunc == kDone) break;
    const float function = common.MenuFunc;
    common.MenuFunc = kDone;
    normalColor();
    screen().cls();
    if (function >= 1 && function <= static_cast<float>(kCopyStore)) runFunction(static_cast<int>(function));
  }
  closeAllFiles();
  standardExit();
}

void StoreSetup::runFunction(int function) {
  const Installation inst = currentInstallation();
  setCurrentLine(300);
  switch (function) {
    case kStores:
      runFamilyScreen(storesScreen(inst));
      break;
    case kCompany:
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

void StoreSetup::editCompany() {}
void StoreSetup::printedLists() {}
void StoreSetup::copyStore() {}

}  // namespace kv
