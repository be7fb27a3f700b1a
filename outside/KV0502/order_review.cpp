// Steps of the order review (line labels for the error log):
//   100  start: the vendor from ReviewStatus
//   200  the vendor's items from the inventory item file
//   300  the review list
//   400  a changed order quantity, written to its item
//   500  back to the order projection
//   600  started without an order to review
#include "outside/KV0502/order_review.h"

#include <algorithm>

#include "common/browser.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "common/window.h"
#include "formats/layout_file.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

constexpr const char* kReviewed = "ORDER REVIEWED";
constexpr const char* kOrderProjection = "kv0204";

// The review list: item number, description, projected usage, on hand and order quantity in
// purchase units, and the purchase unit.
constexpr const char* kLineMask = " ###  \\                \\ #####.## #####.## #####.## \\\\";
constexpr int kLineWidth = 54;
constexpr int kListTop = 4;  // frame row; the lines from row 5
constexpr int kListLeft = 12;
constexpr int kListRows = 18;
constexpr int kListWidth = 56;
constexpr int kHelpRow = 24;

// The parked order, as the order projection left it in OrderPark.
namespace park {
constexpr int kBeginMonth = 0, kBeginDay = 1, kBeginYear = 2;
constexpr int kEndMonth = 3, kEndDay = 4, kEndYear = 5;
constexpr int kVendorCode = 6, kVendorName = 7, kAddDays = 13;
}  // namespace park

std::string right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string headerLine() {
  return fit(" Item Description", 25) + right("Usage", 8) + " " + right("On hand", 8) + " " +
         right("Order", 8);
}

std::string parkedDate(int month, int day, int year) {
  return dates::displayDate(
      common.OrderPark[month] + "/" + common.OrderPark[day] + "/" + common.OrderPark[year],
      common.OptionFlags);
}

// A quantity as the manager would type it: NumText without its leading blank.
std::string quantityText(float x) {
  const std::string t = numText(x);
  return t[0] == ' ' ? t.substr(1) : t;
}

// Whether a typed quantity is a plain number: digits with at most one decimal point.
bool isQuantity(const std::string& text) {
  if (text.empty() || text == ".") return false;
  return std::count(text.begin(), text.end(), '.') <= 1 &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

void OrderReview::run() {
  setCurrentLine(100);
  if (common.ReviewStatus.size() < 2 || common.ReviewStatus[0] != '*') notStartedForAnOrder();
  vendorCode_ = common.ReviewStatus.substr(1);
  loadItems();
  paintScreen();

  if (items_.empty()) {
    screen().printAt(12, 1, titleBar("Vendor " + vendorCode_ + " supplies none of the items"),
                     brightAttr());
    screen().printAt(13, 1, titleBar("in the inventory item file: there is nothing to review."));
    normalColor();
    screen().waitKey();
    leave();
  }

  setCurrentLine(300);
  PickList list({kListTop, kListLeft, kListRows, kListWidth});
  for (;;) {
    list.setLines(browseLines());
    const Pick pick = list.choose();
    if (pick.index == 0) leave();

    // The list stays in view, the item on the bar, while its quantity is asked; the browser
    // opens again where it was left.
    list.showPosition();
    changeQuantity(items_[static_cast<size_t>(pick.index - 1)]);
    closeWindow();
    normalColor();
  }
}

void OrderReview::loadItems() {
  setCurrentLine(200);
  auto file = openFile<InventoryItem>(currentInstallation());
  const long count = file.wholeRecords();
  for (long r = 1; r <= count; ++r) {
    InventoryItem item(file.read(r));
    // The vendor's place in the item's three vendor codes, as the order calculation finds it.
    const int p = item.vendorPosition(vendorCode_);
    if (p == 0) continue;
    const int slot = vendorSlotOfPosition(p);
    items_.push_back(Line{r, std::move(item), slot});
  }
  file.close();
}

void OrderReview::paintScreen() {
  std::string title = "Order review  vendor " + vendorCode_;
  if (common.OrderPark[park::kVendorCode] == vendorCode_)
    title += "  " + rtrim(common.OrderPark[park::kVendorName]);
  paintTitle(titleBar(title));
  Screen& s = screen();
  const std::string addDays = rtrim(common.OrderPark[park::kAddDays]);
  std::string period = "Order for " +
                       parkedDate(park::kBeginMonth, park::kBeginDay, park::kBeginYear) + " thru " +
                       parkedDate(park::kEndMonth, park::kEndDay, park::kEndYear);
  if (!addDays.empty() && val(addDays) != 0)
    period += ", " + std::string(addDays.substr(addDays.find_first_not_of(' '))) +
              " day(s) additional supply";
  s.printAt(2, 1, titleBar(period));
  s.printAt(3, kListLeft + 1, headerLine(), brightAttr());
  s.printAt(kHelpRow, 1,
            titleBar("[Enter] change the order quantity      [Esc] or [F1] order reviewed"),
            reverseAttr());
  normalColor();
}

std::vector<std::string> OrderReview::browseLines() const {
  std::vector<std::string> lines;
  for (const Line& l : items_) {
    const InventoryItem& it = l.item;
    lines.push_back(fit(printUsing(kLineMask, {static_cast<double>(l.recordNo), it.description(),
                                               it.projectedUsage(), it.onHand(), it.orderQty(),
                                               it.purchaseUnit(l.slot)}),
                        kLineWidth));
  }
  return lines;
}

void OrderReview::changeQuantity(Line& line) {
  setCurrentLine(400);
  constexpr int kRow = 19;  // below the bar, so the item asked about stays in view
  const std::string prompt = "Order quantity of " + rtrim(line.item.description()) + " (" +
                             rtrim(line.item.purchaseUnit(line.slot)) + ") : ";
  constexpr int kMax = 8;
  const int col = 40 - static_cast<int>(prompt.size() + kMax) / 2;
  openWindow(kRow - 1, col - 2, kRow + 1, col + static_cast<int>(prompt.size()) + kMax + 1);
  for (;;) {
    // The present quantity stands in the field until the manager types over it.
    screen().printAt(kRow, col + static_cast<int>(prompt.size()),
                     fit(quantityText(line.item.orderQty()), kMax));
    const Answer answer = enter({.row = kRow, .col = col, .prompt = prompt, .length = kMax});
    const std::string& typed = answer.text;
    if (!answer.typed()) break;
    if (!isQuantity(typed) || val(typed) >= 100000) {
      refuse(answer, "Enter the quantity to order, 0 to 99999.99");
      continue;
    }
    const float quantity = static_cast<float>(val(typed));
    auto file = openFile<InventoryItem>(currentInstallation());
    InventoryItem item(file.read(line.recordNo));  // as stored now, every other byte kept
    item.setOrderQty(quantity);
    file.write(line.recordNo, item);
    file.close();
    line.item = std::move(item);
    break;
  }
  closeWindow();
  normalColor();
}

void OrderReview::leave() {
  setCurrentLine(500);
  common.ReviewStatus = kReviewed;
  closeAllWindows();
  closeAllFiles();
  normalColor();
  screen().cls();
  handOver(kOrderProjection);
}

void OrderReview::notStartedForAnOrder() {
  setCurrentLine(600);
  paintTitle(titleBar("Order review"));
  screen().printAt(12, 1, titleBar("There is no order to review: the order review is started"),
                   brightAttr());
  screen().printAt(13, 1, titleBar("by the inventory order projection."));
  screen().printAt(kHelpRow, 1, titleBar("Press any key to return to the main menu"),
                   reverseAttr());
  normalColor();
  screen().waitKey();
  standardExit();
}

}  // namespace kv
