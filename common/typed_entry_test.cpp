/*
 * Runs the entry routines on key scripts and checks both the answer they return and the screen as
 * the user saw it. keys() attaches a new recording terminal and empties waits and sounds, so an
 * index into waits counts from the first key of the latest script. An image is stored before its
 * key acts, so waits[0] shows the field with nothing typed yet. Each error box takes an <Esc> of
 * its own from the script before the field is asked again.
 */
#include "common/typed_entry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/field_entry.h"
#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kNormal;
using testing::kReverse;

class TypedEntryTest : public testing::UiTest {};

TEST_F(TypedEntryTest, EndingsAndTexts) {
  // The text comes back only with kTaken or as the "?" of a look-up: "a<F1>" gives "" although a
  // letter was typed. A look-up needs the whole entry to be "?", so "a?" in a field with a list is
  // plain text.
  static const struct {
    const char* script;
    bool lookUp;
    Ending ending;
    std::string text;
  } cases[] = {
      {"ab<Enter>", false, Ending::kTaken, "AB"},
      {"<Enter>", false, Ending::kTaken, ""},
      {"<Left>", false, Ending::kBack, ""},
      {"<Bksp>", false, Ending::kBack, ""},
      {"a<F1>", false, Ending::kExit, ""},
      {"?", true, Ending::kLookUp, "?"},
      {"?", false, Ending::kTaken, "?"},  // a field without a list takes "?" as text
      {"a?<Enter>", true, Ending::kTaken, "A?"},
  };
  for (const auto& c : cases) {
    // Clears the screen and the entry parameters, so that no case finds the text or the ending of
    // the one before it.
    SetUp();
    keys(c.script);
    const Answer a = enter({.row = 18, .col = 31, .prompt = "Week :", .length = 3,
                            .lookUp = c.lookUp});
    EXPECT_EQ(a.ending, c.ending) << c.script;
    EXPECT_EQ(a.text, c.text) << c.script;
  }
}

TEST_F(TypedEntryTest, FieldStandsAtItsRowAndColumn) {
  keys("12");
  const Field f{.row = 18, .col = 31, .prompt = "Week :", .length = 2};
  EXPECT_EQ(f.fieldCol(), 37);
  enter(f);
  // Two keys, two waits: the second character fills the field of length 2 and ends the entry, so
  // the script needs no <Enter>.
  ASSERT_EQ(fake().waits.size(), 2u);
  EXPECT_EQ(text(fake().waits[0], 18, 31, 8), "Week :  ");
  EXPECT_EQ(attrs(fake().waits[0], 18, 37, 2), same(kReverse, 2));
  EXPECT_EQ(fake().waits[0].cursorRow, 18);
  EXPECT_EQ(fake().waits[0].cursorCol, 37);
  EXPECT_EQ(text(18, 31, 9), "Week :12 ");
  EXPECT_EQ(attrs(18, 37, 2), same(kNormal, 2));
  // Row 18, column 31 is 18 * 80 + 31 - 1 = 1470. It is the place of the prompt, not that of the
  // field at column 37.
  EXPECT_EQ(entry.EntryPos, 1470);  // what the field-entry routine was given
}

TEST_F(TypedEntryTest, NoExitAndHiddenHoldForTheirFieldOnly) {
  keys("<F1>x<Enter>");
  EXPECT_EQ(enter({.row = 5, .col = 1, .length = 2, .noExit = true}).text, "X");
  keys("<F1>");
  EXPECT_TRUE(enter({.row = 5, .col = 1, .length = 2}).exit());  // the next field may be left

  // The field is three wide, so two typed letters show as two squares and a blank, while the
  // answer still holds the real text. The same keys in a field without `hidden` then show as
  // letters.
  keys("ab<Enter>");
  EXPECT_EQ(enter({.row = 6, .col = 1, .prompt = "PW ", .length = 3, .hidden = true}).text, "AB");
  EXPECT_EQ(text(6, 4, 3), "\xFE\xFE ");
  keys("ab<Enter>");
  enter({.row = 6, .col = 1, .prompt = "PW ", .length = 3});
  EXPECT_EQ(text(6, 4, 3), "AB ");
}

TEST_F(TypedEntryTest, ShowPromptTakesNoKey) {
  // The prompt is 9 characters long, so the field begins at column 5 + 9 = 14, just where OLD
  // stands. Showing the prompt must leave that value alone.
  paint(3, 14, "OLD");
  showPrompt({.row = 3, .col = 5, .prompt = "Vendor : ", .length = 3});
  EXPECT_EQ(text(3, 5, 12), "Vendor : OLD");
  EXPECT_TRUE(fake().waits.empty());
}

TEST_F(TypedEntryTest, YesNoAsksUntilAnswered) {
  const Field q{.row = 23, .col = 6, .prompt = "Update? (Y=yes N=no): ", .length = 1,
                .noExit = true};
  // "x" fills the one-character field and is judged at once. <Left> on the empty field ends as a
  // step back, which carries no text and is refused like a wrong letter.
  keys("<F1>x<Esc><Left><Esc>y");
  EXPECT_EQ(askYesNo(q), std::optional<bool>(true));
  // F1 ignored; "X" and the step back were each refused with the error box (its tones).
  EXPECT_EQ(std::count(fake().sounds.begin(), fake().sounds.end(), "tone 500 1"), 2);

  keys("n");
  EXPECT_EQ(askYesNo(q), std::optional<bool>(false));

  keys("<F1>");
  EXPECT_EQ(askYesNo({.row = 23, .col = 6, .length = 1}), std::nullopt);
}

TEST_F(TypedEntryTest, CommandTakesOnlyItsLetters) {
  const Field f{.row = 21, .col = 1, .prompt = "[M]anager, [C]hange, [F1] exit :", .length = 1};
  keys("x<Esc>c");
  EXPECT_EQ(askCommand(f, "MCD"), std::optional<char>('C'));
  // The waits are for "x", for the <Esc> that closes the box, and for "c"; waits[1] is therefore
  // the screen with the box on it.
  ASSERT_EQ(fake().waits.size(), 3u);
  EXPECT_EQ(text(fake().waits[1], 13, 27, 24), " Data entry error [ X ] ");
  EXPECT_NE(text(fake().waits[1], 14, 10, 61).find("Invalid selection"), std::string::npos);

  // An empty answer is refused as well, this time with the caller's message in place of the
  // default one.
  keys("<Enter><Esc><F1>");
  EXPECT_EQ(askCommand(f, "MCD", "Pick a letter"), std::nullopt);
  EXPECT_NE(text(fake().waits[1], 14, 10, 61).find("Pick a letter"), std::string::npos);
}

// A numeric field takes an empty entry or a number; other text is refused in the error box and
// the field, showing its old value again, is asked again. Steps back, F1 and "?" pass through.
TEST_F(TypedEntryTest, NumberFieldTakesOnlyANumber) {
  static const struct {
    const char* script;
    Ending ending;
    std::string text;
    // Also gives the number of keys typed before <Enter>, from which the wait indexes below are
    // worked out.
    const char* refused;  // what the error box showed, "" for none
  } cases[] = {
      {"12ab<Enter><Esc>5<Enter>", Ending::kTaken, "5", "12AB"},
      {"1,000<Enter><Esc>1000<Enter>", Ending::kTaken, "1000", "1,000"},
      {"abc<Enter><Esc><Enter>", Ending::kTaken, "", "ABC"},  // then empty: keep the old value
      {".5<Enter>", Ending::kTaken, ".5", ""},
      {"-3<Enter>", Ending::kTaken, "-3", ""},
      {"<Enter>", Ending::kTaken, "", ""},
      {"<Left>", Ending::kBack, "", ""},
      {"x<Enter><Esc><F1>", Ending::kExit, "", "X"},
      {"?", Ending::kLookUp, "?", ""},
  };
  for (const auto& c : cases) {
    SetUp();
    // "Rate :" is 6 characters, so the field covers columns 37 to 42. enter() reads these six
    // cells before the first key and gets "  42" and two blanks.
    paint(18, 37, "  42");
    keys(c.script);
    const Answer a = enter({.row = 18, .col = 31, .prompt = "Rate :", .length = 6,
                            .lookUp = true, .number = true});
    EXPECT_EQ(a.ending, c.ending) << c.script;
    EXPECT_EQ(a.text, c.text) << c.script;
    const std::string refused = c.refused;
    // With nothing refused there must be no error tone, and the images looked up below do not
    // exist.
    if (refused.empty()) {
      EXPECT_EQ(std::count(fake().sounds.begin(), fake().sounds.end(), "tone 500 1"), 0)
          << c.script;
      continue;
    }
    ASSERT_GE(fake().waits.size(), 2u) << c.script;
    // For "12ab" the letters are waits 0 to 3, <Enter> is 4, <Esc> is 5 = 4 + 1, and the field
    // asked again is 6 = 4 + 2. This holds only while a refused text is shorter than the field, so
    // that <Enter> has a wait of its own.
    const ScreenImage& box = fake().waits[refused.size() + 1];  // the wait for Esc
    EXPECT_NE(text(box, 13, 10, 61).find("Data entry error [ " + refused + " ] "),
              std::string::npos)
        << c.script;
    // Asked again over the value the field showed before the refused text.
    const ScreenImage& again = fake().waits[refused.size() + 2];
    EXPECT_EQ(text(again, 18, 37, 6), "  42  ") << c.script;
    EXPECT_EQ(attrs(again, 18, 37, 6), same(kReverse, 6)) << c.script;
  }
}

TEST_F(TypedEntryTest, RefuseShowsTheAnswerInTheBox) {
  keys("<Esc>");
  refuse({"1E5", Ending::kTaken}, "Too many hours");
  ASSERT_EQ(fake().waits.size(), 1u);
  EXPECT_NE(text(fake().waits[0], 13, 10, 61).find("[ 1E5 ]"), std::string::npos);
  EXPECT_NE(text(fake().waits[0], 14, 10, 61).find("Too many hours"), std::string::npos);
  // The message must not stay behind in the shared entry parameters once the box is gone.
  EXPECT_EQ(entry.EntryError, "");
}

}  // namespace
}  // namespace kv
