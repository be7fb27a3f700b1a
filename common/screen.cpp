/*
 * Keeps a 25 x 80 image of character and attribute cells in memory and gives the rest of the
 * program one shared screen to paint on. Colour settings pass through colorNumber and attribute
 * into the current attribute, which later prints and clears put into the cells. Painting changes
 * only the image; the terminal receives it on show, a key wait, a key poll or a pause. Waits and
 * pauses flush the printer before and drop held records after.
 */
#include "common/screen.h"

#include "common/common_block.h"
#include "common/numbers.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/run_error.h"

namespace kv {

uint8_t attribute(int fg, int bg) {
  // Adding the modulus back brings negative numbers into range: -1 becomes 15. For 23 on 1 the sum
  // is 7 + 16 + 128 = 151, or 0x97; the largest possible sum is 255, so the cast loses nothing.
  int a = (fg % 16 + 16) % 16 + 16 * ((bg % 8 + 8) % 8) + (fg > 15 ? 128 : 0);
  return static_cast<uint8_t>(a);
}

int colorNumber(float value) {
  // Only a NaN differs from itself. This test and the two limits must precede the cast, because
  // converting a float that int cannot hold is undefined.
  if (!(value == value)) return 0;
  if (value > 255) return 255;
  if (value < -255) return -255;
  return static_cast<int>(value);
}

void Screen::cls() {
  for (auto& row : image_.cells)
    for (Cell& c : row) c = Cell{' ', attr_};
  image_.cursorRow = 1;
  image_.cursorCol = 1;
}

void Screen::color(int fg, int bg) {
  attr_ = attribute(fg, bg);
}

void Screen::locate(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols)
    throw RunError(err::kIllegalFunctionCall, 0, "cursor position out of the screen");
  image_.cursorRow = row;
  image_.cursorCol = col;
}

void Screen::locateP(int p) {
  locate(positionRow(p), positionCol(p));
}

void Screen::print(std::string_view text) {
  for (char ch : text) {
    // Past the last cell neither branch below moves the cursor, so further characters overwrite
    // row 25, column 80; nothing scrolls.
    Cell& c = image_.cells[image_.cursorRow - 1][image_.cursorCol - 1];
    c.ch = static_cast<uint8_t>(ch);
    c.attr = attr_;
    if (image_.cursorCol < kCols) {
      ++image_.cursorCol;
    } else if (image_.cursorRow < kRows) {
      image_.cursorCol = 1;
      ++image_.cursorRow;
    }
  }
}

void Screen::printAt(int row, int col, std::string_view text) {
  locate(row, col);
  print(text);
}

void Screen::printAt(int row, int col, std::string_view text, uint8_t attr) {
  locate(row, col);  // first, so that a position off the screen leaves the colour alone
  uint8_t saved = attr_;
  attr_ = attr;
  print(text);
  attr_ = saved;
}

void Screen::scrollTextUp() {
  // Copying from the top down reads each row before it is overwritten.
  for (int r = 1; r < kRows - 1; ++r) image_.cells[r - 1] = image_.cells[r];
  for (Cell& c : image_.cells[kRows - 2]) c = Cell{' ', attr_};
}

Cell Screen::cell(int row, int col) const {
  // Reading off the screen yields a blank and setCell ignores such a position, whereas locate
  // throws.
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{' ', attr_};
  return image_.cells[row - 1][col - 1];
}

void Screen::setCell(int row, int col, Cell c) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  image_.cells[row - 1][col - 1] = c;
}

Terminal& Screen::terminal() {
  // Created on first use, so a terminal attached earlier is kept.
  if (!terminal_) terminal_ = makeTerminal();
  return *terminal_;
}

std::string Screen::waitKey() {
  // What a report has printed so far is on paper whenever the user could look.
  printer().flushBeforeWait();
  std::string key = terminal().waitKey(image_);
  // While the user was away another program may have changed the files: read them afresh.
  dropHeldRecords();
  return key;
}
std::string Screen::pollKey() {
  return terminal().pollKey(image_);
}
void Screen::pause(double seconds) {
  printer().flushBeforeWait();
  terminal().pause(image_, seconds);
  dropHeldRecords();
}
void Screen::tone(int freq, double ticks) {
  terminal().tone(freq, ticks);
}
void Screen::bell() {
  terminal().bell();
}
void Screen::show() {
  terminal().show(image_);
}

Screen& screen() {
  static Screen s;
  return s;
}

namespace {
int fg() {
  return colorNumber(common.ColorFg);
}
int bg() {
  return colorNumber(common.ColorBg);
}
}  // namespace

uint8_t normalAttr() {
  return attribute(fg(), bg());
}
uint8_t reverseAttr() {
  return attribute(colorNumber(common.ColorRevFg), colorNumber(common.ColorRevBg));
}
uint8_t brightAttr() {
  return attribute(fg() + 8, bg());
}
uint8_t invertedNormalAttr() {
  return attribute(bg(), fg());
}
void normalColor() {
  screen().setAttr(normalAttr());
}
void reverseColor() {
  screen().setAttr(reverseAttr());
}
void brightColor() {
  screen().setAttr(brightAttr());
}
void blinkColor() {
  screen().color(fg() + 16, bg());
}
void brightBlinkColor() {
  screen().color(fg() + 24, bg());
}

int positionRow(int p) {
  return p / 80;
}
int positionCol(int p) {
  // For 1470 the row is 1470 / 80 = 18 and the column 1470 - 1440 + 1 = 31.
  return p - 80 * (p / 80) + 1;
}
int positionNumber(int row, int col) {
  return 80 * row + col - 1;
}

namespace {
std::string blanks(int n) {
  // A negative count would turn into a huge unsigned length, so long titles get no padding
  // instead.
  return std::string(n > 0 ? n : 0, ' ');
}
}  // namespace

std::string titleBar(std::string_view text, TitleSpacing spacing) {
  const double len = static_cast<double>(text.size());
  switch (spacing) {
    case TitleSpacing::kSameBothSides: {
      const std::string pad = blanks(cint(39 - len / 2));
      return pad + std::string(text) + pad;
    }
    case TitleSpacing::kBlankAroundText:
      // The 2 added to the length stands for the blanks touching the text.
      return " " + blanks(cint(38 - (len + 2) / 2)) + " " + std::string(text) + " " +
             blanks(cint(39 - (len + 2) / 2)) + " ";
    case TitleSpacing::kCentred:
      break;
  }
  return blanks(cint(39 - len / 2)) + std::string(text) + blanks(cint(40 - len / 2));
}

void paintTitle(std::string_view titleLine) {
  // The colour comes first because cls fills with the current attribute.
  normalColor();
  screen().cls();
  reverseColor();
  screen().printAt(1, 1, titleLine);
  normalColor();
}

}  // namespace kv
