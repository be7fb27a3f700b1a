// Stand-by screens: while a program is busy (checking dates, posting totals, handing control
// back to the main menu) it shows a message between two triangles, blinking in a frame of
// vertical bars, so the manager knows to wait.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

/// On `row` from `col`: `margin` blanks, a bar (179), blanks as wide as the message and its
/// triangles, a bar and `margin` blanks, all in the bright colour; then the message between the
/// triangles (17, 16) in the bright blinking colour over the blanks. Normal colours afterwards;
/// the cursor stands right after the message.
void standByMark(int row, int col, std::string_view message, int margin = 0);

/// The wait mark of the standard exit: "-WAIT-" framed on row 25 from column 1.
void exitWaitMark();

/// The wait mark of a program that says goodbye on a cleared screen: the frame on row 24 and
/// a line feed that scrolls the text area up one row (the new row 24 blank in the bright
/// colour), then "-Wait-" in the frame, now on row 23.
void exitWaitMarkScrolled();

/// A program's stand-by screen and where its message stands.
struct StandByScreen {
  const char* title;  // centred in the bar on row 1
  int col;            // where the framed message begins on row 10 (its margin first)
  int margin;         // blanks on either side of the frame
};

/// Paints the screen's bars (row 1 the title, row 24 empty) in the normal colours swapped and
/// the framed message on row 10, over what the screen holds (it is not cleared), and shows it
/// at once; the normal colours are set afterwards.
void showStandBy(const StandByScreen& layout, std::string_view message);

}  // namespace kv
