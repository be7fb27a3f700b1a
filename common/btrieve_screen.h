// The record manager's fatal status display on the program's screen: the reason on a cleared
// screen, a key awaited, every file closed, and control back to the main menu.
#pragma once

#include <string>

#include "common/btrieve_errors.h"

namespace kv {

/// Clears the screen in the normal colours and shows `fatal`: the message centred as a title
/// bar on its row (from column 1), the prompt at its row and column, all in the normal colours;
/// then waits for a key (the key is not used).
void showBtrieveFatalScreen(const BtrieveFatalScreen& fatal);

/// The fatal status display for `status` after operation `opCode`: shows the screen and waits
/// for a key, closes the record-manager files of `bt` and every other file, and hands control
/// to "kv0000" by name. Does not return.
[[noreturn]] void btrieveFatalStop(Btrieve& bt, int status, int opCode,
                                   const std::string& errorsFile = kBtrieveErrorsFile);

}  // namespace kv
