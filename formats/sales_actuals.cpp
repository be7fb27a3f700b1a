/*
 * Defines the record layouts of actual hours and item sales, and moves data between those records
 * and plain values. The readers scan an open file from record 1 through its last whole record and
 * return the matching entries as a vector.
 */
#include "formats/sales_actuals.h"

#include <cstdint>

namespace kv {

namespace f = actual_field;

namespace {

std::vector<FieldDef> actualHourFields() {
  std::vector<FieldDef> fields =
      entryFieldDefs(averages::kHour, averages::kHours, averages::kHourLength);
  // The day fields must follow the hour fields, because actual_field numbers them from
  // averages::kFieldCount on. Another order would make date() and setDate() address an hour.
  for (const FieldDef& d : fieldDefs(f::kDayFields)) fields.push_back(d);
  return fields;
}

}  // namespace

const Layout& actualHoursLayout() {
  static const Layout layout{"actual-hours",
                             "KVDACTH.",
                             NameRule::PerStore,
                             256,
                             actualHourFields(),
                             "Actual hourly net sales and checks of the imported days, with the "
                             "day's checks, guests, tax, tips, discounts and drive-through",
                             Fill::Zeros};
  return layout;
}

const Layout& actualItemSalesLayout() {
  static const Layout layout{"actual-item-sales", "KVDACTI.", NameRule::PerStore, 24,
                             fieldDefs(f::kItemFields),
                             "Actual sales per sales item of the imported days", Fill::Zeros};
  return layout;
}

ActualDay::ActualDay()
    : rec(actualHoursLayout(), std::vector<uint8_t>(256, 0)) {}

// Hours count from 1: hour 2 has its dollars at byte 6 and its transactions at byte 10. The date
// and the imported mark stay as they are.
void ActualDay::setHour(int hour, float dollars, double transactions) {
  rec.setNum(averages::dollarsField(hour), dollars);
  rec.setNum(averages::transField(hour), transactions);
}

Record actualItemSaleRecord(const ActualItemSale& s) {
  // Starting from zeros keeps the six unused bytes defined.
  Record r(actualItemSalesLayout(), std::vector<uint8_t>(24, 0));
  r.setNum(f::ItemDate, static_cast<double>(s.date));
  r.setNum(f::SalesItem, s.salesItem);
  r.setNum(f::Quantity, s.quantity);
  r.setNum(f::Amount, s.amount);
  return r;
}

ActualItemSale actualItemSaleOf(const Record& r) {
  return {static_cast<long>(r.num(f::ItemDate)), static_cast<int>(r.num(f::SalesItem)),
          static_cast<float>(r.num(f::Quantity)), static_cast<float>(r.num(f::Amount))};
}

std::vector<ActualDay> readActualDays(LayoutFile& file) {
  std::vector<ActualDay> days;
  for (long n = 1; n <= file.wholeRecords(); ++n) {
    ActualDay d(file.read(n));
    // Skipped days leave no gap, so a position in the result is not a record number: with only
    // records 1 and 3 imported, days[1] is record 3.
    if (d.imported() && d.date() > 0) days.push_back(std::move(d));
  }
  return days;
}

std::vector<ActualItemSale> readItemSales(LayoutFile& file, long first, long last) {
  std::vector<ActualItemSale> sales;
  for (long n = 1; n <= file.wholeRecords(); ++n) {
    const ActualItemSale s = actualItemSaleOf(file.read(n));
    // Both ends count, and YYYYMMDD numbers compare in calendar order. A first day after the last
    // selects nothing.
    if (s.date >= first && s.date <= last) sales.push_back(s);
  }
  return sales;
}

}  // namespace kv
