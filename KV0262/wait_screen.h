// The stand-by screen of the payables transfer, shown while it opens the package's files and
// while it works through the invoices, and the wait box it leaves on the screen at its exit.
#pragma once

#include <string>

#include "common/common_block.h"
#include "common/screen.h"

namespace kv {

/// The messages of the stand-by screen.
inline constexpr const char* kStartingBtrieve = "-Starting Btrieve-";
inline constexpr const char* kProcessingInvoices = "-Processing Invoices-";

/// Paints the title bar on row 1 and an empty bar on row 24 in the normal colours reversed, and
/// on row 10 from column 24 five blanks, a frame of vertical bars (code 179) as wide as the
/// message and its triangles, and five blanks, all bright; the message between the triangles
/// (codes 17 and 16) bright and blinking from column 30. The screen is not cleared first; the
/// normal colours are set afterwards.
inline void paintPayablesWaitScreen(const std::string& text) {
  const int fg = static_cast<int>(common.ColorFg);
  const int bg = static_cast<int>(common.ColorBg);
  Screen& s = screen();
  const std::string message = "\x11" + text + "\x10";
  const std::string frame = "\xB3" + std::string(message.size(), ' ') + "\xB3";
  const uint8_t bar = attribute(bg, fg);
  s.printAt(1, 1, titleBar("KVT Accounts Payable Transfer"), bar);
  s.printAt(24, 1, titleBar(""), bar);
  s.printAt(10, 24, "     " + frame + "     ", attribute(fg + 8, bg));
  s.printAt(10, 30, message, attribute(fg + 24, bg));
  normalColor();
  s.show();  // the manager sees what the program is busy with
}

/// The wait box the program leaves when it hands control on: the screen cleared, the frame
/// "|        |" (code 179, eight blanks, code 179) bright on row 24, then a line feed that moves
/// it up to row 23, and "-Wait-" between the triangles bright and blinking on row 23 from
/// column 2; normal colours afterwards.
inline void paintPayablesWaitBox() {
  const int fg = static_cast<int>(common.ColorFg);
  const int bg = static_cast<int>(common.ColorBg);
  Screen& s = screen();
  normalColor();
  s.cls();
  s.color(fg + 8, bg);
  s.printAt(24, 1, "\xB3        \xB3");
  s.scrollTextUp();  // the line feed after the frame on the last row of the text area
  s.locate(24, 1);
  s.color(fg + 24, bg);
  s.printAt(23, 2, "\x11-Wait-\x10");
  normalColor();
  s.show();
}

}  // namespace kv
