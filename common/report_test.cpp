#include "common/report.h"

#include <gtest/gtest.h>

#include <string>

#include "common/common_block.h"
#include "common/printer.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { common = CommonBlock(); }
  void TearDown() override {
    printer.close();
    common = CommonBlock();
  }
  std::string printed() const { return dir.get("lpt.prn"); }

  TempDir dir;
  ScopedEnv env{"KV_PRINTER", dir.file("lpt.prn")};
  Printer printer;
  Report report{printer};
};

TEST_F(ReportTest, LinesEndInCrLfAndTabPadsToTheColumn) {
  report.print("STORE:");
  EXPECT_EQ(report.column(), 7);
  report.tab(10);
  report.print("001");
  report.tab(5);  // already past column 5: nothing
  report.line();
  report.printAt(3, "X");
  report.line("Y");
  report.blankLines(2);
  report.end();
  EXPECT_EQ(printed(), "STORE:   001\r\n  XY\r\n\r\n\r\n");
  EXPECT_EQ(report.linesOnSheet(), 4);
}

TEST_F(ReportTest, PagesAndTheProgramsOwnLineCount) {
  report.setHeading([&](Report& r) {
    r.line("PAGE " + std::to_string(r.page()));
    r.setLineCount(3);
  });
  report.newPage();  // the first page: no form feed before it
  EXPECT_EQ(report.page(), 1);
  report.line("a");  // not counted unless the program says so
  EXPECT_EQ(report.lineCount(), 3);
  report.count(2);
  EXPECT_TRUE(report.fits(5, 10));
  EXPECT_FALSE(report.fits(6, 10));
  EXPECT_FALSE(report.breakUnlessFits(5, 10));
  EXPECT_TRUE(report.breakUnlessFits(6, 10));
  EXPECT_EQ(report.page(), 2);
  EXPECT_EQ(report.lineCount(), 3);
  EXPECT_EQ(report.linesOnSheet(), 1);
  report.formFeed();
  report.end();
  EXPECT_EQ(printed(), "PAGE 1\r\na\r\n\fPAGE 2\r\n\f");
}

TEST_F(ReportTest, CompressedPrintCodesComeFromThePrinterCodes) {
  struct Case {
    const char* codes;
    const char* on;
    const char* off;
  } cases[] = {
      {"\x1b\x0f\x01\x1b\x12\x02", "\x1b\x0f\x01", "\x1b\x12\x02"},
      {"\x0f\x12", "\x0f\x12", ""},  // a short set: as much as there is
      {"", "", ""},
  };
  for (const Case& c : cases) {
    common.PrinterCodes = c.codes;
    EXPECT_EQ(printerCodePart(common.PrinterCodes, 1), c.on);
    EXPECT_EQ(printerCodePart(common.PrinterCodes, 4), c.off);
  }
  common.PrinterCodes = "\x0f..\x1bP\x0f";
  report.compressedOn();
  EXPECT_EQ(report.column(), 3);  // the printable dots take columns, code 15 does not
  report.compressedOff();
  EXPECT_EQ(report.column(), 3);  // nor an escape sequence: the "P" of ESC P is no letter
  report.tab(6);
  report.print("X");
  report.line();
  report.end();
  EXPECT_EQ(printed(), "\x0f..\x1bP\x0f   X\r\n");
}

// Lines from a format go out with their line end, or without it to be continued.
TEST_F(ReportTest, FormatLinesPrintWithOrWithoutTheirLineEnd) {
  report.printUsing("\\   \\ ##.##", {"ABCDEFGH", 2.5});
  EXPECT_EQ(report.column(), 12);
  report.lineUsing(" [##]", {7});
  report.lineUsing("TOTAL ###,###", {1234567});
  EXPECT_EQ(report.column(), 1);
  EXPECT_EQ(report.linesOnSheet(), 2);
  report.end();
  EXPECT_EQ(printed(), "ABCDE  2.50 [ 7]\r\nTOTAL %1,234,567\r\n");
}

// A value that does not fit its field stops the line: nothing of that line is printed and the
// column stays where it was; the report goes on with the next line.
TEST_F(ReportTest, ALineWithAValueForTheWrongFieldPrintsNothing) {
  report.print("AB");
  EXPECT_THROW(report.lineUsing("CD ## \\ \\", {5, 7}), RunError);
  EXPECT_EQ(report.column(), 3);
  EXPECT_THROW(report.printUsing(std::string(700, '=') + " \\ \\ ##", {"X", "Y"}), RunError);
  report.line("EF");
  report.end();
  EXPECT_EQ(printed(), "ABEF\r\n");
}

// The column after a text, whether it holds printer codes or not: every printed character
// takes one (code page 437 letters and box lines too), codes and escape sequences none.
TEST_F(ReportTest, TheColumnCountsPrintedCharactersOnly) {
  struct Case {
    std::string text;
    int column;
    int linesOnSheet;
  } cases[] = {
      {"TOTAL \xB3 \xC4\xC4", 11, 0},       // plain text with box characters
      {"AB\r\nCD", 3, 1},                    // a line end in the middle
      {"AB\x1b!\x04" "CD", 5, 0},             // ESC ! and its parameter take no column
      {"A\tB", 10, 0},                        // the tab to column 9
      {"ABC\bD", 4, 0},                       // backspace, then overstrike
      {"A\x07\x7f" "B", 3, 0},                // the bell and DEL draw nothing
      {"AB\fC", 2, 0},                        // a new sheet
      {"XY\r\nAB\x0f" "C", 4, 1},             // a code after a line end: counted once
  };
  for (const Case& c : cases) {
    Report r{printer};
    r.print(c.text);
    EXPECT_EQ(r.column(), c.column) << c.text;
    EXPECT_EQ(r.linesOnSheet(), c.linesOnSheet) << c.text;
  }
}

// A code anywhere in a long line (the writer looks at 16 or eight bytes at a time) takes no
// column; the code page's bytes from 128 up, the blank and "~" each take one.
TEST_F(ReportTest, ACodeAnywhereInALongLineTakesNoColumn) {
  const std::string text = "A~ \x80\xFF\xB3" "BCDEFGHIJKLMNOPQRSTU";  // 26 printed characters
  for (const char code : {'\x00', '\x0f', '\x1f', '\x7f'}) {
    for (size_t at = 0; at <= text.size(); ++at) {
      std::string line = text;
      line.insert(at, 1, code);
      Report r{printer};
      r.print(line);
      EXPECT_EQ(r.column(), 27) << "code " << int(code) << " at " << at;
      r.line(text.substr(0, at));
      EXPECT_EQ(r.column(), 1);
      EXPECT_EQ(r.linesOnSheet(), 1);
    }
  }
  // A line end anywhere: the carriage return starts the column again, the line feed counts a
  // line.
  for (size_t at = 0; at <= text.size(); ++at) {
    std::string line = text;
    line.insert(at, "\r");
    Report r{printer};
    r.print(line);
    EXPECT_EQ(r.column(), static_cast<int>(text.size() - at) + 1) << "CR at " << at;
    line[at] = '\n';
    r.print(line);
    EXPECT_EQ(r.column(), static_cast<int>(2 * text.size() - at) + 1) << "LF at " << at;
    EXPECT_EQ(r.linesOnSheet(), 1);
  }
}

}  // namespace
}  // namespace kv
