// The payment terms of the package: listed for the manager and, the first time in a run of
// the program, copied into the store's terms copy, from which the terms texts of the invoices
// ("Term" + code + description) are made.
//
// Step numbers (line labels of the error log):
//   600  the terms read and copied, the list shown
#include "KV0262/payables_transfer.h"
#include "KV0262/wait_screen.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

void PayablesTransfer::termsView() {
  setCurrentLine(600);
  if (termsList_.empty()) {
    LayoutFile terms = openApTermsFile(currentInstallation(), company_);
    const long n = terms.wholeRecords();
    if (n == 0) {
      terms.close();
      screen().bell();
      return;
    }
    LayoutFile copy = openTermsCopy(currentInstallation());
    showLoading("Loading Terms Please Stand by...");
    std::vector<std::string> lines(8, "");
    for (long r = 1; r <= n; ++r) {
      const ApTerms t(terms.read(r));
      lines.push_back(std::string("Term ") + t.termsCode() + " " + t.description());
      writeTermsCopy(copy, r, t);
    }
    lines.insert(lines.end(), 9, "");
    copy.close();
    terms.close();
    screen().printAt(23, 1, std::string(61, ' '));
    termsList_ = lines;
  }
  browser.BrowseFirst = termsListFirst_;
  browser.BrowseStart = 0;
  browseList(termsList_, 3, 20, 18, 30);
  termsListFirst_ = browser.BrowseFirst;
}

}  // namespace kv
