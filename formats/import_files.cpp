/*
 * Supplies the record layouts of the import's two side files and converts between records, day
 * numbers and YYYYMMDD digits. A usage line becomes bytes through record() and comes back through
 * of(), so both must use the same three fields.
 */
#include "formats/import_files.h"

#include <cmath>

#include "common/dates.h"
#include "formats/financial.h"

namespace kv {

const Layout& usageAddedLayout() {
  static const Layout layout{"usage-added",
                             "KVDIUSE.",
                             NameRule::PerStore,
                             usage_added::kRecordLength,
                             fieldDefs(usage_added::kFields),
                             "Usage added: the counting units each day's import added to an "
                             "inventory item's usage",
                             Fill::Zeros};
  return layout;
}

const Layout& financialArchiveLayout() {
  static const Layout layout = [] {
    // A copy of the daily layout with only three texts changed, so a change to the daily fields
    // reaches the archive too.
    Layout l = dailyFinancialLayout();
    l.name = "financial-archive";
    l.baseName = "KVDFINY.";
    l.description = "Daily financial archive: the days of earlier fiscal years, in date order";
    return l;
  }();
  return layout;
}

Record UsageAdded::record() const {
  // Zeroing first gives the last two bytes, which no field covers, a fixed value.
  Record r(usageAddedLayout(), std::vector<uint8_t>(usage_added::kRecordLength, 0));
  r.setNum(usage_added::kDate, static_cast<double>(date));
  r.setNum(usage_added::kItem, item);
  r.setNum(usage_added::kUnits, units);
  return r;
}

UsageAdded UsageAdded::of(const Record& r) {
  return {static_cast<long>(r.num(usage_added::kDate)), static_cast<int>(r.num(usage_added::kItem)),
          static_cast<float>(r.num(usage_added::kUnits))};
}

long actualRecordNo(float day, float firstDay) {
  // Record numbers start at 1: with firstDay 726837, day 726840 is record 4. A day before firstDay
  // gives 0 or less.
  return std::lround(day - firstDay) + 1;
}

long dateDigits(float day) {
  const int year = dates::yearOf(day);
  const int doy = dates::dayOfYear(day);
  const int month = dates::monthOf(doy, year);
  return year * 10000L + month * 100L + dates::dayOfMonth(doy, month, year);
}

float dayOfDigits(double digits) {
  // Written as a negated range so that NaN, which fails both comparisons, also returns 0.
  if (!(digits >= 19010101 && digits <= 20831231)) return 0;
  const long d = std::lround(digits);
  const int year = static_cast<int>(d / 10000), month = static_cast<int>(d / 100 % 100),
            day = static_cast<int>(d % 100);
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return dates::dayNumber(year, month, day);
}

}  // namespace kv
