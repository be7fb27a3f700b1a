#include "common/date_entry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/dates.h"
#include "common/fake_terminal_test_util.h"

namespace kv {
namespace {

using testing::kReverse;

class DateEntryTest : public testing::UiTest {
 protected:
  // The projection update's form: no preset, the prompt with the first part.
  static DateEntry fresh() {
    return {.row = 18, .col = 1, .prompt = "Enter new beginning date........... "};
  }
  // The transfer's form: a preset shown first, "Invalid entry..." for a refused part.
  static DateEntry preset(std::string date) {
    return {.row = 10,
            .col = 10,
            .prompt = "Enter Beginning Date ",
            .earliestYear = 1986,
            .preset = std::move(date),
            .error = "Invalid entry..."};
  }
  int boxes() const {
    const auto& heard = fake().sounds;
    return static_cast<int>(std::count(heard.begin(), heard.end(), "tone 500 1"));
  }
};

TEST_F(DateEntryTest, PartsInTheirOrderAndPlaces) {
  keys("122126");
  EnteredDate d = enterDate(fresh());
  ASSERT_TRUE(d.taken());
  EXPECT_EQ(d.text, "12/21/26");
  EXPECT_EQ(d.dayNumber(), dates::dayNumber(2026, 12, 21));
  // The separators come with their parts: at the first key only the prompt and its field.
  EXPECT_EQ(text(fake().waits[0], 18, 1, 42),
            "Enter new beginning date........... " + std::string(6, ' '));
  EXPECT_EQ(attrs(fake().waits[0], 18, 37, 2), same(kReverse, 2));
  EXPECT_EQ(text(fake().waits[2], 18, 37, 5), "12/  ");
  EXPECT_EQ(fake().waits[2].cursorCol, 40);
  EXPECT_EQ(text(18, 37, 8), "12/21/26");

  SetUp();
  keys("211226");
  DateEntry dayFirst = fresh();
  dayFirst.dayFirst = true;
  d = enterDate(dayFirst);
  EXPECT_EQ(d.text, "12/21/26");  // month first whatever the screen's order
  EXPECT_EQ(text(18, 37, 8), "21-12-26");
}

TEST_F(DateEntryTest, RefusedPartsAreAskedAgain) {
  static const struct {
    const char* script;
    int earliest;
    std::string date;
    int refused;
  } cases[] = {
      {"13<Esc>010100<Esc><Enter><Esc>85", 1984, "01/01/85", 3},  // month 13, year 00, empty
      {"1232<Esc>3126", 1984, "12/31/26", 1},             // day 32
      {"010185<Esc>86", 1986, "01/01/86", 1},             // 1985 is before the earliest year
      {"0101<Enter><Esc>84", 1984, "01/01/84", 1},        // an empty year
      {"1.2.84", 1984, "01/02/84", 0},
  };
  for (const auto& c : cases) {
    SetUp();
    keys(c.script);
    DateEntry how = fresh();
    how.earliestYear = c.earliest;
    const EnteredDate d = enterDate(how);
    EXPECT_TRUE(d.taken()) << c.script;
    EXPECT_EQ(d.text, c.date) << c.script;
    EXPECT_EQ(boxes(), c.refused) << c.script;
  }
}

TEST_F(DateEntryTest, BackAndExit) {
  // A step back from the second part returns to the first; from the first it leaves.
  keys("12<Left>01<Left><Left>");
  EXPECT_EQ(enterDate(fresh()).ending, Ending::kBack);
  keys("1221<F1>");
  EXPECT_EQ(enterDate(fresh()).ending, Ending::kExit);

  keys("<Left>0101<Left>0286");
  DateEntry stay = fresh();
  stay.firstBack = FirstPartBack::kStay;
  const EnteredDate d = enterDate(stay);
  EXPECT_EQ(d.text, "01/02/86");
}

TEST_F(DateEntryTest, PresetIsShownAndKeptByEmptyParts) {
  keys("<Enter>05<Enter>");
  const EnteredDate d = enterDate(preset("12/01/26"));
  ASSERT_TRUE(d.taken());
  EXPECT_EQ(d.text, "12/05/26");
  // The whole date stands after the prompt before the first key; the parts are its cells.
  EXPECT_EQ(text(fake().waits[0], 10, 10, 29), "Enter Beginning Date 12/01/26");
  EXPECT_EQ(attrs(fake().waits[0], 10, 31, 2), same(kReverse, 2));
  // An empty part shows its kept value again, as does a typed one.
  EXPECT_EQ(text(fake().waits[1], 10, 31, 8), "12/01/26");
  EXPECT_EQ(text(10, 31, 8), "12/05/26");

  // A step back shows the part's value again before the previous part is asked.
  SetUp();
  keys("<Enter><Left><Enter><Enter><Enter>");
  EXPECT_EQ(enterDate(preset("12/01/26")).text, "12/01/26");
  EXPECT_EQ(text(fake().waits[2], 10, 31, 8), "12/01/26");
}

TEST_F(DateEntryTest, WholeDateCheckStartsOver) {
  // A kept preset that is no date, and a date the caller refuses, are both entered again from
  // the first part, the box showing the date as it stands on the screen.
  keys("<Enter><Enter><Enter><Esc>010187<Esc>120188");
  DateEntry how = preset("00/00/00");
  how.accept = [](const EnteredDate& d) { return d.yy() >= 88; };
  const EnteredDate d = enterDate(how);
  EXPECT_EQ(d.text, "12/01/88");
  EXPECT_EQ(boxes(), 2);
  EXPECT_NE(text(fake().waits[3], 13, 10, 61).find("[ 00/00/00 ]"), std::string::npos);
  EXPECT_NE(text(fake().waits[3], 14, 10, 61).find("Invalid entry..."), std::string::npos);
  EXPECT_NE(text(fake().waits[10], 13, 10, 61).find("[ 01/01/87 ]"), std::string::npos);
}

}  // namespace
}  // namespace kv
