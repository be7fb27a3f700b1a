// The invoice file DataPath + "KVDINVO." + StoreNo: the store's vendor invoices as entered in
// the store, one 200-byte record per invoice, each with its total split over 32 distribution
// buckets. Written outside the suite; the payables transfer reads every record and marks the
// ones it has transferred.
//
// Record is status (1: "U" open, "D" transferred, anything else skipped), invoice date MMDDYY
// (6), invoice number (10), store vendor number (3), total in dollars (4, MBF single),
// 32 bucket amounts (4 each, MBF single; bucket b at 20 + 4 x b: 1..26 categories A..Z,
// 27 tax, 28..32 miscellaneous 1..5), terms text (40: "Term" + a blank + the code ...),
// due date MMDDYY (6, reading as 0 = the invoice date), 2 bytes not used.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& invoiceLayout();

/// The 32 distribution buckets.
inline constexpr int kInvoiceBuckets = 32;
inline constexpr int kCategoryBuckets = 26;  // buckets 1..26: invoice categories A..Z
inline constexpr int kTaxBucket = 27;
inline constexpr int kFirstMiscBucket = 28;  // buckets 28..32: miscellaneous 1..5

namespace invoice_field {
inline constexpr FieldRun kFields[] = {
    oneField("status", 0, 1, Enc::TextLeft),
    oneField("invoiceDate", 1, 6, Enc::TextLeft),
    oneField("invoiceNo", 7, 10, Enc::TextLeft),
    oneField("vendorNo", 17, 3, Enc::TextLeft),
    oneField("total", 20, 4, Enc::MbfSingle),
    fieldRun("bucket", kInvoiceBuckets, 24, 4, Enc::MbfSingle),
    oneField("termsText", 152, 40, Enc::TextLeft),
    oneField("dueDate", 192, 6, Enc::TextLeft),
    oneField("unused198", 198, 2, Enc::Raw),
};
enum Field : int {
  kStatus = fieldIndex(kFields, "status"),
  kInvoiceDate = fieldIndex(kFields, "invoiceDate"),
  kInvoiceNo = fieldIndex(kFields, "invoiceNo"),
  kVendorNo = fieldIndex(kFields, "vendorNo"),
  kTotal = fieldIndex(kFields, "total"),
  kBucket1 = fieldIndex(kFields, "bucket1"),  // bucket b (1..32) at kBucket1 + b - 1
  kTermsText = fieldIndex(kFields, "termsText"),
  kDueDate = fieldIndex(kFields, "dueDate"),
  kUnused198 = fieldIndex(kFields, "unused198"),
};
}  // namespace invoice_field

struct Invoice {
  static const Layout& layout() { return invoiceLayout(); }
  Record rec{invoiceLayout()};

  Invoice() = default;
  explicit Invoice(Record r) : rec(std::move(r)) {}

  /// The status byte: 'U' not yet transferred, 'D' transferred.
  char status() const { return rec.text(invoice_field::kStatus)[0]; }
  /// Still to be transferred: status "U" (a blank, "D" or any other mark is skipped).
  bool open() const { return status() == 'U'; }
  /// Marks the invoice transferred ("D"); the caller writes the record back.
  void markTransferred() { rec.setText(invoice_field::kStatus, "D"); }
  void setStatus(char status) { rec.setText(invoice_field::kStatus, std::string(1, status)); }

  std::string invoiceDate() const { return rec.text(invoice_field::kInvoiceDate); }
  /// The 10-character invoice number as entered.
  std::string invoiceNo() const { return rec.text(invoice_field::kInvoiceNo); }
  std::string vendorNo() const { return rec.text(invoice_field::kVendorNo); }
  /// The invoice total in dollars, as stored (not yet rounded to cents).
  float total() const { return static_cast<float>(rec.num(invoice_field::kTotal)); }
  /// Bucket b = 1..32 in dollars (RunError(5) outside 1..32).
  float bucket(int b) const;
  /// Every bucket in dollars, bucket b at b - 1: each the same as bucket(b), read in one pass
  /// (the transfer reads all 32 of every invoice).
  std::array<float, kInvoiceBuckets> buckets() const;
  std::string termsText() const { return rec.text(invoice_field::kTermsText); }
  /// The same text as termsText(), as a view of the record's bytes.
  std::string_view termsTextView() const;
  std::string dueDate() const { return rec.text(invoice_field::kDueDate); }
  /// The due date, or the invoice date when the due date reads as 0.
  std::string effectiveDueDate() const;
  void setInvoiceDate(const std::string& mmddyy) { rec.setText(invoice_field::kInvoiceDate, mmddyy); }
  void setInvoiceNo(const std::string& no) { rec.setText(invoice_field::kInvoiceNo, no); }
  void setVendorNo(const std::string& code) { rec.setText(invoice_field::kVendorNo, code); }
  /// The total and the buckets are stored from whole cents (the single nearest to them).
  void setTotalCents(long cents);
  void setBucketCents(int b, long cents);
  void setTermsText(const std::string& text) { rec.setText(invoice_field::kTermsText, text); }
  /// MMDDYY, or blanks when the invoice date is the due date.
  void setDueDate(const std::string& mmddyy) { rec.setText(invoice_field::kDueDate, mmddyy); }

  /// The terms code the terms text names: its sixth character when the text begins with
  /// "Term" ("Term B ..." gives 'B', "Terms 30" a blank), else nullopt.
  std::optional<char> termsCode() const;
};

/// The status marks: still open (the transfer takes it), transferred, and deleted in the store
/// before its transfer (any mark but "U" and "D" is passed over by the transfer).
inline constexpr char kOpenInvoice = 'U';
inline constexpr char kTransferredInvoice = 'D';
inline constexpr char kDeletedInvoice = 'X';

/// An amount of dollars in whole cents as the transfer reads a stored single: rounded to cents
/// the transfer's way (roundToCents).
long centsOfStored(float dollars);
/// The single an amount of whole cents is stored as.
float storedSingle(long cents);
/// Whether a single holds `cents` to the cent: the transfer reads back the same cents. False
/// from about 131,072 dollars on, where a single's steps are wider than a cent.
bool singleHoldsCents(long cents);
/// An amount typed as dollars and cents ("125", "12.5", "-45.10", ".99"): whole cents, or
/// nullopt for anything else (letters, a third decimal, a second sign or point, nothing).
std::optional<long> parseCents(std::string_view typed);
/// Whole cents as dollars with two decimals ("-45.10", "0.00").
std::string centsText(long cents);

/// A new invoice: blanks, with the total and every bucket 0 (the two bytes not used blank).
Invoice newInvoice();

/// The letter of category bucket b = 1..26 ('A'..'Z').
char bucketLetter(int b);

/// DataPath + "KVDINVO." + StoreNo, opened (created empty when missing).
LayoutFile openInvoiceFile(const Installation& inst);
/// The number of whole invoice records (a partial last record is not an invoice).
long invoiceCount(const LayoutFile& file);

}  // namespace kv
