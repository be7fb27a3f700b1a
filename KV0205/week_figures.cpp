// The week's figures: the projection lines and hourly averages of the chosen week, the labor
// set-up, each reported day's fixed hours and summary figures, and the hourly sales and labor
// written back into the weekly projection.
#include <algorithm>
#include <cctype>

#include "KV0205/labor_projection.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "formats/layout_file.h"
#include "formats/projection.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// A line of the week counts as a date only when month, day and year all read above 0.
bool dated(const ProjectionDay& day) {
  return day.month() > 0 && day.day() > 0 && day.year() > 0;
}

}  // namespace

std::string LaborProjection::dayLabel(int d) const {
  // The weekday in capitals in a column of nine, the longest name's width.
  std::string name = dates::weekdayName(d);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.empty()) name = fit(name, 9);
  return name + ", " + dateText_[static_cast<size_t>(d)];
}

void LaborProjection::loadWeek() {
  setCurrentLine(300);
  {
    ProjectionFile projection = openFile<ProjectionDay>(currentInstallation());
    for (int n = 1; n <= 7; ++n) {
      const ProjectionDay day = projection.read(projectionRecordNo(week_, n));
      lineWeekday_[static_cast<size_t>(n)] = n;
      if (!dated(day)) continue;
      const int d = dates::weekday(day.dayNumber());
      lineWeekday_[static_cast<size_t>(n)] = d;
      mgrHours_[static_cast<size_t>(d)] = static_cast<float>(day.mgr());
      dateText_[static_cast<size_t>(d)] =
          day.monthText() + "/" + day.dayText() + "/" + day.yearText();
    }
  }
  AveragesFile averages = openFile<Averages>(currentInstallation());
  for (int d = 1; d <= 7; ++d) {
    const HourlyVolumes v = averages.read(averagesRecordNo(week_, d));
    const auto du = static_cast<size_t>(d);
    for (int h = 1; h <= 24; ++h) {
      volumes_.dollars[du][static_cast<size_t>(h)] = v.dollars(h);
      volumes_.trans[du][static_cast<size_t>(h)] = static_cast<float>(v.trans(h));
    }
    volumes_.dayDollars[du] = v.dayDollarsSingle();
    volumes_.dayTrans[du] = v.dayTransSingle();
    // A day without sales is taken as one dollar and one transaction, so that its labor cost
    // is never divided by nothing.
    if (volumes_.dayDollars[du] == 0) volumes_.dayDollars[du] = 1;
    if (volumes_.dayTrans[du] == 0) volumes_.dayTrans[du] = 1;
  }
}

void LaborProjection::readLaborSetup() {
  setCurrentLine(310);
  auto file = openFile<SystemDefinitions>(currentInstallation());
  defs_ = readDefinitions(file);
  const LaborTable a = readLaborTable(file, laborTableRecord(LaborTableId::A));
  const LaborTable b = readLaborTable(file, laborTableRecord(LaborTableId::B));
  const LaborTable c = readLaborTable(file, laborTableRecord(LaborTableId::C));
  file.close();
  staffing_ = std::make_unique<staffing::WeekStaffing>(defs_, a, b, c, volumes_);
}

void LaborProjection::readDayHours(int d) {
  setCurrentLine(500);
  auto file = openFile<HoursRecord>(currentInstallation());
  fixed_ = readHoursRecord(file, fixedHoursRecord(d));
  allDays_ = readHoursRecord(file, kAllDaysRecord);
  training_ = readHoursRecord(file, trainingHoursRecord(d));
  file.close();
  dayFixed_ = staffing::dayFixedHours(fixed_, allDays_, training_);
}

LaborProjection::DayFigures LaborProjection::dayFigures(int d) const {
  DayFigures f;
  // The people the labor tables put at each station in each hour.
  for (int k = 1; k <= staffing_->stations(); ++k) {
    std::array<int, 25> people{};
    for (int h = 1; h <= 24; ++h) {
      const auto hu = static_cast<size_t>(h);
      people[hu] = staffing_->people(d, h, k);
      const float counted = static_cast<float>(std::max(people[hu], 0));
      f.staff[hu] += counted;
      f.operatingHours += counted;
    }
    f.stationPeople.push_back(people);
  }
  // The fixed, all-days and training lines over the quarter hours, and their hours per hour.
  f.fixedChart = hours_chart::buildChart(hours_chart::dayLines(fixed_, allDays_, training_));
  const std::array<int, 25> quarters = hours_chart::quartersPerHour(f.fixedChart);
  for (int h = 1; h <= 24; ++h) {
    const auto hu = static_cast<size_t>(h);
    f.fixedHours[hu] = static_cast<float>(quarters[hu]) * 0.25f;
    f.staff[hu] += f.fixedHours[hu];
  }
  return f;
}

void LaborProjection::keepDayFigures(int d, const DayFigures& figures) {
  const auto du = static_cast<size_t>(d);
  const float crewRate = defs_.crewRate();
  const float mgr = mgrHours_[du];
  SummaryColumn& c = summary_.figures[du - 1];
  c[kOperatingHours] = figures.operatingHours;
  c[kFixedHours] = dayFixed_;
  c[kManagementHours] = mgr;
  c[kCrewHours] = figures.operatingHours - mgr + dayFixed_;
  c[kCrewRate] = crewRate;
  c[kCrewDollars] = c[kCrewHours] * crewRate;
  c[kSales] = volumes_.dayDollars[du];
  c[kLaborPercent] = staffing::laborPercent(staffing_->dayStaffHours(d), mgr, dayFixed_,
                                            volumes_.dayDollars[du], crewRate);
  c[kTransactions] = volumes_.dayTrans[du];
  summary_.labels[du - 1] = dayLabel(d);
  hourLabor_[du] = figures.staff;
}

void LaborProjection::saveWeek() {
  if (summaryOn_) saveSummary();
  writeBack();
}

void LaborProjection::writeBack() {
  setCurrentLine(700);
  // The days of the week are one save: a kill on the way leaves none of them changed.
  SaveSet save;
  ProjectionFile projection =
      openStagedFile<ProjectionDay>(save, currentInstallation());
  for (int n = 1; n <= 7; ++n) {
    const int d = lineWeekday_[static_cast<size_t>(n)];
    // A single day goes into the line that falls on that weekday, whatever weekday the week
    // begins on.
    if (d < firstDay_ || d > lastDay_) continue;
    ProjectionDay day = projection.read(projectionRecordNo(week_, n));
    for (int h = 1; h <= 24; ++h) {
      const auto du = static_cast<size_t>(d);
      const auto hu = static_cast<size_t>(h);
      day.setHourLabor(h, staffing::laborField(hourLabor_[du][hu]));
      day.setHourSales(h, staffing::salesField(volumes_.dollars[du][hu]));
    }
    projection.write(projectionRecordNo(week_, n), day);
  }
  projection.close();
  // Its list goes later: its folder is synced along with the next save or the common block.
  save.commit(SaveSet::Tidy::kLater);
}

}  // namespace kv
