/*
 * Draws pop-up windows over the screen and puts back what they covered. winOp() works on the
 * topmost window: opening copies the cells under the frame rectangle into that level's entry
 * before drawing, and closing writes them back and drops one level. Because a saved picture can
 * contain the windows beneath it, windows have to be closed in reverse order, which the single
 * level counter in win enforces. Parameters travel through the shared win block.
 */
#include "common/window.h"

#include <array>

#include "common/common_block.h"
#include "common/cp437.h"
#include "common/screen.h"

namespace kv {

namespace {

struct Level {
  int top = 0, left = 0, height = 0, width = 0;  // the frame rectangle
  uint8_t normal = 0, reverse = 0;               // attributes for operations 2-8
  std::vector<Cell> saved;                       // every cell of the frame rectangle
};

// Indexed directly by win.WinLevel; entry 0 stays unused because level 0 means no window is open.
std::array<Level, 10> levels;  // 1..9 used

// Replaces characters and keeps attributes, so a highlighted row stays highlighted. Text beyond
// the interior width is cut, a shorter one is padded with blanks.
void writeRow(const Level& lv, int interiorRow, const std::string& text) {
  int row = lv.top + interiorRow;
  int width = lv.width - 2;
  for (int i = 0; i < width; ++i) {
    Cell c = screen().cell(row, lv.left + 1 + i);
    c.ch = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
    screen().setCell(row, lv.left + 1 + i, c);
  }
}

void moveChars(const Level& lv, int fromRow, int toRow) {
  for (int i = 1; i <= lv.width - 2; ++i) {
    Cell to = screen().cell(lv.top + toRow, lv.left + i);
    to.ch = screen().cell(lv.top + fromRow, lv.left + i).ch;
    screen().setCell(lv.top + toRow, lv.left + i, to);
  }
}

void paintLine(const Level& lv, int line, uint8_t attr) {
  for (int i = 1; i <= lv.width - 2; ++i) {
    Cell c = screen().cell(lv.top + line, lv.left + i);
    c.attr = attr;
    screen().setCell(lv.top + line, lv.left + i, c);
  }
}

void open() {
  if (++win.WinLevel > 9) {
    win.WinLevel = 9;
    return;
  }
  Level& lv = levels[win.WinLevel];
  // The frame lies one cell outside the interior: rows 12 to 17 and columns 10 to 70 give top 11,
  // left 9, height 17 - 12 + 3 = 8 and width 63.
  lv.top = win.WinTop - 1;
  lv.left = win.WinLeft - 1;
  lv.height = win.WinBottom - win.WinTop + 3;
  lv.width = win.WinRight - win.WinLeft + 3;
  uint8_t interior = normalAttr();
  uint8_t frame = reverseAttr();
  if (common.ColorFrameFg + common.ColorFrameBg > 0) {
    interior = attribute(colorNumber(common.ColorWinFg), colorNumber(common.ColorWinBg));
    frame = attribute(colorNumber(common.ColorFrameFg), colorNumber(common.ColorFrameBg));
  }
  // A negative frame foreground makes the frame black on black.
  if (common.ColorFrameFg < 0) frame = 0;

  lv.saved.clear();
  for (int r = 0; r < lv.height; ++r)
    for (int c = 0; c < lv.width; ++c) lv.saved.push_back(screen().cell(lv.top + r, lv.left + c));

  int bottom = lv.top + lv.height - 1, right = lv.left + lv.width - 1;
  using namespace cp437;
  for (int c = lv.left; c <= right; ++c) {
    char edge = c == lv.left ? kDoubleTopLeft : c == right ? kDoubleTopRight : kDoubleLine;
    screen().setCell(lv.top, c, Cell{code(edge), frame});
    edge = c == lv.left ? kDoubleBottomLeft : c == right ? kDoubleBottomRight : kDoubleLine;
    screen().setCell(bottom, c, Cell{code(edge), frame});
  }
  for (int r = lv.top + 1; r < bottom; ++r) {
    screen().setCell(r, lv.left, Cell{code(kDoubleBar), frame});
    screen().setCell(r, right, Cell{code(kDoubleBar), frame});
    for (int c = lv.left + 1; c < right; ++c) screen().setCell(r, c, Cell{' ', interior});
  }
  // Taken from the screen colours, not the window colours used above, and fixed now, so later
  // clears and highlights don't follow a colour change.
  lv.normal = normalAttr();
  lv.reverse = reverseAttr();
}

void close() {
  Level& lv = levels[win.WinLevel];
  size_t i = 0;
  // Same row-by-row order in which open() saved the cells.
  for (int r = 0; r < lv.height; ++r)
    for (int c = 0; c < lv.width; ++c) screen().setCell(lv.top + r, lv.left + c, lv.saved[i++]);
  --win.WinLevel;
}

}  // namespace

void winOp(WindowOp op) {
  win.WinOp = static_cast<int>(op);
  if (op == WindowOp::kOpen) return open();
  if (win.WinLevel == 0) return;
  const Level& lv = levels[win.WinLevel];
  int rows = lv.height - 2;
  switch (op) {
    case WindowOp::kClear:
      for (int r = 1; r <= rows; ++r) {
        writeRow(lv, r, "");
        paintLine(lv, r, lv.normal);
      }
      break;
    case WindowOp::kWriteLines:
      for (int r = 1; r <= rows; ++r)
        writeRow(lv, r, r <= static_cast<int>(win.WinLines.size()) ? win.WinLines[r - 1] : "");
      break;
    case WindowOp::kClose:
      close();
      break;
    case WindowOp::kScrollUp:
      // Top to bottom, so that a row is read before it is overwritten; scrolling down has to run
      // the other way.
      for (int r = 1; r < rows; ++r) moveChars(lv, r + 1, r);
      writeRow(lv, rows, win.WinText);
      break;
    case WindowOp::kScrollDown:
      for (int r = rows; r > 1; --r) moveChars(lv, r - 1, r);
      writeRow(lv, 1, win.WinText);
      break;
    case WindowOp::kHighlight:
      if (win.WinLine >= 1 && win.WinLine <= rows) paintLine(lv, win.WinLine, lv.reverse);
      break;
    case WindowOp::kUnhighlight:
      if (win.WinLine >= 1 && win.WinLine <= rows) paintLine(lv, win.WinLine, lv.normal);
      break;
    case WindowOp::kOpen:
      break;
  }
}

void openWindow(int top, int left, int bottom, int right) {
  win.WinTop = top;
  win.WinLeft = left;
  win.WinBottom = bottom;
  win.WinRight = right;
  winOp(WindowOp::kOpen);
}

void closeWindow() {
  winOp(WindowOp::kClose);
}

void closeAllWindows() {
  while (win.WinLevel > 0) winOp(WindowOp::kClose);
}

}  // namespace kv
