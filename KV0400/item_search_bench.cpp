// The item screen of a store with the full 999 items, as the main menu starts it: the time to
// the first screen alone, and with the search list opened (all 999 items read into the list),
// one key that takes an item and the item screen painted again. The difference of the two is
// what the manager waits for after pressing S and Enter.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"
#include "formats/inventory.h"
#include "tests/bench_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 999;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class Installation {
 public:
  Installation() {
    char templ[] = "/tmp/kvbench-XXXXXX";
    if (::mkdtemp(templ) == nullptr) std::abort();
    dir_ = templ;
    fs::create_directories(dir_ / "data");
    std::string items;
    for (int k = 1; k <= kItems; ++k) {
      kv::InventoryItem item = kv::newBlankItem();
      item.rec.setText(kv::item_field::Description, "ITEM NUMBER " + std::to_string(k));
      item.rec.setText(kv::item_field::VendorCode1, "MDC");
      item.rec.setNum(kv::item_field::PurchasePrice1, 10.5 + k);
      items.append(item.rec.bytes().begin(), item.rec.bytes().end());
    }
    writeFile(dir_ / "data" / "KVDINVT.001", items);

    kv::CommonBlock common;
    common.MenuStarted = 2;
    common.MenuFunc = 1;  // the item screen
    common.KeyExit = std::string("\0;", 2);
    common.DataPath = (dir_ / "data").string() + "/";
    common.ProgPath = std::string(KV_BIN_DIR) + "/";
    common.StoreNo = "001";
    common.StoreName = "  001-MAIN ST";
    common.OptionFlags = "     ";
    writeFile(dir_ / "COMMON.BLK", common.serialize());
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Runs KV0400 with the keys; true when the keys ran out at the next key wait (status 3).
  bool run(const std::string& keys) {
    writeFile(dir_ / "keys.txt", keys);
    const int status = kvbench::runInstalled(dir_, "KV0400", {.screen = true});
    return status == 3;
  }

 private:
  fs::path dir_;
};

void runWith(benchmark::State& state, const std::string& keys) {
  Installation inst;
  for (auto _ : state) {
    if (!inst.run(keys)) {
      state.SkipWithError("KV0400 did not stop at the item screen's command keys");
      break;
    }
  }
}

void BM_ItemScreen999(benchmark::State& state) {
  runWith(state, "");
}
BENCHMARK(BM_ItemScreen999)->Unit(benchmark::kMillisecond)->UseRealTime();

// S: the list of 999 items built and browsed; PgDn and Enter take item 11; the item shown.
void BM_ItemSearch999(benchmark::State& state) {
  runWith(state, "S<PgDn><Enter>");
}
BENCHMARK(BM_ItemSearch999)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
