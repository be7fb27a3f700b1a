// KV0213, the management projection and control forms.
//
// Step labels (the LINE of an error-log line):
//   100  start: store look-up (with its store-number prompt)
//   200  title bar
//   210  week menu: weekly projection file read
//   220  week menu
//   300  day menu
//   400  forms prepared: weekday dates
//   410  forms prepared: averages of the week read
//   500  form printed: fryer averages read
//   510  form printed: heading and body
#include "KV0213/management_control.h"

#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/stand_by.h"
#include "lookups/store_lookup.h"

namespace kv {

namespace {

constexpr int kExitWeekLine = projection::kWeeks + 1;
constexpr int kWeekDayLine = 8;  // " Week": every weekday, Friday first
constexpr int kExitDayLine = 9;

// The date parts of a projection day as two digits; a negative part (a damaged record) shows
// as 00, as an empty one does.
using dates::twoDigits;

// A date text for the forms' screens and headings: MM/DD/YY, or DD-MM-YY with day-first
// dates; a text whose month reads as 0 ("00/00/00") stays as it is.
std::string shownDate(const std::string& mmddyy) {
  return dates::displayDate(mmddyy, common.OptionFlags, 1);
}

std::string dateOf(float dayNumber) {
  const int year = dates::yearOf(dayNumber);
  const int dayOfYear = dates::dayOfYear(dayNumber);
  const int month = dates::monthOf(dayOfYear, year);
  const int day = dates::dayOfMonth(dayOfYear, month, year);
  return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(dates::twoDigitYear(year));
}

}  // namespace

std::string ManagementControl::weekMenuLine(int week, const ProjectionDay& first,
                                            const ProjectionDay& last,
                                            const std::string& optionFlags) {
  auto part = [&](const ProjectionDay& d) {
    // A day that cannot be a calendar date (a zero part, or a month past 12) has no weekday.
    const std::string name = d.defined() ? dates::dayName(d.dayNumber()) : "N/A";
    const std::string date =
        twoDigits(d.month()) + "/" + twoDigits(d.day()) + "/" + twoDigits(d.year());
    return name + "  " + dates::displayDate(date, optionFlags, 1);
  };
  return numText(static_cast<float>(week)) + ".  " + part(first) + "   " + part(last);
}

std::array<std::string, 7> ManagementControl::dayDates(float weekStartDay) {
  std::array<std::string, 7> out;
  out.fill("00/00/00");
  if (weekStartDay <= 0) return out;
  for (int i = 1; i <= 7; ++i) {
    const float n = weekStartDay + static_cast<float>(i - 1);
    out[static_cast<size_t>(dates::weekday(n) - 1)] = dateOf(n);
  }
  return out;
}

void ManagementControl::run() {
  loadStore();
  formWeek_ = chooseWeek();
  const std::vector<int> days = chooseDays();
  prepareForms();
  // The forms take a while on a line printer: the manager sees that they are on their way.
  standByMark(12, 28, "Printing control forms");
  screen().show();
  report_.setTitle("Management control forms, week " + std::to_string(formWeek_));
  for (int d : days) printForm(d);
  report_.end();
  closeAllFiles();
  standardExit();
}

void ManagementControl::loadStore() {
  setCurrentLine(100);
  lookUpStore(StorePromptExit{});
  closeAllFiles();
  setCurrentLine(200);
  paintTitle(titleBar("Management Projection and Control - Store:" + common.StoreNo));
}

int ManagementControl::chooseWeek() {
  setCurrentLine(210);
  std::vector<std::string> items;
  std::array<float, projection::kWeeks> startDay{};
  {
    ProjectionFile file = openFile<ProjectionDay>(currentInstallation());
    for (int w = 1; w <= projection::kWeeks; ++w) {
      const ProjectionDay first = file.read(projectionRecordNo(w, 1));
      const ProjectionDay last = file.read(projectionRecordNo(w, 7));
      startDay[static_cast<size_t>(w - 1)] = first.dayNumber();
      items.push_back(weekMenuLine(w, first, last, common.OptionFlags));
    }
  }
  items.push_back("          Exit to Main Menu");

  setCurrentLine(220);
  const int week = Menu{items, 5}.choose();
  if (week == kExitWeekLine) {
    closeAllFiles();
    standardExit();
  }
  weekStartDay_ = startDay[static_cast<size_t>(week - 1)];
  return week;
}

std::vector<int> ManagementControl::chooseDays() {
  setCurrentLine(300);
  std::vector<std::string> items = dates::weekdayLines(" ");
  items.push_back(" Week");
  items.push_back(" Exit to Main Menu");
  const int choice = Menu{items, 5}.choose();
  if (choice == kExitDayLine) {
    closeAllFiles();
    standardExit();
  }
  if (choice == kWeekDayLine) return {1, 2, 3, 4, 5, 6, 7};
  return {choice};
}

void ManagementControl::prepareForms() {
  setCurrentLine(400);
  dayDate_ = dayDates(weekStartDay_);

  setCurrentLine(410);
  AveragesFile averages = openFile<Averages>(currentInstallation());
  for (int d = 1; d <= 7; ++d) {
    const HourlyVolumes day = averages.read(averagesRecordNo(formWeek_, d));
    auto& trans = avgTrans_[static_cast<size_t>(d - 1)];
    for (int h = 1; h <= averages::kHours; ++h) {
      trans[static_cast<size_t>(h - 1)] = static_cast<float>(day.trans(h));
    }
    trans[24] = day.dayTransSingle();
  }
  averages.close();
}

std::array<SlotQuantities, 48> ManagementControl::quantitiesFor(int weekday) {
  setCurrentLine(500);
  if (fryerSlots_.empty()) {
    FryerFile fryerFile = openFile<FryerSlot>(currentInstallation());
    for (int k = 1; k <= fryer::kSlots; ++k) fryerSlots_.push_back(fryerFile.read(k));
    fryerFile.close();
  }
  std::array<SlotQuantities, 48> q{};
  const auto& trans = avgTrans_[static_cast<size_t>(weekday - 1)];
  for (int k = 1; k <= fryer::kSlots; ++k) {
    const float hourTrans = trans[static_cast<size_t>(fryer::slotHourIndex(k) - 1)];
    q[static_cast<size_t>(k - 1)] =
        slotQuantities(hourTrans, fryerSlots_[static_cast<size_t>(k - 1)]);
  }
  return q;
}

void ManagementControl::printForm(int weekday) {
  const std::array<SlotQuantities, 48> q = quantitiesFor(weekday);

  setCurrentLine(510);
  const std::string sysDate = clock::systemDateText();  // MM-DD-YYYY
  FormHeading h;
  h.brandCode = common.BrandCode;
  h.storeNo = common.StoreNo;
  h.storeName = common.StoreName;
  h.processDate =
      shownDate(sysDate.substr(0, 2) + "/" + sysDate.substr(3, 2) + "/" + sysDate.substr(8, 2));
  h.processTime = clock::systemTimeText().substr(0, 5);
  h.dayLabel = " " + dates::weekdayName(weekday);
  h.dayDate = shownDate(dayDate_[static_cast<size_t>(weekday - 1)]);

  printControlForm(report_, h, q);
}

}  // namespace kv
