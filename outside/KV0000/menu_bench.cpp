// The round trip a manager makes all day: the main menu hands control to a program, the
// program hands it back, and the main menu is on the screen again. Here the main menu, started
// with EntryCode "99", hands over to KV0VP, which comes back to the main menu, which ends on
// F1: three program starts joined by real hand-overs (exec), on the script backend.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"

namespace {

namespace fs = std::filesystem;

void BM_MainMenuToProgramAndBack(benchmark::State& state) {
  char tmpl[] = "/tmp/kvbench.XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  kv::CommonBlock block;
  block.EntryCode = "99";
  block.MenuStarted = 2;
  block.ProgPath = std::string(KV_BIN_DIR) + "/";
  block.DataPath = dir + "/";
  block.ColorFg = 7;
  block.ColorBg = 1;
  block.StoreNo = "001";
  block.StoreName = "  001-MAIN ST";
  std::ofstream(dir + "/keys.txt") << "x<F1>";
  const std::string bin = std::string(KV_BIN_DIR) + "/KV0000";
  for (auto _ : state) {
    block.save(dir + "/COMMON.BLK");  // the main menu writes it back at its end
    fs::remove(dir + "/screens.txt");
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("KV_COMMON", (dir + "/COMMON.BLK").c_str(), 1);
      setenv("KV_KEYS", (dir + "/keys.txt").c_str(), 1);
      setenv("KV_SCREEN", (dir + "/screen.txt").c_str(), 1);
      setenv("KV_SCREENS", (dir + "/screens.txt").c_str(), 1);
      unsetenv("KV_NEXT");
      unsetenv("KV_KEYS_DONE");
      unsetenv("KV_WAITS_DONE");
      execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the round trip did not end on the main menu's F1");
      break;
    }
  }
  // Two screens: the notice, then the main menu.
  std::ifstream in(dir + "/screens.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.find("=== wait 2 ===") == std::string::npos ||
      text.find("=== wait 3 ===") != std::string::npos)
    state.SkipWithError("the round trip did not show the notice and the menu");
  fs::remove_all(dir);
}
BENCHMARK(BM_MainMenuToProgramAndBack)->Unit(benchmark::kMillisecond);

}  // namespace
