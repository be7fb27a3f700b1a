#include "formats/gl_transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/numbers.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::DataDir;
using testing::errorNumberOf;

TEST(TransferAmounts, RoundToCentsWithTheConstantJustBelowOneHalf) {
  static const struct {
    double amount;
    const char* text;  // the amount's text in the file, trailing blank included
  } cases[] = {
      {12.3456, " 12.35 "}, {-12.3456, "-12.35 "},   {0.125, " .12 "},     {-0.125, "-.13 "},
      {0.001, " 0 "},       {-0.001, " 0 "},         {0, " 0 "},           {0.25, " .25 "},
      {150, " 150 "},       {-150, "-150 "},         {1234.5, " 1234.5 "}, {0.005, " 0 "},
      {2.675, " 2.67 "},    {99999.999, " 100000 "},
  };
  for (const auto& c : cases) {
    const double rounded = roundToCents(c.amount);
    EXPECT_EQ(plainPrintDouble(rounded), c.text) << c.amount;
    EXPECT_EQ(transferAccountLine("X", "D", "1", rounded).substr(40), c.text) << c.amount;
  }
  EXPECT_EQ(kCentsRounding, 0.4999999888241291);
}

TEST(TransferLines, ExactQuotingAndNumberText) {
  EXPECT_EQ(transferHeaderLine("12/21/89", "001"), "\"*\",\"12/21/89\",\"001\"");
  EXPECT_EQ(transferHeaderLine("Totals", "001"), "\"*\",\"Totals\",\"001\"");
  EXPECT_EQ(transferAccountLine("CASH SALES          ", "C", "4010      ", 1234.56),
            "\"CASH SALES          \",\"C\",\"4010      \", 1234.56 ");
  // Short texts are padded, long ones cut to the definition's widths.
  EXPECT_EQ(transferAccountLine("TIPS", "D", "2100", -0.5),
            "\"TIPS                \",\"D\",\"2100      \",-.5 ");
  EXPECT_EQ(transferAccountLine("A DESCRIPTION THAT IS TOO LONG", "DC", "12345678901", 1),
            "\"A DESCRIPTION THAT I\",\"D\",\"1234567890\", 1 ");
}

// The account line writes a whole number of cents from its digits: its text must be the standard
// decimal text of the double for every such amount, and any other amount (a total that carries
// a remainder, amounts past 2^46) must still get the standard text.
TEST(TransferLines, AmountTextIsTheStandardDecimalTextOfTheDouble) {
  std::vector<double> amounts = {0.0, -0.0, 1e16, -1e16, 123456789012345.67, 1e-3, 2.5e-7};
  for (int q = -30000; q <= 30000; ++q) amounts.push_back(q / 100.0);
  // Powers of ten and the digits next to them, where the text gains a digit.
  for (double p = 1; p < 1e16; p *= 10)
    for (double d : {-0.01, 0.0, 0.01, 0.1, 0.99})
      amounts.push_back(std::floor((p + d) * 100 + 0.5) / 100), amounts.push_back(-amounts.back());
  // Either side of 2^46, where a double's neighbours come to lie a cent apart.
  for (double q = 7036874417766300; q < 7036874417766500; q += 7) amounts.push_back(q / 100);
  // Totals as the extract adds them: sums of rounded amounts with their remainders.
  double total = 0;
  for (int day = 1; day <= 2000; ++day) {
    total += roundToCents(day * 1234.5671 / 7);
    amounts.push_back(total);
    amounts.push_back(0.1 * day + 0.2);
  }
  for (double x : amounts) {
    ASSERT_EQ(transferAccountLine("X", "D", "1", x).substr(40), plainPrintDouble(x)) << x;
  }
  EXPECT_EQ(transferAccountLine("X", "D", "1", 12345678901234.56).substr(40),
            " 12345678901234.56 ");
  EXPECT_EQ(transferAccountLine("X", "D", "1", -0.05).substr(40), "-.05 ");
  EXPECT_EQ(transferAccountLine("X", "D", "1", 0.1 + 0.2).substr(40), " .3 ");
  EXPECT_EQ(transferAccountLine("X", "D", "1", 1e16).substr(40), " 1D+16 ");
}

TEST(TransferDates, DayNumbersAsMonthDayYear) {
  EXPECT_EQ(transferDateText(726837), "12/21/89");
  EXPECT_EQ(transferDateText(dates::dayNumber(2026, 3, 7)), "03/07/26");
  EXPECT_EQ(transferDateText(dates::dayNumber(2000, 2, 29)), "02/29/00");
}

TEST(TransferFile, WrittenWholeAndReadBack) {
  DataDir d;
  EXPECT_EQ(transferFileName(currentInstallation()), d.file("Transfer.001"));
  d.put("Transfer.001", "an old transfer that is replaced whole");
  {
    TransferFileWriter w(transferFileName(currentInstallation()));
    w.header("12/21/89", "001");
    w.account("CASH SALES          ", "D", "1010      ", roundToCents(1234.5678));
    w.account("SALES TAX           ", "C", "2200      ", roundToCents(-0.125));
    w.header("Totals", "001");
    w.account("CASH SALES          ", "D", "1010      ", 1234.57);
    w.account("SALES TAX           ", "C", "2200      ", -0.13);
    EXPECT_EQ(d.get("Transfer.001"), "an old transfer that is replaced whole");
    w.commit();
  }
  const std::string expected =
      "\"*\",\"12/21/89\",\"001\"\r\n"
      "\"CASH SALES          \",\"D\",\"1010      \", 1234.57 \r\n"
      "\"SALES TAX           \",\"C\",\"2200      \",-.13 \r\n"
      "\"*\",\"Totals\",\"001\"\r\n"
      "\"CASH SALES          \",\"D\",\"1010      \", 1234.57 \r\n"
      "\"SALES TAX           \",\"C\",\"2200      \",-.13 \r\n";
  EXPECT_EQ(d.get("Transfer.001"), expected);

  const auto sections = loadTransferFile(transferFileName(currentInstallation()));
  ASSERT_TRUE(sections.has_value());
  ASSERT_EQ(sections->size(), 2u);
  const TransferSection& day = (*sections)[0];
  EXPECT_EQ(day.date, "12/21/89");
  EXPECT_EQ(day.storeNo, "001");
  EXPECT_FALSE(day.isTotals());
  ASSERT_EQ(day.lines.size(), 2u);
  EXPECT_EQ(day.lines[0].description, "CASH SALES          ");
  EXPECT_EQ(day.lines[0].side, "D");
  EXPECT_EQ(day.lines[0].account, "1010      ");
  EXPECT_EQ(day.lines[0].amount, 1234.57);
  EXPECT_EQ(day.lines[1].amount, -0.13);
  EXPECT_TRUE((*sections)[1].isTotals());
  EXPECT_EQ((*sections)[1].lines.size(), 2u);
}

TEST(TransferFile, AnUncommittedWriterLeavesTheOldFile) {
  DataDir d;
  d.put("Transfer.001", "old");
  {
    TransferFileWriter w(transferFileName(currentInstallation()));
    w.header("Totals", "001");
  }
  EXPECT_EQ(d.get("Transfer.001"), "old");
  EXPECT_EQ(d.listing(), "Transfer.001");
}

TEST(TransferFile, MissingOrShortFilesAreNotValid) {
  DataDir d;
  EXPECT_EQ(loadTransferFile(transferFileName(currentInstallation())), std::nullopt);
  EXPECT_TRUE(d.has("Transfer.001"));  // made, as the posting program always has
  EXPECT_EQ(d.get("Transfer.001"), "");
  d.put("Transfer.001", "\"*\",\"T\"\r\n");  // 9 bytes
  EXPECT_EQ(loadTransferFile(transferFileName(currentInstallation())), std::nullopt);
  d.put("Transfer.001", "\"*\",\"T\",\"\"\r\n");  // 12 bytes: a header without lines
  const auto sections = loadTransferFile(transferFileName(currentInstallation()));
  ASSERT_TRUE(sections.has_value());
  ASSERT_EQ(sections->size(), 1u);
  EXPECT_EQ((*sections)[0].date, "T");
}

TEST(TransferReading, FieldRules) {
  const TransferSections s = parseTransferText(
      "*, \"Totals\" ,\"001\"\n"                 // unquoted "*", blanks around quotes
      "\"A, B  \",\"D\",\"1010\",  -12.5  \r\n"  // comma and blanks inside quotes
      "\r\n   \r\n"                              // blank lines are skipped
      "\"12\" PIZZA\",\"C\",\"4000\",1D+02\r"    // text after a closing quote is ignored
      "UNQUOTED  ,C,4100,+.5\r\n"
      "\x1A garbage after the end of the text");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].date, "Totals");
  EXPECT_EQ(s[0].storeNo, "001");
  ASSERT_EQ(s[0].lines.size(), 3u);
  EXPECT_EQ(s[0].lines[0].description, "A, B  ");
  EXPECT_EQ(s[0].lines[0].amount, -12.5);
  EXPECT_EQ(s[0].lines[1].description, "12");
  EXPECT_EQ(s[0].lines[1].side, "C");
  EXPECT_EQ(s[0].lines[1].amount, 100);
  EXPECT_EQ(s[0].lines[2].description, "UNQUOTED");
  EXPECT_EQ(s[0].lines[2].account, "4100");
  EXPECT_EQ(s[0].lines[2].amount, 0.5);
  EXPECT_TRUE(parseTransferText("").empty());
}

// What the reader makes of one account line after a header: its fields and amount, or the
// number of the error that refuses it.
std::string readingOf(const std::string& line) {
  std::string out;
  const int error = errorNumberOf([&] {
    const TransferSections s = parseTransferText("\"*\",\"T\",\"001\"\r\n" + line + "\r\n");
    for (const TransferLine& l : s[0].lines)
      out += "[" + std::string(l.description) + "][" + std::string(l.side) + "][" +
             std::string(l.account) + "] " + plainPrintDouble(l.amount);
  });
  return error != 0 ? "error " + std::to_string(error) : out;
}

TEST(TransferReading, LinesLaidOutAsTheExtractWritesThemReadAsAnyOther) {
  // The extract's own lines are read without walking their fields; any change to one of them
  // must read as the general field rules read it. A blank before a line changes nothing in
  // those rules but takes the line off the extract's layout, so it is read the general way.
  const std::string line = "\"CASH SALES          \",\"D\",\"1010      \", 1234.56 ";
  EXPECT_EQ(readingOf(line), "[CASH SALES          ][D][1010      ]  1234.56 ");
  std::vector<std::string> changed;
  for (size_t i = 0; i < line.size(); ++i) {
    for (const char c : {'"', ',', ' ', 'X', '5'}) {
      std::string t = line;
      t[i] = c;
      changed.push_back(t);
    }
    changed.push_back(line.substr(0, i) + line.substr(i + 1));  // a byte left out
    changed.push_back(line.substr(0, i) + "\"" + line.substr(i));
  }
  for (const char* more : {",5", "\"5\"", ", 5", "5", "-.25", ""})
    changed.push_back(line.substr(0, 40) + more);
  for (const std::string& t : changed) EXPECT_EQ(readingOf(t), readingOf(" " + t)) << t;
}

TEST(TransferReading, SectionsKeepTheTextTheirLinesAreReadFrom) {
  TransferSections kept;
  {
    std::string text =
        "\"*\",\"12/21/89\",\"001\"\r\n\"CASH SALES          \",\"D\",\"1010\", 5 \r\n";
    const TransferSections read = parseTransferText(text);
    text.assign(text.size(), 'x');  // the caller's text is not what the lines point into
    kept = read;                    // a copy shares the text; the first one goes
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].lines[0].description, "CASH SALES          ");
  EXPECT_EQ(kept[0].lines[0].account, "1010");
  EXPECT_EQ(kept[0].lines[0].amount, 5);
}

TEST(TransferReading, TextsNotInTheFormatAreRunErrors) {
  static const struct {
    const char* text;
    int error;
  } cases[] = {
      {"\"*\",\"12/21/89\"\r\n", err::kInputPastEnd},                // header short
      {"\"*\",\"12/21/89\",\"001\",\"X\"\r\n", err::kInputPastEnd},  // header long
      {"\"CASH\",\"D\",\"1010\", 5 \r\n", err::kInputPastEnd},       // no header yet
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\", 5 \r\n", err::kInputPastEnd},
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",5,6\r\n", err::kInputPastEnd},
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",ABC\r\n", err::kTypeMismatch},
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",\r\n", err::kTypeMismatch},
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",12AB\r\n", err::kTypeMismatch},
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",1.2.3\r\n", err::kTypeMismatch},
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",1E\r\n", err::kTypeMismatch},
      {"\"*\",\"T\",\"001\"\r\n\"CASH,\"D\",\"1\",5\r\n", err::kInputPastEnd},  // open quote
      {"\"*\",\"T\",\"001\"\r\n\"CASH\",\"D\",\"1\",\"5\"\r\n", 0},  // quoted number reads
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorNumberOf([&] { parseTransferText(c.text); }), c.error) << c.text;
  }
}

TEST(TransferReading, BinaryBytesNeverHang) {
  std::string noise;
  for (int i = 0; i < 4096; ++i) {
    const char c = static_cast<char>((i * 37 + 11) % 256);
    if (c != '\x1A') noise += c;  // no end-of-text mark: all of it is read
  }
  const int error = errorNumberOf([&] { parseTransferText(noise); });
  EXPECT_TRUE(error == err::kInputPastEnd || error == err::kTypeMismatch) << error;
}

}  // namespace
}  // namespace kv
