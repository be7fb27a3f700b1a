#include "common/browser.h"

#include <gtest/gtest.h>

#include "common/fake_terminal_test_util.h"
#include "common/numbers.h"

namespace kv {
namespace {

using testing::kBackground;
using testing::kBlink;
using testing::kBright;
using testing::kNormal;
using testing::kReverse;

// The key lines, byte for byte: 179 is the bar, 17 and 217 the Enter arrow, 24 and 25 the
// up and down arrows.
const std::string kBrowseLine =
    "Browse  \xB3 ESC-end search \xB3 \x11\xD9-paste \xB3 PgDn \xB3 PgUp \xB3 \x18\x19 scroll "
    "\xB3 ?-search \xB3";
const std::string kSearchActive = "     Search active    ";
const std::string kSearchRest =
    "\xB3   Scroll  \x18\x19   \xB3   [Esc] exit   \xB3   \x11\xD9 Paste   \xB3";

// A list like the item look-up of inventory maintenance: interior rows 9-18, columns 26-55,
// the bar on row 13 (4 empty lines before the first real line, 5 after the last), F1 ignored.
class BrowserTest : public testing::UiTest {
 protected:
  static constexpr int kBarRow = 13, kLeft = 26, kWidth = 30;
  void SetUp() override {
    UiTest::SetUp();
    for (int r = 1; r <= 25; ++r) paint(r, 1, std::string(80, '-'));
    pickList = PickList({8, 25, 10, kWidth}, {false, false});
    normalColor();
  }
  void list(const std::vector<std::string>& lines) { pickList.setLines(lines); }
  std::string run(const std::string& script) {
    keys(script);
    last = pickList.choose();
    return last.line;
  }
  static std::string onBar(const ScreenImage& image) { return text(image, kBarRow, kLeft, kWidth); }
  // Row 25 after the browser: 80 blanks in the normal colours.
  static void expectKeyRowCleared() {
    EXPECT_EQ(text(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(attrs(25, 1, 80), same(kNormal, 80));
  }
  const std::vector<std::string> kThree = {"001 BEEF PATTY", "002 BUN", "003 CHEESE"};
  PickList pickList{{}};
  Pick last;
};

TEST_F(BrowserTest, OpensWithTheFirstRealLineOnTheBar) {
  list(kThree);
  const ScreenImage before = screen().image();
  EXPECT_EQ(run("<Enter>"), "001 BEEF PATTY");

  const ScreenImage& w = fake().waits[0];
  EXPECT_EQ(text(w, 8, 25, 32), "\xC9" + std::string(30, '\xCD') + "\xBB");
  EXPECT_EQ(text(w, 19, 25, 32), "\xC8" + std::string(30, '\xCD') + "\xBC");
  EXPECT_EQ(attrs(w, 8, 25, 32), same(kReverse, 32));
  for (int r = 9; r <= 18; ++r) {
    EXPECT_EQ(text(w, r, 25, 1), "\xBA") << r;
    EXPECT_EQ(text(w, r, 56, 1), "\xBA") << r;
    EXPECT_EQ(attrs(w, r, kLeft, kWidth), same(r == kBarRow ? kReverse : kNormal, kWidth)) << r;
  }
  EXPECT_EQ(onBar(w), fit("001 BEEF PATTY", kWidth));
  EXPECT_EQ(text(w, 14, kLeft, 7), "002 BUN");
  EXPECT_EQ(text(w, 15, kLeft, 10), "003 CHEESE");
  EXPECT_EQ(text(w, 12, kLeft, kWidth), std::string(kWidth, ' '));
  EXPECT_EQ(text(w, 25, 1, 80), kBrowseLine + "------");
  EXPECT_EQ(attrs(w, 25, 1, 74), same(kBright, 74));
  EXPECT_EQ(attrs(w, 25, 75, 6), same(kBackground, 6));

  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(screen().image().cells[r - 1], before.cells[r - 1]) << "row " << r;
  expectKeyRowCleared();
  EXPECT_EQ(screen().attr(), kNormal);
  EXPECT_EQ(win.WinLevel, 0);
}

TEST_F(BrowserTest, ScrollsOnlyWhileLinesAreBeyondTheWindow) {
  static const struct {
    const char* script;
    std::string choice;
    int index;
  } cases[] = {
      {"<Enter>", "001 BEEF PATTY", 1},
      {"<Up><Enter>", "001 BEEF PATTY", 1},  // up on the first screen does nothing
      {"8<Enter>", "001 BEEF PATTY", 1},
      {"<Down><Enter>", "002 BUN", 2},
      {"2<Enter>", "002 BUN", 2},
      {"<Down><Down><Enter>", "003 CHEESE", 3},
      {"<Down><Down><Down><Enter>", "003 CHEESE", 3},  // the last real line stays on the bar
      {"<Down><Down><Up><Enter>", "002 BUN", 2},
      {"<PgDn><Enter>", "003 CHEESE", 3},
      {"<PgDn><PgUp><Enter>", "001 BEEF PATTY", 1},
      {"x<Left><F1><F2>1<Enter>", "001 BEEF PATTY", 1},  // other keys are ignored
  };
  for (const auto& c : cases) {
    SetUp();
    list(kThree);
    EXPECT_EQ(run(c.script), c.choice) << c.script;
    EXPECT_EQ(last.index, c.index) << c.script;
  }
}

TEST_F(BrowserTest, ScrollingMovesTheLinesUnderTheBar) {
  list(kThree);
  run("<Down><Down><Down><Up><Enter>");
  ASSERT_EQ(fake().waits.size(), 5u);
  EXPECT_EQ(onBar(fake().waits[1]), fit("002 BUN", kWidth));
  EXPECT_EQ(text(fake().waits[1], 12, kLeft, 14), "001 BEEF PATTY");
  EXPECT_EQ(onBar(fake().waits[2]), fit("003 CHEESE", kWidth));
  EXPECT_EQ(fake().waits[3].cells, fake().waits[2].cells);  // a third Down did nothing
  EXPECT_EQ(onBar(fake().waits[4]), fit("002 BUN", kWidth));
  EXPECT_EQ(attrs(fake().waits[4], kBarRow, kLeft, kWidth), same(kReverse, kWidth));
  EXPECT_EQ(attrs(fake().waits[4], kBarRow + 1, kLeft, kWidth), same(kNormal, kWidth));
}

TEST_F(BrowserTest, PagesByTheWindowHeight) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("L" + std::to_string(100 + i));
  static const struct {
    const char* script;
    std::string choice;
    int index;
  } cases[] = {
      {"<PgDn><Enter>", "L111", 11},
      {"3<Enter>", "L111", 11},
      {"<PgDn><PgDn><Enter>", "L121", 21},
      {"<PgDn><PgDn><PgDn><Enter>", "L130", 30},  // the last line on the bar
      {"<Down><Down><PgDn><Enter>", "L113", 13},
      {"<PgDn><PgDn><Down><Down><Down><PgDn><Enter>", "L130", 30},  // stops at the end
      {"<PgDn><PgDn><PgUp><Enter>", "L111", 11},
      {"<PgDn><PgDn>9<Enter>", "L111", 11},
      {"<PgDn><Up><Up><Up><PgUp><Enter>", "L101", 1},  // stops at the start
  };
  for (const auto& c : cases) {
    SetUp();
    list(lines);
    EXPECT_EQ(run(c.script), c.choice) << c.script;
    EXPECT_EQ(last.index, c.index) << c.script;
  }
}

TEST_F(BrowserTest, EscLeavesWithoutAChoiceAndThePositionIsKept) {
  list(kThree);
  EXPECT_EQ(run("<Down><Esc>"), "");
  expectKeyRowCleared();
  EXPECT_EQ(win.WinLevel, 0);
  EXPECT_EQ(last.index, 0);
  EXPECT_EQ(run("<Enter>"), "002 BUN");  // the list reopens where it was left

  pickList.toStart();
  EXPECT_EQ(run("<Enter>"), "001 BEEF PATTY");
}

// BEEF is on real lines 2 and 4 of five.
class BrowserSearchTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    list({"001 BUN", "002 BEEF PATTY", "003 CHEESE", "004 BEEF JERKY", "005 LETTUCE"});
  }
};

TEST_F(BrowserSearchTest, SearchWindowAndKeyLines) {
  EXPECT_EQ(run("?BEEF<Enter><Enter>"), "002 BEEF PATTY");
  ASSERT_EQ(fake().waits.size(), 7u);  // "?", four letters and Enter of the search text, Enter
  // The search window: interior rows 12-15 over the list's columns; "Search" on its top
  // frame row at column CINT(15 + 25 - 3) = 37; the field on row 13.
  const ScreenImage& s = fake().waits[1];
  EXPECT_EQ(text(s, 11, 25, 32),
            "\xC9" + std::string(11, '\xCD') + "Search" + std::string(13, '\xCD') + "\xBB");
  EXPECT_EQ(text(s, 16, 25, 32), "\xC8" + std::string(30, '\xCD') + "\xBC");
  EXPECT_EQ(attrs(s, 11, 37, 6), same(kNormal, 6));
  EXPECT_EQ(attrs(s, kBarRow, kLeft, kWidth), same(kReverse, kWidth));  // the empty field
  EXPECT_EQ(text(s, kBarRow, kLeft, kWidth), std::string(kWidth, ' '));
  EXPECT_EQ(text(s, 12, kLeft, kWidth), std::string(kWidth, ' '));
  EXPECT_EQ(text(s, 17, kLeft, 11), "005 LETTUCE");  // the list below the search window
  EXPECT_EQ(text(fake().waits[2], kBarRow, kLeft, kWidth), "B" + std::string(29, '.'));

  // Found: the list window is back, the line on the bar, the search key line at row 25.
  const ScreenImage& f = fake().waits[6];
  EXPECT_EQ(onBar(f), fit("002 BEEF PATTY", kWidth));
  EXPECT_EQ(text(f, 11, 25, 32), "\xBA" + std::string(30, ' ') + "\xBA");
  EXPECT_EQ(text(f, 25, 1, 80), kSearchActive + kSearchRest + std::string(8, ' '));
  EXPECT_EQ(attrs(f, 25, 1, 22), same(kBlink, 22));
  EXPECT_EQ(attrs(f, 25, 23, 58), same(kNormal, 58));
  expectKeyRowCleared();
  EXPECT_EQ(win.WinLevel, 0);
}

TEST_F(BrowserSearchTest, SearchScrollsToTheNextMatch) {
  static const struct {
    const char* script;
    std::string choice;
    int index;  // then Enter: where the list was left
  } cases[] = {
      {"?BEEF<Enter><Enter>", "002 BEEF PATTY", 2},
      {"?beef<Enter><Enter>", "002 BEEF PATTY", 2},  // the search text is upper case
      {"?BEEF<Enter><Down><Enter>", "004 BEEF JERKY", 4},
      {"?BEEF<Enter>2<Enter>", "004 BEEF JERKY", 4},
      {"?BEEF<Enter><Down><Up><Enter>", "002 BEEF PATTY", 2},
      {"?BEEF<Enter><Down>8<Enter>", "002 BEEF PATTY", 2},
      // No BEEF after line 4: the list runs to its end and stays there.
      {"?BEEF<Enter><Down><Down><Enter>", "005 LETTUCE", 5},
      {"?BEEF<Enter><Down><Down><Down><Down><Enter>", "005 LETTUCE", 5},
      {"?JERKY<Enter><Enter>", "004 BEEF JERKY", 4},
      {"?PATTY<Enter><Up><Enter>", "001 BUN", 1},  // upwards: no match, stops at the start
      {"?NOTHING<Enter><Enter>", "005 LETTUCE", 5},
      {"?<Enter><Enter>", "002 BEEF PATTY", 2},  // an empty text matches the next real line
      {"?BEEF<Enter>x<Enter>", "002 BEEF PATTY", 2},
      // Esc goes back to browsing, where the keys scroll by one line again.
      {"?BEEF<Enter><Esc><Down><Enter>", "003 CHEESE", 3},
      {"?BEEF<Enter><Esc><Esc>", "", 2},
      // Keys typed ahead reach the search while it scrolls.
      {"?CHEESE<Enter>~<Esc><Enter>", "002 BEEF PATTY", 2},
      {"?LETTUCE<Enter>~x<Enter>", "002 BEEF PATTY", 2},
      {"?LETTUCE<Enter>~<Enter>", "002 BEEF PATTY", 2},
      {"?LETTUCE<Enter>~<Up><Enter>", "001 BUN", 1},
      {"?LETTUCE<Enter><Esc><Enter>", "005 LETTUCE", 5},  // without typing ahead it runs on
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.script), c.choice) << c.script;
    EXPECT_EQ(win.WinLevel, 0) << c.script;
    run("<Enter>");
    EXPECT_EQ(last.index, c.index) << c.script;
  }
}

// "Search" stands on the search window's top frame row at CINT(BrowseWidth / 2 + BrowseLeft - 3),
// halves going to the even column.
TEST_F(BrowserSearchTest, SearchTitleColumn) {
  static const struct {
    int left, width, col;
  } cases[] = {
      {25, 30, 37},
      {24, 31, 36},  // CINT(36.5)
      {25, 31, 38},  // CINT(37.5)
      {25, 29, 36},  // CINT(36.5)
  };
  for (const auto& c : cases) {
    SetUp();
    pickList = PickList({8, c.left, 10, c.width}, {false, false});
    list({"001 BUN", "002 BEEF PATTY", "003 CHEESE", "004 BEEF JERKY", "005 LETTUCE"});
    run("?<Enter><Esc><Esc>");
    ASSERT_GE(fake().waits.size(), 2u);
    const ScreenImage& s = fake().waits[1];
    const int frameLeft = c.left, frameRight = c.left + c.width + 1;
    EXPECT_EQ(text(s, 11, frameLeft, frameRight - frameLeft + 1),
              "\xC9" + std::string(c.col - frameLeft - 1, '\xCD') + "Search" +
                  std::string(frameRight - c.col - 6, '\xCD') + "\xBB")
        << c.left << " " << c.width;
  }
}

TEST_F(BrowserSearchTest, EscInTheSearchShowsTheBrowseKeyLineAgain) {
  run("?BEEF<Enter><Esc><Esc>");
  ASSERT_EQ(fake().waits.size(), 8u);
  const ScreenImage& b = fake().waits[7];
  EXPECT_EQ(text(b, 25, 1, 80), kBrowseLine + std::string(6, ' '));
  EXPECT_EQ(attrs(b, 25, 1, 74), same(kBright, 74));
  EXPECT_EQ(onBar(b), fit("002 BEEF PATTY", kWidth));
  EXPECT_EQ(win.WinLevel, 0);
}

// A list like the payables transfer's bucket list: 32 buckets (8 empty lines before, 9 after)
// in a window of 18 rows at top 3, left 24; the bar on interior row 9; F1 leaves to the start.
class BrowseListTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::vector<std::string> buckets;
    for (char c = 'A'; c <= 'Z'; ++c) buckets.push_back(std::string("Category ") + c + " FOOD");
    buckets.push_back("Tax");
    for (int i = 1; i <= 5; ++i) buckets.push_back("Miscellaneous # " + std::to_string(i));
    list = PickList({3, 24, 18, 30});
    list.setLines(buckets);
  }
  Pick run(const std::string& script) {
    keys(script);
    return list.choose();
  }
  PickList list{{}};
};

TEST_F(BrowseListTest, ReturnsTheIndexOfTheChosenLine) {
  static const struct {
    const char* script;
    int index;
    std::string line;
    int left;  // the line on the bar when the list opens again
  } cases[] = {
      {"<Enter>", 1, "Category A FOOD", 1},
      {"<Down><Down><Enter>", 3, "Category C FOOD", 3},
      {"<PgDn><PgDn><Enter>", 32, "Miscellaneous # 5", 32},
      {"<Esc>", 0, "", 1},
      {"<Down><Esc>", 0, "", 2},       // Esc keeps the position
      {"<Down><Down><F1>", 0, "", 1},  // F1 leaves like Esc and goes back to the start
      {"?# 3<Enter><Enter>", 30, "Miscellaneous # 3", 30},
      {"?TAX<Enter><Enter>", 32, "Miscellaneous # 5", 32},  // upper case never finds "Tax"
  };
  for (const auto& c : cases) {
    SetUp();
    const Pick pick = run(c.script);
    EXPECT_EQ(pick.index, c.index) << c.script;
    EXPECT_EQ(pick.line, c.line) << c.script;
    EXPECT_EQ(win.WinLevel, 0) << c.script;
    EXPECT_EQ(text(25, 1, 80), std::string(80, ' ')) << c.script;
    EXPECT_EQ(run("<Enter>").index, c.left) << c.script;
  }
}

TEST_F(BrowseListTest, ScreenAndKeyLine) {
  run("<Enter>");
  const ScreenImage& w = fake().waits[0];
  EXPECT_EQ(text(w, 3, 24, 32), "\xC9" + std::string(30, '\xCD') + "\xBB");
  EXPECT_EQ(text(w, 22, 24, 32), "\xC8" + std::string(30, '\xCD') + "\xBC");
  EXPECT_EQ(text(w, 12, 25, 15), "Category A FOOD");
  EXPECT_EQ(attrs(w, 12, 25, 30), same(kReverse, 30));
  EXPECT_EQ(text(w, 25, 1, 74),
            "Browse  \xB3 ESC-end search \xB3 \x11\xD9-Paste \xB3 PgDn \xB3 PgUp \xB3 "
            "\x18\x19 scroll \xB3 ?-search \xB3");
  EXPECT_EQ(attrs(w, 25, 1, 74), same(kBright, 74));
}

TEST_F(BrowseListTest, SearchWindowOfEighteenRows) {
  run("?# 3<Enter><Enter>");
  // Interior rows 3 + 9 - 1 = 11 to 3 - 9 + 18 + 2 = 14; "Search" at CINT(15 + 24 - 3) = 36.
  const ScreenImage& s = fake().waits[1];
  EXPECT_EQ(text(s, 10, 24, 32),
            "\xC9" + std::string(11, '\xCD') + "Search" + std::string(13, '\xCD') + "\xBB");
  EXPECT_EQ(text(s, 15, 24, 32), "\xC8" + std::string(30, '\xCD') + "\xBC");
  // The field stays at row top + 5, column left + 1, on the list above the search window.
  EXPECT_EQ(attrs(s, 8, 25, 30), same(kReverse, 30));
}

// The list as the browser left it stays in view under a prompt about the chosen line.
TEST_F(BrowseListTest, PositionShownAgainAfterAChoice) {
  run("<Down><Down><Enter>");
  list.showPosition();
  EXPECT_EQ(win.WinLevel, 1);
  EXPECT_EQ(text(3, 24, 32), "\xC9" + std::string(30, '\xCD') + "\xBB");
  EXPECT_EQ(text(4, 25, 30), std::string(30, ' '));  // line 3: still padding
  EXPECT_EQ(text(10, 25, 30), "Category A FOOD" + std::string(15, ' '));
  EXPECT_EQ(text(12, 25, 30), "Category C FOOD" + std::string(15, ' '));
  EXPECT_EQ(attrs(12, 25, 30), same(kReverse, 30));  // on the bar, as when it was chosen
  EXPECT_EQ(attrs(13, 25, 30), same(kNormal, 30));
  EXPECT_EQ(text(21, 25, 30), "Category L FOOD" + std::string(15, ' '));
  EXPECT_EQ(text(25, 1, 80), std::string(80, ' '));  // no key line: it takes no key
  EXPECT_EQ(fake().waits.size(), 3u);                // and waits for none
  closeWindow();
  EXPECT_EQ(win.WinLevel, 0);
  EXPECT_EQ(text(12, 25, 30), std::string(30, ' '));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

using testing::kBlink;
using testing::kNormal;
using testing::kReverse;

std::vector<std::string> numbered(const std::string& stem, int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(stem + std::to_string(100 + i));
  return lines;
}

// Two lists of 18 rows side by side, as the payables account set-up has them (its bucket list
// at top 3, left 24; its account list at top 3, left 45; the bar on interior row 9, row 12).
class PickListTest : public testing::UiTest {
 protected:
  PickList buckets{{3, 24, 18, 30}};
  PickList accounts{{3, 45, 18, 28}};
  Pick run(PickList& list, const std::string& script) {
    keys(script);
    return list.choose();
  }
  // The 18 interior rows of a window at column `col`, `width` wide, in the first picture.
  std::vector<std::string> rows(int col, int width) {
    std::vector<std::string> out;
    for (int r = 4; r <= 21; ++r) out.push_back(rtrimmed(text(fake().waits[0], r, col, width)));
    return out;
  }
  static std::string rtrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(PickListTest, EachListReopensWholeWhereItWasLeft) {
  buckets.setLines(numbered("B", 40));
  accounts.setLines(numbered("A", 60));
  EXPECT_EQ(run(buckets, "<PgDn><Down><Enter>").index, 20);
  EXPECT_EQ(run(accounts, "<PgDn><PgDn><PgDn><Enter>").line, "A155");
  EXPECT_EQ(run(accounts, "<Up><Esc>").index, 0);

  // The bucket list comes back at its own position with all 18 rows filled: B112..B129, the
  // chosen B120 on the bar.
  const Pick again = run(buckets, "<Enter>");
  EXPECT_EQ(again.index, 20);
  std::vector<std::string> expected;
  for (int i = 112; i <= 129; ++i) expected.push_back("B" + std::to_string(i));
  EXPECT_EQ(rows(25, 30), expected);
  EXPECT_EQ(attrs(fake().waits[0], 12, 25, 30), same(kReverse, 30));
  EXPECT_EQ(run(accounts, "<Enter>").line, "A154");
}

TEST_F(PickListTest, ChoiceIsTheRealLineAndF1FollowsTheKeys) {
  static const struct {
    bool f1LeavesToStart;
    const char* script;
    int index;  // then Enter at once
    int after;
  } cases[] = {
      {true, "<Down><Down><Enter>", 3, 3},
      {true, "<Down><Down><F1>", 0, 1},          // F1 leaves and the list starts again at its top
      {true, "<Down><Down><Esc>", 0, 3},         // Esc keeps the position
      {false, "<Down><Down><F1><Enter>", 3, 3},  // F1 does nothing
      {true, "<PgDn><PgDn><PgDn><Enter>", 40, 40},
  };
  for (const auto& c : cases) {
    SetUp();
    PickList list({3, 24, 18, 30}, {c.f1LeavesToStart, c.f1LeavesToStart});
    list.setLines(numbered("B", 40));
    keys(c.script);
    const Pick pick = list.choose();
    EXPECT_EQ(pick.index, c.index) << c.script;
    EXPECT_EQ(pick.line, c.index ? "B" + std::to_string(100 + c.index) : "") << c.script;
    EXPECT_EQ(win.WinLevel, 0) << c.script;
    keys("<Enter>");
    EXPECT_EQ(list.choose().index, c.after) << c.script;
  }
}

TEST_F(PickListTest, KeyLineNamesPasteAsTheKeysSay) {
  PickList lower({8, 25, 10, 30}, {false, false});
  lower.setLines({"001 BUN"});
  run(lower, "<Enter>");
  EXPECT_EQ(text(fake().waits[0], 25, 1, 35), "Browse  \xB3 ESC-end search \xB3 \x11\xD9-paste");
  buckets.setLines({"Tax"});
  run(buckets, "<Enter>");
  EXPECT_EQ(text(fake().waits[0], 25, 1, 35), "Browse  \xB3 ESC-end search \xB3 \x11\xD9-Paste");
}

TEST_F(PickListTest, EmptyListGivesNoChoice) {
  buckets.setLines({});
  EXPECT_EQ(run(buckets, "<Down><Enter>").index, 0);
  EXPECT_EQ(rows(25, 30), std::vector<std::string>(18, ""));
}

TEST_F(PickListTest, LoadedOnceUnderItsNotice) {
  paint(23, 1, std::string(80, '*'));
  int loads = 0;
  std::string noticeText;
  std::vector<uint8_t> noticeAttrs;
  const auto load = [&] {
    ++loads;
    noticeText = text(23, 1, 50);
    noticeAttrs = attrs(23, 1, 32);
    return numbered("T", 5);
  };
  const LoadingNotice notice{"Loading Terms Please Stand by...", 61};
  keys("<Down><Esc>");
  buckets.loadOnce(notice, load);
  buckets.choose();
  EXPECT_EQ(noticeText, "Loading Terms Please Stand by..." + std::string(18, '*'));
  EXPECT_EQ(noticeAttrs, same(kBlink, 32));
  EXPECT_EQ(text(23, 1, 80), std::string(61, ' ') + std::string(19, '*'));
  EXPECT_EQ(attrs(23, 1, 61), same(kNormal, 61));

  // Loaded: no notice and no read; the position is kept.
  keys("<Enter>");
  buckets.loadOnce(notice, load);
  EXPECT_EQ(buckets.choose().index, 2);
  EXPECT_EQ(loads, 1);

  // Forgotten: read again, and open at the start.
  buckets.forget();
  keys("<Enter>");
  buckets.loadOnce({"Loading Vendor table. Please Stand by...", 49, false}, load);
  EXPECT_EQ(buckets.choose().index, 1);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(noticeAttrs, same(kNormal, 32));
}

}  // namespace
}  // namespace kv
