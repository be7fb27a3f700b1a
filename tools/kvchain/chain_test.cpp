// The chain roll-up against both engines: an SQLite file and a real PostgreSQL server of the
// test's own (pg_test_util.h). The same pushes run against each: twice leaves the same rows,
// a changed figure replaces its key's rows only, a push stopped before its commit (the server
// gone) leaves the database as it was, a store code two installations claim is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "formats/projection.h"
#include "tools/kvchain/chain_cli.h"
#include "tools/kvchain/chain_db.h"
#include "tools/kvchain/chain_push.h"
#include "tools/kvchain/chain_schema.h"
#include "tools/kvchain/pg_test_util.h"
#include "tools/kvchain/store_figures.h"
#include "tools/kvdemo/demo_chain.h"

namespace kv::chain {
namespace {

namespace fs = std::filesystem;
using kv::testing::ScopedEnv;
using kv::testing::TempDir;

// Every row of every table of figures, in key order, as text: two databases hold the same
// figures when their dumps are equal.
std::string dump(ChainDb& db) {
  std::string out;
  for (const TableDef& t : figureTables()) {
    out += std::string("# ") + t.name + "\n";
    std::string cols;
    for (size_t c = 0; c < t.columns.size(); ++c) cols += (c ? ", " : "") + std::string(t.columns[c]);
    for (const Row& r : db.query("SELECT " + cols + " FROM " + t.name + " ORDER BY " + cols)) {
      for (const Value& v : r) out += valueText(v) + "|";
      out += "\n";
    }
  }
  for (const Row& r : db.query("SELECT store_code, kind, key_value, digest FROM pushed_key"
                               " ORDER BY store_code, kind, key_value"))
    out += valueText(r[0]) + "|" + valueText(r[1]) + "|" + valueText(r[2]) + "|" +
           valueText(r[3]) + "\n";
  return out;
}

struct Engine {
  const char* name;
  bool postgres;
};

class ChainPush : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam().postgres) {
      pg_ = std::make_unique<testing::TempPostgres>();
      ASSERT_TRUE(pg_->ok()) << "the test's PostgreSQL server did not start";
      dest_ = pg_->conninfo();
    } else {
      dest_ = "sqlite:" + tmp_.file("chain.db");
    }
    ASSERT_TRUE(demo::makeChainInstallations(chainDir(), 3, nullptr));
  }
  void TearDown() override { closeAllFiles(); }

  std::string chainDir() const { return tmp_.file("chain"); }
  std::string store(int i) const { return demo::chainStoreFolder(chainDir(), i); }
  int push(int i, std::string* errText = nullptr) {
    std::ostringstream out, err;
    const int status = pushInstallation(store(i), dest_, out, err);
    if (errText) *errText = err.str();
    return status;
  }
  std::unique_ptr<ChainDb> db() { return openChainDb(dest_); }

  ScopedEnv clock_{"KV_CLOCK", "2027-01-05 10:00:00"};
  TempDir tmp_;
  std::unique_ptr<testing::TempPostgres> pg_;
  std::string dest_;
};

TEST_P(ChainPush, TwiceLeavesTheSameRowsAndAChangedDayReplacesOnlyItsRows) {
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(push(i), 0);
  const std::string first = dump(*db());
  EXPECT_NE(first.find("S0002|2026-12-"), std::string::npos) << first.substr(0, 400);
  {
    auto d = db();
    // Three orders a store from the order log, three lines each, under the chain's item keys.
    EXPECT_EQ(valueNumber(d->query("SELECT COUNT(*) FROM purchase_order WHERE store_code = 'S0001'")
                              .at(0).at(0)),
              3);
    EXPECT_EQ(valueText(d->query("SELECT chain_item FROM order_line WHERE store_code = 'S0001'"
                                 " ORDER BY order_key, line_no").at(0).at(0)),
              "FDS:417725");
  }
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(push(i), 0);
  EXPECT_EQ(dump(*db()), first);

  // The manager raises one day's projection of store 2: that day's rows change, nothing else.
  {
    Installation inst{store(2) + "/data/", "", "001"};
    ProjectionFile f = openFile<ProjectionDay>(inst);
    ProjectionDay day = f.read(10);
    day.setProj(day.proj() + 500);
    f.write(10, day);
  }
  closeAllFiles();
  ASSERT_EQ(push(2), 0);
  const std::string after = dump(*db());
  EXPECT_NE(after, first);
  auto d = db();
  const auto changed = d->query(
      "SELECT business_day, projected_volume FROM day_projection WHERE store_code = 'S0002'"
      " ORDER BY business_day");
  ASSERT_EQ(changed.size(), 28u);
  // Only the one key's digest differs from the first push.
  std::istringstream a(first), b(after);
  std::string la, lb;
  int differing = 0;
  while (std::getline(a, la) && std::getline(b, lb))
    if (la != lb && la.find("|projection|") != std::string::npos) ++differing;
  EXPECT_EQ(differing, 1);
}

TEST_P(ChainPush, AStoreCodeThatAnotherInstallationPushesIsRefused) {
  ASSERT_EQ(push(1), 0);
  const std::string before = dump(*db());
  // A copy of store 1's installation, made elsewhere: same code, another installation.
  const std::string copy = tmp_.file("copy");
  fs::copy(store(1), copy, fs::copy_options::recursive);
  fs::remove(copy + "/data/KVCHAIN.ID");
  std::ofstream(copy + "/COMMON.BLK", std::ios::trunc)
      << "MenuStarted=2\nDataPath=" << copy << "/data/\nStoreNo=001\n";
  std::ostringstream out, err;
  EXPECT_EQ(pushInstallation(copy, dest_, out, err), 1);
  EXPECT_NE(err.str().find("store code S0001 is pushed by another installation"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(dump(*db()), before);
}

TEST_P(ChainPush, APushStoppedBeforeItsCommitLeavesTheDatabaseAsItWas) {
  ASSERT_EQ(push(1), 0);
  const std::string before = dump(*db());
  Installation inst{store(2) + "/data/", "", "001"};
  const StoreFigures figures = readStoreFigures(inst, "S0002");
  closeAllFiles();
  auto conn = db();
  auto stop = [this] {
    if (pg_) pg_->stop();  // the server goes away with the transaction open
    else throw DbError("killed");
  };
  EXPECT_THROW(pushStore(*conn, figures, "an-installation", "2027-01-05 10:00:00", stop),
               DbError);
  conn.reset();
  if (pg_) {
    ASSERT_TRUE(pg_->start());
  }
  EXPECT_EQ(dump(*db()), before);
  // The next push completes it.
  ASSERT_EQ(push(2), 0);
  EXPECT_NE(dump(*db()).find("S0002|"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChainPush,
                         ::testing::Values(Engine{"SQLite", false}, Engine{"PostgreSQL", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChainPostgres, AWrongPasswordAndAMissingDatabaseSayWhatIsWrongAndNeverShowThePassword) {
  testing::TempPostgres pg;
  ASSERT_TRUE(pg.ok());
  struct Case {
    std::string conninfo, expected;
  } cases[] = {
      {pg.conninfo() + " password=not-the-password", "password authentication failed"},
      {pg.conninfo("nosuchdb"), "database \"nosuchdb\" does not exist"},
  };
  for (const Case& c : cases) {
    try {
      openChainDb(c.conninfo);
      ADD_FAILURE() << "connected with " << c.expected;
    } catch (const DbError& e) {
      const std::string why = e.what();
      EXPECT_NE(why.find(c.expected), std::string::npos) << why;
      EXPECT_NE(why.find("cannot connect to the chain database postgresql database"),
                std::string::npos)
          << why;
      EXPECT_EQ(why.find("not-the-password"), std::string::npos) << why;
      EXPECT_EQ(why.find(testing::TempPostgres::kPassword), std::string::npos) << why;
    }
  }
}

TEST(ChainSchema, ADatabaseOfALaterVersionIsRefused) {
  TempDir tmp;
  auto db = openChainDb("sqlite:" + tmp.file("c.db"));
  ensureSchema(*db);
  EXPECT_EQ(schemaVersion(*db), kSchemaVersion);
  ensureSchema(*db);  // a second time changes nothing
  db->query("UPDATE schema_info SET value = '99' WHERE name = 'version'");
  try {
    ensureSchema(*db);
    ADD_FAILURE() << "a later schema was taken";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("schema version 99, newer than this kvchain's 1"),
              std::string::npos)
        << e.what();
  }
}

TEST(ChainWeekStart, IsTheStoresPayrollWeekdayOnOrBeforeTheDay) {
  // 2027-01-05 is a Tuesday (weekday index 5); 1 = Friday.
  const struct {
    int payroll;
    const char* start;
  } cases[] = {{1, "2027-01-01"}, {4, "2027-01-04"}, {5, "2027-01-05"}, {6, "2026-12-30"}};
  for (const auto& c : cases) EXPECT_EQ(weekStart("2027-01-05", c.payroll), c.start) << c.payroll;
}

// The main menu's push names the installation by its common block, the nightly job by its
// folder: both write the one chain file beside the folder.
TEST(ChainDefaultDestination, TheFolderAndItsCommonBlockGiveTheSameFileBesideTheFolder) {
  TempDir top;
  const std::string inst = top.file("store");
  fs::create_directories(inst);
  std::ofstream(inst + "/COMMON.BLK") << "x";
  const std::string expected = "sqlite:" + (fs::path(top.path()) / "KVCHAIN.DB").string();
  for (const std::string& dir : {inst, inst + "/", inst + "/COMMON.BLK"})
    EXPECT_EQ(defaultDestination(dir), expected) << dir;
}

}  // namespace
}  // namespace kv::chain
