// A small program run through the frame by the end-to-end tests: it paints a title, a window
// with a text, waits for a key, and hands control on (Enter: "kv0261"; F1: the standard exit).
#include "common/program.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/window.h"

namespace {

class Probe : public kv::Program {
 public:
  void run() override {
    kv::paintTitle(kv::titleBar("FRAME PROBE"));
    kv::openWindow(12, 10, 17, 70);
    kv::win.WinLines = {"", "  Press Enter to go on, F1 to leave"};
    kv::winOp(kv::WindowOp::kWriteLines);
    for (;;) {
      std::string key = kv::screen().waitKey();
      if (key == kv::keys::Enter) kv::handOver("kv0261");
      if (key == kv::keys::F1) {
        kv::closeWindow();
        kv::standardExit();
      }
    }
  }
};

}  // namespace

int main() {
  Probe probe;
  return kv::runProgram({"PROBE", "1.0:000"}, probe);
}
