// The cost and accuracy reports as the printer gets them (132 columns, compressed print) and
// as CSV: each prints the figures formats/cost_reports worked out, with its charts as bars of
// block characters, which the printed-reports viewer and the PDF show as they are.
#pragma once

#include <string>

#include "formats/cost_reports.h"

namespace kv {
class Report;
}

namespace kv::cost {

/// The heading's store line: "STORE 001 MAPLE AVENUE".
struct ReportStore {
  std::string storeNo, name;
};

void printFoodCost(Report& report, const ReportStore& store, const FoodCostPeriod& p);
void printAccuracy(Report& report, const ReportStore& store, const AccuracyWeeks& w);
void printLabor(Report& report, const ReportStore& store, const AccuracyWeeks& w);

std::string foodCostCsv(const FoodCostPeriod& p);
std::string accuracyCsv(const AccuracyWeeks& w);

/// A bar of `width` cells for `value` of `largest` (full blocks, a half block for the rest).
std::string textBar(double value, double largest, int width);

}  // namespace kv::cost
