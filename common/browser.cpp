#include "common/browser.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/typed_entry.h"
#include "common/window.h"

namespace kv {

namespace {

const std::string kBar(1, cp437::kBar);
const std::string kArrows = {cp437::kArrowUp, cp437::kArrowDown};
const std::string kPaste = {cp437::kTriangleLeft, cp437::kBottomRight};  // the Enter key's arrow

std::string keyLine(bool capitalPaste) {
  return "Browse  " + kBar + " ESC-end search " + kBar + " " + kPaste +
         (capitalPaste ? "-Paste " : "-paste ") + kBar + " PgDn " + kBar + " PgUp " + kBar + " " +
         kArrows + " scroll " + kBar + " ?-search " + kBar;
}

const std::string kSearchActive = "     Search active    ";
std::string searchLine() {
  return kBar + "   Scroll  " + kArrows + "   " + kBar + "   [Esc] exit   " + kBar + "   " +
         kPaste + " Paste   " + kBar;
}

// The interior row of the bar: the middle of the window.
int barRow(int rows) {
  return std::max(rows / 2, 1);
}

// A run's result: the number of the line taken in the padded list (0: none) and the line.
struct BrowsePick {
  int index = 0;
  std::string line;
};

void clearKeyRow() {
  normalColor();
  screen().printAt(25, 1, std::string(80, ' '));
}

// One run of the browser over a list. The position (the first and last visible line) is the
// caller's and is kept there.
class Browser {
 public:
  Browser(const std::vector<std::string>& list, int count, ListPlace place, PickKeys keys,
          int& first, int& last)
      : list_(list),
        count_(count),
        top_(place.top),
        left_(place.left),
        rows_(place.rows),
        width_(place.width),
        bar_(barRow(place.rows)),
        keys_(keys),
        first_(first),
        last_(last) {}

  BrowsePick run() {
    if (first_ < 1) {
      first_ = 1;
      last_ = rows_;
    }

    openWindow(top_ + 1, left_ + 1, top_ + rows_, left_ + width_);
    win.WinLine = bar_;
    winOp(WindowOp::kHighlight);
    win.WinLines.clear();
    for (int i = first_; i <= last_; ++i) win.WinLines.push_back(line(i));
    winOp(WindowOp::kWriteLines);
    showKeyLine();

    for (;;) {
      const std::string key = screen().waitKey();
      if (key == keys::Down || key == "2") {
        lineDown();
      } else if (key == keys::Up || key == "8") {
        lineUp();
      } else if (key == keys::PgDn || key == "3") {
        for (int i = 0; i < rows_; ++i) lineDown();
      } else if (key == keys::PgUp || key == "9") {
        for (int i = 0; i < rows_; ++i) lineUp();
      } else if (key == keys::Enter) {
        return take();
      } else if (key == keys::Esc) {
        return leave();
      } else if (key == keys::F1 && keys_.f1LeavesToStart) {
        first_ = 1;
        last_ = rows_;
        return leave();
      } else if (key == "?") {
        if (search()) return take();
      }
    }
  }

 private:
  std::string line(int i) const {
    if (i < 1 || i > count_ || i > static_cast<int>(list_.size())) return "";
    return list_[i - 1];
  }

  // The line under the bar; past the list's end it counts on from the top again.
  int barIndex() const {
    int i = first_ + bar_ - 1;
    if (i > count_) i -= count_;
    return i;
  }

  bool lineDown() {
    if (last_ + 1 > count_) return false;
    ++first_;
    ++last_;
    win.WinText = line(last_);
    winOp(WindowOp::kScrollUp);
    return true;
  }

  bool lineUp() {
    if (first_ - 1 < 1) return false;
    --first_;
    --last_;
    win.WinText = line(first_);
    winOp(WindowOp::kScrollDown);
    return true;
  }

  void showKeyLine() {
    screen().printAt(25, 1, keyLine(keys_.capitalPaste), brightAttr());
    normalColor();
  }

  BrowsePick take() {
    const int index = barIndex();
    closeWindow();
    clearKeyRow();
    return BrowsePick{index, line(index)};
  }

  BrowsePick leave() {
    closeWindow();
    clearKeyRow();
    return BrowsePick{};
  }

  // Whether the line on the bar holds the search text (exact case). As with INSTR, an empty
  // text is found in every line except an empty one.
  bool barMatches(const std::string& text) const {
    const std::string l = line(barIndex());
    if (text.empty()) return !l.empty();
    return l.find(text) != std::string::npos;
  }

  // The running search. Returns true when the user took the line on the bar, false when Esc
  // brought them back to browsing.
  bool search() {
    openWindow(top_ + bar_ - 1, left_ + 1, top_ - bar_ + rows_ + 2, left_ + width_);
    screen().printAt(top_ + bar_ - 2, cint(width_ / 2.0 + left_ - 3), "Search");

    // The search field: five rows below the list's top, one column in.
    const Answer typed = enter({.row = top_ + 5, .col = left_ + 1, .prompt = "", .length = width_});
    // F1 here is searched for as its key string, which no line holds: the list runs to its end.
    const std::string text = typed.exit() ? std::string(keys::F1) : typed.text;

    closeWindow();
    clearKeyRow();
    blinkColor();
    screen().printAt(25, 1, kSearchActive);
    normalColor();
    screen().print(searchLine());

    std::string direction = keys::Down;
    for (;;) {
      bool moved = false, stands = true;
      if (direction == keys::Down || direction == "2") {
        moved = lineDown();
        stands = barMatches(text);
      } else if (direction == keys::Up || direction == "8") {
        moved = lineUp();
        stands = barMatches(text);
      } else if (direction == keys::Enter) {
        return true;
      } else if (direction == keys::Esc) {
        showKeyLine();
        return false;
      }
      if (stands) direction.clear();
      // While the list is moving it goes on one line per pass until a key is pending. Once it
      // stands (a match, the list's end, a key that stopped it) nothing changes until a key
      // comes, so the read waits for it.
      const std::string key = moved && !stands ? screen().pollKey() : screen().waitKey();
      if (!key.empty()) direction = key;
    }
  }

  const std::vector<std::string>& list_;
  const int count_, top_, left_, rows_, width_, bar_;
  const PickKeys keys_;
  int& first_;
  int& last_;
};

// The visible lines of a padded list from `first` in a window at `place`, the bar lit.
void showLines(const std::vector<std::string>& list, int first, ListPlace place) {
  openWindow(place.top + 1, place.left + 1, place.top + place.rows, place.left + place.width);
  win.WinLines.clear();
  const int count = static_cast<int>(list.size());
  for (int i = first; i < first + place.rows; ++i)
    win.WinLines.push_back(i >= 1 && i <= count ? list[i - 1] : "");
  winOp(WindowOp::kWriteLines);
  win.WinLine = barRow(place.rows);
  winOp(WindowOp::kHighlight);
  normalColor();
}

}  // namespace

void PickList::setLines(const std::vector<std::string>& lines) {
  const int bar = barRow(place_.rows);
  padded_.assign(static_cast<size_t>(bar - 1), "");
  padded_.insert(padded_.end(), lines.begin(), lines.end());
  padded_.resize(padded_.size() + static_cast<size_t>(std::max(place_.rows - bar, 0)));
  size_ = static_cast<int>(lines.size());
  loaded_ = true;
}

void PickList::loadOnce(const LoadingNotice& notice, const Loader& load) {
  if (loaded_) return;
  if (notice.blinks) {
    blinkColor();
    screen().printAt(23, 1, notice.text);
    normalColor();
  } else {
    screen().printAt(23, 1, notice.text);
  }
  screen().show();
  setLines(load());
  first_ = 0;
  screen().printAt(23, 1, std::string(static_cast<size_t>(notice.clearWidth), ' '));
}

void PickList::forget() {
  padded_.clear();
  size_ = 0;
  loaded_ = false;
  first_ = 0;
}

Pick PickList::choose() {
  // The last visible line follows from the first: a list reopens whole where it was left.
  int last = first_ + place_.rows - 1;
  const BrowsePick pick =
      Browser(padded_, static_cast<int>(padded_.size()), place_, keys_, first_, last).run();
  const int index = pick.index - (barRow(place_.rows) - 1);
  if (pick.index == 0 || index < 1 || index > size_) return Pick{};
  return Pick{index, pick.line};
}

void PickList::showPosition() const {
  showLines(padded_, first_ < 1 ? 1 : first_, place_);
}

}  // namespace kv
