/*
 * Lays out the headings of the inventory order and the inventory projection, picks a free name for
 * the order file and prints the items bought from one vendor. printOrderReport() walks the
 * inventory file once in record order. In order mode an item with a quantity goes to paper first
 * and then to the order file, and its record is written back; in projection mode the item is only
 * printed. The page starts set with each heading must match the number of lines the heading
 * functions return, or the page breaks drift.
 */
#include "KV0204/order_report.h"

#include "common/common_block.h"
#include "common/print_using.h"
#include "common/program.h"
#include "common/report.h"
#include "common/run_error.h"
#include "common/text_file.h"
#include "formats/inventory.h"

namespace kv {

namespace {

// The date field is two backslashes with eight spaces between them, ten characters in all, which
// just fits a date such as 12/22/2026.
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
// Takes 12 values against the 16 of kOrderLine: on hand, on order and quantity are blanks to write
// on, but each blank still takes a unit, so the unit is passed five times.
const char* const kProjectionLine =
    " ###    \\                \\    \\    \\     ####.##\\\\  per \\\\  ####.##\\\\    "
    "____________\\\\  ____________\\\\    ____________\\\\ ###.##";
// The quantity has no decimals here, while the printed order line shows it with two. The last
// number is the item's record number.
const char* const kOrderFileLine = "\\    \\ \\                \\ \\\\ ####.## #### ###";
const char* const kTotal = "TOTAL EXTENDED COST OF THIS ORDER $$##,###.##";

// A page holds 63 lines; the count is the number of the line to come.
constexpr int kLastLine = 63;
constexpr int kFirstPageStart = 12;
constexpr int kLaterPageStart = 7;

std::string headsLine(const OrderHeading& h, const char* heads, const char* orderPart) {
  return std::string(heads) + (h.orderMode ? orderPart : "");
}

// The date parts are held as month, day, year, so the day-first form swaps the first two: 12, 22,
// 26 prints as 22-12-26 instead of 12/22/26.
std::vector<std::string> titleAndPeriod(const OrderHeading& h, int page) {
  const std::string title =
      printUsing(h.orderMode ? kOrderTitle : kProjectionTitle, {h.processDate, h.storeName, page});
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
  // Only the last two characters go into the extension, so that with the kind it stays within
  // three: store 123 gives 23, while a one-character store 7 stays as it is.
  const std::string store = storeNo.size() > 2 ? storeNo.substr(storeNo.size() - 2) : storeNo;
  return std::string(1, letter) + vendorCode + month + day + "." + std::string(1, kind) + store;
}

std::string chooseOrderFile(const std::string& vendorCode, const std::string& month,
                            const std::string& day, bool interfaceActive) {
  auto path = [&](char letter, char kind) {
    return currentInstallation().sharedFile(
        orderFileName(letter, vendorCode, month, day, kind, common.StoreNo));
  };
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // With the interface a letter is free only when both its O and its Y file hold at most one
    // byte. An O file that is in use gives up the whole letter, before its Y name is looked at.
    if (interfaceActive) {
      const std::string reserved = path(letter, 'O');
      if (fileLength(reserved) > 1) continue;
      removeFile(reserved);
    }
    const std::string order = path(letter, interfaceActive ? 'Y' : 'P');
    if (fileLength(order) > 1) continue;
    // Appending nothing creates a missing file and leaves a file of one byte as it was.
    appendText(order, "");
    return order;
  }
  throw RunError(67, 0, "every order file letter A to Z is taken for vendor " + vendorCode);
}

void printOrderReport(const OrderHeading& h, LayoutFile& inventory, const std::string& orderFile,
                      bool addToOnOrder, const std::vector<std::string>& notes) {
  Report r;
  // The heading is set before startPage(), which needs it for page 1. It holds a reference to the
  // caller's OrderHeading, so that must live until the report ends.
  r.setHeading([&h](Report& rep) {
    const bool first = rep.page() == 1;
    for (const std::string& l : first ? firstHeading(h, 1) : continuationHeading(h, rep.page()))
      rep.line(l);
    rep.setLineCount(first ? kFirstPageStart : kLaterPageStart);
  });
  // A line printed and counted; a full page breaks after it.
  auto printed = [&r](const std::string& text) {
    r.line(text);
    r.count();
    if (r.lineCount() > kLastLine) r.newPage();
  };
  r.compressedOn();
  r.startPage();

  float total = 0;
  const long count = inventory.wholeRecords();
  for (long k = 1; k <= count; ++k) {
    InventoryItem item(inventory.read(k));
    const int pos = item.vendorPosition(h.vendorCode);
    // Position 0 means the item is not bought from this vendor; its record is neither printed nor
    // written back.
    if (pos == 0) continue;
    const int slot = vendorSlotOfPosition(pos);
    const std::string unit = item.purchaseUnit(slot);
    const float price = item.purchasePrice(slot);
    const float qty = item.orderQty();
    if (!h.orderMode) {
      printed(printUsing(kProjectionLine, {k, item.description(), item.stockNo(slot),
                                           item.packageSize(slot), item.countingUnit(), unit,
                                           item.projectedUsage(), unit, unit, unit, unit, price}));
      // Leaves before the write below, so a projection changes nothing in the inventory file.
      continue;
    }
    // An item without a quantity gets no line and adds nothing to the total, but its record still
    // reaches the write below.
    if (qty > 0) {
      const float cost = price * qty;
      total = total + cost;
      printed(printUsing(
          kOrderLine, {k, item.description(), item.stockNo(slot), item.packageSize(slot),
                       item.countingUnit(), unit, item.projectedUsage(), unit, item.onHand(), unit,
                       item.onOrder(), unit, qty, unit, price, cost}));
      // The line is on paper before it goes into the order file, so that an order stopped at
      // the printer prompt holds exactly the lines printed.
      r.flush();
      appendLine(orderFile, printUsing(kOrderFileLine, {item.stockNo(slot), item.description(),
                                                        unit, price, qty, k}));
    }
    // Unless the vendor's ordering interface takes the order, what is ordered is on order now.
    if (addToOnOrder) item.setOnOrder(item.onOrder() + qty);
    // The on-order figure was printed before the quantity was added: with 4 on order and 3
    // ordered, the report shows 4 and the record now holds 7.
    inventory.write(k, item.rec);
  }

  if (h.orderMode) {
    r.line();
    r.line(printUsing(kTotal, {total}));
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

}  // namespace kv
