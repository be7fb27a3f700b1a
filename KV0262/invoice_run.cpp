// The review and transfer runs: the package's files opened, the transfer accounts or the
// category names, the vendor map, and every invoice still open worked out, printed and (in the
// transfer run) posted.
//
// Step numbers (line labels of the error log):
//   200  run start: the payables control record again, the stand-by screen
//   210  the package's files opened
//   220  the transfer accounts looked up in the ledger
//   230  the category names
//   240  the vendor map and the invoice file
//   250  invoice loop: the invoice's values
//   260  the vendor in the package
//   270  terms, dates and the transaction number
//   280  the records built
//   290  the posting
//   300  the next transaction number written back
//   305  a run without an open invoice: said so
//   310  the package's files closed
#include <cmath>

#include "KV0262/payables_transfer.h"
#include "KV0262/wait_screen.h"
#include "common/btrieve_screen.h"
#include "common/common_block.h"
#include "common/error_handler.h"
#include "common/numbers.h"
#include "common/record_check.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/payables_posting.h"
#include "formats/payables_terms.h"

namespace kv {

namespace {

constexpr int kVendorMapMinimum = 10;  // the map always has ten pairs, blank ones included

// The largest invoice total the transaction record's ten digits of cents hold.
constexpr double kLargestCents = 9999999999.0;

// Why an invoice whose records would not hold one of its numbers stays open.
constexpr const char* kNumberDoesNotFit = "A NUMBER DOES NOT FIT ITS LOMB FIELD";

std::string statusText(int status) {
  return numText(static_cast<float>(status));
}

// A status of the package that stops an invoice or the run, on a row of its own under the
// vendor search and in words from the message file: "Detail not added: status 85, File in
// use". A key is awaited.
void showPackageStatus(const std::string& what, int status) {
  Screen& s = screen();
  constexpr int kRow = 14, kCol = 20;
  std::string text = what + ": status " + std::to_string(status) + ", " + btrieveErrorText(status);
  text.resize(static_cast<size_t>(80 - kCol + 1), ' ');
  s.printAt(kRow, kCol, text);
  s.waitKey();
  s.printAt(kRow, kCol, std::string(text.size(), ' '));
}

// The name a bucket goes under without ledger accounts: "CAT A".."CAT Z", "TAX", "Misc. 1"..
std::string bucketName(int b) {
  if (b <= kCategoryBuckets) return std::string("CAT ") + bucketLetter(b);
  if (b == kTaxBucket) return "TAX";
  return "Misc. " + std::to_string(b - kTaxBucket);
}

std::string bucketTitle(int b) {
  if (b <= kCategoryBuckets) return std::string("CATEGORY ") + bucketLetter(b);
  if (b == kTaxBucket) return "TAX";
  return "MISCELLANEOUS # " + std::to_string(b - kTaxBucket);
}

}  // namespace

void PayablesTransfer::transferRun(bool posting) {
  setCurrentLine(200);
  posting_ = posting;
  normalColor();
  screen().cls();
  closeAllFiles();
  readControl();
  showStandBy(kPayablesWaitScreen, kStartingBtrieve);

  openPackageFiles();

  setCurrentLine(240);
  showStandBy(kPayablesWaitScreen, kProcessingInvoices);
  screen().printAt(2, 1, std::string(22, ' '));
  loadVendorMap();
  bucketName_.clear();
  for (int b = 1; b <= kInvoiceBuckets; ++b) bucketName_.push_back(bucketName(b));
  bucketLacksAccount_.clear();
  for (const std::string& account : bucketAccount_)
    bucketLacksAccount_.push_back(val(account) <= 0);
  storeNoValue_ = val(common.StoreNo);
  invoiceLoop();
  closePackageFiles();
}

// ---- The package's files ----------------------------------------------------------------------

int PayablesTransfer::openSlot(int slot) {
  bt_->setCurrent(slot);
  return bt_->open();
}

void PayablesTransfer::openingFailure(const std::string& message, const std::string& second,
                                      int status, int opCode) {
  normalColor();
  Screen& s = screen();
  s.cls();
  // Printed as lines from row 10, column 10: the centred message runs on into row 11.
  s.locate(10, 10);
  s.print(titleBar(message));
  s.locate(s.row() + 2, 1);
  s.print(titleBar(second));
  s.waitKey();
  btrieveFatalStop(*bt_, status, opCode);
}

void PayablesTransfer::openPackageFiles() {
  setCurrentLine(210);
  bt_ = std::make_unique<Btrieve>();
  for (const Layout* l : {&apVendorLayout(), &apTransactionLayout(), &apDistributionLayout(),
                          &glAccountLayout()})
    declarePayablesSlot(*bt_, currentInstallation(), *l, company_);
  if (posting_) checkPackageFiles();
  Screen& s = screen();
  s.printAt(2, 1, "Opening Vendor file      ");
  if (int st = openSlot(payables_slot::kVendor); st != bt::status::kOk)
    openingFailure("Can not Access Vendor file", "Run Aborted press any key", st, bt::op::kOpen);
  s.printAt(2, 1, "Opening Transaction file ");
  if (int st = openSlot(payables_slot::kTransaction); st != bt::status::kOk)
    openingFailure("Can not Access Transaction file", "Run Aborted", st, bt::op::kOpen);
  if (ledgerDistribution_) {
    if (int st = openSlot(payables_slot::kDistribution); st != bt::status::kOk)
      openingFailure("Can not Access Transaction file", "Run Aborted", st, bt::op::kOpen);
    s.printAt(2, 1, "Opening Accts file       ");
    if (int st = openSlot(payables_slot::kLedgerAccount); st != bt::status::kOk)
      openingFailure("Can not Access General Ledger", "Run Aborted  Press any key", st,
                     bt::op::kOpen);
    loadTransferAccounts();
  } else {
    loadCategoryNames();
  }
  s.printAt(2, 1, "All file open            ");
  s.show();
}

void PayablesTransfer::checkPackageFiles() {
  // A posting into a damaged file would add what the package can no longer read back and mark
  // the invoices posted all the same: each file the posting uses is checked first, and a
  // damaged one stops the run before anything is added or marked.
  const struct {
    int slot;
    const char* title;
  } files[] = {{payables_slot::kVendor, "Vendor file"},
               {payables_slot::kTransaction, "Transaction file"},
               {payables_slot::kDistribution, "Distribution file"},
               {payables_slot::kLedgerAccount, "General Ledger file"}};
  for (const auto& f : files) {
    if (!ledgerDistribution_ &&
        (f.slot == payables_slot::kDistribution || f.slot == payables_slot::kLedgerAccount))
      continue;
    const int status = bt::quickCheck(bt_->slot(f.slot).fileName);
    if (status == bt::status::kOk) continue;
    openingFailure(std::string("Payables ") + f.title +
                       (status == bt::status::kFileInUse ? " is in use" : " is damaged"),
                   "Run Aborted: nothing posted, no invoice marked", status, bt::op::kOpen);
  }
}

void PayablesTransfer::loadTransferAccounts() {
  setCurrentLine(220);
  bucketAccount_ = readTransferAccountList(currentInstallation());
  bucketDescription_.assign(kInvoiceBuckets, "");
  bt_->setCurrent(payables_slot::kLedgerAccount);
  for (int b = 1; b <= kInvoiceBuckets; ++b) {
    const std::string& account = bucketAccount_[static_cast<size_t>(b - 1)];
    if (val(account) <= 0) continue;
    std::string key = account;
    const int status = bt_->getEqual(1, key);
    if (status == bt::status::kOk) {
      bucketDescription_[static_cast<size_t>(b - 1)] =
          GlAccount(slotRecord(bt_->currentSlot(), glAccountLayout())).description();
      continue;
    }
    // An account the ledger does not know: nothing can be distributed to it.
    normalColor();
    screen().cls();
    refuse(Answer{account + "   Status=" + statusText(status)},
           "LOMB GL Account not found. Run Aborted.");
    bt_->closeAll();
    closeAllFiles();
    waitBox();
    handOver("kv0000");
  }
}

void PayablesTransfer::loadCategoryNames() {
  setCurrentLine(230);
  LayoutFile file = openLayoutFile(categoryLayout(), currentInstallation());
  prepareCategoryFile(file, CategoryCreate::NoRecord);
  const CategoryNames names = readCategoryNames(file);
  file.close();
  bucketAccount_.assign(kInvoiceBuckets, kNoTransferAccount);
  bucketDescription_.assign(kInvoiceBuckets, "");
  for (int b = 1; b <= kCategoryBuckets; ++b)
    bucketDescription_[static_cast<size_t>(b - 1)] = names[static_cast<size_t>(b - 1)];
  bucketDescription_[kTaxBucket - 1] = "Tax";
  for (int b = kFirstMiscBucket; b <= kInvoiceBuckets; ++b)
    bucketDescription_[static_cast<size_t>(b - 1)] =
        "Miscellaneous # " + std::to_string(b - kTaxBucket);
}

void PayablesTransfer::loadVendorMap() {
  LayoutFile file = openLayoutFile(vendorLayout(), currentInstallation());
  const long n = std::max<long>(file.wholeRecords(), kVendorMapMinimum);
  vendorMap_.clear();
  for (long r = 1; r <= n; ++r) {
    const VendorRecord v(file.read(r));
    vendorMap_.emplace_back(v.code(), v.payablesVendorNo());
  }
  file.close();
}

void PayablesTransfer::closePackageFiles() {
  setCurrentLine(310);
  if (!bt_) return;
  for (int n = 1; n <= Btrieve::kSlots; ++n) {
    if (!bt_->slot(n).open) continue;
    bt_->setCurrent(n);
    const int status = bt_->close();
    screen().printAt(2, 1,
                     "Buffer " + plainPrint(static_cast<float>(n)) + " Closed " +
                         plainPrint(static_cast<float>(status)));
  }
  screen().show();
  bt_.reset();
}

// ---- The invoices -------------------------------------------------------------------------------

void PayablesTransfer::invoiceLoop() {
  setCurrentLine(250);
  handled_ = 0;
  posted_ = 0;
  vendorsFound_.clear();
  freeNumberFrom_.reset();
  postedNo_.reset();
  termsRead_.fill(false);
  for (std::optional<TermsRule>& terms : termsByCode_) terms.reset();
  startReport();
  LayoutFile invoices = openInvoiceFile(currentInstallation());
  terms_.emplace(openApTermsFile(currentInstallation(), company_));
  std::optional<InvoicePosting> posting;
  if (posting_) {
    // One group: the invoices go into the package's transaction as they print, and the
    // transaction commits, and the invoices are marked, only once the report is delivered.
    posting.emplace(currentInstallation(), *bt_, invoices, ledgerDistribution_,
                    InvoicePosting::kWholeRun);
    // An invoice that a stopped run left half-way is finished or undone first.
    if (posting->recover() == Recovery::kCompleted) ++posted_;
  }
  const long n = invoiceCount(invoices);
  bool stopped = false;  // a failure ended the run (and said so)
  for (long r = 1; r <= n && !stopped; ++r) {
    setCurrentLine(250);
    Invoice invoice(invoices.read(r));
    if (!invoice.open()) continue;
    stopped = !handleInvoice(r, invoice, posting ? &*posting : nullptr);
  }

  // The report is delivered first (a print command ended well, the PDF written): F1 at the
  // printer prompt leaves with the package's transaction rolled back and no invoice marked.
  endReport();
  if (posting) {
    // The invoices go to the package and get their "D" marks.
    if (const int status = posting->finish(); status != bt::status::kOk)
      showPackageStatus("Transactions not committed", status);
  }
  if (posting_) writeNextTransactionNo(posted_ > 0);
  terms_->close();
  terms_.reset();
  invoices.close();
  if (handled_ == 0 && !stopped) {
    // No invoice to print or post: the manager is told rather than left guessing.
    setCurrentLine(305);
    screen().printAt(12, 20, "No open invoices to transfer");
    screen().waitKey();
    screen().printAt(12, 20, std::string(28, ' '));
  }
}

void PayablesTransfer::InvoiceBlock::clear() {
  transactionNo = 0;
  invoiceNoField.clear();
  invoiceDate.clear();
  vendorCode.clear();
  termsCode = 'A';
  dueDate.clear();
  discount = 0;
  total = 0;
  lines.clear();
  notes.clear();
}

bool PayablesTransfer::handleInvoice(long recordNo, Invoice& invoice, InvoicePosting* posting) {
  InvoiceBlock& block = block_;
  fillBlock(invoice, block);
  const std::string vendorNo = invoice.vendorNo();
  setCurrentLine(260);
  searchText_.assign("Searching for vendor ").append(vendorNo);
  screen().printAt(12, 20, searchText_);
  screen().show();
  const std::string* vendorCode = mappedVendorCode(vendorNo);
  if (vendorCode == nullptr) return true;  // not a vendor of the package: left for later
  block.vendorCode = *vendorCode;
  const ApVendor* vendor = packageVendor(*vendorCode, vendorNo);
  if (vendor == nullptr) return false;
  processInvoice(recordNo, invoice, *vendorCode, vendor->defaultTermsCode(), block, posting);
  return true;
}

void PayablesTransfer::fillBlock(const Invoice& invoice, InvoiceBlock& block) const {
  block.clear();
  block.invoiceDate = invoice.invoiceDate();
  // An invoice without a number goes under the transaction number current at the time (read
  // back from its text, as the invoice's own number is).
  double invoiceNo = val(invoice.invoiceNo());
  if (invoiceNo == 0) invoiceNo = val(numTextDouble(nextTransactionNo_));
  block.invoiceNoField = transactionInvoiceNoText(invoiceNo);
  block.total = roundToCents(invoice.total());
  block.dueDate = invoice.effectiveDueDate();
  block.lines.reserve(kInvoiceBuckets);
  const std::array<float, kInvoiceBuckets> amounts = invoice.buckets();
  for (int b = 1; b <= kInvoiceBuckets; ++b) {
    const float amount = amounts[static_cast<size_t>(b - 1)];
    if (amount == 0) continue;
    DistributionLine line;
    line.bucket = b;
    line.amount = roundToCents(amount);
    line.account = ledgerDistribution_ ? bucketAccount_[static_cast<size_t>(b - 1)]
                                       : bucketName_[static_cast<size_t>(b - 1)];
    line.description = bucketDescription_[static_cast<size_t>(b - 1)];
    block.lines.push_back(line);
  }
}

const std::string* PayablesTransfer::mappedVendorCode(const std::string& vendorNo) const {
  for (const auto& [store, package] : vendorMap_)
    if (store == vendorNo) return &package;
  return nullptr;
}

const ApVendor* PayablesTransfer::packageVendor(const std::string& vendorCode,
                                                const std::string& vendorNo) {
  auto found = vendorsFound_.find(vendorCode);
  if (found != vendorsFound_.end()) return &found->second;
  bt_->setCurrent(payables_slot::kVendor);
  std::string key = vendorCode;
  if (int status = bt_->getEqual(1, key); status != bt::status::kOk) {
    // The package does not know the vendor: this invoice and every one after it wait until
    // the vendor is set up.
    normalColor();
    screen().cls();
    refuse(Answer{vendorCode + statusText(status)},
           "LOMB Vendor Code for " + vendorNo + " not found");
    return nullptr;
  }
  return &vendorsFound_
              .emplace(vendorCode, ApVendor(slotRecord(bt_->currentSlot(), apVendorLayout())))
              .first->second;
}

void PayablesTransfer::processInvoice(long recordNo, Invoice& invoice, const std::string& vendorCode,
                                      char vendorTerms, InvoiceBlock& block,
                                      InvoicePosting* posting) {
  setCurrentLine(270);
  const std::string discountDate = applyTerms(invoice, vendorTerms, block);
  std::string refusal;  // why the invoice cannot go to the package
  if (!isMmddyyDate(block.invoiceDate)) refusal = "THE INVOICE DATE IS NOT A DATE";
  takeTransactionNo(block, posting != nullptr);

  setCurrentLine(280);
  if (std::string r = recordRefusal(block); !r.empty()) refusal = std::move(r);
  InvoiceRecords records;
  // The records are built in a review as in a posting (a review then writes nothing): whether
  // their numbers fit their fields is the answer building them gives.
  if (refusal.empty() && !buildRecords(block, vendorCode, discountDate, records))
    refusal = kNumberDoesNotFit;

  setCurrentLine(290);
  postedNo_.reset();
  bool posted = false;
  if (!refusal.empty())
    block.notes.push_back("NOT TRANSFERRED: " + refusal);
  else if (posting != nullptr)
    posted = postInvoice(*posting, recordNo, invoice, records, block);
  printInvoice(block);
  ++handled_;
  if (posted) ++posted_;
}

std::string PayablesTransfer::applyTerms(const Invoice& invoice, char vendorTerms,
                                         InvoiceBlock& block) {
  block.termsCode = invoiceTermsCode(invoice.termsTextView(), vendorTerms);
  const std::optional<TermsRule>& terms =
      termsCodeInRange(block.termsCode) ? termsOf(block.termsCode) : noTerms_;
  if (!terms)
    block.notes.push_back(std::string("NO LOMB TERMS FOR CODE ") + block.termsCode +
                          ": NO DISCOUNT");
  const auto applied = applyTermsRule(terms, block.invoiceDate, block.dueDate, block.total);
  if (!applied) return "0";
  block.discount = applied->discount;
  block.dueDate = applied->dueDate;
  return applied->discountDate;
}

void PayablesTransfer::takeTransactionNo(InvoiceBlock& block, bool posting) {
  const long from = static_cast<long>(nextTransactionNo_);
  if (posting && postedNo_ == from) {
    // The number this run posted last is in use (its records are in the package): the search
    // starts past it instead of asking the package again.
    freeNumberFrom_.emplace(from, nextFreeTransactionNo(*bt_, from + 1));
  } else if (posting || !freeNumberFrom_ || freeNumberFrom_->first != from) {
    freeNumberFrom_.emplace(from, nextFreeTransactionNo(*bt_, from));
  }
  block.transactionNo = freeNumberFrom_->second;
  nextTransactionNo_ = static_cast<double>(block.transactionNo);
}

std::string PayablesTransfer::recordRefusal(const InvoiceBlock& block) const {
  // Checked in this order; the last one that fails is the one the report names.
  std::string refusal;
  if (storeNoValue_ < 0 || storeNoValue_ > 99)
    refusal = "STORE " + common.StoreNo + " DOES NOT FIT THE 2-DIGIT DEPARTMENT";
  if (std::fabs(block.total) * 100 > kLargestCents) refusal = "THE TOTAL IS TOO LARGE FOR LOMB";
  if (!ledgerDistribution_) return refusal;
  for (const DistributionLine& line : block.lines)
    if (bucketLacksAccount_[static_cast<size_t>(line.bucket - 1)])
      return bucketTitle(line.bucket) + " HAS NO TRANSFER ACCOUNT";
  return refusal;
}

bool PayablesTransfer::buildRecords(const InvoiceBlock& block, const std::string& vendorCode,
                                    const std::string& discountDate, InvoiceRecords& records) {
  records.lines.reserve(block.lines.size());
  return ignoreOverflow([&] {
    ApTransactionValues v;
    v.transactionNo = block.transactionNo;
    v.invoiceNo = val(block.invoiceNoField);
    v.total = block.total;
    v.invoiceDate = block.invoiceDate;
    v.vendorCode = vendorCode;
    v.storeNo = common.StoreNo;
    v.termsCode = block.termsCode;
    v.dueDate = block.dueDate;
    v.discount = block.discount;
    v.discountDate = discountDate;
    records.transaction = ApTransaction::build(v);
    int i = 0;
    for (const DistributionLine& line : block.lines)
      records.lines.push_back(
          ApDistribution::build(block.transactionNo, ++i, line.account, line.amount));
  });
}

bool PayablesTransfer::postInvoice(InvoicePosting& posting, long recordNo, Invoice& invoice,
                                   const InvoiceRecords& records, InvoiceBlock& block) {
  const PostingResult result = posting.post(recordNo, invoice, *records.transaction, records.lines);
  if (result.ok()) {
    postedNo_ = block.transactionNo;
    return true;
  }
  // Nothing of the invoice went in: it stays open for a later run.
  showPackageStatus(result.transaction ? "Transaction not added" : "Detail not added",
                    result.status);
  block.notes.push_back("NOT TRANSFERRED: LOMB REFUSED IT, STATUS" + statusText(result.status));
  return false;
}

const std::optional<TermsRule>& PayablesTransfer::termsOf(char code) {
  const size_t at = static_cast<size_t>(code - 'A');
  if (!termsRead_[at]) {
    if (const std::optional<ApTerms> terms = readApTerms(*terms_, termsRecordOf(code)))
      termsByCode_[at] = termsRuleOf(*terms);
    termsRead_[at] = true;
  }
  return termsByCode_[at];
}

void PayablesTransfer::writeNextTransactionNo(bool posted) {
  setCurrentLine(300);
  ApControl control = readApControl(currentInstallation(), company_);
  const long next = nextFreeTransactionNo(*bt_, static_cast<long>(nextTransactionNo_));
  // A run that posted nothing writes the number only when it is behind the package: a run
  // stopped after its last invoices were marked, before this write, left it there, and the
  // package's own entry would hand out a number already taken.
  if (!posted && next == static_cast<long>(nextTransactionNo_)) return;
  control.setNextTransactionNo(next);
  writeApControl(currentInstallation(), company_, control);
  nextTransactionNo_ = static_cast<double>(next);
}

}  // namespace kv
