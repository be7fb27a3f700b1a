// ACCTS, the accounting package's ledger account program as this installation has it: the
// ledger accounts of the store's company ("gld010" through the record manager), a new account
// added, an account's description and department changed. The payables transfer hands over
// to it from its account set-up and gets control back through ReturnProg.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/btrieve.h"
#include "common/program.h"

namespace kv {

class LedgerAccounts : public Program {
 public:
  void run() override;

 private:
  struct Account {
    std::string account, description, department;  // as stored, with their padding
  };

  void openLedger();
  void loadAccounts();
  void paintScreen();
  std::vector<std::string> browseLines() const;
  void addAccount();
  void changeAccount(const Account& account);
  /// Asks the description and department over the open window, preset with `a`'s; false
  /// when the manager left with F1 (or stepped back from the first field).
  bool askDetails(Account& a, int firstRow);
  /// A status the record manager should never give here: the fatal status display, then back.
  [[noreturn]] void fatalStatus(int status, int opCode);
  [[noreturn]] void leave();

  std::string companyCode_;
  std::unique_ptr<Btrieve> bt_;
  std::vector<Account> accounts_;
};

}  // namespace kv
