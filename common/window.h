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

/// Window operations: 1 open, 2 clear, 3 write lines, 4 close, 5 scroll up, 6 scroll down,
/// 7 highlight line, 8 un-highlight line. Operations other than 1 do nothing when no window is
/// open; a tenth open is ignored (the level stays 9).
void winOp(int op);

/// Sets the interior rectangle and opens (operation 1).
void openWindow(int top, int left, int bottom, int right);
/// Closes the current window (operation 4).
void closeWindow();
/// Closes every open window (before a hand-over from inside a window).
void closeAllWindows();

}  // namespace kv
