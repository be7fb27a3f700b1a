#include "common/field_entry.h"

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/window.h"

namespace kv {

namespace {

constexpr char kFill = '.';
constexpr char kHiddenMark = cp437::kSmallSquare;  // what a password field shows

// Control characters and every two-character key string (code 0 first) sort below the blank;
// those keys are never typed into a field.
bool isPrintable(const std::string& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ';
}

// The field's final look: the entry (or its hidden marks) and blanks to the field length, in
// the normal colours.
void finish(int row, int c0) {
  normalColor();
  const int max = entry.EntryMax;
  std::string shown =
      entry.EntryHidden == 1 ? std::string(entry.Entry.size(), kHiddenMark) : entry.Entry;
  if (static_cast<int>(shown.size()) < max) shown.append(max - shown.size(), ' ');
  screen().printAt(row, c0, shown);
  entry.EntryHidden = 0;
}

// Takes the keys of one entry into `entry.Entry`, showing them from (row, c0). Returns false
// when F1 ended the entry (the field left as it stands), true when the entry ended otherwise.
bool typeEntry(Screen& s, int row, int c0, int max) {
  for (;;) {
    const std::string key = s.waitKey();
    if (key == keys::F1 && entry.EntryNoExit == 0) {
      entry.Entry = keys::F1;
      return false;
    }
    if (entry.Entry.empty() && (key == keys::Left || key == keys::Up || key == keys::Backspace)) {
      entry.EntryBack = 1;
      return true;
    }
    if (entry.Entry.empty() && key == "?") {
      entry.Entry = "?";
      return true;
    }
    if (key == keys::Backspace) {
      s.locate(s.row(), s.col() - 1);
      const int col = s.col();
      s.print(std::string(1, kFill));
      s.locate(s.row(), col);
      entry.Entry.pop_back();
      continue;
    }
    if (key == keys::Enter || key == keys::Right || key == keys::Down) return true;
    if (!isPrintable(key)) continue;

    if (entry.Entry.empty()) {
      s.printAt(row, c0, std::string(max > 0 ? max : 0, kFill));
      s.locate(row, c0);
    }
    char ch = key[0];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (static_cast<int>(entry.Entry.size()) < max) {
      entry.Entry += ch;
      s.print(std::string(1, entry.EntryHidden == 1 ? kHiddenMark : ch));
      if (static_cast<int>(entry.Entry.size()) >= max) return true;
    }
  }
}

}  // namespace

void fieldEntry() {
  Screen& s = screen();
  if (entry.EntryShowOnly == 1) {
    s.locateP(entry.EntryPos);
    s.print(entry.EntryPrompt);
    entry.Entry.clear();
    entry.EntryHidden = 0;
    return;
  }

  // Our terminal backends deliver F1 and F2 as their key strings; there is no text assigned
  // to them to clear.
  entry.EntryBack = 0;
  entry.Entry.clear();

  s.locateP(entry.EntryPos);
  s.print(entry.EntryPrompt);
  reverseColor();

  // Show what the field holds now (the old value) in the reverse colours.
  const int row = positionRow(entry.EntryPos);
  const int c0 = positionCol(entry.EntryPos) + static_cast<int>(entry.EntryPrompt.size());
  const int max = entry.EntryMax;
  std::string present;
  for (int i = 0; i < max; ++i) present += static_cast<char>(s.readChar(row, c0 + i));
  s.printAt(row, c0, present);
  s.locate(row, c0);
  // The cursor shows where the typing goes, for as long as the field is being typed.
  struct CursorShown {
    Screen& s;
    explicit CursorShown(Screen& screen) : s(screen) { s.cursorOn(true); }
    ~CursorShown() { s.cursorOn(false); }
  } cursorShown(s);

  if (!typeEntry(s, row, c0, max)) {
    normalColor();
    entry.EntryHidden = 0;
    return;
  }
  finish(row, c0);
}

bool entryIsExit() {
  return entry.Entry == keys::F1;
}

void entryErrorBox() {
  if (entry.EntryError.empty()) entry.EntryError = "Invalid selection";
  openWindow(12, 10, 17, 70);
  winOp(WindowOp::kClear);

  Screen& s = screen();
  const double entryLen = static_cast<double>(entry.Entry.size());
  s.printAt(13, cint((58 - entryLen) / 2), "Data entry error [ " + entry.Entry + " ] ");
  s.printAt(15, 30, "Press [Esc] to return");
  brightColor();
  const double errorLen = static_cast<double>(entry.EntryError.size());
  s.printAt(14, cint((80 - errorLen) / 2), entry.EntryError);

  s.tone(500, 1);
  for (int i = 0; i < 3; ++i) {
    s.tone(700, 1);
    s.tone(900, 1);
  }
  while (s.waitKey() != keys::Esc) {
  }

  normalColor();
  closeWindow();
  entry.EntryError.clear();
}

void entryErrorBox(std::string_view message) {
  entry.EntryError = std::string(message);
  entryErrorBox();
}

void entryErrorBox(std::string_view faulty, std::string_view message) {
  entry.Entry = std::string(faulty);
  entryErrorBox(message);
}

}  // namespace kv
