// Steps (line labels for the error log):
//   100  the notice
//   200  back to the main menu
#include "outside/KV0VP/notice.h"

#include "common/common_block.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"

namespace kv {

void NotInstalledNotice::run() {
  setCurrentLine(100);
  paintTitle(titleBar("KVT Back Office"));
  Screen& s = screen();
  s.printAt(10, 1, titleBar("The function you chose is not part of this installation."),
            brightAttr());
  s.printAt(12, 1, titleBar("If you need it, ask for it to be installed."));
  s.printAt(24, 1, titleBar("Press any key to return to the main menu"), reverseAttr());
  normalColor();
  s.cursorOn(false);
  s.terminal().waitKeyFor(s.image(), kShowSeconds);

  setCurrentLine(200);
  // The hand-over code has done its work; left at "99" it would bring the menu back here.
  common.EntryCode = "";
  s.cursorOn(true);
  s.cls();
  handOver("KV0000");
}

}  // namespace kv
