#include "KV0204/volumes.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::i16;
using testing::mbf;

// An averages or history record of one hour: `dollars` and `trans`.
std::string hourly(float dollars, int trans) {
  std::string r(256, '\0');
  r.replace(24, 4, mbf(dollars));
  r.replace(28, 2, i16(trans));
  return r;
}

std::string projDay(float dayNo) {
  std::string r(180, '\0');
  const int y = dates::yearOf(dayNo);
  const int doy = dates::dayOfYear(dayNo);
  const int m = dates::monthOf(doy, y);
  r.replace(0, 6,
            dates::zeroPadded(m, 2) + dates::zeroPadded(dates::dayOfMonth(doy, m, y), 2) +
                dates::zeroPadded(y % 100, 2));
  return r;
}

// Four projection weeks of consecutive days from `first`.
std::string fourWeeks(float first) {
  std::string f;
  for (int i = 0; i < 28; ++i) f += projDay(first + static_cast<float>(i));
  return f;
}

const float kMon30Nov2026 = dates::dayNumber(2026, 11, 30);

TEST(OrderVolumes, BeginningDateInTheProjectionWeeks) {
  testing::DataDir dir;
  dir.put("KVDPROJ.001", fourWeeks(kMon30Nov2026));
  ProjectionFile projection = openFile<ProjectionDay>(currentInstallation());
  static const struct {
    const char* what;
    float day;
    bool found;
    long avgBase;
  } cases[] = {
      // Week 2 begins on Monday 7 December; its Wednesday has weekday 6.
      {"third day of week 2", kMon30Nov2026 + 9, true, 7 + 6},
      {"first day of week 1 (Monday)", kMon30Nov2026, true, 4},
      {"last day of week 4 (Sunday)", kMon30Nov2026 + 27, true, 21 + 3},
      {"the day after the weeks", kMon30Nov2026 + 28, false, kNoAveragesRecord},
  };
  for (const auto& c : cases) {
    const BeginningRecord b = locateBeginningDate(projection, c.day);
    EXPECT_EQ(b.found, c.found) << c.what;
    EXPECT_EQ(b.avgBase, c.avgBase) << c.what;
  }
}

TEST(OrderVolumes, DaysCountOnFromTheBeginningRecord) {
  testing::DataDir dir;
  // Averages record r: $100 x r and 10 x r transactions; record 20 totals 0.
  std::string avg;
  for (int r = 1; r <= 28; ++r) avg += r == 20 ? hourly(0, 0) : hourly(100.0f * r, 10 * r);
  dir.put("KVDAVG.001", avg);
  AveragesFile averages = openFile<Averages>(currentInstallation());
  std::array<double, 7> history{};
  for (int d = 1; d <= 7; ++d) history[static_cast<size_t>(d - 1)] = 1000 + d;  // in hundreds

  // A span from Wednesday 9 December (record 13): Thursday is record 14, Friday record 15 (the
  // Friday of week 3), record 20 totals 0 and takes Wednesday's history, records 29 on do not
  // exist and take the history of their weekday.
  const float wed = kMon30Nov2026 + 9;
  const SpanVolumes v = spanVolumes(averages, history, 13, wed, 18, 'D');
  ASSERT_EQ(v.day.size(), 18u);
  EXPECT_DOUBLE_EQ(v.day[0], 13);
  EXPECT_DOUBLE_EQ(v.day[2], 15);
  EXPECT_DOUBLE_EQ(v.day[7], 1006) << "record 20 sums to 0: Wednesday's history";
  EXPECT_DOUBLE_EQ(v.day[15], 28);
  EXPECT_DOUBLE_EQ(v.day[16], 1001) << "beyond record 28: Friday's history";
  EXPECT_TRUE(v.usedHistory);
  double total = 0;
  for (double d : v.day) total += d;
  EXPECT_DOUBLE_EQ(v.total, total);

  const SpanVolumes t = spanVolumes(averages, history, 13, wed, 3, 'T');
  EXPECT_DOUBLE_EQ(t.day[0], 1.3) << "130 transactions";
  EXPECT_FALSE(t.usedHistory) << "a record that sums to 0 is no fall-back";
}

TEST(OrderVolumes, AveragesFileShorterThanTheWeeks) {
  testing::DataDir dir;
  dir.put("KVDAVG.001", hourly(850, 850) + hourly(500, 5));
  AveragesFile averages = openFile<Averages>(currentInstallation());
  const std::array<double, 7> history{7, 7, 7, 7, 7, 7, 7};
  const SpanVolumes v = spanVolumes(averages, history, 1, dates::dayNumber(2026, 12, 4), 3, 'T');
  EXPECT_DOUBLE_EQ(v.day[0], 8.5) << "850 transactions";
  EXPECT_DOUBLE_EQ(v.day[1], 0.05);
  EXPECT_DOUBLE_EQ(v.day[2], 7);
  EXPECT_TRUE(v.usedHistory);
}

TEST(OrderVolumes, ItemSalesByMenuAndWeekday) {
  SalesMixItem a, b, c;
  a.menu = 'A';
  b.menu = 'B';
  c.menu = 'C';
  for (SalesMixItem* m : {&a, &b, &c}) m->mix = {1, 2, 3, 4, 5, 6, 7};
  a.mix[0] = 0;  // nothing sold on Fridays
  SpanVolumes span;
  span.day = {10, 20, 30};  // Friday, Saturday, Sunday
  const float fri = dates::dayNumber(2026, 12, 4);
  static const struct {
    const char* list;
    std::vector<float> sales;
  } cases[] = {
      {"*", {2 * 20 + 3 * 30, 10 + 40 + 90, 140}},
      {"AB", {130, 140, 0}},
      {"C", {0, 0, 140}},
      {"*A", {130, 0, 0}},
      {"X", {0, 0, 0}},
  };
  for (const auto& c2 : cases) {
    EXPECT_EQ(projectedSales({a, b, c}, span, fri, c2.list), c2.sales) << c2.list;
  }
}

// Ninety days of volumes that single precision cannot hold exactly: every item's sum is rounded
// to single precision after each day, in span order, as the order has always figured it (a sum
// kept in double, or added in another order, comes out different for some items).
TEST(OrderVolumes, NinetyDaysSummedDayByDayInSinglePrecision) {
  std::vector<SalesMixItem> items(40);
  for (size_t j = 0; j < items.size(); ++j) {
    items[j].menu = j % 5 == 0 ? 'X' : 'A';
    for (size_t w = 0; w < 7; ++w)
      items[j].mix[w] = 0.1f * static_cast<float>(j + 1) + 0.37f * static_cast<float>(w);
  }
  SpanVolumes span;
  for (int i = 0; i < 90; ++i) span.day.push_back(12.345678 + 0.731 * (i % 11));
  const float wed = dates::dayNumber(2026, 12, 9);
  const std::vector<float> sales = projectedSales(items, span, wed, "A");
  ASSERT_EQ(sales.size(), items.size());
  int differFromDouble = 0;
  for (size_t j = 0; j < items.size(); ++j) {
    float expected = 0;
    double inDouble = 0;
    for (size_t i = 0; i < span.day.size(); ++i) {
      const size_t w = static_cast<size_t>(dates::weekday(wed + static_cast<float>(i)) - 1);
      const double add = static_cast<double>(items[j].mix[w]) * span.day[i];
      expected = static_cast<float>(expected + add);
      inDouble += add;
    }
    if (items[j].menu == 'X') {  // left out by the menu list
      expected = 0;
      inDouble = 0;
    }
    EXPECT_EQ(sales[j], expected) << "item " << j;
    if (expected != static_cast<float>(inDouble)) ++differFromDouble;
  }
  EXPECT_GT(differFromDouble, 0) << "the case must tell the two ways of summing apart";
}

}  // namespace
}  // namespace kv
