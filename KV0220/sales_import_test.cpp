// The sales import end to end on a data folder made in code: a day's exports in, the daily
// financial, register ring, actual hours, item sales and inventory records out byte for byte;
// a day imported twice or changed since; a posted day refused; bad input refused with the other
// days going on; the new fiscal year.
#include "KV0220/sales_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/dates.h"
#include "common/save_set.h"
#include "formats/count_files.h"
#include "formats/financial.h"
#include "KV0220/pos_fixture_test_util.h"
#include "formats/format_test_util.h"
#include "formats/inventory.h"
#include "formats/pos_mapping.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "formats/import_files.h"
#include "formats/sales_actuals.h"
#include "formats/store_settings.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;
using testing::dbl;
using testing::i16;
using testing::mbf;

const float kJan5 = dates::dayNumber(2027, 1, 5);

using testing::kPosDetails;
using testing::kPosPayments;
using testing::kPosSales;
const char* const kSales = kPosSales;
const char* const kPayments = kPosPayments;
const char* const kDetails = kPosDetails;

// A store with a mapping, two sales items, a recipe and an inventory item, and a folder of
// exports.
class SalesImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreSettings s;
    s.fiscalYearStart = 20270101;
    writeStoreSettings(currentInstallation(), s);
    d.put("KVDPOSM.001", testing::posMappingBytes());
    SalesItem burger, fries;
    burger.rec.setText(0, "CHEESEBURGER");
    burger.rec.setNum(sales_field::RecipeRecord, 1);
    fries.rec.setText(0, "FRIES, LARGE");
    d.put("KVDITEM.001", bytesOf(burger.rec) + bytesOf(fries.rec));
    Record recipe(recipeLayout(), std::vector<uint8_t>(recipe::kRecipeLength, 0));
    recipe.setNum(recipe::kIngredient1, 1);
    recipe.setNum(recipe::kQuantity1, 2000);  // two serving units of item 1
    d.put("KVDRECP.001", bytesOf(recipe));
    InventoryItem beef = newBlankItem();
    beef.rec.setNum(item_field::ServingsPerCount, 4);
    beef.setCountValue(2, CountRole::Usage, 10);
    d.put("KVDINVT.001", bytesOf(beef.rec));
    std::filesystem::create_directory(d.file("pos"));
    putDay("01052027", kSales, kPayments, kDetails);
  }

  void putDay(const std::string& mmddyyyy, const std::string& sales, const std::string& payments,
              const std::string& details) {
    d.put("pos/Sales_12_" + mmddyyyy + ".csv", sales);
    d.put("pos/SalesPayments_12_" + mmddyyyy + ".csv", payments);
    d.put("pos/SalesDetails_12_" + mmddyyyy + ".csv", details);
  }

  DayResult importDay(float day) {
    SalesImport run(currentInstallation(), d.file("pos"));
    return run.importDay(day);
  }

  // Every file of the data folder, by name (the export folder and the lock file left out).
  std::map<std::string, std::string> files() const {
    finishSaves();  // the last save's folder sync, which a run leaves to its end
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
      if (e.is_regular_file() && e.path().filename() != "KVDLOCK")
        all[e.path().filename().string()] = d.get(e.path().filename().string());
    return all;
  }

  // A day's save leaves its folders' sync to the next save or the run's end: done here, while
  // the folder is still there.
  void TearDown() override { finishSaves(); }

  static std::string bytesOf(const Record& r) { return testing::bytesOf(r); }

  DataDir d;
};

TEST_F(SalesImportTest, ADayFillsEveryFileByteForByte) {
  const DayResult r = importDay(kJan5);
  ASSERT_TRUE(r.imported) << r.refusal;

  // The daily financial file: dated from the day through the fiscal year (01/01 .. 12/30).
  const std::string fin = d.get("KVDFIN.001");
  ASSERT_EQ(fin.size(), 360u * 430);
  const std::string day1 = Bytes(430, '\0')
                               .put(0, dbl(10.00) + dbl(21.44))
                               .put(80, mbf(29.28f) + mbf(0) + mbf(2.16f) + mbf(2.00f))
                               .put(380, std::string(23, ' '))
                               .put(403, "20270105" + i16(1) + i16(1) + "    A   ")
                               .str();
  EXPECT_EQ(testing::hexOf(fin.substr(0, 430)), testing::hexOf(day1));
  const std::string day2 = fin.substr(430, 430);
  EXPECT_EQ(day2.substr(403, 20), "20270106" + i16(1) + i16(1) + "    N   ");
  EXPECT_EQ(fin.substr(359 * 430 + 403, 12), "20271230" + i16(13) + i16(52));

  // The register ring: the day's figures, figure 1 its day number.
  const std::string ring = d.get("KVDRING.001");
  ASSERT_EQ(ring.size(), 256u);
  const std::string figures = Bytes(256, '\0')
                                  .put(0, dbl(kJan5) + dbl(27.28) + dbl(4) + dbl(2) + dbl(2.16) +
                                              dbl(2.00) + dbl(2.00) + dbl(2) + dbl(9.28))
                                  .put(216, dbl(1))
                                  .str();
  EXPECT_EQ(testing::hexOf(ring), testing::hexOf(figures));

  // The actual hours: the check closed at 01:30 in clock hour 1 (hour 2), the other in hour 13;
  // the day's figures; the fingerprint of its checks.
  const std::string hours = d.get("KVDACTH.001");
  ASSERT_EQ(hours.size(), 256u);
  EXPECT_EQ(testing::hexOf(hours.substr(0, 182)),
            testing::hexOf(Bytes(182, '\0')
                               .put(6, mbf(18.00f) + i16(1))
                               .put(72, mbf(9.28f) + i16(1))
                               .put(144, "20270105 I" + mbf(2) + mbf(4) + mbf(2.16f) + mbf(2.00f) +
                                             mbf(2.00f) + mbf(1) + mbf(9.28f))
                               .str()));
  EXPECT_EQ(hours.substr(182, 16).find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(hours.substr(198), std::string(58, '\0'));

  // The item sales, the combo shared out half and half; the usage of the beef (3 burgers of
  // 2 serving units, 4 to a counting unit), kept to be taken back by a re-import.
  EXPECT_EQ(testing::hexOf(d.get("KVDACTI.001")),
            testing::hexOf("20270105" + i16(1) + mbf(3) + mbf(static_cast<float>(5.99 + 10.0)) +
                           std::string(6, '\0') + "20270105" + i16(2) + mbf(3) +
                           mbf(static_cast<float>(3.29 + 10.0)) + std::string(6, '\0')));
  EXPECT_EQ(testing::hexOf(d.get("KVDIUSE.001")),
            testing::hexOf("20270105" + i16(1) + mbf(1.5f) + std::string(2, '\0')));
  const std::string beef = d.get("KVDINVT.001");
  EXPECT_EQ(InventoryItem(Record(inventoryItemLayout(), std::vector<uint8_t>(beef.begin(), beef.end())))
                .countValue(2, CountRole::Usage),
            11.5f);

  // The figures of the report, and the names the mapping did not list.
  EXPECT_EQ(r.figures.checks, 2);
  EXPECT_EQ(r.figures.voided, 1);
  EXPECT_EQ(r.figures.driveTransactions, 1);
  ASSERT_EQ(r.figures.unmapped.size(), 1u);
  EXPECT_EQ(r.figures.unmapped[0].name, "TIPS");
  EXPECT_TRUE(r.figures.unbalanced.empty());
  EXPECT_EQ(r.newNames, (std::vector<std::string>{"S DINE IN, PATIO", "S TAKE OUT"}));
  EXPECT_EQ(d.get("KVDPOSM.001").size(), 13u * 128);
}

// A day a closed count already covers: its sales are kept, its usage is not added to the open
// period's block (the count stands for the stock), nor kept to be taken back.
TEST_F(SalesImportTest, ADayAClosedCountCoversAddsNoUsageToTheOpenPeriod) {
  Record closed(countHistoryLayout(), std::vector<uint8_t>(280, 0));
  closed.setNum(history_field::CountNo, 1);
  closed.setText(history_field::CloseDate, "01/05/27");
  closed.setText(history_field::Kind, "F");
  closed.setText(history_field::State, "C");
  closed.setNum(history_field::ItemNo, 1);
  d.put("KVDCHIST.001", testing::bytesOf(closed));
  ASSERT_TRUE(importDay(kJan5).imported);
  EXPECT_FALSE(d.get("KVDACTI.001").empty());
  EXPECT_EQ(d.get("KVDIUSE.001"), "");
  const std::string beef = d.get("KVDINVT.001");
  EXPECT_EQ(InventoryItem(Record(inventoryItemLayout(), std::vector<uint8_t>(beef.begin(), beef.end())))
                .countValue(2, CountRole::Usage),
            10.0f);
}

TEST_F(SalesImportTest, ImportedTwiceIsImportedOnceAndAChangedExportReplacesTheDay) {
  ASSERT_TRUE(importDay(kJan5).imported);
  const auto once = files();
  {
    SalesImport run(currentInstallation(), d.file("pos"));
    EXPECT_EQ(run.stateOf(kJan5), DayState::kImported);
    ASSERT_TRUE(run.importDay(kJan5).imported);
  }
  EXPECT_EQ(files(), once);

  // A late check: the day shows changed, and its import gives what importing it first would.
  putDay("01052027", std::string(kSales) + "T1,1004,01/05/2027 22:10,Take Out,0.36,0,1,\r\n",
         std::string(kPayments) + "1004,Cash,5.35,01/05/2027 22:10\n",
         std::string(kDetails) + "1,Cheeseburger,4.99,Food,1004\n");
  {
    SalesImport run(currentInstallation(), d.file("pos"));
    EXPECT_EQ(run.stateOf(kJan5), DayState::kChanged);
    ASSERT_TRUE(run.importDay(kJan5).imported);
  }
  const auto replaced = files();
  DataDir fresh;
  // The same store made afresh with the changed export, imported once.
  for (const auto& [name, bytes] : once)
    if (name != "KVDFIN.001" && name != "KVDRING.001" && name != "KVDACTH.001" &&
        name != "KVDACTI.001" && name != "KVDIUSE.001")
      fresh.put(name, bytes);
  InventoryItem beef = newBlankItem();
  beef.rec.setNum(item_field::ServingsPerCount, 4);
  beef.setCountValue(2, CountRole::Usage, 10);
  fresh.put("KVDINVT.001", testing::bytesOf(beef.rec));
  std::filesystem::create_directory(fresh.file("pos"));
  for (const char* prefix : {"Sales", "SalesPayments", "SalesDetails"}) {
    const std::string name = std::string("pos/") + prefix + "_12_01052027.csv";
    fresh.put(name, d.get(name));
  }
  SalesImport again(currentInstallation(), fresh.file("pos"));
  ASSERT_TRUE(again.importDay(kJan5).imported);
  finishSaves();
  std::map<std::string, std::string> first;
  for (const auto& e : std::filesystem::directory_iterator(fresh.path()))
    if (e.is_regular_file() && e.path().filename() != "KVDLOCK")
      first[e.path().filename().string()] = fresh.get(e.path().filename().string());
  EXPECT_EQ(first, replaced);
}

TEST_F(SalesImportTest, APostedDayIsRefusedAndNothingChanges) {
  ASSERT_TRUE(importDay(kJan5).imported);
  std::string fin = d.get("KVDFIN.001");
  fin[420] = 'P';
  d.put("KVDFIN.001", fin);
  putDay("01052027", kSales, kPayments, std::string(kDetails) + "1,Cheeseburger,4.99,Food,1001\n");
  const auto before = files();
  SalesImport run(currentInstallation(), d.file("pos"));
  EXPECT_EQ(run.stateOf(kJan5), DayState::kPosted);
  const DayResult r = run.importDay(kJan5);
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(r.refusal,
            "The day was posted to the general ledger (transfer mark P): a posted day is not changed");
  EXPECT_EQ(files(), before);
}

// A day posted to the ledger before it was ever imported (a financial file kept by hand until
// the import came) keeps its financial record; the rest of the day is imported.
TEST_F(SalesImportTest, ADayPostedBeforeItsImportKeepsItsFinancialRecord) {
  FinancialDay posted;
  posted.setDate(2027, 1, 5);
  posted.setAmount(1, 123.45);
  posted.rec.setText(financial::kDayStatus, "A");
  posted.setTransferMark('P');
  d.put("KVDFIN.001", testing::bytesOf(posted.rec));
  SalesImport run(currentInstallation(), d.file("pos"));
  EXPECT_EQ(run.stateOf(kJan5), DayState::kNew);
  const DayResult r = run.importDay(kJan5);
  ASSERT_TRUE(r.imported) << r.refusal;
  EXPECT_EQ(r.notes.back(), "Posted to the ledger before its import: its daily financial record stays");
  EXPECT_EQ(d.get("KVDFIN.001"), testing::bytesOf(posted.rec));
  EXPECT_EQ(d.get("KVDACTH.001").size(), 256u);
  EXPECT_EQ(SalesImport(currentInstallation(), d.file("pos")).stateOf(kJan5), DayState::kPosted);
}

// A malformed day is refused with its file, line, column and reason; the next day goes on,
// and its checks closed before the day start of the next morning stay its own.
TEST_F(SalesImportTest, BadInputRefusesItsDayAndTheOthersGoOn) {
  putDay("01042027", "Receipt Number,Closed,Tax\n9001,01/04/2027 12:00,0.10\n",
         "Receipt Number,Payment Type,Amount\n9001,Cash,1,10\n",
         "Qty,Item,Amount,Category,Receipt Number\n1,Cheeseburger,1.00,Food,9001\n");
  putDay("01062027", "Receipt Number,Closed,Tax\n2001,01/06/2027 02:00,0\n2002,01/06/2027 09:00,0\n",
         "Receipt Number,Payment Type,Amount\n2001,Cash,3.00\n2002,Cash,4.00\n",
         "Qty,Item,Amount,Category,Receipt Number\n1,Cheeseburger,3.00,Food,2001\n"
         "1,Cheeseburger,4.00,Food,2002\n");
  SalesImport run(currentInstallation(), d.file("pos"));
  EXPECT_EQ(run.stateOf(dates::dayNumber(2027, 1, 4)), DayState::kFaulty);
  const DayResult bad = run.importDay(dates::dayNumber(2027, 1, 4));
  EXPECT_FALSE(bad.imported);
  EXPECT_EQ(bad.refusal, "SalesPayments_12_01042027.csv line 2: 4 fields where the header has 3");
  EXPECT_FALSE(d.has("KVDFIN.001"));
  const DayResult good = run.importDay(kJan5);
  ASSERT_TRUE(good.imported) << good.refusal;
  // The 02:00 check of the 6th's file is the 5th's: 27.28 + 3.00.
  EXPECT_EQ(good.figures.netCents, 3028);
  EXPECT_EQ(good.figures.checks, 3);
  const DayResult next = run.importDay(kJan5 + 1);
  ASSERT_TRUE(next.imported) << next.refusal;
  EXPECT_EQ(next.figures.netCents, 400);
  const std::string fin = d.get("KVDFIN.001");
  EXPECT_EQ(fin.substr(419, 1), " ");  // the 5th, no longer the current day
  EXPECT_EQ(fin.substr(430 + 419, 1), "A");
  EXPECT_EQ(fin.substr(860 + 419, 1), "N");
  EXPECT_EQ(d.get("KVDACTH.001").size(), 512u);  // the 6th is record 2
}

TEST_F(SalesImportTest, AMissingFileRefusesTheDay) {
  std::filesystem::remove(d.file("pos/SalesPayments_12_01052027.csv"));
  const DayResult r = importDay(kJan5);
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(r.refusal, "SalesPayments_*_01052027.csv: the file is missing: a day needs all three files");
}

// The first day of a new fiscal year: refused while the old year's days are not all posted;
// once they are, the old year's last period stays as period 0 and the rest goes to the archive.
TEST_F(SalesImportTest, ANewFiscalYearStartsAgainFromTheOldYearsLastPeriod) {
  ASSERT_TRUE(importDay(kJan5).imported);
  const float newYear = dates::dayNumber(2027, 12, 31);
  putDay("12312027", "Receipt Number,Closed,Tax\n3001,12/31/2027 12:00,0\n",
         "Receipt Number,Payment Type,Amount\n3001,Cash,2.00\n",
         "Qty,Item,Amount,Category,Receipt Number\n1,Cheeseburger,2.00,Food,3001\n");
  DayResult r = importDay(newYear);
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(r.refusal.rfind("The day begins a new fiscal year; the days of the year before are not all posted (01/05/27)", 0), 0u)
      << r.refusal;
  std::string fin = d.get("KVDFIN.001");
  fin[420] = 'P';
  d.put("KVDFIN.001", fin);
  r = importDay(newYear);
  ASSERT_TRUE(r.imported) << r.refusal;
  fin = d.get("KVDFIN.001");
  // Period 13 of the old year (12/03 .. 12/30, 28 days) as period 0, then the new year.
  ASSERT_EQ(fin.size(), (28u + 364) * 430);
  EXPECT_EQ(fin.substr(403, 10), "20271203" + i16(0));
  EXPECT_EQ(fin.substr(27 * 430 + 403, 10), "20271230" + i16(0));
  EXPECT_EQ(fin.substr(28 * 430 + 403, 17), "20271231" + i16(1) + i16(1) + "    A");
  const std::string archive = d.get("KVDFINY.001");
  ASSERT_EQ(archive.size(), 332u * 430);
  EXPECT_EQ(archive.substr(403, 8), "20270105");
  EXPECT_EQ(archive.substr(420, 1), "P");
}

}  // namespace
}  // namespace kv
