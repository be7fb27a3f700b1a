// The payment terms of the package: listed for the manager and, the first time in a run of
// the program, copied into the store's terms copy, from which the terms texts of the invoices
// ("Term" + code + description) are made.
//
// Step numbers (line labels of the error log):
//   600  the terms read and copied, the list shown
#include "KV0262/payables_transfer.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

void PayablesTransfer::termsView() {
  setCurrentLine(600);
  if (!termsList_.loaded()) {
    LayoutFile terms = openApTermsFile(currentInstallation(), company_);
    const long n = terms.wholeRecords();
    if (n == 0) {
      terms.close();
      screen().bell();
      return;
    }
    LayoutFile copy = openTermsCopy(currentInstallation());
    termsList_.loadOnce({"Loading Terms Please Stand by...", 61}, [&] {
      std::vector<std::string> lines;
      for (long r = 1; r <= n; ++r) {
        const ApTerms t(terms.read(r));
        lines.push_back(std::string("Term ") + t.termsCode() + " " + t.description());
        writeTermsCopy(copy, r, t);
      }
      copy.close();
      terms.close();
      return lines;
    });
  }
  termsList_.choose();
}

}  // namespace kv
