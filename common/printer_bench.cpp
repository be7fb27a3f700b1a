// The printer path alone: a report of 42,000 lines of 70 characters in pages of 60 (the size of
// the ledger transfer's 450-day report) printed line by line through the report writer, to a
// spool file and to a print command, and the same number of lines made from a format. The
// counter write_calls is the write system calls the printing made (the kernel's count for the
// thread), per report.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/printer.h"
#include "common/report.h"
#include "common/thread_io_test_util.h"

namespace {

namespace fs = std::filesystem;
using kv::writeCalls;

void printReport(benchmark::State& state, const std::string& destination) {
  char templ[] = "/tmp/kvbench-printer-XXXXXX";
  if (::mkdtemp(templ) == nullptr) std::abort();
  const fs::path dir = templ;
  const std::string target =
      destination.empty() ? (dir / "lpt1.prn").string() : destination;
  setenv("KV_PRINTER", target.c_str(), 1);
  const std::string line =
      "    100100 ACCOUNT 17                                    1234.56      0.00";
  long writes = 0;
  for (auto _ : state) {
    kv::Printer printer;
    kv::Report report(printer);
    const long before = writeCalls();
    for (int n = 0; n < 42000; ++n) {
      report.line(line);
      if (n % 60 == 59) report.formFeed();
    }
    report.end();
    writes += writeCalls() - before;
    state.PauseTiming();
    std::error_code ec;
    fs::remove(dir / "lpt1.prn", ec);
    fs::remove(dir / "lpt1.IDX", ec);
    state.ResumeTiming();
  }
  state.counters["write_calls"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
  unsetenv("KV_PRINTER");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Lines made from formats through the report writer, as the ledger transfer's account lines
// are: 42,000 of them in pages of 60, to a spool file. Every line is made where the printer
// holds its bytes.
void BM_Report42000FormatLinesToFile(benchmark::State& state) {
  char templ[] = "/tmp/kvbench-printer-XXXXXX";
  if (::mkdtemp(templ) == nullptr) std::abort();
  const fs::path dir = templ;
  setenv("KV_PRINTER", (dir / "lpt1.prn").c_str(), 1);
  for (auto _ : state) {
    kv::Printer printer;
    kv::Report report(printer);
    double amount = 1234.56;
    for (int n = 0; n < 42000; ++n) {
      report.lineUsing("########## \\               \\                       ######.## ######.##",
                       {100100 + n % 85, "ACCOUNT DESCRIPTION ", amount, 0.0});
      amount += 0.37;
      if (n % 60 == 59) report.formFeed();
    }
    report.end();
    state.PauseTiming();
    std::error_code ec;
    fs::remove(dir / "lpt1.prn", ec);
    fs::remove(dir / "lpt1.IDX", ec);
    state.ResumeTiming();
  }
  unsetenv("KV_PRINTER");
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_Report42000FormatLinesToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Report42000LinesToFile(benchmark::State& state) {
  printReport(state, "");
}
BENCHMARK(BM_Report42000LinesToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Report42000LinesToCommand(benchmark::State& state) {
  printReport(state, "|cat >/dev/null");
}
BENCHMARK(BM_Report42000LinesToCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
