// The chart of the fixed and training labor of a day: a day is 96 quarter-hour places (hour
// index i has places 4i - 3 .. 4i), and every person of every line gets a row where the
// line's places are still free. Rows are filled in passes over the lines in their order, one
// person of a line per row, so a line of two people takes two rows and a line that would
// overlap one already placed waits for a later row.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "formats/labor.h"

namespace kv::hours_chart {

inline constexpr int kPlaces = 96;

/// A line of the day as the chart takes it.
struct ChartLine {
  std::string marker;  // "A".."T" weekday fixed, "a".."t" all days, "01".."20" training
  int startPlace = 1;  // 1..96
  int length = 0;      // quarter hours
  int people = 0;      // whole people
};

/// One chart row: the marker and dash places, index 1..96 (0 unused), blanks when free.
struct ChartRow {
  std::array<char, kPlaces + 1> markers{};
  std::array<char, kPlaces + 1> dashes{};
  ChartRow() {
    markers.fill(' ');
    dashes.fill(' ');
  }
};

/// The place of a start time: 4 x (hour index) + minute / 15 - 3, the hour index being the
/// start hour + 1 (anything above 24 is hour index 1), brought into 1..96.
int startPlace(int startHour, int startMinute);
/// Quarter hours of a line: hours x 4 + minutes / 15.
int quarterLength(int hoursRequired, int minutesRequired);

/// The line as the chart takes it, with its marker.
ChartLine chartLine(const HoursLine& line, std::string marker);

/// The lines of a day in chart order: the weekday's fixed lines "A".."T", the all-days lines
/// "a".."t", the weekday's training lines "01".."20".
std::vector<ChartLine> dayLines(const HoursRecord& fixed, const HoursRecord& allDays,
                                const HoursRecord& training);

/// The rows of the chart. Only lines with a length and people are placed; a line's places
/// past 96 continue at place 1.
std::vector<ChartRow> buildChart(const std::vector<ChartLine>& lines);

/// Quarter hours placed in hour index h (1..24), over all rows.
std::array<int, 25> quartersPerHour(const std::vector<ChartRow>& rows);

}  // namespace kv::hours_chart
