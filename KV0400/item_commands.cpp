// The item screen's command keys: add, delete, search, next, previous and update, and the
// search's browse list of all items.
#include <cctype>

#include "KV0400/inventory_maintenance.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "formats/recipe_refs.h"

namespace kv {

namespace {

// An item file holds at most 999 items: item numbers are three digits in recipes and lists.
constexpr long kMostItems = 999;
// Where the delete names the recipes that still use the item, above the command bar.
constexpr int kUsersRow = 18;

void doneTone() {
  screen().tone(700, 1);
}
void endTone() {
  screen().tone(100, 3);
}

void clearBottomRows() {
  normalColor();
  screen().printAt(24, 1, std::string(79, ' '));
  screen().printAt(25, 1, std::string(79, ' '));
}

}  // namespace

long InventoryMaintenance::itemCount() const {
  return items_.wholeRecords();
}

void InventoryMaintenance::commandKeys() {
  const std::string& exitKey = common.KeyExit.empty() ? keys::F1 : common.KeyExit;
  for (;;) {
    setCurrentLine(320);
    std::string key = screen().waitKey();
    if (key == exitKey) return;
    if (!common.KeyHelp.empty() && key == common.KeyHelp) {
      helpKey();
      continue;
    }
    const char command =
        key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
    switch (command) {
      case 'A':
        addItem();
        showItem();
        updateAllFields();
        doneTone();
        showItem();
        break;
      case 'D':
        deleteItem();
        doneTone();
        showCommandLine();
        break;
      case 'S':
        searchItem();
        showItem();
        break;
      case 'N':
        nextItem();
        break;
      case 'P':
        previousItem();
        break;
      case 'U':
        updateAllFields();
        doneTone();
        showItem();
        break;
      default:
        screen().bell();
        showCommandLine();
        break;
    }
  }
}

void InventoryMaintenance::addItem() {
  setCurrentLine(400);
  if (itemCount() >= kMostItems) {
    // The file is full: the update that follows works on the item on the screen.
    screen().bell();
    return;
  }
  currentItem_ = itemCount() + 1;
  items_.write(currentItem_, newBlankItem().rec);
  readCurrentItem();
}

void InventoryMaintenance::deleteItem() {
  setCurrentLine(410);
  // The recipes that still name the item are named while the manager decides: a blanked item
  // costs nothing and is used by nothing, so they would go on without it.
  std::string users;
  for (const std::string& u : recipesUsingItem(currentInstallation(), currentItem_))
    users += (users.empty() ? "Still used by " : ", ") + u;
  screen().printAt(kUsersRow, 1, fit(users, kCols - 1));
  for (;;) {
    const int choice = Menu{{" ", " Delete record ", " Retain record "}, 5}.choose();
    if (choice == 1) {
      screen().bell();
      continue;
    }
    if (choice == 2) {
      // The record stays, blank, so that the numbers of the other items (which recipes use)
      // do not change.
      blankItem(item_);
      writeCurrentItem();
      readCurrentItem();
      showItem();
    }
    screen().printAt(kUsersRow, 1, std::string(kCols - 1, ' '));
    return;
  }
}

void InventoryMaintenance::searchItem() {
  setCurrentLine(420);
  clearBottomRows();
  vendorList_.forget();
  itemList_.loadOnce({"Loading Inventory Names Please Stand by..."},
                     [this] { return itemLookupLines(items_); });
  const std::string choice = itemList_.choose().line;
  if (!choice.empty()) {
    const int n = cint(val(choice.substr(0, 3)));
    if (n >= 1 && n <= itemCount()) currentItem_ = n;
  }
  readCurrentItem();
  clearBottomRows();
}

void InventoryMaintenance::nextItem() {
  setCurrentLine(430);
  if (currentItem_ + 1 > itemCount()) {
    endTone();
    showCommandLine();
    return;
  }
  ++currentItem_;
  readCurrentItem();
  showItem();
}

void InventoryMaintenance::previousItem() {
  setCurrentLine(430);
  if (currentItem_ - 1 < 1) {
    currentItem_ = 1;
    endTone();
    showCommandLine();
    return;
  }
  --currentItem_;
  readCurrentItem();
  showItem();
}

void InventoryMaintenance::helpKey() {
  // The help itself belongs to the main menu's help facility: it finds the screen in use here.
  common.HelpScreenNo = 29;
  helpTopic_ = "MAINT";
  reverseColor();
  showCommandLine();
}

}  // namespace kv
