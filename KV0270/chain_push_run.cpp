// Steps (line labels for the error log):
//   100  the screen
//   200  the push, store by store
//   300  what it did, then back to the main menu
#include "KV0270/chain_push_run.h"

#include <cstdlib>
#include <sstream>

#include "common/child_process.h"
#include "common/common_block.h"
#include "common/progress_bar.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

// The bar is built anew at each drawing, in run() and again in takeLine(), so both must use this
// one position and width to paint over the same cells.
constexpr int kBarRow = 12, kBarCol = 11, kBarWidth = 60;
constexpr const char* kTool = "kvchain";

}  // namespace

// An unset KV_CHAIN and one set to nothing both give "", so callers need only test for empty.
std::string menuChainDestination() {
  const char* d = std::getenv("KV_CHAIN");
  return d ? d : "";
}

void ChainPushRun::paintScreen(const std::string& destination) {
  Screen& s = screen();
  normalColor();
  s.cls();
  paintTitle(titleBar("Push Figures to the Chain"));
  s.printAt(5, 11, "The figures of every store of this installation go to the chain's");
  s.printAt(6, 11, "database: days, projections, counts and invoices changed since the");
  s.printAt(7, 11, "last push. A push stopped half way is completed by the next one.");
  // A connection string is never shown: it may hold a password.
  s.printAt(9, 11, destination.empty() ? "To: the chain file beside this installation"
                                       : "To: the database set for this installation");
  s.cursorOn(false);
}

// Called for each line the tool prints while it runs. Only the word "progress" followed by two
// numbers moves the bar: "progress 3 12" shows 3 of 12, while "progress report" fails to parse and
// is kept for showResult().
void ChainPushRun::takeLine(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  long done = 0, total = 0;
  if (in >> word && word == "progress" && in >> done >> total) {
    ProgressBar(kBarRow, kBarCol, kBarWidth).show(done, total, "stores pushed");
    return;
  }
  storeLines_.push_back(line);
}

// Store lines take rows 15 to 20 and errors go on from the next free row through 21, so one row is
// left for an error however many stores there are. Eight store lines show six and one error line;
// two leave room for five. Cutting at 68 characters ends a line at column 78.
void ChainPushRun::showResult(int status, const std::string& errors) {
  Screen& s = screen();
  int row = 15;
  for (const std::string& l : storeLines_) {
    if (row > 20) break;
    s.printAt(row++, 11, l.substr(0, 68));
  }
  std::istringstream err(errors);
  for (std::string l; row <= 21 && std::getline(err, l);) s.printAt(row++, 11, l.substr(0, 68), brightAttr());
  s.printAt(23, 11, status == 0 ? "The push is done." : "The push did not finish: see above.",
            brightAttr());
  s.printAt(24, 1, titleBar("Press any key to return to the main menu"), reverseAttr());
  normalColor();
  s.waitKey();
}

void ChainPushRun::run() {
  setCurrentLine(100);
  const std::string destination = menuChainDestination();
  paintScreen(destination);
  ProgressBar(kBarRow, kBarCol, kBarWidth).show(0, 0, "starting");

  setCurrentLine(200);
  std::vector<std::string> args{"push", commonBlockFile(), "--progress"};
  if (!destination.empty()) {
    args.push_back("--to");
    args.push_back(destination);
  }
  // The common block as it stands now is what the tool reads.
  keepCommonBlock();
  const ChildResult r =
      runForLines(progFileName(kTool), args, [this](const std::string& l) { takeLine(l); });
  // These statuses mean the tool never ran, so there is no result to show. Any other nonzero
  // status goes to showResult() as an unfinished push.
  if (r.status == 127 || r.status < 0)
    throw RunError(err::kFileNotFound, 200, "the chain tool " + progFileName(kTool) + " did not run");

  setCurrentLine(300);
  showResult(r.status, r.errorOutput);
  // paintScreen() turned the cursor off.
  screen().cursorOn(true);
  standardExit();
}

}  // namespace kv
