// The figures of the cost and accuracy reports, worked out from the store's files and given
// back as values (the reports print them, the chain and the CSV take them as they are):
//   - actual against theoretical food cost between two closed full counts;
//   - projection against actual sales, per day and hour;
//   - scheduled against earned labor for the same days.
// Counting units throughout for stock, dollars for costs; the suite holds no clocked hours,
// so labor is "scheduled" (the labor projection) and "earned" (the labor tables applied to
// what was sold).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/installation.h"

namespace kv::cost {

// ---- Actual against theoretical food cost --------------------------------------------------

struct FoodCostLine {
  long item = 0;
  std::string description, category, countingUnit;
  double begin = 0, received = 0, transferIn = 0, transferOut = 0, waste = 0, end = 0;
  double actual = 0;       // begin + received + in - out - end (waste is within it)
  double theoretical = 0;  // the period's item sales through the recipes
  double costPerUnit = 0;  // the item's cost per counting unit
  double varianceUnits() const { return actual - theoretical; }
  double varianceDollars() const { return varianceUnits() * costPerUnit; }
  /// The variance without the recorded waste: what nothing explains.
  double unexplainedDollars() const { return (varianceUnits() - waste) * costPerUnit; }
  /// Percent of the theoretical usage; 0 without theoretical usage.
  double variancePercent() const;
};

struct CategoryTotal {
  std::string category;
  double actualCost = 0, theoreticalCost = 0, wasteCost = 0;
};

struct FoodCostPeriod {
  int fromCount = 0, toCount = 0;
  long firstDay = 0, lastDay = 0;  // YYYYMMDD, the days the period's sales cover
  std::vector<FoodCostLine> lines;       // counted items with a theoretical usage
  std::vector<FoodCostLine> noTheoretical;  // counted, but nothing sold used them
  std::vector<FoodCostLine> notCounted;     // sold through a recipe, not counted (or missing)
  std::vector<CategoryTotal> categories;
  double netSales = 0;  // of the imported days of the period
  int salesDays = 0;
  double actualCost = 0, theoreticalCost = 0, wasteCost = 0;
  double actualPercent() const { return netSales > 0 ? 100 * actualCost / netSales : 0; }
  double theoreticalPercent() const { return netSales > 0 ? 100 * theoreticalCost / netSales : 0; }
};

/// The closed full counts of the count history (not reopened), as (count number, last day
/// YYYYMMDD), oldest first: any two make a period, the last two are proposed.
std::vector<std::pair<int, long>> closedFullCounts(const Installation& inst);

/// The period after count `fromCount` up to count `toCount`. Lines sorted by category, then
/// item; sortByVariance: by the dollar variance, largest loss first.
FoodCostPeriod foodCost(const Installation& inst, int fromCount, int toCount,
                        bool sortByVariance = false);

// ---- Projection against actual sales, scheduled against earned labor ------------------------

struct DayAccuracy {
  long day = 0;  // YYYYMMDD
  int weekday = 0;  // 1 = Friday .. 7 = Thursday
  bool hasActual = false;
  std::array<double, 25> projected{}, actual{};  // dollars per hour [1..24]
  double projectedDay = 0, actualDay = 0;
  double scheduledHours = 0, earnedHours = 0;
  double error() const { return projectedDay - actualDay; }
  double absPercentError() const;
  double scheduledLaborPercent = 0, earnedLaborPercent = 0;  // of the actual sales
};

struct AccuracyWeeks {
  std::vector<DayAccuracy> days;  // the projection's days, oldest first
  double meanAbsPercentError = 0;  // over the days with actuals
  double biasPercent = 0;          // (projected - actual) / actual of those days; > 0: high
  std::array<double, 25> hourAbsError{};  // summed over the days, per hour index
  double crewRate = 0;
};

/// The projected days from `firstDay` to `lastDay` (YYYYMMDD), of the four projection weeks
/// and of the projection history (the weeks dropped since), each with the imported actuals,
/// scheduled and earned hours.
AccuracyWeeks accuracy(const Installation& inst, long firstDay, long lastDay);

}  // namespace kv::cost
