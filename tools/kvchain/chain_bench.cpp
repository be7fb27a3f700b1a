// The chain roll-up's speed: a week of a simulated chain pushed into SQLite and into a
// PostgreSQL server of the benchmark's own, each beside the engine's own bulk load of the same
// rows from CSV files (the sqlite3 shell's .import, psql's \copy) in the same run; the read of
// the installations timed apart; the consolidated report over the whole chain. Each at 250,
// 500 and 1,000 stores, to show that both grow with the number of stores and no faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "tools/kvchain/chain_db.h"
#include "tools/kvchain/chain_push.h"
#include "tools/kvchain/chain_report.h"
#include "tools/kvchain/chain_schema.h"
#include "tools/kvchain/pg_test_util.h"
#include "tools/kvchain/store_figures.h"
#include "tools/kvdemo/demo_chain.h"

namespace {

namespace fs = std::filesystem;
using namespace kv::chain;

// The simulated chain of the largest size, made once; smaller runs take its first stores.
struct Chain {
  kv::testing::TempDir dir;
  std::vector<StoreFigures> figures;
  std::vector<std::string> ids;
  // The installations are made with the clock fixed by KV_CLOCK, so their dates don't depend on
  // the day of the run. The variable stays set for the rest of the process.
  Chain() {
    ::setenv("KV_CLOCK", "2027-01-05 10:00:00", 1);
    kv::demo::makeChainInstallations(dir.file("chain"), 1000, nullptr);
  }
  // Replaces whatever an earlier benchmark left, so afterwards figures and ids hold exactly
  // `stores` entries, index i - 1 belonging to store i. Every benchmark that pushes or writes CSV
  // files calls this first with its own size.
  void readAll(int stores) {
    figures.clear();
    ids.clear();
    for (int i = 1; i <= stores; ++i) {
      const InstallationStores inst =
          readInstallationStores(kv::demo::chainStoreFolder(dir.file("chain"), i));
      kv::Installation store = inst.inst;
      // Only the first store of each installation is used, and its number must be set before the
      // code, figures and id are derived from it.
      store.storeNo = inst.stores.at(0);
      figures.push_back(readStoreFigures(store, chainStoreCode(store)));
      ids.push_back(installationId(store));
      // Closed on each pass, so that files don't stay open from one installation to the next
      // through up to 1,000 of them.
      kv::closeAllFiles();
    }
  }
};

// Built on the first call and then shared by all the benchmarks; making the folders therefore
// falls to whichever asks first.
Chain& chain() {
  static Chain c;
  return c;
}

// One server for the whole process. Since data outlasts a benchmark, each user drops the public
// schema before filling it, and checks ok() before anything else.
kv::chain::testing::TempPostgres& postgres() {
  static kv::chain::testing::TempPostgres pg;
  return pg;
}

// Needs a readAll of at least `stores` beforehand, as the vectors are indexed without a check. The
// push time is a constant, so each round writes the same rows.
void pushAll(ChainDb& db, int stores) {
  for (int i = 0; i < stores; ++i)
    pushStore(db, chain().figures[static_cast<size_t>(i)], chain().ids[static_cast<size_t>(i)],
              "2027-01-05 10:00:00");
}

// The rows a first push writes, one CSV file per table, for the engines' own bulk loads.
std::vector<std::pair<std::string, std::string>> writeCsv(int stores, const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  const auto& tables = figureTables();
  // The index t picks both the table's name and its rows in KeyRows::tables, so the two must keep
  // the same order.
  for (size_t t = 0; t < tables.size(); ++t) {
    const std::string path = dir + "/" + tables[t].name + ".csv";
    std::ofstream f(path);
    for (int i = 0; i < stores; ++i)
      for (const KeyRows& k : chain().figures[static_cast<size_t>(i)].keys)
        for (const Row& r : k.tables[t]) {
          // The comma goes before every field but the first: three values a, b and c give "a,b,c".
          // No quoting is added here.
          for (size_t c = 0; c < r.size(); ++c) f << (c ? "," : "") << valueText(r[c]);
          f << "\n";
        }
    files.emplace_back(tables[t].name, path);
  }
  return files;
}

void BM_ChainReadInstallations(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) chain().readAll(n);
  state.counters["stores"] = n;
}
BENCHMARK(BM_ChainReadInstallations)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChainPushSqlite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  chain().readAll(n);
  kv::testing::TempDir tmp;
  int round = 0;
  for (auto _ : state) {
    // A new file each round (c1.db, c2.db, c3.db) makes every push a first push into an empty
    // database. Opening it and making the schema are timed too.
    auto db = openChainDb("sqlite:" + tmp.file("c" + std::to_string(++round) + ".db"));
    ensureSchema(*db);
    pushAll(*db, n);
  }
}
BENCHMARK(BM_ChainPushSqlite)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqliteShellImportSameRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  chain().readAll(n);
  kv::testing::TempDir tmp;
  const auto files = writeCsv(n, tmp.path());
  int round = 0;
  for (auto _ : state) {
    const std::string db = tmp.file("s" + std::to_string(++round) + ".db");
    openChainDb("sqlite:" + db).reset();
    { auto d = openChainDb("sqlite:" + db); ensureSchema(*d); }
    // One transaction spans the imports of all the tables.
    std::string script = ".mode csv\nBEGIN;\n";
    for (const auto& [table, path] : files) script += ".import " + path + " " + table + "\n";
    script += "COMMIT;\n";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the shell reads it.
    std::ofstream(tmp.file("import.sql")) << script;
    if (std::system(("sqlite3 " + db + " < " + tmp.file("import.sql")).c_str()) != 0)
      state.SkipWithError("sqlite3 .import failed");
  }
}
BENCHMARK(BM_SqliteShellImportSameRows)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChainPushPostgres(benchmark::State& state) {
  if (!postgres().ok()) return state.SkipWithError("no PostgreSQL server");
  const int n = static_cast<int>(state.range(0));
  chain().readAll(n);
  for (auto _ : state) {
    // Emptying the server is left out of the timing; making the schema and pushing are in it.
    state.PauseTiming();
    auto db = openChainDb(postgres().conninfo());
    db->exec("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public");
    state.ResumeTiming();
    ensureSchema(*db);
    pushAll(*db, n);
  }
}
BENCHMARK(BM_ChainPushPostgres)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PsqlCopySameRows(benchmark::State& state) {
  if (!postgres().ok()) return state.SkipWithError("no PostgreSQL server");
  const int n = static_cast<int>(state.range(0));
  chain().readAll(n);
  kv::testing::TempDir tmp;
  const auto files = writeCsv(n, tmp.path());
  std::string script = "BEGIN;\n";
  // Each \copy stands on its own line because psql ends such a command at the newline.
  for (const auto& [table, path] : files)
    script += "\\copy " + table + " FROM '" + path + "' WITH (FORMAT csv)\n";
  script += "COMMIT;\n";
  std::ofstream(tmp.file("copy.sql")) << script;
  const std::string conn = postgres().conninfo();
  for (auto _ : state) {
    state.PauseTiming();
    {
      // Schema and store lines are made with the timer stopped, leaving psql alone to be timed.
      // The inner block closes this connection before psql starts.
      auto db = openChainDb(conn);
      db->exec("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public");
      ensureSchema(*db);
      // The chain_store lines the figures refer to, as the push would have made them.
      std::vector<Row> stores;
      // Only the store code comes from the figures; the other columns are fillers.
      for (int i = 0; i < n; ++i)
        stores.push_back({chain().figures[static_cast<size_t>(i)].storeCode, "id", "001", "x",
                          "D", std::int64_t{1}, "now"});
      db->copyRows("chain_store",
                   {"store_code", "installation_id", "store_no", "store_name", "volume_measure",
                    "payroll_weekday", "last_push"},
                   stores);
    }
    state.ResumeTiming();
    if (std::system(("psql -q \"" + conn + "\" -f " + tmp.file("copy.sql") + " >/dev/null").c_str()) != 0)
      state.SkipWithError("psql \\copy failed");
  }
}
BENCHMARK(BM_PsqlCopySameRows)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The second argument picks the engine: 0 for SQLite, 1 for PostgreSQL. The database is filled
// once before the loop, so only reading the week and rendering it are timed.
void BM_ChainWeeklyReport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool pg = state.range(1) != 0;
  if (pg && !postgres().ok()) return state.SkipWithError("no PostgreSQL server");
  chain().readAll(n);
  kv::testing::TempDir tmp;
  const std::string dest = pg ? postgres().conninfo() : "sqlite:" + tmp.file("r.db");
  {
    auto db = openChainDb(dest);
    if (pg) db->exec("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public");
    ensureSchema(*db);
    pushAll(*db, n);
  }
  auto db = openChainDb(dest);
  size_t lines = 0;
  for (auto _ : state) {
    const ChainWeek w = readChainWeek(*db, "2027-01-04", Rank::kLabor);
    lines = w.stores.size();
    // Keeps the compiler from discarding the rendered page, which nothing else uses.
    benchmark::DoNotOptimize(chainWeekHtml(w));
  }
  state.counters["store_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ChainWeeklyReport)
    ->Args({250, 0})->Args({1000, 0})->Args({250, 1})->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
