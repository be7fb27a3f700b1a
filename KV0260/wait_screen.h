// The stand-by screen of the ledger transfer extract, shown while it checks the dates of the
// daily financial file and while it writes the transfer file.
#pragma once

#include <string>

#include "common/common_block.h"
#include "common/screen.h"

namespace kv {

/// Prints `text` centred in a bar (titleBar) on `row`, in the normal colours reversed: the
/// extract's title and key lines.
inline void paintTransferBar(int row, const std::string& text) {
  screen().printAt(row, 1, titleBar(text),
                   attribute(static_cast<int>(common.ColorBg), static_cast<int>(common.ColorFg)));
}

/// Paints the title bar on row 1 and an empty bar on row 24, and on row 10 the message between
/// the triangles (codes 17 and 16) in a frame of vertical bars (code 179) from column 29: frame
/// bright, message bright and blinking. The screen is not cleared first; the normal colours are
/// set afterwards.
inline void paintTransferWaitScreen(const std::string& message) {
  const int fg = static_cast<int>(common.ColorFg);
  const int bg = static_cast<int>(common.ColorBg);
  Screen& s = screen();
  paintTransferBar(1, "KVT General Ledger Transfer");
  paintTransferBar(24, "");
  const std::string framed = "\x11" + message + "\x10";
  s.printAt(10, 29, "\xB3" + std::string(framed.size(), ' ') + "\xB3", attribute(fg + 8, bg));
  s.printAt(10, 30, framed, attribute(fg + 24, bg));
  normalColor();
  s.show();
}

}  // namespace kv
