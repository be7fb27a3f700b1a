// The stand-by screen of the payables transfer, shown while it opens the package's files and
// while it works through the invoices, and the wait box it leaves on the screen at its exit.
#pragma once

#include <string>

#include "common/screen.h"
#include "common/stand_by.h"

namespace kv {

/// The messages of the stand-by screen.
inline constexpr const char* kStartingBtrieve = "-Starting Btrieve-";
inline constexpr const char* kProcessingInvoices = "-Processing Invoices-";

/// The stand-by screen (showStandBy): the title bar on row 1 and an empty bar on row 24, and on
/// row 10 the message framed from column 24 with five blanks either side, the message itself
/// from column 30.
inline constexpr StandByScreen kPayablesWaitScreen{"KVT Accounts Payable Transfer", 24, 5};

/// The wait box the program leaves when it hands control on: the screen cleared, then the
/// frame on row 24 scrolled up to row 23 with "-Wait-" in it (stand_by.h).
inline void paintPayablesWaitBox() {
  normalColor();
  screen().cls();
  exitWaitMarkScrolled();
  screen().show();
}

}  // namespace kv
