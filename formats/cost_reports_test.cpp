// The cost and accuracy figures against the small store of cost_test_util.h.
#include "formats/cost_reports.h"

#include <gtest/gtest.h>

#include "formats/cost_test_util.h"
#include "formats/projection_history.h"

namespace kv::cost {
namespace {

using CostReports = testing::CostStore;

TEST_F(CostReports, ActualAgainstTheoreticalFoodCostOfAHandWorkedWeek) {
  EXPECT_EQ(closedFullCounts(inst), (std::vector<std::pair<int, long>>{{1, 20270103}, {2, 20270110}}));
  const FoodCostPeriod p = foodCost(inst, 1, 2);
  EXPECT_EQ(p.firstDay, 20270104);
  EXPECT_EQ(p.lastDay, 20270110);
  EXPECT_EQ(p.salesDays, 7);
  EXPECT_DOUBLE_EQ(p.netSales, 7000);
  struct Want {
    long item;
    const char* category;
    double actual, theoretical, varianceDollars, unexplained;
  } want[] = {
      {1, "MEAT", 230, 200, 15.0, 11.0},   // 30 PC over, 8 of them wasted
      {5, "PRODUCE", 10, 8, 0.4, 0.4},     // through the coleslaw's batch
      {2, "DRY GOODS", 25, 25, 0, 0},      // through the sub-recipe's ounces
  };
  ASSERT_EQ(p.lines.size(), 3u);
  for (const Want& w : want) {
    const auto l = std::find_if(p.lines.begin(), p.lines.end(),
                                [&](const FoodCostLine& x) { return x.item == w.item; });
    ASSERT_NE(l, p.lines.end()) << w.item;
    EXPECT_EQ(l->category, w.category) << w.item;
    EXPECT_NEAR(l->actual, w.actual, 1e-3) << w.item;
    EXPECT_NEAR(l->theoretical, w.theoretical, 1e-3) << w.item;
    EXPECT_NEAR(l->varianceDollars(), w.varianceDollars, 1e-3) << w.item;
    EXPECT_NEAR(l->unexplainedDollars(), w.unexplained, 1e-3) << w.item;
  }
  EXPECT_NEAR(p.actualCost, 129.5, 1e-3);
  EXPECT_NEAR(p.theoreticalCost, 114.1, 1e-3);
  EXPECT_NEAR(p.actualPercent(), 129.5 / 70, 1e-4);
  // The missing count is no count of 0, and the sauce sold without a count stands apart.
  ASSERT_EQ(p.notCounted.size(), 2u);
  EXPECT_EQ(p.notCounted[0].item, 3);
  EXPECT_EQ(p.notCounted[1].item, 6);
  EXPECT_NEAR(p.notCounted[1].theoretical, 40, 1e-3);
  EXPECT_TRUE(p.noTheoretical.empty());
  // By the dollar variance: the chicken's loss first.
  EXPECT_EQ(foodCost(inst, 1, 2, true).lines.front().item, 1);
}

TEST_F(CostReports, ProjectionAgainstActualAndScheduledAgainstEarnedOfAHandWorkedWeek) {
  const AccuracyWeeks w = accuracy(inst, 20270104, 20270110);
  ASSERT_EQ(w.days.size(), 7u);
  const DayAccuracy& d = w.days.front();
  EXPECT_EQ(d.day, 20270104);
  EXPECT_EQ(d.weekday, 4);  // Monday
  EXPECT_TRUE(d.hasActual);
  EXPECT_DOUBLE_EQ(d.projectedDay, 900);
  EXPECT_DOUBLE_EQ(d.actualDay, 1000);
  EXPECT_DOUBLE_EQ(d.error(), -100);
  EXPECT_DOUBLE_EQ(d.absPercentError(), 10);
  EXPECT_DOUBLE_EQ(d.scheduledHours, 10);
  EXPECT_DOUBLE_EQ(d.earnedHours, 2);
  EXPECT_DOUBLE_EQ(d.scheduledLaborPercent, 10);
  EXPECT_DOUBLE_EQ(d.earnedLaborPercent, 2);
  EXPECT_DOUBLE_EQ(w.meanAbsPercentError, 10);
  EXPECT_DOUBLE_EQ(w.biasPercent, -10);  // projected low
  EXPECT_DOUBLE_EQ(w.hourAbsError[12], 700);
  // A range of one day gives that day alone.
  EXPECT_EQ(accuracy(inst, 20270104, 20270104).days.size(), 1u);
  // A day of a week the projection update has dropped comes from the projection history.
  ProjectionDay dropped;
  dropped.setDate(dates::dayNumber(2027, 1, 3));
  dropped.setHourSales(12, 800);
  testing::writeAll(projectionHistoryLayout(), inst, {historyDayOf(dropped, HourlyVolumes()).rec});
  closeAllFiles();
  const AccuracyWeeks kept = accuracy(inst, 20270103, 20270103);
  ASSERT_EQ(kept.days.size(), 1u);
  EXPECT_DOUBLE_EQ(kept.days[0].projectedDay, 800);
  EXPECT_DOUBLE_EQ(kept.days[0].actualDay, 1000);
}

}  // namespace
}  // namespace kv::cost
