#include "KV0220/recompute.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "formats/format_test_util.h"
#include "formats/import_files.h"
#include "formats/sales.h"
#include "formats/sales_actuals.h"
#include "formats/store_settings.h"

namespace kv {
namespace {

using testing::DataDir;

// Four Fridays of actual sales (hour 13 only) and the last one flagged unusual; three weeks
// averaged. Worked by hand: 12/25 lies outside the three weeks up to 01/15, 01/15 is unusual,
// so Friday is the average of 01/01 ($100, 10 checks) and 01/08 ($300, 30): $200 and 20; the
// burger sold 4 + 8 = 12 on $400 of those days: 3 per $100.
TEST(Recompute, HistoryAndMixFromTheLastWeeksOfActualSales) {
  DataDir d;
  StoreSettings settings;
  settings.historyWeeks = 3;
  writeStoreSettings(currentInstallation(), settings);
  const struct {
    int y, m, day;
    float dollars;
    int checks;
    bool unusual;
    float burgers;
  } days[] = {{2026, 12, 25, 5000, 500, false, 100},
              {2027, 1, 1, 100, 10, false, 4},
              {2027, 1, 8, 300, 30, false, 8},
              {2027, 1, 15, 1000, 100, true, 50}};
  std::string hours, items;
  for (const auto& c : days) {
    ActualDay a;
    a.setHour(13, c.dollars, c.checks);
    a.setDate(dateDigits(dates::dayNumber(c.y, c.m, c.day)));
    a.setImported(true);
    a.setUnusual(c.unusual);
    hours += testing::bytesOf(a.rec) + std::string(256 * 6, '\0');  // the days between: empty
    items += testing::bytesOf(actualItemSaleRecord(
        {dateDigits(dates::dayNumber(c.y, c.m, c.day)), 1, c.burgers, c.burgers * 5}));
  }
  d.put("KVDACTH.001", hours.substr(0, hours.size() - 256 * 6));
  d.put("KVDACTI.001", items);
  SalesItem burger, fries;
  for (int w = 1; w <= 7; ++w) {
    burger.rec.setNum(sales_field::Mix1 + w - 1, 9);
    fries.rec.setNum(sales_field::Mix1 + w - 1, 7);
  }
  d.put("KVDITEM.001", testing::bytesOf(burger.rec) + testing::bytesOf(fries.rec));

  const Recomputation r = recompute(currentInstallation());
  EXPECT_EQ(r.lastDay, dates::dayNumber(2027, 1, 15));
  EXPECT_EQ(r.daysUsed[0], 2);  // Friday
  EXPECT_EQ(r.daysUsed[1], 0);
  EXPECT_EQ(r.after[0].dollars(13), 200);
  EXPECT_EQ(r.after[0].trans(13), 20);
  EXPECT_EQ(r.after[1].rec.bytes(), r.before[1].rec.bytes());  // Saturday: no days, kept
  ASSERT_EQ(r.mixes.size(), 2u);
  EXPECT_FLOAT_EQ(r.mixes[0].after[0], 3.0f);
  EXPECT_EQ(r.mixes[0].after[1], 9.0f);  // kept
  EXPECT_EQ(r.mixes[1].after[0], 0.0f);  // no fries on those Fridays

  writeRecomputation(currentInstallation(), r);
  const std::string history = d.get("KVDAYSTK.001");
  ASSERT_EQ(history.size(), 7u * 256);
  EXPECT_EQ(history.substr(72, 6), testing::mbf(200) + testing::i16(20));
  const std::string item = d.get("KVDITEM.001");
  EXPECT_EQ(item.substr(126, 8), testing::mbf(3) + testing::mbf(9));
  EXPECT_EQ(item.substr(200 + 126, 4), testing::mbf(0));
}

}  // namespace
}  // namespace kv
