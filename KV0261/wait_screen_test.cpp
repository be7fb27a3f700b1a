#include "KV0261/wait_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kBackground;
using testing::kBright;
using testing::kNormal;
using testing::UiTest;

class PostingWaitScreen : public UiTest {};

TEST_F(PostingWaitScreen, FramedMessageBetweenTriangles) {
  // Each message as the posting shows it, its typing kept.
  static const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {kPostingLoadingStores, "-Loading Store Control File-"},
      {kPostingCheckingUnposted, "-Checking Lomb For Unposted-"},
      {kPostingLoadingTransfer, "-Loading Transfer File-"},
      {kPostingTransferringTotals, "-Transfering Totals to LOMB-"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_STREQ(c.message, c.shown);
    showStandBy(kPostingWaitScreen, c.message);
    const std::string framed = std::string("\x11") + c.shown + "\x10";
    const int framedWidth = static_cast<int>(framed.size());  // the message with its triangles
    // Seven blanks, the frame of framed + 2 characters, seven blanks, from column 18.
    const int width = 7 + framedWidth + 2 + 7;
    EXPECT_EQ(text(10, 1, 17), std::string(17, ' ')) << c.message;
    EXPECT_EQ(attrs(10, 1, 17), same(kBackground, 17)) << c.message;
    EXPECT_EQ(text(10, 18, width),
              std::string(7, ' ') + "\xB3" + framed + "\xB3" + std::string(7, ' '))
        << c.message;
    EXPECT_EQ(attrs(10, 18, 8), same(kBright, 8)) << c.message;                   // ColorFg + 8
    EXPECT_EQ(attrs(10, 26, framedWidth), same(0x9F, framedWidth)) << c.message;  // ColorFg + 24
    EXPECT_EQ(attrs(10, 26 + framedWidth, 8), same(kBright, 8)) << c.message;
    EXPECT_EQ(attrs(10, 18 + width, 1), same(kBackground, 1)) << c.message;
    // Title and the empty bar on row 24: the normal colours reversed (7 on 1 -> 1 on 7).
    EXPECT_EQ(text(1, 1, 80),
              std::string(26, ' ') + "KVT General Ledger Transfer" + std::string(27, ' '));
    EXPECT_EQ(attrs(1, 1, 79), same(0x71, 79));
    EXPECT_EQ(attrs(1, 80, 1), same(kBackground, 1));
    EXPECT_EQ(text(24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(attrs(24, 1, 79), same(0x71, 79));
    // Nothing else is painted; normal colours afterwards, the cursor right after the message.
    for (int r : {2, 9, 11, 23, 25}) EXPECT_EQ(attrs(r, 1, 80), same(kBackground, 80)) << r;
    EXPECT_EQ(screen().attr(), kNormal);
    EXPECT_EQ(screen().row(), 10);
    EXPECT_EQ(screen().col(), 26 + framedWidth);
  }
}

}  // namespace
}  // namespace kv
