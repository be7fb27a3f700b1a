// Waste and transfers: each entry (item, kind, quantity, date, reason) is kept in the store's
// entry file and added to the item's place in the current count period in one save, so that the
// stock the order works from follows what left or reached the shelves between two counts.
#include "KV0410/stock_count.h"
#include "common/common_block.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/stand_by.h"
#include "common/terminal/terminal.h"
#include "common/typed_entry.h"
#include "formats/count_close.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// Entries a screen page shows, on rows 5 to 20.
constexpr int kListRows = 16;

// The open period's entries, as the list and the printout show them, in the order entered.
std::vector<std::string> periodLines(const std::vector<InventoryItem>& items) {
  auto file = openFile<Movement>(currentInstallation());
  std::vector<std::string> lines;
  const long n = file.file().wholeRecords();
  for (long r = 1; r <= n; ++r) {
    const Movement m = file.read(r);
    const MovementKind* kind = movementKind(m.kind());
    const long k = m.itemNo();
    // Passes over entries a close has already taken, and those whose kind or item number is
    // unknown. The lines below depend on this: they use `kind` and index `items` without a further
    // test.
    if (m.closedBy() != 0 || !kind || k < 1 || k > static_cast<long>(items.size())) continue;
    const InventoryItem& item = items[static_cast<size_t>(k - 1)];
    lines.push_back(dates::displayDate(m.date(), common.OptionFlags) + " " +
                    printUsing("###", {static_cast<float>(k)}) + " " + item.description() + " " +
                    kind->name + quantityText(m.quantity()) + " " + item.countingUnit() + " " +
                    m.reason());
  }
  return lines;
}

// Adds the quantity to the item's figure for `role` and appends the entry, both in one SaveSet, so
// that the figure and the entries behind it are committed together. A figure of 3 and an entry of
// 2.5 give 5.5.
void saveMovement(const Movement& m, CountRole role) {
  setCurrentLine(410);
  const Installation inst = currentInstallation();
  SaveSet save;
  auto items = openStagedFile<InventoryItem>(save, inst);
  auto moves = openStagedFile<Movement>(save, inst);
  // The item is read from the file and not taken from the screen's list, so the sum starts from
  // the stored figure.
  InventoryItem item = items.read(m.itemNo());
  item.setCountValue(2, role, item.countValue(2, role) + m.quantity());
  items.write(m.itemNo(), item);
  // Records count from 1, so the next one is the number of whole records plus 1; earlier entries,
  // closed ones included, stay where they are.
  moves.write(moves.file().wholeRecords() + 1, m);
  items.close();
  moves.close();
  // Comes after both files are closed, as the last step of the save.
  save.commit();
}

}  // namespace

void StockCount::wasteAndTransfers() {
  for (;;) {
    paintFrame("Waste and Transfers - Store:" + common.StoreNo);
    const int c = Menu{{" Enter waste and transfers", " List the period's entries",
                        " Print the period's entries", " Back"},
                       5}
                      .choose();
    if (c == 1) enterMovements();
    if (c == 2) listMovements();
    if (c == 3) printMovements();
    if (c == 4) return;
  }
}

// Takes one entry after another. Leaving the kind, quantity or date question drops the entry and
// returns to the item number; leaving the item number ends the function. Nothing is stored before
// saveMovement, so a dropped entry leaves no trace.
void StockCount::enterMovements() {
  setCurrentLine(400);
  loadItems();
  const Installation inst = currentInstallation();
  const ClosedCount last = lastClosedCount(inst);
  const float lastDay = last.countNo > 0 ? dates::mmddyyDayNumber(last.date) : 0;
  const float today = businessDayNow(dayStartHour_);
  const long count = static_cast<long>(items_.size());
  {
    // The block ends the life of itemFile before the first question, as only the lines made from
    // it are needed later.
    LayoutFile itemFile = openLayoutFile(inventoryItemLayout(), inst);
    itemList_.setLines(itemLookupLines(itemFile));
  }
  for (;;) {
    paintFrame("Waste and Transfers - Store:" + common.StoreNo);
    screen().printAt(24, 2, "F1: back to the menu");
    const Answer a = enter(Field{4, 3, "Item number (? for the list): ", 3, false, false, true});
    if (a.exit() || a.back()) return;
    long k = static_cast<long>(val(a.text));
    if (a.lookUp()) {
      const Pick p = itemList_.choose();
      if (p.index == 0) continue;
      // The place in the list is used as the item number, so the list must have one line for each
      // item record, in record order.
      k = p.index;
    }
    // The range is tested before the item is looked at, since a typed number may be 0 or past the
    // end of items_.
    if (k < 1 || k > count || !isItem(items_[static_cast<size_t>(k - 1)])) {
      refuse(a, "No such item");
      continue;
    }
    // Refers into items_ and holds until the list is read again at the end of the round; the next
    // round takes a new reference.
    const InventoryItem& item = items_[static_cast<size_t>(k - 1)];
    screen().printAt(4, 33, printUsing("###", {static_cast<float>(k)}) + "  " + item.description());
    const auto kind = askCommand(
        Field{6, 3, "Kind (R raw waste, F finished waste, I transfer in, O transfer out): ", 1},
        "RFIO");
    if (!kind) continue;
    const Field qtyField{8, 3, "Quantity in " + item.countingUnit() + ": ", 8, false, false, false, true};
    Answer q;
    do {
      q = enter(qtyField);
      // Leaving breaks out without a typed answer, which the test after the loop recognises. Zero,
      // a negative number or an empty answer is refused and asked again.
      if (q.exit() || q.back()) break;
      if (!q.typed() || val(q.text) <= 0) refuse(q, "Type a quantity above 0");
    } while (!q.typed() || val(q.text) <= 0);
    if (!q.typed()) continue;
    DateEntry how;
    how.row = 10;
    how.col = 3;
    how.prompt = "Date: ";
    how.dayFirst = dates::dayFirstDates(common.OptionFlags);
    how.preset = dates::mmddyyText(today);
    how.error = "The date must lie in the open count period";
    // The entry must fall after the last closed count: with that count through 12/20 and a current
    // business day of 12/22, only 12/21 and 12/22 pass.
    how.accept = [&](const EnteredDate& d) { return d.dayNumber() > lastDay && d.dayNumber() <= today; };
    const EnteredDate date = enterDate(how);
    if (!date.taken()) continue;
    const Answer reason = enter(Field{12, 3, "Reason: ", 20});
    if (reason.exit()) continue;
    const MovementKind* mk = movementKind(*kind);
    // The quantity is above 0 for every kind; the kind's role decides which figure of the item it
    // is added to.
    saveMovement(makeMovement(k, *kind, date.text, static_cast<float>(val(q.text)), reason.text),
                 mk->role);
    // Brings the saved figure into memory. The shelf positions are not read again, as an entry
    // does not change them.
    items_ = readAllItems(inst);
  }
}

void StockCount::listMovements() {
  setCurrentLine(420);
  loadItems();
  const std::vector<std::string> lines = periodLines(items_);
  // Rounds up, and gives at least one page so that an empty list can still show its message: 33
  // entries need 3 pages, none need 1.
  const int pages = std::max(1, static_cast<int>((lines.size() + kListRows - 1) / kListRows));
  int page = 0;
  for (;;) {
    paintFrame("Waste and Transfers of the Open Period - Store:" + common.StoreNo);
    screen().printAt(3, 1, "Date     Item Description        Kind              Quantity    Reason");
    screen().printAt(4, 1, std::string(79, '-'));
    if (lines.empty()) screen().printAt(6, 3, "No waste or transfers entered since the last count");
    for (int r = 0; r < kListRows; ++r) {
      // The index runs over all entries: the first row of the second page is entry 16, counted
      // from 0. Rows past the last entry stay empty.
      const size_t i = static_cast<size_t>(page * kListRows + r);
      if (i < lines.size()) screen().printAt(5 + r, 1, lines[i]);
    }
    screen().printAt(24, 2, printUsing("Page ## of ##   PgDn, PgUp: pages   F1: back", {page + 1, pages}));
    const std::string key = screen().waitKey();
    // Paging stops at both ends. There, as with any key not named here, the same page is painted
    // again.
    if (key == keys::PgDn && page + 1 < pages) {
      ++page;
    } else if (key == keys::PgUp && page > 0) {
      --page;
    } else if (key == keys::F1 || key == keys::Esc || key == common.KeyExit) {
      return;
    }
  }
}

void StockCount::printMovements() {
  setCurrentLine(420);
  loadItems();
  // The lines are collected before the report begins, so the printout shows the entries as they
  // stood at that moment.
  const std::vector<std::string> lines = periodLines(items_);
  const ClosedCount last = lastClosedCount(currentInstallation());
  const std::string since =
      last.countNo > 0 ? "since the count through " + dates::displayDate(last.date, common.OptionFlags)
                       : "since the first count";
  standByMark(12, 28, "Printing waste and transfers");
  screen().show();
  Report report;
  // The callback holds references to locals such as `since` and runs again at page breaks, so they
  // have to live until the report has ended.
  report.setHeading([&](Report& r) {
    r.line("Store " + common.StoreNo + " " + common.StoreName + "   WASTE AND TRANSFERS" +
           printUsing("   Page ###", {r.page()}));
    r.line("Entries of the open period " + since);
    r.line();
    r.line("Date     Item Description        Kind              Quantity    Reason");
    r.line(std::string(79, '-'));
    // Matches the five lines printed above. A page of 60 lines then has room for 55 entries, and a
    // 56th starts page 2.
    r.setLineCount(5);
  });
  report.startPage();
  for (const std::string& l : lines) {
    report.breakUnlessFits(1, kSheetPageLines);
    report.line(l);
    report.count();
  }
  // Stands alone under the heading, so it needs neither a page check nor a count.
  if (lines.empty()) report.line("No waste or transfers entered");
  report.formFeed();
  report.end();
}

}  // namespace kv
