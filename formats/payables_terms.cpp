/*
 * Picks an invoice's terms code, cuts a terms record down to a TermsRule and turns the rule into a
 * discount and two dates. applyTerms only reads the rule and hands over to applyTermsRule, so a
 * caller with many invoices can read each rule once. Dates pass through mmddyyPlusDays as day
 * numbers, and nothing is kept between calls.
 */
#include "formats/payables_terms.h"

#include <algorithm>
#include <cctype>

#include "common/dates.h"
#include "common/numbers.h"

namespace kv {

namespace {

// An empty text does not count as digits. The cast keeps std::isdigit defined for negative char
// values.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// Checks nothing itself: at and at + 1 must be digits within the text.
int twoDigits(std::string_view text, size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

// The day is not compared with the length of the month, so "023126" passes.
bool isMmddyyDate(std::string_view mmddyy) {
  if (mmddyy.size() != 6 || !allDigits(mmddyy)) return false;
  const int month = twoDigits(mmddyy, 0);
  const int day = twoDigits(mmddyy, 2);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::optional<std::string> mmddyyPlusDays(std::string_view mmddyy, int days) {
  if (!isMmddyyDate(mmddyy)) return std::nullopt;
  const int month = twoDigits(mmddyy, 0);
  const int day = twoDigits(mmddyy, 2);
  const float n =
      dates::dayNumber(dates::fullYear(twoDigits(mmddyy, 4)), month, day) + static_cast<float>(days);
  // The day number carries the overflow into month and year: "122826" + 10 comes back as day 7 of
  // 2027.
  const int year = dates::yearOf(n);
  const int dayOfYear = dates::dayOfYear(n);
  const int resultMonth = dates::monthOf(dayOfYear, year);
  // Built in place: every invoice asks for two of these dates.
  std::string out;
  out.reserve(6);
  for (const int part : {resultMonth, dates::dayOfMonth(dayOfYear, resultMonth, year),
                         dates::twoDigitYear(year)}) {
    if (part >= 0 && part <= 99) {
      out += static_cast<char>('0' + part / 10);
      out += static_cast<char>('0' + part % 10);
    } else {
      out += dates::zeroPadded(part, 2);
    }
  }
  return out;
}

char invoiceTermsCode(std::string_view termsText, char vendorDefault) {
  char code = vendorDefault;
  if (termsText.substr(0, 4) == "Term") code = termsText.size() > 5 ? termsText[5] : ' ';
  // Catches only the low end: 'c' gives record 35 and is kept, so termsCodeInRange has to be asked
  // separately.
  return termsRecordOf(code) <= 0 ? 'A' : code;
}

bool termsCodeInRange(char code) {
  return code >= 'A' && code <= 'Z';
}

int discountDays(const ApTerms& terms) {
  const std::string field = terms.rec.text(ap_terms::kUnread29);
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const size_t last = field.find_last_not_of(' ');
  // Only outer blanks are trimmed, so a sign, point or inner blank still makes the field count as
  // 0.
  const std::string_view digits = std::string_view(field).substr(first, last - first + 1);
  return allDigits(digits) ? static_cast<int>(val(digits)) : 0;
}

TermsRule termsRuleOf(const ApTerms& terms) {
  TermsRule rule;
  rule.discountPercent = terms.discountPercent();
  rule.dueDays = static_cast<int>(basicInt(terms.dueDays()));
  rule.discountDays = discountDays(terms);
  return rule;
}

std::optional<InvoiceTerms> applyTerms(const std::optional<ApTerms>& terms,
                                       const std::string& invoiceDate, const std::string& dueDate,
                                       double total) {
  std::optional<TermsRule> rule;
  if (terms) rule = termsRuleOf(*terms);
  return applyTermsRule(rule, invoiceDate, dueDate, total);
}

std::optional<InvoiceTerms> applyTermsRule(const std::optional<TermsRule>& rule,
                                           const std::string& invoiceDate,
                                           const std::string& dueDate, double total) {
  InvoiceTerms t;
  if (!rule) {
    t.dueDate = dueDate;
    t.discountDate = "0";
    return t;
  }
  t.termsFound = true;
  // The sign of the total carries through: -45.10 at 2 percent gives -0.902.
  t.discount = total * rule->discountPercent / 100;
  const auto due = mmddyyPlusDays(invoiceDate, rule->dueDays);
  const auto discountDate = mmddyyPlusDays(invoiceDate, rule->discountDays);
  if (!due || !discountDate) return std::nullopt;
  t.dueDate = *due;
  t.discountDate = *discountDate;
  return t;
}

}  // namespace kv
