// KV0205, the labor projection: start, the week and day menus, the run and the exits.
//
// Step labels (the LINE of an error-log line):
//   100  start: store look-up, company name
//   200  week menu
//   210  day menu
//   220  summary check of a single-day run
//   230  processing line, printer set-up
//   300  week loaded: projection lines, averages
//   310  system definitions and labor tables
//   400  food prep schedule: tasks and items read
//   410  food prep schedule printed
//   420  prep labor lines written
//   500  day hours read
//   510  day page
//   520  fixed and training page
//   600  labor summary sheet
//   610  labor summary file, history
//   700  hourly values written back
//   800  exit, printer reset
#include <cctype>

#include "KV0205/labor_projection.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/report.h"
#include "common/screen.h"
#include "common/text_file.h"
#include "formats/company.h"
#include "formats/projection.h"
#include "lookups/store_lookup.h"

namespace kv {

namespace {

constexpr float kRunDone = 999;

std::string titleFor(const std::string& what) {
  return titleBar("Labor Projection " + what + "STORE:" + common.StoreNo);
}

// A date of the week menu: month, day and year as two-digit numbers, day first with "-" when
// the installation shows dates that way.
std::string menuDate(const ProjectionDay& day, bool dayFirst) {
  const std::string m = dates::zeroPadded(day.month(), 2);
  const std::string d = dates::zeroPadded(day.day(), 2);
  const std::string y = dates::zeroPadded(day.year(), 2);
  return dayFirst ? d + "-" + m + "-" + y : m + "/" + d + "/" + y;
}

// A day of the week menu: its weekday name ("N/A" for an undefined day) and date.
std::string menuDay(const ProjectionDay& day, bool dayFirst) {
  const bool known = day.month() > 0 && day.day() > 0 && day.year() > 0;
  return (known ? dates::dayName(day.dayNumber()) : std::string("N/A")) + "  " +
         menuDate(day, dayFirst);
}

}  // namespace

void LaborProjection::run() {
  startUp();
  if (common.MenuFunc == kRunDone) exitWithPrinterReset();
  common.MenuFunc = kRunDone;  // one run per start

  week_ = chooseWeek();
  if (week_ == 0) exitWithPrinterReset();
  if (!chooseDay()) {
    closeAllFiles();
    standardExit();
  }
  showProcessing();

  setCurrentLine(230);
  static const char* const kDays[] = {"Friday",  "Saturday",  "Sunday",  "Monday",
                                      "Tuesday", "Wednesday", "Thursday"};
  report_.setTitle("Labor projection, week " + std::to_string(week_) + ", " +
                   (firstDay_ == lastDay_ ? kDays[firstDay_ - 1] : "whole week"));
  // Compressed print and the set-up go to the printer as they stand: their escape sequences
  // are no text of the page and take no column of it.
  printer().print(printerCodePart(common.PrinterCodes, 1));
  printer().print(printerSetup("prtset1"));

  loadWeek();
  readLaborSetup();
  prepSchedule();
  for (int d = firstDay_; d <= lastDay_; ++d) {
    readDayHours(d);
    const DayFigures figures = dayFigures(d);
    // The day's summary column first: its labor percent heads the day page.
    keepDayFigures(d, figures);
    printDayPage(d, figures);
    printHoursPage(d, figures);
  }
  if (summaryOn_) {
    formWeekColumn();
    printSummary();  // the summary sheet is printed twice
    printSummary();
  }
  printer().print(printerCodePart(common.PrinterCodes, 4));
  // The report is delivered before the files change on the strength of it: F1 at the printer
  // prompt leaves the summary, the history and the weekly projection as they were.
  report_.end();
  saveWeek();
  exitWithPrinterReset();
}

void LaborProjection::startUp() {
  setCurrentLine(100);
  normalColor();
  dayFirst_ = dates::dayFirstDates(common.OptionFlags);
  today_ = clock::systemDateText();
  dayStartHour_ = lookUpStore(StorePromptExit{});
  for (int i = 0; i < 24; ++i)
    hourOrder_[static_cast<size_t>(i)] = (dayStartHour_ - 1 + i) % 24 + 1;
  companyName_ = readCompany(currentInstallation()).companyName();
  // Handed over by the labor standards calculation: its tables replaced the ones the manager
  // knew, so the first screen says what they now are. The mark is spent with this start.
  if (common.ChainName == kStandardsChainName) {
    const std::string tables = currentInstallation().sharedFile("tables");
    if (recordFileExists(tables)) tablesNote_ = tablesNoteOf(readWholeFile(tables));
    common.ChainName.clear();
  }
}

int LaborProjection::chooseWeek() {
  setCurrentLine(200);
  paintTitle(titleFor("[Select week to project] "));
  if (!tablesNote_.empty()) {
    brightColor();
    const std::string note = fit(tablesNote_, 80);
    screen().printAt(3, 1 + (80 - static_cast<int>(rtrim(note).size())) / 2, rtrim(note));
    normalColor();
  }
  std::vector<std::string> items;
  {
    ProjectionFile projection = openFile<ProjectionDay>(currentInstallation());
    for (int w = 1; w <= projection::kWeeks; ++w) {
      const ProjectionDay first = projection.read(projectionRecordNo(w, 1));
      const ProjectionDay last = projection.read(projectionRecordNo(w, 7));
      items.push_back(numText(static_cast<float>(w)) + ".  " + menuDay(first, dayFirst_) + "   " +
                      menuDay(last, dayFirst_));
    }
  }
  items.push_back("          Exit to Main Menu");
  const int choice = Menu{items, 5}.choose();
  return choice <= projection::kWeeks ? choice : 0;
}

bool LaborProjection::chooseDay() {
  setCurrentLine(210);
  paintTitle(titleFor("[Select day to project] "));
  std::vector<std::string> days = dates::weekdayLines(" ");
  days.insert(days.end(), {" Week", " Exit to Main Menu"});
  const int choice = Menu{days, 5}.choose();
  if (choice == 9) return false;
  if (choice == 8) {
    firstDay_ = 1;
    lastDay_ = 7;
    summaryOn_ = true;
  } else {
    firstDay_ = lastDay_ = choice;
    setCurrentLine(220);
    summaryOn_ = summaryAvailable();
  }
  return true;
}

void LaborProjection::showProcessing() {
  setCurrentLine(230);
  paintTitle(titleFor(" "));
  const bool single = firstDay_ == lastDay_;
  std::string text = "Processing labor projection...";
  if (single && !summaryOn_) text += "Summary sheets can not be included...";
  blinkColor();
  screen().printAt(24, 1, text);
  normalColor();
  if (single && !summaryOn_) {
    screen().bell();
    screen().bell();
  }
  screen().show();
}

std::string LaborProjection::printerSetup(const std::string& fileName) {
  const std::string path = currentInstallation().sharedFile(fileName);
  {
    RecordFile touch;  // a missing set-up file is created empty and sends nothing
    touch.open(path, 1);
  }
  const std::string text = readWholeFile(path);
  std::string codes;
  std::string number;
  auto take = [&] {
    if (number.empty()) return;
    const double n = val(number);
    if (n > 0 && n < 256) codes += static_cast<char>(static_cast<unsigned char>(cint(n)));
    number.clear();
  };
  for (char c : text) {
    // Numbers are separated as in ordinary text input: commas, blanks and line ends.
    if (c == ',' || std::isspace(static_cast<unsigned char>(c)))
      take();
    else
      number += c;
  }
  take();
  common.PrinterSetup = codes;
  return codes;
}

void LaborProjection::exitWithPrinterReset() {
  setCurrentLine(800);
  closeAllFiles();
  const std::string reset = printerSetup("prtrset1");
  if (!reset.empty()) {
    Report resetReport;
    resetReport.print(reset);
    resetReport.end();
  }
  standardExit();
}

void LaborProjection::abortRun() {
  screen().cls();
  screen().printAt(1, 1, "ABORT");
  report_.formFeed();
  report_.end();
  exitWithPrinterReset();
}

}  // namespace kv
