// KV0410, count inventory: the store's stock counts. The manager prints count sheets in shelf
// order, types the counts in category by category, enters waste and transfers as they happen,
// and closes the count, which starts the next period of every item counted; the last closed
// count can be reopened while no later count has begun.
#pragma once

#include <string>
#include <vector>

#include "KV0410/count_sheet.h"
#include "common/browser.h"
#include "common/program.h"
#include "formats/count_files.h"
#include "formats/inventory.h"

namespace kv {

class StockCount : public Program {
 public:
  void run() override;

 private:
  // Menu and status (stock_count.cpp).
  void paintFrame(const std::string& title);
  void showStatus();
  /// Asks which items: all, one category, one posting interval; false when the manager backs out.
  bool chooseScope(CountScope& scope);
  /// A category letter A-Z typed (or chosen from the list with "?"); ' ' when left.
  char askCategory(int row);
  void closeTheCount();
  void reopenTheCount();
  /// A one-line message on row 23 and a key to go on.
  void notice(const std::string& text);

  // Count sheets (count_sheet.cpp).
  void printCountSheets();

  // Count entry (count_entry.cpp).
  void enterCounts();
  /// Enters the counts of one category's items and saves them together; false when the
  /// manager left the entry.
  bool enterCategory(const SheetGroup& group);

  // Waste and transfers (waste_entry.cpp).
  void wasteAndTransfers();
  void enterMovements();
  void listMovements();
  void printMovements();

  // Shelf order (shelf_order.cpp).
  void shelfOrder();

  std::vector<InventoryItem> items_;  // item k is items_[k - 1], read at each function's start
  std::vector<int> shelf_;            // shelf position of item k at [k - 1]
  int tolerance_ = 50;                // percent off the expected stock that asks a second look
  int dayStartHour_ = 4;
  PickList categories_{{4, 24, 10, 34}};
  PickList itemList_{{4, 20, 12, 26}};
  void loadItems();
  /// The groups of the items `scope` takes, in count order (items read afresh).
  std::vector<SheetGroup> groupsOf(const CountScope& scope);
};

/// The business day of the store's clock: the calendar day, or the day before when the clock
/// stands before the day's start hour (a sale at 1 a.m. belongs to the evening before).
float businessDayNow(int dayStartHour);

/// A quantity as the count screens and sheets show it: up to two decimals, blanks for none.
std::string quantityText(float x, int width = 9);

}  // namespace kv
