// The transfer accounts: the ledger account that receives each invoice bucket (categories
// A..Z, tax, miscellaneous 1..5), kept in the store's transfer account list. The manager either
// goes to the package's own account program or picks a bucket and types or picks its account.
//
// Step numbers (line labels of the error log):
//   500  the question: all accounts or selected buckets
//   510  the bucket list
//   520  the account of a bucket
//   530  the account list
//   540  the transfer account list written
#include "KV0262/payables_transfer.h"
#include "common/browser.h"
#include "common/btrieve_screen.h"
#include "common/common_block.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/typed_entry.h"
#include "common/window.h"
#include "formats/inventory.h"

namespace kv {

namespace {

void openSetupWindow() {
  openWindow(7, 18, 15, 62);
}

// The one field of the set-up window, on row 11 from column 21; it shows `shown` before typing.
Answer ask(const std::string& prompt, const std::string& shown, int length, bool lookUp,
           bool number = false) {
  const Field field{11, 21, prompt, length, false, false, lookUp, number};
  screen().printAt(field.row, field.fieldCol(), shown);
  return enter(field);
}

}  // namespace

void PayablesTransfer::accountSetup() {
  setCurrentLine(500);
  openSetupWindow();
  const Answer answer = ask("View [A]ll or [S]elected  ", ".", 1, false);
  if (!answer.taken() || answer.text.empty()) {
    closeWindow();
    return;
  }
  if (answer.text == "A") {
    // The package's own account program, which comes back here through ReturnProg.
    closeAllWindows();
    waitBox();
    common.ReturnProg = "kv0262";
    closeAllFiles();
    handOver("accts");
  }
  closeWindow();

  bt_ = std::make_unique<Btrieve>();
  declarePayablesSlot(*bt_, currentInstallation(), glAccountLayout(), company_);
  if (int st = openSlot(payables_slot::kLedgerAccount); st != bt::status::kOk)
    openingFailure("Can not Access General Ledger", "Run Aborted  Press any key", st,
                   bt::op::kOpen);
  loadTransferAccounts();
  for (;;) {
    const int bucket = pickBucket();
    if (bucket == 0) break;
    accountEntry(bucket);
  }

  setCurrentLine(540);
  writeTransferAccountList(currentInstallation(), bucketAccount_);
  bt_->closeAll();
  bt_.reset();
}

int PayablesTransfer::pickBucket() {
  setCurrentLine(510);
  bucketList_.loadOnce({"Loading categories Please Stand by...", 61}, [] {
    LayoutFile file = openLayoutFile(categoryLayout(), currentInstallation());
    prepareCategoryFile(file, CategoryCreate::NoRecord);
    const CategoryNames names = readCategoryNames(file);
    file.close();
    std::vector<std::string> lines;
    for (int b = 1; b <= kCategoryBuckets; ++b)
      lines.push_back(std::string("Category ") + bucketLetter(b) + " " +
                      names[static_cast<size_t>(b - 1)]);
    lines.push_back("Tax");
    for (int d = 1; d <= kInvoiceBuckets - kTaxBucket; ++d)
      lines.push_back("Miscellaneous # " + std::to_string(d));
    return lines;
  });
  // The buckets are listed in their order: the line's number is the bucket.
  return bucketList_.choose().index;
}

void PayablesTransfer::accountEntry(int bucket) {
  setCurrentLine(520);
  std::string& account = bucketAccount_[static_cast<size_t>(bucket - 1)];
  openSetupWindow();
  const std::string prompt = "Transfer Account # ";
  for (int pass = 1; pass <= 2; ++pass) {
    const Answer answer = ask(prompt, account, 6, true, true);
    if (answer.exit() || answer.back()) {
      closeWindow();
      return;
    }
    const std::string typed = answer.lookUp() ? pickAccount() : answer.text;
    if (val(typed) > 0) account = fit(typed, 6);
    screen().printAt(11, 40, account);
  }
  screen().pause(2.0);
  closeWindow();
}

std::string PayablesTransfer::pickAccount() {
  setCurrentLine(530);
  accountList_.loadOnce({"Loading Accounts. Please Stand by..."}, [this] {
    bt_->setCurrent(payables_slot::kLedgerAccount);
    std::vector<std::string> lines;
    std::string key = "000000";
    int status = bt_->getGreaterOrEqual(1, key);
    // A ledger without accounts from "000000" on gives an empty list.
    if (status != bt::status::kOk && status != bt::status::kEndOfFile)
      btrieveFatalStop(*bt_, status, bt_->lastOperation());
    while (status == bt::status::kOk) {
      const GlAccount a(slotRecord(bt_->currentSlot(), glAccountLayout()));
      if (!departmentFilter_ || a.companyWide())
        lines.push_back(a.account() + " " + a.description());
      status = bt_->getNext(1, key);
    }
    return lines;
  });
  return accountList_.choose().line.substr(0, 6);
}

}  // namespace kv
