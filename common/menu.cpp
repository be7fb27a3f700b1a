/*
 * Runs a pop-up menu as one blocking call: the placement is worked out from the lines, a window is
 * opened there, and a key loop moves the bar until a line is taken. The window code is driven
 * through the shared win record, whose fields are filled in before each winOp that uses them. The
 * frame and title are painted straight onto the screen, so they must come after the window is
 * opened.
 */
#include "common/menu.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/window.h"

namespace kv {

namespace {

// The open menu's frame drawn again in the bright colour, so that the menu stands out from
// the windows under it.
void brightFrame(const MenuBox& box) {
  const uint8_t attr = brightAttr();
  // The box is the interior, so the frame lies one cell outside it: interior rows 8-10 give frame
  // rows 7 and 11.
  const int top = box.top - 1, bottom = box.bottom + 1;
  const int left = box.left - 1, right = box.right + 1;
  using namespace cp437;
  for (int c = left; c <= right; ++c) {
    const char upper = c == left ? kDoubleTopLeft : c == right ? kDoubleTopRight : kDoubleLine;
    const char lower = c == left    ? kDoubleBottomLeft
                       : c == right ? kDoubleBottomRight
                                    : kDoubleLine;
    screen().setCell(top, c, Cell{code(upper), attr});
    screen().setCell(bottom, c, Cell{code(lower), attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen().setCell(r, left, Cell{code(kDoubleBar), attr});
    screen().setCell(r, right, Cell{code(kDoubleBar), attr});
  }
}

}  // namespace

MenuBox Menu::box() const {
  const int n = static_cast<int>(items.size());
  size_t longest = 0;
  for (const std::string& l : items) longest = std::max(longest, l.size());

  int top = 2, left = 2;
  switch (style) {
    case 2:
      left = 45;
      break;
    case 3:
      top = 10;
      break;
    case 4:
      top = 10;
      left = 45;
      break;
    case 5:
      // Centred on the length of line 1 (often a one-blank heading), not of the longest line.
      top = 8;
      // cint takes a half to the even number: a heading of 1 character gives 39.5, so column 40,
      // and one of 3 gives 38.5, so column 38.
      left = cint(40 - static_cast<double>(items.empty() ? 0 : items[0].size()) / 2);
      break;
    default:
      break;
  }
  // The right column is inclusive, which leaves one blank column after the longest line: 18
  // characters from column 40 end at 58, 19 columns.
  return MenuBox{top, left, top + n - 1, left + static_cast<int>(longest)};
}

int Menu::choose() const {
  const int n = static_cast<int>(items.size());
  const MenuBox b = box();
  openWindow(b.top, b.left, b.bottom, b.right);
  win.WinLines = items;
  winOp(WindowOp::kWriteLines);

  int choice = startLine >= 1 && startLine <= n ? startLine : 1;
  auto highlight = [&choice](WindowOp op) {
    win.WinLine = choice;
    winOp(op);
  };
  brightFrame(b);
  if (!title.empty()) {
    const double width = b.right - b.left + 1;
    const int col = b.left + cint((width - static_cast<double>(title.size())) / 2);
    screen().printAt(b.top - 1, col, title, brightAttr());
  }
  highlight(WindowOp::kHighlight);

  for (;;) {
    const std::string key = screen().waitKey();
    if (key == keys::Up || key == "8") {
      // The bar is taken off before choice changes, because highlight acts on the current choice;
      // otherwise the old line would stay lit.
      highlight(WindowOp::kUnhighlight);
      choice = choice == 1 ? n : choice - 1;
      highlight(WindowOp::kHighlight);
    } else if (key == keys::Down || key == "2") {
      highlight(WindowOp::kUnhighlight);
      choice = choice == n ? 1 : choice + 1;
      highlight(WindowOp::kHighlight);
    } else if (key == keys::F1 || (escLeaves && key == keys::Esc)) {  // the exit line
      choice = n;
      break;
    } else if (key == keys::Enter) {
      break;
    } else if (otherKey) {
      otherKey(key, choice);
    }
  }
  normalColor();
  closeWindow();
  return choice;
}

}  // namespace kv
