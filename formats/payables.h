// The accounting package's payables files that the payables transfer reads and writes, and the
// two files of the store that mirror the package's data (the transfer account list and the
// terms copy). Every byte of a package record that is not listed belongs to the package and is
// kept as read.
//
// Package files are named AcctPath + base + "." + company code ("APD010.001"). Four of them are
// kept through the record manager, in fixed slots (keys: position from 1 / length / flag):
//   slot 1 vendor "APD010" (640):       vendor code (7) at 0 ... default terms code (1) at 381
//                                       keys 1/7 unique, 8/30, 165/10, 337/10 duplicates
//   slot 2 transaction "apd100" (126):  transaction number (6, right) invoice number (10)
//                                       "D"/"C" (1) blank (10) invoice date MMDDYY (6)
//                                       vendor code (7) blank (7) blank (6) department (2, zero
//                                       filled) terms code (1) due date (6) total cents (10,
//                                       right) discount cents (10, right) "U" (1) 0 (10, right)
//                                       0 (10, right) 0 (6, right) "U" (1) code 0 (1) "0" (1)
//                                       "0" + 5 blanks (6) discount date (6) "N" (1) code 1 (1)
//                                       keys 110/7 (the status byte and the marks after
//                                       it), and in a file made here 1/6 unique as key 2
//   slot 3 distribution "apd110" (31):  transaction number (6, right) line number (2, zero
//                                       filled) "L" (1) ledger account (6) cents (10, right),
//                                       6 bytes not written; keys 1/8 unique, 9/6 duplicates
//   slot 4 ledger account "gld010" (292): account (6) ... description (20) at 7 ...
//                                       department (2, "00" = company-wide) at 29
//                                       keys 1/6 unique, 7/7 duplicates
// Two are plain record files:
//   payables control "apd005" (384), record 1: four 40-character texts (160), ledger
//     distribution flag (1, "Y") at 160, next transaction number (6, right) at 161,
//     department filter flag (1, "Y") at 185
//   terms "APD020" (32), record = code - 64 ("A" = 1): code (1) description (20) discount
//     percent (2) 4 bytes, days to the due date (2) at 27, 2 bytes at 29
// Files of the store (DataPath, + "." + StoreNo):
//   transfer account list "KVDapacc.": text, 32 lines of a 6-character ledger account,
//     buckets A..Z, tax, miscellaneous 1..5; "000000" = none
//   terms copy "KVDTerm." (40): bytes 0..31 a copy of the terms record of the same number
//
// A right-justified number is the digits of a whole number without sign, blank-filled on the
// left; a zero-filled one is filled with "0" instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/btrieve.h"
#include "formats/field_list.h"
#include "formats/gl_files.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

// ---- Layouts --------------------------------------------------------------------------------

const Layout& apVendorLayout();
const Layout& apTransactionLayout();
const Layout& apDistributionLayout();
const Layout& apControlLayout();
const Layout& apTermsLayout();
const Layout& termsCopyLayout();

namespace ap_vendor {
inline constexpr FieldRun kFields[] = {
    oneField("vendorCode", 0, 7, Enc::TextLeft),
    oneField("vendorName", 7, 30, Enc::TextLeft),
    oneField("altKey3", 164, 10, Enc::TextLeft),
    oneField("altKey4", 336, 10, Enc::TextLeft),
    oneField("defaultTerms", 381, 1, Enc::TextLeft),
};
enum Field : int {
  kVendorCode = fieldIndex(kFields, "vendorCode"),
  kVendorName = fieldIndex(kFields, "vendorName"),
  kAltKey3 = fieldIndex(kFields, "altKey3"),
  kAltKey4 = fieldIndex(kFields, "altKey4"),
  kDefaultTerms = fieldIndex(kFields, "defaultTerms"),
};
}
namespace ap_transaction {
inline constexpr FieldRun kFields[] = {
    oneField("transactionNo", 0, 6, Enc::TextRight),
    oneField("invoiceNo", 6, 10, Enc::TextLeft),
    oneField("debitCredit", 16, 1, Enc::TextLeft),
    oneField("blank17", 17, 10, Enc::TextLeft),
    oneField("invoiceDate", 27, 6, Enc::TextLeft),
    oneField("vendorCode", 33, 7, Enc::TextLeft),
    oneField("blank40", 40, 7, Enc::TextLeft),
    oneField("blank47", 47, 6, Enc::TextLeft),
    oneField("department", 53, 2, Enc::Digits),
    oneField("termsCode", 55, 1, Enc::TextLeft),
    oneField("dueDate", 56, 6, Enc::TextLeft),
    oneField("totalCents", 62, 10, Enc::TextRight),
    oneField("discountCents", 72, 10, Enc::TextRight),
    oneField("openMark", 82, 1, Enc::TextLeft),
    oneField("partialPaidCents", 83, 10, Enc::TextRight),
    oneField("amount93", 93, 10, Enc::TextRight),
    oneField("number103", 103, 6, Enc::TextRight),
    oneField("status", 109, 1, Enc::TextLeft),
    oneField("code110", 110, 1, Enc::Raw),
    oneField("char111", 111, 1, Enc::TextLeft),
    oneField("text112", 112, 6, Enc::TextLeft),
    oneField("discountDate", 118, 6, Enc::TextLeft),
    oneField("flag124", 124, 1, Enc::TextLeft),
    oneField("code125", 125, 1, Enc::Raw),
};
enum Field : int {
  kTransactionNo = fieldIndex(kFields, "transactionNo"),
  kInvoiceNo = fieldIndex(kFields, "invoiceNo"),
  kDebitCredit = fieldIndex(kFields, "debitCredit"),
  kBlank17 = fieldIndex(kFields, "blank17"),
  kInvoiceDate = fieldIndex(kFields, "invoiceDate"),
  kVendorCode = fieldIndex(kFields, "vendorCode"),
  kBlank40 = fieldIndex(kFields, "blank40"),
  kBlank47 = fieldIndex(kFields, "blank47"),
  kDepartment = fieldIndex(kFields, "department"),
  kTermsCode = fieldIndex(kFields, "termsCode"),
  kDueDate = fieldIndex(kFields, "dueDate"),
  kTotalCents = fieldIndex(kFields, "totalCents"),
  kDiscountCents = fieldIndex(kFields, "discountCents"),
  kOpenMark = fieldIndex(kFields, "openMark"),
  kPartialPaidCents = fieldIndex(kFields, "partialPaidCents"),
  kAmount93 = fieldIndex(kFields, "amount93"),
  kNumber103 = fieldIndex(kFields, "number103"),
  kStatus = fieldIndex(kFields, "status"),
  kCode110 = fieldIndex(kFields, "code110"),
  kChar111 = fieldIndex(kFields, "char111"),
  kText112 = fieldIndex(kFields, "text112"),
  kDiscountDate = fieldIndex(kFields, "discountDate"),
  kFlag124 = fieldIndex(kFields, "flag124"),
  kCode125 = fieldIndex(kFields, "code125"),
};
}
namespace ap_distribution {
inline constexpr FieldRun kFields[] = {
    oneField("transactionNo", 0, 6, Enc::TextRight),
    oneField("lineNo", 6, 2, Enc::Digits),
    oneField("lineMark", 8, 1, Enc::TextLeft),
    oneField("account", 9, 6, Enc::TextLeft),
    oneField("amountCents", 15, 10, Enc::TextRight),
    oneField("notWritten", 25, 6, Enc::Raw),
};
enum Field : int {
  kTransactionNo = fieldIndex(kFields, "transactionNo"),
  kLineNo = fieldIndex(kFields, "lineNo"),
  kLineMark = fieldIndex(kFields, "lineMark"),
  kAccount = fieldIndex(kFields, "account"),
  kAmountCents = fieldIndex(kFields, "amountCents"),
  kNotWritten = fieldIndex(kFields, "notWritten"),
};
}
namespace ap_control {
inline constexpr FieldRun kFields[] = {
    oneField("text1", 0, 40, Enc::TextLeft),
    oneField("text2", 40, 40, Enc::TextLeft),
    oneField("text3", 80, 40, Enc::TextLeft),
    oneField("text4", 120, 40, Enc::TextLeft),
    oneField("ledgerDistribution", 160, 1, Enc::TextLeft),
    oneField("nextTransactionNo", 161, 6, Enc::TextRight),
    oneField("departmentFilter", 185, 1, Enc::TextLeft),
};
enum Field : int {
  kText1 = fieldIndex(kFields, "text1"),
  kText2 = fieldIndex(kFields, "text2"),
  kText3 = fieldIndex(kFields, "text3"),
  kText4 = fieldIndex(kFields, "text4"),
  kLedgerDistribution = fieldIndex(kFields, "ledgerDistribution"),
  kNextTransactionNo = fieldIndex(kFields, "nextTransactionNo"),
  kDepartmentFilter = fieldIndex(kFields, "departmentFilter"),
};
}
/// Fields of the terms file; the terms copy has the same fields.
namespace ap_terms {
inline constexpr FieldRun kFields[] = {
    oneField("termsCode", 0, 1, Enc::TextLeft),
    oneField("description", 1, 20, Enc::TextLeft),
    oneField("discountPercent", 21, 2, Enc::TextRight),
    oneField("dueDays", 27, 2, Enc::TextRight),
    oneField("unread29", 29, 2, Enc::TextLeft),
};
enum Field : int {
  kTermsCode = fieldIndex(kFields, "termsCode"),
  kDescription = fieldIndex(kFields, "description"),
  kDiscountPercent = fieldIndex(kFields, "discountPercent"),
  kDueDays = fieldIndex(kFields, "dueDays"),
  kUnread29 = fieldIndex(kFields, "unread29"),
};
}

// ---- Record-manager files -------------------------------------------------------------------

/// The slots the payables transfer keeps its record-manager files in.
namespace payables_slot {
inline constexpr int kVendor = 1;
inline constexpr int kTransaction = 2;
inline constexpr int kDistribution = 3;
inline constexpr int kLedgerAccount = 4;
}  // namespace payables_slot

/// The keys a record-manager layout's file is declared with (what a missing file is created
/// with); nullptr for a layout that is not kept through the record manager. The transaction
/// file's key 1 (110/7) allows duplicates and its key 2 is the transaction number (1/6,
/// unique), because key 1 holds the same marks in every record the transfer adds.
const std::vector<BtrieveKey>* recordManagerKeys(const Layout& layout);
/// The slot of a record-manager layout (payables_slot), 0 for any other layout.
int recordManagerSlot(const Layout& layout);
/// The create description of a record-manager layout's file, exactly as an "open" through a
/// declared slot makes a missing file (page size 1024, every key modifiable, "D" keys with
/// duplicates, "N" keys binary). RunError(5) for another layout.
bt::FileSpec recordManagerFileSpec(const Layout& layout);

/// AcctPath + the layout's base name + company code ("APD010." + "001"). A company code that
/// would leave the directory (a separator, "..") is refused with RunError(52).
std::string lombFileName(const Installation& inst, const Layout& layout,
                         const std::string& companyCode);

/// Declares slot recordManagerSlot(layout) of `bt` for the company's file: name, record
/// length, keys; the slot's record buffer becomes blanks. The slot is not opened.
void declarePayablesSlot(Btrieve& bt, const Installation& inst, const Layout& layout,
                         const std::string& companyCode);

/// The record buffer of a slot as a record of `layout`, and back.
Record slotRecord(const BtrieveSlot& slot, const Layout& layout);
void putSlotRecord(BtrieveSlot& slot, const Record& rec);

/// The digits of a whole number (its magnitude) right-justified in `width` ("   100"); a number
/// that does not fit raises RunError(6) rather than store a cut number.
std::string rightJustifiedNumber(double wholeNumber, int width);

/// The two keys by which a transaction number counts as in use: "U" + n right-justified in 6,
/// and "P" + the same.
std::vector<std::string> transactionInUseKeys(long n);
/// Whether transaction number n is in use in the transaction file (its slot declared and
/// open; it becomes the current slot): a "get =" on key 1 finds one of transactionInUseKeys(n),
/// or, on key 2, a record carrying n as its transaction number (the records the transfer adds
/// itself); or, when the distribution slot is open, a "get >=" on its key 1 finds a line of
/// transaction n. A status other than 0 counts as not found.
bool transactionNoInUse(Btrieve& bt, long n);
/// The next free transaction number from `from` on: a number below 1 or above 999999 becomes 1;
/// a number in use is followed by the next. RunError(6) when every number is taken.
long nextFreeTransactionNo(Btrieve& bt, long from);

// ---- Records --------------------------------------------------------------------------------

struct ApVendor {
  static const Layout& layout() { return apVendorLayout(); }
  Record rec;
  explicit ApVendor(Record r) : rec(std::move(r)) {}
  std::string vendorCode() const { return rec.text(ap_vendor::kVendorCode); }
  /// The vendor's default terms code (one character as stored).
  char defaultTermsCode() const { return rec.text(ap_vendor::kDefaultTerms)[0]; }
};

/// What a transaction record is built from.
struct ApTransactionValues {
  long transactionNo = 0;
  double invoiceNo = 0;     // the invoice number's numeric value
  double total = 0;         // dollars, a whole number of cents; its sign gives "D" or "C"
  std::string invoiceDate;  // MMDDYY
  std::string vendorCode;   // the package's vendor code
  std::string storeNo;      // the department: its numeric value, zero-filled in 2 (0..99 only)
  char termsCode = 'A';
  std::string dueDate;  // MMDDYY
  double discount = 0;  // dollars; INT(discount x 100) cents are written
  std::string discountDate;
};

struct ApTransaction {
  static const Layout& layout() { return apTransactionLayout(); }
  Record rec;
  explicit ApTransaction(Record r) : rec(std::move(r)) {}
  /// A whole new transaction record (every byte set) as the transfer adds it.
  static ApTransaction build(const ApTransactionValues& v);

  double transactionNo() const { return rec.num(ap_transaction::kTransactionNo); }
  /// The 10-character invoice number field as stored.
  std::string invoiceNo() const { return rec.text(ap_transaction::kInvoiceNo); }
  char debitCredit() const { return rec.text(ap_transaction::kDebitCredit)[0]; }
  std::string department() const { return rec.text(ap_transaction::kDepartment); }
  char termsCode() const { return rec.text(ap_transaction::kTermsCode)[0]; }
  std::string dueDate() const { return rec.text(ap_transaction::kDueDate); }
  double totalCents() const { return rec.num(ap_transaction::kTotalCents); }
  double discountCents() const { return rec.num(ap_transaction::kDiscountCents); }
  std::string discountDate() const { return rec.text(ap_transaction::kDiscountDate); }
};

/// The invoice number text of a transaction record: the decimal text of the number with its
/// leading blank (123 -> " 123"), cut to the 10-character field.
std::string transactionInvoiceNoText(double invoiceNo);

struct ApDistribution {
  static const Layout& layout() { return apDistributionLayout(); }
  Record rec;
  explicit ApDistribution(Record r) : rec(std::move(r)) {}
  /// A new distribution line: transaction number, line number (1..99, zero-filled), "L", the
  /// 6-character account text, the amount's cents (magnitude, right-justified in 10).
  static ApDistribution build(long transactionNo, int lineNo, std::string_view account,
                              double amount);
  std::string account() const { return rec.text(ap_distribution::kAccount); }
};

/// Record 1 of the payables control file.
struct ApControl {
  static const Layout& layout() { return apControlLayout(); }
  Record rec;
  explicit ApControl(Record r) : rec(std::move(r)) {}
  /// Invoice categories go to ledger accounts (the transfer account list is used): "Y".
  bool ledgerDistribution() const { return rec.text(ap_control::kLedgerDistribution) == "Y"; }
  /// The account pick list shows only company-wide accounts: "Y".
  bool departmentFilter() const { return rec.text(ap_control::kDepartmentFilter) == "Y"; }
  /// The numeric value of the next transaction number (blanks read as 0).
  double nextTransactionNo() const { return rec.num(ap_control::kNextTransactionNo); }
  /// Stores n right-justified in 6 (RunError(6) above 999999).
  void setNextTransactionNo(long n);
};

/// A record of the terms file or of the terms copy.
struct ApTerms {
  static const Layout& layout() { return apTermsLayout(); }
  Record rec;
  explicit ApTerms(Record r) : rec(std::move(r)) {}
  char termsCode() const { return rec.text(ap_terms::kTermsCode)[0]; }
  std::string description() const { return rec.text(ap_terms::kDescription); }
  double discountPercent() const { return rec.num(ap_terms::kDiscountPercent); }
  double dueDays() const { return rec.num(ap_terms::kDueDays); }
};

/// The terms record of code c: its character code - 64 ("A" -> 1); 0 or less for codes below
/// "A".
long termsRecordOf(char code);

// ---- Plain record files ---------------------------------------------------------------------

/// Record 1 of AcctPath + "apd005." + company, the file created empty when missing (every
/// flag then false and the next transaction number 0).
ApControl readApControl(const Installation& inst, const std::string& companyCode);
/// Writes `control` back as record 1 (the bytes not set kept as read).
void writeApControl(const Installation& inst, const std::string& companyCode,
                    const ApControl& control);

/// AcctPath + "APD020." + company, opened (created empty when missing).
LayoutFile openApTermsFile(const Installation& inst, const std::string& companyCode);
/// Terms record r when 1 <= r <= the file's record count, else nullopt.
std::optional<ApTerms> readApTerms(LayoutFile& terms, long r);

/// DataPath + "KVDTerm." + StoreNo, opened (created empty when missing).
LayoutFile openTermsCopy(const Installation& inst);
/// Copies the 32 bytes of `terms` into bytes 0..31 of record r of the terms copy; bytes
/// 32..39 stay as they were (blanks for a new record).
void writeTermsCopy(LayoutFile& copy, long r, const ApTerms& terms);

// ---- Transfer account list ------------------------------------------------------------------

inline constexpr int kTransferAccounts = 32;  // buckets A..Z, tax, miscellaneous 1..5
inline constexpr const char* kNoTransferAccount = "000000";
/// A list shorter than this many bytes is rewritten with 32 lines "000000" before it is read.
inline constexpr long kTransferAccountListMinBytes = 250;

/// DataPath + "KVDapacc." + StoreNo.
std::string transferAccountListFileName(const Installation& inst);
/// The 32 bucket accounts, each as a 6-character account text. A missing list, or one shorter
/// than 250 bytes, is first rewritten with 32 lines "000000"; lines missing at the end of a
/// longer file read as "000000".
std::vector<std::string> readTransferAccountList(const Installation& inst);
/// Rewrites the list whole (temporary file renamed into place) with the accounts, one
/// 6-character line each, in bucket order. A list of another size than 32: RunError(5).
void writeTransferAccountList(const Installation& inst, const std::vector<std::string>& accounts);

}  // namespace kv
