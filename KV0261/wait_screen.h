// The stand-by screen of the ledger transfer posting, shown while it looks up the store, checks
// the accounting package for a batch still waiting, loads the transfer file and writes the
// journal batch.
#pragma once

#include <string>

#include "common/common_block.h"
#include "common/screen.h"

namespace kv {

/// The messages of the stand-by screen, in the order the posting shows them.
inline constexpr const char* kPostingLoadingStores = "-Loading Store Control File-";
inline constexpr const char* kPostingCheckingUnposted = "-Checking Lomb For Unposted-";
inline constexpr const char* kPostingLoadingTransfer = "-Loading Transfer File-";
inline constexpr const char* kPostingTransferringTotals = "-Transfering Totals to LOMB-";

/// Paints the title bar on row 1 and an empty bar on row 24 in the normal colours reversed, and
/// on row 10 from column 18 seven blanks, a frame of vertical bars (code 179) as wide as the
/// message and its triangles, and seven blanks, all bright; the message between the triangles
/// (codes 17 and 16) bright and blinking from column 26. The screen is not cleared first; the
/// normal colours are set afterwards and the cursor stays right after the message.
inline void paintPostingWaitScreen(const std::string& text) {
  const int fg = static_cast<int>(common.ColorFg);
  const int bg = static_cast<int>(common.ColorBg);
  Screen& s = screen();
  const std::string message = "\x11" + text + "\x10";
  const std::string frame = "\xB3" + std::string(message.size(), ' ') + "\xB3";
  const uint8_t bar = attribute(bg, fg);
  s.printAt(1, 1, titleBar("KVT General Ledger Transfer"), bar);
  s.printAt(24, 1, titleBar(""), bar);
  s.printAt(10, 18, "       " + frame + "       ", attribute(fg + 8, bg));
  s.printAt(10, 26, message, attribute(fg + 24, bg));
  normalColor();
  s.show();  // the manager sees what the program is busy with
}

}  // namespace kv
