// The recomputation on request of the volume history and the sales items' product mix from the
// actual sales the import has filled: each weekday of the history becomes the average, hour by
// hour, of that weekday's days in the last N weeks of actual hours (N the store setting; days
// flagged unusual left out), and each sales item's mix of a weekday becomes its units sold per
// 100 units of day volume over the same days (the store's volume measure: transactions or
// dollars). A weekday without such days keeps what it had.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/installation.h"
#include "formats/projection.h"

namespace kv {

class Report;

struct Recomputation {
  float lastDay = 0;                   // the latest day imported
  int weeks = 0;                       // N
  std::array<int, 7> daysUsed{};       // [weekday - 1]: days averaged
  std::vector<HourlyVolumes> before, after;  // the 7 history records, weekday 1 = Friday
  struct Mix {
    int item;          // sales item record
    std::string name;  // its description
    std::array<float, 7> before, after;
  };
  std::vector<Mix> mixes;  // every sales item
  bool transactions = false;  // the store's volume measure
};

/// What the recomputation would give, from the files as they stand.
Recomputation recompute(const Installation& inst);
/// Prints the history's weekdays and every mix that changes, before and after (the report is
/// started here and not ended).
void printRecomputation(Report& report, const Recomputation& r);
/// Writes the new history and mix (one save).
void writeRecomputation(const Installation& inst, const Recomputation& r);

}  // namespace kv
