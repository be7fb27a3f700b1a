/*
 * Runs the fatal stop on a fake terminal and checks the screen captured at the key wait, then the
 * closed files and the hand-over target. Keys are queued before the call because the stop waits
 * for one. The ProgramEnd it throws is caught so that the later checks can run.
 */
#include "common/btrieve_screen.h"

#include <gtest/gtest.h>

#include "common/program.h"
#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kNormal;

class BtrieveScreenTest : public testing::UiTest {
 protected:
  testing::TempDir dir;
};

TEST_F(BtrieveScreenTest, FatalStatusShowsTheReasonWaitsClosesEverythingAndGoesToTheMenu) {
  dir.put("bterrors.dat", "2,\"I/O error\"\r\n12,File not found\r\n99,end\r\n");
  bt::RecordManager rm;
  Btrieve bt(rm);
  BtrieveSlot& s = bt.slot(3);
  s.fileName = dir.file("APD110.001");
  s.recordLength = 31;
  s.keys = {{1, 8, ' ', 'U'}};
  bt.setCurrent(3);
  ASSERT_EQ(bt.call("open"), bt::status::kOk);
  // Not one of the slots of `bt`, so its closing tests the closeAllFiles step.
  RecordFile other;
  other.open(dir.file("OTHER"), 10);
  // Stale text that must be missing from the captured screen, which shows that it was cleared.
  screen().printAt(5, 5, "left over");

  keys("x");
  std::string target = "(none)";
  try {
    btrieveFatalStop(bt, 12, 0, dir.file("bterrors.dat"));
  } catch (const ProgramEnd& end) {
    target = end.target;
  }
  EXPECT_EQ(target, kBtrieveFatalNextProgram);
  EXPECT_EQ(target, "kv0000");

  // What the user saw while the key was awaited: only the two lines, in the normal colours.
  ASSERT_EQ(fake().waits.size(), 1u);
  const std::string message = "File not found Operation= 0 Error= 12";
  ASSERT_EQ(message.size(), 37u);
  for (int row = 1; row <= 25; ++row) {
    std::string expected(80, ' ');
    // Centred as a title bar: CINT(39 - 18.5) = 20 blanks before, CINT(40 - 18.5) = 22 after.
    if (row == 10) expected.replace(0, 79, std::string(20, ' ') + message + std::string(22, ' '));
    // Offset 29 is column 30, the prompt column.
    if (row == 12) expected.replace(29, 13, "Press any key");
    EXPECT_EQ(text(fake().waits[0], row, 1, 80), expected) << "row " << row;
    EXPECT_EQ(attrs(fake().waits[0], row, 1, 80), same(kNormal, 80)) << "row " << row;
  }
  EXPECT_FALSE(bt.slot(3).open);
  EXPECT_EQ(rm.openFiles(), 0);
  EXPECT_FALSE(other.isOpen());
}

TEST_F(BtrieveScreenTest, AStatusMissingFromTheMessagesIsNotFound) {
  bt::RecordManager rm;
  // No slot is open, so the stop must also work with nothing to close.
  Btrieve bt(rm);
  keys("<Enter>");
  EXPECT_THROW(btrieveFatalStop(bt, 20, 5, dir.file("bterrors.dat")), ProgramEnd);
  ASSERT_EQ(fake().waits.size(), 1u);
  const std::string message = "Not Found Operation= 5 Error= 20";  // 32 characters
  // Half of 32 is 16: 39 - 16 = 23 blanks before, 40 - 16 = 24 after, plus column 80 outside the
  // 79-column bar.
  EXPECT_EQ(text(fake().waits[0], 10, 1, 80),
            std::string(23, ' ') + message + std::string(25, ' '));
  EXPECT_TRUE(std::filesystem::exists(dir.file("bterrors.dat")));  // made empty when missing
}

}  // namespace
}  // namespace kv
