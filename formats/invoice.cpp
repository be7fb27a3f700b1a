/*
 * Decodes vendor invoices from 200-byte records through one shared layout, whose field positions
 * lead to the amounts, terms and dates. Bucket numbers passed in are checked before they become
 * field indexes or letters. Opening and counting rest on the layout file.
 */
#include "formats/invoice.h"

#include <vector>

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

// The caller gives the upper end, because bucket 27 has an amount but no letter.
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
  // The index is zero-based, so amounts[26] is tax bucket 27, and the array size keeps it in
  // range.
  for (size_t b = 0; b < amounts.size(); ++b)
    amounts[b] = decodeMbfSingle(rec.bytes().data() + fields[invoice_field::kBucket1 + b].offset);
  return amounts;
}

// The view points into rec, so it must not outlive this invoice.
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
  // The text has the field's full 40 characters, so index 5 exists even for a bare "Term".
  return t[5];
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
