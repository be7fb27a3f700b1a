#include "common/print_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "common/pdf_test_util.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::commandOutput;
using testing::pdfPages;
using testing::Raster;
using testing::renderPage;
using testing::TempDir;

TEST(PrintedSheets, OneSheetPerFormFeedAndTheGridOfTheLines) {
  struct Case {
    std::string bytes;
    size_t sheets;
  } cases[] = {
      {"", 0},
      {"A\r\n", 1},
      {"A\r\n\f", 1},          // the report's closing form feed starts no sheet
      {"A\r\n\f\x1b\x12", 1},  // nor do the codes sent after it
      {"A\fB", 2},
      {"\f\f\f", 3},         // blank sheets are ejected as a printer would
      {"\x07\x1b@\r\n", 1},  // a line feed alone is printed paper
  };
  for (const Case& c : cases) EXPECT_EQ(printedSheets(c.bytes).size(), c.sheets) << c.bytes;

  // Compressed print between code 15 and code 18, a tab, a carriage return that overstrikes.
  const auto sheets = printedSheets(
      "AB\x0f"
      "C\x12"
      "D\tE\rF\r\nG");
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(sheets[0].size(), 2u);
  const auto& l = sheets[0][0];
  ASSERT_EQ(l.size(), 6u);
  EXPECT_DOUBLE_EQ(l[2].x, 2 * kNormalPitch);
  EXPECT_DOUBLE_EQ(l[2].width, kCompressedPitch);
  EXPECT_DOUBLE_EQ(l[3].x, 2 * kNormalPitch + kCompressedPitch);
  EXPECT_DOUBLE_EQ(l[4].x, 8 * kNormalPitch);  // E after the tab, at column 9
  EXPECT_EQ(l[5].code, 'F');
  EXPECT_DOUBLE_EQ(l[5].x, 0);
  EXPECT_EQ(sheets[0][1][0].code, 'G');
}

TEST(PdfGeometry, PortraitLandscapeAndNarrowedToFit) {
  struct Case {
    std::string line;
    int lines;
    bool landscape;
    double scaleX;
  } cases[] = {
      {std::string(80, 'X'), 1, false, 1.0},
      {"\x0f" + std::string(132, 'X'), 1, false, 1.0},  // compressed 132 fits the portrait width
      {std::string(100, 'X'), 1, true, 1.0},
      {"\x0f" + std::string(240, 'X'), 1, true, 756 / (240 * kCompressedPitch)},
      {std::string(10000, 'X'), 1, true, 1.0 / 3},  // no narrower: the rest is cut at the margin
  };
  for (const Case& c : cases) {
    const PdfGeometry g = pdfGeometry(printedSheets(c.line + "\r\n"));
    EXPECT_EQ(g.landscape, c.landscape) << c.line.size();
    EXPECT_NEAR(g.scaleX, c.scaleX, 1e-9) << c.line.size();
    EXPECT_DOUBLE_EQ(g.linePitch, kLinePitch);
  }
  std::string tall;
  for (int i = 0; i < 126; ++i) tall += "line\r\n";
  EXPECT_DOUBLE_EQ(pdfGeometry(printedSheets(tall)).linePitch, (792 - 36) / 126.0);
}

TEST(PrinterStreamToPdf, PagesTextAndContinuousBoxLines) {
  TempDir dir;
  // A framed heading on page 1, a second page of compressed print.
  const std::string frame = "\xDA" + std::string(20, '\xC4') + "\xBF\r\n";
  const std::string report = frame + "\xB3 KVT DAILY REPORT   \xB3\r\n\xC0" +
                             std::string(20, '\xC4') + "\xD9\r\n" + "\xC4 \xC4\r\n\f" +
                             "\x0fSTORE 001 TOTALS\x12\r\n\f";
  const std::string pdf = dir.file("report.pdf");
  const PdfOutcome out = printerStreamToPdf(report, pdf);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.pages, 2);
  EXPECT_EQ(pdfPages(pdf), 2);
  const std::string text = commandOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("KVT DAILY REPORT"), std::string::npos) << text;
  EXPECT_NE(text.find("STORE 001 TOTALS"), std::string::npos) << text;

  // The top rule of the frame, from the corner's centre to the other corner's centre, has ink
  // in every pixel column; the two dashes of line 4 with a blank between have a gap.
  constexpr int kDpi = 288;
  const double px = kDpi / 72.0;
  const Raster r = renderPage(pdf, 1, kDpi);
  ASSERT_GT(r.width, 0);
  const PdfGeometry g = pdfGeometry(printedSheets(report));
  auto inkInColumn = [&](double xPt, int line) {
    const int cy = static_cast<int>((g.lineTop(line) + g.linePitch / 2) * px);
    int darkest = 255;
    for (int y = cy - 4; y <= cy + 4; ++y)
      darkest = std::min(darkest, r.at(static_cast<int>(xPt * px), y));
    return darkest < 128;
  };
  for (double x = g.cellLeft(kNormalPitch / 2); x < g.cellLeft(21.5 * kNormalPitch); x += 0.25)
    ASSERT_TRUE(inkInColumn(x, 0)) << "gap in the top rule at " << x << "pt";
  for (double x = g.cellLeft(kNormalPitch / 2); x < g.cellLeft(21.5 * kNormalPitch); x += 0.25)
    ASSERT_TRUE(inkInColumn(x, 2)) << "gap in the bottom rule at " << x << "pt";
  EXPECT_FALSE(inkInColumn(g.cellLeft(1.5 * kNormalPitch), 3));
  // The side of the frame runs down through the heading line.
  const int sideX = static_cast<int>(g.cellLeft(kNormalPitch / 2) * px);
  for (double y = g.lineTop(0) + g.linePitch / 2; y < g.lineTop(2) + g.linePitch / 2; y += 0.25) {
    int darkest = 255;
    for (int x = sideX - 4; x <= sideX + 4; ++x)
      darkest = std::min(darkest, r.at(x, static_cast<int>(y * px)));
    ASSERT_LT(darkest, 128) << "gap in the side at " << y << "pt";
  }
}

TEST(PrinterStreamToPdf, BadStreamsGiveAPdfOrAClearError) {
  TempDir dir;
  std::string binary;
  for (int round = 0; round < 40; ++round)
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  const PdfOutcome noise = printerStreamToPdf(binary, dir.file("noise.pdf"));
  ASSERT_TRUE(noise.ok) << noise.error;
  EXPECT_EQ(pdfPages(dir.file("noise.pdf")), noise.pages);

  const PdfOutcome longLine =
      printerStreamToPdf(std::string(10000, 'W') + "\r\n", dir.file("long.pdf"));
  ASSERT_TRUE(longLine.ok) << longLine.error;
  EXPECT_EQ(pdfPages(dir.file("long.pdf")), 1);

  const PdfOutcome storm = printerStreamToPdf(std::string(10000, '\f'), dir.file("storm.pdf"));
  EXPECT_FALSE(storm.ok);
  EXPECT_EQ(storm.error, "more than 2000 pages");
  EXPECT_FALSE(dir.has("storm.pdf"));

  const PdfOutcome empty = printerStreamToPdf("", dir.file("empty.pdf"));
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.error, "nothing was printed");

  const PdfOutcome nowhere = printerStreamToPdf("A\r\n", dir.file("no/such/dir/x.pdf"));
  EXPECT_FALSE(nowhere.ok);
  EXPECT_EQ(nowhere.error, "cannot write " + dir.file("no/such/dir/x.pdf"));
}

}  // namespace
}  // namespace kv
