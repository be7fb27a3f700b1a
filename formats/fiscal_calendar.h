// The store's fiscal calendar, which numbers the periods and weeks of the daily financial file:
// 13 periods of 4 weeks, or four quarters of 4, 4 and 5 weeks, from a first day of the fiscal
// year (a year of 52 weeks, so the next one begins 364 days later). Without a first day the
// fiscal year is the calendar year from January 1, its last day or two counted in the last
// period.
#pragma once

#include "formats/store_settings.h"

namespace kv {

struct FiscalDay {
  float yearStart = 0;  // day number of the first day of the day's fiscal year
  float yearEnd = 0;    // of its last day
  int period = 1;       // 1..13, or 1..12 for 4-4-5
  int week = 1;         // 1..52 (53 for the last days of a calendar year)
};

/// The fiscal year, period and week of a day (a day number).
FiscalDay fiscalDayOf(const StoreSettings& settings, float day);

}  // namespace kv
