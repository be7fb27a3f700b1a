#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "formats/financial.h"
#include "formats/inventory.h"
#include "formats/layout_file.h"

namespace {

namespace fs = std::filesystem;

// A file of `count` records of `layout`, each with every number field set.
std::string makeFile(const kv::Layout& layout, long count) {
  char tmpl[] = "/tmp/kvbench.XXXXXX";
  std::string path = std::string(mkdtemp(tmpl)) + "/" + layout.baseName + "001";
  kv::LayoutFile file(layout);
  file.open(path);
  for (long n = 1; n <= count; ++n) {
    kv::Record rec(layout);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      kv::Enc e = layout.fields[i].enc;
      if (e == kv::Enc::MbfSingle || e == kv::Enc::MbfDouble || e == kv::Enc::Int16)
        rec.setNum(static_cast<int>(i), static_cast<double>(n % 97) + 0.25);
    }
    file.write(n, rec);
  }
  file.close();
  return path;
}

// Reading and decoding every record of a 999-item inventory file: the count blocks and the
// order fields of every item, as the order projection reads them.
void BM_ReadInventory999(benchmark::State& state) {
  const std::string path = makeFile(kv::inventoryItemLayout(), 999);
  kv::LayoutFile file(kv::inventoryItemLayout());
  for (auto _ : state) {
    file.open(path);
    double sum = 0;
    for (long n = 1; n <= 999; ++n) {
      kv::InventoryItem item(file.read(n));
      for (size_t i = 0; i < item.rec.layout().fields.size(); ++i)
        if (item.rec.layout().fields[i].enc == kv::Enc::MbfSingle)
          sum += item.rec.num(static_cast<int>(i));
    }
    file.close();
    benchmark::DoNotOptimize(sum);
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_ReadInventory999)->Unit(benchmark::kMillisecond);

// Reading and decoding every amount of a 450-day financial file.
void BM_ReadFinancial450(benchmark::State& state) {
  const std::string path = makeFile(kv::dailyFinancialLayout(), 450);
  kv::LayoutFile file(kv::dailyFinancialLayout());
  for (auto _ : state) {
    file.open(path);
    double sum = 0;
    for (long n = 1; n <= 450; ++n) {
      kv::FinancialDay day(file.read(n));
      for (int a = 1; a <= 85; ++a) sum += day.amount(a);
    }
    file.close();
    benchmark::DoNotOptimize(sum);
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_ReadFinancial450)->Unit(benchmark::kMillisecond);

}  // namespace
