// What a manager waits for after every key on the busiest screens: the time from a key taken to
// the next screen written out by the script backend (screen and attribute files, as a scripted
// run writes them), for the item list of 999 items with its running search, the daily averages
// of the projection update, the labor table editor and the main menu.
//
// Each run is a process of its own forked from the benchmark (fresh program state, as a start
// from the main menu gives), with a terminal that wraps the script backend and notes the clock
// whenever a screen has been written. The figures are the per-key p50, p99 and worst case over
// every iteration's keys (counters p50_ms, p99_ms, max_ms); the time column is a whole scripted
// session.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KV0206/projection_update.h"
#include "KV0210/table_setup.h"
#include "KV0400/inventory_maintenance.h"
#include "common/common_block.h"
#include "common/program.h"
#include "common/screen.h"
#include "common/terminal/script_terminal.h"
#include "outside/KV0000/main_menu.h"
#include "tests/latency_stats.h"
#include "tools/kvdemo/demo_installation.h"
#include "tools/kvdemo/max_installation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The script backend, with the moment every key wait has written its screen noted.
class TimedScript : public kv::Terminal {
 public:
  explicit TimedScript(const std::string& keys) : inner_(kv::parseKeyScript(keys)) {}
  std::vector<Clock::time_point> shown;  // one per key wait, after its screen was written

  std::string waitKey(const kv::ScreenImage& image) override {
    try {
      std::string key = inner_.waitKey(image);
      shown.push_back(Clock::now());
      return key;
    } catch (const kv::KeyScriptExhausted&) {
      shown.push_back(Clock::now());
      throw;
    }
  }
  std::string pollKey(const kv::ScreenImage& image) override { return inner_.pollKey(image); }
  void pause(const kv::ScreenImage& image, double s) override { inner_.pause(image, s); }
  void tone(int freq, double ticks) override { inner_.tone(freq, ticks); }
  void bell() override { inner_.bell(); }
  void show(const kv::ScreenImage& image) override { inner_.show(image); }
  void release(const kv::ScreenImage& image) override { inner_.release(image); }

 private:
  kv::ScriptTerminal inner_;
};

// The largest installation (kvdemo --max): store 001 with 999 items, four projection weeks,
// full labor tables.
class DemoStore {
 public:
  DemoStore() {
    char templ[] = "/tmp/kvbench-latency-XXXXXX";
    if (::mkdtemp(templ) == nullptr) std::abort();
    root_ = templ;
    dir_ = root_ / "demo";
    std::string why;
    ok_ = kv::demo::makeMaxInstallation(dir_.string(), KV_BIN_DIR, kv::demo::MaxSize{4}, &why);
    if (ok_) menuBlock_.load((dir_ / "COMMON.BLK").string());
  }
  ~DemoStore() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }

  /// The block the main menu hands a program of store 001, with `function` chosen.
  kv::CommonBlock programBlock(float function) const {
    kv::CommonBlock b = menuBlock_;
    b.MenuStarted = 2;
    b.MenuFunc = function;
    return b;
  }
  const kv::CommonBlock& menuBlock() const { return menuBlock_; }

  /// Runs the program made by `make` in a child process on `block` and the keys; returns the
  /// milliseconds from each key to the next screen written, or nothing when the run failed.
  std::vector<double> run(const kv::CommonBlock& block, const std::string& name,
                          const std::function<std::unique_ptr<kv::Program>()>& make,
                          const std::string& keys) {
    block.save((dir_ / "COMMON.BLK").string());
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(out[0]);
      if (::chdir(dir_.c_str()) != 0) _exit(126);
      setenv("KV_COMMON", (dir_ / "COMMON.BLK").c_str(), 1);
      setenv("KV_SCREEN", (dir_ / "screen.txt").c_str(), 1);
      setenv("KV_ATTR", (dir_ / "attr.txt").c_str(), 1);
      setenv("KV_NEXT", (dir_ / "next.txt").c_str(), 1);
      setenv("KV_PRINTER", (dir_ / "printer.prn").c_str(), 1);
      setenv("KV_CLOCK", "2026-12-22 10:00:00", 1);
      unsetenv("KV_SCREENS");
      unsetenv("KV_KEYS_DONE");
      unsetenv("KV_WAITS_DONE");
      auto terminal = std::make_unique<TimedScript>(keys);
      TimedScript& timed = *terminal;
      kv::screen().attach(std::move(terminal));
      std::unique_ptr<kv::Program> program = make();
      kv::runProgram(kv::ProgramInfo{name, "0"}, *program);
      std::vector<double> ms;
      for (size_t i = 1; i < timed.shown.size(); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(timed.shown[i] -
                                                               timed.shown[i - 1])
                         .count());
      const size_t bytes = ms.size() * sizeof(double);
      if (::write(out[1], ms.data(), bytes) != static_cast<ssize_t>(bytes)) _exit(1);
      _exit(0);
    }
    ::close(out[1]);
    std::vector<double> ms;
    double v;
    while (::read(out[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) ms.push_back(v);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return ms;
  }

 private:
  fs::path root_, dir_;
  bool ok_ = false;
  kv::CommonBlock menuBlock_;
};

template <class P>
std::function<std::unique_ptr<kv::Program>()> make() {
  return [] { return std::make_unique<P>(); };
}

std::string repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// Runs the session every iteration; the keys `skip` picks out (by their place in the script)
// are left out of the per-key figures and reported on their own as `name`_ms.
void session(benchmark::State& state, const kv::CommonBlock& (*block)(DemoStore&),
             const std::string& program,
             const std::function<std::unique_ptr<kv::Program>()>& factory,
             const std::string& keys, std::vector<std::pair<size_t, const char*>> apart = {}) {
  DemoStore store;
  if (!store.ok()) {
    state.SkipWithError("the largest installation could not be made");
    return;
  }
  const kv::CommonBlock b = block(store);
  kvbench::Latencies perKey;
  std::vector<kvbench::Latencies> single(apart.size());
  for (auto _ : state) {
    const std::vector<double> ms = store.run(b, program, factory, keys);
    if (ms.empty()) {
      state.SkipWithError("the scripted session did not end at its last key");
      return;
    }
    for (size_t i = 0; i < ms.size(); ++i) {
      auto it = std::find_if(apart.begin(), apart.end(), [&](auto& a) { return a.first == i; });
      if (it != apart.end())
        single[static_cast<size_t>(it - apart.begin())].add(ms[i]);
      else
        perKey.add(ms[i]);
    }
  }
  perKey.report(state);
  for (size_t k = 0; k < apart.size(); ++k)
    state.counters[std::string(apart[k].second) + "_ms"] = single[k].percentile(50);
}

// Store 001's block as the main menu hands it to a program with `F` chosen.
template <int F>
const kv::CommonBlock& blockFor(DemoStore& s) {
  static kv::CommonBlock b;
  b = s.programBlock(F);
  return b;
}
const kv::CommonBlock& menuBlock(DemoStore& s) {
  return s.menuBlock();
}

// KV0400, the item screen: S opens the list of 999 items (read once, apart), then lines and
// pages both ways, ? and a search text typed, Enter runs the search down the list to item 950
// (apart: the list scrolls line by line until it stands), Esc back to browsing and out.
void BM_KeyToScreen_ItemList999(benchmark::State& state) {
  const std::string keys = "S" + repeat("<Down>", 30) + repeat("<PgDn>", 20) +
                           repeat("<Up>", 10) + repeat("<PgUp>", 5) + "?950" +
                           "<Enter>" + repeat("<Down>", 10) + "<Esc><Esc>";
  const size_t searchKey = 1 + 30 + 20 + 10 + 5 + 1 + 3;
  session(state, blockFor<1>, "KV0400", make<kv::InventoryMaintenance>(), keys,
          {{0, "open_list"}, {searchKey, "running_search"}});
}
BENCHMARK(BM_KeyToScreen_ItemList999)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// KV0206, the daily averages of week 1's first day: the hourly totals stepped through field by
// field with new values typed, then the daily totals.
void BM_KeyToScreen_DailyAverages(benchmark::State& state) {
  const std::string keys =
      "<Enter>D1H" + repeat("12<Enter>3<Enter>", 12) + repeat("<Enter>", 24) + "<F1>" +
      "D" + repeat("<Enter>", 3) + "<F1>";
  session(state, blockFor<1>, "KV0206", make<kv::ProjectionUpdate>(), keys);
}
BENCHMARK(BM_KeyToScreen_DailyAverages)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// KV0206 the same, then the day left and saved (averages, projection and history on "Y"), and
// the second day's daily totals saved without the history.
void BM_KeyToScreen_DailyAveragesSaved(benchmark::State& state) {
  const std::string keys =
      "<Enter>D1H" + repeat("12<Enter>3<Enter>", 12) + repeat("<Enter>", 24) + "<F1>" +
      "D" + repeat("<Enter>", 3) + "<F1>Y" + "D2D" + repeat("<Enter>", 3) + "<F1>N";
  session(state, blockFor<1>, "KV0206", make<kv::ProjectionUpdate>(), keys);
}
BENCHMARK(BM_KeyToScreen_DailyAveragesSaved)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// KV0210, the labor table editor (table A): rows chosen and their cells typed.
void BM_KeyToScreen_LaborTable(benchmark::State& state) {
  std::string keys;
  for (int row = 1; row <= 15; ++row)
    keys += std::to_string(row) + "<Enter>" + std::to_string(row * 10) + "<Enter>1<Enter>2<Enter>";
  session(state, blockFor<5>, "KV0210", make<kv::LaborTableSetup>(), keys);
}
BENCHMARK(BM_KeyToScreen_LaborTable)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// KV0000, the main menu: the bar moved down and up through the programs.
void BM_KeyToScreen_MainMenu(benchmark::State& state) {
  const std::string keys = repeat("<Down>", 30) + repeat("<Up>", 30);
  session(state, menuBlock, "KV0000", make<kv::MainMenu>(), keys);
}
BENCHMARK(BM_KeyToScreen_MainMenu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
