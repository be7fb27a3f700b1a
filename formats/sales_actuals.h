// What the store actually sold, as the sales import writes it from the point of sale's
// exports: the inputs of the cost and accuracy reports and of the chain roll-up.
//
// Actual hours "KVDACTH." + StoreNo (256-byte records, Fill::Zeros): record n is the day the
// file was first imported for + n - 1. Bytes 0..143 are the averages file's hours (hour h's
// dollars, a single, at 6 x (h - 1), its transactions, a 2-byte integer, right after): the
// day's net sales after discounts, without tax and tips, and its closed checks with a net
// other than 0. Then the day's date (8, digits YYYYMMDD; 0 for a day not imported), the
// manager's unusual-day mark (1, "U"), the imported mark (1, "I"), and singles: checks,
// guests, tax, tips, discounts, drive-through checks and drive-through dollars; the
// fingerprint of the day's checks as the import read them (16, text: an export changed since
// its import is told by it); 58 bytes not used.
//
// Actual item sales "KVDACTI." + StoreNo (24-byte records, a day's lines together, days in
// date order): the day (8, digits YYYYMMDD), the sales item's record number (2-byte
// integer), quantity sold (single), amount (single, dollars), 6 bytes not used.
#pragma once

#include <string>
#include <vector>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"
#include "formats/projection.h"

namespace kv {

const Layout& actualHoursLayout();
const Layout& actualItemSalesLayout();

namespace actual_field {
/// The day's fields after the 48 hour fields (hour h's dollars averages::dollarsField(h), its
/// transactions averages::transField(h)).
inline constexpr FieldRun kDayFields[] = {
    oneField("Date", 144, 8, Enc::Digits),
    oneField("Unusual", 152, 1, Enc::TextLeft),
    oneField("Imported", 153, 1, Enc::TextLeft),
    oneField("Checks", 154, 4, Enc::MbfSingle),
    oneField("Guests", 158, 4, Enc::MbfSingle),
    oneField("Tax", 162, 4, Enc::MbfSingle),
    oneField("Tips", 166, 4, Enc::MbfSingle),
    oneField("Discounts", 170, 4, Enc::MbfSingle),
    oneField("DriveThruChecks", 174, 4, Enc::MbfSingle),
    oneField("DriveThruDollars", 178, 4, Enc::MbfSingle),
    oneField("Fingerprint", 182, 16, Enc::TextLeft),
    oneField("Unused198", 198, 58, Enc::Raw),
};
inline constexpr int kFirstDayField = averages::kFieldCount;
enum : int {
  Date = kFirstDayField + fieldIndex(kDayFields, "Date"),
  Unusual = kFirstDayField + fieldIndex(kDayFields, "Unusual"),
  Imported = kFirstDayField + fieldIndex(kDayFields, "Imported"),
  Checks = kFirstDayField + fieldIndex(kDayFields, "Checks"),
  Guests = kFirstDayField + fieldIndex(kDayFields, "Guests"),
  Tax = kFirstDayField + fieldIndex(kDayFields, "Tax"),
  Tips = kFirstDayField + fieldIndex(kDayFields, "Tips"),
  Discounts = kFirstDayField + fieldIndex(kDayFields, "Discounts"),
  DriveThruChecks = kFirstDayField + fieldIndex(kDayFields, "DriveThruChecks"),
  DriveThruDollars = kFirstDayField + fieldIndex(kDayFields, "DriveThruDollars"),
  Fingerprint = kFirstDayField + fieldIndex(kDayFields, "Fingerprint"),
};
inline constexpr FieldRun kItemFields[] = {
    oneField("Date", 0, 8, Enc::Digits),
    oneField("SalesItem", 8, 2, Enc::Int16),
    oneField("Quantity", 10, 4, Enc::MbfSingle),
    oneField("Amount", 14, 4, Enc::MbfSingle),
    oneField("Unused18", 18, 6, Enc::Raw),
};
enum : int {
  ItemDate = fieldIndex(kItemFields, "Date"),
  SalesItem = fieldIndex(kItemFields, "SalesItem"),
  Quantity = fieldIndex(kItemFields, "Quantity"),
  Amount = fieldIndex(kItemFields, "Amount"),
};
}  // namespace actual_field

/// One day of the actual hours file.
struct ActualDay {
  Record rec;

  /// A day not imported: every byte zero.
  ActualDay();
  explicit ActualDay(Record r) : rec(std::move(r)) {}

  /// YYYYMMDD; 0 for a record no import has written.
  long date() const { return static_cast<long>(rec.num(actual_field::Date)); }
  bool imported() const { return rec.text(actual_field::Imported) == "I"; }
  bool unusual() const { return rec.text(actual_field::Unusual) == "U"; }
  /// The hours as the averages file holds them (dollars(h), trans(h), the day totals).
  HourlyVolumes hours() const { return HourlyVolumes(rec); }
  float figure(int field) const { return static_cast<float>(rec.num(field)); }

  void setDate(long yyyymmdd) { rec.setNum(actual_field::Date, static_cast<double>(yyyymmdd)); }
  void setImported(bool on) { rec.setText(actual_field::Imported, on ? "I" : ""); }
  void setUnusual(bool on) { rec.setText(actual_field::Unusual, on ? "U" : ""); }
  void setHour(int hour, float dollars, double transactions);
  void setFigure(int field, float value) { rec.setNum(field, value); }
};

/// One line of the item sales file.
struct ActualItemSale {
  long date = 0;  // YYYYMMDD
  int salesItem = 0;
  float quantity = 0, amount = 0;
};
Record actualItemSaleRecord(const ActualItemSale& sale);
ActualItemSale actualItemSaleOf(const Record& rec);

/// Every imported day of the open actual hours file, in record order.
std::vector<ActualDay> readActualDays(LayoutFile& file);
/// Every line of the open item sales file with a day from `first` to `last` (YYYYMMDD).
std::vector<ActualItemSale> readItemSales(LayoutFile& file, long first, long last);

}  // namespace kv
