// The chain push from the main menu end to end: KV0270 runs the chain tool beside it on the
// installation of its common block, shows the bar and each store's line, and goes back to the
// main menu at a key; the chain database then holds the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "tests/scenario.h"
#include "tools/kvchain/chain_db.h"
#include "tools/kvdemo/demo_chain.h"

namespace kvtest {
namespace {

TEST(KV0270, PushesTheInstallationInUseWithItsBarAndGoesBackToTheMainMenu) {
  kv::testing::ScopedEnv clock("KV_CLOCK", "2027-01-05 10:00:00");
  Scenario s;
  s.clock = "2027-01-05 10:00:00";
  const std::string chain = (s.dir / "chain").string();
  ASSERT_TRUE(kv::demo::makeChainInstallations(chain, 1, nullptr));
  kv::closeAllFiles();
  s.common.DataPath = kv::demo::chainStoreFolder(chain, 1) + "/data/";
  const std::string db = (s.dir / "chain.db").string();
  EXPECT_EQ(s.run("KV0270", "x", {{"KV_CHAIN", "sqlite:" + db}}), 0);
  EXPECT_EQ(s.next(), "KV0000");
  expectScreen(ScreenShot(s.waitScreen(1)), "golden/kv0270_pushed");
  auto conn = kv::chain::openChainDb("sqlite:" + db);
  EXPECT_EQ(kv::chain::valueText(conn->query("SELECT store_code FROM chain_store").at(0).at(0)),
            "S0001");

  // A store without its chain store code is named, and nothing is pushed for it.
  std::filesystem::remove(s.data("KVDSET.001"));
  s.common.DataPath = (s.dir / "data").string() + "/";
  std::filesystem::copy(kv::demo::chainStoreFolder(chain, 1) + "/data/KVD050", s.data("KVD050"));
  EXPECT_EQ(s.run("KV0270", "x", {{"KV_CHAIN", "sqlite:" + db}}), 0);
  expectScreen(ScreenShot(s.waitScreen(1)), "golden/kv0270_no_store_code");
}

}  // namespace
}  // namespace kvtest
