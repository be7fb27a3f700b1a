// The record browser: a long list (all inventory items, all vendors, the ledger accounts) in a
// pop-up window that scrolls under a fixed highlight bar in the middle of the window. The
// manager scrolls by line or page, searches with "?" for a line containing a text (the list
// keeps scrolling until it finds one or a key is pressed), and takes the line on the bar with
// Enter ("paste"); Esc leaves without a choice.
//
// The bar stands on interior row H = INT(BrowseRows / 2) (at least 1). Callers pad the list
// with H - 1 empty lines before the first real line and BrowseRows - H after the last one, so
// that the first real line is on the bar when the list opens and the last one can be brought
// onto it.
#pragma once

#include <string>
#include <vector>

namespace kv {

/// The browser parameters, position and result, shared by all callers.
struct BrowseVars {
  std::vector<std::string> BrowseList;  // line i is BrowseList[i - 1]
  int BrowseCount = 0;                  // N; lines beyond BrowseList read as empty
  int BrowseTop = 0, BrowseLeft = 0;    // the interior starts at BrowseTop + 1, BrowseLeft + 1
  int BrowseRows = 10;                  // visible lines
  int BrowseWidth = 30;                 // interior width in columns
  /// First and last visible line. Kept between calls, so the same list reopens where it was
  /// left; a caller that changes lists sets BrowseFirst (and BrowseStart) to 0 first.
  int BrowseFirst = 0, BrowseLast = 0;
  int BrowseStart = 0;       // above 0: the list opens with this line first (then set to 0)
  std::string BrowseChoice;  // result: the chosen line, empty when left without choosing
};

inline BrowseVars browser;

/// `lines` with the empty lines a list of `rows` visible lines needs around it: H - 1 before
/// the first line and rows - H after the last (4 and 5 for 10 rows).
std::vector<std::string> padBrowseList(const std::vector<std::string>& lines, int rows);

/// Browses the `browser` list and sets `BrowseChoice`. Returns with the window closed, row 25
/// cleared and the normal colours set.
void browse();

/// What the inventory order projection's and payables transfer's browser hands back.
struct BrowsePick {
  int index = 0;     // the chosen line's number 1..N; 0 when the user left with Esc or F1
  std::string line;  // the chosen line (also in BrowseChoice); empty as for browse()
};

/// The inventory order projection's and payables transfer's browser: the list and geometry
/// are given here (the position still lives in `browser`), F1 leaves like Esc and also puts
/// the position back to the start of the list, and the key line offers "-Paste".
BrowsePick browseList(const std::vector<std::string>& list, int top, int left, int rows, int width);

/// Opens a window that shows the list as browseList left it (the visible lines from
/// BrowseFirst, the line under the bar lit), so that the list stays in view while the caller
/// asks about the chosen line; closeWindow() takes it away again. Takes no key.
void showBrowsePosition(const std::vector<std::string>& list, int top, int left, int rows,
                        int width);

}  // namespace kv
