#include "common/print_using.h"

#include <gtest/gtest.h>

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

// Formats are kept parsed between lines: many formats in turn, more than are kept, and each
// used again, still print as their own.
TEST(PrintUsingTest, ManyFormatsInTurnEachPrintAsItself) {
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
