// KV0502, the order review: the inventory order projection hands over the order it computed
// for one vendor (ReviewStatus "*" + vendor code); the manager looks through the vendor's
// items with their order quantities, changes any quantity, and goes back to the order
// projection, which prints the order as reviewed (ReviewStatus "ORDER REVIEWED").
#pragma once

#include <string>
#include <vector>

#include "common/program.h"
#include "formats/inventory.h"

namespace kv {

class OrderReview : public Program {
 public:
  void run() override;

 private:
  struct Line {
    long recordNo;  // the item number
    InventoryItem item;
    int slot;  // the vendor slot 1..3 the vendor supplies the item in
  };

  void loadItems();
  void paintScreen();
  std::vector<std::string> browseLines() const;
  void changeQuantity(Line& line);
  [[noreturn]] void leave();
  [[noreturn]] void notStartedForAnOrder();

  std::string vendorCode_;
  std::vector<Line> items_;
};

}  // namespace kv
