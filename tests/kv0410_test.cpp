// The stock count end to end: count entry, the close, the reopen, the waste and transfer entry
// and the order that follows a closed count, run through the script backend on a small store.
//
// The store: category A "MEATS" holds item 1 BEEF PATTY (LB, cases of 40; a period begun at 20
// with 48 received, 30 used, 5 in, 3 out, 2 raw and 1 finished waste: 37 expected), item 2
// CHICKEN FILLET (LB, cases of 10; 12 at the beginning, 2 used: 10 expected) and item 3 CHEESE
// SLICE (EA, no vendor, never counted); category B "BREAD" holds item 4 BUNS (DZ, cases of 12,
// 30 at the beginning).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KV0204/order_quantity.h"
#include "formats/count_close.h"
#include "formats/format_test_util.h"
#include "formats/typed_file.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::CountRole;
using kv::InventoryItem;
using kv::testing::hexOf;
using kv::testing::mbf;

const std::string kMarker = "17 B7 D1 73";

kv::Installation installation(const Scenario& s) {
  return {s.common.DataPath, s.common.AcctPath, "001"};
}

InventoryItem item(const char* name, const char* unit, char category, const char* vendor,
                   float pack, float begin) {
  InventoryItem it = kv::newBlankItem();
  namespace f = kv::item_field;
  it.rec.setText(f::Description, name);
  it.rec.setText(f::CountingUnit, unit);
  it.rec.setText(f::Category, std::string(1, category));
  it.rec.setText(f::PostingInterval, "W");
  if (*vendor) {
    it.rec.setText(f::VendorCode1, vendor);
    it.rec.setText(f::PurchaseUnit1, "CS");
    it.rec.setNum(f::PackageSize1, pack);
    it.rec.setNum(f::PurchasePrice1, 24.5);
  }
  if (begin >= 0) it.setCountValue(2, CountRole::BeginCount, begin);
  return it;
}

void smallStore(Scenario& s) {
  const kv::Installation inst = installation(s);
  auto items = kv::openFile<InventoryItem>(inst);
  InventoryItem beef = item("BEEF PATTY", "LB", 'A', "MDC", 40, 20);
  beef.setCountValue(2, CountRole::Received, 48);
  beef.setCountValue(2, CountRole::Usage, 30);
  beef.setCountValue(2, CountRole::TransferIn, 5);
  beef.setCountValue(2, CountRole::TransferOut, 3);
  beef.setCountValue(2, CountRole::RawWaste, 2);
  beef.setCountValue(2, CountRole::FinishedWaste, 1);
  items.write(1, beef);
  InventoryItem chicken = item("CHICKEN FILLET", "LB", 'A', "MDC", 10, 12);
  chicken.setCountValue(2, CountRole::Usage, 2);
  items.write(2, chicken);
  items.write(3, item("CHEESE SLICE", "EA", 'A', "", 0, -1));
  items.write(4, item("BUNS", "DZ", 'B', "PYA", 12, 30));
  kv::LayoutFile categories = kv::openLayoutFile(kv::categoryLayout(), inst);
  kv::CategoryNames names;
  names[0] = "MEATS";
  names[1] = "BREAD";
  kv::writeCategoryNames(categories, names);
}

InventoryItem readItem(const Scenario& s, long k) {
  return kv::openFile<InventoryItem>(installation(s)).read(k);
}

std::string bytesAt(const InventoryItem& it, int offset) {
  return hexOf(kv::testing::slice(it.rec, offset, 4));
}

void setCount(Scenario& s, long k, float count) {
  auto items = kv::openFile<InventoryItem>(installation(s));
  InventoryItem it = items.read(k);
  it.setCountValue(1, CountRole::EndCount, count);
  items.write(k, it);
}

// Whether any key wait showed `text` somewhere on the screen.
bool shownAtAWait(const Scenario& s, const std::string& text) {
  return s.screens().find(text) != std::string::npos;
}

const std::string kEnterCounts = "<Down><Enter><Enter>";     // Enter counts, All items
const std::string kClose = "<Down><Down><Down><Enter>";      // Close the count
const std::string kReopen = "<Down><Down><Down><Down><Enter>";  // Reopen the last count

TEST(KV0410Entry, CountsTypedEmptyCellsKeptAndASecondLook) {
  Scenario s;
  smallStore(s);
  const std::string keys = kEnterCounts +
                           // beef: letters refused (Esc closes the box), then 35 loose pounds
                           "AB<Enter><Esc><Enter>35<Enter>"
                           // chicken: a typed 0, far from the 10 expected: a second look kept
                           "<Enter>0<Enter><Enter><Enter>"
                           // cheese: both cells empty, so it stays uncounted
                           "<Enter><Enter>"
                           // buns: 1 case and 6 dozen
                           "1<Enter>6<Enter>"
                           "<F1>";
  EXPECT_EQ(s.run("KV0410", keys), 0);
  EXPECT_EQ(bytesAt(readItem(s, 1), 144), hexOf(mbf(35)));
  EXPECT_EQ(bytesAt(readItem(s, 2), 144), hexOf(mbf(0)));
  EXPECT_EQ(bytesAt(readItem(s, 3), 144), kMarker);
  EXPECT_EQ(bytesAt(readItem(s, 4), 144), hexOf(mbf(18)));
  EXPECT_TRUE(shownAtAWait(s, "Invalid selection")) << "letters are refused";

  const int look = s.firstWaitWith(23, "Far from the expected stock");
  ASSERT_GT(look, 0);
  expectScreen(ScreenShot(s.waitScreen(look)), "golden/kv0410_count_entry");
  const int open = s.firstWaitWith(22, "Not counted yet in this category: 1 of 3 items", look);
  EXPECT_GT(open, 0) << "the cheese is shown still uncounted";
}

TEST(KV0410Entry, LeavingACategoryAsksBeforeItSaves) {
  for (const char* answer : {"N", "Y"}) {
    Scenario s;
    smallStore(s);
    EXPECT_EQ(s.run("KV0410", kEnterCounts + "<Enter>36<Enter><F1>" + answer + "<F1>"), 0);
    EXPECT_EQ(bytesAt(readItem(s, 1), 144), std::string(answer) == "Y" ? hexOf(mbf(36)) : kMarker)
        << answer;
  }
}

TEST(KV0410Close, AFullCountClosesAndWarnsOfTheItemsNotCounted) {
  Scenario s;
  smallStore(s);
  setCount(s, 1, 35);
  setCount(s, 2, 0);
  setCount(s, 4, 18);
  // Full count; the date is the day before the clock's (12/21/26), kept with three Enters.
  EXPECT_EQ(s.run("KV0410", kClose + "<Enter><Enter><Enter><Enter><Enter><F1>"), 0);
  EXPECT_GT(s.firstWaitWith(6, "1 items not counted: closed at their expected stock"), 0)
      << "the warning comes before the date is asked";
  const int done = s.firstWaitWith(3, "Count 1 closed: 4 items");
  ASSERT_GT(done, 0);
  const auto screen = s.waitScreen(done);
  EXPECT_EQ(screen[4], pad("  1 items were not counted and were closed at their expected stock:"));
  EXPECT_EQ(screen[5], pad("    003   CHEESE SLICE"));

  const InventoryItem beef = readItem(s, 1);
  EXPECT_EQ(bytesAt(beef, 176), hexOf(mbf(35)));  // the new beginning
  EXPECT_EQ(bytesAt(beef, 144), kMarker);
  EXPECT_EQ(bytesAt(beef, 212), hexOf(mbf(20)));  // the period closed, whole, in block 3
  EXPECT_EQ(bytesAt(beef, 216), hexOf(mbf(35)));
  auto history = kv::openFile<kv::CountLine>(installation(s));
  ASSERT_EQ(history.file().wholeRecords(), 4);
  const kv::CountLine first = history.read(1);
  EXPECT_EQ(first.closeDate(), "12/21/26");
  EXPECT_FLOAT_EQ(first.expected(), 37);
  EXPECT_TRUE(history.read(3).estimated());
}

TEST(KV0410Close, NothingCountedNothingToClose) {
  Scenario s;
  smallStore(s);
  const std::string before = readFile(s.data("KVDINVT.001"));
  EXPECT_EQ(s.run("KV0410", kClose + "<Enter><F1>"), 0);
  EXPECT_GT(s.firstWaitWith(23, "Nothing has been counted: there is no count to close"), 0);
  EXPECT_EQ(readFile(s.data("KVDINVT.001")), before);
}

TEST(KV0410Reopen, RefusedOnceALaterCountHasBegun) {
  Scenario s;
  smallStore(s);
  setCount(s, 1, 35);
  ASSERT_EQ(kv::closeCount(installation(s), "12/21/26", false).countNo, 1);
  setCount(s, 4, 20);  // the next count has begun
  const std::string before = readFile(s.data("KVDINVT.001"));
  EXPECT_EQ(s.run("KV0410", kReopen + "<Enter><F1>"), 0);
  EXPECT_GT(s.firstWaitWith(23, "A later count has been started: count 1 cannot be reopened"), 0);
  EXPECT_EQ(readFile(s.data("KVDINVT.001")), before);

  setCount(s, 4, kv::kMissingCount);
  EXPECT_EQ(s.run("KV0410", kReopen + "Y<Enter><F1>"), 0);
  EXPECT_EQ(bytesAt(readItem(s, 1), 144), hexOf(mbf(35))) << "the count is back to change";
  EXPECT_EQ(bytesAt(readItem(s, 1), 176), hexOf(mbf(20)));
}

TEST(KV0410Waste, AnEntryGoesIntoTheCurrentPeriodAndTheList) {
  Scenario s;
  smallStore(s);
  // Item 1, raw waste, 2.5 LB, today (preset), "DROPPED".
  EXPECT_EQ(s.run("KV0410", "<Down><Down><Enter><Enter>1<Enter>R2.5<Enter><Enter><Enter><Enter>"
                            "DROPPED<Enter><F1><Down><Enter><F1><F1><F1>"),
            0);
  EXPECT_FLOAT_EQ(readItem(s, 1).countValue(2, CountRole::RawWaste), 4.5f);
  const int list = s.firstWaitWith(3, "Date     Item Description");
  ASSERT_GT(list, 0);
  EXPECT_EQ(s.waitScreen(list)[4],
            pad("12/22/26   1 BEEF PATTY         Raw waste          2.50 LB DROPPED"));
}

// A count, its close, a delivery and a day's sales, then the order: the on hand it works from
// is the count plus what came in less what was used since.
TEST(KV0410Order, TheOrderWorksFromTheClosedCount) {
  Scenario s;
  smallStore(s);
  setCount(s, 1, 35);
  setCount(s, 2, 0);
  ASSERT_EQ(kv::closeCount(installation(s), "12/21/26", false).countNo, 1);
  {
    // A delivery of two cases of beef and a day's sales of 14 LB, into the current period.
    auto items = kv::openFile<InventoryItem>(installation(s));
    InventoryItem beef = items.read(1);
    beef.setCountValue(2, CountRole::Received, 80);
    beef.setCountValue(2, CountRole::Usage, 14);
    items.write(1, beef);
  }
  kv::LayoutFile items = kv::openLayoutFile(kv::inventoryItemLayout(), installation(s));
  kv::calculateOrders(items, "MDC", {200, 50, 0, 0});
  const InventoryItem beef(items.read(1));
  // On hand 35 + 80 - 14 = 101 LB = 2.525 cases; need (200 - 101) / 40 = 2.475 -> 3 cases.
  EXPECT_FLOAT_EQ(beef.onHand(), 101.0f / 40);
  EXPECT_FLOAT_EQ(beef.orderQty(), 3);
  // A count of exactly 0 is no beginning above 0: the order falls back to the closed period in
  // block 3 (12 at its beginning, 2 used), so it still sees the 10 LB expected at the close.
  const InventoryItem chicken(items.read(2));
  EXPECT_FLOAT_EQ(chicken.onHand(), 10.0f / 10);
  EXPECT_FLOAT_EQ(chicken.orderQty(), 4);
}

}  // namespace
}  // namespace kvtest
