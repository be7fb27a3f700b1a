/*
 * Turns hourly sales volumes into staff hours by looking up each hour in a labor table. The
 * WeekStaffing constructor settles the table and row of every hour of the week once, and people
 * and dayStaffHours read those stored indexes afterwards. Earned hours take the same path:
 * readEarnedLabor loads the set-up, then earnedDayHours passes one day's actual sales through
 * dayStaffHoursFor, which builds a week with that single day filled.
 */
#include "formats/labor_staffing.h"

#include <algorithm>
#include <filesystem>

#include "common/numbers.h"
#include "common/paths.h"
#include "formats/layout_file.h"

namespace kv::staffing {

// With measure "T" and limits 10, 20, 0, a volume of 15 fails row 1 and gets row 2. A volume of 25
// gets row 3, the empty row itself, so its people are whatever staff numbers that row stores.
int tableRow(const LaborTable& table, const std::string& volumeMeasure, float v) {
  const bool compares = volumeMeasure == "T" || volumeMeasure == "D";
  int r = 1;
  for (;;) {
    const int limit = table.rowLimit(r);
    if (limit < 1) return r;  // an empty row ends the usable part of the table
    if (!compares || v <= static_cast<float>(limit)) return r;
    ++r;
    if (r == kRows) return r;
  }
}

int stationCount(const SystemDefinitions& defs) {
  return std::clamp(defs.workStationCount(), 0, kWorkStations);
}

WeekStaffing::WeekStaffing(const SystemDefinitions& defs, const LaborTable& a, const LaborTable& b,
                           const LaborTable& c, const WeekVolumes& volumes)
    : tables_{a, b, c}, stations_(stationCount(defs)) {
  const std::string measure = defs.volumeMeasure();
  // Must be filled before the loop below, which finds each hour's row through table(h).
  for (int h = 1; h <= kHours; ++h) hourTable_[static_cast<size_t>(h)] = defs.tableForHour(h);
  for (int d = 1; d <= kDays; ++d) {
    for (int h = 1; h <= kHours; ++h) {
      const auto du = static_cast<size_t>(d);
      const auto hu = static_cast<size_t>(h);
      const float v = measure == "T" ? volumes.trans[du][hu] : volumes.dollars[du][hu];
      hourRow_[du][hu] = tableRow(tableOf(table(h)), measure, v);
    }
  }
}

const LaborTable& WeekStaffing::tableOf(LaborTableId id) const {
  return tables_[static_cast<size_t>(id)];
}

int WeekStaffing::people(int d, int h, int k) const {
  return tableOf(table(h)).staff(row(d, h), k);
}

float WeekStaffing::dayStaffHours(int d) const {
  float sum = 0;
  for (int h = 1; h <= kHours; ++h)
    for (int k = 1; k <= stations_; ++k) sum += static_cast<float>(people(d, h, k));
  return sum;
}

float dayStaffHoursFor(const SystemDefinitions& defs, const LaborTable& a, const LaborTable& b,
                       const LaborTable& c, int d, const std::array<float, kHours + 1>& dollars,
                       const std::array<float, kHours + 1>& trans) {
  WeekVolumes v;
  const auto du = static_cast<size_t>(d);
  v.dollars[du] = dollars;
  v.trans[du] = trans;
  return WeekStaffing(defs, a, b, c, v).dayStaffHours(d);
}

EarnedLabor readEarnedLabor(const Installation& inst) {
  EarnedLabor e;
  std::error_code ec;
  // Tested before opening so that a missing file is not made; a failing test reads as missing
  // instead of throwing.
  if (!std::filesystem::exists(paths::resolve(layoutFileName(systemDefinitionsLayout(), inst)), ec))
    return e;
  LayoutFile f = openLayoutFile(systemDefinitionsLayout(), inst);
  e.defs = readDefinitions(f);
  e.a = readLaborTable(f, laborTableRecord(LaborTableId::A));
  e.b = readLaborTable(f, laborTableRecord(LaborTableId::B));
  e.c = readLaborTable(f, laborTableRecord(LaborTableId::C));
  // Set before the fixed hours are looked at: a store without that file is still known and its
  // fixed hours stay 0.
  e.known = true;
  if (std::filesystem::exists(paths::resolve(layoutFileName(fixedHoursLayout(), inst)), ec)) {
    LayoutFile hours = openLayoutFile(fixedHoursLayout(), inst);
    const HoursRecord allDays = readHoursRecord(hours, fixedHoursRecord(8));
    for (int d = 1; d <= kDays; ++d)
      e.fixedHours[static_cast<size_t>(d)] = dayFixedHours(
          readHoursRecord(hours, fixedHoursRecord(d)), allDays,
          readHoursRecord(hours, trainingHoursRecord(d)));
  }
  return e;
}

double earnedDayHours(const EarnedLabor& e, int weekday, const HourlyVolumes& hours) {
  std::array<float, kHours + 1> dollars{}, trans{};
  for (int h = 1; h <= kHours; ++h) {
    dollars[static_cast<size_t>(h)] = hours.dollars(h);
    trans[static_cast<size_t>(h)] = static_cast<float>(hours.trans(h));
  }
  return dayStaffHoursFor(e.defs, e.a, e.b, e.c, weekday, dollars, trans) +
         e.fixedHours[static_cast<size_t>(weekday)];
}

float laborPercent(float staffHours, float mgrHours, float fixedHours, float dayDollars,
                   float crewRate) {
  // dayDollars must not be 0. For example (50 - 8 + 6) / 1200 x 5 x 100 gives 20 percent.
  return (staffHours - mgrHours + fixedHours) / dayDollars * crewRate * 100.0f;
}

float dayFixedHours(const HoursRecord& fixed, const HoursRecord& allDays,
                    const HoursRecord& training) {
  return fixed.laborWholePeople() + allDays.laborWholePeople() + training.laborWholePeople();
}

int laborField(float labor) {
  if (labor < 1) return 0;
  // Widened first so the product is not rounded to single precision: 1.25 hours gives 125.
  return cint(static_cast<double>(labor) * 100);
}

float salesField(float dollars) {
  return dollars < 1 ? 0.0f : dollars;
}

}  // namespace kv::staffing
