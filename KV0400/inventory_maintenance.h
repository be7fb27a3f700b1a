// The inventory maintenance: the manager keeps the store's inventory items here (up to 999,
// each with its vendors, prices, units and category), the 26 category names shared by all
// stores, and starts a new inventory cycle with the reset. The main menu either shows this
// program's own menu or asks, through MenuFunc, for one function, which then ends the program.
#pragma once

#include <string>
#include <vector>

#include "common/browser.h"
#include "common/form.h"
#include "common/program.h"
#include "formats/field_table.h"
#include "formats/inventory.h"
#include "formats/layout_file.h"

namespace kv {

class InventoryMaintenance : public Program {
 public:
  InventoryMaintenance();
  void run() override;

 private:
  // Start and menu (inventory_maintenance.cpp).
  void openFiles();
  void mainMenu();
  /// Runs the function a MenuFunc asks for: 1 items, 2 or 3 categories, 4 reset.
  void runFunction(int function);
  /// The program's own menu; returns the function chosen (1 items, 2 categories).
  int menuSelection();

  // Item screen (item_screen.cpp).
  void itemScreen();
  void paintItemFrame();
  void showItem();
  void showCommandLine();
  void showField(const TableField& f);
  /// Takes the answer to one field of the update: stores it (or keeps the value on an empty
  /// answer) and shows the field again; F1 ends the update of the record.
  FormStep takeField(const TableField& f, Answer answer);
  /// Whether a typed value may go into the field; shows the data-entry error box when not.
  bool acceptEntry(const TableField& f, const Answer& answer);
  /// The vendor lookup's choice for a vendor code field ("" when none was chosen).
  std::string vendorLookup();
  void updateAllFields();
  void writeCurrentItem();
  void readCurrentItem();

  // Item commands (item_commands.cpp).
  void commandKeys();
  void addItem();
  void deleteItem();
  void searchItem();
  void nextItem();
  void previousItem();
  void helpKey();
  long itemCount() const;

  // Categories (categories.cpp).
  void categoryScreen();

  // Reset (inventory_reset.cpp).
  [[noreturn]] void resetInventory();

  // Files kept open for the run.
  LayoutFile items_;
  LayoutFile vendors_;

  // The item on the screen.
  long currentItem_ = 1;
  InventoryItem item_;

  /// The item field table, in editing order.
  std::vector<TableField> fields_;

  /// The item and vendor look-up lists take turns in memory: each is read when it is wanted
  /// and the other was the last one open, and then opens at its start. F1 does nothing in them.
  PickList itemList_{{8, 25, 10, 30}, {false, false}};
  PickList vendorList_{{3, 40, 10, 30}, {false, false}};

  /// The help topic the help key names for the main menu's help facility.
  std::string helpTopic_;
};

}  // namespace kv
