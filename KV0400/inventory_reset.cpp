// The reset of the inventory cycle: every item's counts, transfers, waste, usage and on-order
// quantities are cleared for a new cycle; the items themselves stay.
#include "KV0400/inventory_maintenance.h"
#include "common/common_block.h"
#include "common/menu.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "formats/count_close.h"

namespace kv {

namespace {

const char* const kWarning[] = {
    "  This function will reset all transfers in, transfers out, raw waste,",
    "finished waste, theoretical usage, on order counts, posting values and",
    "all beginning and ending Inventory counts.",
    "  Once this function has been executed the information listed above",
    "cannot be recovered.",
};

// Shown below the menu when counts have been closed: the reset also takes away the beginning
// counts that the open count period, and the order's stock on hand, stand on.
const char* const kOpenPeriodWarning[] = {
    "  Warning: counts have been closed. The reset also clears the beginning counts",
    "  of the open count period: the order then finds no stock until the next count.",
};

}  // namespace

void InventoryMaintenance::resetInventory() {
  setCurrentLine(600);
  paintTitle(titleBar("Reset Inventory for store #" + common.StoreNo));
  int row = 2;
  for (const char* line : kWarning) screen().printAt(row++, 1, line);
  bool openPeriod = false;
  for (long r = 1; r <= itemCount() && !openPeriod; ++r) openPeriod = hasBeginning(InventoryItem(items_.read(r)));
  if (openPeriod) {
    brightColor();
    screen().printAt(14, 1, kOpenPeriodWarning[0]);
    screen().printAt(15, 1, kOpenPeriodWarning[1]);
    normalColor();
  }

  for (;;) {
    const int choice = Menu{{" ", "  Reset Inventory", " Exit to Main Menu"}, 5}.choose();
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
  // Every item is reset in one save: a kill on the way leaves the whole cycle as it was, not
  // some items reset and the rest not.
  const long count = itemCount();
  SaveSet save;
  LayoutFile reset(items_.layout());
  reset.open(save.stage(items_.recordFile().path()));
  for (long r = 1; r <= count; ++r) {
    InventoryItem item(reset.read(r));
    resetCycle(item);
    reset.write(r, item.rec);
  }
  reset.close();
  save.commit();
  closeAllFiles();
  standardExit();
}

}  // namespace kv
