// Accounts-payable transfer: start, main menu and exit.
//
// Step numbers (line labels of the error log):
//   100  start: the company code of the store
//   110  the payables control record: flags and next transaction number
//   150  main menu
//   190  exit: the wait box and the hand-over to the main menu
//   200..310  the review and transfer runs (invoice_run.cpp)
//   400..410  the report (transfer_report.cpp)
//   500..540  the transfer accounts (account_setup.cpp)
//   600  the payment terms (terms_view.cpp)
#include "KV0262/payables_transfer.h"

#include "KV0262/wait_screen.h"
#include "common/common_block.h"
#include "common/menu.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "formats/store.h"

namespace kv {

namespace {

constexpr int kMenuStyle = 5;

enum MenuEntry : int { kBlank = 1, kReview, kTransfer, kSetup, kTerms, kExit };

const std::vector<std::string> kMenuEntries = {
    " ",
    "  Account Payable Review",
    " Account Payable Transfer",
    " Setup Transfer Accounts",
    "   View Payable Terms",
    "      Exit to menu",
};

}  // namespace

ProgramInfo PayablesTransfer::programInfo() {
  ProgramInfo info;
  info.name = "KV0262";
  info.revision = "6.0:001 DIF2(256)";
  info.startOrder = StartOrder::HandlerFirst;
  info.overflowIsNotError = true;
  return info;
}

void PayablesTransfer::run() {
  setCurrentLine(100);
  normalColor();
  screen().cls();
  // The line printer is set to 132 columns; the report's lines are at most 80 wide, so
  // nothing is sent for it.
  company_ = payablesCompanyCode(findStore(currentInstallation(), common.StoreNo), common.StoreNo);
  readControl();

  for (;;) {
    switch (mainMenu()) {
      case kReview:
        transferRun(false);
        break;
      case kTransfer:
        transferRun(true);
        break;
      case kSetup:
        if (ledgerDistribution_) accountSetup();
        break;
      case kTerms:
        termsView();
        break;
      case kExit:
        leave();
      default:
        break;  // the blank line: the menu again
    }
  }
}

void PayablesTransfer::readControl() {
  setCurrentLine(110);
  const ApControl control = readApControl(currentInstallation(), company_);
  ledgerDistribution_ = control.ledgerDistribution();
  departmentFilter_ = control.departmentFilter();
  nextTransactionNo_ = control.nextTransactionNo();
}

int PayablesTransfer::mainMenu() {
  setCurrentLine(150);
  normalColor();
  screen().cls();
  screen().printAt(1, 1, titleBar("KVT Accounts Payable Interface"), invertedNormalAttr());
  screen().printAt(24, 1, titleBar("Press [F1] to exit"), invertedNormalAttr());
  normalColor();
  return Menu{kMenuEntries, kMenuStyle}.choose();
}

void PayablesTransfer::waitBox() {
  paintPayablesWaitBox();
}

void PayablesTransfer::leave() {
  setCurrentLine(190);
  waitBox();
  closeAllFiles();
  handOver("kv0000");
}

}  // namespace kv
