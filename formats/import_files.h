// The sales import's own files beside the actual sales it writes (formats/sales_actuals.h):
//
// Usage added "KVDIUSE." + store, 16-byte records, a day's lines together, days in date order:
//   the day (8, digits "YYYYMMDD") the inventory item's record (2, integer) the counting units
//   the day's import added to the item's usage (4, MBF single) not used (2)
// so that a re-import of the day takes back exactly what its earlier import added.
//
// Financial archive "KVDFINY." + store: the daily financial file's layout (formats/financial.h),
// the days of earlier fiscal years in date order, moved there at the start of a new year.
#pragma once

#include "formats/field_list.h"
#include "formats/layout.h"

namespace kv {

namespace usage_added {
inline constexpr int kRecordLength = 16;
inline constexpr FieldRun kFields[] = {
    oneField("Date", 0, 8, Enc::Digits),
    oneField("Item", 8, 2, Enc::Int16),
    oneField("Units", 10, 4, Enc::MbfSingle),
};
enum Field : int {
  kDate = fieldIndex(kFields, "Date"),
  kItem = fieldIndex(kFields, "Item"),
  kUnits = fieldIndex(kFields, "Units"),
};
}  // namespace usage_added

const Layout& usageAddedLayout();
const Layout& financialArchiveLayout();

/// One line of the usage added file.
struct UsageAdded {
  long date = 0;  // YYYYMMDD
  int item = 0;
  float units = 0;

  Record record() const;
  static UsageAdded of(const Record& rec);
};

/// Record of `day` in the actual hours file, whose record 1 holds `firstDay`.
long actualRecordNo(float day, float firstDay);

/// "YYYYMMDD" of a day number as a number (20270105), and back (0 for anything not a date).
long dateDigits(float day);
float dayOfDigits(double digits);

}  // namespace kv
