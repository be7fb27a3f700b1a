// Steps (line labels for the error log):
//   100  the menu
//   200  a report printed by the report tool
//   300  back to the main menu
#include "KV0250/cost_reports_menu.h"

#include "common/child_process.h"
#include "common/common_block.h"
#include "common/menu.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/stand_by.h"

namespace kv {

namespace {

constexpr const char* kTool = "kvreport";

}  // namespace

void CostReportsMenu::paintScreen() {
  Screen& s = screen();
  normalColor();
  s.cls();
  paintTitle(titleBar("Cost and Accuracy Reports"));
  s.printAt(4, 11, "Where the week's money went: food cost against what the recipes say it");
  s.printAt(5, 11, "should have been, sales against the projection, labor against what the");
  s.printAt(6, 11, "sales earned. Each report is printed; see View printed reports.");
  s.printAt(24, 1, titleBar("Press [F1] to exit"), reverseAttr());
  normalColor();
}

void CostReportsMenu::printReport(const std::vector<std::string>& args) {
  setCurrentLine(200);
  Screen& s = screen();
  for (int r = 18; r <= 22; ++r) s.printAt(r, 1, std::string(80, ' '));
  standByMark(18, 11, "Printing. Please Stand by...");
  s.show();
  // The common block as it stands is what the tool reads (KV_COMMON is handed on).
  keepCommonBlock();
  std::vector<std::string> said;
  const ChildResult r =
      runForLines(progFileName(kTool), args, [&](const std::string& l) { said.push_back(l); });
  if (r.status == 127 || r.status < 0)
    throw RunError(err::kFileNotFound, 200, "the report tool " + progFileName(kTool) + " did not run");
  s.printAt(18, 1, std::string(80, ' '));
  int row = 18;
  for (const std::string& l : said) s.printAt(row++, 11, l.substr(0, 70));
  std::string errors = r.errorOutput;
  for (size_t nl; row <= 22 && (nl = errors.find('\n')) != std::string::npos; errors.erase(0, nl + 1))
    s.printAt(row++, 11, errors.substr(0, std::min<size_t>(nl, 68)), brightAttr());
}

void CostReportsMenu::run() {
  paintScreen();
  // Centred under the words (style 5 centres on line 1, so the lines are of one length).
  const Menu menu{{" Actual against theoretical food cost ", " Food cost, largest variance first    ",
                   " Projection against actual sales      ", " Scheduled against earned labor       ",
                   " Exit to menu                         "},
                  5};
  for (int line = 1;;) {
    setCurrentLine(100);
    Menu m = menu;
    m.startLine = line;
    line = m.choose();
    if (line == 1) printReport({"avt"});
    else if (line == 2) printReport({"avt", "--by-variance"});
    else if (line == 3) printReport({"accuracy"});
    else if (line == 4) printReport({"labor"});
    else break;
  }
  setCurrentLine(300);
  standardExit();
}

}  // namespace kv
