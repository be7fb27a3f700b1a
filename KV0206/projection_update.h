// The projection update: the manager keeps four weeks of daily projections here. New weeks
// begin on the store's payroll decode weekday and take their average volumes and hourly shape
// from the volume history; a week's screen takes the manager hours and a new beginning date;
// a day's hourly averages can be edited, and their new total becomes the day's projection
// (and, on request, the store's history for that weekday).
#pragma once

#include <array>
#include <string>

#include "common/date_entry.h"
#include "common/form.h"
#include "common/grid.h"
#include "common/program.h"
#include "formats/projection.h"

namespace kv {

class ProjectionUpdate : public Program {
 public:
  ProjectionUpdate();
  void run() override;

  /// One day line of the week on screen.
  struct WeekLine {
    int month = 0, day = 0, year = 0;  // year as the two-digit year the file keeps
    float dayNumber = 0;               // 0 when the line's date is undefined
    float avg = 0, proj = 0;           // in the store's volume measure
    float mgr = 0;                     // manager hours as entered
  };

 private:
  // Start and week list.
  void readStoreSettings();
  void showWeekList();
  [[noreturn]] void payrollNotSet();
  void sayHistoryDamaged(const std::array<bool, 7>& damaged);

  // New weeks and the week screen.
  bool makeNewWeek();
  float nextBeginningDate();
  void showNextBeginningDate(float b);
  void refuseHistoryTheWeekCannotHold() const;
  void buildWeekLines(float b);
  void showRebuiltLines();
  void loadWeek(int week);
  void saveWeek(int week);
  /// The seven lines in memory written over week `week` of `file`.
  void writeWeekLines(ProjectionFile& file, int week) const;
  /// Day `n`'s record with the date, AVG, PROJ and MGR of line n.
  ProjectionDay withWeekLine(ProjectionDay d, int n) const;
  /// Whether writing the lines as week `week` would change any byte of `file`.
  bool weekLinesChange(ProjectionFile& file, int week) const;
  void weekScreen(int week);
  void paintWeek();
  void enterManagerHours();
  FormStep takeManagerHours(int line, const Answer& answer);
  void changeBeginningDate();
  /// Returns the line 1..7 whose averages to open, or 0 to go back to the week prompt.
  int pickDay();
  /// A new beginning date, typed on `row` after its prompt.
  EnteredDate enterBeginningDate(int row) const;

  // Daily averages.
  void dailyAverages(int week, int line, int weekday);
  void drawDay();
  void showTotalsLine();
  void editHours();
  FormStep takeHourDollars(const Grid& grid, int hour, const Answer& answer);
  FormStep takeHourTrans(const Grid& grid, int hour, const Answer& answer);
  void editDailyTotals();
  /// The dollar total (at column 19) or the transaction total (at column 50) of the day.
  FormStep takeScalingTotal(const Answer& answer, int col, const char* mask, float total);
  FormStep takeAverageCheck(const Answer& answer);
  /// Whether scaling every hour's transactions by `transRatio` keeps them in their fields.
  bool scaleFits(float transRatio) const;
  void scaleDay(float dollarsRatio, float transRatio);
  void sumDay();
  void leaveDailyAverages(int week, int line, int weekday);

  std::string storeTitle() const;

  // Values prepared at start for the whole run.
  char volumeMeasure_ = ' ';
  std::array<double, 7> historyTotal_{};
  int payrollDay_ = 0;
  bool dayFirstDates_ = false;
  ProjectionFile projection_;

  // The week in memory.
  std::array<WeekLine, 7> lines_{};
  bool newWeekBuilt_ = false;

  // The open day of the daily averages screen.
  HourlyVolumes dayRecord_;
  std::array<float, 24> hourDollars_{};
  std::array<float, 24> hourTrans_{};
  float dayDollars_ = 0;
  float dayTrans_ = 0;
  int dayWeekday_ = 1;
};

}  // namespace kv
