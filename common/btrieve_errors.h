// The fatal status display of the record manager: a status's text from the message file, and
// what the display shows before control goes back to the main menu.
#pragma once

#include <functional>
#include <string>

#include "common/btrieve.h"

namespace kv {

/// The message file of record-manager statuses, in the working directory.
inline constexpr const char* kBtrieveErrorsFile = "bterrors.dat";
/// The program the fatal display hands control to, by name alone (without ProgPath).
inline constexpr const char* kBtrieveFatalNextProgram = "kv0000";

/// The text of `status` in the message file: the file is read as pairs number, text (fields
/// separated by commas or line ends, a field may be quoted) until the number equals the status;
/// a number 99 or the end of the file gives "Not Found". A missing file is created empty.
std::string btrieveErrorText(int status, const std::string& errorsFile = kBtrieveErrorsFile);

/// What the fatal status display shows on the cleared screen.
struct BtrieveFatalScreen {
  std::string message;  // row 10, centred as a title bar: text + " Operation=" + code + ...
  int messageRow = 10;
  std::string prompt = "Press any key";
  int promptRow = 12;
  int promptColumn = 30;
};

/// The screen for `status` after operation `opCode`: the message is the status text +
/// " Operation=" + code + " Error=" + status, numbers as the system prints them in text (a
/// leading blank, or "-"), e.g. "Not Found Operation= 0 Error= 2".
BtrieveFatalScreen btrieveFatalScreen(int status, int opCode,
                                      const std::string& errorsFile = kBtrieveErrorsFile);

/// The fatal status display: builds the screen, hands it to `showAndWait` (which clears the
/// screen, shows it and waits for a key), then closes every record-manager file of `bt`. The
/// caller then closes its other files and hands control to kBtrieveFatalNextProgram.
void btrieveFatalStatus(Btrieve& bt, int status, int opCode,
                        const std::function<void(const BtrieveFatalScreen&)>& showAndWait,
                        const std::string& errorsFile = kBtrieveErrorsFile);

}  // namespace kv
