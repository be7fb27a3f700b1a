/*
 * Runs fiscalDayOf() on days at either side of period, quarter and year boundaries for both
 * calendars, with and without a first day, and then checks the bounds of one fiscal year.
 */
#include "formats/fiscal_calendar.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace kv {
namespace {

// January 28 is 27 days after the start, and 27 / 7 = 3 completed weeks make it week 4 of period
// 1; one day more completes the fourth week and opens period 2.
TEST(FiscalCalendar, PeriodsAndWeeksOfBothCalendars) {
  static const struct {
    FiscalCalendar calendar;
    // Digits YYYYMMDD, or 0 for no first day.
    long firstDay;
    int y, m, d;
    int period, week;
  } cases[] = {
      // 13 periods of 4 weeks from Friday 01/01/2027.
      {FiscalCalendar::kThirteenPeriods, 20270101, 2027, 1, 1, 1, 1},
      {FiscalCalendar::kThirteenPeriods, 20270101, 2027, 1, 28, 1, 4},
      {FiscalCalendar::kThirteenPeriods, 20270101, 2027, 1, 29, 2, 5},
      {FiscalCalendar::kThirteenPeriods, 20270101, 2027, 12, 30, 13, 52},
      {FiscalCalendar::kThirteenPeriods, 20270101, 2027, 12, 31, 1, 1},  // the next year, 364 days on
      {FiscalCalendar::kThirteenPeriods, 20270101, 2026, 12, 31, 13, 52},  // the year before
      // 4-4-5 quarters.
      {FiscalCalendar::kFourFourFive, 20270101, 2027, 2, 25, 2, 8},
      {FiscalCalendar::kFourFourFive, 20270101, 2027, 2, 26, 3, 9},
      {FiscalCalendar::kFourFourFive, 20270101, 2027, 4, 1, 3, 13},
      {FiscalCalendar::kFourFourFive, 20270101, 2027, 4, 2, 4, 14},
      {FiscalCalendar::kFourFourFive, 20270101, 2027, 12, 30, 12, 52},
      // No first day: the calendar year, its last day or two in the last period.
      {FiscalCalendar::kThirteenPeriods, 0, 2027, 12, 31, 13, 53},
      {FiscalCalendar::kFourFourFive, 0, 2028, 12, 31, 12, 53},
  };
  // In the 4-4-5 rows, February 26 has 56 / 7 = 8 completed weeks, which opens the five-week third
  // period; that runs through April 1.
  for (const auto& c : cases) {
    StoreSettings s;
    s.calendar = c.calendar;
    s.fiscalYearStart = c.firstDay;
    const FiscalDay f = fiscalDayOf(s, dates::dayNumber(c.y, c.m, c.d));
    EXPECT_EQ(f.period, c.period) << c.y << "-" << c.m << "-" << c.d << " from " << c.firstDay;
    EXPECT_EQ(f.week, c.week) << c.y << "-" << c.m << "-" << c.d << " from " << c.firstDay;
  }
  // The calendar is left at its default, since the bounds of the year do not depend on it.
  StoreSettings s;
  s.fiscalYearStart = 20270101;
  const FiscalDay f = fiscalDayOf(s, dates::dayNumber(2027, 6, 1));
  EXPECT_EQ(f.yearStart, dates::dayNumber(2027, 1, 1));
  EXPECT_EQ(f.yearEnd, dates::dayNumber(2027, 12, 30));
}

}  // namespace
}  // namespace kv
