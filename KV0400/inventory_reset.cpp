// The reset of the inventory cycle: every item's counts, transfers, waste, usage and on-order
// quantities are cleared for a new cycle; the items themselves stay.
#include "KV0400/inventory_maintenance.h"
#include "common/common_block.h"
#include "common/menu.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

const char* const kWarning[] = {
    "  This function will reset all transfers in, transfers out, raw waste,",
    "finished waste, theoretical usage, on order counts, posting values and",
    "all beginning and ending Inventory counts.",
    "  Once this function has been executed the information listed above",
    "cannot be recovered.",
};

}  // namespace

void InventoryMaintenance::resetInventory() {
  setCurrentLine(600);
  paintTitle(titleBar("Reset Inventory for store #" + common.StoreNo));
  int row = 2;
  for (const char* line : kWarning) screen().printAt(row++, 1, line);

  for (;;) {
    const int choice = chooseFromMenu({" ", "  Reset Inventory", " Exit to Main Menu"}, 5);
    if (choice == 1) {
      screen().bell();
      continue;
    }
    if (choice == 3) {
      closeAllFiles();
      standardExit();
    }
    break;
  }

  setCurrentLine(610);
  brightBlinkColor();
  screen().printAt(24, 1, "Resetting Inventory. Please stand by...");
  normalColor();
  screen().show();
  const long count = itemCount();
  for (long r = 1; r <= count; ++r) {
    InventoryItem item(items_.read(r));
    resetCycle(item);
    items_.write(r, item.rec);
  }
  closeAllFiles();
  standardExit();
}

}  // namespace kv
