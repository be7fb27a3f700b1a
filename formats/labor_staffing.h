// The staffing of a projection week: every hour of every weekday mapped to the labor table
// that covers it and to the table row that covers the hour's projected volume, the people
// that row puts at each work station, the day's staff hours and labor percent, and the
// hourly labor of the fixed and training lines counted in quarter hours.
//
// Indexes as the files keep them: weekday d 1..7 (1 = Friday), hour index h 1..24, station
// k 1..6, table row r 1..20. Everything is computed in single precision.
#pragma once

#include <array>
#include <string>

#include "common/installation.h"
#include "formats/labor.h"
#include "formats/projection.h"

namespace kv::staffing {

inline constexpr int kDays = 7;
inline constexpr int kHours = 24;
/// Rows of a table the projection looks at; past row 19 the look-up stops at row 20.
inline constexpr int kRows = kEditedTableRows;

/// Per weekday and hour, [d][h] with index 0 unused.
using HourGrid = std::array<std::array<float, kHours + 1>, kDays + 1>;
using DayValues = std::array<float, kDays + 1>;

/// The week's projected hourly sales: dollars and transactions, with their day totals (a day
/// total of 0 is taken as 1, so a day's labor cost is never divided by nothing).
struct WeekVolumes {
  HourGrid dollars{};
  HourGrid trans{};
  DayValues dayDollars{};
  DayValues dayTrans{};
};

/// The row of `table` that covers volume v. An empty row (RowLimit below 1) ends the table;
/// a volume above the limit of rows 1..19 gets row 20 whatever its limit. With a volume
/// measure other than "T" or "D" rows are not compared: row 1, or the first empty row.
int tableRow(const LaborTable& table, const std::string& volumeMeasure, float v);

/// Work stations staffed: the stored count brought into 0..6.
int stationCount(const SystemDefinitions& defs);

/// The labor set-up of a run with the row of every hour of the week.
class WeekStaffing {
 public:
  WeekStaffing(const SystemDefinitions& defs, const LaborTable& a, const LaborTable& b,
               const LaborTable& c, const WeekVolumes& volumes);

  LaborTableId table(int h) const { return hourTable_[static_cast<size_t>(h)]; }
  int row(int d, int h) const { return hourRow_[static_cast<size_t>(d)][static_cast<size_t>(h)]; }
  /// People at station k in hour h of weekday d.
  int people(int d, int h, int k) const;
  /// The sum over the hours and the staffed stations of people(d, h, k).
  float dayStaffHours(int d) const;
  int stations() const { return stations_; }

 private:
  const LaborTable& tableOf(LaborTableId id) const;

  std::array<LaborTable, 3> tables_;
  int stations_;
  std::array<LaborTableId, kHours + 1> hourTable_{};
  std::array<std::array<int, kHours + 1>, kDays + 1> hourRow_{};
};

/// The staff hours the labor tables give one day of weekday d (1..7) for its hourly volumes
/// (hour h's dollars and transactions at [h], 1..24): the projection's staffing applied to
/// what was sold, the day's earned staff hours.
float dayStaffHoursFor(const SystemDefinitions& defs, const LaborTable& a, const LaborTable& b,
                       const LaborTable& c, int d, const std::array<float, kHours + 1>& dollars,
                       const std::array<float, kHours + 1>& trans);

/// What a store's labor set-up earns for what it sold: the tables A, B, C with the system
/// definitions, and each weekday's fixed and training hours ([weekday], 1..7).
struct EarnedLabor {
  bool known = false;  // false when the store has no system definitions file
  SystemDefinitions defs;
  LaborTable a, b, c;
  std::array<float, kDays + 1> fixedHours{};
};

/// The store's set-up, read from its system definitions and fixed hours files (neither is
/// made when missing).
EarnedLabor readEarnedLabor(const Installation& inst);

/// The hours a day of weekday d earned: the staffing the labor tables give its actual hourly
/// volumes (dayStaffHoursFor) and the weekday's fixed and training hours.
double earnedDayHours(const EarnedLabor& labor, int weekday, const HourlyVolumes& hours);

/// (staff hours - management hours + fixed hours) / day dollars x crew rate x 100.
float laborPercent(float staffHours, float mgrHours, float fixedHours, float dayDollars,
                   float crewRate);

/// The fixed and training labor of a day: the lines of the weekday's fixed record, the
/// all-days record and the weekday's training record, each (hours + minutes / 60) x people
/// taken to the nearest whole number.
float dayFixedHours(const HoursRecord& fixed, const HoursRecord& allDays,
                    const HoursRecord& training);

/// The hourly labor field of the weekly projection for `labor` hours: under 1 hour counts 0,
/// else the nearest whole number of labor x 100.
int laborField(float labor);
/// The hourly sales field: under 1 dollar counts 0.
float salesField(float dollars);

}  // namespace kv::staffing
