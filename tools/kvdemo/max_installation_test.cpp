// The largest installation: made from the same size and clock it is the same bytes, it holds
// what its size says, and every batch program runs its whole path on it (at a quarter of the
// size, to keep the tests quick; the benchmarks run all three sizes).
#include "tools/kvdemo/max_installation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "common/common_block.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/layout_file.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "tests/scenario.h"

namespace kv::demo {
namespace {

namespace fs = std::filesystem;
using kvtest::readFile;
using kvtest::Scenario;

/// Every file under `dir`, relative path -> bytes.
std::map<std::string, std::string> filesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = readFile(e.path());
  return files;
}

/// A scenario over a quarter-size largest installation made by kvdemo itself.
struct Quarter {
  Scenario s;
  fs::path top;
  Quarter() {
    top = s.dir;
    const fs::path dir = top / "max";
    const std::string make = "KV_CLOCK='" + s.clock + "' " + KV_BIN_DIR + "/kvdemo --max --scale 1/4 " +
                             dir.string() + " >/dev/null";
    EXPECT_EQ(std::system(make.c_str()), 0);
    s.dir = dir;  // the programs run in the installation's folder, beside its labor standards
    s.common.load((dir / "COMMON.BLK").string());
  }
  ~Quarter() { s.dir = top; }
  /// One more run with the block the last one handed over.
  int then(const std::string& program, const std::string& keys) {
    s.common = s.after;
    return s.run(program, keys);
  }
};

TEST(MaxInstallation, CountsOfEachSize) {
  struct Case {
    int quarters;
    MaxCounts want;
  } cases[] = {
      {4, {999, 2000, 100, 50, 30, 450, 10000, 100000}},
      {2, {499, 1000, 50, 25, 15, 225, 5000, 50000}},
      {1, {249, 500, 25, 12, 7, 112, 2500, 25000}},
  };
  for (const Case& c : cases) {
    const MaxCounts got = maxCounts(MaxSize{c.quarters});
    EXPECT_EQ(got.items, c.want.items) << c.quarters;
    EXPECT_EQ(got.salesItems, c.want.salesItems) << c.quarters;
    EXPECT_EQ(got.subRecipes, c.want.subRecipes) << c.quarters;
    EXPECT_EQ(got.batchRecipes, c.want.batchRecipes) << c.quarters;
    EXPECT_EQ(got.prepTasks, c.want.prepTasks) << c.quarters;
    EXPECT_EQ(got.tradingDays, c.want.tradingDays) << c.quarters;
    EXPECT_EQ(got.invoices, c.want.invoices) << c.quarters;
    EXPECT_EQ(got.transactions, c.want.transactions) << c.quarters;
  }
}

TEST(MaxInstallation, SameSizeAndClockSameBytesAndTheFilesHoldTheCounts) {
  Quarter a, b;
  auto first = filesUnder(a.s.dir), second = filesUnder(b.s.dir);
  // The common block names its own directory; everything else is the same bytes.
  EXPECT_EQ(first.erase("COMMON.BLK"), 1u);
  EXPECT_EQ(second.erase("COMMON.BLK"), 1u);
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name;

  const MaxCounts want = maxCounts(MaxSize{1});
  const struct {
    const char* file;
    long records;
    int length;
  } sizes[] = {
      {"data/KVDINVT.001", want.items, 380},      {"data/KVDITEM.001", want.salesItems, 200},
      {"data/KVDSRECP.001", want.subRecipes, 0},  {"data/KVDBRECP.001", want.batchRecipes, 0},
      {"data/KVDprep.001", want.prepTasks, 128},  {"data/KVDFIN.001", want.tradingDays + 28, 430},
      {"data/KVDINVO.001", want.invoices, 200},   {"data/KVDPROJ.001", 28, 180},
  };
  for (const auto& f : sizes) {
    const std::string& bytes = first[f.file];
    if (f.length > 0) {
      EXPECT_EQ(bytes.size(), static_cast<size_t>(f.records * f.length)) << f.file;
    } else {
      EXPECT_FALSE(bytes.empty()) << f.file;
    }
  }
  // Every sales item has its recipe, every inventory item of a recipe is on file and every
  // grown bought item quotes three vendors.
  const std::string sales = first["data/KVDITEM.001"];
  const kv::Record last(salesItemLayout(),
                        std::vector<uint8_t>(sales.end() - 200, sales.end()));
  EXPECT_GT(last.num(sales_field::RecipeRecord), 400);
  const std::string items = first["data/KVDINVT.001"];
  const kv::Record item(inventoryItemLayout(),
                        std::vector<uint8_t>(items.end() - 2 * 380, items.end() - 380));
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_NE(item.text(item_field::VendorCode1 + slot), "   ") << slot;
}

// Each batch program's whole path on the installation: the order of 90 days, the labor
// projection and control forms of a whole week, the labor standards, the ledger transfer of
// every trading day and the payables review of every invoice.
TEST(MaxInstallation, EveryBatchProgramRunsItsWholePath) {
  Quarter q;
  Scenario& s = q.s;
  const std::string week =
      "<Down><Down><Enter><Down><Down><Down><Down><Down><Down><Down><Enter>";

  const CommonBlock made = s.common;
  ASSERT_EQ(s.run("KV0204", "PYA<Enter>22<Enter>89<Enter>*<Enter><Enter><Enter>"), 0)
      << s.stderrText();
  EXPECT_EQ(s.next(), "kv0502");
  s.common = s.after;
  s.common.ReviewStatus = "ORDER REVIEWED";
  ASSERT_EQ(s.run("KV0204", "<Down><Enter>"), 0) << s.stderrText();
  EXPECT_NE(s.printer().find("TOTAL EXTENDED COST OF THIS ORDER"), std::string::npos);
  EXPECT_EQ(s.printer().find("Skipped:"), std::string::npos) << s.printer();
  s.common = made;

  ASSERT_EQ(s.run("KV0205", week + "xxxxxxx"), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "KV0000");

  ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "kv0205");

  ASSERT_EQ(s.run("KV0213", week), 0) << s.stderrText();

  // Every trading day, the first (112 days back) to today.
  fs::remove(s.dir / "printer.prn");
  s.common.MenuFunc = 1;  // posting
  ASSERT_EQ(s.run("KV0260", "090126122226"), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "kv0261");
  ASSERT_EQ(q.then("KV0261", ""), 0) << s.stderrText();
  EXPECT_NE(s.printer().find("KVT Transfer for 09/01/26\r\n"), std::string::npos);
  EXPECT_NE(s.printer().find("KVT Transfer for 12/22/26\r\n"), std::string::npos);
  EXPECT_EQ(s.printer().find("KVT Transfer for 08/31/26"), std::string::npos);

  s.common = made;
  ASSERT_EQ(s.run("KV0262", "<Down><Enter>"), 3) << s.stderrText();
  EXPECT_NE(s.printer().find("3002500"), std::string::npos) << "the last invoice reviewed";
}

}  // namespace
}  // namespace kv::demo
