// The consolidated weekly report of the chain: every store's line for its own payroll week
// that holds a date, and the chain's totals, ranked by the figure asked. Printed through the
// report writer, written as CSV, and as one self-contained HTML page with its charts as
// inline SVG (nothing fetched, no script).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/kvchain/chain_db.h"

namespace kv {
class Report;
}

namespace kv::chain {

enum class Rank { kLabor, kFoodCost, kProjection };

/// "labor", "foodcost", "projection"; nullopt for any other word.
std::optional<Rank> rankOfName(const std::string& name);

/// One store's week (or the chain's totals). A figure the store's files do not give is empty.
struct WeekLine {
  std::string storeCode, storeName, weekStart;
  int days = 0;
  double netSales = 0, projectedSales = 0;
  std::optional<double> projectionErrorPct, scheduledHours, earnedHours, hoursOverEarned,
      laborDollars, laborPct, foodCostPct, theoreticalFoodCostPct, foodCostVariancePct,
      purchases;
};

struct ChainWeek {
  std::string date;  // the day asked for, ISO
  Rank rank = Rank::kLabor;
  std::vector<WeekLine> stores;  // ranked: the worst first
  WeekLine total;
};

/// The week of every store whose payroll week holds `isoDate`, ranked by `rank` (stores
/// without the figure last, by store code).
ChainWeek readChainWeek(ChainDb& db, const std::string& isoDate, Rank rank);

/// The report's lines on `report` (one heading per page, the totals last).
void printChainWeek(Report& report, const ChainWeek& week);

/// The week as CSV: a header line, one line per store, the chain's line last (code "CHAIN").
std::string chainWeekCsv(const ChainWeek& week);

/// The week as one HTML page with its table and inline SVG charts.
std::string chainWeekHtml(const ChainWeek& week);

}  // namespace kv::chain
