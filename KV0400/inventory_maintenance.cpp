// KV0400, the inventory maintenance: start, the open files, the program's menu and the
// functions the main menu asks for.
//
// Step labels (the LINE of an error-log line):
//   100  start: field table
//   110  item and vendor files opened for the run
//   120  first blank item of an empty item file
//   200  menu: function asked for by the main menu
//   210  menu: selection
//   300  item screen frame
//   310  item shown
//   320  command keys
//   330  update of all fields
//   340  one field edited
//   350  vendor lookup
//   360  item written
//   400  add
//   410  delete
//   420  search
//   430  next, previous
//   500  categories: screen
//   510  categories: file prepared and read
//   520  categories: names typed
//   530  categories: names written
//   600  reset: warning and menu
//   610  reset: records reset
#include "KV0400/inventory_maintenance.h"

#include <optional>

#include "KV0400/item_fields.h"
#include "common/common_block.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/typed_entry.h"

namespace kv {

namespace {

const Field kSelection{18, 31, "ENTER SELECTION  : ", 1};

const char* const kMenuLines[] = {
    "[A] DD, DELETE, EDIT ITEM FILE", "[L] ISTINGS",     "[C] ATEGORY FILE",
    "[S] ELECTED STORE CHANGE",       "[X] COUNT SHEET", "[F1]RETURN TO MAIN MENU",
};

// What the menu selection asks for.
constexpr int kItemsFunction = 1;
constexpr int kCategoryFunction = 2;
constexpr int kResetFunction = 4;
// MenuFunc while a function asked for by the main menu runs: the program ends after it.
constexpr float kFunctionRunning = 99;

}  // namespace

InventoryMaintenance::InventoryMaintenance()
    : items_(inventoryItemLayout()), vendors_(vendorLayout()) {}

void InventoryMaintenance::run() {
  setCurrentLine(100);
  normalColor();
  screen().cls();
  fields_ = itemFieldTable();
  openFiles();
  mainMenu();
}

void InventoryMaintenance::openFiles() {
  setCurrentLine(110);
  items_.open(currentInstallation());
  vendors_.open(currentInstallation());
  if (itemCount() >= 1) {
    currentItem_ = 1;
    readCurrentItem();
    return;
  }
  // An empty file gets its first item at once, so that the item screen always has one to show.
  setCurrentLine(120);
  currentItem_ = 1;
  items_.write(currentItem_, newBlankItem().rec);
  readCurrentItem();
}

void InventoryMaintenance::mainMenu() {
  for (;;) {
    setCurrentLine(200);
    if (common.MenuFunc == kFunctionRunning) {
      // The function the main menu asked for has ended: so does the program.
      common.MenuFunc = 0;
      closeAllFiles();
      standardExit();
    }
    if (common.MenuFunc != 0) {
      const float function = common.MenuFunc;
      common.MenuFunc = kFunctionRunning;
      if (function == kItemsFunction) {
        runFunction(kItemsFunction);
      } else if (function == 2 || function == 3) {
        runFunction(kCategoryFunction);
      } else if (function == kResetFunction) {
        runFunction(kResetFunction);
      }
      continue;
    }
    runFunction(menuSelection());
  }
}

void InventoryMaintenance::runFunction(int function) {
  switch (function) {
    case kItemsFunction:
      itemScreen();
      break;
    case kCategoryFunction:
      categoryScreen();
      break;
    case kResetFunction:
      resetInventory();
    default:
      break;
  }
}

int InventoryMaintenance::menuSelection() {
  setCurrentLine(210);
  normalColor();
  screen().cls();
  int row = 4;
  for (const char* line : kMenuLines) {
    screen().printAt(row, 25, line);
    row += 2;
  }
  // L (listings) and X (count sheet) have no function of their own here: they open the
  // categories like C. S (store change) belongs to the main menu and is refused.
  const std::optional<char> choice = askCommand(kSelection, "ACLX");
  if (!choice) standardExit();
  return *choice == 'A' ? kItemsFunction : kCategoryFunction;
}

}  // namespace kv
