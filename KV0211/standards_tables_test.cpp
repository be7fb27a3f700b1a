// The arithmetic of the labor standards calculation: labor per transaction, the lightest
// station and its tie rule, the table step, the drive-through row and the people per row.
#include "KV0211/standards_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::standards {
namespace {

LaborStandards plainStandards() {
  LaborStandards st;
  st.efficiency = 1;
  return st;
}

// One item sold 50 times per 100 Friday transactions, 12 seconds at station 2.
StationDays fridayMix() {
  StationDays s;
  addItem(s, {50, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0});
  return s;
}

TEST(StandardsTables, ProductMixGivesSecondsThenHoursPerTransaction) {
  StationDays s = fridayMix();
  addItem(s, {0, 25, 0, 0, 0, 0, 100}, {4, 12, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(s(2, 1), 6);
  EXPECT_FLOAT_EQ(s(2, 2), 3);
  EXPECT_FLOAT_EQ(s(1, 2), 1);
  EXPECT_FLOAT_EQ(s(1, 7), 4);
  EXPECT_EQ(s(3, 1), 0);

  LaborStandards st = plainStandards();
  st.efficiency = 2;
  st.stations[2].seconds = 18;  // every transaction costs 18 s at station 3
  toHoursPerTransaction(s, st);
  EXPECT_FLOAT_EQ(s(2, 1), 3.0f / 3600);
  EXPECT_FLOAT_EQ(s(3, 4), 9.0f / 3600);
  EXPECT_FLOAT_EQ(s(1, 7), 2.0f / 3600);
}

TEST(StandardsTables, FridayExampleStepsByThreeHundred) {
  StationDays s = fridayMix();
  const LaborStandards st = plainStandards();
  toHoursPerTransaction(s, st);
  ASSERT_EQ(lightestStation(s, 1, 0), 2);
  const float step = tableStep(s(2, 1), 0, 0);
  EXPECT_FLOAT_EQ(step, 300);

  const DayTable t = buildDayTable(s, 1, step, st, 0, 0);
  const LaborTable table = toLaborTable(t);
  EXPECT_EQ(table.rowLimit(1), 1);
  for (int k = 1; k <= kStations; ++k) EXPECT_EQ(table.staff(1, k), 0);
  for (int r = 2; r <= kRows; ++r) {
    EXPECT_EQ(table.rowLimit(r), 300 * (r - 1)) << "row " << r;
    // X transactions of 6 seconds are X / 600 people, a half counting as a whole.
    EXPECT_EQ(table.staff(r, 2), r / 2) << "row " << r;
    for (int k : {1, 3, 4, 5, 6}) EXPECT_EQ(table.staff(r, k), 0) << "row " << r << " ws " << k;
  }
  EXPECT_EQ(table.rowLimit(22), 6300);
}

TEST(StandardsTables, LightestStationAndItsTies) {
  struct Case {
    std::vector<float> labor;  // stations 1..6 on weekday 1
    int driveThrough;
    int expected;
  } cases[] = {
      {{0.1f, 0.2f, 0.1f, 0.3f, 0, 0}, 0, 1},   // the lowest-numbered of the smallest
      {{0, 0.2f, 0.1f, 0.1f, 0, 0}, 0, 4},      // the starting station is among the smallest
      {{0.1f, 0.2f, 0.1f, 0.05f, 0, 0}, 4, 3},  // the drive-through never sets the step
      {{0, 0, 0, 0.5f, 0, 0}, 0, 4},
      {{0, 0, 0, 0.5f, 0, 0}, 4, 0},  // only the drive-through has labor
      {{0, 0, 0, 0, 0, 0}, 0, 0},     // no labor at all
  };
  for (const Case& c : cases) {
    StationDays s;
    for (int k = 1; k <= kStations; ++k) s(k, 1) = c.labor[static_cast<size_t>(k - 1)];
    EXPECT_EQ(lightestStation(s, 1, c.driveThrough), c.expected)
        << "labor " << c.labor[0] << " " << c.labor[1] << " " << c.labor[2] << " "
        << c.labor[3] << " drive-through " << c.driveThrough;
  }
}

TEST(StandardsTables, StepAndDriveThroughLevel) {
  const float labor = 0.5f / 300;  // half a person at 300 transactions
  EXPECT_FLOAT_EQ(tableStep(labor, 0, 25), 300);
  EXPECT_FLOAT_EQ(tableStep(labor, 2, 25), 25);   // never above the drive-through level
  EXPECT_FLOAT_EQ(tableStep(labor, 2, 0), 300);   // a level of 0 caps nothing
  EXPECT_FLOAT_EQ(tableStep(labor, 2, 400), 300);

  struct Case {
    float seconds, ratio, level;
  } cases[] = {{12, 0.5f, 24}, {25, 1, 25}, {10, 0.3f, 33}, {12.9f, 1, 12}, {12, 0, 12}};
  for (const Case& c : cases)
    EXPECT_EQ(driveThroughLevel(c.seconds, c.ratio), c.level)
        << c.seconds << " / " << c.ratio;
}

TEST(StandardsTables, DriveThroughLevelGetsARowOfItsOwn) {
  StationDays s;
  s(1, 1) = 0.05f;  // one person per 10 transactions
  LaborStandards st = plainStandards();
  st.stations[2].kind = 1;
  const DayTable t = buildDayTable(s, 1, 10, st, 3, 25);
  const std::vector<float> expected = {1,  10, 20, 25, 30,  40,  50,  60,  70,  80,  90,
                                       100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200};
  for (int r = 1; r <= kRows; ++r) {
    EXPECT_EQ(t.limit[static_cast<size_t>(r - 1)], expected[static_cast<size_t>(r - 1)])
        << "row " << r;
    const float dt = t.people[static_cast<size_t>(r - 1)][2];
    EXPECT_EQ(dt, r >= 4 ? 1 : 0) << "drive-through people, row " << r;
  }
  // 25 transactions at 0.05 h each are 1.25 people: 1.
  EXPECT_EQ(t.people[3][0], 1);
  EXPECT_EQ(t.people[4][0], 2);  // 30 transactions: 1.5, a half counting as a whole
}

TEST(StandardsTables, LeastPeopleFromTheSecondRowOn) {
  StationDays s = fridayMix();
  LaborStandards st = plainStandards();
  st.stations[0].leastPeople = 2;
  st.stations[1].leastPeople = 3;
  toHoursPerTransaction(s, st);
  const LaborTable table = toLaborTable(buildDayTable(s, 1, 300, st, 0, 0));
  EXPECT_EQ(table.staff(1, 1), 0);
  EXPECT_EQ(table.staff(1, 2), 0);
  for (int r = 2; r <= kRows; ++r) {
    EXPECT_EQ(table.staff(r, 1), 2);
    EXPECT_EQ(table.staff(r, 2), std::max(3, r / 2)) << "row " << r;
  }
}

TEST(StandardsTables, LimitsGoToTheNearestWholeNumberHalfUp) {
  struct Case {
    float limit;
    double stored;
  } cases[] = {{2.5f, 3}, {3.5f, 4}, {2.4999f, 2}, {299.99997f, 300}, {1, 1}, {6300, 6300}};
  for (const Case& c : cases) EXPECT_EQ(wholeLimit(c.limit), c.stored) << c.limit;
}

}  // namespace
}  // namespace kv::standards
