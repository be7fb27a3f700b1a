#include "formats/payables.h"
#include "formats/typed_file.h"

#include <cmath>
#include <cstring>

#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/text_file.h"

namespace kv {

namespace {

constexpr long kMaxTransactionNo = 999999;

/// A one-byte text of character code `code` (the package's binary marks 0 and 1).
std::string byteText(int code) {
  return std::string(1, static_cast<char>(code));
}

/// Stores a text into a field, refusing a text that the field would cut.
void putWhole(Record& rec, int field, const std::string& text) {
  const FieldDef& f = rec.layout().fields[static_cast<size_t>(field)];
  if (static_cast<int>(text.size()) > f.width)
    throw RunError(err::kOverflow, 0,
                   "\"" + text + "\" does not fit the " + std::string(f.name) + " field");
  rec.setText(field, text);
}

/// The cents of a dollar amount that is a whole number of cents, as digits without sign. The
/// amount is already rounded to cents, but dollars x 100 in binary is rarely exactly whole
/// (4.65 x 100 = 465.0000000000001): the nearest whole number is the amount's cents.
double wholeCents(double dollars) {
  return std::round(std::fabs(dollars) * 100);
}

std::string centsText(double dollars, int width) {
  return rightJustifiedNumber(wholeCents(dollars), width);
}

/// The department is the store number in two digits. A store of 100 or more does not fit: its
/// last two digits would name another store's department.
bool departmentFits(double department) {
  return department >= 0 && department <= 99;
}

/// The cents a transaction record keeps of its discount: INT(discount x 100).
double discountWholeCents(double discount) {
  return basicInt(discount * 100);
}

}  // namespace

// ---- Layouts --------------------------------------------------------------------------------

const Layout& apVendorLayout() {
  static const Layout layout{"ap-vendor",
                             "APD010.",
                             NameRule::RecordManager,
                             640,
                             fieldDefs(ap_vendor::kFields),
                             "Accounting package vendors (record manager, slot 1; name APD010. "
                             "+ company code)"};
  return layout;
}

const Layout& apTransactionLayout() {
  static const Layout layout{"ap-transaction",
                             "apd100.",
                             NameRule::RecordManager,
                             126,
                             fieldDefs(ap_transaction::kFields),
                             "Accounting package payables transactions, one per invoice (record "
                             "manager, slot 2; name apd100. + company code)"};
  return layout;
}

const Layout& apDistributionLayout() {
  static const Layout layout{"ap-distribution",
                             "apd110.",
                             NameRule::RecordManager,
                             31,
                             fieldDefs(ap_distribution::kFields),
                             "Accounting package payables distribution lines (record manager, "
                             "slot 3; name apd110. + company code)"};
  return layout;
}

const Layout& apControlLayout() {
  static const Layout layout{"ap-control",
                             "apd005.",
                             NameRule::Accounting,
                             384,
                             fieldDefs(ap_control::kFields),
                             "Accounting package payables control: record 1 (name apd005. + "
                             "company code)"};
  return layout;
}

const Layout& apTermsLayout() {
  static const Layout layout{"ap-terms",
                             "APD020.",
                             NameRule::Accounting,
                             32,
                             fieldDefs(ap_terms::kFields),
                             "Accounting package payment terms: record = code - 64, A = 1 "
                             "(name APD020. + company code)"};
  return layout;
}

const Layout& termsCopyLayout() {
  static const Layout layout{"terms-copy",
                             "KVDTerm.",
                             NameRule::PerStore,
                             40,
                             fieldDefs(ap_terms::kFields),
                             "The store's copy of the package's payment terms (bytes 0..31 of "
                             "each record)"};
  return layout;
}

// ---- Record-manager files -------------------------------------------------------------------

namespace {

// The transaction file's first key starts at the status byte (110 from 1) and is 7 long, as
// the package declares it. The status is followed there by fixed marks, not by the
// transaction number, so every record the transfer adds carries the same key 1 value: a file
// made here lets key 1 repeat (otherwise the second invoice of a run would be refused and lost)
// and adds the transaction number itself (1/6, unique) as key 2, by which the transfer finds
// the numbers it has used.
const std::vector<BtrieveKey> kVendorKeys = {
    {1, 7, ' ', 'U'}, {8, 30, ' ', 'D'}, {165, 10, ' ', 'D'}, {337, 10, ' ', 'D'}};
const std::vector<BtrieveKey> kTransactionKeys = {{110, 7, ' ', 'D'}, {1, 6, ' ', 'U'}};
const std::vector<BtrieveKey> kDistributionKeys = {{1, 8, ' ', 'U'}, {9, 6, ' ', 'D'}};
// The package declares four keys and defines two; a file made here has the two.
const std::vector<BtrieveKey> kLedgerAccountKeys = {{1, 6, ' ', 'U'}, {7, 7, ' ', 'D'}};

}  // namespace

const std::vector<BtrieveKey>* recordManagerKeys(const Layout& layout) {
  if (&layout == &apVendorLayout()) return &kVendorKeys;
  if (&layout == &apTransactionLayout()) return &kTransactionKeys;
  if (&layout == &apDistributionLayout()) return &kDistributionKeys;
  if (&layout == &glAccountLayout()) return &kLedgerAccountKeys;
  return nullptr;
}

int recordManagerSlot(const Layout& layout) {
  if (&layout == &apVendorLayout()) return payables_slot::kVendor;
  if (&layout == &apTransactionLayout()) return payables_slot::kTransaction;
  if (&layout == &apDistributionLayout()) return payables_slot::kDistribution;
  if (&layout == &glAccountLayout()) return payables_slot::kLedgerAccount;
  return 0;
}

bt::FileSpec recordManagerFileSpec(const Layout& layout) {
  const std::vector<BtrieveKey>* keys = recordManagerKeys(layout);
  if (keys == nullptr)
    throw RunError(err::kIllegalFunctionCall, 0,
                   std::string(layout.name) + " is not a record-manager file");
  bt::FileSpec fileSpec;
  fileSpec.recordLength = layout.recordLength;
  fileSpec.pageSize = 1024;
  fileSpec.fileFlags = 0;
  for (const BtrieveKey& k : *keys) {
    fileSpec.keys.push_back(bt::KeySpec{k.position, k.length,
                                        bt::kKeyModifiable |
                                            (k.duplicates == 'D' ? bt::kKeyDuplicates : 0) |
                                            (k.type == 'N' ? bt::kKeyBinary : 0)});
  }
  return fileSpec;
}

std::string lombFileName(const Installation& inst, const Layout& layout,
                         const std::string& companyCode) {
  paths::requirePlainName(companyCode, "company code");
  return inst.accountingFile(std::string(layout.baseName) + companyCode);
}

void declarePayablesSlot(Btrieve& bt, const Installation& inst, const Layout& layout,
                         const std::string& companyCode) {
  const int n = recordManagerSlot(layout);
  if (n == 0)
    throw RunError(err::kIllegalFunctionCall, 0,
                   std::string(layout.name) + " is not a record-manager file");
  BtrieveSlot& s = bt.slot(n);
  s.fileName = lombFileName(inst, layout, companyCode);
  s.recordLength = layout.recordLength;
  s.keys = *recordManagerKeys(layout);
  s.record.assign(static_cast<size_t>(layout.recordLength), ' ');
}

Record slotRecord(const BtrieveSlot& slot, const Layout& layout) {
  return Record(layout, std::vector<uint8_t>(slot.record.begin(), slot.record.end()));
}

void putSlotRecord(BtrieveSlot& slot, const Record& rec) {
  slot.record.assign(rec.bytes().begin(), rec.bytes().end());
  slot.record.resize(static_cast<size_t>(slot.recordLength), ' ');
}

std::string rightJustifiedNumber(double wholeNumber, int width) {
  // A whole number of up to 15 digits prints as its plain digits: written straight from its
  // integer (a record has several such fields, and the posting asks for numbers often).
  const double magnitude = std::fabs(wholeNumber);
  if (magnitude < 1e15 && magnitude == std::floor(magnitude) && width >= 0 && width <= 32) {
    // The digits from the last one back, in a field of blanks; the string made once.
    char field[32];
    std::memset(field, ' ', sizeof field);
    auto n = static_cast<unsigned long long>(magnitude);
    int at = width;
    bool written = false;
    while (at > 0 && !written) {
      field[--at] = static_cast<char>('0' + n % 10);
      n /= 10;
      written = n == 0;
    }
    if (written) return std::string(field, static_cast<size_t>(width));
  }
  std::string digits = numTextDouble(magnitude);
  if (!digits.empty() && digits[0] == ' ') digits.erase(0, 1);
  if (static_cast<int>(digits.size()) > width)
    throw RunError(err::kOverflow, 0,
                   "\"" + digits + "\" does not fit " + std::to_string(width) + " characters");
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

std::vector<std::string> transactionInUseKeys(long n) {
  const std::string number = rightJustifiedNumber(static_cast<double>(n), 6);
  return {"U" + number, "P" + number};
}

bool transactionNoInUse(Btrieve& bt, long n) {
  bt.setCurrent(payables_slot::kTransaction);
  // The transfer's own records first: their key 1 does not hold the number (see
  // kTransactionKeys), and in a posting run the number asked about is most often the one the
  // run has just posted. A file without a second key answers with a status: not found.
  const std::string number = rightJustifiedNumber(static_cast<double>(n), 6);
  std::string key = number;
  if (bt.currentSlot().keys.size() >= 2 && bt.getEqual(2, key) == bt::status::kOk)
    return true;
  // The package's own records: "U" or "P" and the number (transactionInUseKeys), the number
  // formatted once for all three looks.
  for (const char mark : {'U', 'P'}) {
    key.assign(1, mark).append(number);
    if (bt.getEqual(1, key) == bt::status::kOk) return true;
  }
  // The package's distribution lines, when their file is open: a line that carries the
  // number would refuse the invoice's own lines (their key 1 is the number and the line).
  if (!bt.slot(payables_slot::kDistribution).open) return false;
  bt.setCurrent(payables_slot::kDistribution);
  key = number + "00";
  const bool held = bt.call("get >=", 1, key) == bt::status::kOk && key.compare(0, 6, number) == 0;
  bt.setCurrent(payables_slot::kTransaction);
  return held;
}

long nextFreeTransactionNo(Btrieve& bt, long from) {
  long n = from;
  for (long tries = 0; tries <= kMaxTransactionNo; ++tries) {
    if (n < 1 || n > kMaxTransactionNo) n = 1;
    if (!transactionNoInUse(bt, n)) return n;
    ++n;
  }
  throw RunError(err::kOverflow, 0, "every transaction number is in use");
}

// ---- Records --------------------------------------------------------------------------------

std::string transactionInvoiceNoText(double invoiceNo) {
  return fit(numTextDouble(invoiceNo), 10);
}

ApTransaction ApTransaction::build(const ApTransactionValues& v) {
  namespace f = ap_transaction;
  Record r(apTransactionLayout());  // every byte of the record is one of its fields
  putWhole(r, f::kTransactionNo, rightJustifiedNumber(static_cast<double>(v.transactionNo), 6));
  r.setText(f::kInvoiceNo, transactionInvoiceNoText(v.invoiceNo));
  r.setText(f::kDebitCredit, v.total < 0 ? "C" : "D");
  r.setText(f::kBlank17, "");
  r.setText(f::kInvoiceDate, v.invoiceDate);
  r.setText(f::kVendorCode, v.vendorCode);
  r.setText(f::kBlank40, "");
  r.setText(f::kBlank47, "");
  const double department = val(v.storeNo);
  if (!departmentFits(department))
    throw RunError(err::kOverflow, 0,
                   "store " + v.storeNo + " does not fit the two-digit department field");
  r.setNum(f::kDepartment, department);
  r.setText(f::kTermsCode, std::string(1, v.termsCode));
  r.setText(f::kDueDate, v.dueDate);
  r.setText(f::kTotalCents, centsText(v.total, 10));
  r.setText(f::kDiscountCents, rightJustifiedNumber(discountWholeCents(v.discount), 10));
  r.setText(f::kOpenMark, "U");
  r.setText(f::kPartialPaidCents, rightJustifiedNumber(0, 10));
  r.setText(f::kAmount93, rightJustifiedNumber(0, 10));
  r.setText(f::kNumber103, rightJustifiedNumber(0, 6));
  r.setText(f::kStatus, "U");
  r.setText(f::kCode110, byteText(0));
  r.setText(f::kChar111, "0");
  r.setText(f::kText112, "0");
  r.setText(f::kDiscountDate, v.discountDate);
  r.setText(f::kFlag124, "N");
  r.setText(f::kCode125, byteText(1));
  return ApTransaction(std::move(r));
}

ApDistribution ApDistribution::build(long transactionNo, int lineNo, std::string_view account,
                                     double amount) {
  namespace f = ap_distribution;
  if (lineNo < 1 || lineNo > 99)
    throw RunError(err::kIllegalFunctionCall, 0,
                   "distribution line " + std::to_string(lineNo) + " outside 1..99");
  Record r(apDistributionLayout());
  putWhole(r, f::kTransactionNo, rightJustifiedNumber(static_cast<double>(transactionNo), 6));
  r.setNum(f::kLineNo, lineNo);
  r.setText(f::kLineMark, "L");
  r.setText(f::kAccount, account);
  r.setText(f::kAmountCents, centsText(amount, 10));
  return ApDistribution(std::move(r));
}

void ApControl::setNextTransactionNo(long n) {
  rec.setText(ap_control::kNextTransactionNo, rightJustifiedNumber(static_cast<double>(n), 6));
}

long termsRecordOf(char code) {
  return static_cast<long>(static_cast<unsigned char>(code)) - 64;
}

// ---- Plain record files ---------------------------------------------------------------------

ApControl readApControl(const Installation& inst, const std::string& companyCode) {
  auto file = openFile<ApControl>(lombFileName(inst, ApControl::layout(), companyCode));
  ApControl control = file.read(1);
  file.close();
  return control;
}

void writeApControl(const Installation& inst, const std::string& companyCode,
                    const ApControl& control) {
  auto file = openFile<ApControl>(lombFileName(inst, ApControl::layout(), companyCode));
  file.write(1, control);
  file.close();
}

LayoutFile openApTermsFile(const Installation& inst, const std::string& companyCode) {
  LayoutFile file(apTermsLayout());
  file.open(lombFileName(inst, apTermsLayout(), companyCode));
  return file;
}

std::optional<ApTerms> readApTerms(LayoutFile& terms, long r) {
  if (r < 1 || static_cast<double>(r) > terms.count()) return std::nullopt;
  return ApTerms(terms.read(r));
}

LayoutFile openTermsCopy(const Installation& inst) {
  return openLayoutFile(termsCopyLayout(), inst);
}

void writeTermsCopy(LayoutFile& copy, long r, const ApTerms& terms) {
  Record rec = copy.read(r);
  const size_t n = static_cast<size_t>(apTermsLayout().recordLength);
  std::copy(terms.rec.bytes().begin(), terms.rec.bytes().begin() + static_cast<long>(n),
            rec.bytes().begin());
  copy.write(r, rec);
}

// ---- Transfer account list ------------------------------------------------------------------

std::string transferAccountListFileName(const Installation& inst) {
  return inst.storeFile("KVDapacc");
}

std::vector<std::string> readTransferAccountList(const Installation& inst) {
  const std::string path = transferAccountListFileName(inst);
  // recordFileExists also clears away an empty file, which is rewritten here anyway.
  if (!recordFileExists(path) ||
      static_cast<long>(readWholeFile(path).size()) < kTransferAccountListMinBytes) {
    writeTransferAccountList(inst, std::vector<std::string>(kTransferAccounts, kNoTransferAccount));
  }
  std::vector<std::string> lines = readLines(path);
  std::vector<std::string> accounts;
  for (int b = 0; b < kTransferAccounts; ++b) {
    accounts.push_back(static_cast<size_t>(b) < lines.size() ? fit(lines[static_cast<size_t>(b)], 6)
                                                             : std::string(kNoTransferAccount));
  }
  return accounts;
}

void writeTransferAccountList(const Installation& inst, const std::vector<std::string>& accounts) {
  if (accounts.size() != static_cast<size_t>(kTransferAccounts))
    throw RunError(
        err::kIllegalFunctionCall, 0,
        "a transfer account list has 32 accounts, not " + std::to_string(accounts.size()));
  TextWriter out(transferAccountListFileName(inst));
  for (const std::string& a : accounts) out.writeLine(fit(a, 6));
  out.commit();
}

}  // namespace kv
