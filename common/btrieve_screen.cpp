/*
 * Draws the fatal screen as a callback that btrieveFatalStatus runs while the slots of `bt` are
 * still open.
 */
#include "common/btrieve_screen.h"

#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"

namespace kv {

void showBtrieveFatalScreen(const BtrieveFatalScreen& fatal) {
  normalColor();
  screen().cls();
  screen().printAt(fatal.messageRow, 1, titleBar(fatal.message));
  screen().printAt(fatal.promptRow, fatal.promptColumn, fatal.prompt);
  screen().waitKey();
}

void btrieveFatalStop(Btrieve& bt, int status, int opCode, const std::string& errorsFile) {
  btrieveFatalStatus(bt, status, opCode, showBtrieveFatalScreen, errorsFile);
  closeAllFiles();
  // Leaves by throwing ProgramEnd with the target program, so nothing after it runs.
  handOver(kBtrieveFatalNextProgram);
}

}  // namespace kv
