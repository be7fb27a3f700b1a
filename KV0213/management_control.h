// The management projection and control forms: the manager picks a week of the projection
// and one weekday of it, or the whole week, and gets the daily control form of each chosen
// day on the printer. There is no screen editing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "KV0213/control_form.h"
#include "common/program.h"
#include "common/report.h"
#include "formats/projection.h"

namespace kv {

class ManagementControl : public Program {
 public:
  void run() override;

  /// A line of the week menu: " 1.  FRI  12/22/89   THU  12/28/89", with "N/A" for a day
  /// that is not defined and its date as stored ("00/00/00" for an empty record).
  static std::string weekMenuLine(int week, const ProjectionDay& first, const ProjectionDay& last,
                                  const std::string& optionFlags);

  /// DayDate: the date as MM/DD/YY of each weekday [weekday - 1] within the seven days from
  /// `weekStartDay`; every date "00/00/00" when the week's first day is not defined (0).
  static std::array<std::string, 7> dayDates(float weekStartDay);

 private:
  void loadStore();
  /// Returns the week 1..4 chosen; F1 or the exit line leave for the main menu.
  int chooseWeek();
  /// Returns the weekdays to print, in order; F1 or the exit line leave for the main menu.
  std::vector<int> chooseDays();
  void prepareForms();
  void printForm(int weekday);
  /// The quantities of slots 1..48 for `weekday`, from the fryer averages.
  std::array<SlotQuantities, 48> quantitiesFor(int weekday);

  Report report_;
  int formWeek_ = 0;
  float weekStartDay_ = 0;
  std::array<std::string, 7> dayDate_{};
  // AvgTrans by [weekday - 1][hour - 1], with the day total as hour 25.
  std::array<std::array<float, 25>, 7> avgTrans_{};
  // The fryer averages of the 48 half hours, read at the first form: the same for every day.
  std::vector<FryerSlot> fryerSlots_;
};

}  // namespace kv
