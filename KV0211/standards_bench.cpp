// A whole labor standards calculation as the main menu starts it: 2,000 sales items with a
// product mix on every weekday and seconds at four stations, 62 days of register rings, the
// labor standards with a drive-through station. The built KV0211 is run to its hand-over, so
// the time includes the program's start, the product mix, the seven tables written to the
// labor tables file and the "tables" text.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/numbers.h"
#include "tests/bench_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 2000;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string mbf(float x) {
  uint8_t b[4];
  kv::encodeMbfSingle(x, b);
  return std::string(reinterpret_cast<char*>(b), 4);
}
std::string i16(int x) {
  uint8_t b[2];
  kv::encodeInt16(x, b);
  return std::string(reinterpret_cast<char*>(b), 2);
}
std::string dbl(double x) {
  uint8_t b[8];
  kv::encodeMbfDouble(x, b);
  return std::string(reinterpret_cast<char*>(b), 8);
}

class StandardsInstallation {
 public:
  StandardsInstallation() {
    char templ[] = "/tmp/kvbench-XXXXXX";
    if (::mkdtemp(templ) == nullptr) std::abort();
    dir_ = templ;
    fs::create_directories(dir_ / "data");

    std::string items;
    for (int i = 0; i < kItems; ++i) {
      std::string r(200, ' ');
      for (int d = 0; d < 7; ++d)
        r.replace(126 + 4 * d, 4, mbf(0.05f * static_cast<float>((i + d) % 9)));
      for (int k = 0; k < 4; ++k) r.replace(155 + 2 * k, 2, i16(3 + (i + k) % 12));
      items += r;
    }
    writeFile(dir_ / "data" / "KVDITEM.001", items);

    std::string rings;
    for (int n = 0; n < 62; ++n)
      for (int f = 1; f <= 32; ++f) rings += dbl(f == 4 ? 330 + n : f == 28 ? 200 : 0);
    writeFile(dir_ / "data" / "KVDRING.001", rings);

    const float standards[7][3] = {{1, 0, 0},  {0, 70, 1}, {1, 12, 1}, {0, 45, 1},
                                   {0, 32, 0}, {0, 0, 0},  {0, 0, 0}};
    std::string labstd;
    for (const auto& row : standards)
      for (float v : row) labstd += mbf(v);
    writeFile(dir_ / "labstd.001", labstd);

    common_ = kvbench::installedCommonBlock(dir_);
    writeFile(dir_ / "keys.txt", "");
  }
  ~StandardsInstallation() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void reset() { writeFile(dir_ / "COMMON.BLK", common_); }

  /// Runs KV0211 once; true when it handed control to the labor projection.
  bool run() {
    const int status = kvbench::runInstalled(dir_, "KV0211");
    std::ifstream next(dir_ / "next.txt");
    std::string target;
    std::getline(next, target);
    return status == 0 && target == "kv0205";
  }

 private:
  fs::path dir_;
  std::string common_;
};

void BM_LaborStandards2000Items(benchmark::State& state) {
  StandardsInstallation inst;
  kvbench::timeRuns(
      state, [&] { inst.reset(); }, [&] { return inst.run(); },
      "KV0211 did not hand over to the labor projection");
  state.counters["items_per_second"] =
      benchmark::Counter(kItems, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LaborStandards2000Items)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
