/*
 * Turns a day's hours records into chart rows and counts the quarter hours they cover. dayLines
 * makes a ChartLine of every record line, even one with nothing to place; buildChart sets their
 * people into rows, and quartersPerHour counts only the dashes of those rows. No state is kept
 * between calls.
 */
#include "KV0205/hours_chart.h"

#include "common/dates.h"
#include "common/numbers.h"

namespace kv::hours_chart {

namespace {

// Place p counted on round the day: 97 is place 1 again.
int wrap(int p) {
  // The added kPlaces is for p below 1, where the C++ remainder is negative: place 0 gives -1,
  // then 95, then 96.
  return ((p - 1) % kPlaces + kPlaces) % kPlaces + 1;
}

}  // namespace

int startPlace(int startHour, int startMinute) {
  int hourIndex = startHour + 1;
  if (hourIndex > 24) hourIndex = 1;
  // 5:30 is hour index 6 and gives 24 + 2 - 3 = 23; minutes short of a full quarter are dropped.
  return wrap(4 * hourIndex + startMinute / 15 - 3);
}

int quarterLength(int hoursRequired, int minutesRequired) {
  return hoursRequired * 4 + minutesRequired / 15;
}

ChartLine chartLine(const HoursLine& line, std::string marker) {
  ChartLine c;
  c.marker = std::move(marker);
  c.startPlace = startPlace(line.startHour, line.startMinute);
  c.length = quarterLength(line.hoursRequired, line.minutesRequired);
  c.people = cint(line.people);
  return c;
}

std::vector<ChartLine> dayLines(const HoursRecord& fixed, const HoursRecord& allDays,
                                const HoursRecord& training) {
  std::vector<ChartLine> lines;
  for (int n = 1; n <= kHoursLines; ++n)
    lines.push_back(chartLine(fixed.line(n), std::string(1, static_cast<char>(64 + n))));
  for (int n = 1; n <= kHoursLines; ++n)
    lines.push_back(chartLine(allDays.line(n), std::string(1, static_cast<char>(96 + n))));
  for (int n = 1; n <= kHoursLines; ++n)
    lines.push_back(chartLine(training.line(n), dates::zeroPadded(n, 2)));
  return lines;
}

std::vector<ChartRow> buildChart(const std::vector<ChartLine>& lines) {
  std::vector<int> placed(lines.size(), 0);
  std::vector<ChartRow> rows;
  for (;;) {
    ChartRow row;
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const ChartLine& l = lines[i];
      // A line without a length or without people has nobody to place.
      if (l.length <= 0 || l.people <= 0 || placed[i] >= l.people) continue;
      bool free = true;
      for (int q = 0; q < l.length && free; ++q)
        free = row.dashes[static_cast<size_t>(wrap(l.startPlace + q))] != '-';
      // Skipping only this line lets a later one still share the row. A new row is blank, so the
      // first line still waiting always fits and the passes come to an end.
      if (!free) continue;
      for (int q = 0; q < l.length; ++q)
        row.dashes[static_cast<size_t>(wrap(l.startPlace + q))] = '-';
      for (size_t c = 0; c < l.marker.size(); ++c)
        row.markers[static_cast<size_t>(wrap(l.startPlace + static_cast<int>(c)))] = l.marker[c];
      ++placed[i];
      any = true;
    }
    if (!any) break;  // every person of every line has a place
    rows.push_back(row);
  }
  return rows;
}

std::array<int, 25> quartersPerHour(const std::vector<ChartRow>& rows) {
  std::array<int, 25> quarters{};
  // (p + 3) / 4 takes places 1..4 to hour 1 and 93..96 to hour 24; index 0 stays zero.
  for (const ChartRow& row : rows)
    for (int p = 1; p <= kPlaces; ++p)
      if (row.dashes[static_cast<size_t>(p)] == '-') ++quarters[static_cast<size_t>((p + 3) / 4)];
  return quarters;
}

}  // namespace kv::hours_chart
