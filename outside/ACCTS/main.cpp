// ACCTS: the accounting package's ledger accounts.
#include "outside/ACCTS/ledger_accounts.h"

int main() {
  kv::LedgerAccounts accounts;
  return kv::runProgram({"ACCTS", "1.0:001"}, accounts);
}
