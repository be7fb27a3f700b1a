// The projection history "KVDPHIST." + StoreNo in DataPath: every projection day the projection
// update drops when it adds a new week (the projection and averages files hold four weeks
// only), kept for the accuracy reports. Written in the same save as the week shift.
//
// Record (336 bytes, one per dropped day, in the order dropped): the day's weekly projection
// record as it stood (180 bytes: date, AVG, PROJ, MGR, hourly sales, scheduled labor x 100),
// then its weekday's averages record's hours (144 bytes: hourly dollars and transactions),
// 12 bytes not used.
#pragma once

#include <vector>

#include "common/installation.h"
#include "formats/layout.h"
#include "formats/projection.h"
#include "formats/typed_file.h"

namespace kv {

const Layout& projectionHistoryLayout();

struct ProjectionHistoryDay {
  static const Layout& layout() { return projectionHistoryLayout(); }
  Record rec;
  ProjectionHistoryDay();
  explicit ProjectionHistoryDay(Record r) : rec(std::move(r)) {}

  /// The day as the projection file held it.
  ProjectionDay day() const;
  /// Its weekday's hourly averages as the averages file held them.
  HourlyVolumes averages() const;
};

/// A dropped day and its averages as one history record.
ProjectionHistoryDay historyDayOf(const ProjectionDay& day, const HourlyVolumes& averages);

/// Adds the defined days of projection week 1 (the week the shift drops), each with its
/// weekday's averages, at the end of the open history file.
void keepDroppedWeek(ProjectionFile& projection, AveragesFile& averages,
                     FamilyFile<ProjectionHistoryDay>& history);

}  // namespace kv
