// Every report of the suite as the manager gets it in a PDF: each printed from a demo
// installation the way the manager prints it, then drawn. The PDF has one page per form feed,
// its text reads back the report's lines, and a frame or rule of the report is one continuous
// line on the rendered page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/pdf_test_util.h"
#include "common/print_pdf.h"
#include "outside/KV0000/spool_viewer.h"
#include "tests/report_runs.h"
#include "tests/scenario.h"

namespace {

namespace fs = std::filesystem;
using kv::testing::commandOutput;
using kv::testing::Raster;
using kv::testing::renderPage;
using kvtest::Scenario;

// Runs of blanks as one blank, so that the text a PDF reader gives back compares with the
// printed line whatever spacing it chose between the columns.
std::string collapsed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The plain-text words of a printed line: code page 437 graphics and controls left out.
std::string words(const std::string& line) {
  std::string out;
  for (const char c : line)
    out +=
        (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) ? c : ' ';
  return collapsed(out);
}

bool isRule(unsigned char c) {
  return c == 0xC4 || c == 0xCD;  // the single and the double horizontal line
}

// Checks the drawing of one report's printer bytes; sets `ruleChecked` when the report has a
// rule of box characters and it was found continuous.
void expectDrawnAsPrinted(const std::string& name, const std::string& bytes, const fs::path& dir,
                          bool* ruleChecked = nullptr) {
  ASSERT_FALSE(bytes.empty()) << name << " printed nothing";
  const std::string pdf = (dir / (name + ".pdf")).string();
  const kv::PdfOutcome out = kv::printerStreamToPdf(bytes, pdf);
  ASSERT_TRUE(out.ok) << name << ": " << out.error;

  // A page per form feed, and one for the lines after the last form feed (a report that ends
  // without one leaves its last page in the printer until the next report ejects it).
  size_t pages = 0;
  for (const char c : bytes) pages += c == '\f';
  const size_t last = bytes.find_last_of('\f');
  if (last == std::string::npos || bytes.find_first_of("\n", last) != std::string::npos) ++pages;
  const std::string info = commandOutput("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << name << "\n" << info;
  EXPECT_EQ(std::stoul(info.substr(at + 6)), pages) << name;
  EXPECT_EQ(out.pages, static_cast<int>(pages)) << name;

  // The report's lines read back from the PDF.
  const std::string text = collapsed(commandOutput("pdftotext -layout '" + pdf + "' -"));
  int checked = 0;
  for (const std::string& line : kv::spoolLines(bytes)) {
    const std::string w = words(line);
    if (w.size() < 8 || w == " ") continue;
    std::string trimmed = w;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    EXPECT_NE(text.find(trimmed), std::string::npos) << name << ": the line \"" << trimmed << "\"";
    if (++checked == 40) break;
  }
  EXPECT_GT(checked, 0) << name;

  // The longest rule of the first sheet that has one is continuous ink from end to end.
  const auto sheets = kv::printedSheets(bytes);
  const kv::PdfGeometry g = kv::pdfGeometry(sheets);
  for (size_t page = 0; page < sheets.size(); ++page) {
    int bestLine = -1;
    size_t bestFirst = 0, bestCount = 0;
    for (size_t l = 0; l < sheets[page].size(); ++l) {
      const auto& cells = sheets[page][l];
      for (size_t i = 0; i < cells.size();) {
        size_t j = i;
        while (j < cells.size() && isRule(cells[j].code) &&
               (j == i || cells[j].x == cells[j - 1].x + cells[j - 1].width))
          ++j;
        if (j - i > bestCount) bestLine = static_cast<int>(l), bestFirst = i, bestCount = j - i;
        i = j > i ? j : i + 1;
      }
    }
    if (bestCount < 10) continue;
    constexpr int kDpi = 200;
    const double px = kDpi / 72.0;
    const Raster r = renderPage(pdf, static_cast<int>(page) + 1, kDpi);
    ASSERT_GT(r.width, 0) << name;
    const auto& cells = sheets[page][bestLine];
    const double from = g.cellLeft(cells[bestFirst].x) + 1;
    const double to = g.cellLeft(cells[bestFirst + bestCount - 1].x + cells[bestFirst].width) - 1;
    const int cy = static_cast<int>((g.lineTop(bestLine) + g.linePitch / 2) * px);
    for (double x = from; x < to; x += 0.5) {
      int darkest = 255;
      for (int y = cy - 4; y <= cy + 4; ++y)
        darkest = std::min(darkest, r.at(static_cast<int>(x * px), y));
      ASSERT_LT(darkest, 160) << name << ": a gap in the rule of page " << page + 1 << " line "
                              << bestLine + 1 << " at " << x << "pt";
    }
    if (ruleChecked) *ruleChecked = true;
    return;
  }
}

using Demo = kvtest::DemoScenario;

// One test a report (they run side by side), each over a fresh demo installation.
void expectReportDrawn(const char* name, bool* ruleChecked = nullptr) {
  for (const kvtest::ReportRun& r : kvtest::reportRuns()) {
    if (std::string(r.name) != name) continue;
    Demo d;
    r.print(d);
    expectDrawnAsPrinted(r.name, d.s.printer(), d.s.dir, ruleChecked);
  }
}

TEST(ReportsAsPdf, LedgerTransferReport) { expectReportDrawn("ledger-transfer"); }

TEST(ReportsAsPdf, ControlFormsOfAWeek) {
  bool ruleChecked = false;
  expectReportDrawn("control-forms", &ruleChecked);
  EXPECT_TRUE(ruleChecked) << "the forms' grids are drawn in box characters";
}

TEST(ReportsAsPdf, LaborProjectionOfAWeek) { expectReportDrawn("labor-projection"); }

TEST(ReportsAsPdf, PayablesReviewReport) { expectReportDrawn("payables-review"); }

TEST(ReportsAsPdf, CountSheetOfAllItems) { expectReportDrawn("count-sheet"); }

TEST(ReportsAsPdf, InventoryOrderReport) { expectReportDrawn("inventory-order"); }

}  // namespace
