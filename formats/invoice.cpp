/*
 * Reads and fills the fields of an invoice record and converts its amounts between stored singles,
 * whole cents and typed text. The amount setters take whole cents and store them through
 * storedSingle(); centsOfStored() brings a stored amount back to cents, so singleHoldsCents() can
 * test a value by that round trip. Bucket numbers start at 1 and become field indexes by way of
 * kBucket1.
 */
#include "formats/invoice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/numbers.h"
#include "common/run_error.h"
#include "formats/gl_transfer.h"

namespace kv {

namespace {

// `last` is the caller's limit: 32 for amounts, 26 for letters, so bucket 27 has an amount but no
// letter.
void requireBucket(int b, int last) {
  if (b < 1 || b > last)
    throw RunError(err::kIllegalFunctionCall, 0,
                   "invoice bucket " + std::to_string(b) + " outside 1.." + std::to_string(last));
}

}  // namespace

const Layout& invoiceLayout() {
  static const Layout layout{"invoice", "KVDINVO.", NameRule::PerStore, 200,
                             fieldDefs(invoice_field::kFields),
                             "Vendor invoices of the store with their 32 distribution buckets"};
  return layout;
}

float Invoice::bucket(int b) const {
  requireBucket(b, kInvoiceBuckets);
  return static_cast<float>(rec.num(invoice_field::kBucket1 + b - 1));
}

std::array<float, kInvoiceBuckets> Invoice::buckets() const {
  std::array<float, kInvoiceBuckets> amounts{};
  const std::vector<FieldDef>& fields = rec.layout().fields;
  // Here b counts from 0 and is bounded by the array, so bucket() and its range check are not
  // needed.
  for (size_t b = 0; b < amounts.size(); ++b)
    amounts[b] = decodeMbfSingle(rec.bytes().data() + fields[invoice_field::kBucket1 + b].offset);
  return amounts;
}

std::string_view Invoice::termsTextView() const {
  const FieldDef& f = rec.layout().fields[invoice_field::kTermsText];
  return {reinterpret_cast<const char*>(rec.bytes().data()) + f.offset,
          static_cast<size_t>(f.width)};
}

std::string Invoice::effectiveDueDate() const {
  return val(dueDate()) == 0 ? invoiceDate() : dueDate();
}

std::optional<char> Invoice::termsCode() const {
  const std::string t = termsText();
  if (t.compare(0, 4, "Term") != 0) return std::nullopt;
  // Index 5 exists because the text has the field's full 40 characters, blanks included; index 4
  // may be anything.
  return t[5];
}

void Invoice::setTotalCents(long cents) {
  rec.setNum(invoice_field::kTotal, storedSingle(cents));
}

void Invoice::setBucketCents(int b, long cents) {
  requireBucket(b, kInvoiceBuckets);
  rec.setNum(invoice_field::kBucket1 + b - 1, storedSingle(cents));
}

Invoice newInvoice() {
  Invoice inv(emptyRecord(invoiceLayout()));
  inv.setTotalCents(0);
  // Blank bytes would not decode as 0 (their exponent byte is not zero), so each amount is
  // written.
  for (int b = 1; b <= kInvoiceBuckets; ++b) inv.setBucketCents(b, 0);
  return inv;
}

long centsOfStored(float dollars) {
  // A damaged record can hold any single: such an amount is held at a bound far beyond any
  // invoice's (and refused wherever it would be saved) instead of overflowing.
  constexpr double kBound = 9e15;
  const double cents = roundToCents(dollars) * 100;
  // lround has no defined result for infinity or NaN, so they read as 0.
  if (!std::isfinite(cents)) return 0;
  return std::lround(std::clamp(cents, -kBound, kBound));
}

float storedSingle(long cents) {
  // Dividing in double rounds to a single just once; casting the cents to float first could lose
  // cents above 16,777,216.
  return static_cast<float>(static_cast<double>(cents) / 100);
}

bool singleHoldsCents(long cents) {
  return centsOfStored(storedSingle(cents)) == cents;
}

std::optional<long> parseCents(std::string_view typed) {
  size_t i = 0;
  const bool negative = !typed.empty() && typed[0] == '-';
  if (negative) ++i;
  long whole = 0, fraction = 0;
  int wholeDigits = 0, decimals = -1;  // -1: no point yet
  for (; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (c >= '0' && c <= '9' && decimals < 0) {
      if (++wholeDigits > 9) return std::nullopt;  // far beyond what an invoice holds
      whole = whole * 10 + (c - '0');
    } else if (c >= '0' && c <= '9' && decimals < 2) {
      fraction = fraction * 10 + (c - '0');
      ++decimals;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "", "-" and "." but lets "7." pass as 700 and ".99" as 99.
  if (wholeDigits == 0 && decimals <= 0) return std::nullopt;
  // "12.5" gives whole 12 and fraction 5, made 50 here, so 1250 cents.
  if (decimals == 1) fraction *= 10;
  const long cents = whole * 100 + fraction;
  return negative ? -cents : cents;
}

std::string centsText(long cents) {
  char text[32];
  // Negating as unsigned stays defined even for the smallest long; the sign is printed apart, so
  // -5 gives "-0.05".
  const unsigned long magnitude =
      cents < 0 ? 0UL - static_cast<unsigned long>(cents) : static_cast<unsigned long>(cents);
  std::snprintf(text, sizeof text, "%s%lu.%02lu", cents < 0 ? "-" : "", magnitude / 100,
                magnitude % 100);
  return text;
}

char bucketLetter(int b) {
  requireBucket(b, kCategoryBuckets);
  return static_cast<char>('A' + b - 1);
}

LayoutFile openInvoiceFile(const Installation& inst) {
  return openLayoutFile(invoiceLayout(), inst);
}

long invoiceCount(const LayoutFile& file) {
  return file.wholeRecords();
}

}  // namespace kv
