/*
 * Checks the shared screen through its read-back: colours, printing, cursor limits, position
 * numbers, title bars and the rereading of files after a wait. Most tests use a fixture that sets
 * known colours in the common block and clears the screen, since both are global and outlive a
 * test. The last test also needs a temporary folder and a fake terminal, so that a file can change
 * while the screen is waiting for a key.
 */
#include "common/screen.h"

#include <gtest/gtest.h>

#include "common/common_block.h"
#include "common/fake_terminal_test_util.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

// Holds a copy of the common block for the length of one test. Only that block is put back
// afterwards; the screen keeps its cells and colour, which is why SetUp resets them before each
// test.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = common;
    common.ColorFg = 7;
    common.ColorBg = 1;
    common.ColorRevFg = 0;
    common.ColorRevBg = 7;
    // The attribute must be set before cls, which fills the cells with it. 0x07 differs from the
    // normal colours chosen above (7 on 1, 0x17), so a test can tell whether a colour role was
    // applied.
    screen().setAttr(0x07);
    screen().cls();
  }
  void TearDown() override { common = saved; }
  static std::string rowText(int r) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(screen().readChar(r, c));
    return s;
  }
  CommonBlock saved;
};

// Worked cases: 23 on 1 gives 7 + 16 + 128 = 0x97, and 15 on 15 gives 15 + 16 x 7 = 0x7F, because
// the background keeps only its remainder by 8.
TEST(ScreenAttribute, ForegroundBackgroundAndBlink) {
  static const struct {
    int fg, bg;
    uint8_t attr;
  } cases[] = {
      {7, 0, 0x07},   {0, 7, 0x70},  {15, 1, 0x1F}, {7, 1, 0x17}, {16, 0, 0x80},
      {23, 1, 0x97},  {31, 1, 0x9F}, {14, 4, 0x4E}, {7, 9, 0x17},  // background MOD 8
      {15, 15, 0x7F},
  };
  for (const auto& c : cases) EXPECT_EQ(attribute(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
}

// The fixture's 7 on 1 makes the sums easy to follow: bright is 15 + 16 = 0x1F, and bright
// blinking starts from 31, giving 15 + 16 + 128 = 0x9F.
TEST_F(ScreenTest, ColourRolesFromTheCommonBlock) {
  static const struct {
    void (*role)();
    uint8_t attr;
  } cases[] = {
      {normalColor, 0x17},       // ColorFg on ColorBg
      {reverseColor, 0x70},      // ColorRevFg on ColorRevBg
      {brightColor, 0x1F},       // ColorFg + 8
      {blinkColor, 0x97},        // ColorFg + 16
      {brightBlinkColor, 0x9F},  // ColorFg + 24
  };
  for (const auto& c : cases) {
    c.role();
    EXPECT_EQ(screen().attr(), c.attr);
  }
  EXPECT_EQ(normalAttr(), 0x17);
  EXPECT_EQ(reverseAttr(), 0x70);
  EXPECT_EQ(brightAttr(), 0x1F);
}

// Fractions are cut off, not rounded, so 31.9 gives 31. The values of 1e30 either way do not fit
// an int and must be limited before conversion.
TEST(ScreenColorNumber, ColoursSetOutOfRangeStayDefined) {
  static const struct {
    float value;
    int number;
  } cases[] = {{7, 7},       {31.9f, 31},    {-1, -1},
               {1e30f, 255}, {-1e30f, -255}, {__builtin_nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(colorNumber(c.value), c.number) << c.value;
}

TEST_F(ScreenTest, PrintWritesCellsAndWrapsAtColumn80) {
  screen().color(14, 4);
  // A, B and C fill columns 78 to 80 of row 3; D and E go on in row 4, which leaves the cursor at
  // column 3.
  screen().printAt(3, 78, "ABCDE");
  EXPECT_EQ(screen().cell(3, 78), (Cell{'A', 0x4E}));
  EXPECT_EQ(screen().cell(3, 80), (Cell{'C', 0x4E}));
  EXPECT_EQ(screen().cell(4, 1), (Cell{'D', 0x4E}));
  EXPECT_EQ(screen().row(), 4);
  EXPECT_EQ(screen().col(), 3);
  // At the very end of the screen the cursor stays on the last cell.
  screen().printAt(25, 79, "xyz");
  EXPECT_EQ(screen().readChar(25, 79), 'x');
  // The z has replaced the y, as both were printed on the last cell. The next check shows that
  // printing did not wrap round to row 1.
  EXPECT_EQ(screen().readChar(25, 80), 'z');
  EXPECT_EQ(screen().readChar(1, 1), ' ');
  // printAt with its own attribute leaves the current colour alone.
  screen().printAt(5, 1, "\xB3", 0x70);
  EXPECT_EQ(screen().cell(5, 1), (Cell{179, 0x70}));
  EXPECT_EQ(screen().attr(), 0x4E);
  // The overload without an attribute must still use 14 on 4 after the call that brought its own.
  screen().printAt(5, 2, "n");
  EXPECT_EQ(screen().readAttr(5, 2), 0x4E);
}

TEST_F(ScreenTest, ClsBlanksEveryCellInTheCurrentColour) {
  screen().printAt(10, 10, "XYZ");
  normalColor();
  screen().cls();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(screen().cell(r, c), (Cell{' ', 0x17})) << r << "," << c;
  EXPECT_EQ(screen().row(), 1);
  EXPECT_EQ(screen().col(), 1);
}

TEST_F(ScreenTest, LocateOutsideTheScreenIsIllegalFunctionCall) {
  // Each pair lies one step beyond a different edge of the screen.
  for (auto [row, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    try {
      screen().locate(row, col);
      // Without this line a locate that threw nothing would pass unnoticed.
      ADD_FAILURE() << row << "," << col << " accepted";
    } catch (const RunError& e) {
      EXPECT_EQ(e.number(), err::kIllegalFunctionCall);
    }
  }
  screen().color(14, 4);
  // The position is checked before the colour is replaced; otherwise the throw would skip the step
  // that restores it, leaving 0x70 current.
  EXPECT_THROW(screen().printAt(26, 1, "x", 0x70), RunError);
  EXPECT_EQ(screen().attr(), 0x4E);  // the current colour is kept
  screen().locate(25, 80);
  EXPECT_EQ(screen().row(), 25);
  EXPECT_EQ(screen().col(), 80);
}

TEST_F(ScreenTest, PositionNumbers) {
  static const struct {
    // Position 80 is the first cell and 2079 the last, since rows count from 1 and columns add
    // from 0.
    int p, row, col;
  } cases[] = {{1470, 18, 31}, {80, 1, 1},    {159, 1, 80},
               {160, 2, 1},    {2000, 25, 1}, {2079, 25, 80}};
  for (const auto& c : cases) {
    EXPECT_EQ(positionRow(c.p), c.row) << c.p;
    EXPECT_EQ(positionCol(c.p), c.col) << c.p;
    EXPECT_EQ(positionNumber(c.row, c.col), c.p) << c.p;
    screen().locateP(c.p);
    EXPECT_EQ(screen().row(), c.row) << c.p;
    EXPECT_EQ(screen().col(), c.col) << c.p;
  }
  // Every cell of the screen: a position number and its row and column lead to each other.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const int p = positionNumber(row, col);
      EXPECT_EQ(positionRow(p), row) << row << "," << col;
      EXPECT_EQ(positionCol(p), col) << row << "," << col;
    }
  }
}

TEST_F(ScreenTest, TitleBarLinesAre79Wide) {
  // Odd and even lengths, and an empty text, are tried because half the length then ends in .5 or
  // not, and rounding must still bring the total to 79.
  for (const char* text : {"", "A", "AB", "ABCDE", "ABCDEF", "PROJECTION UPDATE"}) {
    EXPECT_EQ(titleBar(text).size(), 79u) << text;
    EXPECT_EQ(titleBar(text, TitleSpacing::kBlankAroundText).size(), 79u) << text;
  }
  EXPECT_EQ(titleBar("A"),
            std::string(38, ' ') + "A" + std::string(40, ' '));  // CINT(38.5), CINT(39.5)
  // Blanks around the text: " ", CINT(38 - 8/2) = 34 blanks, " ", text, " ",
  // CINT(39 - 8/2) = 35 blanks, " ".
  EXPECT_EQ(titleBar("ABCDEF", TitleSpacing::kBlankAroundText),
            " " + std::string(34, ' ') + " ABCDEF " + std::string(35, ' ') + " ");
  // Both pads are CINT(36.5) = 36 blanks, so the line is 36 + 5 + 36 = 77.
  EXPECT_EQ(titleBar("ABCDE", TitleSpacing::kSameBothSides).size(), 77u);  // two short
}

TEST_F(ScreenTest, PaintTitleClearsAndPrintsRowOneInReverse) {
  screen().printAt(12, 5, "old");
  paintTitle(titleBar("ABCDEF"));
  // The title line is 36 + 6 + 37 = 79 characters long; the last blank is column 80, which only
  // cls has written.
  EXPECT_EQ(rowText(1), std::string(36, ' ') + "ABCDEF" + std::string(37, ' ') + " ");
  for (int c = 1; c <= 79; ++c) EXPECT_EQ(screen().readAttr(1, c), 0x70) << c;
  EXPECT_EQ(screen().readAttr(1, 80), 0x17);
  EXPECT_EQ(rowText(12), std::string(80, ' '));
  EXPECT_EQ(screen().readAttr(12, 5), 0x17);
  EXPECT_EQ(screen().attr(), 0x17);  // back to the normal colours
}

TEST_F(ScreenTest, FilesChangedWhileTheProgramWaitedAreReadAfresh) {
  // Another program changes the file during a key wait, and again before a pause ends: the
  // reads after each see the file as it is then.
  testing::TempDir t;
  t.put("KVDPROJ.001", "AAAABBBB");
  RecordFile f;
  f.open(t.file("KVDPROJ.001"), 4);
  // Reading before the wait gives the file a chance to hold old contents, which the later reads
  // must not return.
  f.read(2);
  EXPECT_EQ(f.count(), 2);
  testing::FakeTerminal& term = testing::attachFakeTerminal();
  // The file is rewritten as part of delivering the key, so the change falls inside waitKey and
  // not before it.
  term.key("x", [&] { t.put("KVDPROJ.001", "AAAACCCCDD"); });
  screen().waitKey();
  // Ten bytes in records of four make 2.5 records.
  EXPECT_EQ(f.count(), 2.5);
  f.read(2);
  EXPECT_EQ(std::string(f.buffer().begin(), f.buffer().end()), "CCCC");
  t.put("KVDPROJ.001", "EEEE");
  screen().pause(2);
  EXPECT_EQ(f.count(), 1);
  f.read(2);
  // Only one record of four bytes is left, so reading record 2 is past the end and gives blanks,
  // not the CCCC read earlier.
  EXPECT_EQ(std::string(f.buffer().begin(), f.buffer().end()), "    ");
}

}  // namespace
}  // namespace kv
