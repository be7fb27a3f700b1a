#include "common/field_entry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kBackground;
using testing::kBright;
using testing::kNormal;
using testing::kReverse;

// A 3-character field after the prompt "Code: " at row 5, column 10: the field is columns
// 16-18, and it shows "XYZ" (the old value) before the entry starts.
class FieldEntryTest : public testing::UiTest {
 protected:
  static constexpr int kRow = 5, kField = 16;
  void SetUp() override {
    UiTest::SetUp();
    paint(kRow, kField, "XYZ");
    paint(kRow, kField + 3, "#");  // the cell after the field must never change
    entry.EntryPos = 80 * kRow + 10 - 1;
    entry.EntryPrompt = "Code: ";
    entry.EntryMax = 3;
    normalColor();
  }
  void run(const std::string& script) {
    keys(script);
    fieldEntry();
  }
  static std::string field(const ScreenImage& image) { return text(image, kRow, kField, 3); }
  static std::string field() { return text(kRow, kField, 3); }
};

TEST_F(FieldEntryTest, EndingsAndResults) {
  static const struct {
    const char* script;
    std::string entry;
    int back;
    std::string field;  // what the field shows afterwards, in the normal colours
    size_t reads;       // keys read before the entry ended
  } cases[] = {
      {"ab<Enter>", "AB", 0, "AB ", 3},
      {"abcd", "ABC", 0, "ABC", 3},  // a full field ends by itself
      {"zZ1<Enter>", "ZZ1", 0, "ZZ1", 3},
      {"ab<Right>", "AB", 0, "AB ", 3},
      {"a<Down>", "A", 0, "A  ", 2},
      {"<Enter>", "", 0, "   ", 1},  // an empty entry blanks the old value
      {"<Bksp>", "", 1, "   ", 1},
      {"<Left>", "", 1, "   ", 1},
      {"<Up>", "", 1, "   ", 1},
      {"a<Bksp><Enter>", "", 0, "   ", 3},
      {"a<Bksp><Bksp>", "", 1, "   ", 3},  // emptied by Backspace, then a step back
      {"a<Left><Up><Esc><PgDn><F2>b<Enter>", "AB", 0, "AB ", 8},  // ignored keys
      {"?", "?", 0, "?  ", 1},
      {"a?<Enter>", "A?", 0, "A? ", 3},             // "?" after the first character is ordinary
      {"\xC3\xA9<Enter>", "\x82", 0, "\x82  ", 2},  // code page 437 e-acute stays as it is
  };
  for (const auto& c : cases) {
    SetUp();
    run(c.script);
    EXPECT_EQ(entry.Entry, c.entry) << c.script;
    EXPECT_EQ(entry.EntryBack, c.back) << c.script;
    EXPECT_EQ(field(), c.field) << c.script;
    EXPECT_EQ(attrs(kRow, kField, 3), same(kNormal, 3)) << c.script;
    EXPECT_EQ(text(kRow, kField + 3, 1), "#") << c.script;
    EXPECT_EQ(fake().waits.size(), c.reads) << c.script;
    EXPECT_EQ(screen().attr(), kNormal) << c.script;
  }
}

TEST_F(FieldEntryTest, PromptAndFieldWhileTyping) {
  brightColor();  // the prompt comes in the colours current at the call
  run("ab<Bksp><Enter>");
  ASSERT_EQ(fake().waits.size(), 4u);
  // Before the first key: the prompt, the old value in reverse, the cursor on the field.
  EXPECT_EQ(text(fake().waits[0], kRow, 10, 9), "Code: XYZ");
  EXPECT_EQ(attrs(fake().waits[0], kRow, 10, 6), same(kBright, 6));
  EXPECT_EQ(attrs(fake().waits[0], kRow, kField, 3), same(kReverse, 3));
  EXPECT_EQ(fake().waits[0].cursorCol, kField);
  EXPECT_EQ(fake().waits[0].cursorRow, kRow);
  // The first character fills the field with the fill character, in the reverse colours.
  EXPECT_EQ(field(fake().waits[1]), "A..");
  EXPECT_EQ(attrs(fake().waits[1], kRow, kField, 3), same(kReverse, 3));
  EXPECT_EQ(fake().waits[1].cursorCol, kField + 1);
  EXPECT_EQ(field(fake().waits[2]), "AB.");
  // Backspace shows the fill character in place of the character it removes.
  EXPECT_EQ(field(fake().waits[3]), "A..");
  EXPECT_EQ(attrs(fake().waits[3], kRow, kField, 3), same(kReverse, 3));
  EXPECT_EQ(fake().waits[3].cursorCol, kField + 1);
  EXPECT_EQ(entry.Entry, "A");
  EXPECT_EQ(field(), "A  ");
}

TEST_F(FieldEntryTest, BackspaceAfterOneCharacterShowsTheFill) {
  run("a<Bksp>x<Enter>");
  ASSERT_EQ(fake().waits.size(), 4u);
  EXPECT_EQ(field(fake().waits[2]), "...");
  EXPECT_EQ(fake().waits[2].cursorCol, kField);
  EXPECT_EQ(entry.Entry, "X");
  EXPECT_EQ(entry.EntryBack, 0);
}

TEST_F(FieldEntryTest, F1LeavesAtOnceWithTheFieldAsItStands) {
  run("a<F1>b");
  EXPECT_EQ(entry.Entry, keys::F1);
  EXPECT_EQ(entry.Entry, common.KeyExit);
  EXPECT_TRUE(entryIsExit());
  EXPECT_EQ(entry.EntryBack, 0);
  EXPECT_EQ(fake().waits.size(), 2u);
  EXPECT_EQ(field(), "A..");  // not blanked, still in reverse
  EXPECT_EQ(attrs(kRow, kField, 3), same(kReverse, 3));
  EXPECT_EQ(screen().attr(), kNormal);

  SetUp();
  run("<F1>");
  EXPECT_EQ(entry.Entry, keys::F1);
  EXPECT_EQ(field(), "XYZ");
}

TEST_F(FieldEntryTest, F1IgnoredWhenTheFieldMayNotBeLeft) {
  entry.EntryNoExit = 1;
  run("<F1>a<F1><Enter>");
  EXPECT_EQ(entry.Entry, "A");
  EXPECT_FALSE(entryIsExit());
  EXPECT_EQ(fake().waits.size(), 4u);
  EXPECT_EQ(field(), "A  ");
}

TEST_F(FieldEntryTest, HiddenEchoIsSmallSquares) {
  entry.EntryHidden = 1;
  run("ab<Enter>");
  EXPECT_EQ(entry.Entry, "AB");
  EXPECT_EQ(field(fake().waits[2]), "\xFE\xFE.");
  EXPECT_EQ(field(), "\xFE\xFE ");
  EXPECT_EQ(entry.EntryHidden, 0);

  run("ab<Enter>");  // the next entry echoes again
  EXPECT_EQ(field(), "AB ");
}

// Nothing of one entry's results or echo mode reaches the next entry.
TEST_F(FieldEntryTest, EveryEntryStartsAfresh) {
  run("<Bksp>");
  ASSERT_EQ(entry.EntryBack, 1);
  run("a<Enter>");
  EXPECT_EQ(entry.EntryBack, 0);
  EXPECT_EQ(entry.Entry, "A");

  entry.EntryHidden = 1;  // F1 leaves at once, but not in the hidden mode
  run("a<F1>");
  EXPECT_EQ(entry.Entry, keys::F1);
  EXPECT_EQ(entry.EntryHidden, 0);
  run("b<Enter>");
  EXPECT_EQ(field(), "B  ");
}

TEST_F(FieldEntryTest, ShowOnlyPrintsThePromptAndReadsNothing) {
  entry.EntryShowOnly = 1;
  entry.EntryHidden = 1;
  entry.Entry = "OLD";
  run("");  // a key read would find the script empty
  EXPECT_EQ(text(kRow, 10, 9), "Code: XYZ");
  EXPECT_EQ(attrs(kRow, 10, 6), same(kNormal, 6));
  EXPECT_EQ(attrs(kRow, kField, 3), same(kBackground, 3));
  EXPECT_EQ(entry.Entry, "");
  EXPECT_EQ(entry.EntryHidden, 0);
  EXPECT_TRUE(fake().waits.empty());
}

TEST_F(FieldEntryTest, FieldOfOneEndsAfterOneKey) {
  entry.EntryMax = 1;
  run("y");
  EXPECT_EQ(entry.Entry, "Y");
  EXPECT_EQ(text(kRow, kField, 2), "YY");  // the rest of the old value is outside the field
}

class ErrorBoxTest : public testing::UiTest {};

TEST_F(ErrorBoxTest, LayoutTonesAndOnlyEscCloses) {
  for (int r = 1; r <= 24; ++r) paint(r, 1, std::string(80, 'a' + r % 26));
  normalColor();
  const ScreenImage before = screen().image();
  entry.Entry = "X";
  keys("a<Enter><F1><Up>q<Esc>z");
  entryErrorBox();

  ASSERT_EQ(fake().waits.size(), 6u);  // every key up to Esc was read and ignored
  const ScreenImage& box = fake().waits[0];
  EXPECT_EQ(text(box, 13, 10, 61),
            std::string(18, ' ') + "Data entry error [ X ] " + std::string(20, ' '));
  EXPECT_EQ(attrs(box, 13, 10, 61), same(kNormal, 61));
  EXPECT_EQ(text(box, 14, 31, 19), " Invalid selection ");
  EXPECT_EQ(attrs(box, 14, 32, 17), same(kBright, 17));
  EXPECT_EQ(attrs(box, 14, 31, 1), same(kNormal, 1));
  EXPECT_EQ(text(box, 15, 29, 23), " Press [Esc] to return ");
  EXPECT_EQ(text(box, 12, 10, 61), std::string(61, ' '));
  EXPECT_EQ(text(box, 17, 10, 61), std::string(61, ' '));
  // The frame: rows 11 and 18, columns 9 and 71, in the reverse colours.
  EXPECT_EQ(text(box, 11, 9, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(text(box, 11, 71, 1), "\xBB");
  EXPECT_EQ(text(box, 18, 9, 1), "\xC8");
  EXPECT_EQ(text(box, 18, 71, 1), "\xBC");
  EXPECT_EQ(text(box, 14, 9, 1), "\xBA");
  EXPECT_EQ(attrs(box, 11, 9, 63), same(kReverse, 63));
  EXPECT_EQ(text(box, 10, 9, 63), std::string(63, 'k'));  // row 10 of the form, untouched
  EXPECT_EQ(text(box, 19, 8, 1), "t");

  EXPECT_EQ(fake().sounds,
            (std::vector<std::string>{"tone 500 1", "tone 700 1", "tone 900 1", "tone 700 1",
                                      "tone 900 1", "tone 700 1", "tone 900 1"}));
  EXPECT_EQ(screen().image().cells, before.cells);  // everything under the box is back
  EXPECT_EQ(entry.EntryError, "");
  EXPECT_EQ(entry.Entry, "X");
  EXPECT_EQ(screen().attr(), kNormal);
}

// The box is cleared after it opens, so with window colours set its interior still comes in
// the normal colours; only the frame keeps the frame colours.
TEST_F(ErrorBoxTest, InteriorInTheNormalColoursUnderFrameColours) {
  common.ColorFrameFg = 14;
  common.ColorFrameBg = 4;
  common.ColorWinFg = 0;
  common.ColorWinBg = 3;
  normalColor();
  entry.Entry = "X";
  keys("<Esc>");
  entryErrorBox();
  ASSERT_EQ(fake().waits.size(), 1u);
  for (int r = 12; r <= 17; ++r) {
    std::vector<uint8_t> want = same(kNormal, 61);
    if (r == 14) std::fill(want.begin() + 22, want.begin() + 39, kBright);  // columns 32-48
    EXPECT_EQ(attrs(fake().waits[0], r, 10, 61), want) << r;
  }
  EXPECT_EQ(attrs(fake().waits[0], 11, 9, 63), same(0x4E, 63));
  EXPECT_EQ(attrs(fake().waits[0], 14, 71, 1), same(0x4E, 1));
}

TEST_F(ErrorBoxTest, CentresTheEntryAndTheMessage) {
  static const struct {
    std::string entry, error;
    int entryCol, errorCol;
  } cases[] = {
      {"X", "", 28, 32},  // CINT(28.5) = 28, CINT(31.5) = 32
      {"", "", 29, 32},
      {"AB", "Invalid entry...", 28, 32},
      {"ABC", "The vendor selected is not on file...", 28, 22},  // CINT(27.5), CINT(21.5)
      {"1234", "Cannot project more the 90 days...", 27, 23},
      {"12345", "x", 26, 40},  // CINT(26.5) = 26, CINT(39.5) = 40
  };
  for (const auto& c : cases) {
    SetUp();
    entry.Entry = c.entry;
    keys("<Esc>");
    entryErrorBox(c.error);
    ASSERT_EQ(fake().waits.size(), 1u);
    const std::string first = "Data entry error [ " + c.entry + " ] ";
    const std::string message = c.error.empty() ? "Invalid selection" : c.error;
    EXPECT_EQ(text(fake().waits[0], 13, c.entryCol - 1, first.size() + 1), " " + first) << c.entry;
    EXPECT_EQ(text(fake().waits[0], 14, c.errorCol - 1, message.size() + 1), " " + message)
        << c.error;
    EXPECT_EQ(attrs(fake().waits[0], 14, c.errorCol, message.size()),
              same(kBright, message.size()));
    EXPECT_EQ(entry.EntryError, "");
  }
}

}  // namespace
}  // namespace kv
