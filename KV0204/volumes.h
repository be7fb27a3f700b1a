// Projected daily volumes and item sales of the order projection. Volumes are carried in
// hundreds (100 dollars, or 100 transactions when the store projects transactions), because a
// sales item's mix is what it sells per 100 units of volume.
//
// A day of the span takes its volume from the averages file, counting on record by record from
// the averages record of the beginning date (in weekday order within a week, so a span begun
// on a Wednesday takes its Friday from the next week's Friday record). Days beyond the four
// projection weeks take the store's standing volume history for their weekday, and so do days
// whose averages total 0.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "formats/projection.h"
#include "formats/sales.h"

namespace kv {

/// The averages record of a span's first day when the beginning date is not in the weekly
/// projection file: beyond the four weeks, so every day takes the volume history.
inline constexpr long kNoAveragesRecord = 50;

/// Where the beginning date stands in the weekly projection file.
struct BeginningRecord {
  long avgBase = kNoAveragesRecord;  // averages record of the beginning date
  bool found = false;                // the date is one of records 1..28
};

/// The last of records 1..28 whose date equals `beginDay` (month, day and two-digit year as
/// numbers) gives avgBase = 7 x its 0-based week + the date's weekday.
BeginningRecord locateBeginningDate(ProjectionFile& projection, float beginDay);

/// History daily volume of weekday 1..7 at [weekday - 1], in hundreds.
std::array<double, 7> historyVolumes(HistoryFile& history, char volumeBasis);

struct SpanVolumes {
  std::vector<double> day;  // [i] = volume of day i of the span, in hundreds
  double total = 0;
  bool usedHistory = false;  // some day's averages record lay beyond the averages file
};

/// The volume of each of `spanDays` days from `beginDay`: averages record avgBase + i when it
/// is one of records 1..28 and in the file (its total / 100, or the history when that is 0 or
/// less), the history of the day's weekday otherwise.
SpanVolumes spanVolumes(AveragesFile& averages, const std::array<double, 7>& history, long avgBase,
                        float beginDay, int spanDays, char volumeBasis);

/// Whether a sales item of class code `menu` counts for the menu list ("*" counts all).
bool menuSelected(const std::string& menuList, char menu);

/// Projected sales of each sales item over the span: the sum over the days of the item's mix
/// for the day's weekday x the day's volume (the product in double, the sum kept in single).
std::vector<float> projectedSales(const std::vector<SalesMixItem>& items, const SpanVolumes& span,
                                  float beginDay, const std::string& menuList);

}  // namespace kv
