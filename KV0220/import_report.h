// The import report: per day imported or refused, the checks, guests, net sales, tax, tenders,
// discounts, drive-through share, sales by hour, every name the mapping does not send anywhere
// with its total, and the checks whose payments do not balance.
#pragma once

#include <string>
#include <vector>

#include "KV0220/sales_import.h"

namespace kv {

class Report;

/// Prints the report of the days on `report` (which is started here and not ended); the sales
/// by hour run from the day-start hour.
void printImportReport(Report& report, const std::string& storeLine,
                       const std::vector<DayResult>& days, int dayStartHour);

/// The one-line summary of a day, for the nightly job's output and the import screen.
std::string daySummary(const DayResult& day);

/// MM/DD/YY of a day number.
std::string dateText(float day);

}  // namespace kv
