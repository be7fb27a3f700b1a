// Rates of the record manager on a vendor file of 10,000 records (640 bytes, four keys as the
// payables vendor file declares them): "get =" by vendor code, "get next" through the file,
// "add" as its own committed transaction and "add" inside an open one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/btrieve.h"

namespace {

constexpr int kRecords = 10000;

std::string vendorCode(int i) {
  char code[16];
  std::snprintf(code, sizeof code, "V%06d", i);
  return code;
}

std::string vendorRecord(int i) {
  std::string r(640, ' ');
  r.replace(0, 7, vendorCode(i));
  char name[40];
  std::snprintf(name, sizeof name, "VENDOR NAME %05d", i % 997);  // names repeat: duplicates
  r.replace(7, std::string(name).size(), name);
  r.replace(164, 5, std::to_string(10000 + i % 50));
  r.replace(336, 5, std::to_string(20000 + i % 7));
  r[381] = 'A';
  return r;
}

/// One vendor file for the whole benchmark run, in a temporary directory removed at exit.
class VendorFile {
 public:
  VendorFile() {
    char templ[] = "/tmp/kvbench-XXXXXX";
    if (::mkdtemp(templ) == nullptr) std::abort();
    dir_ = templ;
    slots_ = std::make_unique<kv::Btrieve>(manager_);
    kv::BtrieveSlot& s = slots_->slot(1);
    s.fileName = dir_ + "/APD010.001";
    s.recordLength = 640;
    s.keys = {{1, 7, ' ', 'U'}, {8, 30, ' ', 'D'}, {165, 10, ' ', 'D'}, {337, 10, ' ', 'D'}};
    slots_->setCurrent(1);
    if (slots_->call("open") != 0) std::abort();
    // The first load in one transaction: 10,000 separate commits would only measure the disk.
    if (slots_->call("begin") != 0) std::abort();
    for (int i = 0; i < kRecords; ++i) {
      s.record = vendorRecord((i * 7919) % kRecords);  // not in key order
      if (slots_->call("add") != 0) std::abort();
    }
    if (slots_->call("end") != 0) std::abort();
  }
  ~VendorFile() {
    slots_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  kv::Btrieve& slots() { return *slots_; }
  kv::bt::RecordManager& manager() { return manager_; }

 private:
  std::string dir_;
  kv::bt::RecordManager manager_;
  std::unique_ptr<kv::Btrieve> slots_;
};

VendorFile& vendors() {
  static VendorFile file;
  return file;
}

void BM_GetEqual(benchmark::State& state) {
  kv::Btrieve& b = vendors().slots();
  b.setCurrent(1);
  int i = 0;
  for (auto _ : state) {
    std::string key = vendorCode((i++ * 4099) % kRecords);
    if (b.call("get =", 1, key) != 0) state.SkipWithError("vendor not found");
    benchmark::DoNotOptimize(b.currentSlot().record.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetEqual);

void BM_GetEqualNotFound(benchmark::State& state) {
  kv::Btrieve& b = vendors().slots();
  b.setCurrent(1);
  int i = 0;
  for (auto _ : state) {
    std::string key = "X" + vendorCode(i++).substr(1);
    if (b.call("get =", 1, key) != 4) state.SkipWithError("unexpected status");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetEqualNotFound);

void BM_GetNext(benchmark::State& state) {
  kv::Btrieve& b = vendors().slots();
  b.setCurrent(1);
  std::string key = "0000000";
  if (b.call("get >=", 1, key) != 0) state.SkipWithError("empty file");
  for (auto _ : state) {
    if (b.call("get next", 1, key) != 0) {
      key = "0000000";
      b.call("get >=", 1, key);
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetNext);

void BM_Add(benchmark::State& state) {
  kv::Btrieve& b = vendors().slots();
  b.setCurrent(1);
  static int next = kRecords;
  for (auto _ : state) {
    b.currentSlot().record = vendorRecord(next++);
    if (b.call("add") != 0) state.SkipWithError("add refused");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Add)->Unit(benchmark::kMicrosecond)->UseRealTime();

// "add" inside one open transaction, as the payables posting adds its groups: the record
// manager's own cost per record, without a commit's syncs (the commit comes after the timing).
void BM_AddInTransaction(benchmark::State& state) {
  kv::Btrieve& b = vendors().slots();
  b.setCurrent(1);
  static int next = 2 * kRecords;
  if (b.call("begin") != 0) state.SkipWithError("begin refused");
  for (auto _ : state) {
    b.currentSlot().record = vendorRecord(next++);
    if (b.call("add") != 0) state.SkipWithError("add refused");
  }
  if (b.call("end") != 0) state.SkipWithError("end refused");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddInTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
