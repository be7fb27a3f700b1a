#include "lookups/store_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/fake_terminal_test_util.h"
#include "common/field_entry.h"
#include "common/numbers.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "formats/store.h"

namespace kv {
namespace {

using testing::attachFakeTerminal;
using testing::FakeTerminal;
using testing::fullRow;
using testing::rowText;
using testing::TempDir;

// A store control record: store number, name and first business hour in their places, the
// fields this system does not use filled so that a wrong offset shows.
std::string storeRecord(const std::string& storeNo, const std::string& name,
                        const std::string& firstHour) {
  std::string r(256, '#');
  // fit brings each value to its field width; a replacement of another length would move every
  // later field.
  r.replace(0, 3, fit(storeNo, 3));
  r.replace(38, 30, fit(name, 30));
  r.replace(138, 2, fit(firstHour, 2));
  return r;
}

// The slot is the field's number plus 1 when that lies in 1..24: "23" gives 24, but "24" gives 25
// and "-5" gives -4, and both become 1.
TEST(FirstHourSlot, FieldPlusOneWithinOneTo24) {
  struct Case {
    const char* field;
    int slot;
  } cases[] = {
      {"00", 1}, {"05", 6}, {"23", 24}, {"24", 1}, {"99", 1}, {"  ", 1},
      {"AB", 1}, {"-1", 1}, {" 7", 8},  {"7 ", 8}, {"-5", 1},
  };
  for (const Case& c : cases) {
    StoreRecord store;
    store.rec.setText(store_field::FirstHour, c.field);
    EXPECT_EQ(store.firstHourSlot(), c.slot) << '"' << c.field << '"';
  }
}

// The result has three characters even for entries without a number: "" and "?" count as 0, and
// 1000 leaves "000".
TEST(StoreNoFromEntry, ThreeDigitsWithLeadingZeros) {
  struct Case {
    const char* entry;
    const char* storeNo;
  } cases[] = {
      {"7", "007"}, {"07", "007"}, {"12", "012"}, {"99", "099"}, {"", "000"}, {"?", "000"},
  };
  for (const Case& c : cases) EXPECT_EQ(storeNoFromEntry(c.entry), c.storeNo) << c.entry;
}

TEST(StoreTitleName, NameWithoutTrailingBlanks) {
  EXPECT_EQ(storeTitleName("007", "MAIN ST" + std::string(23, ' ')), "  007-MAIN ST");
  // A blank name leaves the number and the dash, with nothing after it.
  EXPECT_EQ(storeTitleName("001", std::string(30, ' ')), "  001-");
}

// Gives each test a fresh common block, a store file with a duplicate and a partial record, and a
// terminal without queued keys.
class StoreLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The common block is global, so values left by an earlier test must go before the ones needed
    // here are set.
    common = CommonBlock();
    // Makes F1 the key that ends an entry as an exit, which the tests of leaving depend on.
    common.KeyExit = keys::F1;
    common.ColorFg = 7;
    common.ColorBg = 1;
    common.ColorRevFg = 0;
    common.ColorRevBg = 7;
    // File names are appended directly to DataPath, so it needs the closing slash.
    common.DataPath = dir.path() + "/";
    entry = EntryVars();
    // Record 2 and 3 both hold store 007: the first one counts. The half record at the end
    // is not a record.
    dir.put("KVD050", storeRecord("003", "PARK AVE", "06") + storeRecord("007", "MAIN ST", "23") +
                          storeRecord("007", "SECOND MAIN ST", "05") +
                          storeRecord("009", "HALF", "01").substr(0, 128));
    terminal = &attachFakeTerminal();
    // A title outside the prompt rows, to show later that the look-up does not clear the screen.
    screen().printAt(1, 1, "LABOR PROJECTION TITLE");
  }
  // Keeps the path of the temporary directory and the selected store from reaching later tests.
  void TearDown() override { common = CommonBlock(); }

  TempDir dir;
  // Points to the terminal attached last; tests that attach another must set it again, or they
  // would queue keys on the old one.
  FakeTerminal* terminal = nullptr;
};

TEST_F(StoreLookupTest, FindRecordFirstOfDuplicatesAndNotTheHalfRecord) {
  auto recordOf = [](const std::string& storeNo) {
    auto found = findStore(currentInstallation(), storeNo);
    // Record numbers start at 1, so 0 can stand for "not found".
    return found ? found->recordNo : 0;
  };
  EXPECT_EQ(recordOf("003"), 1);
  EXPECT_EQ(recordOf("007"), 2);
  // Store 009 is in the half record: the count is 3.5, and the scan ends after record 3.
  EXPECT_EQ(recordOf("009"), 0);
  EXPECT_EQ(recordOf("004"), 0);
}

TEST_F(StoreLookupTest, KnownStoreSetsNameAndRecordSilently) {
  common.StoreNo = "007";
  ScreenImage before = screen().image();
  EXPECT_EQ(lookUpStore(StorePromptExit{}), 24);
  EXPECT_EQ(common.StoreName, "  007-MAIN ST");
  EXPECT_EQ(common.StoreRec, 2);
  EXPECT_TRUE(terminal->waits.empty());
  EXPECT_TRUE(terminal->events.empty());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(screen().image(), r), rowText(before, r));

  common.StoreNo = "003";
  EXPECT_EQ(lookUpStore(StorePromptExit{"KV0210"}), 7);
  EXPECT_EQ(common.StoreName, "  003-PARK AVE");
  EXPECT_EQ(common.StoreRec, 1);
}

TEST_F(StoreLookupTest, UnknownStoreAsksForAnotherOverTheScreen) {
  struct Case {
    std::vector<std::string> typed;
  } cases[] = {{{"7", keys::Enter}}, {{"0", "7"}}};  // "07" fills the field and ends it
  for (const Case& c : cases) {
    terminal = &attachFakeTerminal();
    screen().printAt(1, 1, "LABOR PROJECTION TITLE");
    common.StoreNo = "005";
    terminal->key(keys::Enter);  // the error box wants Esc: passed over
    terminal->key(keys::Esc);
    for (const std::string& k : c.typed) terminal->key(k);

    EXPECT_EQ(lookUpStore(StorePromptExit{}), 24);
    EXPECT_EQ(common.StoreNo, "007");
    EXPECT_EQ(common.StoreRec, 2);
    EXPECT_EQ(common.StoreName, "  007-MAIN ST");

    const ScreenImage& box = terminal->waits.at(0);
    EXPECT_EQ(rowText(box, 14).substr(31, 17), "Invalid selection");
    const ScreenImage& field = terminal->waits.at(2);  // the first key of the store number
    EXPECT_EQ(rowText(field, 1), fullRow("LABOR PROJECTION TITLE"));  // not cleared
    EXPECT_EQ(rowText(field, 6), fullRow("ENTER STORE NUMBER OR                  "));
    EXPECT_EQ(rowText(field, 7).substr(0, 31), "[F1] TO RETURN TO MAIN MENU  : ");
    EXPECT_EQ(field.cursorRow, 7);
    EXPECT_EQ(field.cursorCol, 32);
    // The new store number stands right after the prompt.
    EXPECT_EQ(rowText(screen().image(), 7).substr(0, 34), "[F1] TO RETURN TO MAIN MENU  : 007");
  }
}

TEST_F(StoreLookupTest, StillUnknownAsksAgainAndF1KeepsTheNewNumber) {
  struct Case {
    StorePromptExit exit;
    const char* prompt;
    const char* target;
  } cases[] = {
      {StorePromptExit{}, "[F1] TO RETURN TO MAIN MENU  : ", "KV0000"},
      {StorePromptExit{"KV0210"}, "[F1] TO EXIT THIS SECTION    : ", "KV0210"},
  };
  for (const Case& c : cases) {
    terminal = &attachFakeTerminal();
    common.StoreNo = "001";
    entry.Entry.clear();
    terminal->key(keys::Esc);
    terminal->key("5");
    terminal->key(keys::Enter);
    terminal->key(keys::Esc);  // "Invalid selection" again, for store 005
    terminal->key(keys::F1);
    RecordFile other;
    other.open(dir.file("KVDPROJ.001"), 16);
    try {
      lookUpStore(c.exit);
      ADD_FAILURE() << "F1 did not leave";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.target, c.target);
    }
    EXPECT_EQ(common.StoreNo, "005");
    EXPECT_FALSE(other.isOpen());
    ASSERT_EQ(terminal->waits.size(), 5u);
    EXPECT_EQ(rowText(terminal->waits[1], 7).substr(0, 31), c.prompt);
    // The second box shows the entry that found no store.
    EXPECT_NE(rowText(terminal->waits[3], 13).find("Data entry error [ 5 ] "), std::string::npos);
    EXPECT_EQ(rowText(terminal->waits[4], 7).substr(0, 31), c.prompt);
  }
}

TEST_F(StoreLookupTest, MissingStoreFileIsAnUnknownStore) {
  common.DataPath = dir.path() + "/empty/";
  std::filesystem::create_directories(dir.path() + "/empty");
  common.StoreNo = "001";
  terminal->key(keys::Esc);
  terminal->key(keys::F1);
  EXPECT_THROW(lookUpStore(StorePromptExit{}), ProgramEnd);
}

}  // namespace
}  // namespace kv
