/*
 * Draws each stand-by mark on the test screen and compares the characters and colour attributes
 * cell by cell, along with the cursor and current colour where a function must leave them in a
 * known state.
 */
#include "common/stand_by.h"

#include <gtest/gtest.h>

#include "common/fake_terminal_test_util.h"
#include "common/screen.h"

namespace kv {
namespace {

using testing::kBright;
using testing::kNormal;

// Foreground 7 + 24 is 31: 15 fills the low four bits, the remaining 16 becomes the blink bit
// 0x80, and background 1 adds 0x10.
constexpr uint8_t kBrightBlink = 0x9F;  // ColorFg + 24 on ColorBg in the tests' colours

class StandByTest : public testing::UiTest {};

TEST_F(StandByTest, FramedMessageWithItsMargins) {
  static const struct {
    int col, margin;
    const char* message;
  } cases[] = {{29, 0, "-Checking Dates-"}, {18, 7, "-Loading Transfer File-"}, {24, 5, "-X-"}};
  for (const auto& c : cases) {
    // The framework runs this once per test, not per case, so the loop repeats it.
    SetUp();
    normalColor();
    screen().cls();
    standByMark(10, c.col, c.message, c.margin);
    const std::string framed = std::string("\x11") + c.message + "\x10";
    // Two bars and both margins are added: "-X-" with margin 5 gives 5 + 2 + 10 = 17 cells.
    const int w = static_cast<int>(framed.size()) + 2 + 2 * c.margin;
    const std::string side(c.margin, ' ');
    EXPECT_EQ(text(10, c.col, w), side + "\xB3" + framed + "\xB3" + side) << c.message;
    std::vector<uint8_t> want = same(kBright, w);
    // Only the message and its triangles blink, cells 6 to 10 of those 17; bars and margins stay
    // bright.
    std::fill(want.begin() + c.margin + 1, want.end() - c.margin - 1, kBrightBlink);
    EXPECT_EQ(attrs(10, c.col, w), want) << c.message;
    EXPECT_EQ(attrs(10, c.col + w, 1), same(kNormal, 1)) << c.message;
    EXPECT_EQ(screen().col(), c.col + c.margin + 1 + static_cast<int>(framed.size()));
    EXPECT_EQ(screen().attr(), kNormal);
  }
}

TEST_F(StandByTest, ScreenBarsInTheirColour) {
  normalColor();
  screen().cls();
  showStandBy({"KVT General Ledger Transfer", 29, 0}, "-Checking Dates-");
  // The 27-character title leaves 53 blanks, and the odd one goes to the right.
  EXPECT_EQ(text(1, 1, 80),
            std::string(26, ' ') + "KVT General Ledger Transfer" + std::string(27, ' '));
  EXPECT_EQ(attrs(1, 1, 79), same(0x71, 79));  // 1 on 7: the normal colours swapped
  EXPECT_EQ(attrs(24, 1, 79), same(0x71, 79));
  EXPECT_EQ(text(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(text(10, 29, 20), "\xB3\x11-Checking Dates-\x10\xB3");
}

TEST_F(StandByTest, ExitWaitMarks) {
  normalColor();
  screen().cls();
  exitWaitMark();
  EXPECT_EQ(text(25, 1, 11), "\xB3\x11-WAIT-\x10\xB3 ");
  EXPECT_EQ(attrs(25, 1, 1), same(kBright, 1));
  EXPECT_EQ(attrs(25, 2, 8), same(kBrightBlink, 8));

  screen().cls();
  screen().printAt(1, 1, "END OF JOB");
  exitWaitMarkScrolled();
  EXPECT_EQ(text(23, 1, 11), "\xB3\x11-Wait-\x10\xB3 ");
  EXPECT_EQ(attrs(23, 2, 8), same(kBrightBlink, 8));
  // All 80 columns are bright because the colour is set before the scroll, and the frame drawn on
  // this row has moved up to row 23.
  EXPECT_EQ(attrs(24, 1, 80), same(kBright, 80));  // the row the line feed brought in
  EXPECT_EQ(text(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(text(1, 1, 10), std::string(10, ' '));  // row 1 went up off the screen
  EXPECT_EQ(screen().attr(), kNormal);
}

}  // namespace
}  // namespace kv
