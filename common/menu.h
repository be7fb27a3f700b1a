// Menu selection: a short list of lines in a pop-up window with a highlight bar that the
// arrow keys (or the keypad's "8" and "2") move round; Enter takes the line under the bar and
// F1 takes the last line, which by the suite's convention is the exit line. The caller
// decides what each line number means (many make line 1 a blank heading and refuse it).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// What a menu does with a key it has no use for itself: called with the key and the line under
/// the bar while the menu stands open; the menu goes on when it returns. A handler that paints
/// over the menu gives the screen back as it found it (a help key).
using MenuOtherKey = std::function<void(const std::string& key, int line)>;

/// The window interior a menu opens in. Style 1: top 2, left 2; 2: 2, 45; 3: 10, 2; 4: 10, 45;
/// 5: top 8, left CINT(40 - LEN(line 1) / 2). The bottom row is top + n - 1, the right column
/// left + the length of the longest line.
struct MenuBox {
  int top, left, bottom, right;
};

/// A menu: its lines, where it opens, the line the bar starts on, a title on its frame and
/// what it does with other keys.
struct Menu {
  std::vector<std::string> items;  // line i of the menu is items[i - 1]
  int style = 1;                   // placement 1-5; any other value counts as 1
  int startLine = 1;               // the bar starts here when it is 1..n, else on line 1
  std::string title{};             // when not empty: bright, centred over the top frame row
  MenuOtherKey otherKey{};         // empty: other keys are ignored
  bool escLeaves = false;          // Esc takes the last line (the exit line), as F1 does

  MenuBox box() const;
  /// Offers the lines and returns the chosen line 1..n (F1: n). Returns with the window closed,
  /// the screen as it was and the normal colours set. The window must fit: top + n - 1 at most
  /// 24.
  int choose() const;
};

}  // namespace kv
