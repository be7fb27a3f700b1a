#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"
#include "common/record_file.h"

namespace {

namespace fs = std::filesystem;

std::string makeTempDir() {
  char tmpl[] = "/tmp/kvbench.XXXXXX";
  return mkdtemp(tmpl);
}

// Every record of a 1,000-record file of 380-byte records (an inventory item file) read in
// order, the file opened once. With `afterAWait`, what was held is dropped before each pass, as
// a key wait drops it, so every pass reads the file again (in blocks), as a program's first does.
void readEveryRecord(benchmark::State& state, bool afterAWait) {
  std::string dir = makeTempDir();
  kv::RecordFile f;
  f.open(dir + "/KVDINVT.001", 380);
  for (long n = 1; n <= 1000; ++n) {
    std::fill(f.buffer().begin(), f.buffer().end(), static_cast<uint8_t>('A' + n % 26));
    f.write(n);
  }
  for (auto _ : state) {
    if (afterAWait) kv::dropHeldRecords();
    for (long n = 1; n <= 1000; ++n) {
      f.read(n);
      benchmark::DoNotOptimize(f.buffer().data());
    }
  }
  f.close();
  fs::remove_all(dir);
}
void BM_RecordFileRead1000(benchmark::State& state) {
  readEveryRecord(state, false);
}
BENCHMARK(BM_RecordFileRead1000)->Unit(benchmark::kMicrosecond);
void BM_RecordFileRead1000AfterAWait(benchmark::State& state) {
  readEveryRecord(state, true);
}
BENCHMARK(BM_RecordFileRead1000AfterAWait)->Unit(benchmark::kMicrosecond);

// A program started as the main menu starts it, up to its first screen (the probe waits for a
// key; the empty key script ends it there with status 3).
void BM_StartUpToFirstScreen(benchmark::State& state) {
  std::string dir = makeTempDir();
  kv::CommonBlock block;
  block.MenuStarted = 2;
  block.DataPath = dir + "/";  // the session lock goes here, not where the bench runs
  block.ColorFg = 7;
  block.ColorBg = 1;
  block.save(dir + "/COMMON.BLK");
  std::ofstream(dir + "/keys.txt").close();
  std::string bin = std::string(KV_BIN_DIR) + "/kvframe_probe";
  for (auto _ : state) {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("KV_COMMON", (dir + "/COMMON.BLK").c_str(), 1);
      setenv("KV_KEYS", (dir + "/keys.txt").c_str(), 1);
      setenv("KV_SCREEN", (dir + "/screen.txt").c_str(), 1);
      execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3) state.SkipWithError("probe did not run");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartUpToFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace
