// KV0204, the inventory order projection: start, setup dialogue, hand-over to the order review
// and the return from it.
//
// Step labels (the LINE of an error-log line):
//   100  start: colours, order review return
//   110  mode from the company file
//   120  vendor file
//   200  vendor prompt
//   210  vendor look-up list
//   220  beginning date
//   230  ending date
//   240  date entry
//   250  additional days
//   260  menu list
//   700  vendor details
//   710  hand-over to the order review
//   800  order review return menu
//   810  parked order restored
//   900  fatal stop
#include <algorithm>

#include "KV0204/order_projection.h"
#include "common/browser.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/print_using.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "formats/company.h"

namespace kv {

namespace {

// Compared as a whole, so the "*" and vendor code set at the hand-over do not bring up the return
// menu.
constexpr const char* kReviewed = "ORDER REVIEWED";
constexpr const char* kOrderReview = "kv0502";
// The limit applies to the whole span: both end dates, the days between them and the additional
// days.
constexpr int kMaxSpanDays = 90;
// Two-digit years typed into the setup dates are taken from 1986 on, through the one
// two-digit-year window; 00 cannot be stored, since it marks an undefined day.
constexpr int kEarliestEntryYear = 1986;

using dates::twoDigits;

// A vendor code forms part of the order file's name: one that would take the name out of the
// data folder (a separator or a drive) cannot be ordered from.
bool codeFormsFileName(const std::string& code) {
  // Letter, date and ending are samples. They add no separator or drive, so the outcome depends on
  // the code alone.
  return paths::isPlainName("A" + code + "0101.P01");
}

bool allDigits(const std::string& text) {
  // all_of is true for an empty text, so that case is ruled out first.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

OrderProjection::OrderProjection() : vendors_(vendorLayout()) {}

// An order takes two starts: the first ends in the hand-over to the review, the second finds the
// reviewed status and goes to the return menu. A projection goes from the dialogue to printing in
// one start. The flow relies on reviewReturn and handOverToReview not coming back, or a reviewed
// order would enter the dialogue and a new one would print as a projection.
void OrderProjection::run() {
  setCurrentLine(100);
  dayFirst_ = dates::dayFirstDates(common.OptionFlags);
  normalColor();
  screen().cls();
  if (common.ReviewStatus == kReviewed) reviewReturn();

  // The mode must be known before the vendor check, because fatalStop words its message by it.
  readMode();
  setCurrentLine(120);
  vendors_.open(currentInstallation());
  if (vendors_.wholeRecords() < 1) fatalStop("No vendors defined...");

  setupDialogue();
  calculate();
  readVendorDetails();
  if (!projectionMode_) handOverToReview();
  printProjection();
  leave();
}

void OrderProjection::readMode() {
  setCurrentLine(110);
  projectionMode_ = readCompany(currentInstallation()).projectionMode();
  modeWord_ = projectionMode_ ? "project" : "order";
  // The suffix makes "projection" of "project" and leaves "order" as it is.
  modeSuffix_ = projectionMode_ ? "ion" : "";
}

void OrderProjection::paintScreen() {
  paintTitle(titleBar("Inventory " + modeText() + " store #" + common.StoreNo));
}

void OrderProjection::status(const std::string& text) {
  Screen& s = screen();
  // Blanks first, or the end of a longer earlier message would remain.
  s.printAt(24, 1, std::string(79, ' '));
  s.printAt(24, 1, text);
  s.show();
}

void OrderProjection::fatalStop(const std::string& message) {
  setCurrentLine(900);
  normalColor();
  screen().printAt(4, 1, titleBar("Inventory " + modeText() + " cannot be run"));
  screen().printAt(5, 1, titleBar(message));
  Menu{{"Press Enter to Exit"}, 5}.choose();
  closeAllFiles();
  standardExit();
}

void OrderProjection::leave() {
  closeAllFiles();
  standardExit();
}

// ---- Setup dialogue ------------------------------------------------------------------------

void OrderProjection::setupDialogue() {
  paintScreen();
  askVendor();
  // Steps 3 to 6 are beginning date, ending date, additional days and menus; 7 ends the loop. The
  // vendor is settled before it, so going back never reaches that question.
  int step = 3;
  while (step <= 6) {
    switch (step) {
      case 3:
        askBeginningDate();
        step = 4;
        break;
      case 4:
        askEndingDate();
        // Equal dates are allowed and make a span of one day. In order mode step 3 asks nothing,
        // so a date before today leads straight back to the ending date.
        if (beginDay_ > endDay_) {
          screen().bell();
          step = 3;
        } else {
          step = 5;
        }
        break;
      case 5:
        step = askAdditionalDays() ? 6 : 4;
        break;
      case 6:
        step = askMenus() ? 7 : 5;
        break;
    }
  }
}

void OrderProjection::askVendor() {
  const Field field{5, 1, "Select vendor code to " + modeWord_ + " for :", 3, false, false, true};
  for (;;) {
    setCurrentLine(200);
    Answer a = enter(field);
    if (a.exit()) leave();
    // This is the first question, so there is nothing to go back to and it is asked again.
    if (a.back()) continue;
    // A "?" anywhere in the code asks for the list.
    if (a.lookUp() || a.text.find('?') != std::string::npos) {
      // The picked code is treated like a typed one and passes through the same checks below.
      a = Answer{lookUpVendor(), Ending::kTaken};
      if (a.text.empty()) continue;
      screen().printAt(field.row, field.fieldCol(), a.text);
    }
    if (!codeFormsFileName(a.text)) {
      refuse(a, "This vendor code cannot name an order file...");
      continue;
    }
    const std::optional<FoundVendor> found = findVendor(vendors_, a.text);
    if (!found) {
      refuse(a, "The vendor selected is not on file...");
      continue;
    }
    // Kept besides the record, since readVendorDetails looks the vendor up again by it.
    vendorCode_ = a.text;
    vendor_ = found->vendor;
    return;
  }
}

std::string OrderProjection::lookUpVendor() {
  setCurrentLine(210);
  if (!vendorList_.loaded()) status("");
  // The lines are read on the first look-up only; later ones use the list already loaded.
  vendorList_.loadOnce({"Loading Vendor table. Please Stand by...", 79, false}, [this] {
    std::vector<std::string> lines;
    const long n = vendors_.wholeRecords();
    for (long r = 1; r <= n; ++r) lines.push_back(VendorRecord(vendors_.read(r)).lookupLine());
    return lines;
  });
  const Pick pick = vendorList_.choose();
  // Index 0 means nothing was picked. The empty result makes askVendor ask again.
  if (pick.index == 0 || pick.line.size() < 3) return "";
  // Relies on each look-up line beginning with the three-character vendor code.
  return pick.line.substr(0, 3);
}

void OrderProjection::setToday(int parts[3]) {
  const clock::DateTime now = clock::now();
  parts[0] = now.month;
  parts[1] = now.day;
  parts[2] = dates::twoDigitYear(now.year);
}

void OrderProjection::askBeginningDate() {
  setCurrentLine(220);
  // An order begins today, set anew each time this step is reached. A projection keeps the date
  // entered before when the user comes back; month 0 marks one not yet set.
  if (!projectionMode_) {
    setToday(begin_);
  } else {
    if (begin_[0] == 0) setToday(begin_);
    dateEntry(7, "Enter beginning date for this " + modeText() + " ", begin_);
  }
  // Day numbers let dates be compared and subtracted across months and years.
  beginDay_ = dates::dayNumber(dates::fullYear(begin_[2]), begin_[0], begin_[1]);
}

void OrderProjection::askEndingDate() {
  setCurrentLine(230);
  if (end_[0] == 0) setToday(end_);
  // The extra spaces make up for "ending" being three letters shorter than "beginning", so both
  // entry fields line up.
  dateEntry(8, "Enter ending date for this " + modeText() + "    ", end_);
  endDay_ = dates::dayNumber(dates::fullYear(end_[2]), end_[0], end_[1]);
}

// The parts serve as the preset and receive the result, both as month, day and two-digit year. If
// the entry is not taken the program is left and they stay unchanged.
void OrderProjection::dateEntry(int row, const std::string& prompt, int parts[3]) {
  setCurrentLine(240);
  DateEntry how;
  how.row = row;
  how.col = 1;
  how.prompt = prompt + "  ";
  how.dayFirst = dayFirst_;
  how.earliestYear = kEarliestEntryYear;
  // The preset is built month first even when dayFirst_ is set.
  how.preset = twoDigits(parts[0]) + "/" + twoDigits(parts[1]) + "/" + twoDigits(parts[2]);
  how.firstBack = FirstPartBack::kStay;
  how.error = "Invalid entry...";
  const EnteredDate date = enterDate(how);
  if (!date.taken()) leave();
  parts[0] = date.month();
  parts[1] = date.day();
  parts[2] = date.yy();
}

int OrderProjection::spanDays() const {
  // Both end dates count, hence the 1: December 22 to January 4 is a difference of 13, which with
  // 3 additional days makes 17.
  return addDays_ + static_cast<int>(endDay_ - beginDay_) + 1;
}

bool OrderProjection::askAdditionalDays() {
  const Field field{9, 1, "Enter the number of additional days supply needed :", 2};
  for (;;) {
    setCurrentLine(250);
    const Answer a = enter(field);
    if (a.exit()) leave();
    if (a.back()) {
      // Puts the stored number back in the field in place of anything half typed.
      screen().printAt(field.row, field.fieldCol(), printUsing("##", {addDays_}));
      return false;
    }
    // Enter without typing keeps the number already held.
    if (a.typed()) {
      if (!allDigits(a.text)) {
        refuse(a);
        continue;
      }
      // Stored before the limit is checked, because spanDays reads it from the member. A refused
      // number stays there but cannot get through, since the check stands before the only return
      // of true.
      addDays_ = static_cast<int>(val(a.text));
    }
    screen().printAt(field.row, field.fieldCol(), printUsing("##", {addDays_}));
    // Dates that alone span more than 90 days are refused here whatever number is typed; the way
    // out is to go back and change the ending date.
    if (spanDays() > kMaxSpanDays) {
      refuse(a, "Cannot project more the 90 days...");
      continue;
    }
    return true;
  }
}

bool OrderProjection::askMenus() {
  const Field field{10, 1, "Enter menu(s) to " + modeWord_ + " from or '*' for all :", 26};
  for (;;) {
    setCurrentLine(260);
    const Answer a = enter(field);
    if (a.exit()) leave();
    if (a.back()) {
      screen().printAt(field.row, field.fieldCol(), menuList_);
      return false;
    }
    // Enter alone keeps the earlier list, and an empty list is not accepted: all menus must be
    // asked for with '*'.
    if (a.typed()) menuList_ = a.text;
    if (menuList_.empty()) {
      screen().bell();
      continue;
    }
    screen().printAt(field.row, field.fieldCol(), menuList_);
    return true;
  }
}

// ---- Order review hand-over ------------------------------------------------------------------

void OrderProjection::readVendorDetails() {
  setCurrentLine(700);
  screen().bell();
  status("Please stand by...");
  const std::optional<FoundVendor> found = findVendor(vendors_, vendorCode_);
  // If the vendor is not found this time, the record from the dialogue stays in use.
  if (found) vendor_ = found->vendor;
}

void OrderProjection::handOverToReview() {
  setCurrentLine(710);
  // restoreParkedOrder reads these entries by position: 0 to 2 beginning date, 3 to 5 ending date,
  // 6 to 10 vendor, 11 to 13 mode flag, mode word and additional days. Change both methods
  // together.
  std::string* park = common.OrderPark;
  park[0] = twoDigits(begin_[0]);
  park[1] = twoDigits(begin_[1]);
  park[2] = twoDigits(begin_[2]);
  park[3] = twoDigits(end_[0]);
  park[4] = twoDigits(end_[1]);
  park[5] = twoDigits(end_[2]);
  park[6] = vendorCode_;
  park[7] = vendor_.name();
  park[8] = vendor_.address();
  park[9] = vendor_.cityStateZip();
  park[10] = vendor_.contact();
  // The mode flag (-1 true, 0 false) and the additional days as printed numbers.
  park[11] = numText(projectionMode_ ? -1.0f : 0.0f);
  park[12] = modeWord_;
  park[13] = numText(static_cast<float>(addDays_));
  common.ReviewStatus = "*" + vendorCode_;
  closeAllFiles();
  handOver(kOrderReview);
}

void OrderProjection::reviewReturn() {
  setCurrentLine(800);
  paintTitle(titleBar("Inventory order store #" + common.StoreNo));
  status("Please stand by...");
  status("");
  const int choice =
      Menu{{" Review order again", "    Print order", " Exit to Main Menu"}, 5}.choose();
  if (choice == 1) {
    // The dialogue has not run in this start, so the vendor code is taken from the parked order.
    common.ReviewStatus = "*" + common.OrderPark[6];
    closeAllFiles();
    handOver(kOrderReview);
  }
  if (choice == 2) {
    // printOrder needs the dates, vendor and mode, which at this point exist only in the common
    // block.
    restoreParkedOrder();
    // The order stays reviewed until it is saved: F1 at the printer prompt leaves it parked,
    // and the next start of the order comes back to this menu to print it again.
    printOrder();
  }
  closeAllFiles();
  // With the status cleared, the next start opens the setup dialogue instead of this menu.
  common.ReviewStatus = "";
  standardExit();
}

void OrderProjection::restoreParkedOrder() {
  setCurrentLine(810);
  const std::string* park = common.OrderPark;
  for (int i = 0; i < 3; ++i) {
    begin_[i] = static_cast<int>(val(park[i]));
    // The ending date lies three entries after the beginning date, in the same order of parts.
    end_[i] = static_cast<int>(val(park[3 + i]));
  }
  vendorCode_ = park[6];
  // Starting from an empty record leaves only the five parked fields filled, so nothing else of
  // the vendor can be relied on after a return.
  vendor_ = VendorRecord();
  vendor_.rec.setText(vendor_field::VendorCode, park[6]);
  vendor_.rec.setText(vendor_field::VendorName, park[7]);
  vendor_.rec.setText(vendor_field::Address, park[8]);
  vendor_.rec.setText(vendor_field::CityStateZip, park[9]);
  vendor_.rec.setText(vendor_field::Contact, park[10]);
  // The flag was parked as a printed number, -1 or 0, and anything but 0 reads as projection.
  projectionMode_ = val(park[11]) != 0;
  modeWord_ = park[12];
  modeSuffix_ = projectionMode_ ? "ion" : "";
  addDays_ = static_cast<int>(val(park[13]));
}

}  // namespace kv
