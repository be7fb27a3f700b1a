// The arithmetic of the labor standards calculation: from the product mix and the work-station
// standards to the labor per transaction of every station and weekday, the volume step of a
// weekday's table, and the 22 rows of transactions per hour against people per station.
//
// Everything is in single precision, as the tables have always been computed: the lightest
// station's people fall on exact halves at every row, so the bits of each step decide them.
#pragma once

#include <array>
#include <cmath>

#include "formats/labor.h"

namespace kv::standards {

inline constexpr int kDays = 7;
inline constexpr int kStations = kWorkStations;
inline constexpr int kRows = kTableRows;

/// S(k, d): labor per transaction at station k on weekday d, as at[k - 1][d - 1]. Seconds
/// while the product mix is summed, hours per transaction after toHoursPerTransaction().
struct StationDays {
  std::array<std::array<float, kDays>, kStations> at{};
  float& operator()(int k, int d) { return at[static_cast<size_t>(k - 1)][static_cast<size_t>(d - 1)]; }
  float operator()(int k, int d) const {
    return at[static_cast<size_t>(k - 1)][static_cast<size_t>(d - 1)];
  }
};

/// One sales item's share: S(k, d) += mix(d) x seconds(k) / 100, the mix being units per 100
/// transactions of weekday d and seconds the work of one unit at station k.
inline void addItem(StationDays& s, const std::array<float, kDays>& mix,
                    const std::array<int, kStations>& seconds) {
  for (int k = 1; k <= kStations; ++k)
    for (int d = 1; d <= kDays; ++d)
      s(k, d) = s(k, d) + mix[static_cast<size_t>(d - 1)] *
                              static_cast<float>(seconds[static_cast<size_t>(k - 1)]) / 100.0f;
}

/// Adds the seconds every transaction costs at each station, divides by the efficiency and
/// turns seconds into hours per transaction.
inline void toHoursPerTransaction(StationDays& s, const LaborStandards& st) {
  for (int d = 1; d <= kDays; ++d)
    for (int k = 1; k <= kStations; ++k) {
      const float w = st.stations[static_cast<size_t>(k - 1)].seconds;
      s(k, d) = (s(k, d) + w) / st.efficiency;
      s(k, d) = s(k, d) / 3600.0f;
    }
}

/// The drive-through level in all transactions an hour: the station's drive-through
/// transactions per hour divided by the drive-through share of the register rings, whole part.
/// A share of 0 (rings without any drive-through transactions) cannot be divided by; the level
/// is then taken as it stands, as when there is no register history.
inline float driveThroughLevel(float stationSeconds, float ratio) {
  if (!(ratio > 0)) return std::floor(stationSeconds);
  return std::floor(stationSeconds / ratio);
}

/// M(d): the station whose work sets the table step of weekday d, the lightest ordinary
/// station with labor. The search starts from the highest-numbered such station and only a
/// strictly smaller labor replaces the choice, so among stations sharing the smallest labor
/// the lowest-numbered one wins unless the starting station is one of them. 0 when no
/// ordinary station has labor on that day.
inline int lightestStation(const StationDays& s, int d, int driveThrough) {
  int m = 0;
  for (int k = 1; k <= kStations; ++k)
    if (k != driveThrough && s(k, d) > 0) m = k;
  if (m == 0) return 0;
  for (int k = 1; k <= kStations; ++k)
    if (k != driveThrough && s(k, d) > 0 && s(k, d) < s(m, d)) m = k;
  return m;
}

/// I(d): the transactions an hour that make half a person's work at the lightest station,
/// never above the drive-through level when there is a drive-through station.
inline float tableStep(float lightestLabor, int driveThrough, float level) {
  float step = 0.5f / lightestLabor;
  if (driveThrough > 0 && level > 0 && step > level) step = level;
  return step;
}

/// A weekday's table as computed: limit[r - 1] = X(r), people[r - 1][k - 1] = P(k, r).
struct DayTable {
  std::array<float, kRows> limit{};
  std::array<std::array<float, kStations>, kRows> people{};
};

/// The 22 rows of weekday d: limits rising by `step` from 0, with the drive-through level
/// put in as a row of its own where it falls between two steps (the rows after it move down
/// and the last step is dropped); people by the labor per transaction with a half counting as
/// a whole, at least the station's least people, the drive-through station one person from
/// its level on; row 1 has limit 1 and nobody.
inline DayTable buildDayTable(const StationDays& s, int d, float step, const LaborStandards& st,
                              int driveThrough, float level) {
  DayTable t;
  auto X = [&](int r) -> float& { return t.limit[static_cast<size_t>(r - 1)]; };
  auto P = [&](int k, int r) -> float& {
    return t.people[static_cast<size_t>(r - 1)][static_cast<size_t>(k - 1)];
  };
  X(1) = 0;
  for (int r = 2; r <= kRows; ++r) {
    const float n = X(r - 1) + step;
    if (driveThrough > 0 && X(r - 1) < level && level < n) {
      X(r) = level;
      ++r;
      if (r <= kRows) X(r) = n;
    } else {
      X(r) = n;
    }
  }
  for (int r = 2; r <= kRows; ++r)
    for (int k = 1; k <= kStations; ++k) {
      const float x = X(r) * s(k, d) + 0.5f;
      P(k, r) = std::floor(x);
    }
  for (int r = 2; r <= kRows; ++r)
    for (int k = 1; k <= kStations; ++k) {
      const float least = st.stations[static_cast<size_t>(k - 1)].leastPeople;
      if (P(k, r) < least) P(k, r) = least;
    }
  if (driveThrough >= 1)
    for (int r = 2; r <= kRows; ++r) P(driveThrough, r) = X(r) >= level ? 1.0f : 0.0f;
  for (int k = 1; k <= kStations; ++k) P(k, 1) = 0;
  X(1) = 1;
  return t;
}

/// The RowLimit stored for a computed limit: the nearest whole number, a half going up (the
/// limits are sums of fractional steps, so a tie is as likely one way as the other).
inline double wholeLimit(float x) {
  return std::floor(static_cast<double>(x) + 0.5);
}

/// The most a RowLimit holds (a 2-byte integer).
inline constexpr float kLargestLimit = 32767;

/// A table built in transactions turned into a dollars store's measure: every row limit
/// (the drive-through level's row with them) times the store's average check.
inline void limitsTimesCheck(DayTable& t, float averageCheck) {
  for (float& x : t.limit) x = x * averageCheck;
}

/// Caps every limit whose stored whole number would not fit a RowLimit at the largest that
/// does; the limits below it stay as they are. Returns how many rows were capped.
inline int capLimits(DayTable& t) {
  int capped = 0;
  for (float& x : t.limit)
    if (wholeLimit(x) > kLargestLimit) {
      x = kLargestLimit;
      ++capped;
    }
  return capped;
}

/// The table as the labor tables file keeps it.
inline LaborTable toLaborTable(const DayTable& t) {
  LaborTable table = zeroLaborTable();
  for (int r = 1; r <= kRows; ++r) {
    table.setRowLimit(r, wholeLimit(t.limit[static_cast<size_t>(r - 1)]));
    for (int k = 1; k <= kStations; ++k)
      table.setStaff(r, k, t.people[static_cast<size_t>(r - 1)][static_cast<size_t>(k - 1)]);
  }
  return table;
}

}  // namespace kv::standards
