// Every report of the suite printed from a demo installation the way the manager prints it:
// the runs that the golden printer files and the PDF drawings of the reports share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario.h"

namespace kvtest {

/// Week 3 of the day menu, then its "Week" line: every day of the week printed.
inline std::string wholeWeekKeys() {
  std::string keys = "<Down><Down><Enter>";
  for (int i = 0; i < 7; ++i) keys += "<Down>";
  return keys + "<Enter>";
}

/// The ledger transfer's listing: the extract (KV0260) hands over to the posting (KV0261).
inline void printLedgerTransfer(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0260", "<Enter><Enter><Enter><Enter><Enter><Enter>"), 0);
  ASSERT_EQ(d.s.next(), "kv0261");
  d.s.common = d.s.after;
  ASSERT_EQ(d.s.run("KV0261", ""), 0);
}

/// The daily management control forms of a whole week.
inline void printControlForms(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0213", wholeWeekKeys()), 0);
}

/// The prep schedule, each day's labor page and fixed and training page, and the labor
/// summary sheet of a whole week, in compressed print.
inline void printLaborProjection(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0205", wholeWeekKeys()), 0) << d.s.stderrText();
}

/// The payables transfer's review report.
inline void printPayablesReview(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0262", "<Down><Enter>"), 3);
}

/// The inventory order: calculated, reviewed in KV0502, then printed.
inline void printInventoryOrder(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0204", "PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"), 0);
  ASSERT_EQ(d.s.next(), "kv0502");
  d.s.common = d.s.after;
  d.s.common.ReviewStatus = "ORDER REVIEWED";
  ASSERT_EQ(d.s.run("KV0204", "<Down><Enter>"), 0);
}

/// The count sheets of all items, in shelf order by category.
inline void printCountSheets(DemoScenario& d) {
  ASSERT_EQ(d.s.run("KV0410", "<Enter><Enter><F1>"), 0);
}

struct ReportRun {
  const char* name;
  void (*print)(DemoScenario&);
};

inline const std::vector<ReportRun>& reportRuns() {
  static const std::vector<ReportRun> runs = {
      {"ledger-transfer", printLedgerTransfer},   {"control-forms", printControlForms},
      {"labor-projection", printLaborProjection}, {"payables-review", printPayablesReview},
      {"inventory-order", printInventoryOrder},   {"count-sheet", printCountSheets},
  };
  return runs;
}

}  // namespace kvtest
