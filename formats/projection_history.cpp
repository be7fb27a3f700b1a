/*
 * Joins a projection day and its weekday's hourly averages into one 336-byte record, takes the two
 * apart again, and appends such records for the week about to be dropped. keepDroppedWeek reads
 * week 1 of both files, so it must run before either is shifted.
 */
#include "formats/projection_history.h"

#include <cstdint>

#include "common/dates.h"

namespace kv {

namespace {

// 180 bytes of projection and 144 of hours leave 12 spare bytes, which stay zero.
constexpr int kLength = 336;
constexpr int kAveragesAt = projection::kRecordLength;  // 180
constexpr int kHoursLength = 144;

std::vector<FieldDef> historyFields() {
  std::vector<FieldDef> fields = weeklyProjectionLayout().fields;
  for (FieldDef d : averagesLayout().fields) {
    if (d.offset >= kHoursLength) continue;
    // Moves the field behind the projection part: dollars2 goes from offset 6 to 186.
    d.offset += kAveragesAt;
    fields.push_back(d);
  }
  return fields;
}

}  // namespace

const Layout& projectionHistoryLayout() {
  static const Layout layout{"projection-history", "KVDPHIST.", NameRule::PerStore, kLength,
                             historyFields(),
                             "Projection days dropped from the four weeks, with their averages",
                             Fill::Zeros};
  return layout;
}

ProjectionHistoryDay::ProjectionHistoryDay()
    : rec(projectionHistoryLayout(), std::vector<uint8_t>(kLength, 0)) {}

ProjectionDay ProjectionHistoryDay::day() const {
  const auto& b = rec.bytes();
  return ProjectionDay(
      Record(weeklyProjectionLayout(), std::vector<uint8_t>(b.begin(), b.begin() + kAveragesAt)));
}

HourlyVolumes ProjectionHistoryDay::averages() const {
  const auto& b = rec.bytes();
  std::vector<uint8_t> bytes(b.begin() + kAveragesAt, b.begin() + kAveragesAt + kHoursLength);
  // The averages record's unused tail was not kept, so it comes back as zeros.
  bytes.resize(averages::kRecordLength, 0);
  return HourlyVolumes(Record(averagesLayout(), std::move(bytes)));
}

ProjectionHistoryDay historyDayOf(const ProjectionDay& day, const HourlyVolumes& averages) {
  ProjectionHistoryDay h;
  std::copy(day.rec.bytes().begin(), day.rec.bytes().end(), h.rec.bytes().begin());
  std::copy(averages.rec.bytes().begin(), averages.rec.bytes().begin() + kHoursLength,
            h.rec.bytes().begin() + kAveragesAt);
  return h;
}

void keepDroppedWeek(ProjectionFile& projection, AveragesFile& averages,
                     FamilyFile<ProjectionHistoryDay>& history) {
  // Numbering continues after the last whole record; undefined days are skipped without using up a
  // number.
  long n = history.file().wholeRecords();
  for (int line = 1; line <= 7; ++line) {
    const ProjectionDay day = projection.read(projectionRecordNo(1, line));
    if (!day.defined()) continue;
    // The weekday comes from the date, because averages records do not follow the line order.
    const HourlyVolumes avg = averages.read(averagesRecordNo(1, dates::weekday(day.dayNumber())));
    history.write(++n, historyDayOf(day, avg));
  }
}

}  // namespace kv
