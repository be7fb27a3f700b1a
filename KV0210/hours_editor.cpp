// The fixed and training hours editors and the zeroing of the training hours. A table is
// chosen from a menu of weekdays ("All days" for the fixed hours that recur every day); its
// 20 lines are edited cell by cell, the week's total shown beside them, and the table is
// saved when the manager presses F1. The fixed hours of a week may not exceed the ceiling
// of the system definitions.
#include <string>
#include <vector>

#include "KV0210/table_setup.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/dates.h"
#include "common/grid.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// The texts of a line's cells, in the order of the record.
enum Slot { kStartHour, kStartMinute, kHoursRequired, kMinutesRequired, kPeople, kJob, kName };

// The two tables differ only in this data; the editor code is shared. slots and cols run in
// parallel: the cell index the grid hands over picks both what is asked and where it stands. A
// Slot value is also the index of the text in a line of cellText_.
struct EditorLayout {
  const char* menuTitle;
  std::vector<std::string> items;
  const char* header;
  std::string lineMask;
  std::string top, bottom;
  std::vector<Slot> slots;  // the cells asked, in order
  std::vector<int> cols;    // their columns
};

// The menu of the days: the weekdays, then `more` lines.
std::vector<std::string> dayMenu(std::vector<std::string> more) {
  // With the weekdays first, menu choices 1..7 are the weekday numbers that paintHours and
  // editHours expect; the added lines count on from 8.
  std::vector<std::string> lines = dates::weekdayLines(" ");
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A line mask written with "|" for the table's vertical bars.
std::string bars(std::string mask) {
  for (char& c : mask)
    if (c == '|') c = cp437::kBar;
  return mask;
}

// A border of double lines across with single-bar joints over the columns of `widths`.
std::string border(bool top, const std::vector<int>& widths) {
  using namespace cp437;
  std::string s(1, top ? kTableTopLeft : kTableBottomLeft);
  for (size_t i = 0; i < widths.size(); ++i) {
    s += std::string(static_cast<size_t>(widths[i]), kDoubleLine);
    // A joint follows each run but the last, which gets the corner. Widths 2, 11, 13, 11 and 19
    // make 56 line characters plus 6 joints and corners, 62 in all, the same as the fixed line
    // mask.
    if (i + 1 < widths.size())
      s += top ? kTableTopTee : kTableBottomTee;
    else
      s += top ? kTableTopRight : kTableBottomRight;
  }
  return s;
}

// Both layouts are built once and live to the end of the program, so callers can keep the
// reference. Mask, widths and cols must change together: in the fixed mask the first ## after the
// line number begins at character 8, which is the first entry of cols.
const EditorLayout& layoutOf(bool training) {
  static const EditorLayout fixed{
      "Update fixed hours tables for store #",
      dayMenu({" All days", " Exit to Main Menu"}),
      " Ln  Start Time  Hrs Required  Num People  Job Description",
      bars("|##|   ## :##  |    ## :##   |    ##     | \\                \\|"),
      border(true, {2, 11, 13, 11, 19}),
      border(false, {2, 11, 13, 11, 19}),
      {kStartHour, kStartMinute, kHoursRequired, kMinutesRequired, kPeople, kJob},
      {8, 12, 21, 25, 35, 44}};
  static const EditorLayout trainingHours{
      "Update training hours tables for store #",
      dayMenu({" Exit to Main Menu"}),
      " Ln   Start Time    Hrs Required    Job Description     Name      ",
      bars("|## |    ## :##   |     ## :##  |  \\                \\ | \\        \\|"),
      border(true, {3, 13, 13, 21, 11}),
      border(false, {3, 13, 13, 21, 11}),
      {kStartHour, kStartMinute, kHoursRequired, kMinutesRequired, kJob, kName},
      {10, 14, 25, 29, 36, 57}};
  return training ? trainingHours : fixed;
}

// The widths equal the mask fields: 18 is the two backslashes with 16 blanks between them, 10 the
// two with 8 blanks.
int widthOf(Slot slot) {
  return slot == kJob ? 18 : slot == kName ? 10 : 2;
}

// The check of a typed number: hours 0..23, minutes on the quarter hour.
bool passesCheck(Slot slot, double value) {
  switch (slot) {
    case kStartHour:
    case kHoursRequired:
      return value >= 0 && value <= 23;
    case kStartMinute:
    case kMinutesRequired:
      // Quarter hours become exact fractions when screenHours divides by 60 (45 gives 0.75), so
      // typed minutes add no rounding error to the totals.
      return value == 0 || value == 15 || value == 30 || value == 45;
    // The number of people has no range of its own; in the fixed table the weekly ceiling limits
    // it. Job and name are text and pass unchecked.
    default:
      return true;
  }
}

int screenRow(int line) {
  return line + 3;
}

float num(const std::string& text) {
  return static_cast<float>(val(text));
}

const std::string kOverCeiling = "Cannot exceed maximun fixed hours...";

}  // namespace

// ---- Choosing the table ----------------------------------------------------------------------

void LaborTableSetup::hoursTables(bool training) {
  const EditorLayout& layout = layoutOf(training);
  for (;;) {
    setCurrentLine(500);
    normalColor();
    screen().cls();
    paintTitle(titleBar(layout.menuTitle + common.StoreNo, TitleSpacing::kSameBothSides));
    const int choice = Menu{layout.items, 5}.choose();
    // The exit is the last item in both layouts, so the item count is its number: 9 for the fixed
    // hours, where 8 is "All days", and 8 for the training hours.
    if (choice == static_cast<int>(layout.items.size())) {
      normalColor();
      screen().cls();
      return;
    }
    createHoursFile(hours_);
    editHours(training, choice);
  }
}

// ---- The editor ------------------------------------------------------------------------------

void LaborTableSetup::loadHoursLines(const HoursRecord& rec) {
  // While a table is edited its cells live as text in cellText_; hoursFromLines turns them back
  // into a record when the table is saved.
  for (int n = 1; n <= kHoursLines; ++n) {
    const HoursLine l = rec.line(n);
    auto& t = cellText_[static_cast<size_t>(n - 1)];
    t[kStartHour] = numText(static_cast<float>(l.startHour));
    t[kStartMinute] = numText(static_cast<float>(l.startMinute));
    t[kHoursRequired] = numText(static_cast<float>(l.hoursRequired));
    t[kMinutesRequired] = numText(static_cast<float>(l.minutesRequired));
    t[kPeople] = numText(l.people);
    t[kJob] = l.jobDescription;
    t[kName] = l.employeeName;
  }
}

HoursRecord LaborTableSetup::hoursFromLines(bool training) const {
  // The record is built afresh from the cells, not patched, so every line on screen replaces its
  // stored one, changed or not.
  HoursRecord rec = emptyHoursRecord();
  for (int n = 1; n <= kHoursLines; ++n) {
    const auto& t = cellText_[static_cast<size_t>(n - 1)];
    HoursLine l;
    l.startHour = cint(val(t[kStartHour]));
    l.startMinute = cint(val(t[kStartMinute]));
    l.hoursRequired = cint(val(t[kHoursRequired]));
    l.minutesRequired = cint(val(t[kMinutesRequired]));
    // Training lines always carry one person, empty lines included.
    l.people = training ? 1.0f : num(t[kPeople]);
    l.jobDescription = t[kJob];
    l.employeeName = t[kName];
    rec.setLine(n, l);
  }
  return rec;
}

float LaborTableSetup::screenHours(bool training) const {
  float sum = 0;
  for (const auto& t : cellText_) {
    // Fixed hours count once per person, training hours once per line: 2 hours 30 minutes with 3
    // people adds 7.5 to a fixed table but 2.5 to a training table.
    const float hours = num(t[kHoursRequired]) + num(t[kMinutesRequired]) / 60.0f;
    sum = sum + (training ? hours : hours * num(t[kPeople]));
  }
  return sum;
}

bool LaborTableSetup::fixedTotalFits() {
  const float total =
      otherHours_ + screenHours(false) * static_cast<float>(weeklyFactor(hoursRecord_));
  // A total equal to the ceiling still fits: with 100 allowed, 92.5 in the other tables and 7.5
  // here pass, and a quarter hour more does not. The box is drawn only for a total that fits, so
  // after a refusal it keeps the last accepted one.
  if (total > fixedLimit_) return false;
  drawFixedBox(total);
  return true;
}

// Called after the ceiling test, so REMAINING does not go below zero. The box takes columns 64 to
// 79, clear of the 62-column fixed table.
void LaborTableSetup::drawFixedBox(float total) {
  Screen& s = screen();
  reverseColor();
  s.printAt(5, 64, printUsing("Allowed   ###.##", {fixedLimit_}));
  s.printAt(6, 64, printUsing("Total     ###.##", {total}));
  s.printAt(7, 64, std::string(16, cp437::kDoubleLine));
  s.printAt(8, 64, printUsing("REMAINING ###.##", {fixedLimit_ - total}));
  normalColor();
}

// Training hours have no ceiling, so this box only informs. It begins at column 69 because the
// training table is 67 columns wide.
void LaborTableSetup::drawTrainingBox() {
  Screen& s = screen();
  const float total = otherHours_ + screenHours(true);
  reverseColor();
  using namespace cp437;
  const std::string side(1, kDoubleBar);
  s.printAt(19, 69, kDoubleTopLeft + std::string(8, kDoubleLine) + kDoubleTopRight);
  s.printAt(20, 69, side + "  TOTAL " + side);
  s.printAt(21, 69, side + printUsing(" ###.## ", {total}) + side);
  s.printAt(22, 69, kDoubleBottomLeft + std::string(8, kDoubleLine) + kDoubleBottomRight);
  normalColor();
}

void LaborTableSetup::showHoursCell(bool training, int line, int cell) {
  const EditorLayout& layout = layoutOf(training);
  const Slot slot = layout.slots[static_cast<size_t>(cell)];
  // The cell is painted from the stored text, not from the answer, so after a step back or a
  // refused entry the screen again shows what would be saved.
  const std::string& text = cellText_[static_cast<size_t>(line - 1)][slot];
  std::string shown;
  if (slot == kJob)
    shown = printUsing("\\                \\", {text});
  else if (slot == kName)
    shown = printUsing("\\        \\", {text});
  else
    shown = printUsing("##", {num(text)});
  screen().printAt(screenRow(line), layout.cols[static_cast<size_t>(cell)], shown);
}

void LaborTableSetup::paintHours(bool training, int choice) {
  setCurrentLine(510);
  const EditorLayout& layout = layoutOf(training);
  Screen& s = screen();
  paintTitle(titleBar(layout.menuTitle + common.StoreNo + " *" +
                          (choice <= 7 ? dates::weekdayName(choice) : "All days") + "*",
                      TitleSpacing::kSameBothSides));
  s.printAt(2, 1, layout.header);
  s.printAt(3, 1, layout.top);
  for (int n = 1; n <= kHoursLines; ++n) {
    const auto& t = cellText_[static_cast<size_t>(n - 1)];
    // The values must follow the order of the fields in lineMask: people come before the job in
    // the fixed table, and the name after it in the training table.
    std::vector<UsingValue> values{n, num(t[kStartHour]), num(t[kStartMinute]),
                                   num(t[kHoursRequired]), num(t[kMinutesRequired])};
    if (!training) values.emplace_back(num(t[kPeople]));
    values.emplace_back(t[kJob]);
    if (training) values.emplace_back(t[kName]);
    s.printAt(screenRow(n), 1, printUsing(layout.lineMask, values));
  }
  s.printAt(24, 1, layout.bottom);
  reverseColor();
  s.printAt(
      25, 1,
      titleBar("Press [F1] to exit when update is completed...", TitleSpacing::kSameBothSides));
  normalColor();
  if (training)
    drawTrainingBox();
  else
    fixedTotalFits();
}

FormStep LaborTableSetup::takeHoursCell(bool training, int line, int cell, const Answer& a) {
  // Leaving or stepping back drops whatever was typed in this cell; entries already taken from
  // other cells stay.
  if (a.exit() || a.back()) {
    showHoursCell(training, line, cell);
    // F1 in any cell saves the table.
    return a.exit() ? FormStep::leave() : FormStep::previous();
  }
  const EditorLayout& layout = layoutOf(training);
  const Slot slot = layout.slots[static_cast<size_t>(cell)];
  std::string& stored = cellText_[static_cast<size_t>(line - 1)][slot];
  // An empty entry keeps the stored text.
  if (a.typed()) {
    if (!passesCheck(slot, val(a.text))) {
      refuse(a);
      return FormStep::again();
    }
    // The text is stored before the ceiling test because fixedTotalFits adds up cellText_ and
    // would otherwise judge the old value.
    stored = a.text;
  }
  showHoursCell(training, line, cell);
  // Only these three cells enter the fixed total. The test also runs when nothing was typed.
  if (!training && (slot == kHoursRequired || slot == kMinutesRequired || slot == kPeople)) {
    if (!fixedTotalFits()) {
      // The refused cell falls to 00, not back to its earlier value, and is asked again; F1 at
      // this point saves the 00.
      stored = "00";
      refuse(a, kOverCeiling);
      showHoursCell(training, line, cell);
      return FormStep::again();
    }
  }
  if (training && (slot == kHoursRequired || slot == kMinutesRequired || slot == kName))
    drawTrainingBox();
  return FormStep::next();
}

void LaborTableSetup::editHours(bool training, int choice) {
  const EditorLayout& layout = layoutOf(training);
  // For fixed hours the menu choice is itself the record number, so "All days" is record 8;
  // training days are mapped to records of their own.
  hoursRecord_ = training ? trainingHoursRecord(choice) : choice;
  // otherHours_ holds the saved hours of the other tables for the whole edit, so each check adds
  // only the cells on screen. It and the ceiling must be set before paintHours, which draws the
  // box from them.
  otherHours_ = 0;
  if (!training) {
    fixedLimit_ = readDefinitions(definitions_).fixedHoursLimit();
    // The open record is left out because its hours are counted from the screen; including it
    // would count them twice. Each record is weighted by weeklyFactor, as fixedTotalFits does for
    // the open one.
    for (long n = 1; n <= kAllDaysRecord; ++n)
      if (n != hoursRecord_)
        otherHours_ += readHoursRecord(hours_, n).labor() * static_cast<float>(weeklyFactor(n));
  } else {
    // The training total spans the seven weekdays, each counted once without a weekly factor.
    for (int d = 1; d <= 7; ++d)
      if (trainingHoursRecord(d) != hoursRecord_)
        otherHours_ += readHoursRecord(hours_, trainingHoursRecord(d)).hours();
  }
  loadHoursLines(readHoursRecord(hours_, hoursRecord_));
  paintHours(training, choice);

  setCurrentLine(520);
  // The lines follow each other round the table; F1 in any cell ends the editing.
  Grid grid;
  grid.lines = kHoursLines;
  grid.firstRow = screenRow(1);
  for (size_t c = 0; c < layout.slots.size(); ++c)
    grid.columns.push_back({layout.cols[c], widthOf(layout.slots[c]),
                            layout.slots[c] != kJob && layout.slots[c] != kName});
  grid.take = [&](int line, int cell, const Answer& a) {
    return takeHoursCell(training, line, cell, a);
  };
  // The result is not looked at: however the grid ends, the table is written below.
  runGrid(grid);

  setCurrentLine(530);
  // This is the only write of the edit; until here the file keeps the old table, and then the
  // whole record is replaced at once.
  hours_.write(hoursRecord_, hoursFromLines(training).rec);
}

// ---- Zero training hours ---------------------------------------------------------------------

void LaborTableSetup::zeroTrainingHours() {
  setCurrentLine(600);
  Screen& s = screen();
  paintTitle(titleBar(" * * * Zero Training hours for store #" + common.StoreNo + " * * *",
                      TitleSpacing::kSameBothSides));
  s.printAt(3, 1, "This function will zero any training hours and/or employee names located");
  s.printAt(4, 1, "in the training hours table...");
  int choice = 0;
  for (;;) {
    choice = Menu{{" ", " Zero training hours", "  Exit to main menu"}, 5}.choose();
    // The first menu line is blank; choosing it sounds the bell and asks again, so a stray ENTER
    // there clears nothing.
    if (choice != 1) break;
    s.bell();
  }
  if (choice != 2) return;
  if (!hasTrainingRecords(hours_)) {
    s.printAt(5, 1, "Training hours file contains no hours...");
    s.bell();
    return;
  }
  // The seven days are cleared in one save: a kill on the way leaves every day's training
  // hours as they were, not some days cleared. The file held open is opened again after it.
  SaveSet save;
  auto staged = openFile<HoursRecord>(save.stage(hours_.recordFile().path()));
  // The kv:: is needed: inside this method the plain name finds the member function, which takes
  // no arguments, and hides the free function that does the clearing.
  kv::zeroTrainingHours(staged);
  // The staged file is closed before the commit so that its writes are finished when it takes
  // effect.
  staged.close();
  save.commit();
  hours_.close();
  hours_.open(currentInstallation());
}

}  // namespace kv
