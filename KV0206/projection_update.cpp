// KV0206, the projection update.
//
// Step labels (the LINE of an error-log line):
//   100  start: colours, date style
//   110  volume measure from the system definitions
//   120  history daily totals
//   130  payroll decode day from the store parameter file
//   140  "payroll day not set" stop
//   150  weekly projection file opened for the run
//   200  week list painted
//   210  week list menu
//   300  next beginning date of a new week
//   310  new week menu
//   320  new week: change of date
//   330  new week: weeks shifted in the projection and averages files
//   340  new week: history copied into the averages of week 4
//   350  new week: lines built in memory
//   400  week screen painted
//   410  week loaded from the file
//   420  week prompt
//   430  manager hours
//   440  change of beginning date
//   450  pick a day
//   460  week saved
//   500  date entry
//   600  daily averages: day read
//   610  daily averages prompt
//   620  hourly editing
//   630  daily totals editing
//   640  leaving: averages record written
//   650  leaving: history question
//   660  leaving: history record and totals
//   670  leaving: day's projection written
#include "KV0206/projection_update.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "common/clock.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/form.h"
#include "common/grid.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/projection_history.h"
#include "formats/store_params.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

const std::string kBlankRow(79, ' ');
const std::string kDoubleLine(77, cp437::kDoubleLine);

// Two-digit years typed into a beginning date are taken from 1984 on, through the one
// two-digit-year window; 00 cannot be stored, since it marks an undefined day.
constexpr int kEarliestEntryYear = 1984;

const std::string kWeekPrompt =
    "  [M]anager hours, [C]hange beginning date, [D]aily averages, [F1] exit :";
const std::string kWeekLineMask = "## ##/##/##  \\ \\   #####   #####   ###";
const std::string kWeekLineMaskDayFirst = "## ##!##!##  \\ \\   #####   #####   ###";
const std::string kRebuiltLineMask = "##/##/##  \\ \\   #####   #####";
const std::string kRebuiltLineMaskDayFirst = "##!##!##  \\ \\   #####   #####";

const std::string kHourMask =
    "  ##        ####.##        ####" + std::string(15, ' ') + "  ##        ####.##        ####";
const std::string kTotalsMask =
    "  Total dollars  $#####.##  Total transactions  ######  Average Chk $####.##";

// Where the day's totals stand on row 18 of the daily averages screen.
constexpr int kDollarTotalCol = 19;
constexpr int kTransTotalCol = 50;
// The totals line's own column of the transaction total: its entry field starts one column
// further right, so a total passed over goes back here and the line reads as it did.
constexpr int kTransShownCol = 49;

// The hourly transactions are kept in 2-byte fields: a change that would take an hour past what
// such a field holds is refused at entry rather than failing when the day is saved.
bool fitsTransactionField(float t) {
  return t > -32768.5f && t < 32767.5f;
}

// Month, day and two-digit year of a day number.
struct DateParts {
  int month, day, yy;
};
DateParts partsOf(float dayNumber) {
  const int year = dates::yearOf(dayNumber);
  const int dayOfYear = dates::dayOfYear(dayNumber);
  const int month = dates::monthOf(dayOfYear, year);
  return {month, dates::dayOfMonth(dayOfYear, month, year), dates::twoDigitYear(year)};
}

}  // namespace

ProjectionUpdate::ProjectionUpdate() : projection_(weeklyProjectionLayout()) {}

std::string ProjectionUpdate::storeTitle() const {
  return "Projection file update for store " + common.StoreNo;
}

// ---- Start and week list --------------------------------------------------------------------

void ProjectionUpdate::run() {
  setCurrentLine(100);
  normalColor();
  dayFirstDates_ = dates::dayFirstDates(common.OptionFlags);
  readStoreSettings();
  setCurrentLine(150);
  projection_ = openFile<ProjectionDay>(currentInstallation());
  showWeekList();
}

void ProjectionUpdate::readStoreSettings() {
  setCurrentLine(110);
  {
    auto definitions = openFile<SystemDefinitions>(currentInstallation());
    const std::string measure = readDefinitions(definitions).volumeMeasure();
    volumeMeasure_ = measure.empty() ? ' ' : measure[0];
  }

  setCurrentLine(120);
  std::array<bool, 7> damaged{};
  {
    HistoryFile history = openFile<VolumeHistory>(currentInstallation());
    historyTotal_ = soundHistoryTotals(history, volumeMeasure_, damaged);
  }
  if (std::find(damaged.begin(), damaged.end(), true) != damaged.end()) sayHistoryDamaged(damaged);

  setCurrentLine(130);
  const std::optional<int> day = payrollDay(currentInstallation(), common.StoreNo);
  if (!day) payrollNotSet();
  payrollDay_ = *day;
}

void ProjectionUpdate::sayHistoryDamaged(const std::array<bool, 7>& damaged) {
  // A damaged history record (unreadable numbers) gives its weekday as zero everywhere this
  // program takes the history: the new weeks' volumes and their hourly averages. The manager
  // is told once, here, before anything is made from it.
  std::string days;
  for (int d = 1; d <= 7; ++d)
    if (damaged[static_cast<size_t>(d - 1)])
      days += " " + dates::dayName(static_cast<float>(d - 1));
  normalColor();
  screen().cls();
  screen().printAt(10, 1, "Volume history damaged for" + days + ": taken as zero");
  enter({.row = 12, .col = 1, .prompt = "Press enter to continue"});
}

void ProjectionUpdate::payrollNotSet() {
  setCurrentLine(140);
  normalColor();
  screen().cls();
  enter(
      {.row = 10,
       .col = 1,
       .prompt = "Day to decode payroll not set in the comm. parameters..Press enter to continue"});
  standardExit();
}

void ProjectionUpdate::showWeekList() {
  for (;;) {
    setCurrentLine(200);
    paintTitle(titleBar(storeTitle(), TitleSpacing::kBlankAroundText));
    std::vector<std::string> items;
    std::array<bool, projection::kWeeks> defined{};
    for (int w = 1; w <= projection::kWeeks; ++w) {
      const ProjectionDay first = projection_.read(projectionRecordNo(w, 1));
      defined[w - 1] = first.defined();
      if (!defined[w - 1]) {
        items.push_back(" Not defined ");
      } else {
        items.push_back(" " + dates::dayName(first.dayNumber()) + ", " +
                        first.dateText(dayFirstDates_));
      }
    }
    items.push_back(" Add new week");
    items.push_back(" Exit to Main Menu");

    setCurrentLine(210);
    int choice = 0;
    for (;;) {
      choice = Menu{items, 5}.choose();
      // A week that was never made has nothing to show.
      if (choice <= projection::kWeeks && !defined[choice - 1]) {
        screen().bell();
        continue;
      }
      break;
    }
    if (choice == 6) standardExit();
    screen().printAt(5, 1, std::string(34, ' '));
    if (choice <= projection::kWeeks) {
      weekScreen(choice);
    } else if (makeNewWeek()) {
      weekScreen(projection::kWeeks);
    }
  }
}

// ---- New weeks ------------------------------------------------------------------------------

float ProjectionUpdate::nextBeginningDate() {
  setCurrentLine(300);
  // The new week follows the last projected day; with none, it may begin today.
  const ProjectionDay last = projection_.read(projection::kRecords);
  float s = 0;
  if (last.defined()) {
    s = last.dayNumber();
  } else {
    const clock::DateTime today = clock::now();
    s = dates::dayNumber(dates::fullYear(dates::twoDigitYear(today.year)), today.month, today.day) -
        1;
  }
  for (int i = 1; i <= 7; ++i) {
    if (dates::weekday(s + static_cast<float>(i)) == payrollDay_) return s + static_cast<float>(i);
  }
  return s + 1;  // not reached: one of seven days is the payroll weekday
}

void ProjectionUpdate::showNextBeginningDate(float b) {
  const std::string date = dates::displayDate(dates::mmddyyText(b), common.OptionFlags);
  screen().printAt(5, 1, "Next beginning date is " + dates::dayName(b) + ", " + date);
}

bool ProjectionUpdate::makeNewWeek() {
  float b = nextBeginningDate();
  for (;;) {
    showNextBeginningDate(b);
    setCurrentLine(310);
    const int choice = Menu{{" Date is correct", "  Change date", "      Exit"}, 5}.choose();
    if (choice == 1) break;
    if (choice == 3) return false;

    setCurrentLine(320);
    const EnteredDate changed = enterBeginningDate(18);
    screen().printAt(18, 1, kBlankRow);
    if (changed.taken()) b = changed.dayNumber();  // it need not fall on the payroll weekday
  }

  // The shift of both files, the averages copy and the seven new day lines are one save: a
  // kill on the way leaves the four old weeks, or the four new ones with week 4 whole, never two
  // weeks of the same dates or averages shifted without their projection. Leaving the week
  // screen saves the week again with what was entered there.
  setCurrentLine(330);
  refuseHistoryTheWeekCannotHold();
  SaveSet save;
  ProjectionFile projection =
      openStagedFile<ProjectionDay>(save, currentInstallation());
  AveragesFile averages =
      openStagedFile<Averages>(save, currentInstallation());
  // The week the shift drops goes to the projection history first, for the accuracy report.
  {
    FamilyFile<ProjectionHistoryDay> kept =
        openStagedFile<ProjectionHistoryDay>(save, currentInstallation());
    keepDroppedWeek(projection, averages, kept);
  }
  shiftProjectionWeeks(projection);
  shiftAverageWeeks(averages);
  setCurrentLine(340);
  {
    HistoryFile history = openFile<VolumeHistory>(currentInstallation());
    copySoundHistoryIntoNewWeek(history, averages);
  }
  averages.close();

  setCurrentLine(350);
  buildWeekLines(b);
  writeWeekLines(projection, projection::kWeeks);
  projection.close();
  // Two files, so the save is whole once its mark is on the disk: its list goes later, its
  // folder synced along with the next save or the common block.
  save.commit(SaveSet::Tidy::kLater);
  projection_ = openFile<ProjectionDay>(currentInstallation());
  newWeekBuilt_ = true;
  return true;
}

void ProjectionUpdate::refuseHistoryTheWeekCannotHold() const {
  // The new week's AVG and PROJ are single-precision numbers taken from the volume history. A
  // day total beyond them (a damaged history file) stops the run here, before the shift writes
  // anything, rather than after a week has been dropped.
  for (int d = 1; d <= 7; ++d) {
    const double total = historyTotal_[static_cast<size_t>(d - 1)];
    if (!std::isfinite(total) || std::fabs(total) > std::numeric_limits<float>::max())
      throw RunError(err::kOverflow, 330,
                     "the volume history of weekday " + std::to_string(d) +
                         " holds a total no week line can hold");
  }
}

void ProjectionUpdate::buildWeekLines(float b) {
  for (int n = 1; n <= 7; ++n) {
    WeekLine& line = lines_[n - 1];
    line.dayNumber = b + static_cast<float>(n - 1);
    const DateParts p = partsOf(line.dayNumber);
    line.month = p.month;
    line.day = p.day;
    line.year = p.yy;
    line.avg = line.proj = static_cast<float>(historyTotal_[dates::weekday(line.dayNumber) - 1]);
    line.mgr = 0;
  }
}

void ProjectionUpdate::showRebuiltLines() {
  for (int n = 1; n <= 7; ++n) {
    const WeekLine& l = lines_[n - 1];
    const std::string name = dates::dayName(l.dayNumber);
    const std::string text =
        dayFirstDates_
            ? printUsing(kRebuiltLineMaskDayFirst,
                         {l.day, "-", l.month, "-", l.year, name, l.avg, l.proj})
            : printUsing(kRebuiltLineMask, {l.month, l.day, l.year, name, l.avg, l.proj});
    screen().printAt(4 + n, 4, text);
    screen().printAt(4 + n, 36, printUsing("###", {0}));
  }
}

// ---- The week screen ------------------------------------------------------------------------

void ProjectionUpdate::loadWeek(int week) {
  setCurrentLine(410);
  for (int n = 1; n <= 7; ++n) {
    const ProjectionDay d = projection_.read(projectionRecordNo(week, n));
    WeekLine& line = lines_[n - 1];
    line.month = d.month();
    line.day = d.day();
    line.year = d.year();
    line.dayNumber = d.dayNumber();
    line.avg = d.avg();
    line.proj = d.proj();
    line.mgr = static_cast<float>(d.mgr());
  }
}

void ProjectionUpdate::saveWeek(int week) {
  setCurrentLine(460);
  // A week whose seven records would be written back byte for byte as the file holds them (a
  // day picked, or the screen left, without a change) is not saved again: the file would only
  // be replaced by a copy of itself, and the key would wait for the disk for nothing.
  if (!weekLinesChange(projection_, week)) return;
  // The seven days are one save: a kill leaves the week as it was or as entered, never some
  // days' manager hours new and others old.
  SaveSet save;
  ProjectionFile staged =
      openStagedFile<ProjectionDay>(save, currentInstallation());
  writeWeekLines(staged, week);
  staged.close();
  save.commit();
  projection_ = openFile<ProjectionDay>(currentInstallation());
}

void ProjectionUpdate::writeWeekLines(ProjectionFile& file, int week) const {
  // Only the date, AVG, PROJ and MGR change; the hourly fields the labor projection wrote
  // stay as they are.
  for (int n = 1; n <= 7; ++n) {
    const long r = projectionRecordNo(week, n);
    file.write(r, withWeekLine(file.read(r), n));
  }
}

ProjectionDay ProjectionUpdate::withWeekLine(ProjectionDay d, int n) const {
  const WeekLine& line = lines_[n - 1];
  d.setDate(line.month, line.day, line.year);
  d.setAvg(line.avg);
  d.setProj(line.proj);
  d.setMgr(line.mgr);
  return d;
}

bool ProjectionUpdate::weekLinesChange(ProjectionFile& file, int week) const {
  for (int n = 1; n <= 7; ++n) {
    const long r = projectionRecordNo(week, n);
    // A day the file does not hold whole is written out (the file grows to hold the week).
    if (static_cast<double>(r) > file.count()) return true;
    const ProjectionDay d = file.read(r);
    if (withWeekLine(d, n).rec.bytes() != d.rec.bytes()) return true;
  }
  return false;
}

void ProjectionUpdate::paintWeek() {
  Screen& s = screen();
  s.printAt(3, 1,
            std::string("LN  DATE     DAY   ") + "AVG " + std::string(1, volumeMeasure_) +
                "   PROJ    MGR");
  for (int n = 1; n <= 7; ++n) {
    const WeekLine& l = lines_[n - 1];
    const std::string name = l.dayNumber > 0 ? dates::dayName(l.dayNumber) : "XXX";
    const std::string text =
        dayFirstDates_
            ? printUsing(kWeekLineMaskDayFirst,
                         {n, l.day, "-", l.month, "-", l.year, name, l.avg, l.proj, l.mgr})
            : printUsing(kWeekLineMask, {n, l.month, l.day, l.year, name, l.avg, l.proj, l.mgr});
    s.printAt(4 + n, 1, text);
  }
}

void ProjectionUpdate::weekScreen(int week) {
  for (;;) {
    setCurrentLine(400);
    paintTitle(titleBar(storeTitle(), TitleSpacing::kBlankAroundText));
    if (newWeekBuilt_) {
      newWeekBuilt_ = false;
    } else {
      loadWeek(week);
    }
    paintWeek();

    int line = 0;
    while (line == 0) {
      setCurrentLine(420);
      const std::optional<char> command =
          askCommand({.row = 21, .col = 1, .prompt = kWeekPrompt}, "MCD");
      if (!command) {
        saveWeek(week);
        return;
      }
      if (*command == 'M') {
        enterManagerHours();
      } else if (*command == 'C') {
        changeBeginningDate();
      } else {
        line = pickDay();
      }
    }
    saveWeek(week);
    dailyAverages(week, line, dates::weekday(lines_[line - 1].dayNumber));
  }
}

void ProjectionUpdate::enterManagerHours() {
  setCurrentLine(430);
  std::vector<FormField> fields;
  for (int n = 1; n <= 7; ++n) {
    fields.push_back({{.row = 4 + n, .col = 36, .prompt = "", .length = 3, .number = true},
                      [this, n](const Answer& a) { return takeManagerHours(n, a); }});
  }
  runForm(fields);
}

FormStep ProjectionUpdate::takeManagerHours(int n, const Answer& a) {
  if (a.exit()) return FormStep::leave();
  WeekLine& line = lines_[n - 1];
  if (a.typed()) {
    // The hours go into a 2-byte field: an entry such as "1E5" that it cannot hold is refused
    // here rather than failing when the week is saved.
    const double hours = val(a.text);
    if (hours < -32768 || hours > 32767) {
      refuse(a);
      return FormStep::again();
    }
    line.mgr = static_cast<float>(hours);
  }
  screen().printAt(4 + n, 36, printUsing("###", {line.mgr}));
  return usualStep(a);
}

void ProjectionUpdate::changeBeginningDate() {
  setCurrentLine(440);
  screen().printAt(21, 1, kBlankRow);
  const EnteredDate date = enterBeginningDate(21);
  if (!date.taken()) {
    screen().printAt(21, 1, kBlankRow);
    return;
  }
  // A moved week starts over from the history: no manager hours yet.
  buildWeekLines(date.dayNumber());
  showRebuiltLines();
}

int ProjectionUpdate::pickDay() {
  setCurrentLine(450);
  screen().printAt(21, 1, kBlankRow);
  const Field field{.row = 21,
                    .col = 1,
                    .prompt = "Enter LN number (1-7) for the date to project or F1 to exit: "};
  Answer a;
  int n = 0;
  for (;;) {
    a = enter(field);
    if (a.exit()) return 0;
    const double v = val(a.text);
    if (v >= 1 && v <= 7 && v == basicInt(v)) {
      n = static_cast<int>(v);
      break;
    }
    refuse(a);
  }
  if (lines_[n - 1].dayNumber == 0) {
    screen().printAt(21, 1, kBlankRow);
    enter({.row = 21,
           .col = 1,
           .prompt =
               "Line number " + a.text + " contains an invalid date... Press enter to continue: "});
    return 0;
  }
  return n;
}

EnteredDate ProjectionUpdate::enterBeginningDate(int row) const {
  setCurrentLine(500);
  return enterDate({.row = row,
                    .col = 1,
                    .prompt = "Enter new beginning date........... ",
                    .dayFirst = dayFirstDates_,
                    .earliestYear = kEarliestEntryYear});
}

// ---- Daily averages -------------------------------------------------------------------------

void ProjectionUpdate::dailyAverages(int week, int line, int weekday) {
  setCurrentLine(600);
  {
    AveragesFile averages = openFile<Averages>(currentInstallation());
    dayRecord_ = averages.read(averagesRecordNo(week, weekday));
  }
  dayDollars_ = 0;
  dayTrans_ = 0;
  for (int h = 1; h <= averages::kHours; ++h) {
    hourDollars_[h - 1] = dayRecord_.dollars(h);
    hourTrans_[h - 1] = static_cast<float>(dayRecord_.trans(h));
    dayDollars_ += hourDollars_[h - 1];
    dayTrans_ += hourTrans_[h - 1];
  }
  dayWeekday_ = weekday;

  paintTitle(
      titleBar("Maintain daily averages for  " + common.StoreName, TitleSpacing::kBlankAroundText));
  drawDay();
  for (;;) {
    setCurrentLine(610);
    const std::optional<char> command = askCommand(
        {.row = 23, .col = 11, .prompt = "[H]ourly totals, [D]aily totals, [F1] exit: "}, "HD");
    if (!command) break;
    if (*command == 'H') {
      editHours();
    } else if (dayDollars_ != 0 && dayTrans_ != 0) {
      editDailyTotals();
    } else {
      // "D" while a day total is 0: the scaling ratios divide by the totals.
      refuse({"D"});
    }
  }
  leaveDailyAverages(week, line, weekday);
}

void ProjectionUpdate::drawDay() {
  Screen& s = screen();
  s.printAt(2, 1, "   DAY  : " + dates::dayName(static_cast<float>(dayWeekday_ - 1)));
  s.printAt(
      3, 1,
      " Hour       Dollars       Trans" + std::string(15, ' ') + " Hour       Dollars       Trans");
  s.printAt(4, 1, kDoubleLine);
  for (int h = 1; h <= 12; ++h) {
    s.printAt(4 + h, 1,
              printUsing(kHourMask, {h, hourDollars_[h - 1], hourTrans_[h - 1], h + 12,
                                     hourDollars_[h + 11], hourTrans_[h + 11]}));
  }
  s.printAt(17, 1, kDoubleLine);
  showTotalsLine();
}

void ProjectionUpdate::showTotalsLine() {
  const float check = dayTrans_ == 0 ? 0.0f : dayDollars_ / dayTrans_;
  screen().printAt(18, 1, printUsing(kTotalsMask, {dayDollars_, dayTrans_, check}));
}

// The 24 hours as a grid of two cells each, dollars and transactions: hours 1-12 on rows 5-16
// on the left, 13-24 on the same rows on the right. A step back from an hour's dollars goes to
// the hour before (hour 24 before hour 1), and hour 1 follows hour 24.
void ProjectionUpdate::editHours() {
  Grid grid;
  grid.lines = averages::kHours;
  grid.columns = {{13, 7, true}, {28, 4, true}};
  grid.place = [](int h, int cell) {
    const int row = h <= 12 ? 4 + h : 4 + h - 12;
    const int offset = h <= 12 ? 0 : 46;
    return cell == 0 ? Field{.row = row, .col = 13 + offset, .prompt = "", .length = 7}
                     : Field{.row = row, .col = 28 + offset, .prompt = "", .length = 4};
  };
  grid.take = [this, &grid](int h, int cell, const Answer& a) {
    setCurrentLine(620);
    return cell == 0 ? takeHourDollars(grid, h, a) : takeHourTrans(grid, h, a);
  };
  setCurrentLine(620);
  runGrid(grid);
}

// An hour's dollars: with dollars as the measure, the hour's transactions follow in
// proportion, so the hour keeps its average check.
FormStep ProjectionUpdate::takeHourDollars(const Grid& grid, int h, const Answer& a) {
  float& dollars = hourDollars_[h - 1];
  float& trans = hourTrans_[h - 1];
  if (a.typed()) {
    const float old = dollars;
    const float value = static_cast<float>(val(a.text));
    const bool follow = old != 0 && volumeMeasure_ != 'T';
    if (follow && !fitsTransactionField(trans * value / old)) {
      refuse(a);
      return FormStep::again();
    }
    dayDollars_ = dayDollars_ - old + value;
    dollars = value;
    if (follow) {
      const float followed = trans * dollars / old;
      dayTrans_ = dayTrans_ - trans + followed;
      grid.show(h, 1, printUsing("####", {followed}));
      trans = followed;
    }
  }
  grid.show(h, 0, printUsing("####.##", {dollars}));
  if (a.back()) return FormStep::previous();
  if (a.typed() || a.exit()) showTotalsLine();
  return a.exit() ? FormStep::leave() : FormStep::next();
}

// An hour's transactions: with transactions as the measure, the dollars follow instead.
FormStep ProjectionUpdate::takeHourTrans(const Grid& grid, int h, const Answer& a) {
  float& dollars = hourDollars_[h - 1];
  float& trans = hourTrans_[h - 1];
  float old = 0;
  if (a.typed()) {
    old = trans;
    const float value = static_cast<float>(val(a.text));
    dayTrans_ = dayTrans_ - old + value;
    trans = value;
  }
  grid.show(h, 1, printUsing("####", {trans}));
  if (a.back()) return FormStep::previous();  // the dollars of the same hour again
  if (a.typed() && old != 0 && volumeMeasure_ == 'T') {
    const float followed = dollars * trans / old;
    dayDollars_ = dayDollars_ - dollars + followed;
    grid.show(h, 0, printUsing("####.##", {followed}));
    dollars = followed;
  }
  if (a.typed() || a.exit()) showTotalsLine();
  return a.exit() ? FormStep::leave() : FormStep::next();
}

bool ProjectionUpdate::scaleFits(float transRatio) const {
  for (float t : hourTrans_)
    if (!fitsTransactionField(t * transRatio)) return false;
  return true;
}

void ProjectionUpdate::scaleDay(float dollarsRatio, float transRatio) {
  for (int h = 0; h < averages::kHours; ++h) {
    hourDollars_[h] = hourDollars_[h] * dollarsRatio;
    hourTrans_[h] = hourTrans_[h] * transRatio;
  }
  sumDay();
  drawDay();
}

void ProjectionUpdate::sumDay() {
  dayDollars_ = 0;
  dayTrans_ = 0;
  for (int h = 0; h < averages::kHours; ++h) {
    dayDollars_ += hourDollars_[h];
    dayTrans_ += hourTrans_[h];
  }
}

// The day's totals: a new dollar total, transaction total or average check scales the day's
// hours and ends the editing; a total passed over (empty, F1 or a move-back) is shown again
// where the totals line has it.
void ProjectionUpdate::editDailyTotals() {
  const std::vector<FormField> fields = {
      {{.row = 18, .col = kDollarTotalCol, .prompt = "", .length = 8, .number = true},
       [this](const Answer& a) {
         return takeScalingTotal(a, kDollarTotalCol, "#####.##", dayDollars_);
       }},
      {{.row = 18, .col = kTransTotalCol, .prompt = "", .length = 6, .number = true},
       [this](const Answer& a) {
         return takeScalingTotal(a, kTransTotalCol, "######", dayTrans_);
       }},
      {{.row = 18, .col = 70, .prompt = "", .length = 7, .number = true},
       [this](const Answer& a) { return takeAverageCheck(a); }},
  };
  runForm(fields);
}

// A new dollar or transaction total scales every hour, dollars and transactions alike: the
// average check stays. A total passed over is shown again; from the transaction total a step
// back goes to the dollar total, from the dollar total everything passed over goes on.
FormStep ProjectionUpdate::takeScalingTotal(const Answer& a, int col, const char* mask,
                                            float total) {
  setCurrentLine(630);
  if (!a.typed()) {
    screen().printAt(18, col == kTransTotalCol ? kTransShownCol : col, printUsing(mask, {total}));
    return a.back() && col != kDollarTotalCol ? FormStep::previous() : FormStep::next();
  }
  const float t = static_cast<float>(val(a.text));
  const float ratio = t / total;
  if (t < 0 || !scaleFits(ratio)) {
    refuse(a);
    return FormStep::again();
  }
  screen().printAt(18, col, printUsing(mask, {t}));
  scaleDay(ratio, ratio);
  return FormStep::finish();
}

// A new average check keeps the dollars and sets the transactions to match.
FormStep ProjectionUpdate::takeAverageCheck(const Answer& a) {
  setCurrentLine(630);
  if (!a.typed()) {
    screen().printAt(18, 70, printUsing("####.##", {dayDollars_ / dayTrans_}));
    return a.back() ? FormStep::goTo(0) : FormStep::finish();
  }
  const float c = static_cast<float>(val(a.text));
  // A check of 0 would ask for a transaction total of dollars / 0: refused like a negative one.
  const float newTotal = c > 0 ? dayDollars_ / c : 0;
  if (c <= 0 || !scaleFits(newTotal / dayTrans_)) {
    refuse(a);
    return FormStep::again();
  }
  screen().printAt(18, 70, printUsing("####.##", {dayDollars_ / newTotal}));
  scaleDay(1.0f, newTotal / dayTrans_);
  return FormStep::finish();
}

void ProjectionUpdate::leaveDailyAverages(int week, int line, int weekday) {
  setCurrentLine(640);
  for (int h = 1; h <= averages::kHours; ++h) {
    dayRecord_.setDollars(h, hourDollars_[h - 1]);
    dayRecord_.setTrans(h, hourTrans_[h - 1]);  // whole transactions in the file
  }
  screen().printAt(23, 1, kBlankRow);

  setCurrentLine(650);
  bool updateHistory = false;
  if (common.HistoryMode != "z") {
    // The question must be answered: F1 is not taken.
    updateHistory =
        *askYesNo({.row = 23,
                   .col = 6,
                   .prompt = "Do you wish these changes to update the history file? (Y=yes N=no): ",
                   .noExit = true});
  }

  // The day's averages, its projection and the history are one save, made once the question
  // is answered: a kill leaves all three as they were or all three changed.
  setCurrentLine(640);
  SaveSet save;
  AveragesFile averages =
      openStagedFile<Averages>(save, currentInstallation());
  averages.write(averagesRecordNo(week, weekday), dayRecord_);
  ProjectionFile projection =
      openStagedFile<ProjectionDay>(save, currentInstallation());

  setCurrentLine(660);
  const long r = projectionRecordNo(week, line);
  ProjectionDay day = projection.read(r);
  const float volume = volumeMeasure_ == 'T' ? dayTrans_ : dayDollars_;
  std::optional<std::array<double, 7>> newTotals;
  if (updateHistory) {
    HistoryFile history =
        openStagedFile<VolumeHistory>(save, currentInstallation());
    copyAveragesIntoHistory(averages, week, weekday, history);
    std::array<bool, 7> damaged{};
    newTotals = soundHistoryTotals(history, volumeMeasure_, damaged);
    history.close();
    day.setAvg(volume);
  }
  averages.close();
  setCurrentLine(670);
  day.setProj(volume);
  projection.write(r, day);
  projection.close();
  // Two or three files, so the save is whole once its mark is on the disk: its list goes
  // later, its folder synced along with the next save or the common block.
  save.commit(SaveSet::Tidy::kLater);
  projection_ = openFile<ProjectionDay>(currentInstallation());
  if (newTotals) historyTotal_ = *newTotals;
}

}  // namespace kv
