/*
 * Shows a pop-up menu and leaves the chosen line in the shared menu variables. menuBox works out
 * the interior from the lines and style; menuSelect opens a window there, writes the lines, paints
 * the frame and bar, then loops on keys until Enter or F1. The shorter menuSelect forms end in the
 * one that takes a key handler. The lines, count and style must be set before menuSelect runs,
 * which chooseFromMenu does for its caller.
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
  // The frame lies one cell outside the interior: rows 8 to 10 are framed on rows 7 and 11.
  const int top = box.top - 1, bottom = box.bottom + 1;
  const int left = box.left - 1, right = box.right + 1;
  using namespace cp437;
  for (int c = left; c <= right; ++c) {
    const char upper = c == left ? kDoubleTopLeft : c == right ? kDoubleTopRight : kDoubleLine;
    const char lower =
        c == left ? kDoubleBottomLeft : c == right ? kDoubleBottomRight : kDoubleLine;
    screen().setCell(top, c, Cell{code(upper), attr});
    screen().setCell(bottom, c, Cell{code(lower), attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen().setCell(r, left, Cell{code(kDoubleBar), attr});
    screen().setCell(r, right, Cell{code(kDoubleBar), attr});
  }
}

// The window operation works on win.WinLine, so the bar's line is copied there first. Callers
// therefore unhighlight before changing MenuChoice and highlight after it; otherwise the old bar
// would stay on the screen.
void highlight(WindowOp op) {
  win.WinLine = menu.MenuChoice;
  winOp(op);
}

}  // namespace

MenuBox menuBox() {
  const int n = menu.MenuCount;
  // A line number beyond MenuItem reads as empty text, so a MenuCount larger than the list stays
  // in range. The static string gives the returned reference something lasting to point at.
  auto line = [](int i) -> const std::string& {
    static const std::string none;
    return i >= 1 && i <= static_cast<int>(menu.MenuItem.size()) ? menu.MenuItem[i - 1] : none;
  };
  size_t longest = 0;
  for (int i = 1; i <= n; ++i) longest = std::max(longest, line(i).size());

  int top = 2, left = 2;
  switch (menu.MenuStyle) {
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
      // cint rounds halves to even: a first line of 3 characters gives 38.5, so column 38.
      left = cint(40 - static_cast<double>(line(1).size()) / 2);
      break;
    default:
      break;
  }
  // The interior is one column wider than the longest line: 4 characters from column 2 end at
  // column 6, five columns in all.
  return MenuBox{top, left, top + n - 1, left + static_cast<int>(longest)};
}

void menuSelect(int startLine, std::string_view title) {
  // An empty handler picks the full form and makes it ignore other keys.
  menuSelect(startLine, title, MenuOtherKey());
}

void menuSelect(int startLine, std::string_view title, const MenuOtherKey& otherKey) {
  const int n = menu.MenuCount;
  const MenuBox box = menuBox();
  openWindow(box.top, box.left, box.bottom, box.right);
  // At most n lines are copied, and no more than MenuItem holds.
  win.WinLines.assign(menu.MenuItem.begin(),
                      menu.MenuItem.begin() + std::min<size_t>(menu.MenuItem.size(), n));
  winOp(WindowOp::kWriteLines);

  menu.MenuChoice = startLine >= 1 && startLine <= n ? startLine : 1;
  brightFrame(box);
  // The title goes on after brightFrame, which would otherwise draw over it.
  if (!title.empty()) {
    const double width = box.right - box.left + 1;
    const int col = box.left + cint((width - static_cast<double>(title.size())) / 2);
    screen().printAt(box.top - 1, col, title, brightAttr());
  }
  highlight(WindowOp::kHighlight);

  for (;;) {
    const std::string key = screen().waitKey();
    if (key == keys::Up || key == "8") {
      highlight(WindowOp::kUnhighlight);
      menu.MenuChoice = menu.MenuChoice == 1 ? n : menu.MenuChoice - 1;
      highlight(WindowOp::kHighlight);
    } else if (key == keys::Down || key == "2") {
      highlight(WindowOp::kUnhighlight);
      menu.MenuChoice = menu.MenuChoice == n ? 1 : menu.MenuChoice + 1;
      highlight(WindowOp::kHighlight);
    } else if (key == keys::F1) {  // KeyExit: the last line is the exit line
      menu.MenuChoice = n;
      break;
    } else if (key == keys::Enter) {
      break;
    } else if (otherKey) {
      // The handler gets the line by value, but this loop goes on from menu.MenuChoice, so a
      // handler that uses the menu variables has to restore them.
      otherKey(key, menu.MenuChoice);
    }
  }
  normalColor();
  closeWindow();
}

void menuSelect() {
  menuSelect(1, "");
}

int chooseFromMenu(std::vector<std::string> items, int style) {
  // The count is taken before the move, which may leave items empty.
  menu.MenuCount = static_cast<int>(items.size());
  menu.MenuItem = std::move(items);
  menu.MenuStyle = style;
  menuSelect();
  return menu.MenuChoice;
}

}  // namespace kv
