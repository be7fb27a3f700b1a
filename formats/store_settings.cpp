#include "formats/store_settings.h"

#include <filesystem>

#include "formats/layout_file.h"

namespace kv {

const Layout& storeSettingsLayout() {
  static const Layout layout{"store-settings",
                             "KVDSET.",
                             NameRule::PerStore,
                             store_settings::kRecordLength,
                             fieldDefs(store_settings::kFields),
                             "Store settings: export folder, day start, fiscal calendar (one record)",
                             Fill::ZeroNumbers};
  return layout;
}

namespace {
std::string trimmed(std::string s) {
  const auto end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}
}  // namespace

Record storeSettingsRecord(const StoreSettings& s) {
  using namespace store_settings;
  Record rec = emptyRecord(storeSettingsLayout());
  rec.setText(kExportFolder, s.exportFolder);
  rec.setNum(kDayStartHour, s.dayStartHour);
  rec.setNum(kFiscalPeriods, static_cast<int>(s.calendar));
  rec.setNum(kFiscalYearStart, static_cast<double>(s.fiscalYearStart));
  rec.setNum(kHistoryWeeks, s.historyWeeks);
  rec.setNum(kCountTolerance, s.countTolerancePercent);
  rec.setText(kChainStoreCode, s.chainStoreCode);
  rec.setNum(kNightlyWait, s.nightlyWaitSeconds);
  return rec;
}

StoreSettings storeSettingsOf(const Record& rec) {
  using namespace store_settings;
  StoreSettings s;
  s.exportFolder = trimmed(rec.text(kExportFolder));
  s.dayStartHour = static_cast<int>(rec.num(kDayStartHour));
  // Anything but 12 is the 13-period calendar, the one a file of zeros would otherwise lack.
  s.calendar = rec.num(kFiscalPeriods) == 12 ? FiscalCalendar::kFourFourFive
                                              : FiscalCalendar::kThirteenPeriods;
  s.fiscalYearStart = static_cast<long>(rec.num(kFiscalYearStart));
  s.historyWeeks = static_cast<int>(rec.num(kHistoryWeeks));
  s.countTolerancePercent = static_cast<int>(rec.num(kCountTolerance));
  s.chainStoreCode = trimmed(rec.text(kChainStoreCode));
  s.nightlyWaitSeconds = static_cast<int>(rec.num(kNightlyWait));
  return s;
}

StoreSettings readStoreSettings(const Installation& inst) {
  const std::string name = layoutFileName(storeSettingsLayout(), inst);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return StoreSettings{};
  LayoutFile file = openLayoutFile(storeSettingsLayout(), inst);
  if (file.wholeRecords() < 1) return StoreSettings{};
  return storeSettingsOf(file.read(1));
}

void writeStoreSettings(const Installation& inst, const StoreSettings& settings) {
  LayoutFile file = openLayoutFile(storeSettingsLayout(), inst);
  file.write(1, storeSettingsRecord(settings));
}

}  // namespace kv
