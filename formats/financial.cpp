/*
 * Wraps one day's financial record, giving numbered amounts and a date held as eight digits of
 * text, and works out which record a day belongs to. The date parts are cut from the text by
 * position, so setDate and the readers must agree on the order year, month, day.
 */
#include "formats/financial.h"

#include <cmath>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

// Runs before the number becomes a field index, since 0 would select the field just before the
// first amount.
void requireAmount(int i) {
  if (i < 1 || i > financial::kAmounts)
    throw RunError(err::kIllegalFunctionCall, 0,
                   "amount field " + std::to_string(i) + " outside 1..85");
}

int datePart(const Record& rec, size_t from, size_t length) {
  return static_cast<int>(std::floor(val(rec.text(financial::kDate).substr(from, length))));
}

}  // namespace

const Layout& dailyFinancialLayout() {
  static const Layout layout{"daily-financial",
                             "KVDFIN.",
                             NameRule::PerStore,
                             financial::kRecordLength,
                             fieldDefs(financial::kFields),
                             "Daily financial data: one record per business day, 85 amounts "
                             "(record n = day of record 1 + n - 1)",
                             Fill::Zeros};
  return layout;
}

FinancialDay::FinancialDay()
    : rec(dailyFinancialLayout(), std::vector<uint8_t>(financial::kRecordLength, 0)) {}

double FinancialDay::amount(int i) const {
  requireAmount(i);
  return rec.num(financial::kAmount1 + i - 1);
}

void FinancialDay::setAmount(int i, double value) {
  requireAmount(i);
  // Record::setNum stores a single field through a float: fields 11..85 hold singles.
  rec.setNum(financial::kAmount1 + i - 1, value);
}

bool FinancialDay::hasDate() const {
  return rec.num(financial::kDate) != 0;
}
int FinancialDay::year() const {
  return datePart(rec, 0, 4);
}
int FinancialDay::month() const {
  return datePart(rec, 4, 2);
}
int FinancialDay::day() const {
  return datePart(rec, 6, 2);
}

float FinancialDay::dayNumber() const {
  const int y = year(), m = month(), d = day();
  // Parts outside these ranges, such as month 13, yield 0 and never reach dates::dayNumber.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  return dates::dayNumber(y, m, d);
}

void FinancialDay::setDate(int year, int month, int day) {
  rec.setText(financial::kDate,
              dates::zeroPadded(year, 4) + dates::zeroPadded(month, 2) + dates::zeroPadded(day, 2));
}

long financialRecordNo(float dayNumber, float baseDay) {
  // The base day itself is record 1: with base 100, day 102 gives 3. A day before the base gives 0
  // or less.
  return cintLong(static_cast<double>(dayNumber) - baseDay + 1);
}

std::string periodKey(double period) {
  // The two blanks in front guarantee that substr has two characters to take: 7 gives " 7" and 112
  // gives "12".
  const std::string text = "  " + numText(static_cast<float>(period));
  return text.substr(text.size() - 2);
}

}  // namespace kv
