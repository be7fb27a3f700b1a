// The store's settings of the sales import, the store set-up and the counts: where the point of
// sale leaves its exports, when a business day begins, the fiscal calendar that numbers the
// periods and weeks of the daily financial file, and the few figures the recomputations and
// counts use. Kept by the store set-up screen; a missing file reads as the defaults, so a store
// that never opened the set-up still imports.
//
// Store settings "KVDSET." + store, one 128-byte record:
//   sales export folder (64, text) day-start hour (2, integer, 0..23)
//   fiscal periods (2, integer: 13 = 13 periods of 4 weeks, 12 = 4-4-5 quarters)
//   first day of the fiscal year (8, digits "YYYYMMDD"; 0 = January 1)
//   weeks of the history recomputation (2, integer) count tolerance percent (2, integer)
//   chain-wide store code (12, text) nightly wait seconds (2, integer) not used (34)
#pragma once

#include <string>

#include "common/installation.h"
#include "formats/field_list.h"
#include "formats/layout.h"

namespace kv {

namespace store_settings {
inline constexpr int kRecordLength = 128;
inline constexpr FieldRun kFields[] = {
    oneField("exportFolder", 0, 64, Enc::TextLeft),
    oneField("dayStartHour", 64, 2, Enc::Int16),
    oneField("fiscalPeriods", 66, 2, Enc::Int16),
    oneField("fiscalYearStart", 68, 8, Enc::Digits),
    oneField("historyWeeks", 76, 2, Enc::Int16),
    oneField("countTolerance", 78, 2, Enc::Int16),
    oneField("chainStoreCode", 80, 12, Enc::TextLeft),
    oneField("nightlyWait", 92, 2, Enc::Int16),
};
enum Field : int {
  kExportFolder = fieldIndex(kFields, "exportFolder"),
  kDayStartHour = fieldIndex(kFields, "dayStartHour"),
  kFiscalPeriods = fieldIndex(kFields, "fiscalPeriods"),
  kFiscalYearStart = fieldIndex(kFields, "fiscalYearStart"),
  kHistoryWeeks = fieldIndex(kFields, "historyWeeks"),
  kCountTolerance = fieldIndex(kFields, "countTolerance"),
  kChainStoreCode = fieldIndex(kFields, "chainStoreCode"),
  kNightlyWait = fieldIndex(kFields, "nightlyWait"),
};
}  // namespace store_settings

const Layout& storeSettingsLayout();

/// How the fiscal year is cut into periods: 13 periods of 4 weeks, or four quarters of
/// 4, 4 and 5 weeks (12 periods). The value is what the file holds.
enum class FiscalCalendar : int { kThirteenPeriods = 13, kFourFourFive = 12 };

struct StoreSettings {
  std::string exportFolder;                  // where the point of sale leaves its CSV exports
  int dayStartHour = 4;                      // a check closed before this hour is the day before's
  FiscalCalendar calendar = FiscalCalendar::kThirteenPeriods;
  long fiscalYearStart = 0;                  // YYYYMMDD of a first day of a fiscal year; 0: Jan 1
  int historyWeeks = 4;                      // weeks averaged by the history recomputation
  int countTolerancePercent = 50;            // a count this far off its expected value is queried
  std::string chainStoreCode;                // the store's code in the chain roll-up
  int nightlyWaitSeconds = 300;              // how long a nightly import waits for a session

  bool operator==(const StoreSettings&) const = default;
};

/// The store's settings; the defaults above when the file is missing or holds no whole record.
/// Texts come without their padding.
StoreSettings readStoreSettings(const Installation& inst);
/// Writes the store's settings as record 1 (one write; the file is created when missing).
void writeStoreSettings(const Installation& inst, const StoreSettings& settings);

/// The settings as a record of the layout, and back (for the tests and kvfile's round trip).
Record storeSettingsRecord(const StoreSettings& settings);
StoreSettings storeSettingsOf(const Record& rec);

}  // namespace kv
