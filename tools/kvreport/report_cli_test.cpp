// The three reports of kvreport on the hand-worked store of formats/cost_test_util.h: the
// printer's bytes against reviewed goldens, the CSV, and a wrong command line.
#include "tools/kvreport/report_cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/common_block.h"
#include "common/pdf_test_util.h"
#include "common/print_pdf.h"
#include "common/spool_index.h"
#include "formats/cost_test_util.h"
#include "tests/scenario.h"

namespace kv::cost {
namespace {

namespace fs = std::filesystem;

// The file's bytes unchanged, since printer output is compared byte for byte. A file that cannot
// be opened gives an empty string, which then fails the comparison that follows.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden file tests/golden/NAME, written anew with KV_UPDATE_GOLDENS set.
void expectGolden(const std::string& bytes, const std::string& name) {
  kvtest::expectGolden(bytes, "golden/" + name);
}

// Runs the command on the store that CostStore sets up. Each run saves a fresh COMMON.BLK for
// store 001 and adds --dir after the test's own arguments, so args[0] stays the report's name.
// Each run also names its printer file, which lets one test make several reports side by side.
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
  // A member, unlike `out`, so messages add up over the runs of one test and can be searched
  // afterwards or shown when a run fails.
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
  // Each report prints to a file with its golden's name, so one string finds both the output and
  // what it is compared with.
  for (const auto& c : cases) {
    ASSERT_EQ(run(c.args, c.golden), 0) << err.str();
    expectGolden(readAll(dir.file(c.golden)), c.golden);
    // Listed among the printed reports by program and store, not as bytes of unknown origin.
    const std::string index = readAll(spoolIndexPath(dir.file(c.golden)));
    // rfind with position 0 can match only at the very start, so this asks whether the index
    // begins with "0 ".
    EXPECT_EQ(index.rfind("0 ", 0), 0u) << index;
    EXPECT_NE(index.find(" KV0250 001 "), std::string::npos) << index;
  }
  // In the expected row, 230 less 200 is the 30 that follows, and 30 at 0.50 is 15.00.
  const std::string csv = readAll(dir.file("avt.csv"));
  EXPECT_NE(csv.find("1,\"CHICKEN\",\"MEAT\",PC,100.0000,200.0000,0.0000,10.0000,8.0000,60.0000,"
                     "230.0000,200.0000,0.5000,30.0000,15.00,15.00,11.00\r\n"),
            std::string::npos)
      << csv;
}

// Three refusals at three depths: "margins" fails the name check before the installation is read,
// counts 2 to 1 fail because `from` must be below `to`, and "January" is not ten characters long,
// so dayOf gives 0 and the usage status 2.
TEST_F(ReportCommand, AWrongCommandLineAndTooFewCountsSaySo) {
  EXPECT_EQ(run({"margins"}, "x.prn"), 2);
  EXPECT_EQ(run({"avt", "--from", "2", "--to", "1"}, "x.prn"), 1);
  EXPECT_NE(err.str().find("the food cost needs two closed full counts"), std::string::npos);
  EXPECT_EQ(run({"labor", "--from", "January"}, "x.prn"), 2);
}

// The food cost report as a PDF: its words read back, and its page (the bar chart of the
// variances drawn as filled cells) as the reviewed rendering, within a small tolerance.
TEST_F(ReportCommand, TheFoodCostPdfReadsBackAndLooksAsReviewed) {
  ASSERT_EQ(run({"avt"}, "avt.prn"), 0) << err.str();
  const std::string pdf = dir.file("avt.pdf");
  const PdfOutcome made = printerStreamToPdf(readAll(dir.file("avt.prn")), pdf);
  ASSERT_TRUE(made.ok) << made.error;
  // The closing "-" makes pdftotext write to standard output, where the words can be searched.
  const std::string text = kv::testing::commandOutput("pdftotext -layout '" + pdf + "' -");
  for (const char* words : {"ACTUAL AGAINST THEORETICAL FOOD COST", "THE LARGEST VARIANCES IN DOLLARS",
                            "CHICKEN", "ITEMS SOLD BUT NOT COUNTED"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  const kv::testing::Raster page = kv::testing::renderPage(pdf, 1, 40);
  ASSERT_GT(page.width, 0);
  const fs::path golden = fs::path(KV_SOURCE_DIR) / "tests" / "golden" / "kvreport_food_cost_page.pgm";
  // The header of a binary PGM picture: P5, width and height, then 255 as the brightest grey. One
  // byte per pixel follows.
  const std::string header = "P5\n" + std::to_string(page.width) + " " +
                             std::to_string(page.height) + "\n255\n";
  // With KV_UPDATE_GOLDENS set and not empty, the picture is written as the new golden and the
  // test ends without comparing.
  if (const char* u = std::getenv("KV_UPDATE_GOLDENS"); u && *u) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << header << page.pixels;
    return;
  }
  const std::string want = readAll(golden.string());
  // Must hold before the loop, which indexes `want` by the new page's pixels. A golden that cannot
  // be read is empty and stops here as well.
  ASSERT_EQ(want.size(), header.size() + page.pixels.size()) << "the page's size changed";
  // Counts pixels whose grey differs by more than 64. The casts matter where char is signed: white
  // (255) would read as -1, only 1 away from black instead of 255.
  long differing = 0;
  for (size_t i = 0; i < page.pixels.size(); ++i)
    differing += std::abs(static_cast<unsigned char>(page.pixels[i]) -
                          static_cast<unsigned char>(want[header.size() + i])) > 64;
  // Fewer than one pixel in 200 may differ: a page of 340 by 440 has 149,600 pixels, so 747 pass
  // and 748 fail.
  EXPECT_LT(differing, static_cast<long>(page.pixels.size() / 200)) << differing << " pixels differ";
}

}  // namespace
}  // namespace kv::cost
