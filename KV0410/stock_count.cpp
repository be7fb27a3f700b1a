// KV0410, count inventory: start, the program's menu, the close and the reopen.
//
// Step labels (the LINE of an error-log line):
//   100  start: store settings read
//   110  menu and status
//   200  count sheets
//   300  count entry: items read, category chosen
//   310  count entry: a category's counts saved
//   400  waste and transfers: entry
//   410  waste and transfers: an entry saved
//   420  waste and transfers: list and printout
//   500  close: items read
//   510  close: the count closed
//   600  reopen
//   700  shelf order
#include "KV0410/stock_count.h"

#include "common/clock.h"
#include "common/common_block.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/stand_by.h"
#include "common/typed_entry.h"
#include "formats/count_close.h"
#include "formats/store_settings.h"

namespace kv {

// Reads the clock once, so that the date and the hour belong to the same moment. The result is a
// day number, so taking 1 off also works across the end of a month or year.
float businessDayNow(int dayStartHour) {
  const clock::DateTime now = clock::now();
  const float day = dates::dayNumber(now.year, now.month, now.day);
  return now.hour < dayStartHour ? day - 1 : day;
}

// The number pattern is 8 characters wide, so a width of 9 puts one blank in front. A width below
// 8 adds none and does not shorten the text.
std::string quantityText(float x, int width) {
  const std::string text = printUsing("#####.##", {x});
  return std::string(static_cast<size_t>(std::max(0, width - 8)), ' ') + text;
}

// The settings are read once, before the loop, so a change to them is seen at the next start of
// the program. The functions return here when done, and the menu is painted again with fresh
// status lines.
void StockCount::run() {
  setCurrentLine(100);
  const StoreSettings settings = readStoreSettings(currentInstallation());
  tolerance_ = settings.countTolerancePercent;
  dayStartHour_ = settings.dayStartHour;
  for (;;) {
    // Set on each round, because the function just left has put its own label in place.
    setCurrentLine(110);
    paintFrame("Count Inventory - Store:" + common.StoreNo);
    showStatus();
    // The order of these entries fixes the case numbers below.
    const int choice = Menu{{" Print count sheets", " Enter counts", " Waste and transfers",
                             " Close the count", " Reopen the last count", " Shelf order",
                             " Exit to Main Menu"},
                            5}
                           .choose();
    switch (choice) {
      case 1: printCountSheets(); break;
      case 2: enterCounts(); break;
      case 3: wasteAndTransfers(); break;
      case 4: closeTheCount(); break;
      case 5: reopenTheCount(); break;
      case 6: shelfOrder(); break;
      default:
        // The files are closed before the program hands over to the exit.
        closeAllFiles();
        standardExit();
    }
  }
}

// Clears the whole screen, so it has to come before anything else a function prints.
void StockCount::paintFrame(const std::string& title) {
  normalColor();
  screen().cls();
  paintTitle(titleBar(title));
}

// Replaces both lists together, so that item k is at k - 1 in each. References into the old items_
// must not be used after this call.
void StockCount::loadItems() {
  items_ = readAllItems(currentInstallation());
  shelf_ = readShelfPositions(currentInstallation(), static_cast<long>(items_.size()));
}

// Also leaves items_ freshly read, which closeTheCount relies on: it calls this first and then
// goes through the items without loading them itself.
void StockCount::showStatus() {
  loadItems();
  long total = 0, counted = 0;
  for (const InventoryItem& item : items_) {
    // Records that hold no item count neither as counted nor towards the total.
    if (!isItem(item)) continue;
    ++total;
    if (isCounted(item)) ++counted;
  }
  const ClosedCount last = lastClosedCount(currentInstallation());
  std::string lastLine = "No count closed yet";
  if (last.countNo > 0)
    lastLine = "Last count: " + std::to_string(last.countNo) + " through " +
               dates::displayDate(last.date, common.OptionFlags) + (last.full ? ", full" : ", partial") +
               (last.reopened ? ", reopened" : "");
  screen().printAt(3, 3, "Items counted in the count being taken: " +
                             std::to_string(counted) + " of " +
                             std::to_string(total));
  screen().printAt(4, 3, lastLine);
}

// The caller may use `scope` only after true: leaving the category question still sets it, with a
// blank letter.
bool StockCount::chooseScope(CountScope& scope) {
  const int choice =
      Menu{{" All items", " One category", " One posting interval", " Back"}, 5}.choose();
  if (choice == 1) {
    scope = {CountScope::kAll, ' '};
    return true;
  }
  if (choice == 2) {
    const char letter = askCategory(20);
    scope = {CountScope::kCategory, letter};
    return letter != ' ';
  }
  if (choice == 3) {
    const auto c = askCommand(Field{20, 10, "Posting interval (D, W or P): ", 1}, "DWP");
    // The prompt is wiped before the answer is looked at, so it goes away whether a letter was
    // typed or the question was left.
    screen().printAt(20, 1, std::string(80, ' '));
    if (!c) return false;
    scope = {CountScope::kInterval, *c};
    return true;
  }
  return false;
}

char StockCount::askCategory(int row) {
  const Field field{row, 10, "Category (A-Z, ? for the list): ", 1, false, false, true};
  for (;;) {
    const Answer a = enter(field);
    if (a.exit() || a.back()) {
      screen().printAt(row, 1, std::string(80, ' '));
      return ' ';
    }
    std::string letter = a.text;
    if (a.lookUp()) {
      // The list is read at the first "?" and kept in categories_ for later questions, so most
      // calls open no file. Its lines begin with the category letter, which is what the pick below
      // is reduced to.
      categories_.loadOnce({"Loading the categories. Please stand by...", 49}, [] {
        LayoutFile file = openLayoutFile(categoryLayout(), currentInstallation());
        const CategoryNames names = readCategoryNames(file);
        std::vector<std::string> lines;
        for (int n = 0; n < kCategoryCount; ++n)
          lines.push_back(std::string(1, static_cast<char>('A' + n)) + "  " + names[n]);
        return lines;
      });
      const Pick p = categories_.choose();
      // Nothing was picked from the list: the letter is asked again.
      if (p.index == 0) continue;
      letter = p.line.substr(0, 1);
    }
    // Only a single capital letter passes; an empty answer fails the length test before its first
    // character is looked at.
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') {
      screen().printAt(row, 1, std::string(80, ' '));
      return letter[0];
    }
    refuse(a, "Type a category letter A-Z");
  }
}

void StockCount::notice(const std::string& text) {
  screen().printAt(23, 1, std::string(80, ' '));
  brightColor();
  // From column 2, 78 characters end at column 79, inside the 80-column row.
  screen().printAt(23, 2, text.substr(0, 78));
  normalColor();
  screen().printAt(24, 2, "Press any key to go on");
  screen().waitKey();
  screen().printAt(23, 1, std::string(80, ' '));
  screen().printAt(24, 1, std::string(80, ' '));
}

// Runs in a fixed order: status, kind of close, date, then the close itself. Nothing is written
// before closeCount, so the manager can still back out at the menu or at the date.
void StockCount::closeTheCount() {
  setCurrentLine(500);
  const Installation inst = currentInstallation();
  paintFrame("Close the Count - Store:" + common.StoreNo);
  showStatus();
  if (!countStarted(inst)) {
    notice("Nothing has been counted: there is no count to close");
    return;
  }
  const int choice = Menu{{" Close a full count", " Close the counted items only", " Back"}, 5}
                         .choose();
  if (choice == 3) return;
  const bool full = choice == 1;
  if (full) {
    long uncounted = 0;
    for (const InventoryItem& item : items_)
      if (isItem(item) && !isCounted(item)) ++uncounted;
    // Shown before the date is asked, while the close can still be given up.
    if (uncounted > 0)
      screen().printAt(6, 3, std::to_string(uncounted) +
                                 " items not counted: closed at their expected stock, marked estimated");
  }

  const ClosedCount last = lastClosedCount(inst);
  // Without a closed count the limit is day 0, so only today bounds the date.
  const float lastDay = last.countNo > 0 ? dates::mmddyyDayNumber(last.date) : 0;
  const float today = businessDayNow(dayStartHour_);
  DateEntry how;
  how.row = 20;
  how.col = 3;
  how.prompt = "Last business day the count covers: ";
  how.dayFirst = dates::dayFirstDates(common.OptionFlags);
  // Offers the day before the current business day, since the count usually covers days that are
  // over; the current day is accepted too.
  how.preset = dates::mmddyyText(today - 1);
  how.error = "The date must follow the last close and not lie ahead";
  // With the last count through 12/20 and a current business day of 12/22, the dates 12/21 and
  // 12/22 are taken, 12/20 and 12/23 refused.
  how.accept = [&](const EnteredDate& d) { return d.dayNumber() > lastDay && d.dayNumber() <= today; };
  const EnteredDate date = enterDate(how);
  if (!date.taken()) return;

  // From here on an error is logged under the close itself and not under its questions.
  setCurrentLine(510);
  standByMark(12, 28, "Closing the count");
  screen().show();
  const CloseResult result = closeCount(inst, date.text, full);
  paintFrame("Close the Count - Store:" + common.StoreNo);
  screen().printAt(3, 3, "Count " + std::to_string(result.countNo) + " closed: " +
                             std::to_string(result.closed) + " items");
  if (!result.estimated.empty()) {
    screen().printAt(5, 3, std::to_string(result.estimated.size()) +
                               " items were not counted and were closed at their expected stock:");
    int row = 6;
    for (long k : result.estimated) {
      // Rows 6 to 21 hold 16 items. With 20 estimated, the 17th puts the dots on row 22 and ends
      // the list, which keeps rows 23 and 24 free for the notice.
      if (row > 21) {
        screen().printAt(row, 5, "...");
        break;
      }
      // The close does not touch items_, so the lines come from the items as showStatus read them.
      const InventoryItem& item = items_[static_cast<size_t>(k - 1)];
      screen().printAt(row++, 5, itemLookupLine(k, item));
    }
  }
  notice("The count is closed; the next period starts from it");
}

// Each state that rules out a reopening has its own message and returns; only kOk reaches the
// question. The screen of the menu stays up, with the question on row 20.
void StockCount::reopenTheCount() {
  setCurrentLine(600);
  const Installation inst = currentInstallation();
  const ClosedCount last = lastClosedCount(inst);
  const std::string name = "count " + std::to_string(last.countNo);
  switch (canReopen(inst)) {
    case ReopenCheck::kNoCount:
      notice("No count has been closed yet");
      return;
    case ReopenCheck::kAlreadyReopened:
      notice("The last " + name + " has been reopened already");
      return;
    case ReopenCheck::kPeriodChanged:
      notice("The counts have been reset since: " + name + " cannot be reopened");
      return;
    case ReopenCheck::kLaterCountStarted:
      notice("A later count has been started: " + name + " cannot be reopened");
      return;
    case ReopenCheck::kOk:
      break;
  }
  const std::string date = dates::displayDate(last.date, common.OptionFlags);
  const auto yes = askYesNo(Field{20, 3, "Reopen " + name + " through " + date + " (Y/N)? ", 1});
  screen().printAt(20, 1, std::string(80, ' '));
  // Leaving the question counts as No.
  if (!yes || !*yes) return;
  reopenLastCount(inst);
  notice("The " + name + " is open again: its counts can be changed and closed again");
}

}  // namespace kv
