#include "common/grid_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_test_util.h"

namespace kv {
namespace {

// A grid of three cells per line (columns 5, 10 and 20, two characters each) on rows 3 + line;
// every taken answer is logged as "line.cell=text", and a cell 1 answer of "X" is refused.
class GridEntryTest : public testing::UiTest {
 protected:
  Grid grid() {
    Grid g;
    g.cells = {{5, 2}, {10, 2}, {20, 2}};
    g.rowOf = [](int line) { return line + 3; };
    g.take = [this](int line, int cell, const Answer& a) {
      log.push_back(std::to_string(line) + "." + std::to_string(cell) + "=" + a.text);
      return cell == 1 && a.text == "X" ? CellResult::kAgain : CellResult::kNext;
    };
    return g;
  }
  std::vector<std::string> log;
};

TEST_F(GridEntryTest, LineEndsAndStepsBack) {
  static const struct {
    const char* script;
    LineEnd end;
    std::vector<std::string> log;
  } cases[] = {
      {"1<Enter>2<Enter>3<Enter>", LineEnd::kFinished, {"2.0=1", "2.1=2", "2.2=3"}},
      {"1<Enter><Left><Enter><Enter><Enter>", LineEnd::kFinished,
       {"2.0=1", "2.0=", "2.1=", "2.2="}},
      {"<Left>", LineEnd::kBackFromFirst, {}},
      {"1<Enter><Bksp><Up>", LineEnd::kBackFromFirst, {"2.0=1"}},
      {"1<Enter>X<Enter>Y<Enter><F1>", LineEnd::kExit, {"2.0=1", "2.1=X", "2.1=Y"}},
      {"12345", LineEnd::kExit, {"2.0=12", "2.1=34"}},  // full cells end by themselves
  };
  for (const auto& c : cases) {
    SetUp();
    log.clear();
    keys(std::string(c.script) + "<F1>");
    EXPECT_EQ(enterLine(grid(), 2), c.end) << c.script;
    EXPECT_EQ(log, c.log) << c.script;
  }
}

TEST_F(GridEntryTest, CellsAreAskedAtTheirPlaces) {
  keys("a<Enter>");
  Grid g = grid();
  g.cells.resize(1);
  enterLine(g, 4);
  ASSERT_EQ(waits.size(), 2u);
  // The cell in reverse while typed, at row 7, column 5.
  EXPECT_EQ(text(waits[1], 7, 5, 2), "A.");
  EXPECT_EQ(attrs(waits[1], 7, 5, 2), same(testing::kReverse, 2));
  EXPECT_EQ(text(7, 5, 2), "A ");
}

TEST_F(GridEntryTest, CellsLeftByAStepBackOrF1AreShownAgain) {
  keys("1<Enter><Left><F1>");
  Grid g = grid();
  std::vector<std::string> shown;
  g.show = [&](int line, int cell) {
    shown.push_back(std::to_string(line) + "." + std::to_string(cell));
  };
  EXPECT_EQ(enterLine(g, 1), LineEnd::kExit);
  EXPECT_EQ(shown, (std::vector<std::string>{"1.1", "1.0"}));
}

TEST_F(GridEntryTest, F1CanBeIgnoredInTheCells) {
  keys("<F1>1<Enter>2<Enter>3<Enter>");
  Grid g = grid();
  g.exitOnF1 = false;
  EXPECT_EQ(enterLine(g, 1), LineEnd::kFinished);
  EXPECT_EQ(log, (std::vector<std::string>{"1.0=1", "1.1=2", "1.2=3"}));
  EXPECT_EQ(entry.EntryNoExit, 0);
}

TEST_F(GridEntryTest, LinesFollowEachOtherAndWrap) {
  // Line 3 of 3 finished, then line 1; a step back from line 1's first cell goes to line 3,
  // and one from line 3's to line 2.
  keys("a<Enter>b<Enter>c<Enter><Left>g<Enter><Left><Left>h<Enter><F1>");
  std::vector<int> finished;
  enterLines(grid(), 3, 3, [&](int line) { finished.push_back(line); });
  EXPECT_EQ(finished, (std::vector<int>{3}));
  EXPECT_EQ(log, (std::vector<std::string>{"3.0=A", "3.1=B", "3.2=C", "3.0=G", "2.0=H"}));
}

}  // namespace
}  // namespace kv
