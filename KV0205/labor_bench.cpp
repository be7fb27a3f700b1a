// The labor projection over the largest installation it is made for: four projection weeks,
// every hour of every day with sales, six work stations, tables A, B and C with 20 rows each,
// fixed and training hours on every day, 30 prep tasks over a 999-item inventory file. The
// whole program runs as the main menu starts it (script backend, printer to a file) for a
// whole week: the prep schedule, fourteen pages and the summary sheet twice. It is measured
// against what no run can do without: the program's start and exit, and reading and
// decoding the same input files once.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "formats/inventory.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/prep.h"
#include "formats/projection.h"
#include "tests/bench_run.h"

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string i16(int x) {
  uint8_t b[2];
  kv::encodeInt16(x, b);
  return std::string(reinterpret_cast<char*>(b), 2);
}

std::string mbf(float x) {
  uint8_t b[4];
  kv::encodeMbfSingle(x, b);
  return std::string(reinterpret_cast<char*>(b), 4);
}

std::string two(int v) {
  return std::string(v < 10 ? "0" : "") + std::to_string(v);
}

class LargeInstallation {
 public:
  explicit LargeInstallation(float menuFunc = 0) {
    char tmpl[] = "/tmp/kvbench205.XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ / "data");
    const fs::path data = dir_ / "data";

    std::string store(256, ' ');
    store.replace(0, 3, "001");
    store.replace(38, 7, "MAIN ST");
    store.replace(138, 2, "05");
    writeBytes(data / "KVD050", store);
    std::string company(256, ' ');
    company.replace(0, 10, "ACME FOODS");
    writeBytes(data / "KVD010", company);

    std::string proj, avg;
    for (int day = 0; day < 28; ++day) {
      std::string r(180, '\0');
      r.replace(0, 6, "07" + two(1 + day % 28) + "89");
      r.replace(14, 2, i16(12));
      proj += r;
      std::string a(256, '\0');
      for (int h = 1; h <= 24; ++h) {
        a.replace(6 * (h - 1), 4, mbf(40.0f + 9.5f * static_cast<float>((h * 7 + day) % 23)));
        a.replace(6 * (h - 1) + 4, 2, i16(4 + (h * 7 + day) % 23));
      }
      avg += a;
    }
    writeBytes(data / "KVDPROJ.001", proj);
    writeBytes(data / "KVDAVG.001", avg);

    std::string table(308, '\0');
    for (int r = 1; r <= 20; ++r) {
      table.replace(14 * (r - 1), 2, i16(2 * r));
      for (int k = 1; k <= 6; ++k) table.replace(14 * (r - 1) + 2 * k, 2, i16(1 + r / (k + 2)));
    }
    std::string defs(308, '\0');
    defs.replace(0, 2, i16(6));
    for (int k = 1; k <= 6; ++k)
      defs.replace(2 + 20 * (k - 1), 20,
                   ("STATION " + std::to_string(k) + "            ").substr(0, 20));
    defs.replace(122, 2, i16(11));
    defs.replace(124, 2, i16(16));
    defs.replace(126, 1, "T");
    defs.replace(127, 4, mbf(7.25f));
    defs.replace(131, 2, i16(22));
    defs.replace(133, 2, i16(24));
    writeBytes(data / "KVDEMP.001", table + table + defs + table);

    std::string hours;
    for (int rec = 1; rec <= 15; ++rec) {
      std::string r(800, '\0');
      for (int n = 1; n <= 20; ++n) r.replace(40 * (n - 1) + 12, 28, std::string(28, ' '));
      const int lines = rec <= 8 ? 5 : 3;
      for (int n = 1; n <= lines; ++n) {
        std::string l = i16((5 + 3 * n) % 24) + i16(15 * (n % 4)) + i16(1 + n % 3) + i16(15) +
                        mbf(static_cast<float>(1 + n % 2)) +
                        ("TASK " + std::to_string(n) + "                  ").substr(0, 18) +
                        std::string(10, ' ');
        r.replace(40 * (n - 1), 40, l);
      }
      hours += r;
    }
    writeBytes(data / "KVDFIXED.001", hours);

    std::string items;
    for (int i = 1; i <= 999; ++i) {
      std::string r(380, ' ');
      r.replace(75, 2, "LB");
      for (int d = 1; d <= 7; ++d)
        r.replace(340 + 4 * d, 4, mbf(0.5f + 0.1f * static_cast<float>(d)));
      items += r;
    }
    writeBytes(data / "KVDINVT.001", items);
    std::string prep;
    for (int t = 1; t <= 30; ++t) {
      std::string r(128, '\0');
      r.replace(0, 2, i16(t * 33));
      r.replace(2, 20, ("PREP TASK " + std::to_string(t) + "          ").substr(0, 20));
      r.replace(22, 2, i16(2 + t % 5));
      r.replace(24, 4, mbf(0.05f));
      prep += r;
    }
    writeBytes(data / "KVDprep.001", prep);

    kv::CommonBlock c;
    c.MenuStarted = 2;
    c.MenuFunc = menuFunc;
    c.KeyExit = std::string("\0;", 2);
    c.DataPath = data.string() + "/";
    c.ProgPath = std::string(KV_BIN_DIR) + "/";
    c.ColorFg = 7;
    c.ColorBg = 1;
    c.StoreNo = "001";
    c.PrinterCodes = "\x1BP\x0F\x12\x1BP";
    c.OptionFlags = "     ";
    common_ = c.serialize();
    // Week 1, "Week", then a key for each day whose fixed hours have no room for all 30
    // prep lines.
    writeBytes(dir_ / "keys.txt",
               "<Enter><Down><Down><Down><Down><Down><Down><Down><Enter>xxxxxxx");
  }
  ~LargeInstallation() { fs::remove_all(dir_); }

  const fs::path& dir() const { return dir_; }

  // One whole-week run; false when it did not end with the hand-over to the main menu.
  bool run() {
    writeBytes(dir_ / "COMMON.BLK", common_);
    fs::remove(dir_ / "printer.prn");
    const int status = kvbench::runInstalled(dir_, "KV0205");
    return status == 0;
  }

 private:
  fs::path dir_;
  std::string common_;
};

void BM_LaborProjectionWholeWeek(benchmark::State& state) {
  LargeInstallation inst;
  for (auto _ : state) {
    if (!inst.run()) {
      state.SkipWithError("the labor projection did not end with the hand-over");
      break;
    }
  }
}
BENCHMARK(BM_LaborProjectionWholeWeek)->Unit(benchmark::kMillisecond);

// The program's start and standard exit alone: a run already made (MenuFunc 999) looks the
// store up, reads the company name and hands back to the main menu. Every run pays this.
void BM_LaborProjectionStartAndExit(benchmark::State& state) {
  LargeInstallation inst(999);
  for (auto _ : state) {
    if (!inst.run()) {
      state.SkipWithError("the labor projection did not end with the hand-over");
      break;
    }
  }
}
BENCHMARK(BM_LaborProjectionStartAndExit)->Unit(benchmark::kMillisecond);

// Every input file of the run read and decoded once: what no run can do without.
void BM_LaborProjectionReadInputs(benchmark::State& state) {
  LargeInstallation inst;
  const kv::Installation where{(inst.dir() / "data").string() + "/", "", "001"};
  for (auto _ : state) {
    double sum = 0;
    kv::ProjectionFile proj = kv::openFile<kv::ProjectionDay>(where);
    for (long n = 1; n <= 28; ++n) sum += proj.read(n).mgr();
    proj.close();
    kv::AveragesFile avg = kv::openFile<kv::Averages>(where);
    for (long n = 1; n <= 28; ++n) sum += avg.read(n).dayDollarsSingle();
    avg.close();
    kv::LayoutFile labor = kv::openLayoutFile(kv::systemDefinitionsLayout(), where);
    sum += kv::readDefinitions(labor).crewRate();
    for (long n : {1L, 2L, 4L}) sum += kv::readLaborTable(labor, n).staff(20, 6);
    labor.close();
    kv::LayoutFile fixed = kv::openLayoutFile(kv::fixedHoursLayout(), where);
    for (long n = 1; n <= 15; ++n) sum += kv::readHoursRecord(fixed, n).laborWholePeople();
    fixed.close();
    kv::LayoutFile prep = kv::openLayoutFile(kv::prepTaskLayout(), where);
    for (long n = 1; n <= 30; ++n) sum += kv::PrepTask(prep.read(n)).batchHours();
    prep.close();
    kv::LayoutFile items = kv::openLayoutFile(kv::inventoryItemLayout(), where);
    for (long n = 1; n <= 999; ++n) sum += kv::InventoryItem(items.read(n)).prepUsage(1);
    items.close();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LaborProjectionReadInputs)->Unit(benchmark::kMillisecond);

}  // namespace
