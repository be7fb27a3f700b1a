// The sales import of a year of a busy store (about 300,000 checks and 1.2 million detail
// lines): the whole import, day by day as the nightly job does it, beside `wc -l` of the same
// files and beside a short Python script with the csv module that sums the same columns, in the
// same run, so that their ratios hold on any machine.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "KV0220/sales_import.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/save_set.h"
#include "formats/pos_mapping.h"
#include "formats/store_settings.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 364;  // a fiscal year of 52 weeks
constexpr int kChecksPerDay = 824;  // 299,936 checks
constexpr int kLinesPerCheck = 4;   // 1.2 million detail lines

// Writes whole cents as dollars with two decimals: 1174 gives 11.74, and a tax of 57 gives 0.57.
// It expects amounts of 0 or more, which is what the generator below makes.
std::string money(long cents) {
  char t[24];
  std::snprintf(t, sizeof t, "%ld.%02ld", cents / 100, cents % 100);
  return t;
}

// The year's exports and a mapping of its 40 menu items, made once for all the benchmarks.
struct Year {
  fs::path dir;
  float first = 0;
  Year() {
    // mkdtemp writes the folder's name over the X's, so this has to be an array of its own and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/kvbench-import.XXXXXX";
    dir = mkdtemp(tmpl);
    fs::create_directories(dir / "pos");
    // The fixed seed gives the same checks on every run, so timings of two runs are of the same
    // input.
    std::mt19937_64 draw(7);
    first = kv::dates::dayNumber(2026, 1, 2);
    // The receipt number runs on from day to day, so no two checks of the year share one.
    long receipt = 1;
    for (int d = 0; d < kDays; ++d) {
      const float day = first + static_cast<float>(d);
      const int y = kv::dates::yearOf(day), doy = kv::dates::dayOfYear(day);
      const int m = kv::dates::monthOf(doy, y), dd = kv::dates::dayOfMonth(doy, m, y);
      char date[16], slash[16];
      std::snprintf(date, sizeof date, "%02d%02d%04d", m, dd, y);
      std::snprintf(slash, sizeof slash, "%02d/%02d/%04d", m, dd, y);
      std::string sales = "Receipt Number,Closed,Service Type,Tax,Tip,Guests\r\n";
      std::string pays = "Receipt Number,Payment Type,Amount\r\n";
      std::string details = "Receipt Number,Menu Item,Quantity,Amount,Category\r\n";
      for (int c = 0; c < kChecksPerDay; ++c, ++receipt) {
        long items = 0;
        for (int k = 0; k < kLinesPerCheck; ++k) {
          const int item = static_cast<int>(draw() % 40);
          // Items 0 to 39 cost 1.99 to 11.74, in steps of 25 cents.
          const long cents = 199 + item * 25;
          items += cents;
          details += std::to_string(receipt) + ",MENU ITEM " + std::to_string(item) + ",1," +
                     money(cents) + "," + (item < 30 ? "Food" : "Beverage") + "\r\n";
        }
        // A tax of 7.25 % in whole cents with the fraction dropped: items of 1000 cents give 72.
        const long tax = items * 725 / 10000;
        // Close times run from 10:00 (minute 600) to 22:59 (minute 1379), so no check closes after
        // midnight.
        const int minute = 10 * 60 + static_cast<int>(draw() % (13 * 60));
        char at[8];
        std::snprintf(at, sizeof at, "%02d:%02d", minute / 60, minute % 60);
        sales += std::to_string(receipt) + "," + slash + " " + at + "," +
                 (draw() % 10 < 6 ? "Drive Thru" : "Dine In") + "," + money(tax) + ",0,1\r\n";
        // The one payment is the items plus the tax, and the tip is 0, so every check balances.
        pays += std::to_string(receipt) + "," + (draw() % 2 ? "Cash" : "Visa") + "," +
                money(items + tax) + "\r\n";
      }
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before the next one is begun.
      std::ofstream(dir / "pos" / ("Sales_1_" + std::string(date) + ".csv"), std::ios::binary) << sales;
      std::ofstream(dir / "pos" / ("SalesPayments_1_" + std::string(date) + ".csv"), std::ios::binary) << pays;
      std::ofstream(dir / "pos" / ("SalesDetails_1_" + std::string(date) + ".csv"), std::ios::binary) << details;
    }
    // The script takes Amount where a file has that column and otherwise Tax, which is what it
    // finds in the Sales files.
    std::ofstream(dir / "sum.py") <<
        "import csv, glob, sys\n"
        "total = 0.0\n"
        "for name in sorted(glob.glob(sys.argv[1] + '/*.csv')):\n"
        "    with open(name, newline='') as f:\n"
        "        r = csv.DictReader(f)\n"
        "        for row in r:\n"
        "            total += float(row.get('Amount') or row.get('Tax') or 0)\n"
        "print(total)\n";
  }
  // Takes away the exports, the script and also the data folder, which the import benchmark puts
  // under the same directory.
  ~Year() { fs::remove_all(dir); }
};

// The year is made at the first call and kept until the program ends. The benchmarks call this
// before their timed loop, so writing the files is not part of a timing.
Year& year() {
  static Year y;
  return y;
}

// A fresh data folder with the store's settings and mapping.
kv::Installation freshStore(const fs::path& data) {
  // What an earlier pass left is removed first, so that the import starts from a store without
  // history.
  fs::remove_all(data);
  fs::create_directories(data);
  const kv::Installation inst{data.string() + "/", "", "001"};
  kv::StoreSettings s;
  // The fiscal year starts on the date of the first export, January 2, 2026.
  s.fiscalYearStart = 20260102;
  kv::writeStoreSettings(inst, s);
  std::string mapping;
  std::vector<kv::MappingLine> lines;
  // Menu item i goes to one unit of sales item i + 1, since the mapping takes 0 as no item: MENU
  // ITEM 39 is sales item 40.
  for (int i = 0; i < 40; ++i) lines.push_back({'I', "MENU ITEM " + std::to_string(i), 0, false, "", {{i + 1, 1}}});
  lines.push_back({'P', "CASH", 1, false, "", {}});
  lines.push_back({'P', "VISA", 2, false, "", {}});
  lines.push_back({'C', "FOOD", 11, false, "", {}});
  lines.push_back({'C', "BEVERAGE", 12, false, "", {}});
  lines.push_back({'T', "TAX", 13, false, "", {}});
  lines.push_back({'G', "TIPS", 0, false, "", {}});
  lines.push_back({'S', "DRIVE THRU", 0, true, "", {}});
  lines.push_back({'S', "DINE IN", 0, false, "", {}});
  // The records are put end to end with nothing between them, hence the binary mode of the file.
  for (const kv::MappingLine& l : lines) {
    const kv::Record r = l.record();
    mapping.append(r.bytes().begin(), r.bytes().end());
  }
  std::ofstream(data / "KVDPOSM.001", std::ios::binary) << mapping;
  return inst;
}

void BM_SalesImportOfAYear(benchmark::State& state) {
  Year& y = year();
  for (auto _ : state) {
    // Making the data folder is left out of the time. Building the SalesImport, importing the days
    // and finishing the saves are in it.
    state.PauseTiming();
    const kv::Installation inst = freshStore(y.dir / "data");
    state.ResumeTiming();
    kv::SalesImport run(inst, (y.dir / "pos").string());
    for (const auto& [day, files] : run.days())
      if (const kv::DayResult r = run.importDay(day); !r.imported) state.SkipWithError(r.refusal.c_str());
    kv::finishSaves();
  }
  state.counters["days"] = kDays;
  state.counters["checks"] = static_cast<double>(kDays) * kChecksPerDay;
}
// One iteration is set by hand, or the library would choose the number of passes itself.
BENCHMARK(BM_SalesImportOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SalesImportBesideWcLines(benchmark::State& state) {
  Year& y = year();
  // The command goes through the shell, which expands the *.csv. As the work is done in a child
  // process, compare the elapsed time of the benchmarks: the CPU time is that of this process
  // only.
  const std::string cmd = "wc -l " + (y.dir / "pos").string() + "/*.csv > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("wc failed");
}
BENCHMARK(BM_SalesImportBesideWcLines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SalesImportBesidePythonCsv(benchmark::State& state) {
  Year& y = year();
  // Python is tried out before the timed loop, so a machine without it gets a skipped benchmark
  // and not a time.
  if (std::system("python3 -c 'import csv' 2>/dev/null") != 0) {
    state.SkipWithError("no python3");
    return;
  }
  const std::string cmd = "python3 " + (y.dir / "sum.py").string() + " " + (y.dir / "pos").string() + " > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("python failed");
}
BENCHMARK(BM_SalesImportBesidePythonCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
