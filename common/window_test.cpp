/*
 * Checks the window stack cell by cell against a patterned background, then the text scroll, title
 * bar and position arithmetic of the screen. Window tests set fields of the shared `win` and
 * `common` blocks, run an operation, and read the result back from the one global screen.
 * Rectangles passed to openWindow() are interiors; the frame lies one cell outside them on each
 * side.
 */
#include "common/window.h"

#include <gtest/gtest.h>

#include "common/common_block.h"
#include "common/screen.h"

namespace kv {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the screen is painted: closing a window puts its saved cells back, which
    // would overwrite part of the new background.
    closeAllWindows();
    // Resets the whole block, so that frame and window colours set by one test do not reach the
    // next.
    common = CommonBlock();
    common.ColorFg = 7;
    common.ColorBg = 1;
    common.ColorRevFg = 0;
    common.ColorRevBg = 7;
    normalColor();
    screen().cls();
    // A recognisable background: every cell a letter of its row in its own attribute.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        screen().setCell(r, c,
                         Cell{static_cast<uint8_t>('A' + (r + c) % 26),
                              static_cast<uint8_t>((r * 80 + c) % 256)});
    // Neighbouring cells differ in both letter and attribute, so a restore that is off by one row
    // or column shows up. The image counts from 0 and screen().cell() from 1: cell (10, 9) is
    // before.cells[9][8].
    before = screen().image();
  }
  void TearDown() override { closeAllWindows(); }
  ScreenImage before;
};

TEST_F(WindowTest, OpenDrawsTheFrameAroundTheInteriorAndCloseRestoresEveryCell) {
  // Interior rows 12 to 17 and columns 10 to 70 put the frame on rows 11 and 18 and columns 9 and
  // 71. The numbers 201, 187, 200, 188, 205 and 186 are the double-line characters of code page
  // 437.
  openWindow(12, 10, 17, 70);
  EXPECT_EQ(win.WinLevel, 1);
  uint8_t rev = attribute(0, 7), norm = attribute(7, 1);
  EXPECT_EQ(screen().cell(11, 9), (Cell{201, rev}));
  EXPECT_EQ(screen().cell(11, 71), (Cell{187, rev}));
  EXPECT_EQ(screen().cell(18, 9), (Cell{200, rev}));
  EXPECT_EQ(screen().cell(18, 71), (Cell{188, rev}));
  EXPECT_EQ(screen().cell(11, 40), (Cell{205, rev}));
  EXPECT_EQ(screen().cell(18, 40), (Cell{205, rev}));
  EXPECT_EQ(screen().cell(14, 9), (Cell{186, rev}));
  EXPECT_EQ(screen().cell(14, 71), (Cell{186, rev}));
  EXPECT_EQ(screen().cell(12, 10), (Cell{' ', norm}));
  EXPECT_EQ(screen().cell(17, 70), (Cell{' ', norm}));
  // Cells just outside the frame are untouched.
  EXPECT_EQ(screen().cell(10, 9), before.cells[9][8]);
  EXPECT_EQ(screen().cell(11, 72), before.cells[10][71]);
  // Output over the window while it is open is undone by the close too.
  screen().printAt(11, 20, "XXXX");
  // The X's went onto row 11, the top line of the frame, so the saved rectangle has to take in the
  // frame and not just the interior.
  closeWindow();
  EXPECT_EQ(win.WinLevel, 0);
  EXPECT_EQ(screen().image().cells, before.cells);
}

TEST_F(WindowTest, FrameColoursWhenSet) {
  common.ColorFrameFg = 15;
  common.ColorFrameBg = 1;
  common.ColorWinFg = 14;
  common.ColorWinBg = 3;
  openWindow(5, 5, 6, 20);
  EXPECT_EQ(screen().cell(4, 4).attr, attribute(15, 1));
  EXPECT_EQ(screen().cell(5, 5).attr, attribute(14, 3));
  // Highlight and un-highlight use the reverse and normal colours, not the window colours.
  win.WinLine = 2;
  winOp(WindowOp::kHighlight);
  EXPECT_EQ(screen().cell(6, 5).attr, attribute(0, 7));
  winOp(WindowOp::kUnhighlight);
  EXPECT_EQ(screen().cell(6, 5).attr, attribute(7, 1));
  EXPECT_EQ(screen().cell(6, 20).attr, attribute(7, 1));
  // The bar ends at column 20, the last interior column; column 21 still holds the frame.
  EXPECT_EQ(screen().cell(6, 21).ch, 186);
  closeWindow();
  // The background is still 1, yet the frame comes out with attribute 0. A foreground of -1 thus
  // does not bring back the reverse colours, which would give 0x70.
  common.ColorFrameFg = -1;
  openWindow(5, 5, 6, 20);
  EXPECT_EQ(screen().cell(4, 4).attr, 0);
}

TEST_F(WindowTest, WriteLinesCutsAndBlanksAndKeepsAttributes) {
  openWindow(3, 3, 5, 7);  // 5 columns wide
  win.WinLine = 1;
  winOp(WindowOp::kHighlight);
  win.WinLines = {"ABCDEFG", "", "xy"};
  // A mark with its own attribute: the empty second line must blank the Q but leave 0x4E in place,
  // because writing lines changes characters only.
  screen().setCell(4, 4, Cell{'Q', 0x4E});
  winOp(WindowOp::kWriteLines);
  auto text = [](int r) {
    std::string s;
    for (int c = 3; c <= 7; ++c) s += static_cast<char>(screen().cell(r, c).ch);
    return s;
  };
  EXPECT_EQ(text(3), "ABCDE");
  EXPECT_EQ(text(4), "     ");
  EXPECT_EQ(text(5), "xy   ");
  EXPECT_EQ(screen().cell(3, 3).attr, attribute(0, 7));
  EXPECT_EQ(screen().cell(4, 4).attr, 0x4E);
  EXPECT_EQ(screen().cell(3, 8).ch, 186);  // the frame is not written over

  win.WinText = "new";
  // "ABCDE" leaves at the top and is lost.
  winOp(WindowOp::kScrollUp);  // scroll up: rows move up, the new text at the bottom
  EXPECT_EQ(text(3), "     ");
  EXPECT_EQ(text(4), "xy   ");
  EXPECT_EQ(text(5), "new  ");
  EXPECT_EQ(screen().cell(3, 3).attr, attribute(0, 7));  // attributes stay where they were
  win.WinText = "top";
  winOp(WindowOp::kScrollDown);
  EXPECT_EQ(text(3), "top  ");
  EXPECT_EQ(text(4), "     ");
  EXPECT_EQ(text(5), "xy   ");
  // Unlike writing and scrolling, clearing also resets the attributes, so the highlight on the
  // first line goes too.
  winOp(WindowOp::kClear);
  EXPECT_EQ(text(3), "     ");
  EXPECT_EQ(screen().cell(3, 3).attr, attribute(7, 1));
}

TEST_F(WindowTest, TenthOpenIsIgnoredAndOperationsWithoutWindowDoNothing) {
  winOp(WindowOp::kClear);
  // Closing with nothing open must not take the level below 0.
  winOp(WindowOp::kClose);
  winOp(WindowOp::kHighlight);
  EXPECT_EQ(win.WinLevel, 0);
  EXPECT_EQ(screen().image().cells, before.cells);
  // Each window is one row and one column further on and overlaps the one before, so the cells it
  // saves include parts of older windows. Only closing from the newest back to the oldest brings
  // the background back.
  for (int i = 1; i <= 9; ++i) openWindow(i + 1, i + 1, i + 3, i + 20);
  ScreenImage nine = screen().image();
  openWindow(1, 1, 23, 78);  // the tenth: ignored
  EXPECT_EQ(win.WinLevel, 9);
  EXPECT_EQ(screen().image().cells, nine.cells);
  // The ignored open left nothing on the stack, so this close takes the level from 9 to 8 and not
  // from 10 to 9.
  closeWindow();  // restores the ninth window's rectangle
  EXPECT_EQ(win.WinLevel, 8);
  closeAllWindows();
  EXPECT_EQ(screen().image().cells, before.cells);
}

TEST_F(WindowTest, LineFeedOnTheLastTextRowScrollsRowsOneTo24) {
  // The row that comes in blank takes the current attribute, so a value that differs from the
  // normal colours is set first.
  screen().setAttr(0x1E);
  screen().scrollTextUp();
  // before.cells[r] is screen row r + 1, since the image counts from 0: each row must now hold
  // what stood one row below it.
  for (int r = 1; r <= 23; ++r)
    for (int c = 1; c <= 80; c += 13)
      EXPECT_EQ(screen().cell(r, c), before.cells[r][c - 1]) << r << "," << c;
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen().cell(24, c), (Cell{' ', 0x1E})) << c;
  EXPECT_EQ(screen().image().cells[24], before.cells[24]);  // row 25 stays
}

// kCentred makes 79 columns for both texts: 36 + 6 + 37 and 36 + 5 + 38. kSameBothSides uses the
// left count twice, so its width varies with the text: 77 columns for "ABCDE" and 78 for "ABCDEF".
TEST(TitleBar, CentresWithHalvesToEven) {
  static const struct {
    TitleSpacing spacing;
    const char* text;
    int before, after;
  } cases[] = {
      {TitleSpacing::kCentred, "ABCDEF", 36, 37},       // 6 characters
      {TitleSpacing::kCentred, "ABCDE", 36, 38},        // CINT(36.5) = 36, CINT(37.5) = 38
      {TitleSpacing::kSameBothSides, "ABCDE", 36, 36},  // both sides CINT(39 - LEN/2)
      {TitleSpacing::kSameBothSides, "ABCDEF", 36, 36},
  };
  for (const auto& c : cases) {
    std::string line = titleBar(c.text, c.spacing);
    std::string text = c.text;
    EXPECT_EQ(line, std::string(c.before, ' ') + text + std::string(c.after, ' ')) << c.text;
  }
  // Blanks around the text: blank, CINT(38 - 7/2) = 34 blanks, blank, text, blank,
  // CINT(39 - 7/2) = 36 blanks, blank.
  EXPECT_EQ(titleBar("ABCDE", TitleSpacing::kBlankAroundText),
            " " + std::string(34, ' ') + " ABCDE " + std::string(36, ' ') + " ");
}

TEST(ScreenPosition, NumberToRowAndColumn) {
  // A position is row * 80 + column - 1: 1470 = 18 * 80 + 30 gives row 18, column 31, and 81 gives
  // row 1, column 2.
  EXPECT_EQ(positionRow(1470), 18);
  EXPECT_EQ(positionCol(1470), 31);
  EXPECT_EQ(positionRow(81), 1);
  EXPECT_EQ(positionCol(81), 2);
  EXPECT_EQ(attribute(7, 1), 0x17);
  // Foregrounds from 16 up set the blink bit 0x80: 31 is 16 + 15, so 0x80 + 0x10 + 0x0F = 0x9F.
  // Just three bits of the background count, so 9 acts as 1 in the next line and gives 0x97.
  EXPECT_EQ(attribute(31, 1), 0x9F);
  EXPECT_EQ(attribute(23, 9), 0x97);
}

}  // namespace
}  // namespace kv
