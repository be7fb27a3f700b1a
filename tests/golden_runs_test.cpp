// Every program's screens and every report, pinned byte for byte in golden files: each run
// starts from a fresh demo installation on the pinned clock. A program's screens are the
// screens at each of its key waits and the one it ends on (tests/golden/screens/<program>); a
// report is the printer's bytes (tests/golden/reports/<report>.prn). KV_UPDATE_GOLDENS=1 writes
// them anew, to be reviewed in the diff.
#include <gtest/gtest.h>

#include <string>

#include "tests/report_runs.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

// The screens of one run of a program: the given keys on the demo installation, with the
// common block of a previous run when the program is started by another one.
struct ScreenWalk {
  const char* golden;
  const char* program;
  const char* keys;
  void (*before)(DemoScenario&) = nullptr;
};

void orderCalculated(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0204", "PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"), 0);
  ASSERT_EQ(d.s.next(), "kv0502");
  d.s.common = d.s.after;
}

void ledgerExtracted(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0260", "<Enter><Enter><Enter><Enter><Enter><Enter>"), 0);
  ASSERT_EQ(d.s.next(), "kv0261");
  d.s.common = d.s.after;
}

void forThePayablesCompany(DemoScenario& d) {
  d.s.common.ReturnProg = "KV0262";
}

TEST(GoldenScreens, EveryProgram) {
  static const ScreenWalk walks[] = {
      {"kv0000", "KV0000", "<F2><Esc><Down><Down><Enter><Esc><F1>"},
      {"kv0204", "KV0204", "<Down><Down><Enter><F1><F1>"},
      {"kv0205", "KV0205", "<Enter><Enter><F1><F1>"},
      {"kv0206", "KV0206", "<Enter><F1><F1>"},
      {"kv0210_tables", "KV0210", "<Esc>7<Enter><Esc><F1>",
       [](DemoScenario& d) { d.s.common.MenuFunc = 1; }},
      {"kv0210_hours", "KV0210", "<Enter><F1><F1>",
       [](DemoScenario& d) { d.s.common.MenuFunc = 2; }},
      {"kv0211", "KV0211", ""},
      {"kv0213", "KV0213", "<Enter><F1><F1>"},
      {"kv0260", "KV0260", "<Enter><Enter><Enter><Enter><Enter><Enter>"},
      {"kv0261", "KV0261", "", ledgerExtracted},
      {"kv0262", "KV0262", "<Down><Down><Enter><F1><Down><Down><Down><Enter><F1><F1>"},
      {"kv0400", "KV0400", "<Enter><F1><F1>"},
      {"kv0410", "KV0410",
       "<Down><Enter><Enter><F1>N<Down><Down><Enter><Down><Enter><F1><F1><Down><Down><Down><Enter>"
       "<Enter><F1>"},
      {"kv0502", "KV0502", "<Down><Enter>3<Enter><Esc>", orderCalculated},
      {"accts", "ACCTS", "<Enter><F1><Down><Enter><F1><Esc>", forThePayablesCompany},
      {"kv0vp", "KV0VP", "<Enter>"},
  };
  for (const ScreenWalk& w : walks) {
    SCOPED_TRACE(w.golden);
    DemoScenario d;
    if (w.before != nullptr) w.before(d);
    d.s.run(w.program, w.keys);
    // The screens at the key waits, then the screen the program left at its end.
    std::string shown = d.s.screens() + "=== at the end ===\n";
    for (const std::string& row : d.s.screen()) shown += row + "\n";
    expectGolden(shown, std::string("golden/screens/") + w.golden);
  }
}

TEST(GoldenReports, EveryReport) {
  for (const ReportRun& r : reportRuns()) {
    SCOPED_TRACE(r.name);
    DemoScenario d;
    r.print(d);
    expectGolden(d.s.printer(), std::string("golden/reports/") + r.name + ".prn");
  }
}

}  // namespace
}  // namespace kvtest
