#include "common/print_using.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/run_error.h"

namespace kv {
namespace {

struct Case {
  const char* format;
  std::vector<UsingValue> values;
  std::string line;
};

void expectLines(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(printUsing(c.format, c.values), c.line) << "format \"" << c.format << '"';
  }
}

TEST(PrintUsingTest, NumericFields) {
  expectLines({
      {"####.##", {12.5}, "  12.50"},
      {"###,###.##", {1234.5}, "  1,234.50"},
      {"$$##,###.##", {1234.5}, "  $1,234.50"},
      {"##", {123}, "%123"},
      {"###", {0}, "  0"},
      {"##.##", {0.0}, " 0.00"},
      {"##.", {12}, "12."},
      {"#####", {12345}, "12345"},
      {"###,###.##", {123456.78}, "123,456.78"},
      {"###,###.##", {0.5}, "      0.50"},
      {"#,###,###", {1234567}, "1,234,567"},
      {"#,###,###", {123}, "      123"},
      {"#,###", {1234}, "1,234"},
      {"##,###.##", {-1234.5}, "-1,234.50"},
  });
}

TEST(PrintUsingTest, RoundsHalfAwayFromZeroOnTheBinaryValue) {
  expectLines({
      {"##.##", {0.125}, " 0.13"},  // 0.125 is exactly half a cent
      {"##.##", {-0.125}, "-0.13"},
      {"##.##", {2.675}, " 2.67"},   // the double 2.675 is a little below the half
      {"##.##", {2.675f}, " 2.67"},  // so is the single
      {"##.##", {0.615}, " 0.61"},   // double below the half
      {"##.##", {0.615f}, " 0.62"},  // single above it
      {"##.##", {12.345f}, "12.35"},
      {"###", {2.5}, "  3"},
      {"###", {-2.5}, " -3"},
      {"###", {1.5}, "  2"},
      {"#.###", {1.0625}, "1.063"},
      {"##.###", {-1.0625}, "-1.063"},
      {"#.###", {1.0005}, "1.000"},  // binary 1.0005 is below the half
      {"###,###,###.##", {123456789.125}, "123,456,789.13"},
  });
}

TEST(PrintUsingTest, SignsAndValuesBelowOne) {
  expectLines({
      {"####.##", {-12.5}, " -12.50"},
      {"#.##", {0.5}, "0.50"},
      {".##", {0.5}, ".50"},
      {"#.##", {-0.5}, "-.50"},  // no room left for the 0
      {"##.##", {-0.5}, "-0.50"},
      {"#.##", {-0.001}, "-.00"},  // the sign of the value, not of its rounding
      {"##.##", {-0.0}, " 0.00"},
      {"#,###,###", {-123456}, " -123,456"},
      {"+##.##", {1.5}, " +1.50"},
      {"+##.##", {-1.5}, " -1.50"},
      {"##.##-", {-1.5}, " 1.50-"},
      {"##.##-", {1.5}, " 1.50 "},
      {"##.##+", {1.5}, " 1.50+"},
      {"##.##+", {-1.5}, " 1.50-"},
  });
}

TEST(PrintUsingTest, DollarAndAsteriskFill) {
  expectLines({
      {"$$##.##", {12.5}, " $12.50"},
      {"$$##.##", {-12.5}, "-$12.50"},  // the minus goes before the dollar
      {"$$###.##", {-12.5}, " -$12.50"},
      {"$$##.##", {0.5}, "  $0.50"},
      {"$$##,###.##", {-1234.5}, " -$1,234.50"},
      {"**##.##", {1.5}, "***1.50"},
      {"**$##.##", {1.5}, "***$1.50"},
      {"$#####.##", {12.5}, "$   12.50"},  // a single "$" is plain text
  });
}

TEST(PrintUsingTest, OverflowPrintsTheWholeNumberAfterPercent) {
  expectLines({
      {"##", {123}, "%123"},
      {"###", {-123}, "%-123"},
      {"##.##", {99.996}, "%100.00"},  // rounding makes it too wide
      {"#,###,###", {12345678}, "%12,345,678"},
      {"$$#", {1234}, "%$1234"},
      {".##", {1.5}, "%1.50"},
      {".##", {-0.5}, "%-0.50"},
      {"###,###.##", {1234567.891}, "%1,234,567.89"},
      {"## ##", {123, 4}, "%123  4"},
  });
}

TEST(PrintUsingTest, TextFields) {
  expectLines({
      {"\\        \\", {"ABC"}, "ABC       "},
      {"\\ \\", {"A"}, "A  "},
      {"\\ \\", {"ABCDEF"}, "ABC"},
      {"\\\\", {"ABC"}, "AB"},
      {"!", {"XYZ"}, "X"},
      {"!", {""}, " "},
      {"\\\\:\\\\", {"12", "30"}, "12:30"},
      {"##!##!##", {1, "/", 2, "/", 93}, " 1/ 2/93"},
      {"  !.     \\\\:\\\\", {"A", "12", "30"}, "  A.     12:30"},
      {"\\ x\\ ##", {5}, "\\ x\\  5"},  // not a text field: plain text
  });
}

TEST(PrintUsingTest, PlainTextAndEscapes) {
  expectLines({
      {"__##", {5}, "_ 5"},
      {"_#_!##", {5}, "#! 5"},
      {"____________", {}, "______"},
      {"(+)FIXED HOURS ####.##", {8}, "(+)FIXED HOURS    8.00"},
      {"PROJ. OPERATING LABOR : ####.##%", {23.456}, "PROJ. OPERATING LABOR :   23.46%"},
      {"PROJECTED SLS: $##,### ##,###", {1234.4, 567}, "PROJECTED SLS: $ 1,234    567"},
      {"Totals ", {}, "Totals "},
  });
}

TEST(PrintUsingTest, ReportLine) {
  expectLines({
      {"\\      \\ ###,###.## ###,###.## ####.##%",
       {"SALES", 12345.678, -45.5, 12.345f},
       "SALES     12,345.68     -45.50   12.35%"},
  });
}

TEST(PrintUsingTest, MoreValuesReuseTheFormatOnTheSameLine) {
  expectLines({
      {"## ", {1, 2, 3}, " 1  2  3 "},
      {"[##]", {1, 2}, "[ 1][ 2]"},
      {"A ## B ## C", {1, 2, 3}, "A  1 B  2 CA  3 B "},
  });
}

TEST(PrintUsingTest, LineEndsBeforeTheFirstFieldWithoutValue) {
  expectLines({
      {"A ## B ## C", {1}, "A  1 B "},
      {"A ## B ## C", {1, 2}, "A  1 B  2 C"},
      {"A ## B ## C", {}, "A "},
      {"Page ##", {}, "Page "},
  });
}

// Lines and fields longer than any report line (the line is put together in pieces): every
// byte in its place.
TEST(PrintUsingTest, LongLinesAndWideFieldsPrintWhole) {
  const std::string rule(600, '=');
  const std::string wideText = "\\" + std::string(698, ' ') + "\\";  // 700 characters
  const std::string name = std::string(720, 'N') + "END";
  expectLines({
      {(rule + " ####.##").c_str(), {12.5}, rule + "   12.50"},
      {(wideText + "|").c_str(), {name}, std::string(700, 'N') + "|"},
      {(wideText + "|").c_str(), {"SHORT"}, "SHORT" + std::string(695, ' ') + "|"},
      {(std::string(600, '#') + ".##").c_str(), {-7.125}, std::string(598, ' ') + "-7.13"},
      {"**$####.##", {1.5}, "*****$1.50"},
      {"#.#", {1e22}, "%1" + std::string(22, '0') + ".0"},
      {(rule + "##").c_str(), {1, 2, 3}, rule + " 1" + rule + " 2" + rule + " 3"},
  });
}

// Formats are kept parsed between lines: many formats in turn, more than are kept, and each
// used again, still print as their own.
TEST(PrintUsingTest, ManyFormatsInTurnEachPrintAsItself) {
  // Formats alike at both ends and in length, told apart by their middle.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(printUsing("TOTAL OF ## AND ## ITEMS", {1, 2}), "TOTAL OF  1 AND  2 ITEMS");
    EXPECT_EQ(printUsing("TOTAL OF ##.### ## ITEMS", {1, 2}), "TOTAL OF  1.000  2 ITEMS");
  }
  for (int round = 0; round < 3; ++round) {
    for (int width = 1; width <= 45; ++width) {
      const std::string format(static_cast<size_t>(width), '#');
      EXPECT_EQ(printUsing(format, {7}), std::string(static_cast<size_t>(width - 1), ' ') + "7")
          << width << " round " << round;
      EXPECT_EQ(printUsing("\\\\ " + format, {"AB", 7}),
                "AB " + std::string(static_cast<size_t>(width - 1), ' ') + "7")
          << width;
    }
  }
}

// |x| rounded to `d` decimals with a half away from zero, worked out on the exact decimal
// expansion of the double (every double has a finite one) by hand.
std::string exactlyRounded(double x, int d) {
  static char buf[2000];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 1100);
  std::string s(buf, r.ptr);
  const size_t dot = s.find('.');
  const bool up = s[dot + 1 + static_cast<size_t>(d)] >= '5';
  std::string digits = s.substr(0, dot) + s.substr(dot + 1, static_cast<size_t>(d));
  for (size_t i = digits.size(); up && i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
      if (i == 0) digits.insert(0, "1");
    } else {
      ++digits[i];
      break;
    }
  }
  if (d == 0) return digits;
  const size_t whole = digits.size() - static_cast<size_t>(d);
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

// Amounts of every size, exact halves among them (a cent's half, a whole's half), values near
// the 64-bit limit of whole digits and far above it, and tiny ones: the rounding is the exact
// value's, whatever the size.
TEST(PrintUsingTest, RoundingAgreesWithTheExactDecimalValue) {
  std::mt19937_64 random(19);
  std::vector<double> values = {0.125, 2.5, 0.005, 1.0005, 2.675, 1e17 + 0.5, 999999999999.995,
                                9.2e17, 1e18, 4.5e18, 1.5e19, 1e-20, 5e-324, 0.49999999999999994};
  for (int i = 0; i < 20000; ++i) {
    const int magnitude = static_cast<int>(random() % 60) - 25;
    const double x = std::ldexp(static_cast<double>(random() >> 11), magnitude - 53);
    values.push_back(x);
    // A multiple of 1/2^k: many of them lie exactly halfway at some number of decimals.
    values.push_back(static_cast<double>(random() % 100000000) / (1 << (random() % 12)));
  }
  for (const double x : values) {
    for (int d = 0; d <= 9; d += (d < 4 ? 1 : 5)) {
      const std::string format = std::string(30, '#') + (d > 0 ? "." + std::string(d, '#') : "");
      const std::string want = exactlyRounded(x, d);
      std::string got = printUsing(format, {x});
      got.erase(0, got.find_first_not_of(' '));
      ASSERT_EQ(got, want) << x << " with " << d << " decimals";
      if (x == 0) continue;
      std::string negative = printUsing(format, {-x});
      negative.erase(0, negative.find_first_not_of(' '));
      ASSERT_EQ(negative, "-" + want) << -x << " with " << d << " decimals";
    }
  }
}

// A text is printed from where the caller holds it; a temporary string is kept by the value,
// so a list made of temporaries can be held, copied and printed later.
TEST(PrintUsingTest, TextValuesHeldFromTemporariesPrintLater) {
  auto longText = [](char c) { return std::string(40, c); };
  std::vector<UsingValue> held = {longText('A'), std::string("B"), 5};
  std::vector<UsingValue> copy = held;
  copy.push_back(longText('C'));
  held = copy;
  copy.clear();
  const std::string named = "NAMED TEXT OF THE CALLER";
  held.emplace_back(named);
  EXPECT_EQ(printUsing("\\  \\ ! ## \\  \\ \\   \\", held), "AAAA B  5 CCCC NAMED");
  std::string line = "KEPT:";
  const std::vector<UsingValue> texts(held.begin(), held.begin() + 2);
  appendUsing(line, "\\ \\|", texts);
  EXPECT_EQ(line, "KEPT:AAA|B  |");
}

TEST(PrintUsingTest, MismatchedValuesAreErrors) {
  static const struct {
    const char* format;
    std::vector<UsingValue> values;
    int error;
  } cases[] = {
      {"##", {"A"}, err::kTypeMismatch},
      {"\\ \\", {1.0}, err::kTypeMismatch},
      {"!", {7}, err::kTypeMismatch},
      {"NO FIELDS", {1}, err::kIllegalFunctionCall},
  };
  for (const auto& c : cases) {
    int number = 0;
    try {
      printUsing(c.format, c.values);
    } catch (const RunError& e) {
      number = e.number();
    }
    EXPECT_EQ(number, c.error) << c.format;
  }
}

}  // namespace
}  // namespace kv
