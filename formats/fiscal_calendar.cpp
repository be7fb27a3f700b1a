/*
 * Turns a day number into its fiscal year, period and week: yearOf() finds where the year begins
 * and ends, then fiscalDayOf() counts the completed weeks since that start and maps them to a
 * period.
 */
#include "formats/fiscal_calendar.h"

#include <algorithm>
#include <cmath>

#include "common/dates.h"

namespace kv {

namespace {
constexpr int kFiscalYearDays = 364;

// The first day of the fiscal year that holds `day`, and the first day of the next one.
void yearOf(const StoreSettings& s, float day, float* start, float* next) {
  const long digits = s.fiscalYearStart;
  const int y = static_cast<int>(digits / 10000), m = static_cast<int>(digits / 100 % 100),
            d = static_cast<int>(digits % 100);
  if (digits == 0 || y < 1901 || y > 2083 || m < 1 || m > 12 || d < 1 || d > 31) {
    const int year = dates::yearOf(day);
    *start = dates::dayNumber(year, 1, 1);
    *next = dates::dayNumber(year + 1, 1, 1);
    return;
  }
  const float first = dates::dayNumber(y, m, d);
  // Rounding down, not toward zero, keeps days before the first day right: one day before it, -1 /
  // 364 becomes -1, so the year starts 364 days earlier and not after the day.
  const double years = std::floor((static_cast<double>(day) - first) / kFiscalYearDays);
  *start = static_cast<float>(first + years * kFiscalYearDays);
  *next = *start + kFiscalYearDays;
}
}  // namespace

FiscalDay fiscalDayOf(const StoreSettings& settings, float day) {
  FiscalDay f;
  float next = 0;
  yearOf(settings, day, &f.yearStart, &next);
  f.yearEnd = next - 1;
  const int weeks = static_cast<int>(std::lround(day - f.yearStart)) / 7;  // completed weeks
  f.week = weeks + 1;
  if (settings.calendar == FiscalCalendar::kFourFourFive) {
    // December 31 of a calendar year has 52 completed weeks: 52 / 13 = 4 is capped at 3, inQuarter
    // is 13, and the period stays 12.
    const int quarter = std::min(weeks / 13, 3);
    const int inQuarter = weeks - 13 * quarter;
    f.period = 3 * quarter + (inQuarter < 4 ? 1 : inQuarter < 8 ? 2 : 3);
  } else {
    // Likewise 52 / 4 = 13 is capped at 12, giving period 13.
    f.period = std::min(weeks / 4, 12) + 1;
  }
  return f;
}

}  // namespace kv
