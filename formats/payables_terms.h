// An invoice's payment terms as the payables transfer works them out: which terms code the
// invoice goes under, its due date and discount date, and the discount. The dates are MMDDYY
// texts as the invoice file and the package's transaction file keep them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/payables.h"

namespace kv {

/// The MMDDYY date `days` days later (earlier for a negative count), counted in the suite's
/// day numbers with its one two-digit-year window; each part of the result two digits, the
/// year its last two ("122826" + 10 = "010727"). nullopt when `mmddyy` is not a date: six
/// digits with a month 1..12 and a day 1..31.
std::optional<std::string> mmddyyPlusDays(std::string_view mmddyy, int days);
/// Whether `mmddyy` is a date as mmddyyPlusDays takes it: six digits with a month 1..12 and a
/// day 1..31.
bool isMmddyyDate(std::string_view mmddyy);

/// The terms code an invoice goes under: the sixth character of a terms text that begins with
/// "Term" ("Term C 2% 10" gives C), else the vendor's default. A code that names no record
/// (terms record 0 or less: a blank, a digit) becomes "A".
char invoiceTermsCode(std::string_view termsText, char vendorDefault);

/// Whether a terms code names a terms record the package can hold (A..Z); any other
/// character reads no terms record.
bool termsCodeInRange(char code);

/// The days from the invoice date to the discount date: the terms record's two characters at
/// offset 29 when they hold a whole number (" 5", "10"), else 0.
int discountDays(const ApTerms& terms);

/// The terms of one invoice.
struct InvoiceTerms {
  bool termsFound = false;   // a terms record was read for the invoice
  double discount = 0;       // dollars, not yet cut to cents
  std::string dueDate;       // MMDDYY
  std::string discountDate;  // MMDDYY; "0" when no terms record was read
};

/// Applies `terms` (nullopt: the terms file holds no record for the code) to an invoice of
/// `total` dollars dated `invoiceDate` whose own due date is `dueDate`. With terms: discount
/// = total x the discount percent / 100, due date = invoice date + due days, discount date =
/// invoice date + discount days. Without: no discount, the invoice's own due date, discount
/// date "0". nullopt when terms are found but the invoice date is not a date.
std::optional<InvoiceTerms> applyTerms(const std::optional<ApTerms>& terms,
                                       const std::string& invoiceDate, const std::string& dueDate,
                                       double total);

/// What applyTerms takes from a terms record: its discount percent, the whole days to the due
/// date and the days to the discount date. Read once, it serves every invoice of its code.
struct TermsRule {
  double discountPercent = 0;
  int dueDays = 0;
  int discountDays = 0;
};
TermsRule termsRuleOf(const ApTerms& terms);
/// applyTerms with the rule of the terms record (nullopt: no record): the same result.
std::optional<InvoiceTerms> applyTermsRule(const std::optional<TermsRule>& rule,
                                           const std::string& invoiceDate,
                                           const std::string& dueDate, double total);

}  // namespace kv
