// KV0000, the main menu: where the back office starts and where every program comes back to.
#include "outside/KV0000/main_menu.h"

int main() {
  kv::MainMenu menu;
  kv::ProgramInfo info{"KV0000", "1.0:001"};
  info.setsMenuStarted = true;
  info.startsWhileInUse = true;  // then offers the printed reports only
  return kv::runProgram(info, menu);
}
