// The programs that change files on the strength of a report, at the printer-not-ready prompt:
// whatever the destination (a file that cannot be made, a device that takes nothing, a print
// command that fails at the report's end, a PDF folder that is not a folder), F1 there leaves
// for the main menu with every data file as it was, and a printer that works lets the same run
// make its changes.
#include <gtest/gtest.h>

#include "tests/kill_harness.h"

namespace kvtest {
namespace {

struct Posting {
  const char* what;
  const char* program;
  std::function<void(Scenario&)> setUp;
  std::string keys;  // up to the report; F1 follows
  /// A file the run saves before its report, with the reason: the report reads it.
  std::set<std::string> savedBefore = {};
};

const std::vector<Posting>& postings() {
  static const std::vector<Posting> all = {
      {"the order, printed on the way back from the review", "KV0204",
       [](Scenario& s) {
         withDemo(s);
         ASSERT_EQ(s.run("KV0204", "PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"), 0);
         ASSERT_EQ(s.next(), "kv0502");
         s.common = s.after;
         s.common.ReviewStatus = "ORDER REVIEWED";
       },
       "<Down><Enter>"},
      {"the ledger posting", "KV0261",
       [](Scenario& s) {
         withDemo(s);
         writeFile(s.data("Transfer.001"), extractedTransfer());
         s.common.MenuFunc = 1;
       },
       ""},
      {"the payables transfer", "KV0262", demo(), "<Down><Down><Enter>"},
      // The prep schedule's lines go into the fixed hours before the day pages, which print
      // them; the summary, the history and the weekly projection wait for the report.
      {"the labor projection", "KV0205", demo(), "<Enter><Enter>", {"data/KVDFIXED.001"}},
  };
  return all;
}

struct Destination {
  const char* what;
  std::function<std::string(const Scenario&)> printer;  // KV_PRINTER
};

const std::vector<Destination>& failingDestinations() {
  static const std::vector<Destination> all = {
      {"a file in a folder that is not there",
       [](const Scenario& s) { return (s.dir / "no-such-folder" / "PRINTER.PRN").string(); }},
      {"a device that takes nothing", [](const Scenario&) { return std::string("/dev/full"); }},
      {"a print command that fails at the end",
       [](const Scenario&) { return std::string("|cat >/dev/null; exit 1"); }},
      {"a PDF folder that is a file",
       [](const Scenario& s) { return "pdf:" + (s.dir / "COMMON.BLK").string(); }},
  };
  return all;
}

bool promptShown(const Scenario& s) {
  return s.firstWaitWith(1, "P R I N T E R   N O T   R E A D Y") > 0;
}

TEST(PrinterPrompt, F1AtThePromptLeavesEveryFileAsItWas) {
  for (const Posting& p : postings()) {
    for (const Destination& d : failingDestinations()) {
      Scenario s;
      p.setUp(s);
      const FileState before = installationState(s.dir);
      const std::string where = std::string(p.what) + ", " + d.what;
      ASSERT_EQ(s.run(p.program, p.keys + "<F1>", {{"KV_PRINTER", d.printer(s)}}), 0) << where;
      EXPECT_TRUE(promptShown(s)) << where;
      EXPECT_EQ(s.next(), "KV0000") << where;
      FileState after = installationState(s.dir);
      after.erase("COMMON.BLK");
      FileState was = before;
      was.erase("COMMON.BLK");
      for (const auto& [path, bytes] : after)
        EXPECT_TRUE(bytes == was[path] || p.savedBefore.count(path))
            << where << ": " << path << " changed (" << bytes.size() << " bytes, "
            << was[path].size() << " before)";
      for (const auto& [path, bytes] : was)
        EXPECT_TRUE(after.count(path)) << where << ": " << path << " is gone";
    }
  }
}

TEST(PrinterPrompt, AWorkingPrinterLetsTheSameRunMakeItsChanges) {
  for (const Posting& p : postings()) {
    Scenario s;
    p.setUp(s);
    FileState before = installationState(s.dir);
    ASSERT_EQ(s.run(p.program, p.keys + "<F1>"), 0) << p.what;
    EXPECT_FALSE(promptShown(s)) << p.what;
    FileState after = installationState(s.dir);
    before.erase("COMMON.BLK");
    after.erase("COMMON.BLK");
    EXPECT_NE(after, before) << p.what << ": the run changed nothing";
    EXPECT_NE(s.printer().find("\r\n"), std::string::npos) << p.what;
  }
}

}  // namespace
}  // namespace kvtest
