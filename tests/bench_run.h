// Benchmark helper: one whole run of a program of the suite on an installation prepared in a
// directory, as the benchmarks of the batch runs time it.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/common_block.h"

namespace kvbench {

/// What a run writes besides its data files.
struct RunFiles {
  std::string clock = "2026-12-22 10:00:00";  // KV_CLOCK
  bool screen = false;                        // KV_SCREEN (the screen at every key wait)
};

/// Runs build/bin/<program> in `dir` on dir/COMMON.BLK and the key script dir/keys.txt (the
/// script backend), a hand-over written to dir/next.txt, the printer into dir/printer.prn.
/// Returns the exit status, -1 when the program did not end by itself.
inline int runInstalled(const std::filesystem::path& dir, const std::string& program,
                        const RunFiles& files = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("KV_COMMON", (dir / "COMMON.BLK").c_str(), 1);
    setenv("KV_KEYS", (dir / "keys.txt").c_str(), 1);
    setenv("KV_NEXT", (dir / "next.txt").c_str(), 1);
    setenv("KV_PRINTER", (dir / "printer.prn").c_str(), 1);
    setenv("KV_CLOCK", files.clock.c_str(), 1);
    if (files.screen) setenv("KV_SCREEN", (dir / "screen.txt").c_str(), 1);
    const std::string path = std::string(KV_BIN_DIR) + "/" + program;
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The common block of a benchmark installation in `dir` as the main menu leaves it for a
/// program it starts: the data folder dir/data/, the accounting folder dir/acct/, the built
/// programs, store "001", white on blue, and the menu function `menuFunc`.
inline std::string installedCommonBlock(const std::filesystem::path& dir, float menuFunc = 0) {
  kv::CommonBlock c;
  c.MenuStarted = 2;
  c.MenuFunc = menuFunc;
  c.KeyExit = std::string("\0;", 2);
  c.DataPath = (dir / "data").string() + "/";
  c.AcctPath = (dir / "acct").string() + "/";
  c.ProgPath = std::string(KV_BIN_DIR) + "/";
  c.ColorFg = 7;
  c.ColorBg = 1;
  c.StoreNo = "001";
  c.OptionFlags = "     ";
  return c.serialize();
}

/// The timing loop of a batch benchmark: before each run `reset()` puts the installation back
/// outside the timing, then `run()` is timed; a run that returns false stops the benchmark with
/// `failure`.
template <class Reset, class Run>
void timeRuns(benchmark::State& state, Reset&& reset, Run&& run, const char* failure) {
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    state.ResumeTiming();
    if (!run()) {
      state.SkipWithError(failure);
      break;
    }
  }
}

}  // namespace kvbench
