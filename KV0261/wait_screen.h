// The stand-by screen of the ledger transfer posting, shown while it looks up the store, checks
// the accounting package for a batch still waiting, loads the transfer file and writes the
// journal batch.
#pragma once

#include <string>

#include "common/screen.h"
#include "common/stand_by.h"

namespace kv {

/// The messages of the stand-by screen, in the order the posting shows them.
inline constexpr const char* kPostingLoadingStores = "-Loading Store Control File-";
inline constexpr const char* kPostingCheckingUnposted = "-Checking Lomb For Unposted-";
inline constexpr const char* kPostingLoadingTransfer = "-Loading Transfer File-";
inline constexpr const char* kPostingTransferringTotals = "-Transfering Totals to LOMB-";

/// The stand-by screen (showStandBy): the title bar on row 1 and an empty bar on row 24, and on
/// row 10 the message framed from column 18 with seven blanks either side; the cursor stays
/// right after the message.
inline constexpr StandByScreen kPostingWaitScreen{"KVT General Ledger Transfer", 18, 7};

}  // namespace kv
