// The cost and accuracy reports from the main menu end to end: KV0250's menu prints a report
// through the report tool beside it on the installation in use and says what it printed.
#include <gtest/gtest.h>

#include <string>

#include "formats/cost_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

class KV0250 : public kv::cost::testing::CostStore {};

TEST_F(KV0250, PrintsTheChosenReportAndSaysSoUnderTheMenu) {
  Scenario s;
  s.common.DataPath = dir.path() + "/";
  s.common.AcctPath = dir.path() + "/";
  EXPECT_EQ(s.run("KV0250", "<Enter><F1>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  expectScreen(ScreenShot(s.waitScreen(1)), "golden/kv0250_menu");
  expectScreen(ScreenShot(s.waitScreen(2)), "golden/kv0250_printed");
  EXPECT_NE(s.printer().find("ACTUAL AGAINST THEORETICAL FOOD COST   STORE 001 MAPLE AVENUE"),
            std::string::npos);
}

}  // namespace
}  // namespace kvtest
