#include "common/menu.h"

#include <gtest/gtest.h>

#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kBright;
using testing::kNormal;
using testing::kReverse;

class MenuTest : public testing::UiTest {
 protected:
  // The reset menu of inventory maintenance: a one-blank heading, the action, the exit line.
  int choose(const std::string& script, int startLine = 1, const std::string& title = "",
             const MenuOtherKey& otherKey = {}) {
    keys(script);
    return Menu{{" ", "  Reset Inventory", " Exit to Main Menu"}, 5, startLine, title, otherKey}
        .choose();
  }
  // The row of the highlight bar in a screen of the reset menu (interior rows 8-10).
  static int barRow(const ScreenImage& image) {
    int found = 0;
    for (int r = 8; r <= 10; ++r)
      if (attrs(image, r, 40, 19) == same(kReverse, 19)) found = found ? -1 : r;
    return found;
  }
};

TEST_F(MenuTest, Placement) {
  static const struct {
    std::vector<std::string> items;
    int style;
    MenuBox box;
  } cases[] = {
      {{"ab", "abcd"}, 1, {2, 2, 3, 6}},
      {{"ab", "abcd"}, 2, {2, 45, 3, 49}},
      {{"ab", "abcd"}, 3, {10, 2, 11, 6}},
      {{"ab", "abcd"}, 4, {10, 45, 11, 49}},
      {{"ab", "abcd"}, 5, {8, 39, 9, 43}},
      {{"ab", "abcd"}, 0, {2, 2, 3, 6}},  // any other style counts as 1
      {{"ab", "abcd"}, 6, {2, 2, 3, 6}},
      {{"abc", "abcdefgh", "x"}, 5, {8, 38, 10, 46}},  // left CINT(38.5) = 38
      {{" ", "  Reset Inventory", " Exit to Main Menu"}, 5, {8, 40, 10, 58}},
  };
  for (const auto& c : cases) {
    const MenuBox b = Menu{c.items, c.style}.box();
    EXPECT_EQ(b.top, c.box.top) << c.items[0] << " style " << c.style;
    EXPECT_EQ(b.left, c.box.left) << c.items[0] << " style " << c.style;
    EXPECT_EQ(b.bottom, c.box.bottom) << c.items[0] << " style " << c.style;
    EXPECT_EQ(b.right, c.box.right) << c.items[0] << " style " << c.style;
  }
}

TEST_F(MenuTest, ResetMenuOnTheScreen) {
  paint(7, 30, std::string(40, '*'));
  const ScreenImage before = screen().image();
  EXPECT_EQ(choose("<Enter>"), 1);
  ASSERT_EQ(fake().waits.size(), 1u);
  const ScreenImage& m = fake().waits[0];
  // Interior rows 8-10, columns 40-58; the frame around it in the bright colour.
  EXPECT_EQ(text(m, 7, 39, 21), "\xC9" + std::string(19, '\xCD') + "\xBB");
  EXPECT_EQ(text(m, 11, 39, 21), "\xC8" + std::string(19, '\xCD') + "\xBC");
  for (int r = 8; r <= 10; ++r) {
    EXPECT_EQ(text(m, r, 39, 1), "\xBA") << r;
    EXPECT_EQ(text(m, r, 59, 1), "\xBA") << r;
    EXPECT_EQ(attrs(m, r, 39, 1), same(kBright, 1)) << r;
    EXPECT_EQ(attrs(m, r, 59, 1), same(kBright, 1)) << r;
  }
  EXPECT_EQ(attrs(m, 7, 39, 21), same(kBright, 21));
  EXPECT_EQ(attrs(m, 11, 39, 21), same(kBright, 21));
  EXPECT_EQ(text(m, 8, 40, 19), std::string(19, ' '));
  EXPECT_EQ(text(m, 9, 40, 19), "  Reset Inventory  ");
  EXPECT_EQ(text(m, 10, 40, 19), " Exit to Main Menu ");
  EXPECT_EQ(attrs(m, 8, 40, 19), same(kReverse, 19));  // the bar starts on line 1
  EXPECT_EQ(attrs(m, 9, 40, 19), same(kNormal, 19));
  EXPECT_EQ(attrs(m, 10, 40, 19), same(kNormal, 19));
  EXPECT_EQ(text(m, 7, 38, 1), "*");  // just outside the frame

  EXPECT_EQ(screen().image().cells, before.cells);
  EXPECT_EQ(screen().attr(), kNormal);
  EXPECT_EQ(win.WinLevel, 0);
}

TEST_F(MenuTest, KeysMoveTheBarAndChoose) {
  static const struct {
    const char* script;
    int choice;
  } cases[] = {
      {"<Enter>", 1},
      {"<Down><Enter>", 2},
      {"<Down><Down><Down><Enter>", 1},  // Down on the last line wraps to line 1
      {"<Up><Enter>", 3},                // Up on line 1 wraps to the last line
      {"<Up><Up><Enter>", 2},
      {"2<Enter>", 2},
      {"222<Enter>", 1},
      {"8<Enter>", 3},
      {"<F1>", 3},
      {"<Down><F1>", 3},  // F1 takes the exit line wherever the bar is
      {"<Up><Up><F1>", 3},
      {"x1<Esc><Left><Right><PgDn><PgUp>93?<F2><Enter>", 1},  // other keys do nothing
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(choose(c.script), c.choice) << c.script;
    EXPECT_EQ(win.WinLevel, 0) << c.script;
  }
}

TEST_F(MenuTest, BarFollowsTheKeys) {
  EXPECT_EQ(choose("<Down><Down><Down><Up>x<Enter>"), 3);
  ASSERT_EQ(fake().waits.size(), 6u);
  const int rows[] = {8, 9, 10, 8, 10, 10};
  for (size_t i = 0; i < fake().waits.size(); ++i) EXPECT_EQ(barRow(fake().waits[i]), rows[i]) << i;
}

TEST_F(MenuTest, StartsOnTheGivenLineUnderATitle) {
  static const struct {
    int start, bar;
  } cases[] = {{2, 2}, {3, 3}, {1, 1}, {0, 1}, {4, 1}, {-1, 1}};
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(choose("<Enter>", c.start, "Pick"), c.bar) << c.start;
    ASSERT_EQ(fake().waits.size(), 1u);
    EXPECT_EQ(barRow(fake().waits[0]), 7 + c.bar) << c.start;
    // Interior columns 40-58 (19 wide): column 40 + CINT(15 / 2) = 48, on the top frame row.
    EXPECT_EQ(text(fake().waits[0], 7, 47, 6), "\xCDPick\xCD");
    EXPECT_EQ(attrs(fake().waits[0], 7, 48, 4), same(kBright, 4));
  }

  // Halves of the centring go to the even column: 19 - 5 = 14 -> 7, 19 - 6 = 13 -> CINT(6.5) = 6,
  // 19 - 8 = 11 -> CINT(5.5) = 6.
  static const struct {
    std::string title;
    int col;
  } titles[] = {{"Terms", 47}, {"Vendor", 46}, {"Accounts", 46}, {"T", 49}};
  for (const auto& t : titles) {
    SetUp();
    choose("<Enter>", 1, t.title);
    ASSERT_EQ(fake().waits.size(), 1u);
    EXPECT_EQ(text(fake().waits[0], 7, t.col - 1, t.title.size() + 2), "\xCD" + t.title + "\xCD")
        << t.title;
    EXPECT_EQ(attrs(fake().waits[0], 7, t.col, t.title.size()), same(kBright, t.title.size()))
        << t.title;
  }

  SetUp();
  EXPECT_EQ(choose("<Up><Enter>", 2), 1);  // no title: the frame stays whole
  EXPECT_EQ(text(fake().waits[0], 7, 39, 21), "\xC9" + std::string(19, '\xCD') + "\xBB");
}

// A menu with a handler hands the keys it has no use for to the caller, with the line under
// the bar, and goes on where it was; the arrows, F1 and Enter stay the menu's.
TEST_F(MenuTest, OtherKeysGoToTheCallerWithTheLineUnderTheBar) {
  std::vector<std::pair<std::string, int>> seen;
  EXPECT_EQ(choose("<F2><Down>x<F2><Down><Enter>", 1, "",
                   [&](const std::string& key, int line) { seen.emplace_back(key, line); }),
            3);
  const std::vector<std::pair<std::string, int>> expected = {
      {std::string("\0<", 2), 1}, {"x", 2}, {std::string("\0<", 2), 2}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(win.WinLevel, 0);
}

TEST_F(MenuTest, FrameColoursGiveWayToTheBrightFrame) {
  common.ColorFrameFg = 14;
  common.ColorFrameBg = 4;
  common.ColorWinFg = 0;
  common.ColorWinBg = 3;
  EXPECT_EQ(choose("<Down><Enter>"), 2);
  EXPECT_EQ(attrs(fake().waits[0], 7, 39, 21), same(kBright, 21));
  EXPECT_EQ(attrs(fake().waits[0], 9, 40, 19),
            same(0x30, 19));  // the interior in the window colours
  // Un-highlighting gives the line the normal colours, not the window's.
  EXPECT_EQ(attrs(fake().waits[1], 8, 40, 19), same(kNormal, 19));
}

}  // namespace
}  // namespace kv
