// The stand-by screen of the ledger transfer extract, shown while it checks the dates of the
// daily financial file and while it writes the transfer file.
#pragma once

#include <string>

#include "common/screen.h"
#include "common/stand_by.h"

namespace kv {

/// Prints `text` centred in a bar (titleBar) on `row`, in the normal colours reversed: the
/// extract's title and key lines.
inline void paintTransferBar(int row, const std::string& text) {
  screen().printAt(row, 1, titleBar(text), invertedNormalAttr());
}

/// The stand-by screen (showStandBy): the title bar on row 1, an empty bar on row 24, and on
/// row 10 the message framed from column 29.
inline constexpr StandByScreen kTransferWaitScreen{"KVT General Ledger Transfer", 29, 0};

}  // namespace kv
