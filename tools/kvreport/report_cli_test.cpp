// The three reports of kvreport on the hand-worked store of formats/cost_test_util.h: the
// printer's bytes against reviewed goldens, the CSV, and a wrong command line.
#include "tools/kvreport/report_cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/common_block.h"
#include "formats/cost_test_util.h"

namespace kv::cost {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void expectGolden(const std::string& bytes, const std::string& name) {
  const fs::path golden = fs::path(KV_SOURCE_DIR) / "tests" / "golden" / name;
  if (const char* u = std::getenv("KV_UPDATE_GOLDENS"); u && *u) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: KV_UPDATE_GOLDENS=1 writes it";
  EXPECT_EQ(bytes, readAll(golden.string())) << "differs from " << golden;
}

class ReportCommand : public testing::CostStore {
 protected:
  int run(std::vector<std::string> args, const std::string& printerFile) {
    CommonBlock cb;
    cb.MenuStarted = 2;
    cb.DataPath = dir.path() + "/";
    cb.AcctPath = dir.path() + "/";
    cb.StoreNo = "001";
    cb.save(dir.file("COMMON.BLK"));
    args.push_back("--dir");
    args.push_back(dir.path());
    kv::testing::ScopedEnv printer("KV_PRINTER", dir.file(printerFile));
    std::ostringstream out;
    const int status = runReportCommand(args, out, err);
    closeAllFiles();
    return status;
  }
  std::ostringstream err;
};

TEST_F(ReportCommand, TheThreeReportsPrintAsTheirGoldens) {
  const struct {
    std::vector<std::string> args;
    const char* golden;
  } cases[] = {
      {{"avt", "--csv", dir.file("avt.csv")}, "kvreport_food_cost.prn"},
      {{"accuracy", "--from", "2027-01-04", "--to", "2027-01-10"}, "kvreport_accuracy.prn"},
      {{"labor", "--from", "2027-01-04", "--to", "2027-01-10"}, "kvreport_labor.prn"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run(c.args, c.golden), 0) << err.str();
    expectGolden(readAll(dir.file(c.golden)), c.golden);
  }
  const std::string csv = readAll(dir.file("avt.csv"));
  EXPECT_NE(csv.find("1,\"CHICKEN\",\"MEAT\",PC,100.0000,200.0000,0.0000,10.0000,8.0000,60.0000,"
                     "230.0000,200.0000,0.5000,30.0000,15.00,15.00,11.00\r\n"),
            std::string::npos)
      << csv;
}

TEST_F(ReportCommand, AWrongCommandLineAndTooFewCountsSaySo) {
  EXPECT_EQ(run({"margins"}, "x.prn"), 2);
  EXPECT_EQ(run({"avt", "--from", "2", "--to", "1"}, "x.prn"), 1);
  EXPECT_NE(err.str().find("the food cost needs two closed full counts"), std::string::npos);
  EXPECT_EQ(run({"labor", "--from", "January"}, "x.prn"), 2);
}

}  // namespace
}  // namespace kv::cost
