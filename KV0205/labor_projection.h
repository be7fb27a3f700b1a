// The labor projection: one week of the store's sales projection turned into a labor
// schedule. The manager picks a projection week and a weekday (or the whole week); the
// program plans the food prep and enters its labor in the fixed hours, staffs every hour
// from the labor tables, prints the prep schedule, a day page and a fixed and training page
// per day and the labor summary sheet, keeps the summary and history files, and writes the
// hourly sales and labor back into the weekly projection.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "KV0205/hours_chart.h"
#include "KV0205/prep_plan.h"
#include "formats/labor_staffing.h"
#include "common/program.h"
#include "common/report.h"
#include "common/run_error.h"
#include "formats/labor.h"
#include "formats/prep.h"

namespace kv {

class LaborProjection : public Program {
 public:
  void run() override;

 private:
  // Start and selections (selections.cpp).
  void startUp();
  /// Returns the chosen week 1..4, or 0 for the exit.
  int chooseWeek();
  /// Sets the day range and the summary switch; false for the exit.
  bool chooseDay();
  void showProcessing();
  /// The set-up characters of "prtset1" or "prtrset1" (created empty when missing).
  std::string printerSetup(const std::string& fileName);
  [[noreturn]] void exitWithPrinterReset();
  [[noreturn]] void abortRun();

  /// A day's staffing as its pages print it and the week saves it: worked out once from the
  /// labor tables and the fixed hours, then only read.
  struct DayFigures {
    std::vector<std::array<int, 25>> stationPeople;  // station k at [k - 1], hour h at [h]
    std::vector<hours_chart::ChartRow> fixedChart;   // the fixed and training lines' chart
    std::array<float, 25> fixedHours{};  // the hours of that chart in each hour
    std::array<float, 25> staff{};       // the people at the stations and the fixed hours
    float operatingHours = 0;            // the people at the stations over the day
  };

  // The week's figures (week_figures.cpp).
  void loadWeek();
  void readLaborSetup();
  /// The day's fixed, all-days and training records.
  void readDayHours(int d);
  /// The staffing of weekday d (after readDayHours).
  DayFigures dayFigures(int d) const;
  /// The day's summary column and its hourly labor for the week's save.
  void keepDayFigures(int d, const DayFigures& figures);
  /// The save of the run, once its report is delivered: the summary and the labor history
  /// (when the summary sheet printed), and the hourly sales and labor in the weekly projection.
  void saveWeek();
  void writeBack();

  // Printed pages (day_pages.cpp, hours_page.cpp): they print the figures and change nothing.
  void printHeading(const std::string& title, const std::string& titleLine, int d, bool dayPage);
  void printDayPage(int d, const DayFigures& figures);
  void printHourBlock(const std::string& label, const std::array<float, 25>& values);
  void printStationCharts(const DayFigures& figures);
  void printHoursPage(int d, const DayFigures& figures);
  void printHoursLists();
  void printStaffBlock(const DayFigures& figures);
  std::string hourIndexRow(const std::string& mask) const;

  // Food prep schedule (prep_schedule.cpp).
  void prepSchedule();
  void printPrepPage(const std::vector<prep_plan::TaskPlan>& plans,
                     const std::vector<std::string>& notices);
  void writePrepLines(const std::vector<prep_plan::TaskPlan>& plans);

  // Labor summary (labor_summary.cpp).
  /// Whether the summary file holds today's figures of the other days (single-day runs).
  bool summaryAvailable();
  void formWeekColumn();
  void printSummary();
  /// The summary file and the history lines of the days (the save step).
  void saveSummary();

  /// The day label: weekday name padded to 9, ", ", the date text.
  std::string dayLabel(int d) const;

  Report report_;  // the whole run prints as one report

  // Values of the run.
  int dayStartHour_ = 1;
  std::array<int, 24> hourOrder_{};  // printed hour order
  // The hour index rows already formatted (every page heads its blocks with one), each with
  // the hour order and the mask it was made from.
  struct IndexRow {
    std::array<int, 24> order;
    std::string mask;
    std::string row;
  };
  mutable std::vector<IndexRow> indexRows_;
  std::string tablesNote_;  // what the labor standards calculation just rebuilt, when it handed over
  std::string companyName_;
  bool dayFirst_ = false;
  int week_ = 1;
  int firstDay_ = 1, lastDay_ = 7;
  bool summaryOn_ = false;
  std::string today_;  // the system date text of the run

  // The week.
  std::array<int, 8> lineWeekday_{};  // weekday of line n (its position when undefined)
  staffing::DayValues mgrHours_{};
  std::array<std::string, 8> dateText_;
  staffing::WeekVolumes volumes_;
  SystemDefinitions defs_;
  std::unique_ptr<staffing::WeekStaffing> staffing_;
  staffing::HourGrid hourLabor_{};

  // The day being printed.
  HoursRecord fixed_, allDays_, training_;
  float dayFixed_ = 0;

  // The summary sheet: column d = weekday d, column 8 = the week.
  LaborSummary summary_;
};

}  // namespace kv
