// A whole ledger transfer extract run, as the main menu starts it: 450 business days with all
// 85 amounts transferred, every day written to the transfer file and marked in posting mode.
// The built KV0260 is run with a key script that types the range, so the time includes the
// program's start, the date searches, the extraction and the hand-over.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/financial.h"
#include "formats/gl_transfer.h"
#include "tests/bench_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr int kDays = 450;
constexpr int kAccounts = 85;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string mmddyy(year_month_day d) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u%02u%02d", unsigned(d.month()), unsigned(d.day()),
                int(d.year()) % 100);
  return text;
}

/// An installation with the store's daily financial file and transfer account definitions.
class Installation {
 public:
  Installation() {
    char templ[] = "/tmp/kvbench-XXXXXX";
    if (::mkdtemp(templ) == nullptr) std::abort();
    dir_ = templ;
    fs::create_directories(dir_ / "data");

    const year_month_day first{year(2025), month(10), day(1)};
    for (int r = 1; r <= kDays; ++r) {
      const year_month_day date{sys_days(first) + days(r - 1)};
      kv::FinancialDay d;
      d.setDate(int(date.year()), unsigned(date.month()), unsigned(date.day()));
      d.rec.setNum(kv::financial::kPeriod, unsigned(date.month()));
      d.rec.setText(kv::financial::kDayStatus, r == kDays ? "A" : " ");
      d.rec.setText(kv::financial::kTransferMark, " ");
      for (int i = 1; i <= kAccounts; ++i) d.setAmount(i, (r * 37 + i * 101) % 100000 / 7.0);
      financial_.append(d.rec.bytes().begin(), d.rec.bytes().end());
    }
    keys_ = mmddyy(first) + mmddyy(year_month_day{sys_days(first) + days(kDays - 1)});

    std::string defs;
    for (int r = 1; r <= kAccounts; ++r) {
      kv::Record rec(kv::transferAccountLayout());
      rec.setText(kv::transfer_accounts::kDescription, "AMOUNT " + std::to_string(r));
      rec.setText(kv::transfer_accounts::kTransferFlag, "Y");
      rec.setText(kv::transfer_accounts::kSide, r % 2 ? "D" : "C");
      rec.setText(kv::transfer_accounts::kAccount, std::to_string(1000 + r));
      defs.append(rec.bytes().begin(), rec.bytes().end());
    }
    writeFile(dir_ / "data" / "KVDDFINA.001", defs);
    writeFile(dir_ / "keys.txt", keys_);

    common_ = kvbench::installedCommonBlock(dir_, 1);  // posting: every day is marked as well
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Puts the files back as they were before a run (no day marked yet).
  void reset() {
    writeFile(dir_ / "data" / "KVDFIN.001", financial_);
    writeFile(dir_ / "COMMON.BLK", common_);
  }

  /// Runs KV0260 once; true when it handed control to the posting program.
  bool run() {
    const int status = kvbench::runInstalled(dir_, "KV0260", {.clock = "2026-12-24 10:00:00"});
    return status == 0;
  }

  double transferBytes() const {
    std::error_code ec;
    const uintmax_t size = fs::file_size(dir_ / "data" / "Transfer.001", ec);
    return ec ? 0 : static_cast<double>(size);
  }

 private:
  fs::path dir_;
  std::string financial_;
  std::string keys_;
  std::string common_;
};

void BM_TransferExtract450DaysOf85Accounts(benchmark::State& state) {
  Installation inst;
  kvbench::timeRuns(
      state, [&] { inst.reset(); }, [&] { return inst.run(); },
      "KV0260 did not hand over to the posting program");
  // 451 sections of a header and 85 account lines each.
  state.counters["transfer_bytes"] = inst.transferBytes();
  state.counters["days_per_second"] =
      benchmark::Counter(kDays, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TransferExtract450DaysOf85Accounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
