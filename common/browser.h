// The record browser: a long list (items, vendors, accounts) in a
// pop-up window that scrolls under a fixed highlight bar in the middle of the window. The
// manager scrolls by line or page, searches with "?" for a line containing a text (the list
// keeps scrolling until it finds one or a key is pressed), and takes the line on the bar with
// Enter ("paste"); Esc leaves without a choice.
//
// The bar stands on interior row H = INT(rows / 2) (at least 1). The list is padded with H - 1
// empty lines before the first real line and rows - H after the last one, so that the first
// real line is on the bar when the list opens and the last one can be brought onto it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kv {

/// Where a pick list's window stands: the interior starts at row top + 1, column left + 1 and
/// shows `rows` lines of `width` columns.
struct ListPlace {
  int top = 0, left = 0;
  int rows = 10;
  int width = 30;
};

/// What the keys of an open pick list do beyond scrolling, searching, Enter and Esc.
struct PickKeys {
  /// F1 leaves like Esc and puts the list back at its start (otherwise F1 is ignored).
  bool f1LeavesToStart = true;
  /// The key line says "-Paste" (otherwise "-paste").
  bool capitalPaste = true;
};

/// The notice on row 23 while a list's lines are read: `text` from column 1, blinking (then the
/// normal colours) or in the colours set, then `clearWidth` blanks over it once the lines are
/// there.
struct LoadingNotice {
  std::string text;
  int clearWidth = 49;
  bool blinks = true;
};

/// What a pick list hands back.
struct Pick {
  int index = 0;     // the chosen line's number among the real lines, 1..N; 0: none chosen
  std::string line;  // the chosen line; empty when none was chosen
};

/// A pick list: its lines, window, keys and the position it was left at, so that it reopens
/// where the manager left it. The lines are padded here with the empty lines the bar needs
/// (H - 1 before the first line, rows - H after the last), so the first line opens on the bar
/// and the last one can be brought onto it.
class PickList {
 public:
  using Loader = std::function<std::vector<std::string>()>;

  explicit PickList(ListPlace place, PickKeys keys = {}) : place_(place), keys_(keys) {}

  /// Gives the list its lines (unpadded). The position is kept: a list whose lines change
  /// (quantities typed in) reopens where it was.
  void setLines(const std::vector<std::string>& lines);
  /// Reads the lines with `load` under `notice` unless the list holds lines already; a list
  /// loaded afresh opens at its start.
  void loadOnce(const LoadingNotice& notice, const Loader& load);
  /// Drops the lines, so that the next loadOnce reads them again.
  void forget();
  bool loaded() const { return loaded_; }
  /// The list opens with its first line on the bar again.
  void toStart() { first_ = 0; }

  /// Shows the list and returns the manager's choice, with the window closed, row 25 cleared
  /// and the normal colours set.
  Pick choose();

  /// Opens a window that shows the list as it was left (the line chosen lit on the bar), so
  /// that it stays in view while the caller asks about the chosen line; closeWindow() takes it
  /// away again. Takes no key.
  void showPosition() const;

  /// The number of real lines.
  int size() const { return size_; }

 private:
  ListPlace place_;
  PickKeys keys_;
  std::vector<std::string> padded_;
  int size_ = 0;
  bool loaded_ = false;
  int first_ = 0;  // the first visible line of the padded list; 0: at the start
};

}  // namespace kv
