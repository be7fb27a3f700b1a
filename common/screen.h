// The 25 x 80 text screen every program paints: cells with read-back, the current colour,
// the cursor, the colour roles of the common block, screen position numbers and the title bar.
// Output is kept in the suite's own cell buffer; the terminal backend is shown that buffer
// whenever the user could look at it (key waits, pauses), and the printer writes the report
// bytes it holds then.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/terminal/terminal.h"

namespace kv {

/// attribute = (fg MOD 16) + 16 x (bg MOD 8) + 128 when fg > 15.
uint8_t attribute(int fg, int bg);
/// A colour number of the common block as a whole number for attribute(): the block refuses
/// colours beyond +-255 when it is read; one set otherwise is held to that range (not a number: 0).
int colorNumber(float value);

class Screen {
 public:
  /// Clears every cell to a blank in the current attribute and puts the cursor at row 1, col 1.
  void cls();
  /// Sets the current colour pair (attribute rule above).
  void color(int fg, int bg);
  void setAttr(uint8_t attr) { attr_ = attr; }
  uint8_t attr() const { return attr_; }

  /// Cursor to row 1-25, column 1-80 (out-of-range values raise error 5, illegal function call).
  void locate(int row, int col);
  /// Cursor to screen position number P = 80 x row + column - 1.
  void locateP(int p);
  int row() const { return image_.cursorRow; }
  int col() const { return image_.cursorCol; }
  void cursorOn(bool on) { image_.cursorVisible = on; }

  /// Prints code page 437 bytes at the cursor in the current attribute; the cursor advances,
  /// wrapping to the next row after column 80 (it stays on row 25 at the screen's end).
  void print(std::string_view text);
  /// locate + print.
  void printAt(int row, int col, std::string_view text);
  /// Prints in the given attribute without changing the current one.
  void printAt(int row, int col, std::string_view text, uint8_t attr);

  /// A line feed on the last row of the text area: rows 1-24 move up by one (row 1 is lost),
  /// row 24 comes in blank in the current attribute; row 25 stays.
  void scrollTextUp();

  Cell cell(int row, int col) const;
  uint8_t readChar(int row, int col) const { return cell(row, col).ch; }
  uint8_t readAttr(int row, int col) const { return cell(row, col).attr; }
  void setCell(int row, int col, Cell c);

  const ScreenImage& image() const { return image_; }

  // The terminal behind the screen.
  void attach(std::unique_ptr<Terminal> terminal) { terminal_ = std::move(terminal); }
  bool attached() const { return terminal_ != nullptr; }
  Terminal& terminal();
  /// Waits for a key (showing the screen); returns its key string.
  std::string waitKey();
  /// A pending key or "" (never waits).
  std::string pollKey();
  /// A timed pause in seconds (the five- and two-second waits).
  void pause(double seconds);
  void tone(int freq, double ticks);
  void bell();
  /// Shows the screen now, without waiting (before a long computation).
  void show();

 private:
  // The cursor stands only in a field being typed (fieldEntry shows it): on frames, title bars
  // and menus it would only distract.
  ScreenImage image_ = [] {
    ScreenImage i;
    i.cursorVisible = false;
    return i;
  }();
  uint8_t attr_ = 0x07;
  std::unique_ptr<Terminal> terminal_;
};

/// The screen of the running program.
Screen& screen();

// Colour roles from the common block.
void normalColor();       // ColorFg on ColorBg
void reverseColor();      // ColorRevFg on ColorRevBg
void brightColor();       // ColorFg + 8 on ColorBg
void blinkColor();        // ColorFg + 16 on ColorBg
void brightBlinkColor();  // ColorFg + 24 on ColorBg
uint8_t normalAttr();
uint8_t reverseAttr();
uint8_t brightAttr();
/// ColorBg on ColorFg: the normal colours swapped (title and key bars drawn that way).
uint8_t invertedNormalAttr();

/// Row and column (1-based) of a screen position number.
int positionRow(int p);
int positionCol(int p);
/// The screen position number of a row and column: 80 x row + column - 1 (the inverse of
/// positionRow and positionCol). Only the field-entry layer needs it; screens are laid out
/// in rows and columns.
int positionNumber(int row, int col);

/// How a title bar spreads its blanks around the text (LEN is the text's length).
enum class TitleSpacing {
  /// CINT(39 - LEN/2) blanks, the text, CINT(40 - LEN/2) blanks: 79 characters.
  kCentred,
  /// CINT(39 - LEN/2) blanks on both sides: one or two short of 79.
  kSameBothSides,
  /// The text between blanks, in a 79-character line with a blank at each end: " ",
  /// CINT(38 - (LEN+2)/2) blanks, " ", text, " ", CINT(39 - (LEN+2)/2) blanks, " ".
  kBlankAroundText,
};

/// The text centred in a title line as `spacing` says.
std::string titleBar(std::string_view text, TitleSpacing spacing = TitleSpacing::kCentred);

/// Clears the screen in the normal colours and prints the title line on row 1 in reverse.
void paintTitle(std::string_view titleLine);

}  // namespace kv
