// The cost and accuracy reports on the largest installation (999 inventory items, 2,000 sales
// items with recipes, 100 sub-recipes, 50 batch recipes) with 13 weeks of imported sales (every
// sales item sold every day) between two closed full counts of every item.
// BM_CostReportInputRead reads every record of the files the reports read, once, through their
// layouts; BM_FoodCostReport and BM_AccuracyLaborReports work the figures out and print them.
// The goal is each report in under three times the read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "common/dates.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/report.h"
#include "common/temp_dir_test_util.h"
#include "formats/cost_reports.h"
#include "formats/count_files.h"
#include "formats/inventory.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "formats/sales_actuals.h"
#include "tools/kvdemo/demo_installation.h"
#include "tools/kvdemo/max_installation.h"
#include "tools/kvreport/cost_print.h"

namespace {

// Thirteen weeks of seven days: dayAt(0) is 20260928 and dayAt(90) is 20261227, the day the second
// count closes.
constexpr int kDays = 91;
constexpr long kFirstDay = 20260928;  // the day after the first count; the second closes 12/27/26

// Writes the records as one run starting at record 1, in the file the installation has for this
// layout. readAllOf builds the name the same way, so it reads back exactly what was written here.
void writeAll(const kv::Layout& layout, const kv::Installation& inst,
              const std::vector<kv::Record>& recs) {
  kv::LayoutFile f(layout);
  f.open(kv::layoutFileName(layout, inst));
  f.writeRecords(1, recs);
  f.close();
}

// The day `n` days after September 28, 2026, as YYYYMMDD. Going through a day number lets month
// ends carry: n = 3 gives 20261001, where adding 3 to the written date would give 20260931.
long dayAt(int n) {
  const float d = kv::dates::dayNumber(2026, 9, 28) + static_cast<float>(n);
  const int y = kv::dates::yearOf(d), doy = kv::dates::dayOfYear(d);
  const int m = kv::dates::monthOf(doy, y);
  return y * 10000L + m * 100L + kv::dates::dayOfMonth(doy, m, y);
}

// The installation that the three benchmarks share. The constructor does the whole set-up: the
// clock is fixed before the demo installation is made, sales and counts are then written into it,
// and the printer is pointed at a file last. `inst` holds paths inside `dir`, so the two are kept
// in one object.
struct Largest {
  kv::testing::TempDir dir;
  kv::Installation inst;
  Largest() {
    ::setenv("KV_CLOCK", "2026-12-28 10:00:00", 1);
    kv::demo::MaxSize size;
    kv::demo::makeMaxInstallation(dir.file("max"), kv::demo::executableDirectory(), size, nullptr);
    inst = {dir.file("max") + "/data/", dir.file("max") + "/acct/", "001"};
    std::vector<kv::Record> days, sales, counts;
    for (int n = 0; n < kDays; ++n) {
      kv::ActualDay a;
      a.setDate(dayAt(n));
      a.setImported(true);
      // Twelve hours a day, 11 through 22, each with the same figures.
      for (int h = 11; h <= 22; ++h) a.setHour(h, 300, 32);
      days.push_back(a.rec);
      // 2,000 rows a day for 91 days make 182,000 records. The third value cycles from 1 to 7 with
      // the item number: item 1 gets 2, item 6 gets 7, item 7 gets 1.
      for (int j = 1; j <= 2000; ++j)
        sales.push_back(kv::actualItemSaleRecord({dayAt(n), j, static_cast<float>(j % 7 + 1), 4.5f}));
    }
    writeAll(kv::actualHoursLayout(), inst, days);
    writeAll(kv::actualItemSalesLayout(), inst, sales);
    for (int c = 1; c <= 2; ++c)
      for (long k = 1; k <= 999; ++k) {
        // Starts from 280 zero bytes, so a field not set below holds zeros and not leftover
        // memory.
        kv::Record r(kv::countHistoryLayout(), std::vector<uint8_t>(280, 0));
        namespace h = kv::history_field;
        r.setNum(h::CountNo, c);
        r.setText(h::CloseDate, c == 1 ? "09/27/26" : "12/27/26");
        r.setText(h::Kind, "F");
        r.setText(h::State, "C");
        r.setNum(h::ItemNo, static_cast<double>(k));
        r.setNum(h::Counted, 40);
        r.setNum(h::Begin, 50);
        r.setNum(h::Received, 900);
        counts.push_back(r);
      }
    writeAll(kv::countHistoryLayout(), inst, counts);
    kv::closeAllFiles();
    ::setenv("KV_PRINTER", dir.file("printer.prn").c_str(), 1);
  }
};

// Built on the first call and kept, so the set-up is paid once however often the library reruns a
// benchmark. Each benchmark calls this before its timed loop, which keeps the set-up out of the
// measured time.
Largest& largest() {
  static Largest l;
  return l;
}

// Record numbers start at 1, so the loop includes wholeRecords() itself. DoNotOptimize keeps the
// compiler from dropping reads whose results nothing uses.
void readAllOf(const kv::Layout& layout, const kv::Installation& inst) {
  kv::LayoutFile f(layout);
  f.open(kv::layoutFileName(layout, inst));
  for (long n = 1; n <= f.wholeRecords(); ++n) benchmark::DoNotOptimize(f.read(n));
  f.close();
}

void BM_CostReportInputRead(benchmark::State& state) {
  const kv::Installation& inst = largest().inst;
  for (auto _ : state) {
    for (const kv::Layout* l :
         {&kv::actualItemSalesLayout(), &kv::actualHoursLayout(), &kv::countHistoryLayout(),
          &kv::inventoryItemLayout(), &kv::salesItemLayout(), &kv::recipeLayout(),
          &kv::subRecipeLayout(), &kv::batchRecipeLayout(), &kv::weeklyProjectionLayout()})
      readAllOf(*l, inst);
    // Closing is inside the timed loop here and in both report benchmarks, so the read and the
    // reports are charged for it alike.
    kv::closeAllFiles();
  }
}
BENCHMARK(BM_CostReportInputRead)->Unit(benchmark::kMillisecond);

// Needs largest() first: it writes the counts numbered 1 and 2 that foodCost is given, and sets
// KV_PRINTER before printer() is called.
void BM_FoodCostReport(benchmark::State& state) {
  const kv::Installation& inst = largest().inst;
  for (auto _ : state) {
    const kv::cost::FoodCostPeriod p = kv::cost::foodCost(inst, 1, 2);
    kv::Report report(kv::printer());
    kv::cost::printFoodCost(report, {"001", "LARGEST"}, p);
    report.end();
    kv::closeAllFiles();
  }
}
BENCHMARK(BM_FoodCostReport)->Unit(benchmark::kMillisecond);

// The figures are worked out once and printed twice, so the time covers one calculation and two
// reports. The dates are the ones kvreport takes when no range is given.
void BM_AccuracyLaborReports(benchmark::State& state) {
  const kv::Installation& inst = largest().inst;
  for (auto _ : state) {
    const kv::cost::AccuracyWeeks w = kv::cost::accuracy(inst, 19840101, 20831231);
    kv::Report report(kv::printer());
    kv::cost::printAccuracy(report, {"001", "LARGEST"}, w);
    kv::cost::printLabor(report, {"001", "LARGEST"}, w);
    report.end();
    kv::closeAllFiles();
  }
}
BENCHMARK(BM_AccuracyLaborReports)->Unit(benchmark::kMillisecond);

}  // namespace
