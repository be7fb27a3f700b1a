// Kill at every write: each program's saves on the demo installation, killed before every
// call that changes a file of the installation (see tests/kill_harness.h). Every kill must leave
// each file, and the installation, as it was or as a finished save left it.
#include <gtest/gtest.h>

#include <iostream>

#include "formats/count_close.h"
#include "formats/layout.h"
#include "formats/store_settings.h"
#include "formats/typed_file.h"
#include "tests/kill_harness.h"

namespace kvtest {
namespace {

void expectNoLoss(const KillCase& c);

/// The case of one save: what each test gives.
KillCase killCase(const std::string& name, const std::string& program,
                  std::function<void(Scenario&)> setUp, std::vector<std::string> steps,
                  bool together = false) {
  KillCase c;
  c.name = name;
  c.program = program;
  c.setUp = std::move(setUp);
  c.steps = std::move(steps);
  c.together = together;
  return c;
}

void expectNoLoss(const std::string& name, const std::string& program,
                  std::function<void(Scenario&)> setUp, std::vector<std::string> steps,
                  bool together = false) {
  expectNoLoss(killCase(name, program, std::move(setUp), std::move(steps), together));
}

void expectNoLoss(const KillCase& c) {
  const KillReport r = killAtEveryWrite(c);
  EXPECT_GT(r.writes, 0) << c.name << ": the save wrote nothing\n" << r.log;
  std::string faults;
  for (size_t i = 0; i < r.faults.size() && i < 12; ++i) faults += r.faults[i] + "\n";
  EXPECT_TRUE(r.faults.empty()) << c.name << ": " << r.faults.size() << " faults\n"
                                << faults << "calls of the clean run:\n" << r.log;
  // The figures for docs/RELIABILITY.md.
  std::cout << "kill figures: " << c.name << ": " << r.writes << " writes, " << r.kills
            << " kills, " << r.faults.size() << " faults, " << r.leftovers
            << " runs left a temporary\n";
}

const std::string k20Enters = [] {
  std::string k;
  for (int i = 0; i < 20; ++i) k += "<Enter>";
  return k;
}();

// ---- Saves that are one write, or written whole beside the file and renamed ----------------

TEST(KillAtEveryWrite, SalesImportOfADay) {
  expectNoLoss("KV0220 import of a day", "KV0220", withLatestExportDay, {"<Enter><Esc><F1>"},
               true);
}

TEST(KillAtEveryWrite, InventoryItemUpdate) {
  expectNoLoss("KV0400 item update", "KV0400", demo(1), {"Ubeef patty<Enter><F1>"});
  expectNoLoss("KV0400 item delete", "KV0400", demo(1), {"ND<Enter><Down><Enter><F1>"});
}

TEST(KillAtEveryWrite, OrderReviewQuantity) {
  // The order review (the outside program the order hands its order to) writes the changed
  // quantity into the item.
  auto ordered = [](Scenario& s) {
    withDemo(s);
    ASSERT_EQ(s.run("KV0204", "PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"), 0);
    s.common = s.after;
  };
  expectNoLoss("KV0502 order review", "KV0502", ordered, {"<Down><Enter>3<Enter><Esc>"});
}

TEST(KillAtEveryWrite, LaborSetUpDefinitionsAndTrainingHours) {
  expectNoLoss("KV0210 system definitions", "KV0210", demo(1), {k20Enters});
  expectNoLoss("KV0210 training hours", "KV0210", demo(3),
                {"<Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
                 "140<Enter>2<Enter>30fryer<Enter>ana<Enter><F1><F1>"});
}

TEST(KillAtEveryWrite, LaborTableRowAndFixedHours) {
  // A labor table row is written when its last cell is taken; the fixed hours editor saves
  // the day's lines on F1.
  expectNoLoss("KV0210 labor table rows", "KV0210", demo(6),
               {"3<Enter>7.6<Enter>5<Enter><Enter><Enter><Enter><Enter><Enter><Enter><F1>"});
  std::string allDays = "<Down><Down><Down><Down><Down><Down><Down><Enter>";
  for (int i = 0; i < 6; ++i) allDays += "<Enter>";
  expectNoLoss("KV0210 fixed hours", "KV0210", demo(2),
               {allDays + "9<Enter>15" "1<Enter>0<Enter>2<Enter>truck<Enter>" "<F1><F1>"});
}

TEST(KillAtEveryWrite, PayablesTransferAccounts) {
  // The transfer account list is written whole beside itself and renamed.
  expectNoLoss("KV0262 transfer accounts", "KV0262", demo(),
               {"<Down><Down><Down><Enter>S<Enter>1010<Enter><Enter><Esc><F1>"});
}

TEST(KillAtEveryWrite, LedgerTransferExtract) {
  expectNoLoss("KV0260 extract", "KV0260", demo(1), {"<Enter><Enter><Enter><Enter><Enter><Enter>"});
}

TEST(KillAtEveryWrite, PayablesTransferFinishedByTheNextRun) {
  const std::string transfer = "<Down><Down><Enter><F1>";
  // Two open invoices (two groups' worth of journal, package and mark writes) keep the runs few.
  auto twoOpen = [](Scenario& s) {
    withDemo(s);
    const fs::path file = s.data("KVDINVO.001");
    std::string bytes = readFile(file);
    const size_t len = static_cast<size_t>(kv::layoutForFile("KVDINVO.001")->recordLength);
    int open = 0;
    for (size_t at = 0; at < bytes.size(); at += len)
      if (bytes[at] == 'U' && ++open > 2) bytes[at] = 'D';
    ASSERT_GT(open, 2);
    writeFile(file, bytes);
  };
  KillCase c = killCase("KV0262 transfer", "KV0262", twoOpen, {transfer});
  // The next posting run settles the invoice in flight; when the killed run had marked them
  // all, it finds none open and its notice takes the first F1.
  c.recovery = transfer + "<F1>";
  expectNoLoss(c);
}

// ---- Saves over several records or files, made one save each --------------------------------

TEST(KillAtEveryWrite, ProjectionAddNewWeek) {
  // The shift moves the projection and averages files together; leaving the week screen saves
  // the week's days.
  expectNoLoss("KV0206 add new week", "KV0206", demo(), {"<Up><Up><Enter><Enter>", "<F1>"}, true);
}

TEST(KillAtEveryWrite, ProjectionWeekAndDailyAverages) {
  // The demo's third week line is its first defined week.
  const std::string week = "<Down><Down><Enter>";
  expectNoLoss("KV0206 manager hours", "KV0206", demo(),
               {week + "M5<Enter><Up>8<Enter><Enter>12<Enter><F1><F1>"});
  // Opening a day's averages saves the week first; leaving them saves the day's averages, its
  // projection and (asked) its history together.
  const std::string hour5 = "H<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>150<Enter>";
  expectNoLoss("KV0206 daily averages", "KV0206", demo(), {week + "D1", hour5 + "<F1><F1>Y"}, true);
}

TEST(KillAtEveryWrite, InventoryCategories) {
  expectNoLoss("KV0400 categories", "KV0400", demo(2), {"dairy<Enter>bread<Enter><F1>"});
}

TEST(KillAtEveryWrite, InventoryReset) {
  expectNoLoss("KV0400 reset", "KV0400", demo(4), {"<Down><Enter>"});
}

TEST(KillAtEveryWrite, LaborSetUpZeroTraining) {
  expectNoLoss("KV0210 zero training", "KV0210", demo(4), {"<Down><Enter>"});
}

TEST(KillAtEveryWrite, LaborStandards) {
  expectNoLoss("KV0211 standards", "KV0211", demo(), {""});
}

TEST(KillAtEveryWrite, OrderProjection) {
  expectNoLoss("KV0204 order", "KV0204", demo(),
                {"PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"});
}

TEST(KillAtEveryWrite, OrderPrintedOnTheWayBackFromTheReview) {
  // The order file and the on-order stock it raises are one save: a rerun after a kill at any
  // write orders each item once.
  auto reviewed = [](Scenario& s) {
    withDemo(s);
    ASSERT_EQ(s.run("KV0204", "PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"), 0);
    s.common = s.after;
    s.common.ReviewStatus = "ORDER REVIEWED";
  };
  expectNoLoss("KV0204 order printed", "KV0204", reviewed, {"<Down><Enter>"}, true);
}

TEST(KillAtEveryWrite, LaborProjection) {
  expectNoLoss("KV0205 labor projection", "KV0205", demo(), {"<Enter><Enter>"});
}

TEST(KillAtEveryWrite, LedgerTransferPosting) {
  auto extracted = [](Scenario& s) {
    withDemo(s);
    writeFile(s.data("Transfer.001"), extractedTransfer());
    s.common.MenuFunc = 1;
  };
  // The batch's work files, its flags and the days' posted marks belong together.
  expectNoLoss("KV0261 posting", "KV0261", extracted, {""}, true);
}

TEST(KillAtEveryWrite, StoreSetUp) {
  const std::string keep4 = "<Enter><Enter><Enter><Enter>";
  expectNoLoss("KV0230 vendor", "KV0230", demo(4),
               {"<Down><Enter>C<Enter>PELHAM FOODS<Enter>" + keep4 + "<F1>"});
  // A prep task and its item's usage rates: two files, one save.
  expectNoLoss("KV0230 prep task", "KV0230", demo(9),
               {"<Down><Enter>C" + keep4 + "3<Enter><Enter><Enter><Enter><Enter><Enter><Enter><F1>"},
               true);
  expectNoLoss("KV0230 fryer averages", "KV0230", demo(10), {"0.5<Enter><F1>Y"});
  // The new store: its set-up files, the store control and store parameter files in one save,
  // then its labor standards beside the programs in a second one (so the installation as a
  // whole is also seen between the two, which no step of the run shows).
  expectNoLoss("KV0230 new store", "KV0230", demo(15), {"003THIRD STORE<Enter>Y<Enter>"});
}

TEST(KillAtEveryWrite, VendorInvoiceWithReceivingAndItsDelete) {
  // The invoice, its receiving lines and the items they change belong together; so do the
  // delete's mark and the take-back.
  expectNoLoss("KV0240 invoice with receiving", "KV0240", demo(),
               {"<Enter>MDC990001<Enter><Enter><Enter><Enter><Enter>164.80<Enter><F1>"
                "R1<Enter>2<Enter><Enter><Enter>S",
                "<F1><Down><Enter><Enter>DY<F1><F1>"},
               true);
}

// ---- Stock counts -------------------------------------------------------------------------

// The demo with a count taken of every item (at its expected stock plus 1), and a tolerance wide
// enough that no count is shown for a second look.
void demoCounted(Scenario& s) {
  withDemo(s);
  const kv::Installation inst{s.common.DataPath, s.common.AcctPath, "001"};
  kv::StoreSettings settings = kv::readStoreSettings(inst);
  settings.countTolerancePercent = 1000;
  kv::writeStoreSettings(inst, settings);
  auto items = kv::openTypedFile<kv::InventoryItem>(kv::inventoryItemLayout(), inst);
  for (long k = 1; k <= items.file().wholeRecords(); ++k) {
    kv::InventoryItem item = items.read(k);
    item.setCountValue(1, kv::CountRole::EndCount, std::max(0.0f, kv::expectedStock(item)) + 1);
    items.write(k, item);
  }
}

TEST(KillAtEveryWrite, StockCountCategoryAndClose) {
  // A category's counts are saved together: the demo's first category holds four items.
  std::string counts = "<Down><Enter><Enter>";
  for (int i = 0; i < 4; ++i) counts += "<Enter>7<Enter>";
  expectNoLoss("KV0410 category counts", "KV0410", demoCounted, {counts, "<F1>N<F1>"});
  // The close: every item, the count history and the waste and transfer entries, one save.
  expectNoLoss("KV0410 close", "KV0410", demoCounted,
               {"<Down><Down><Down><Enter><Enter><Enter><Enter><Enter>", "<Enter><F1>"}, true);
}

TEST(KillAtEveryWrite, StockCountWasteAndReopen) {
  // An entry and the item's waste place change together.
  expectNoLoss("KV0410 waste", "KV0410", demo(),
               {"<Down><Down><Enter><Enter>1<Enter>R2<Enter><Enter><Enter><Enter>X<Enter>",
                "<F1><F1><F1>"},
               true);
  expectNoLoss("KV0410 reopen", "KV0410", demo(),
               {"<Down><Down><Down><Down><Enter>Y", "<Enter><F1>"}, true);
}

}  // namespace
}  // namespace kvtest
