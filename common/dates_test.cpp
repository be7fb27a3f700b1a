/*
 * Checks the date arithmetic in both directions, then the texts, names and entry rules built on
 * it. Worked examples pin known dates to fixed day numbers, so that a shift common to both
 * directions is noticed. A sweep over every day of 1901-2083 then shows that numbers rise by one
 * and convert back to the same date. The remaining tests are tables of inputs and expected
 * results, with rows on both sides of each limit.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

#include "common/run_error.h"

namespace kv::dates {
namespace {

struct Date {
  int year, month, day;
};

// The day numbers are compared for exact equality, which is sound for floats here because they are
// whole and below 2^24. The rows include a leap day and both sides of a year's end: 31 Dec 1989 is
// 726847 and 1 Jan 1990 is 726848.
TEST(DatesDayNumber, WorkedExamples) {
  static struct {
    Date date;
    float n;
    int index;  // 0 = Friday
    const char* name;
  } cases[] = {
      {{1989, 12, 21}, 726837, 6, "THU"}, {{1988, 2, 29}, 726176, 3, "MON"},
      {{1990, 1, 1}, 726848, 3, "MON"},   {{1989, 12, 31}, 726847, 2, "SUN"},
      {{1989, 12, 22}, 726838, 0, "FRI"}, {{1989, 12, 23}, 726839, 1, "SAT"},
      {{1989, 12, 26}, 726842, 4, "TUE"}, {{1989, 12, 27}, 726843, 5, "WED"},
      {{2000, 1, 1}, 730500, 1, "SAT"},  // 1 Jan 2000 was a Saturday
      {{2026, 3, 6}, 740061, 0, "FRI"},  // 6 Mar 2026 is a Friday
  };
  for (const auto& c : cases) {
    const float n = dayNumber(c.date.year, c.date.month, c.date.day);
    EXPECT_EQ(n, c.n) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(weekdayIndex(n), c.index) << n;
    EXPECT_EQ(weekday(n), c.index + 1) << n;
    EXPECT_EQ(dayName(n), c.name) << n;
  }
}

// The month table alone puts 1 March one day after 28 February; the second day in leap years comes
// from the step dayNumber() adds after February. In 1988 the two dates are days 59 and 61 of the
// year.
TEST(DatesDayNumber, FebruaryMarchDifference) {
  static struct {
    int year;
    float difference;  // 1 Mar - 28 Feb
  } cases[] = {{1988, 2}, {1989, 1}, {2000, 2}, {2023, 1}, {2024, 2}, {2083, 1}, {1904, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(dayNumber(c.year, 3, 1) - dayNumber(c.year, 2, 28), c.difference) << c.year;
  }
}

// A leap day is counted in two ways: by the extra 1 within its own year, and by leapYearsBefore()
// from the next year on. The two must agree at each 31 December, or a day number would be skipped
// or used twice.
TEST(DatesDayNumber, YearBoundaries) {
  for (int y = 1901; y <= 2083; ++y) {
    EXPECT_EQ(dayNumber(y + 1, 1, 1), dayNumber(y, 12, 31) + 1) << y;
    EXPECT_EQ(dayOfYear(dayNumber(y, 12, 31)), isLeapYear(y) ? 366 : 365) << y;
  }
}

// The last day of a leap year is the hardest for yearOf(): 31 Dec 1988 is 726482, which gives
// about 1988.9993 before the floor, just short of the next year.
TEST(DatesInverse, WorkedExamples) {
  static struct {
    float n;
    int year, doy, month, day;
  } cases[] = {
      {726837, 1989, 355, 12, 21},
      {726176, 1988, 60, 2, 29},
      {726177, 1988, 61, 3, 1},
      {726848, 1990, 1, 1, 1},
      {dayNumber(1988, 12, 31), 1988, 366, 12, 31},  // leap year end
      {dayNumber(2024, 12, 31), 2024, 366, 12, 31},
      {dayNumber(2023, 12, 31), 2023, 365, 12, 31},
      {dayNumber(2000, 1, 1), 2000, 1, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yearOf(c.n), c.year) << c.n;
    EXPECT_EQ(dayOfYear(c.n), c.doy) << c.n;
    // The expected day of the year is passed in, not the computed one, so an error in dayOfYear()
    // does not show up again as a wrong month or day.
    EXPECT_EQ(monthOf(c.doy, c.year), c.month) << c.n;
    EXPECT_EQ(dayOfMonth(c.doy, c.month, c.year), c.day) << c.n;
  }
}

// The same day of the year falls on different dates in the two kinds of year: day 60 is 1 March in
// 1989 but 29 February in 1988, and day 335 is 1 December or 30 November.
TEST(DatesInverse, MonthThresholds) {
  static struct {
    int doy, year, month, day;
  } cases[] = {
      {31, 1989, 1, 31},  {32, 1989, 2, 1},    {59, 1989, 2, 28},  {60, 1989, 3, 1},
      {59, 1988, 2, 28},  {60, 1988, 2, 29},   {61, 1988, 3, 1},   {334, 1989, 11, 30},
      {335, 1989, 12, 1}, {335, 1988, 11, 30}, {336, 1988, 12, 1}, {365, 1989, 12, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(monthOf(c.doy, c.year), c.month) << c.doy << " " << c.year;
    EXPECT_EQ(dayOfMonth(c.doy, c.month, c.year), c.day) << c.doy << " " << c.year;
  }
}

// Every calendar day of the years the two-digit window reaches converts to a day number one
// above the day before, and back to the same date, with a weekday that steps by one.
TEST(DatesInverse, EveryDayFrom1901To2083RoundTrips) {
  // Month lengths written out on their own, so the sweep does not lean on the tables it is
  // testing.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The year MOD 4 rule takes 1900 for a leap year, and the formula does so on both sides of the
  // new year: 31 Dec 1900 is 694340 and 1 Jan 1901 is 694341, so the chain starts without a gap.
  float previous = dayNumber(1900, 12, 31);
  int days = 0;
  for (int y = 1901; y <= 2083; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const int last = (m == 2 && y % 4 == 0) ? 29 : kDays[m - 1];
      for (int d = 1; d <= last; ++d) {
        const float n = dayNumber(y, m, d);
        // ASSERT stops the test at the first wrong day; as each day is compared with the one
        // before, later days would mostly repeat the failure.
        ASSERT_EQ(n, previous + 1) << y << "-" << m << "-" << d;
        ASSERT_EQ(n, static_cast<float>(static_cast<long>(n)));  // whole
        ASSERT_EQ(weekdayIndex(n), (weekdayIndex(previous) + 1) % 7) << n;
        const int year = yearOf(n);
        const int doy = dayOfYear(n);
        const int month = monthOf(doy, year);
        ASSERT_EQ(year, y) << n;
        ASSERT_EQ(month, m) << n;
        ASSERT_EQ(dayOfMonth(doy, month, year), d) << n;
        previous = n;
        ++days;
      }
    }
  }
  // Proves that the loops really visited the whole range: 66795 + 45 = 66840 days.
  EXPECT_EQ(days, 183 * 365 + 45);  // 45 leap years 1904..2080
}

// Truncating division would give a negative index here, and dayName() would then read before the
// start of its string. With the floor, -7 gives 0 and -1 gives 6.
TEST(DatesDayName, NegativeAndLargeNumbersUseFloor) {
  EXPECT_EQ(weekdayIndex(-1), 6);
  EXPECT_EQ(weekdayIndex(-7), 0);
  EXPECT_EQ(weekdayIndex(0), 0);
  EXPECT_EQ(dayName(7), "FRI");
  EXPECT_EQ(dayName(13), "THU");
}

TEST(DatesDayName, FullNamesFridayFirst) {
  static const struct {
    int weekday;
    const char* name;
  } cases[] = {{1, "Friday"}, {2, "Saturday"}, {5, "Tuesday"}, {6, "Wednesday"},
               {7, "Thursday"}, {0, ""},       {8, ""},       {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(weekdayName(c.weekday), c.name) << c.weekday;
  const std::vector<std::string> lines = weekdayLines(" ");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines.front(), " Friday");
  EXPECT_EQ(lines.back(), " Thursday");
  // The same days as the three-letter names.
  for (int d = 1; d <= 7; ++d) {
    std::string upper = weekdayName(d).substr(0, 3);
    // Clearing bit 0x20 upper-cases an ASCII letter (0x72 "r" becomes 0x52 "R"); it is enough here
    // because the names hold only letters.
    for (char& ch : upper) ch = static_cast<char>(ch & ~0x20);
    // Day numbers 0 to 6 have themselves as weekday index, so d - 1 stands for weekday d.
    EXPECT_EQ(upper, dayName(static_cast<float>(d - 1))) << d;
  }
}

TEST(DatesTwoDigits, LastTwoDigitsNegativeAsZero) {
  static const struct {
    int x;
    const char* out;
  } cases[] = {{7, "07"}, {0, "00"}, {12, "12"}, {99, "99"}, {126, "26"}, {-3, "00"}};
  for (const auto& c : cases) EXPECT_EQ(twoDigits(c.x), c.out) << c.x;
}

// Each value is the days before the month less 28 for each earlier month: for December 334 - 308 =
// 26. dayNumber() throws for the same months because it looks them up in this table.
TEST(DatesMonthTable, ValuesAndRange) {
  static const int kValues[] = {0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(monthTableValue(m), kValues[m - 1]) << m;
  for (int m : {0, 13, -1}) {
    EXPECT_THROW(monthTableValue(m), RunError) << m;
    EXPECT_THROW(dayNumber(1990, m, 1), RunError) << m;
  }
}

// "122189" with "I" has a digit as its third character, so it is cut into 12, 21 and 89 and joined
// without separators as 211289. With "12" the second part and the rest are empty, and only the
// separators are added.
TEST(DatesDisplayDate, BothStyles) {
  static struct {
    const char* text;
    const char* flags;
    int threshold;
    const char* out;
  } cases[] = {
      // month-first (no "I" in character 5)
      {"12-21-1989", "", 0, "12/21/1989"},
      {"12/21/89", "", 0, "12/21/89"},
      {"01-02-90", "    N", 0, "01/02/90"},
      {"122189", "", 0, "122189"},
      {"12-21-1989", "IIII", 0, "12/21/1989"},  // "I" elsewhere does not count
      // day-first
      {"12/21/89", "    I", 0, "21-12-89"},
      {"01/02/90", "XXXXI", 0, "02-01-90"},
      {"122189", "    I", 0, "211289"},
      {"12-21-1989", "    I", 0, "21-12-1989"},
      {"21-12-89", "    I", 0, "12-21-89"},  // the swap turns a day-first entry back
      // short and empty texts are rearranged as far as they go
      {"", "", 0, "//"},
      {"", "    I", 0, "--"},
      {"12", "", 0, "12//"},
      {"00/00/00", "", 0, "00/00/00"},
      {"00-00-00", "    I", 0, "00-00-00"},
      // negative leading number: unchanged
      {"-1/02/90", "", 0, "-1/02/90"},
      {"-1/02/90", "    I", 0, "-1/02/90"},
      // the control forms' threshold 1
      {"", "", 1, ""},
      {"", "    I", 1, ""},
      {"00/00/00", "    I", 1, "00/00/00"},
      {"00-00-00", "", 1, "00-00-00"},
      {"01-02-90", "", 1, "01/02/90"},
      {"01/02/90", "    I", 1, "02-01-90"},
      {" 1/02/90", "    I", 1, "02- 1-90"},  // leading blanks are skipped by the number test
  };
  for (const auto& c : cases) {
    EXPECT_EQ(displayDate(c.text, c.flags, c.threshold), c.out)
        << "\"" << c.text << "\" flags \"" << c.flags << "\" threshold " << c.threshold;
  }
}

// Widths 16 and 18 lie on either side of the switch from the stack buffer to a string. Zeros go
// before a sign ("00-5"), and a number that is too wide loses its front, sign included: -123 in
// two characters is "23". The smallest int is written as a subtraction because 2147483648 does not
// fit an int literal.
TEST(DatesZeroPadded, Widths) {
  static struct {
    int x, width;
    const char* out;
  } cases[] = {
      {7, 2, "07"},  {12, 2, "12"}, {0, 2, "00"},   {7, 3, "007"},     {999, 3, "999"},
      {89, 2, "89"}, {5, 1, "5"},   {123, 2, "23"}, {1989, 4, "1989"}, {7, 0, ""},
      {-5, 2, "-5"}, {-5, 4, "00-5"}, {-123, 2, "23"}, {2147483647, 12, "002147483647"},
      {-2147483647 - 1, 11, "-2147483648"}, {42, 18, "000000000000000042"},
      {42, 16, "0000000000000042"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zeroPadded(c.x, c.width), c.out) << c.x << " width " << c.width;
  }
}

// 83 and 84 are the two edges of the window. A full year such as 1989 is no valid argument and
// throws, so converting a year twice is noticed.
TEST(DatesTwoDigitYears, Window) {
  static struct {
    int yy, year;
  } cases[] = {{84, 1984}, {89, 1989}, {99, 1999}, {0, 2000}, {26, 2026}, {83, 2083}};
  for (const auto& c : cases) {
    EXPECT_EQ(fullYear(c.yy), c.year) << c.yy;
    EXPECT_EQ(twoDigitYear(c.year), c.yy) << c.year;
  }
  for (int yy : {-1, 100, 1989}) EXPECT_THROW(fullYear(yy), RunError) << yy;
  for (int yy = 0; yy <= 99; ++yy) EXPECT_EQ(twoDigitYear(fullYear(yy)), yy);
}

// Year 0 would pass the threshold as 2000 and is refused by the lower limit of 1 alone. 100 and -1
// must give false, not the RunError that fullYear() throws for them.
TEST(DatesTwoDigitYears, EntryThresholds) {
  static struct {
    int yy, threshold;
    bool accepted;
  } cases[] = {
      {84, 1984, true}, {83, 1984, true},   {0, 1984, false},  {1, 1984, true},  {99, 1984, true},
      {26, 1984, true}, {84, 1986, false},  {85, 1986, false}, {86, 1986, true}, {0, 1986, false},
      {26, 1986, true}, {100, 1984, false}, {-1, 1984, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acceptableEntryYear(c.yy, c.threshold), c.accepted)
        << c.yy << " threshold " << c.threshold;
  }
}

// The day is checked without its month, so 31 is taken whatever the month is. 7.5 lies in the
// range for a year and is refused only because it is not whole.
TEST(DatesEntry, PartsADateFieldTakes) {
  static const struct {
    DatePart part;
    double value;
    int threshold;
    bool allowed;
  } cases[] = {
      {DatePart::Month, 1, 1984, true},   {DatePart::Month, 12, 1984, true},
      {DatePart::Month, 0, 1984, false},  {DatePart::Month, 13, 1984, false},
      {DatePart::Day, 31, 1984, true},    {DatePart::Day, 32, 1984, false},
      {DatePart::Day, 0, 1984, false},    {DatePart::Year, 26, 1986, true},
      {DatePart::Year, 84, 1984, true},   {DatePart::Year, 85, 1986, false},
      {DatePart::Year, 0, 1984, false},   {DatePart::Year, 7.5, 1984, false},
      {DatePart::Year, 100, 1984, false}, {DatePart::Year, -1, 1984, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(entryPartAllowed(c.part, c.value, c.threshold), c.allowed)
        << static_cast<int>(c.part) << " " << c.value << " " << c.threshold;
  EXPECT_TRUE(dayFirstDates("    I"));
  EXPECT_FALSE(dayFirstDates("    i"));
  EXPECT_FALSE(dayFirstDates("I"));
}

}  // namespace
}  // namespace kv::dates

namespace kv::dates {
namespace {

// The dates fall on both sides of the century, so the text's two-digit year has to come back
// through the window: 99 as 1999 and 00 as 2000.
TEST(DatesMmddyy, TextAndBackAcrossTheWindow) {
  const struct {
    int year, month, day;
    const char* text;
  } cases[] = {{2026, 12, 20, "12/20/26"}, {1999, 1, 5, "01/05/99"}, {2000, 2, 29, "02/29/00"}};
  for (const auto& c : cases) {
    const float n = dayNumber(c.year, c.month, c.day);
    EXPECT_EQ(mmddyyText(n), c.text);
    EXPECT_EQ(mmddyyDayNumber(c.text), n) << c.text;
  }
  // Each text fails a different check: length, separators, month above 12, a slash out of place in
  // a text of the right length, letters for digits, month 0. The result 0 is free to mean "no
  // date", as real dates in the window have numbers above 700000.
  for (const char* bad : {"", "12-20-26", "13/01/26", "1/20/26 ", "AB/CD/EF", "00/10/26"})
    EXPECT_EQ(mmddyyDayNumber(bad), 0) << bad;
}

}  // namespace
}  // namespace kv::dates
