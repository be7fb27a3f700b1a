// A business day's figures from the checks of the point-of-sale exports: a check belongs to
// the day of its close time shifted back by the store's day-start hour (a check closed at 01:30
// with the day starting at 04:00 is the day before's). The day's dollars are its net sales
// (items after discounts, without tax and tips); its transactions are its checks with a net
// other than 0, a refund (a net below 0) counting -1; voided checks are left out.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/pos_export.h"
#include "formats/financial.h"
#include "formats/pos_mapping.h"

namespace kv {

/// A name the mapping does not send anywhere, with the day's total.
struct Unmapped {
  char kind;  // as the mapping's lines: I menu item, P payment, D discount, C category, T, G
  std::string name;
  long cents = 0;
  double quantity = 0;  // menu items: units sold
};

struct DayFigures {
  float day = 0;
  int checks = 0;        // checks of the day, voided ones not counted
  int transactions = 0;  // net other than 0, refunds -1
  int driveTransactions = 0;
  int guests = 0;
  int voided = 0;
  long netCents = 0, itemCents = 0, discountCents = 0, taxCents = 0, tipCents = 0;
  long driveNetCents = 0;
  std::array<long, 24> hourCents{};  // [clock hour]
  std::array<int, 24> hourTrans{};
  std::map<int, std::pair<double, double>> itemSales;  // sales item -> units, dollars
  std::array<long, financial::kAmounts + 1> amountCents{};  // [amount field]
  std::map<std::string, long> tenders, discounts;            // by name
  std::vector<Unmapped> unmapped;
  std::vector<std::pair<std::string, long>> unbalanced;  // receipt, payments - (items+tax+tip)
  uint64_t fingerprint = 0;  // of the day's checks as the exports have them

  /// The fingerprint as the actual hours file keeps it: 16 hexadecimal digits.
  std::string fingerprintText() const;
};

/// The business day of a check.
float businessDay(const pos::Check& check, int dayStartHour);

/// The figures of `day` from the exports that may hold its checks (the day's own and its
/// neighbours', any of them null).
DayFigures figuresOf(float day, const std::vector<const pos::DayExport*>& exports,
                     const PosMapping& mapping, int dayStartHour);

}  // namespace kv
