#include "formats/store_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;
using testing::i16;

TEST(StoreSettings, AMissingOrEmptyFileReadsAsTheDefaults) {
  DataDir d;
  const StoreSettings none = readStoreSettings(currentInstallation());
  EXPECT_EQ(none.dayStartHour, 4);
  EXPECT_EQ(none.calendar, FiscalCalendar::kThirteenPeriods);
  EXPECT_EQ(none.fiscalYearStart, 0);
  EXPECT_EQ(none.historyWeeks, 4);
  EXPECT_EQ(none.countTolerancePercent, 50);
  EXPECT_EQ(none.exportFolder, "");
  EXPECT_FALSE(std::filesystem::exists(d.path() + "/KVDSET.001")) << "reading made no file";
  d.put("KVDSET.001", std::string(100, 'x'));  // less than one record
  EXPECT_EQ(readStoreSettings(currentInstallation()), StoreSettings{});
}

TEST(StoreSettings, TheRecordsBytesAndTheirRoundTrip) {
  DataDir d;
  StoreSettings s;
  s.exportFolder = "/srv/pos/export";
  s.dayStartHour = 5;
  s.calendar = FiscalCalendar::kFourFourFive;
  s.fiscalYearStart = 20261228;
  s.historyWeeks = 6;
  s.countTolerancePercent = 25;
  s.chainStoreCode = "NE-0042";
  s.nightlyWaitSeconds = 900;
  writeStoreSettings(currentInstallation(), s);
  const std::string expected = Bytes(128, ' ')
                                   .put(0, "/srv/pos/export")
                                   .put(64, i16(5) + i16(12) + "20261228" + i16(6) + i16(25))
                                   .put(80, "NE-0042")
                                   .put(92, i16(900) + std::string(34, ' '))
                                   .str();
  EXPECT_EQ(d.get("KVDSET.001"), expected);
  EXPECT_EQ(readStoreSettings(currentInstallation()), s);
  EXPECT_EQ(layoutForFile("KVDSET.001"), &storeSettingsLayout());
}

TEST(StoreSettings, ACalendarOtherThanTwelvePeriodsIsTheThirteenPeriodOne) {
  for (int periods : {0, 13, 4, -1}) {
    Record rec = storeSettingsRecord(StoreSettings{});
    rec.setNum(store_settings::kFiscalPeriods, periods);
    EXPECT_EQ(storeSettingsOf(rec).calendar, FiscalCalendar::kThirteenPeriods) << periods;
  }
}

}  // namespace
}  // namespace kv
