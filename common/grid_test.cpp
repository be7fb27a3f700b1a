#include "common/grid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

// A table of 3 lines on rows 4-6 with a 2-character and a 4-character cell: what each answer
// does is the usual rule, and the cells asked are recorded.
class GridTest : public testing::UiTest {
 protected:
  Grid grid() {
    Grid g;
    g.lines = 3;
    g.firstRow = 4;
    g.columns = {{8, 2}, {12, 4}};
    g.take = [this](int line, int cell, const Answer& a) {
      asked.emplace_back(line, cell);
      return usualStep(a);
    };
    return g;
  }
  std::vector<std::pair<int, int>> asked;
  using Cells = std::vector<std::pair<int, int>>;
};

TEST_F(GridTest, LinesFollowEachOtherAndWrap) {
  keys("1234<Enter><Enter><Enter><Enter><Left><Left><Left><F1>");
  const GridEnd end = runGrid(grid(), 2);
  EXPECT_FALSE(end.finished);
  EXPECT_EQ(asked, (Cells{{2, 0}, {2, 1}, {3, 0}, {3, 1}, {1, 0}, {1, 1}, {1, 0}, {3, 0}, {2, 0}}));
  EXPECT_EQ(end.line, 2);
  // Each cell stands on its line's row at its column.
  EXPECT_EQ(text(5, 8, 8), "12  34  ");
}

TEST_F(GridTest, OneLineAtATime) {
  Grid g = grid();
  g.lineEnd = LineEnd::kFinish;
  g.startBack = LineStartBack::kLeave;
  keys("1<Enter><Left><Left>");
  EXPECT_FALSE(runGrid(g, 3).finished);  // back from the first cell leaves
  EXPECT_EQ(asked, (Cells{{3, 0}, {3, 1}, {3, 0}}));

  asked.clear();
  keys("1<Enter>2<Enter>");
  const GridEnd end = runGrid(g, 3);
  EXPECT_TRUE(end.finished);  // the last cell of the line ends it
  EXPECT_EQ(asked, (Cells{{3, 0}, {3, 1}}));
}

TEST_F(GridTest, WithoutWrapTheTableEnds) {
  Grid g = grid();
  g.wrap = false;
  keys("<Left><Enter><Enter><Enter><Enter><Enter><Enter>");
  EXPECT_TRUE(runGrid(g).finished);
  EXPECT_EQ(asked, (Cells{{1, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}));
}

// A refused cell is asked again where it stands; a rule may send the line back to a cell.
TEST_F(GridTest, AgainAndToACellOfTheLine) {
  Grid g = grid();
  g.take = [this](int line, int cell, const Answer& a) {
    asked.emplace_back(line, cell);
    if (a.exit()) return FormStep::leave();
    if (a.text == "X") return FormStep::again();
    if (cell == 1 && a.back()) return FormStep::goTo(0);
    return FormStep::next();
  };
  keys("x<Enter>1<Enter><Left>2<Enter>3<Enter><F1>");
  runGrid(g, 2);
  EXPECT_EQ(asked, (Cells{{2, 0}, {2, 0}, {2, 1}, {2, 0}, {2, 1}, {3, 0}}));
}

TEST_F(GridTest, PlacedCellsAndShowingThemAgain) {
  Grid g = grid();
  // Two halves of the screen: lines 1-2 on the left, line 3 on the right.
  g.place = [](int line, int cell) {
    const int row = line <= 2 ? 4 + line : 4 + line - 2;
    const int col = (line <= 2 ? 0 : 40) + (cell == 0 ? 8 : 12);
    return Field{.row = row, .col = col, .prompt = "", .length = cell == 0 ? 2 : 4};
  };
  g.take = [&g](int line, int cell, const Answer& a) {
    g.show(line, cell, cell == 0 ? "##" : "####");
    return a.exit() ? FormStep::leave() : FormStep::next();
  };
  keys("<Enter><Enter><F1>");
  runGrid(g, 3);
  EXPECT_EQ(text(5, 48, 8), "##  ####");
  EXPECT_EQ(text(5, 8, 2), "##");  // line 1 came next
}

}  // namespace
}  // namespace kv
