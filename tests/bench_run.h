// Benchmark helper: one whole run of a program of the suite on an installation prepared in a
// directory, as the benchmarks of the batch runs time it.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace kvbench
