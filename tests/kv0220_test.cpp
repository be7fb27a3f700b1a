// KV0220 end to end: the export folder and its days on the first screen, the import of the new
// and changed days with its report, the mapping screen reached by the store set-up's MenuFunc,
// and kvimport for the nightly job.
#include <gtest/gtest.h>

#include "KV0220/pos_fixture_test_util.h"
#include "formats/store_settings.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

// A store with the mapping and two days of exports: the 5th good, the 4th with a line of
// four fields under a header of three.
void writeStore(Scenario& s) {
  fs::create_directories(s.dir / "pos");
  kv::StoreSettings settings;
  settings.exportFolder = (s.dir / "pos").string();
  settings.fiscalYearStart = 20270101;
  kv::Installation inst{(s.dir / "data").string() + "/", "", "001"};
  kv::writeStoreSettings(inst, settings);
  writeFile(s.data("KVDPOSM.001"), kv::testing::posMappingBytes());
  writeFile(s.dir / "pos" / "Sales_12_01052027.csv", kv::testing::kPosSales);
  writeFile(s.dir / "pos" / "SalesPayments_12_01052027.csv", kv::testing::kPosPayments);
  writeFile(s.dir / "pos" / "SalesDetails_12_01052027.csv", kv::testing::kPosDetails);
  writeFile(s.dir / "pos" / "Sales_12_01042027.csv", "Receipt Number,Closed,Tax\n1,01/04/2027 12:00,0\n");
  writeFile(s.dir / "pos" / "SalesPayments_12_01042027.csv",
            "Receipt Number,Payment Type,Amount\n1,Cash,1,10\n");
  writeFile(s.dir / "pos" / "SalesDetails_12_01042027.csv",
            "Receipt Number,Menu Item,Quantity,Amount\n1,Cheeseburger,1,1.10\n");
}

bool shows(const Scenario& s, const std::string& text) {
  for (const std::string& row : s.screen())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

TEST(KV0220, TheFirstScreenShowsTheFolderAndItsDays) {
  Scenario s;
  writeStore(s);
  ASSERT_EQ(s.run("KV0220", ""), 3) << s.stderrText();
  EXPECT_NE(s.row(1).find("KVT Point-of-Sale Sales Import"), std::string::npos);
  EXPECT_EQ(s.row(3), pad("  Store 001   Export folder: " + (s.dir / "pos").string()));
  EXPECT_EQ(s.row(5), pad("  Days found 2:  new 1   imported 0   changed since 0   posted 0   refused 1"));
  EXPECT_TRUE(shows(s, " Import the new and changed days"));
}

TEST(KV0220, TheNewDaysAreImportedAndTheReportPrinted) {
  Scenario s;
  writeStore(s);
  ASSERT_EQ(s.run("KV0220", "<Enter>"), 3) << s.stderrText();
  EXPECT_TRUE(shows(s, "01/05/27 imported: 2 checks, net sales 27.28, 1 names not mapped"));
  const std::string report = s.printer();
  EXPECT_NE(report.find("Point-of-sale sales import"), std::string::npos);
  EXPECT_NE(report.find("01/05/27 TUE  imported\r\n"), std::string::npos);
  EXPECT_NE(report.find("  Items         29.28   Discounts         2.00   Net sales        27.28\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("    G TIPS"), std::string::npos);
  EXPECT_TRUE(fs::exists(s.data("KVDACTH.001")));
  // Back on the menu the day is imported; the refused one is still offered by the menu.
  ASSERT_EQ(s.run("KV0220", ""), 3);
  EXPECT_EQ(s.row(5), pad("  Days found 2:  new 0   imported 1   changed since 0   posted 0   refused 1"));
  ASSERT_EQ(s.run("KV0220", "<F1>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
}

// Started by the store set-up with MenuFunc 2, the program opens the mapping; a menu item
// mapped to another sales item is saved as the list is left.
TEST(KV0220, TheMappingScreenChangesALine) {
  Scenario s;
  writeStore(s);
  s.common.MenuFunc = 2;
  ASSERT_EQ(s.run("KV0220", ""), 3);
  EXPECT_NE(s.row(1).find("KVT Point-of-Sale Mapping"), std::string::npos);
  EXPECT_TRUE(shows(s, "I CHEESEBURGER                   #1 x1"));
  ASSERT_EQ(s.run("KV0220", "<Enter>2<Enter>3<Enter>0<Enter><Esc>"), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "KV0000");
  const std::string mapping = readFile(s.data("KVDPOSM.001"));
  ASSERT_EQ(mapping.size(), 11u * 128);
  const kv::MappingLine first = kv::MappingLine::of(
      kv::Record(kv::posMappingLayout(), std::vector<uint8_t>(mapping.begin(), mapping.begin() + 128)));
  EXPECT_EQ(first.parts, (std::vector<std::pair<int, float>>{{2, 3.0f}}));
}

TEST(KvImport, TheNightlyJobImportsTheNewDaysAndSaysSoPerDay) {
  Scenario s;
  writeStore(s);
  s.common.save((s.dir / "COMMON.BLK").string());
  const std::string cmd = "cd " + s.dir.string() + " && KV_COMMON=COMMON.BLK KV_PRINTER=printer.prn " +
                          std::string(KV_BIN_DIR) + "/kvimport pos --store 1 > out.txt 2> err.txt";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 3);  // the 4th is refused
  EXPECT_EQ(readFile(s.dir / "out.txt"),
            "01/04/27 refused: SalesPayments_12_01042027.csv line 2: 4 fields where the header has 3\n"
            "01/05/27 imported: 2 checks, net sales 27.28, 1 names not mapped\n");
  EXPECT_NE(s.printer().find("NOT IMPORTED"), std::string::npos);
  // Run again: the 5th is imported already, only the refused day is tried.
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 3);
  EXPECT_EQ(readFile(s.dir / "out.txt"),
            "01/04/27 refused: SalesPayments_12_01042027.csv line 2: 4 fields where the header has 3\n");
  const std::string usage = "cd " + s.dir.string() + " && " + std::string(KV_BIN_DIR) +
                            "/kvimport pos 2> err.txt";
  EXPECT_EQ(WEXITSTATUS(std::system(usage.c_str())), 2);
}

}  // namespace
}  // namespace kvtest
