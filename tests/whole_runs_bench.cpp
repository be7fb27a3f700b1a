// Every batch run of the suite on the largest installation (kvdemo --max) at a quarter, a half
// and the whole of its size, each run as the main menu starts it (script backend, printer to a
// file), beside the time `cat` takes to read the run's input files into /dev/null in the same
// iteration. The counters give the cat time, the ratio of the two, the bytes read and printed;
// the goal is a ratio under 3 and a run under 50 ms, and a cost that grows with the input, not
// faster.
//
// Each iteration starts from the installation as it was made: the files a run changed are put
// back (outside the timing) from a copy kept beside it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "formats/financial.h"
#include "tests/bench_run.h"
#include "tools/kvdemo/demo_installation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kClock = "2026-12-22 10:00:00";  // a Tuesday

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// The largest installation of one size, and a copy to put it back from.
class MaxInstallation {
 public:
  explicit MaxInstallation(int quarters) {
    char tmpl[] = "/tmp/kvbenchmax.XXXXXX";
    top_ = mkdtemp(tmpl);
    setenv("KV_CLOCK", kClock, 1);
    std::string why;
    // Made where it runs (the common block names its folders), then copied aside.
    if (!kv::demo::makeMaxInstallation(dir().string(), std::string(KV_BIN_DIR) + "/",
                                       kv::demo::MaxSize{quarters}, &why))
      std::abort();
    unsetenv("KV_CLOCK");
    fs::copy(dir(), top_ / "seed", fs::copy_options::recursive);
    stamp(dir(), top_ / "seed");
  }
  ~MaxInstallation() {
    std::error_code ec;
    fs::remove_all(top_, ec);
  }
  fs::path dir() const { return top_ / "run"; }

  /// Every file the last run added is removed, every file it changed copied back.
  void reset() {
    const fs::path seed = top_ / "seed", run = dir();
    std::vector<fs::path> extra;
    for (const auto& e : fs::recursive_directory_iterator(run)) {
      if (!e.is_regular_file()) continue;
      const fs::path rel = fs::relative(e.path(), run);
      std::error_code ec;
      const auto seedTime = fs::last_write_time(seed / rel, ec);
      if (ec) {
        extra.push_back(e.path());
      } else if (seedTime != e.last_write_time() || fs::file_size(seed / rel) != e.file_size()) {
        fs::copy_file(seed / rel, e.path(), fs::copy_options::overwrite_existing);
        fs::last_write_time(e.path(), seedTime);
      }
    }
    for (const fs::path& p : extra) fs::remove(p);
    for (const auto& e : fs::recursive_directory_iterator(seed)) {
      const fs::path rel = fs::relative(e.path(), seed);
      if (e.is_regular_file() && !fs::exists(run / rel)) {
        fs::copy_file(e.path(), run / rel);
        fs::last_write_time(run / rel, e.last_write_time());
      }
    }
  }

  /// The common block as made, with a menu function set.
  void setMenuFunc(float f) {
    kv::CommonBlock c;
    c.load((dir() / "COMMON.BLK").string());
    c.MenuFunc = f;
    c.save((dir() / "COMMON.BLK").string());
  }

  /// The first day of the daily financial file and today, as MMDDYY each.
  std::string financialRange() {
    const kv::Installation where{(dir() / "data").string() + "/", "", "001"};
    kv::FinancialFile file = kv::openFile<kv::FinancialDay>(where);
    const float first = file.read(1).dayNumber();
    file.close();
    return mmddyy(first) + mmddyy(kv::dates::dayNumber(2026, 12, 22));
  }

 private:
  static std::string mmddyy(float day) {
    const int year = kv::dates::yearOf(day), doy = kv::dates::dayOfYear(day);
    const int month = kv::dates::monthOf(doy, year);
    return kv::dates::zeroPadded(month, 2) +
           kv::dates::zeroPadded(kv::dates::dayOfMonth(doy, month, year), 2) +
           kv::dates::zeroPadded(kv::dates::twoDigitYear(year), 2);
  }
  // Copies keep the times of what they copy, so that a changed file shows.
  static void stamp(const fs::path& from, const fs::path& to) {
    for (const auto& e : fs::recursive_directory_iterator(from))
      if (e.is_regular_file())
        fs::last_write_time(to / fs::relative(e.path(), from), e.last_write_time());
  }
  fs::path top_;
};

MaxInstallation& installation(int quarters) {
  static std::map<int, std::unique_ptr<MaxInstallation>> made;
  auto& slot = made[quarters];
  if (!slot) slot = std::make_unique<MaxInstallation>(quarters);
  return *slot;
}

/// Seconds for `cat` of `files` (relative to `dir`) into /dev/null, the process included.
double catSeconds(const fs::path& dir, const std::vector<std::string>& files) {
  std::vector<std::string> paths;
  for (const std::string& f : files)
    if (fs::exists(dir / f)) paths.push_back((dir / f).string());
  std::vector<char*> argv{const_cast<char*>("cat")};
  for (std::string& p : paths) argv.push_back(p.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execvp("cat", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One step of a run: a program, its keys, the exit status it ends with.
struct Step {
  std::string program;
  std::function<std::string(MaxInstallation&)> keys;
  int status = 0;
};

/// A batch run: its steps (a program and the one it hands over to), the menu function the
/// main menu sets, and the files it reads.
struct BatchRun {
  std::string name;
  float menuFunc;
  std::vector<Step> steps;
  std::vector<std::string> inputs;
};

std::string fixed(const std::string& keys, MaxInstallation&) {
  return keys;
}

// Week 3 (the current week), then the day menu's "Week" line.
const std::string kWholeWeek = "<Down><Down><Enter><Down><Down><Down><Down><Down><Down><Down><Enter>";

const std::vector<BatchRun>& batchRuns() {
  using std::placeholders::_1;
  static const std::vector<BatchRun> runs = {
      {"KV0204_Order90Days",
       0,
       {{"KV0204", std::bind(fixed, "PYA<Enter>22<Enter>89<Enter>*<Enter><Enter><Enter>", _1)}},
       {"COMMON.BLK", "data/KVD010", "data/KVDVEND", "data/KVDEMP.001", "data/KVDPROJ.001",
        "data/KVDAVG.001", "data/KVDAYSTK.001", "data/KVDITEM.001", "data/KVDRECP.001",
        "data/KVDSRECP.001", "data/KVDBRECP.001", "data/KVDINVT.001"}},
      {"KV0205_WholeWeek",
       0,
       {{"KV0205", std::bind(fixed, kWholeWeek + "xxxxxxx", _1)}},
       {"COMMON.BLK", "data/KVD050", "data/KVD010", "data/KVDPROJ.001", "data/KVDAVG.001",
        "data/KVDEMP.001", "data/KVDFIXED.001", "data/KVDprep.001", "data/KVDINVT.001",
        "data/prtset1", "data/prtrset1"}},
      {"KV0211_LaborStandards",
       0,
       {{"KV0211", std::bind(fixed, "", _1)}},
       {"COMMON.BLK", "data/KVDITEM.001", "data/KVDRING.001", "labstd.001", "data/KVDEMP.001"}},
      {"KV0213_WholeWeek",
       0,
       {{"KV0213", std::bind(fixed, kWholeWeek, _1)}},
       {"COMMON.BLK", "data/KVD050", "data/KVDPROJ.001", "data/KVDAVG.001",
        "data/KVDFDAVG.001"}},
      {"KV0260_KV0261_LedgerPosting",
       1,
       {{"KV0260", [](MaxInstallation& m) { return m.financialRange(); }},
        {"KV0261", std::bind(fixed, "", _1)}},
       {"COMMON.BLK", "data/KVD050", "data/KVDFIN.001", "data/KVDDFINA.001", "acct/gld010.001",
        "acct/GLW000", "acct/GLD000.101", "acct/GLW100.T01", "acct/GLW101.T01"}},
      {"KV0262_PayablesReview",
       0,
       {{"KV0262", std::bind(fixed, "<Down><Enter>", _1), 3}},
       {"COMMON.BLK", "data/KVD050", "data/KVDINVO.001", "data/KVDVEND", "data/KVDapacc.001",
        "acct/APD010.001", "acct/gld010.001", "acct/apd005.001", "acct/APD020.001",
        "acct/apd100.001", "acct/apd110.001"}},
      {"KV0262_PayablesPosting",
       0,
       {{"KV0262", std::bind(fixed, "<Down><Down><Enter><F1>", _1)}},
       {"COMMON.BLK", "data/KVD050", "data/KVDINVO.001", "data/KVDVEND", "data/KVDapacc.001",
        "acct/APD010.001", "acct/gld010.001", "acct/apd005.001", "acct/APD020.001",
        "acct/apd100.001", "acct/apd110.001"}},
  };
  return runs;
}

void BM_WholeRun(benchmark::State& state, const BatchRun& run, int quarters) {
  MaxInstallation& inst = installation(quarters);
  double runTotal = 0, catTotal = 0;
  for (auto _ : state) {
    inst.reset();
    inst.setMenuFunc(run.menuFunc);
    const auto start = Clock::now();
    for (const Step& step : run.steps) {
      writeBytes(inst.dir() / "keys.txt", step.keys(inst));
      const int status = kvbench::runInstalled(inst.dir(), step.program, {.clock = kClock});
      if (status != step.status) {
        state.SkipWithError((step.program + " ended with status " + std::to_string(status)).c_str());
        return;
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cat = catSeconds(inst.dir(), run.inputs);
    state.SetIterationTime(seconds);
    runTotal += seconds;
    catTotal += cat;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cat_ms"] = catTotal / n * 1000;
  state.counters["ratio"] = catTotal > 0 ? runTotal / catTotal : 0;
  std::uintmax_t bytes = 0;
  for (const std::string& f : run.inputs) {
    std::error_code ec;
    const auto size = fs::file_size(inst.dir() / f, ec);
    if (!ec) bytes += size;
  }
  state.counters["input_KB"] = static_cast<double>(bytes) / 1024;
  std::error_code ec;
  const auto printed = fs::file_size(inst.dir() / "printer.prn", ec);
  state.counters["printed_KB"] = ec ? 0 : static_cast<double>(printed) / 1024;
}

const bool registered = [] {
  for (const BatchRun& run : batchRuns()) {
    for (int quarters : {1, 2, 4}) {
      auto* b = benchmark::RegisterBenchmark(
          ("BM_WholeRun/" + run.name + "/quarters:" + std::to_string(quarters)).c_str(),
          [&run, quarters](benchmark::State& s) { BM_WholeRun(s, run, quarters); });
      b->Unit(benchmark::kMillisecond)->UseManualTime();
      if (run.name == "KV0262_PayablesPosting") b->Iterations(1);
    }
  }
  return true;
}();

}  // namespace
