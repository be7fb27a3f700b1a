// The projection side's files: the weekly projection (four weeks of days), the averages (the
// hourly shape of each weekday of those weeks), the volume history (the store's standing hourly
// pattern per weekday) and the fryer averages (cooking quantities per transaction per half hour).
//
// Weekly projection "KVDPROJ." + store, 180-byte records, 28 records: record (week - 1) x 7 +
// line, week 1 (oldest) .. 4, line 1..7 in date order from the week's beginning date.
//   month (2, digits "01".."12") day (2, digits) year (2, digits, two-digit year)
//   AVG (4, MBF single) PROJ (4, MBF single) MGR (2, integer, manager hours)
//   24 x hourly sales dollars (4, MBF single; hour h at 12 + 4h)
//   24 x hourly scheduled labor hours x 100 (2, integer; hour h at 110 + 2h)
//   not used (20)
//
// Averages "KVDAVG." + store, 256-byte records, 28 records: record (week - 1) x 7 + weekday
// (1 = Friday .. 7 = Thursday), in weekday order, not in the date order of the week's lines.
// Volume history "KVDAYSTK." + store, 256-byte records, 7 records: record = weekday.
// Both hold, for hour h = 1..24 at 6 x (h - 1):
//   dollars (4, MBF single) transactions (2, integer)
// then 112 bytes not used, copied along with whole records.
//
// Fryer averages "KVDFDAVG." + store, 80-byte records, 48 records: record k = half-hour slot k.
//   20 x MBF single at 4 x (i - 1): 1 "ORIGINAL" per transaction, 2 "CRISPY" per transaction,
//   3 counts half to each; 4..20 not read by the suite.
#pragma once

#include <array>
#include <string>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

// ---- Weekly projection ----------------------------------------------------------------------

namespace projection {
inline constexpr int kRecordLength = 180;
inline constexpr int kRecords = 28;
inline constexpr int kWeeks = 4;
inline constexpr FieldRun kFields[] = {
    oneField("month", 0, 2, Enc::Digits),
    oneField("day", 2, 2, Enc::Digits),
    oneField("year", 4, 2, Enc::Digits),
    oneField("avg", 6, 4, Enc::MbfSingle),
    oneField("proj", 10, 4, Enc::MbfSingle),
    oneField("mgr", 14, 2, Enc::Int16),
    fieldRun("hourSales", 24, 16, 4, Enc::MbfSingle),
    fieldRun("hourLabor", 24, 112, 2, Enc::Int16),
};
/// Field indexes of the weekly projection layout.
enum Field : int {
  kMonth = fieldIndex(kFields, "month"),
  kDay = fieldIndex(kFields, "day"),
  kYear = fieldIndex(kFields, "year"),
  kAvg = fieldIndex(kFields, "avg"),
  kProj = fieldIndex(kFields, "proj"),
  kMgr = fieldIndex(kFields, "mgr"),
  kHourSales1 = fieldIndex(kFields, "hourSales1"),  // hour h: kHourSales1 + h - 1
  kHourLabor1 = fieldIndex(kFields, "hourLabor1"),  // hour h: kHourLabor1 + h - 1
  kFieldCount = fieldCount(kFields),
};
}  // namespace projection

const Layout& weeklyProjectionLayout();

/// Record of line 1..7 of week 1..4: (week - 1) x 7 + line.
long projectionRecordNo(int week, int line);

/// One day of the weekly projection file.
struct ProjectionDay {
  static const Layout& layout() { return weeklyProjectionLayout(); }
  Record rec;

  /// A new record: every byte zero (an undefined day with zero numbers).
  ProjectionDay();
  explicit ProjectionDay(Record r) : rec(std::move(r)) {}

  /// Month, day and two-digit year as numbers (VAL of the two-digit texts: blanks and zero
  /// bytes read as 0).
  int month() const;
  int day() const;
  int year() const;
  /// The two-character texts as stored.
  std::string monthText() const { return rec.text(projection::kMonth); }
  std::string dayText() const { return rec.text(projection::kDay); }
  std::string yearText() const { return rec.text(projection::kYear); }

  /// A day is defined when month, day and year all read as 1 or more, with a month of at most
  /// 12 and a day of at most 31. A stored year 00 therefore marks an undefined day, however the
  /// year window reads it.
  bool defined() const;
  /// Day number of the date (two-digit year through the year window); 0 when undefined.
  float dayNumber() const;
  /// "MM/DD/YY", or "DD-MM-YY" when `dayFirst`, from the stored two-digit texts.
  std::string dateText(bool dayFirst) const;

  float avg() const { return static_cast<float>(rec.num(projection::kAvg)); }
  float proj() const { return static_cast<float>(rec.num(projection::kProj)); }
  int mgr() const { return static_cast<int>(rec.num(projection::kMgr)); }
  /// Hourly sales dollars of hour 1..24.
  float hourSales(int hour) const;
  /// Scheduled labor hours x 100 of hour 1..24.
  int hourLabor(int hour) const;

  /// Stores month, day and two-digit year (0..99 each) as zero-filled two-digit texts ("07").
  /// Values outside 0..99: RunError(5).
  void setDate(int month, int day, int yy);
  /// Stores the date of a day number (the year as its two-digit form).
  void setDate(float dayNumber);
  void setAvg(float v) { rec.setNum(projection::kAvg, v); }
  void setProj(float v) { rec.setNum(projection::kProj, v); }
  /// Manager hours, taken to the nearest whole number (halves to even).
  void setMgr(double hours) { rec.setNum(projection::kMgr, hours); }
  void setHourSales(int hour, float dollars);
  /// Labor hours x 100, taken to the nearest whole number.
  void setHourLabor(int hour, double laborTimes100);
};

using ProjectionFile = TypedFile<ProjectionDay>;

/// Adding a new week: records 8..28 move to records 1..21, unchanged. Records 22..28 keep
/// their old contents until the new week is saved over them.
void shiftProjectionWeeks(ProjectionFile& file);

/// The record of a date: the last of records 1..28 whose month, day and year equal, as
/// numbers, `month`, `day` and the two-digit form of `year` (a full year); 0 when none does.
/// Its 0-based week is (record - 1) / 7.
long findProjectionRecord(ProjectionFile& file, int month, int day, int year);

// ---- Averages and volume history ------------------------------------------------------------

namespace averages {
inline constexpr int kRecordLength = 256;
inline constexpr int kRecords = 28;
inline constexpr int kHistoryRecords = 7;
inline constexpr int kHours = 24;
/// The fields of one hour, at their offsets in the hour's six bytes; hour h's are called by
/// their name + h.
inline constexpr FieldRun kHour[] = {
    oneField("dollars", 0, 4, Enc::MbfSingle),
    oneField("trans", 4, 2, Enc::Int16),
};
inline constexpr int kHourLength = 6;
/// Field indexes: hour h's dollars at 2 x (h - 1), its transactions right after.
enum Field : int {
  kDollars1 = fieldIndex(kHour, "dollars"),
  kTrans1 = fieldIndex(kHour, "trans"),
  kFieldCount = fieldCount(kHour) * kHours,
};
constexpr int dollarsField(int hour) {
  return kDollars1 + 2 * (hour - 1);
}
constexpr int transField(int hour) {
  return kTrans1 + 2 * (hour - 1);
}
}  // namespace averages

const Layout& averagesLayout();
const Layout& volumeHistoryLayout();

/// Record of weekday 1..7 (1 = Friday) of week 1..4 in the averages file.
long averagesRecordNo(int week, int weekday);

/// One weekday's hourly dollars and transactions: a record of the averages file or of the
/// volume history file. Totals are derived, never stored.
struct HourlyVolumes {
  Record rec;

  /// A new averages record: every byte zero.
  HourlyVolumes();
  explicit HourlyVolumes(Record r) : rec(std::move(r)) {}

  float dollars(int hour) const;
  int trans(int hour) const;
  void setDollars(int hour, float dollars);
  /// Transactions, taken to the nearest whole number (halves to even).
  void setTrans(int hour, double trans);

  /// Day totals summed in double precision (history totals, the order projection).
  double dayDollars() const;
  double dayTrans() const;
  /// Day totals summed in single precision, hour by hour (the labor projection, the control
  /// forms, the averages screen).
  float dayDollarsSingle() const;
  float dayTransSingle() const;
  /// Average check: single-precision day dollars / day transactions; 0 without transactions.
  float averageCheck() const;
  /// Day volume in the store's volume measure: transactions when `volumeMeasure` is 'T',
  /// dollars for anything else. In double and in single precision.
  double dayVolume(char volumeMeasure) const;
  float dayVolumeSingle(char volumeMeasure) const;
};

/// The store's averages file and its volume history: the same records in two files (a missing
/// file reads as zero records).
struct Averages {
  using RecordType = HourlyVolumes;
  static const Layout& layout() { return averagesLayout(); }
};
struct VolumeHistory {
  using RecordType = HourlyVolumes;
  static const Layout& layout() { return volumeHistoryLayout(); }
};
using AveragesFile = FamilyFile<Averages>;
using HistoryFile = FamilyFile<VolumeHistory>;

/// Adding a new week: averages records 8..28 move to records 1..21, unchanged.
void shiftAverageWeeks(AveragesFile& file);
/// The new week 4: history records 1..7 copied whole (all 256 bytes) into averages 22..28.
void copyHistoryIntoNewWeek(HistoryFile& history, AveragesFile& averages);
/// History update: averages record of `week` and `weekday` copied whole over history record
/// `weekday`.
void copyAveragesIntoHistory(AveragesFile& averages, int week, int weekday, HistoryFile& history);

/// History daily totals in double precision, [weekday - 1] for weekday 1..7: the hourly
/// transactions when `volumeMeasure` is 'T', the hourly dollars otherwise.
std::array<double, 7> historyTotals(HistoryFile& history, char volumeMeasure);

/// Whether a volume history record gives a day: every hour's dollars and the day's dollar
/// total are finite and within single precision. A damaged record (0xFF bytes give a day of
/// about -4E+39) does not.
bool historyDaySound(const HourlyVolumes& day);
/// The history daily totals as historyTotals, with a damaged record's day (historyDaySound)
/// given as 0; `damaged[weekday - 1]` says which.
std::array<double, 7> soundHistoryTotals(HistoryFile& history, char volumeMeasure,
                                         std::array<bool, 7>& damaged);
/// copyHistoryIntoNewWeek with a damaged record's day copied as a record of zeros.
void copySoundHistoryIntoNewWeek(HistoryFile& history, AveragesFile& averages);

// ---- Fryer averages -------------------------------------------------------------------------

namespace fryer {
inline constexpr int kRecordLength = 80;
inline constexpr int kSlots = 48;
inline constexpr int kFactors = 20;
inline constexpr FieldRun kFields[] = {
    oneField("original", 0, 4, Enc::MbfSingle),
    oneField("crispy", 4, 4, Enc::MbfSingle),
    oneField("halfEach", 8, 4, Enc::MbfSingle),
    fieldRun("factor", kFactors - 3, 12, 4, Enc::MbfSingle, 4),
};
/// Field indexes: factor i (1..20) at i - 1.
enum Field : int {
  kOriginal = fieldIndex(kFields, "original"),  // "ORIGINAL" per transaction
  kCrispy = fieldIndex(kFields, "crispy"),      // "CRISPY" per transaction
  kHalfEach = fieldIndex(kFields, "halfEach"),  // counts half to "ORIGINAL" and half to "CRISPY"
  kFieldCount = fieldCount(kFields),
};
/// Hour of slot k's time label: k / 2 (slot 1 = 00:30, slot 20 = 10:00, slot 48 = 24:00).
constexpr int slotHour(int slot) {
  return slot / 2;
}
/// Minutes of slot k's time label: 30 for odd k, 0 for even k.
constexpr int slotMinutes(int slot) {
  return slot % 2 == 1 ? 30 : 0;
}
/// Averages hour index 1..24 whose transactions slot k takes: INT((k + 1) / 2).
constexpr int slotHourIndex(int slot) {
  return (slot + 1) / 2;
}
}  // namespace fryer

const Layout& fryerAveragesLayout();

/// One half-hour slot of the fryer averages file.
struct FryerSlot {
  static const Layout& layout() { return fryerAveragesLayout(); }
  Record rec;
  FryerSlot();
  explicit FryerSlot(Record r) : rec(std::move(r)) {}
  /// Factor i (1..20): quantity per transaction.
  float factor(int i) const;
};

using FryerFile = TypedFile<FryerSlot>;

}  // namespace kv
