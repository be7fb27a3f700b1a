/*
 * Gathers a vendor's items into memory, prints them as an order or a projection, and records an
 * order in its files. The figures are read once, and both the printing and the save work from that
 * copy, so the quantities on paper and in the files agree. Choosing the order file only settles a
 * name; nothing is written under it until the save. A quantity above zero puts an item in the
 * total, on the printed order, in the order file and in the order log.
 */
#include "KV0204/order_report.h"

#include <filesystem>

#include "common/common_block.h"
#include "common/print_using.h"
#include "common/program.h"
#include "common/report.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/text_file.h"
#include "formats/inventory.h"
#include "formats/order_log.h"

namespace kv {

namespace {

// In these templates a pair of backslashes with n spaces between takes a text of n + 2 characters,
// padded on the right, and # takes a digit. The 8 spaces of the date field thus fit the 10
// characters of 12/22/2026.
const char* const kOrderTitle =
    "Process date \\        \\              INVENTORY ORDER           Store "
    "\\                         \\  Page ##";
const char* const kProjectionTitle =
    "Process date \\        \\             INVENTORY PROJECTION       Store "
    "\\                         \\  Page ##";
const char* const kPeriod =
    "Projection is for \\\\/\\\\/\\\\ thru \\\\/\\\\/\\\\ allowing for ## day(s) additional supply";
const char* const kPeriodDayFirst =
    "Projection is for \\\\-\\\\-\\\\ thru \\\\-\\\\-\\\\ allowing for ## day(s) additional supply";
const char* const kVendorCode = "Vendor code........ \\ \\";
const char* const kVendorName = "Vendor name........  \\                            \\";
const char* const kAddress = "Address............  \\                            \\";
const char* const kCity = "City/State/Zip.....  \\                            \\";
const char* const kContact = "Contact............  \\                            \\";
const std::string kRule(124, '=');
const char* const kHeads1 =
    "Item    Item                  Vendor                        Projected      On         On"
    "       Quantity     Last";
const char* const kHeads2 =
    "Number  Description        Stock number       Package         Usage       Hand       Order"
    "      Ordered    Price";
const char* const kOrderLine =
    " ###    \\                \\    \\    \\     ####.##\\\\  per \\\\  ####.##\\\\   ####.##\\\\ "
    "####.##\\\\   ####.##\\\\   ###.##  ##,###.##";
// On hand, on order and quantity ordered are blanks to write in, so after the projected usage only
// the unit is passed for each of them.
const char* const kProjectionLine =
    " ###    \\                \\    \\    \\     ####.##\\\\  per \\\\  ####.##\\\\    "
    "____________\\\\  ____________\\\\    ____________\\\\ ###.##";
const char* const kOrderFileLine = "\\    \\ \\                \\ \\\\ ####.## #### ###";
const char* const kTotal = "TOTAL EXTENDED COST OF THIS ORDER $$##,###.##";

// A page holds 63 lines; the count is the number of the line to come.
constexpr int kLastLine = 63;
constexpr int kFirstPageStart = 12;
constexpr int kLaterPageStart = 7;

// Only order pages have the extended cost column, so its heading is appended for them alone.
std::string headsLine(const OrderHeading& h, const char* heads, const char* orderPart) {
  return std::string(heads) + (h.orderMode ? orderPart : "");
}

std::vector<std::string> titleAndPeriod(const OrderHeading& h, int page) {
  const std::string title =
      printUsing(h.orderMode ? kOrderTitle : kProjectionTitle, {h.processDate, h.storeName, page});
  // The parts are held month first whatever the display. Day-first dates only swap the first two
  // when printing: 12, 22, 26 becomes 22-12-26.
  const std::string period =
      h.dayFirst ? printUsing(kPeriodDayFirst, {h.begin[1], h.begin[0], h.begin[2], h.end[1],
                                                h.end[0], h.end[2], h.addDays})
                 : printUsing(kPeriod, {h.begin[0], h.begin[1], h.begin[2], h.end[0], h.end[1],
                                        h.end[2], h.addDays});
  return {title, period};
}

void addColumnHeads(const OrderHeading& h, std::vector<std::string>& lines) {
  lines.push_back(kRule);
  lines.push_back(headsLine(h, kHeads1, "    Extended"));
  lines.push_back(headsLine(h, kHeads2, "       Cost "));
  lines.push_back(kRule);
}

}  // namespace

std::vector<std::string> firstHeading(const OrderHeading& h, int page) {
  std::vector<std::string> lines = titleAndPeriod(h, page);
  lines.push_back(printUsing(kVendorCode, {h.vendorCode}));
  lines.push_back(printUsing(kVendorName, {h.vendorName}));
  lines.push_back(printUsing(kAddress, {h.address}));
  lines.push_back(printUsing(kCity, {h.cityStateZip}));
  lines.push_back(printUsing(kContact, {h.contact}));
  addColumnHeads(h, lines);
  return lines;
}

std::vector<std::string> continuationHeading(const OrderHeading& h, int page) {
  std::vector<std::string> lines = titleAndPeriod(h, page);
  addColumnHeads(h, lines);
  return lines;
}

std::string orderFileName(char letter, const std::string& vendorCode, const std::string& month,
                          const std::string& day, char kind, const std::string& storeNo) {
  // Store "001" gives "01" and "7" stays "7", which keeps the extension to three characters at
  // most with the kind in front.
  const std::string store = storeNo.size() > 2 ? storeNo.substr(storeNo.size() - 2) : storeNo;
  return std::string(1, letter) + vendorCode + month + day + "." + std::string(1, kind) + store;
}

OrderFileChoice chooseOrderFile(const std::string& vendorCode, const std::string& month,
                                const std::string& day, bool interfaceActive) {
  auto path = [&](char letter, char kind) {
    return currentInstallation().sharedFile(
        orderFileName(letter, vendorCode, month, day, kind, common.StoreNo));
  };
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // Made afresh for each letter, so that an O file noted for a letter whose Y file turns out to
    // be taken is not carried over to the next letter.
    OrderFileChoice choice;
    if (interfaceActive) {
      const std::string reserved = path(letter, 'O');
      const long length = fileLength(reserved);
      // An O file with content rules out the letter even if its Y name is free.
      if (length > 1) continue;
      // A length below 0 stands for no file. Only an O file that exists, with 0 or 1 byte, is
      // noted for removal.
      if (length >= 0) choice.freeReserved = reserved;
    }
    choice.path = path(letter, interfaceActive ? 'Y' : 'P');
    // Absent, empty and one-byte files all pass as free.
    if (fileLength(choice.path) > 1) continue;
    return choice;
  }
  throw RunError(67, 0, "every order file letter A to Z is taken for vendor " + vendorCode);
}

OrderFigures orderFigures(const std::string& vendorCode, LayoutFile& inventory) {
  OrderFigures f;
  const long count = inventory.wholeRecords();
  for (long k = 1; k <= count; ++k) {
    const InventoryItem item(inventory.read(k));
    const int pos = item.vendorPosition(vendorCode);
    // Position 0 means the vendor does not supply this item. Any other position leads to the slot
    // holding this vendor's stock number, unit, package size and price.
    if (pos == 0) continue;
    const int slot = vendorSlotOfPosition(pos);
    OrderLine l;
    // saveOrder finds the item again by this record number, so the item file must not be
    // renumbered between reading and saving.
    l.item = k;
    l.description = item.description();
    l.stockNo = item.stockNo(slot);
    l.countingUnit = item.countingUnit();
    l.unit = item.purchaseUnit(slot);
    l.packageSize = item.packageSize(slot);
    l.projectedUsage = item.projectedUsage();
    l.onHand = item.onHand();
    l.onOrder = item.onOrder();
    l.price = item.purchasePrice(slot);
    l.qty = item.orderQty();
    // Items without a quantity stay in the list for the projection but add nothing here. A
    // quantity of 4 at 12.50 adds 50.00.
    if (l.qty > 0) f.total = f.total + l.cost();
    f.items.push_back(std::move(l));
  }
  return f;
}

void printOrderReport(const OrderHeading& h, const OrderFigures& figures,
                      const std::vector<std::string>& notes) {
  Report r;
  r.setTitle((h.orderMode ? "Inventory order, vendor " : "Inventory projection, vendor ") +
             h.vendorCode);
  // The heading is captured by reference, which holds because the report lives no longer than this
  // call.
  r.setHeading([&h](Report& rep) {
    const bool first = rep.page() == 1;
    for (const std::string& l : first ? firstHeading(h, 1) : continuationHeading(h, rep.page()))
      rep.line(l);
    // Lines sent with line are not counted, so the heading sets the count itself.
    rep.setLineCount(first ? kFirstPageStart : kLaterPageStart);
  });
  // A line printed and counted; a full page breaks after it.
  auto printed = [&r](const std::string& text) {
    r.line(text);
    r.count();
    if (r.lineCount() > kLastLine) r.newPage();
  };
  // The rules are 124 characters wide, so compressed type must be on before startPage brings out
  // the first heading.
  r.compressedOn();
  r.startPage();
  for (const OrderLine& l : figures.items) {
    if (!h.orderMode) {
      printed(printUsing(kProjectionLine,
                         {l.item, l.description, l.stockNo, l.packageSize, l.countingUnit, l.unit,
                          l.projectedUsage, l.unit, l.unit, l.unit, l.unit, l.price}));
    } else if (l.qty > 0) {
      printed(printUsing(kOrderLine, {l.item, l.description, l.stockNo, l.packageSize,
                                      l.countingUnit, l.unit, l.projectedUsage, l.unit, l.onHand,
                                      l.unit, l.onOrder, l.unit, l.qty, l.unit, l.price, l.cost()}));
    }
  }
  if (h.orderMode) {
    // The blank line and the total bypass printed and leave the line count as it is.
    r.line();
    r.line(printUsing(kTotal, {figures.total}));
  }
  if (!notes.empty()) {
    printed("");
    for (const std::string& n : notes) printed("Skipped: " + n);
  }
  r.line("*** End of report ***");
  r.formFeed();
  r.compressedOff();
  r.end();
}

// Price comes before quantity, and the quantity is printed without decimals: price 12.5, quantity
// 4, item 7 end the line as "12.50    4   7". Without any quantity to order the text is empty.
std::string orderFileText(const OrderFigures& figures) {
  std::string text;
  for (const OrderLine& l : figures.items)
    if (l.qty > 0)
      text += printUsing(kOrderFileLine, {l.stockNo, l.description, l.unit, l.price, l.qty, l.item}) +
              "\r\n";
  return text;
}

void saveOrder(const OrderFigures& figures, const OrderFileChoice& orderFile, bool addToOnOrder,
               const std::string& vendorCode, long orderDate) {
  // All the files below are changed through this one save and take effect together at its commit.
  // Each staged file is closed before that.
  SaveSet save;
  appendText(save.stage(orderFile.path), orderFileText(figures));
  {
    LayoutFile log = openStagedLayoutFile(save, orderLogLayout(), currentInstallation());
    // The log keeps the letter that tells apart orders of the same vendor and day: A for
    // APYA1222.P01.
    const char letter = std::filesystem::path(orderFile.path).filename().string().front();
    // Record numbers start at 1, so counting on from the last whole record appends.
    long n = log.wholeRecords();
    for (const OrderLine& l : figures.items)
      if (l.qty > 0)
        log.write(++n, orderLogRecord({orderDate, vendorCode, letter, l.item, l.stockNo,
                                       l.description, l.unit, l.qty, l.price}));
    log.close();
  }
  // Unless the vendor's ordering interface takes the order, what is ordered is on order now.
  if (addToOnOrder) {
    LayoutFile inventory =
        openStagedLayoutFile(save, inventoryItemLayout(), currentInstallation());
    for (const OrderLine& l : figures.items) {
      if (l.qty == 0) continue;
      // The record is read again from the staged file and only its on-order figure changes. With 2
      // on order and 4 ordered it becomes 6.
      InventoryItem item(inventory.read(l.item));
      item.setOnOrder(item.onOrder() + l.qty);
      inventory.write(l.item, item.rec);
    }
    inventory.close();
  }
  // Its list goes later: its folder is synced along with the common block at the hand-over.
  save.commit(SaveSet::Tidy::kLater);
  // Removed only after the commit. If the run stops in between, the O file left behind still
  // counts as free in chooseOrderFile.
  if (!orderFile.freeReserved.empty()) removeFile(orderFile.freeReserved);
}

}  // namespace kv
