// Steps of the ledger account program (line labels for the error log):
//   100  start: the company of the store, the ledger account file
//   200  the accounts, read in account order
//   300  the account list
//   400  a new account
//   500  an account's description and department
//   600  a status the record manager should not give
//   700  back to the program that started this one
#include "outside/ACCTS/ledger_accounts.h"

#include <algorithm>

#include "common/browser.h"
#include "common/btrieve_errors.h"
#include "common/common_block.h"
#include "common/form.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/typed_entry.h"
#include "common/window.h"
#include "formats/payables.h"
#include "formats/store.h"

namespace kv {

namespace {

// bt_->call takes no slot number and works on the current slot, so setCurrent(kSlot) has to come
// before a call that relies on this one.
constexpr int kSlot = payables_slot::kLedgerAccount;
constexpr int kAccountKey = 1;
constexpr int kAccountWidth = 6;
constexpr int kDescriptionWidth = 20;
constexpr int kDepartmentWidth = 2;

constexpr const char* kAddLine = " <Add a new account>";
constexpr int kListTop = 4;  // frame row; the lines from row 5
constexpr int kListLeft = 22;
constexpr int kListRows = 18;
constexpr int kListWidth = 35;
constexpr int kHelpRow = 24;

// The window where an account is typed: rows 11 to 15, the fields from column 22.
constexpr int kFormTop = 11;
// The account, description and department fields stand on rows 11, 12 and 13.
constexpr int kFormCol = 22;
const std::string kAccountPrompt = "Account number : ";
const std::string kDescriptionPrompt = "Description    : ";
const std::string kDepartmentPrompt = "Department     : ";

// The empty test is needed because all_of is true for an empty string.
bool digitsOnly(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The column heading goes through here too, so it lines up with the accounts. A line takes 1 + 6 +
// 2 + 20 + 2 + 2 = 33 columns and must stay within kListWidth.
std::string listLine(const std::string& account, const std::string& description,
                     const std::string& department) {
  return " " + fit(account, kAccountWidth) + "  " + fit(description, kDescriptionWidth) + "  " +
         fit(department, kDepartmentWidth);
}

// A field of the account window on `row`.
Field formField(int row, const std::string& prompt, int length) {
  return {.row = row, .col = kFormCol, .prompt = prompt, .length = length};
}

// Shows the present value in a field before it is entered.
void showPresent(const Field& f, const std::string& present) {
  screen().printAt(f.row, f.fieldCol(), fit(present, f.length));
}

// Opens one window, which the caller has to close on every way out.
void openForm(const std::string& heading) {
  openWindow(kFormTop - 1, kFormCol - 2, kFormTop + 3, kFormCol + 40);
  screen().printAt(kFormTop - 2, kFormCol, heading, brightAttr());  // on the frame
  normalColor();
}

}  // namespace

void LedgerAccounts::run() {
  setCurrentLine(100);
  companyCode_ =
      payablesCompanyCode(findStore(currentInstallation(), common.StoreNo), common.StoreNo);
  openLedger();
  loadAccounts();

  setCurrentLine(300);
  PickList list({kListTop, kListLeft, kListRows, kListWidth});
  for (;;) {
    paintScreen();
    list.setLines(browseLines());
    const Pick pick = list.choose();
    if (pick.index == 0) leave();
    const int i = pick.index - 1;  // 0: the add line; 1..: the accounts
    // The list stays in view under the account form.
    list.showPosition();
    if (i == 0) {
      addAccount();
    } else {
      changeAccount(accounts_[i - 1]);
    }
    closeWindow();
  }
}

void LedgerAccounts::openLedger() {
  bt_ = std::make_unique<Btrieve>();
  declarePayablesSlot(*bt_, currentInstallation(), glAccountLayout(), companyCode_);
  bt_->setCurrent(kSlot);
  // A company without a ledger yet gets an empty one (the open makes it from the slot).
  if (int status = bt_->open(); status != bt::status::kOk)
    fatalStatus(status, bt_->lastOperation());
}

void LedgerAccounts::loadAccounts() {
  setCurrentLine(200);
  accounts_.clear();
  bt_->setCurrent(kSlot);
  std::string key;
  for (int status = bt_->getFirst(kAccountKey, key);;
       status = bt_->getNext(kAccountKey, key)) {
    if (status == bt::status::kEndOfFile) break;
    if (status != bt::status::kOk) fatalStatus(status, bt_->lastOperation());
    const GlAccount a(slotRecord(bt_->currentSlot(), glAccountLayout()));
    accounts_.push_back(Account{a.account(), a.description(), a.department()});
  }
}

void LedgerAccounts::paintScreen() {
  paintTitle(titleBar("Ledger accounts  company " + companyCode_));
  Screen& s = screen();
  s.printAt(3, kListLeft + 1, listLine("Acct", "Description", "Dp"), brightAttr());
  s.printAt(kHelpRow, 1, titleBar("[Enter] add or change the account      [Esc] or [F1] return"),
            reverseAttr());
  normalColor();
}

std::vector<std::string> LedgerAccounts::browseLines() const {
  std::vector<std::string> lines = {kAddLine};
  for (const Account& a : accounts_)
    lines.push_back(listLine(a.account, a.description, a.department));
  return lines;
}

// Each accepted field is written into `a` at once, even if the form is then left, so the caller
// passes a copy and uses it only when the result is true.
bool LedgerAccounts::askDetails(Account& a, int firstRow) {
  const Field description = formField(firstRow, kDescriptionPrompt, kDescriptionWidth);
  const Field department = formField(firstRow + 1, kDepartmentPrompt, kDepartmentWidth);
  const std::vector<FormField> fields = {
      {description,
       [&a](const Answer& answer) {
         // An answer with nothing typed keeps the present value. Padding to the full width makes a
         // shorter description blank out the end of a longer one.
         if (answer.typed()) a.description = fit(answer.text, kDescriptionWidth);
         return usualStep(answer);
       },
       [&a, &description] { showPresent(description, a.description); }},
      {department,
       [&a](const Answer& answer) {
         if (answer.typed()) {
           if (!digitsOnly(answer.text)) {
             refuse(answer, "A department is two digits; 00 for the whole company");
             return FormStep::again();
           }
           // The department is stored as two digits: "5" becomes "05".
           a.department = answer.text.size() == 1 ? "0" + answer.text : answer.text;
         }
         return usualStep(answer);
       },
       [&a, &department] { showPresent(department, a.department); }},
  };
  return runForm(fields, FirstFieldBack::kLeave);
}

void LedgerAccounts::addAccount() {
  setCurrentLine(400);
  openForm(" New ledger account ");
  Account a{"", "", "00"};
  const Field accountField = formField(kFormTop, kAccountPrompt, kAccountWidth);
  for (;;) {
    showPresent(accountField, "");
    const Answer answer = enter(accountField);
    const std::string& typed = answer.text;
    if (!answer.typed()) {
      closeWindow();
      return;
    }
    if (!digitsOnly(typed) || val(typed) <= 0) {
      refuse(answer, "An account number is digits, above 0");
      continue;
    }
    a.account = fit(typed, kAccountWidth);
    std::string key = a.account;
    bt_->setCurrent(kSlot);
    const int status = bt_->getEqual(kAccountKey, key);
    if (status == bt::status::kOk) {
      refuse(answer, "Account " + typed + " is already on file");
      continue;
    }
    if (status != bt::status::kKeyNotFound) fatalStatus(status, bt_->lastOperation());
    break;
  }
  if (!askDetails(a, kFormTop + 1)) {
    closeWindow();
    return;
  }
  closeWindow();

  // A new record: blanks, with the account, its description and department.
  GlAccount record{Record(glAccountLayout())};
  record.rec.setText(gl_account::kAccount, a.account);
  record.rec.setText(gl_account::kDescription, a.description);
  record.rec.setText(gl_account::kDepartment, a.department);
  bt_->setCurrent(kSlot);
  putSlotRecord(bt_->currentSlot(), record.rec);
  if (int status = bt_->add(kAccountKey); status != bt::status::kOk)
    fatalStatus(status, bt_->lastOperation());
  loadAccounts();
}

void LedgerAccounts::changeAccount(const Account& account) {
  setCurrentLine(500);
  openForm(" Ledger account " + rtrim(account.account) + " ");
  screen().printAt(kFormTop, kFormCol, kAccountPrompt + account.account);
  Account a = account;
  const bool entered = askDetails(a, kFormTop + 1);
  closeWindow();
  if (!entered) return;

  // The record as the file holds it now; only the two fields change.
  std::string key = account.account;
  bt_->setCurrent(kSlot);
  int status = bt_->getEqual(kAccountKey, key);
  if (status != bt::status::kOk) fatalStatus(status, bt_->lastOperation());
  GlAccount record(slotRecord(bt_->currentSlot(), glAccountLayout()));
  record.rec.setText(gl_account::kDescription, a.description);
  record.rec.setText(gl_account::kDepartment, a.department);
  putSlotRecord(bt_->currentSlot(), record.rec);
  status = bt_->update(kAccountKey);
  if (status != bt::status::kOk) fatalStatus(status, bt_->lastOperation());
  loadAccounts();
}

// Closes the windows before the status display clears the screen, then goes out through leave(),
// so the files are closed on this path too.
void LedgerAccounts::fatalStatus(int status, int opCode) {
  setCurrentLine(600);
  closeAllWindows();
  btrieveFatalStatus(*bt_, status, opCode, [](const BtrieveFatalScreen& f) {
    normalColor();
    screen().cls();
    screen().printAt(f.messageRow, 1, titleBar(f.message));
    screen().printAt(f.promptRow, f.promptColumn, f.prompt);
    screen().waitKey();
  });
  leave();
}

// The files are closed before control is handed over. The target is worked out in a local copy, so
// common.ReturnProg stays as the caller set it; a blank one means KV0000.
void LedgerAccounts::leave() {
  setCurrentLine(700);
  if (bt_) bt_->closeAll();
  closeAllWindows();
  closeAllFiles();
  normalColor();
  screen().cls();
  std::string target = rtrim(common.ReturnProg);
  if (target.empty()) target = "KV0000";
  if (!paths::isPlainName(target)) {
    // Only a program of the program folder can be returned to.
    screen().printAt(12, 1, titleBar("ReturnProg \"" + target + "\" is not a program name:"),
                     brightAttr());
    screen().printAt(13, 1, titleBar("returning to the main menu"));
    normalColor();
    screen().waitKey();
    screen().cls();
    target = "KV0000";
  }
  handOver(target);
}

}  // namespace kv
