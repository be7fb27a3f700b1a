// Accounts-payable transfer: moves the store's vendor invoices into the payables side of the
// accounting package, through the record manager. Its menu offers a review run (the report
// only), a transfer run (the report and the posting), the set-up of the ledger accounts that
// receive each invoice category, and a view of the package's payment terms.
//
// Modules: payables_transfer.cpp (start, menu, exit), invoice_run.cpp (the review and transfer
// runs), transfer_report.cpp (the printed report), account_setup.cpp (the transfer accounts),
// terms_view.cpp (the payment terms).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/browser.h"
#include "common/btrieve.h"
#include "common/program.h"
#include "common/report.h"
#include "formats/invoice.h"
#include "formats/layout_file.h"
#include "formats/payables.h"
#include "formats/payables_terms.h"

namespace kv {

class InvoicePosting;

class PayablesTransfer : public Program {
 public:
  /// Name, revision and the frame options: the payables start order, and an overflow that is
  /// not an error (each invoice is one step of the run).
  static ProgramInfo programInfo();
  void run() override;

 private:
  /// One distribution line of an invoice: bucket, account text, description, dollars. The
  /// texts are views of the run's bucket tables (bucketAccount_ or bucketName_, and
  /// bucketDescription_), which stay unchanged while its invoices are worked out.
  struct DistributionLine {
    int bucket = 0;
    std::string_view account;
    std::string_view description;
    double amount = 0;
  };
  /// Everything the report prints about one invoice.
  struct InvoiceBlock {
    long transactionNo = 0;
    std::string invoiceNoField;  // the 10 characters of the transaction record
    std::string invoiceDate;     // MMDDYY
    std::string vendorCode;      // the package's vendor code
    char termsCode = 'A';
    std::string dueDate;  // MMDDYY
    double discount = 0;
    double total = 0;
    std::vector<DistributionLine> lines;
    std::vector<std::string> notes;  // printed under the totals line

    /// Back to a block of no invoice, keeping the room its lists took.
    void clear();
  };

  // Frame and menu.
  void readControl();
  int mainMenu();
  void waitBox();
  [[noreturn]] void leave();

  // The review and transfer runs.
  void transferRun(bool posting);
  void openPackageFiles();
  /// Before a posting: the package's files pass the record manager's integrity check, or the
  /// run stops with its status (2 damaged, 85 in use) and nothing posted.
  void checkPackageFiles();
  int openSlot(int slot);
  [[noreturn]] void openingFailure(const std::string& message, const std::string& second,
                                   int status, int opCode);
  void loadTransferAccounts();
  void loadCategoryNames();
  void loadVendorMap();
  void invoiceLoop();
  /// One invoice still open; false when the loop must end after it.
  bool handleInvoice(long recordNo, Invoice& invoice, InvoicePosting* posting);
  /// The invoice's number, dates, total and distribution lines into the block (step 250).
  void fillBlock(const Invoice& invoice, InvoiceBlock& block) const;
  /// The package's code of a store vendor number from the vendor map; null when not mapped.
  const std::string* mappedVendorCode(const std::string& vendorNo) const;
  /// The package's vendor record of a code, asked once a run; null (after the error box) when
  /// the package does not know it.
  const ApVendor* packageVendor(const std::string& vendorCode, const std::string& vendorNo);
  /// Steps 270 to 290 of one invoice of a known vendor, then its block printed.
  void processInvoice(long recordNo, Invoice& invoice, const std::string& vendorCode,
                      char vendorTerms, InvoiceBlock& block, InvoicePosting* posting);
  /// The terms code, discount and due date into the block; returns the discount date
  /// ("0" when no terms apply).
  std::string applyTerms(const Invoice& invoice, char vendorTerms, InvoiceBlock& block);
  /// The first transaction number free in the package from the next one, into the block.
  void takeTransactionNo(InvoiceBlock& block, bool posting);
  /// Why the records could not be built (store, total, transfer accounts); empty when they can.
  std::string recordRefusal(const InvoiceBlock& block) const;
  /// The transaction and distribution records of the invoice (built in a review too, which then
  /// writes nothing); false when a number does not fit its field.
  struct InvoiceRecords {
    std::optional<ApTransaction> transaction;
    std::vector<ApDistribution> lines;
  };
  bool buildRecords(const InvoiceBlock& block, const std::string& vendorCode,
                    const std::string& discountDate, InvoiceRecords& records);
  /// One invoice's records into the package; false (and a note) when the package refused.
  bool postInvoice(InvoicePosting& posting, long recordNo, Invoice& invoice,
                   const InvoiceRecords& records, InvoiceBlock& block);
  /// The rule of the terms record of code A..Z (nullopt when the terms file holds none).
  const std::optional<TermsRule>& termsOf(char code);
  void writeNextTransactionNo(bool posted);
  void closePackageFiles();

  // The report.
  void startReport();
  void endReport();
  void pageHeading();
  void printInvoice(const InvoiceBlock& block);

  // The transfer accounts.
  void accountSetup();
  int pickBucket();
  void accountEntry(int bucket);
  std::string pickAccount();

  // The payment terms.
  void termsView();

  std::string company_;
  bool ledgerDistribution_ = false;
  bool departmentFilter_ = false;
  double nextTransactionNo_ = 0;
  bool posting_ = false;

  std::unique_ptr<Btrieve> bt_;
  std::vector<std::string> bucketAccount_;                      // buckets 1..32 at 0..31
  std::vector<std::string> bucketDescription_;                  // the same
  std::vector<std::string> bucketName_;                         // "CAT A".. "Misc. 5", the same
  std::vector<std::pair<std::string, std::string>> vendorMap_;  // store code, package code
  std::optional<LayoutFile> terms_;
  // What stays the same for every invoice of a run, worked out once at its start: the store
  // number's value, whether each bucket lacks a transfer account, the terms records by code
  // (read at the first invoice of the code: a run never writes the terms file), the department
  // as the report prints it.
  double storeNoValue_ = 0;
  std::vector<bool> bucketLacksAccount_;
  std::array<std::optional<TermsRule>, 26> termsByCode_;
  std::array<bool, 26> termsRead_{};
  const std::optional<TermsRule> noTerms_;
  std::string departmentText_;
  // The invoice worked out and the vendor search's text, kept from one invoice to the next so
  // that their room is taken once a run.
  InvoiceBlock block_;
  std::string searchText_;
  // What the package answered before in this run, so that thousands of invoices of a few
  // vendors do not ask it again for each: the vendors found (the transfer never writes the
  // vendor file), and in a review the first free transaction number from a given one (a
  // review writes nothing to the package, so the answer stays the same).
  std::map<std::string, ApVendor> vendorsFound_;
  std::optional<std::pair<long, long>> freeNumberFrom_;  // from, first free
  std::optional<long> postedNo_;  // in a posting, the number of the invoice posted last

  std::optional<Report> report_;
  int handled_ = 0;
  int posted_ = 0;

  // Pick lists, read at their first use in a run of the program; each reopens where it was left.
  PickList bucketList_{{3, 24, 18, 30}};
  PickList accountList_{{3, 45, 18, 28}};
  PickList termsList_{{3, 20, 18, 30}};
};

}  // namespace kv
