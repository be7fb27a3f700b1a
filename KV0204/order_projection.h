// KV0204, the inventory order projection: how much of each item one vendor supplies the store
// will use over a stretch of days, and what to order. The daily volumes come from the
// manager's averages (or the volume history), are spread over the sales items by their sales
// mix, and turned into inventory usage through the recipes; the usage set against the stock
// gives the order. In order mode the order goes to the order review (kv0502) and comes back
// to be printed with its order file; in projection mode the projection is printed at once.
#pragma once

#include <string>
#include <vector>

#include "KV0204/order_report.h"
#include "common/browser.h"
#include "common/program.h"
#include "formats/inventory.h"
#include "formats/layout_file.h"

namespace kv {

class OrderProjection : public Program {
 public:
  OrderProjection();
  void run() override;

 private:
  // Start and setup dialogue (order_setup.cpp).
  void readMode();
  void setupDialogue();
  void askVendor();
  std::string lookUpVendor();
  void askBeginningDate();
  void askEndingDate();
  bool askAdditionalDays();
  bool askMenus();
  /// The three-part date entry after `prompt` on `row`, starting from and returning into
  /// `parts` (month, day, two-digit year). F1 leaves for the main menu.
  void dateEntry(int row, const std::string& prompt, int parts[3]);
  void setToday(int parts[3]);
  int spanDays() const;

  // Hand-over to the order review and the return from it (order_setup.cpp).
  [[noreturn]] void handOverToReview();
  [[noreturn]] void reviewReturn();
  void restoreParkedOrder();

  // The calculation (order_projection.cpp).
  void calculate();
  void locateBeginningDate();
  /// The notice that some days take the volume history, with its menu; "Exit" leaves.
  void historyNotice(bool emptyFile);
  void projectVolumes();
  void projectItemSales();
  void projectUsage();
  void calculateOrderQuantities();
  void readVendorDetails();
  void printProjection();
  void printOrder();
  /// The vendor's items as the report prints them, read from the item file.
  OrderFigures readOrderFigures();
  /// The recipe, sales item and inventory data the calculation could not use, as report lines.
  std::vector<std::string> dataNotes();

  // Screen pieces.
  std::string modeText() const { return modeWord_ + modeSuffix_; }
  void paintScreen();
  void status(const std::string& text);
  [[noreturn]] void fatalStop(const std::string& message);
  [[noreturn]] void leave();

  // Mode of the installation.
  bool projectionMode_ = false;
  std::string modeWord_ = "order";
  std::string modeSuffix_;
  bool dayFirst_ = false;

  // The setup.
  LayoutFile vendors_;
  PickList vendorList_{{3, 40, 10, 30}};  // the look-up list, read on first use
  std::string vendorCode_;
  VendorRecord vendor_;
  int begin_[3] = {0, 0, 0};  // month, day, two-digit year
  int end_[3] = {0, 0, 0};
  float beginDay_ = 0;
  float endDay_ = 0;
  int addDays_ = 0;
  std::string menuList_;

  // The calculation.
  long avgBase_ = 0;
  bool noAveragesForRange_ = false;
  char volumeBasis_ = 'D';
  std::vector<double> dayVolume_;
  std::vector<float> itemSales_;
  std::vector<int> recipeOf_;
  std::vector<float> usage_;
};

}  // namespace kv
