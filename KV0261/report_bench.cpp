// The transfer posting over the largest transfer a store makes: 450 business days of 85
// accounts each, plus the totals. The whole program runs as the main menu starts it (script
// backend, printer to a file), in review mode (the report) and in posting mode (the report and
// the journal batch). Both should take well under a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/gl_transfer.h"
#include "tests/bench_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 450;
constexpr int kAccounts = 85;

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A transfer file in balance: 84 debit accounts and one credit account that takes their sum.
std::string bigTransfer() {
  std::string text;
  double totals[kAccounts] = {};
  for (int day = 0; day < kDays; ++day) {
    const int month = day / 28 % 12 + 1, dom = day % 28 + 1;
    const std::string date = (month < 10 ? "0" : "") + std::to_string(month) + "/" +
                             (dom < 10 ? "0" : "") + std::to_string(dom) + "/" +
                             (day < 336 ? "25" : "26");
    text += kv::transferHeaderLine(date, "001") + "\r\n";
    double debits = 0;
    for (int a = 0; a < kAccounts; ++a) {
      double amount;
      if (a < kAccounts - 1) {
        amount = kv::roundToCents(10 + a * 1.37 + day % 17);
        debits += amount;
      } else {
        amount = kv::roundToCents(debits);
      }
      totals[a] += amount;
      text +=
          kv::transferAccountLine("ACCOUNT " + std::to_string(a + 1), a < kAccounts - 1 ? "D" : "C",
                                  std::to_string(100000 + a * 100), amount) +
          "\r\n";
    }
  }
  text += kv::transferHeaderLine("Totals", "001") + "\r\n";
  for (int a = 0; a < kAccounts; ++a)
    text +=
        kv::transferAccountLine("ACCOUNT " + std::to_string(a + 1), a < kAccounts - 1 ? "D" : "C",
                                std::to_string(100000 + a * 100), totals[a]) +
        "\r\n";
  return text;
}

class Installation {
 public:
  explicit Installation(float menuFunc) {
    char tmpl[] = "/tmp/kvbench261.XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "acct");
    std::string store(256, ' ');
    store.replace(0, 3, "001");
    store.replace(7, 3, "005");
    writeBytes(dir_ / "data" / "KVD050", store);
    writeBytes(dir_ / "data" / "Transfer.001", bigTransfer());
    common_ = kvbench::installedCommonBlock(dir_, menuFunc);
    writeBytes(dir_ / "keys.txt", "");
  }
  ~Installation() { fs::remove_all(dir_); }

  /// The files a run changes, as before the first run.
  void reset() {
    writeBytes(dir_ / "COMMON.BLK", common_);
    fs::remove(dir_ / "printer.prn");
    // No batch waiting in the accounting package, so that every posting run goes through.
    std::string company(256, ' ');
    company[18] = '0';
    writeBytes(dir_ / "acct" / "GLW000", company);
  }

  // One run of the posting program; false when it did not end with the hand-over.
  bool run() {
    const int status = kvbench::runInstalled(dir_, "KV0261");
    return status == 0;
  }

 private:
  fs::path dir_;
  std::string common_;
};

void runPosting(benchmark::State& state, float menuFunc) {
  Installation install(menuFunc);
  kvbench::timeRuns(
      state, [&] { install.reset(); }, [&] { return install.run(); },
      "KV0261 did not end normally (is it built?)");
}

void BM_TransferReport_450Days85Accounts(benchmark::State& state) {
  runPosting(state, 0);
}
void BM_TransferPosting_450Days85Accounts(benchmark::State& state) {
  runPosting(state, 1);
}

BENCHMARK(BM_TransferReport_450Days85Accounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferPosting_450Days85Accounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
