// The labor projection's calculation: table rows, staff hours, fixed hours, the fixed and
// training chart and the food prep plan.
#include "formats/labor_staffing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "KV0205/hours_chart.h"
#include "KV0205/prep_plan.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

// Builds a table from the limits of its first rows. Rows beyond the list keep the zero limit of
// the zero table, and that zero is what makes a row count as empty in the cases below.
LaborTable tableWithLimits(const std::vector<int>& limits) {
  LaborTable t = zeroLaborTable();
  for (size_t i = 0; i < limits.size(); ++i) t.setRowLimit(static_cast<int>(i) + 1, limits[i]);
  return t;
}

TEST(TableRow, FindsTheRowThatCoversTheVolume) {
  const std::vector<int> upTo30 = {10, 20, 30};  // row 4 is the empty row
  const std::vector<int> allFive(20, 5);
  // The search stops at the first row whose limit covers the volume or is zero: 25 passes 10 and
  // 20 and stops at 30, row 3, while 31 passes 30 too and stops at the empty row 4. An empty row 1
  // therefore ends the search even when row 2 has a limit.
  static const struct {
    const char* what;
    std::vector<int> limits;
    const char* measure;
    float volume;
    int row;
  } cases[] = {
      {"25 transactions", upTo30, "T", 25, 3},
      {"31 transactions: the empty row", upTo30, "T", 31, 4},
      {"no transactions", upTo30, "T", 0, 1},
      {"at a limit", upTo30, "T", 10, 1},
      {"just above a limit", upTo30, "T", 11, 2},
      {"dollars 10.50 lie above a limit of 10", upTo30, "D", 10.5f, 2},
      {"rows 1..19 all below: row 20", allFive, "T", 1000, 20},
      {"row 1 empty", {0, 20}, "T", 500, 1},
      {"another measure: row 1", upTo30, "X", 25, 1},
      {"another measure, row 1 empty", {0, 20}, " ", 25, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(staffing::tableRow(tableWithLimits(c.limits), c.measure, c.volume), c.row) << c.what;
}

// Definitions with just the fields the staffing calculation is tested on. Tables A and C get an
// hour range; B has none, because it serves the hours outside both. The crew rate is fixed here,
// since the labor percent test passes its own rate.
SystemDefinitions definitions(int stations, const char* measure, int aBegin, int aEnd, int cBegin,
                              int cEnd) {
  SystemDefinitions defs = emptyDefinitions();
  namespace f = sysdef_field;
  defs.rec.setNum(f::WorkStationCount, stations);
  defs.rec.setText(f::VolumeMeasure, measure);
  defs.rec.setNum(f::TableABegin, aBegin);
  defs.rec.setNum(f::TableAEnd, aEnd);
  defs.rec.setNum(f::TableCBegin, cBegin);
  defs.rec.setNum(f::TableCEnd, cEnd);
  defs.rec.setNum(f::CrewRate, 5);
  return defs;
}

// A table whose row r puts `r x base` people at station 1 and one person at station 2.
LaborTable rowTable(int base) {
  // Row 4 has no limit but does have people, so a volume above 30 shows up as a staff figure of
  // its own and not as zero.
  LaborTable t = tableWithLimits({10, 20, 30});
  for (int r = 1; r <= 4; ++r) {
    t.setStaff(r, 1, r * base);
    t.setStaff(r, 2, 1);
  }
  return t;
}

// The three tables use bases 1, 10 and 100, so a head count reveals both the table and the row it
// came from: 300 can only be table C, row 3.
TEST(WeekStaffing, StaffsEachHourFromItsTableAndRow) {
  staffing::WeekVolumes v;
  v.trans[1][5] = 15;   // table A (hours 3..8), row 2
  v.trans[1][7] = 25;   // hour 7 is in both A and C: table C, row 3
  v.trans[1][12] = 35;  // table B, row 4 (the empty row, which here has people)
  const staffing::WeekStaffing s(definitions(2, "T", 3, 8, 7, 9), rowTable(1), rowTable(10),
                                 rowTable(100), v);
  EXPECT_EQ(s.table(5), LaborTableId::A);
  EXPECT_EQ(s.table(7), LaborTableId::C);
  EXPECT_EQ(s.table(12), LaborTableId::B);
  EXPECT_EQ(s.people(1, 5, 1), 2);
  EXPECT_EQ(s.people(1, 7, 1), 300);
  EXPECT_EQ(s.people(1, 12, 1), 40);
  // Every other hour has volume 0: row 1 of its table.
  EXPECT_EQ(s.people(1, 1, 1), 10);
  // Station 1 is summed from people(), and the added 1 is the single person rowTable puts at
  // station 2 in the rows used here. The sum covers hours 1 to 24, so an hour left out of the day
  // total would show.
  float expected = 0;
  for (int h = 1; h <= 24; ++h) expected += static_cast<float>(s.people(1, h, 1)) + 1;
  EXPECT_EQ(s.dayStaffHours(1), expected);
}

TEST(WeekStaffing, NoStationsCountNoStaff) {
  staffing::WeekVolumes v;
  const staffing::WeekStaffing s(definitions(0, "T", 1, 24, 0, 0), rowTable(1), rowTable(1),
                                 rowTable(1), v);
  // The row is still looked up without stations: volume 0 lies within the first limit, so row 1 is
  // found, but there is no station to add hours for.
  EXPECT_EQ(s.row(3, 10), 1);
  EXPECT_EQ(s.dayStaffHours(3), 0);
  // The station count is held to 0..6, so a stored 9 counts as 6 and a stored -1 as none.
  EXPECT_EQ(staffing::stationCount(definitions(9, "T", 0, 0, 0, 0)), 6);
  EXPECT_EQ(staffing::stationCount(definitions(-1, "T", 0, 0, 0, 0)), 0);
}

TEST(Staffing, LaborPercentAndTheProjectionFields) {
  // (48 - 8 + 6) / 920 x 5 x 100
  EXPECT_FLOAT_EQ(staffing::laborPercent(48, 8, 6, 920, 5), 25.0f);
  // The field holds the percent in hundredths as a whole number, 1.26 becoming 126. Below 1 it is
  // 0, so 0.99 gives 0 and not 99; negative percents give 0 as well.
  static const struct {
    float labor;
    int field;
  } cases[] = {{0.6f, 0}, {0.99f, 0}, {1, 100}, {1.26f, 126}, {2.25f, 225}, {-3, 0}};
  for (const auto& c : cases) EXPECT_EQ(staffing::laborField(c.labor), c.field) << c.labor;
  // Sales below 1 are dropped in the same way, but larger sales keep their fraction and are not
  // scaled.
  EXPECT_EQ(staffing::salesField(0.5f), 0);
  EXPECT_EQ(staffing::salesField(12.5f), 12.5f);
}

HoursLine hoursLine(int hour, int minute, int hours, int minutes, float people) {
  HoursLine l;
  l.startHour = hour;
  l.startMinute = minute;
  l.hoursRequired = hours;
  l.minutesRequired = minutes;
  l.people = people;
  l.jobDescription = "JOB";
  return l;
}

// The head counts 1.5 and 2.5 both come to 2, which tells rounding halves to even from rounding
// them up: with 3 people the second line would give 4.5 hours and the total would be 11.5. The sum
// is 4 + 3 + 0.75 + 2.25 = 10.
TEST(Staffing, FixedHoursTakeWholePeople) {
  HoursRecord fixed = emptyHoursRecord(), all = emptyHoursRecord(), training = emptyHoursRecord();
  fixed.setLine(1, hoursLine(5, 0, 2, 0, 1.5f));   // 2 people: 4 hours
  fixed.setLine(2, hoursLine(6, 0, 1, 30, 2.5f));  // 2 people (halves to even): 3 hours
  all.setLine(20, hoursLine(23, 0, 0, 45, 1));     // 0.75
  training.setLine(1, hoursLine(9, 0, 2, 15, 1));  // 2.25
  EXPECT_FLOAT_EQ(staffing::dayFixedHours(fixed, all, training), 10.0f);
}

// ---- Fixed and training chart ----------------------------------------------------------------

std::string dashes(const hours_chart::ChartRow& row, int from, int to) {
  // Joins the dash places from..to, both included. A place is a quarter hour counted from 1 at
  // midnight and is used directly as the index, so 05:00 to 07:00 is places 21 to 28.
  std::string s;
  for (int p = from; p <= to; ++p) s += row.dashes[static_cast<size_t>(p)];
  return s;
}

std::string markers(const hours_chart::ChartRow& row, int from, int to) {
  std::string s;
  for (int p = from; p <= to; ++p) s += row.markers[static_cast<size_t>(p)];
  return s;
}

// The two people of the fixed line fill places 21 to 28 on two rows. The training line needs
// places 25 to 28, which are taken on both, so it opens a third row.
TEST(HoursChart, PlacesEachPersonWhereTheLineIsStillFree) {
  HoursRecord fixed = emptyHoursRecord(), all = emptyHoursRecord(), training = emptyHoursRecord();
  fixed.setLine(1, hoursLine(5, 0, 2, 0, 2));
  training.setLine(1, hoursLine(6, 0, 1, 0, 1));
  const auto rows = hours_chart::buildChart(hours_chart::dayLines(fixed, all, training));
  ASSERT_EQ(rows.size(), 3u);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(dashes(rows[static_cast<size_t>(r)], 21, 28), "--------") << r;
    EXPECT_EQ(markers(rows[static_cast<size_t>(r)], 20, 22), " A ") << r;
    EXPECT_EQ(dashes(rows[static_cast<size_t>(r)], 29, 29), " ") << r;
  }
  EXPECT_EQ(dashes(rows[2], 21, 28), "    ----");
  EXPECT_EQ(markers(rows[2], 25, 27), "01 ");
  const auto quarters = hours_chart::quartersPerHour(rows);
  EXPECT_EQ(quarters[6], 8);  // hour index 6 (05:00): two people
  // From 06:00 the trainee joins the two people, so three rows with four quarters each make 12.
  EXPECT_EQ(quarters[7], 12);
  EXPECT_EQ(quarters[8], 0);
}

// A place is hour x 4 + minute / 15 + 1, so 6:45 gives 24 + 3 + 1 = 28. 24:00 would be place 97
// and wraps to 1.
TEST(HoursChart, StartPlacesAndTheWrapPastMidnight) {
  static const struct {
    int hour, minute, place;
  } starts[] = {{0, 0, 1}, {5, 0, 21}, {6, 45, 28}, {23, 0, 93}, {23, 45, 96}, {24, 0, 1}};
  for (const auto& s : starts)
    EXPECT_EQ(hours_chart::startPlace(s.hour, s.minute), s.place) << s.hour << ":" << s.minute;

  HoursRecord fixed = emptyHoursRecord(), all = emptyHoursRecord(), training = emptyHoursRecord();
  // Two hours from 23:00 take places 93 to 96 and go on at 1 to 4 of the same row. The second line
  // overlaps at place 95 and has to move to a row of its own.
  fixed.setLine(1, hoursLine(23, 0, 2, 0, 1));
  all.setLine(1, hoursLine(23, 30, 1, 0, 1));
  const auto rows = hours_chart::buildChart(hours_chart::dayLines(fixed, all, training));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(dashes(rows[0], 93, 96) + dashes(rows[0], 1, 5), "-------- ");
  EXPECT_EQ(markers(rows[1], 95, 95), "a");
  EXPECT_EQ(dashes(rows[1], 95, 96) + dashes(rows[1], 1, 3), "---- ");
  // Only the second row is passed in, so its half hour on either side of midnight is counted
  // without the first row's quarters.
  const auto quarters = hours_chart::quartersPerHour({rows[1]});
  // Index 24 is the hour from 23:00 and index 1 the hour from midnight.
  EXPECT_EQ(quarters[24], 2);
  EXPECT_EQ(quarters[1], 2);
}

// One line fails on its time and one on its people; the third has 0.4 people, which rounds to
// nobody. None of them may leave an empty row behind.
TEST(HoursChart, LinesWithoutTimeOrPeopleAreNotPlaced) {
  HoursRecord fixed = emptyHoursRecord(), all = emptyHoursRecord(), training = emptyHoursRecord();
  fixed.setLine(1, hoursLine(5, 0, 0, 0, 3));
  fixed.setLine(2, hoursLine(5, 0, 1, 0, 0));
  fixed.setLine(3, hoursLine(5, 0, 1, 0, 0.4f));
  EXPECT_TRUE(hours_chart::buildChart(hours_chart::dayLines(fixed, all, training)).empty());
}

// ---- Food prep plan --------------------------------------------------------------------------

prep_plan::TaskInput task(float usage, int batch, float hours) {
  // The usage is the same on all seven weekdays, so differences between the days come from the
  // volume and the stock carried over.
  prep_plan::TaskInput t;
  t.name = "TASK";
  t.unit = "LB";
  t.batchSize = batch;
  t.batchHours = hours;
  t.usage.fill(usage);
  return t;
}

TEST(PrepPlan, MakesWholeBatchesAndCarriesWhatIsLeft) {
  const std::array<float, 7> volume = {1500, 1500, 0, 0, 0, 0, 0};
  const auto plans = prep_plan::planWeek({task(2, 4, 0.5f), task(1, 5, 1)}, volume);
  // Need is 2 x 1500 / 100 = 30. That is 7.5 batches of 4, so 8 are made: 32 units at half an hour
  // a batch take 4 hours, and the work starts at 10 - 4 = 6.
  const prep_plan::DayPlan& fri = plans[0].days[0];
  EXPECT_FLOAT_EQ(fri.need, 30);
  EXPECT_FLOAT_EQ(fri.make, 32);
  EXPECT_FLOAT_EQ(fri.time, 4);
  EXPECT_FLOAT_EQ(fri.start, 6);
  EXPECT_FLOAT_EQ(plans[0].days[1].onHand, 2);
  // The 2 units left from Friday cut Saturday's need of 30 to exactly 7 batches, so nothing is
  // left for Sunday.
  EXPECT_FLOAT_EQ(plans[0].days[1].make, 28);
  // Task 2 ends where task 1 starts: 15 needed, 3 batches of 5 at an hour each.
  EXPECT_FLOAT_EQ(plans[1].days[0].start, 3);
  // Nothing needed on Sunday: nothing made, the start stays at 10:00.
  EXPECT_FLOAT_EQ(plans[0].days[2].make, 0);
  EXPECT_FLOAT_EQ(plans[0].days[2].start, 10);
}

TEST(PrepPlan, ABatchIsStartedForMoreThanAHundredthOfIt) {
  // The case with 5 on hand for a need of 3 shows that a surplus gives 0 and not a negative
  // amount.
  static const struct {
    float need, onHand;
    int batch;
    float make;
  } cases[] = {{8.1f, 0, 8, 16}, {8.05f, 0, 8, 8}, {8, 0, 8, 8}, {3, 5, 8, 0}, {0, 0, 8, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(prep_plan::wholeBatches(c.need, c.onHand, c.batch), c.make) << c.need;
}

TEST(PrepPlan, TimesGoIntoTheFixedHoursInQuarters) {
  // The cases lie on the edges of the quarters: 7 minutes fall to 0 and 8 rise to 15, while 52
  // still count as 45. A negative time gives 0:00.
  static const struct {
    float hours;
    int h, m;
  } cases[] = {
      {1 + 52.0f / 60, 1, 45}, {7.0f / 60, 0, 0},  {8.0f / 60, 0, 15}, {0.5f, 0, 30},
      {6.75f, 6, 45},          {53.0f / 60, 0, 0}, {-1.5f, 0, 0},      {0, 0, 0},
  };
  for (const auto& c : cases) {
    const prep_plan::HoursMinutes t = prep_plan::fileTime(c.hours);
    EXPECT_EQ(t.hours, c.h) << c.hours;
    EXPECT_EQ(t.minutes, c.m) << c.hours;
  }
  // Prep from averages of huge dollars: hours beyond the field are the overflow error, not a
  // conversion with no defined result.
  for (const float huge : {1e30f, 32768.0f, std::numeric_limits<float>::infinity()})
    EXPECT_EQ(testing::errorNumberOf([huge] { prep_plan::fileTime(huge); }), 6) << huge;
  // The largest hour that fits is accepted because the fraction is cut off before the conversion;
  // rounding 32767.5 up would pass the limit.
  EXPECT_EQ(prep_plan::fileTime(32767.5f).hours, 32767);
}

}  // namespace
}  // namespace kv
