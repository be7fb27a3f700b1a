/*
 * Paints wait messages on the shared screen in colours taken from the common block at each call.
 * exitWaitMark and showStandBy draw through standByMark, while exitWaitMarkScrolled draws its own
 * frame because a scroll comes between frame and message. Only showStandBy calls show() itself.
 */
#include "common/stand_by.h"

#include <string>

#include "common/common_block.h"
#include "common/cp437.h"
#include "common/screen.h"

namespace kv {

namespace {

int fg() {
  return colorNumber(common.ColorFg);
}
int bg() {
  return colorNumber(common.ColorBg);
}

std::string framed(std::string_view message) {
  return cp437::kTriangleLeft + std::string(message) + cp437::kTriangleRight;
}

}  // namespace

void standByMark(int row, int col, std::string_view message, int margin) {
  const std::string text = framed(message);
  const std::string side(margin, ' ');
  Screen& s = screen();
  s.printAt(row, col, side + cp437::kBar + std::string(text.size(), ' ') + cp437::kBar + side,
            attribute(fg() + 8, bg()));
  // Adding 24 is bright (8) plus blink (16). The text starts past margin and bar: column 26 for
  // col 18, margin 7.
  s.printAt(row, col + margin + 1, text, attribute(fg() + 24, bg()));
  normalColor();
}

void exitWaitMark() {
  standByMark(25, 1, "-WAIT-");
}

void exitWaitMarkScrolled() {
  Screen& s = screen();
  s.color(fg() + 8, bg());
  // Eight blanks hold the six characters of "-Wait-" and two triangles.
  s.printAt(24, 1, cp437::kBar + std::string(8, ' ') + cp437::kBar);
  s.scrollTextUp();
  s.locate(24, 1);
  s.color(fg() + 24, bg());
  s.printAt(23, 2, framed("-Wait-"));
  normalColor();
}

void showStandBy(const StandByScreen& layout, std::string_view message) {
  Screen& s = screen();
  s.printAt(1, 1, titleBar(layout.title), invertedNormalAttr());
  s.printAt(24, 1, titleBar(""), invertedNormalAttr());
  standByMark(10, layout.col, message, layout.margin);
  s.show();  // the manager sees what the program is busy with
}

}  // namespace kv
