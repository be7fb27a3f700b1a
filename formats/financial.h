// The daily financial file that feeds the general-ledger transfer: one record per business day
// with 85 money amounts (which of them go to the ledger, and where, is said by the transfer
// account definitions beside the transfer file, formats/gl_transfer.h). Written by other parts
// of the product; the transfer extract only sets a day's transfer mark.
//
// Daily financial "KVDFIN." + store, 430-byte records; record n holds day BaseDay + n - 1,
// BaseDay being the date of record 1:
//   amounts 1..10 (10 x 8, MBF double; amount i at 8 x (i - 1))
//   amounts 11..85 (75 x 4, MBF single; amount i at 4 x i + 36)
//   fields 86, 87, 88 (1 each) fields 89, 90 (10 each)  -- text, not used by the suite
//   date (8, digits "YYYYMMDD"; 0 = no date) period (2, integer) week (2, integer)
//   field 94 (3) field 95 (1) DayStatus (1, "A" = current day) TransferMark (1, "P" = posted)
//   field 98 (1) field 99 (1) not fielded (7)
// Along the file DayStatus ascends in character order and the period ascends within 0..99
// (compared as two-character right-justified texts): the extract finds days by binary search.
#pragma once

#include <string>
#include <vector>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

namespace financial {
inline constexpr int kRecordLength = 430;
inline constexpr int kAmounts = 85;
inline constexpr int kDoubleAmounts = 10;
inline constexpr FieldRun kFields[] = {
    fieldRun("amount", kDoubleAmounts, 0, 8, Enc::MbfDouble),
    fieldRun("amount", kAmounts - kDoubleAmounts, 80, 4, Enc::MbfSingle, kDoubleAmounts + 1),
    oneField("field86", 380, 1, Enc::TextLeft),
    oneField("field87", 381, 1, Enc::TextLeft),
    oneField("field88", 382, 1, Enc::TextLeft),
    oneField("field89", 383, 10, Enc::TextLeft),
    oneField("field90", 393, 10, Enc::TextLeft),
    oneField("date", 403, 8, Enc::Digits),
    oneField("period", 411, 2, Enc::Int16),
    oneField("week", 413, 2, Enc::Int16),
    oneField("field94", 415, 3, Enc::TextLeft),
    oneField("field95", 418, 1, Enc::TextLeft),
    oneField("DayStatus", 419, 1, Enc::TextLeft),
    oneField("TransferMark", 420, 1, Enc::TextLeft),
    oneField("field98", 421, 1, Enc::TextLeft),
    oneField("field99", 422, 1, Enc::TextLeft),
};
/// Field indexes of the daily financial layout: amount i (1..85) at kAmount1 + i - 1.
enum Field : int {
  kAmount1 = fieldIndex(kFields, "amount1"),
  kField86 = fieldIndex(kFields, "field86"),
  kField87 = fieldIndex(kFields, "field87"),
  kField88 = fieldIndex(kFields, "field88"),
  kField89 = fieldIndex(kFields, "field89"),
  kField90 = fieldIndex(kFields, "field90"),
  kDate = fieldIndex(kFields, "date"),
  kPeriod = fieldIndex(kFields, "period"),
  kWeek = fieldIndex(kFields, "week"),
  kField94 = fieldIndex(kFields, "field94"),
  kField95 = fieldIndex(kFields, "field95"),
  kDayStatus = fieldIndex(kFields, "DayStatus"),
  kTransferMark = fieldIndex(kFields, "TransferMark"),
  kField98 = fieldIndex(kFields, "field98"),
  kField99 = fieldIndex(kFields, "field99"),
  kFieldCount = fieldCount(kFields),
};
}  // namespace financial

const Layout& dailyFinancialLayout();

/// One business day of the daily financial file.
struct FinancialDay {
  static const Layout& layout() { return dailyFinancialLayout(); }
  Record rec;

  /// A new record: every byte zero.
  FinancialDay();
  explicit FinancialDay(Record r) : rec(std::move(r)) {}

  /// Amount field 1..85 as a double: fields 1..10 are MBF doubles, 11..85 MBF singles widened.
  double amount(int i) const;
  /// Stores amount i: as a double in fields 1..10, as a single in 11..85.
  void setAmount(int i, double value);

  /// Whether the date field reads as a number other than 0.
  bool hasDate() const;
  /// The date's parts: the first four characters, characters 5..6 and the last two.
  int year() const;
  int month() const;
  int day() const;
  /// Day number of the date; 0 when the field holds no full date (year 0, month outside 1..12
  /// or day outside 1..31).
  float dayNumber() const;
  /// Stores the date as "YYYYMMDD".
  void setDate(int year, int month, int day);

  int period() const { return static_cast<int>(rec.num(financial::kPeriod)); }
  int week() const { return static_cast<int>(rec.num(financial::kWeek)); }
  /// `DayStatus` byte: "A" marks the current day.
  char dayStatus() const { return rec.text(financial::kDayStatus)[0]; }
  /// `TransferMark` byte: "P" once the day went to a transfer in posting mode.
  char transferMark() const { return rec.text(financial::kTransferMark)[0]; }
  void setTransferMark(char mark) { rec.setText(financial::kTransferMark, std::string(1, mark)); }
};

using FinancialFile = TypedFile<FinancialDay>;

/// Record of a day: day number - BaseDay + 1 (BaseDay = day number of record 1's date).
long financialRecordNo(float dayNumber, float baseDay);

/// The search key of a period: its number as a two-character right-justified text (the
/// decimal text with its leading blank after two blanks, last two characters: 4 -> " 4").
std::string periodKey(double period);

}  // namespace kv
