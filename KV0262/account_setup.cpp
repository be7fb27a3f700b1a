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
#include "KV0262/wait_screen.h"
#include "common/browser.h"
#include "common/btrieve_screen.h"
#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/window.h"
#include "formats/inventory.h"

namespace kv {

namespace {

constexpr int kFieldPos = 900;  // row 11, column 21
constexpr int kLeadingLines = 8;
constexpr int kTrailingLines = 9;
constexpr int kListRows = 18;

void openSetupWindow() {
  openWindow(7, 18, 15, 62);
}

void standBy(const std::string& text) {
  screen().printAt(23, 1, text, attribute(static_cast<int>(common.ColorFg) + 16,
                                          static_cast<int>(common.ColorBg)));
  normalColor();
  screen().show();
}

std::vector<std::string> padded(std::vector<std::string> lines) {
  lines.insert(lines.begin(), kLeadingLines, "");
  lines.insert(lines.end(), kTrailingLines, "");
  return lines;
}

// One answer in the set-up window, the field showing `shown` before typing.
std::string ask(const std::string& prompt, const std::string& shown, int max) {
  const int row = positionRow(kFieldPos);
  const int col = positionCol(kFieldPos) + static_cast<int>(prompt.size());
  screen().printAt(row, col, shown);
  entry.EntryNoExit = 0;
  entry.EntryHidden = 0;
  entry.EntryShowOnly = 0;
  return askField(kFieldPos, prompt, max);
}

}  // namespace

void PayablesTransfer::accountSetup() {
  setCurrentLine(500);
  openSetupWindow();
  const std::string answer = ask("View [A]ll or [S]elected  ", ".", 1);
  if (entryIsExit() || entry.EntryBack == 1 || answer.empty()) {
    closeWindow();
    return;
  }
  if (answer == "A") {
    // The package's own account program, which comes back here through ReturnProg.
    closeAllWindows();
    waitBox();
    common.ReturnProg = "kv0262";
    closeAllFiles();
    handOver("accts");
  }
  closeWindow();

  bt_ = std::make_unique<Btrieve>();
  declarePayablesSlot(*bt_, glAccountLayout(), company_);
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
  writeTransferAccountList(bucketAccount_);
  bt_->closeAll();
  bt_.reset();
}

int PayablesTransfer::pickBucket() {
  setCurrentLine(510);
  if (bucketList_.empty()) {
    standBy("Loading categories Please Stand by...");
    LayoutFile file(categoryLayout());
    file.open();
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
    bucketList_ = padded(lines);
    screen().printAt(23, 1, std::string(61, ' '));
  }
  // Each list opens where the manager left it.
  browser.BrowseFirst = bucketListFirst_;
  browser.BrowseStart = 0;
  const BrowsePick pick = browseList(bucketList_, 3, 24, kListRows, 30);
  bucketListFirst_ = browser.BrowseFirst;
  if (pick.index == 0) return 0;
  // The list has as many empty lines in front as the bar stands below the top, so the first
  // visible line's number is the bucket under the bar.
  return browser.BrowseFirst;
}

void PayablesTransfer::accountEntry(int bucket) {
  setCurrentLine(520);
  std::string& account = bucketAccount_[static_cast<size_t>(bucket - 1)];
  openSetupWindow();
  const std::string prompt = "Transfer Account # ";
  for (int pass = 1; pass <= 2; ++pass) {
    std::string answer = ask(prompt, account, 6);
    if (entryIsExit() || entry.EntryBack == 1) {
      closeWindow();
      return;
    }
    if (answer == "?") answer = pickAccount();
    if (val(answer) > 0) account = fit(answer, 6);
    screen().printAt(positionRow(kFieldPos), 40, account);
  }
  screen().pause(2.0);
  closeWindow();
}

std::string PayablesTransfer::pickAccount() {
  setCurrentLine(530);
  if (accountList_.empty()) {
    standBy("Loading Accounts. Please Stand by...");
    bt_->setCurrent(payables_slot::kLedgerAccount);
    std::vector<std::string> lines;
    std::string key = "000000";
    int code = 0;
    int status = bt_->call("get >=", 1, key, &code);
    // A ledger without accounts from "000000" on gives an empty list.
    if (status != bt::status::kOk && status != bt::status::kEndOfFile)
      btrieveFatalStop(*bt_, status, code);
    while (status == bt::status::kOk) {
      const GlAccount a(slotRecord(bt_->currentSlot(), glAccountLayout()));
      if (!departmentFilter_ || a.companyWide())
        lines.push_back(a.account() + " " + a.description());
      status = bt_->call("get next", 1, key, &code);
    }
    accountList_ = padded(lines);
    screen().printAt(23, 1, std::string(49, ' '));
  }
  browser.BrowseFirst = accountListFirst_;
  browser.BrowseStart = 0;
  const BrowsePick pick = browseList(accountList_, 3, 45, kListRows, 28);
  accountListFirst_ = browser.BrowseFirst;
  return pick.line.substr(0, 6);
}

}  // namespace kv
