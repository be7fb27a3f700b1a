/*
 * Paints the extract's stand-by screen and its bars on the fake terminal, then reads back
 * characters and colour attributes cell by cell. One test covers both stand-by messages, the other
 * a changed colour pair.
 */
#include "KV0260/wait_screen.h"

#include <gtest/gtest.h>

#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kBright;
using testing::kNormal;
using testing::UiTest;

class TransferWaitScreen : public UiTest {};

TEST_F(TransferWaitScreen, FramedMessageBetweenTriangles) {
  static const struct {
    const char* message;
    int width;  // frame width: the message, two triangles, two bars
  } cases[] = {{"-Checking Dates-", 20}, {"-Processing Totals-", 23}};
  for (const auto& c : cases) {
    // GoogleTest has already run SetUp before the body; repeating it here runs it between the two
    // messages as well.
    SetUp();
    normalColor();
    screen().cls();
    showStandBy(kTransferWaitScreen, c.message);
    const std::string message = std::string("\x11") + c.message + "\x10";
    EXPECT_EQ(text(10, 29, c.width), "\xB3" + message + "\xB3") << c.message;
    // The cell just past the frame, column 49 for width 20, must stay blank, which catches a frame
    // drawn too wide.
    EXPECT_EQ(text(10, 29 + c.width, 1), " ");
    EXPECT_EQ(attrs(10, 29, 1), same(kBright, 1));                   // ColorFg + 8
    // 7 + 24 = 31 is bright white 15 plus 16 for blink; on background 1 that gives 0x9F.
    EXPECT_EQ(attrs(10, 30, c.width - 2), same(0x9F, c.width - 2));  // ColorFg + 24
    EXPECT_EQ(attrs(10, 28 + c.width, 1), same(kBright, 1));
    EXPECT_EQ(attrs(10, 29 + c.width, 1), same(kNormal, 1));
    // Title and the empty bar on row 24: the normal colours reversed (7 on 1 -> 1 on 7).
    EXPECT_EQ(text(1, 1, 80),
              std::string(26, ' ') + "KVT General Ledger Transfer" + std::string(27, ' '));
    EXPECT_EQ(attrs(1, 1, 79), same(0x71, 79));
    // The bar's colour stops at column 79, so titles are centred in 79 cells, not 80.
    EXPECT_EQ(attrs(1, 80, 1), same(kNormal, 1));
    EXPECT_EQ(text(24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(attrs(24, 1, 79), same(0x71, 79));
    EXPECT_EQ(screen().attr(), kNormal);  // normal colours afterwards
  }
}

TEST_F(TransferWaitScreen, BarsFollowTheNormalColours) {
  common.ColorFg = 14;
  common.ColorBg = 4;
  paintTransferBar(24, "Press [F1] to exit");
  EXPECT_EQ(text(24, 1, 80), std::string(30, ' ') + "Press [F1] to exit" + std::string(31, ' ') +
                                 std::string(1, ' '));
  EXPECT_EQ(attrs(24, 1, 79), same(attribute(4, 14), 79));  // 4 on 14: bright background cut to 6
  // Pins the helper to a literal, since the expectation above relies on it.
  EXPECT_EQ(attribute(4, 14), 0x64);
}

}  // namespace
}  // namespace kv
