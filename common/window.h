// The nine-level pop-up window stack. A window overlays part of the screen with a double-line
// frame and gives back exactly what was under it when it closes, including cells that other
// output changed while it was open.
//
// Callers set the `Win*` parameters and call winOp(operation), as every menu, browser and
// error box of the suite does; openWindow/closeWindow are shorthands.
#pragma once

#include <string>
#include <vector>

namespace kv {

/// The window parameters and the stack level, shared by all callers.
struct WinVars {
  int WinTop = 0, WinLeft = 0, WinBottom = 0, WinRight = 0;  // interior rectangle, inclusive
  int WinOp = 0;
  int WinLine = 0;                    // interior line for operations 7 and 8 (1 = top)
  std::string WinText;                // the line for operations 5 and 6
  std::vector<std::string> WinLines;  // the lines for operation 3
  int WinLevel = 0;                   // 0 = no window open
};

inline WinVars win;

/// The window operations, numbered as the suite has always numbered them (`WinOp`).
enum class WindowOp {
  kOpen = 1,     // save the rectangle, draw the frame, blank the interior
  kClear,        // blank the interior in the normal colours
  kWriteLines,   // WinLines into the interior rows, characters only
  kClose,        // give back every cell the window covered
  kScrollUp,     // rows move up one, WinText comes in at the bottom
  kScrollDown,   // rows move down one, WinText comes in at the top
  kHighlight,    // interior line WinLine in the reverse colours
  kUnhighlight,  // interior line WinLine back in the normal colours
};

/// Performs one window operation on the stack with the `win` parameters. Operations other
/// than opening do nothing when no window is open; a tenth open is ignored (the level stays 9).
void winOp(WindowOp op);

/// Sets the interior rectangle and opens (operation 1).
void openWindow(int top, int left, int bottom, int right);
/// Closes the current window (operation 4).
void closeWindow();
/// Closes every open window (before a hand-over from inside a window).
void closeAllWindows();

}  // namespace kv
