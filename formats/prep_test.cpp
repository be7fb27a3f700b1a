/*
 * Checks three kinds of data behind prep.h: the fixed 128-byte preparation task record, the labor
 * history text line and the labor summary text file. Record tests assemble raw bytes at known
 * offsets and read them back through PrepTask. The history and summary tests start from hand-made
 * figures (dayFigures, summaryOf) and compare exact text, line ends included. Tests that touch the
 * disk create a DataDir first, because the file names taken from currentInstallation() are
 * expected to lie inside it.
 */
#include "formats/prep.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;
using testing::i16;
using testing::mbf;

// The Extra fields are given by their two ends: 28 + 7 x 2 = 42, and the last one stops at 44,
// where ExtraText begins. Unused70 closes the record, 70 + 58 = 128.
TEST(PrepTaskLayout, FieldTable) {
  testing::expectFields(prepTaskLayout(), {
                                              {"ItemRecord", 0, 2, Enc::Int16},
                                              {"TaskName", 2, 20, Enc::TextLeft},
                                              {"BatchSize", 22, 2, Enc::Int16},
                                              {"BatchHours", 24, 4, Enc::MbfSingle},
                                              {"Extra1", 28, 2, Enc::Int16},
                                              {"Extra8", 42, 2, Enc::Int16},
                                              {"ExtraText", 44, 20, Enc::TextLeft},
                                              {"ExtraSingle", 64, 4, Enc::MbfSingle},
                                              {"ExtraInteger", 68, 2, Enc::Int16},
                                              {"Unused70", 70, 58, Enc::Raw},
                                          });
  EXPECT_EQ(prepTaskLayout().recordLength, 128);
  EXPECT_STREQ(prepTaskLayout().baseName, "KVDprep.");
}

TEST(PrepTask, FieldsFromTheirBytesAndValidity) {
  // The '#' filler makes a wrong offset visible, since a misplaced read picks up filler instead of
  // a plausible zero or blank. The name is laid in a 20-byte block, so its 15 characters come back
  // with five trailing blanks.
  Bytes b(128, '#');
  b.put(0, i16(12)).put(2, Bytes(20).put(0, "BREADED CHICKEN").str()).put(22, i16(4));
  b.put(24, mbf(0.5f));
  const PrepTask t(b.record(prepTaskLayout()));
  EXPECT_EQ(t.itemRecord(), 12);
  EXPECT_EQ(t.taskName(), "BREADED CHICKEN     ");
  EXPECT_EQ(t.batchSize(), 4);
  EXPECT_EQ(t.batchHours(), 0.5f);
  // The item count is an inclusive upper bound: item record 12 is valid with 12 items but not with
  // 11. Item records 0 and -3, below, fail even with 10 items.
  static const struct {
    long items;
    bool valid;
  } cases[] = {{0, false}, {11, false}, {12, true}, {999, true}};
  for (const auto& c : cases) EXPECT_EQ(t.isValid(c.items), c.valid) << c.items;
  PrepTask none(Bytes(128).put(0, i16(0)).record(prepTaskLayout()));
  EXPECT_FALSE(none.isValid(10));
  PrepTask negative(Bytes(128).put(0, i16(-3)).record(prepTaskLayout()));
  EXPECT_FALSE(negative.isValid(10));
}

// ---- Labor history ---------------------------------------------------------------------------

SummaryColumn dayFigures() {
  // Nine distinct values, so a column taken from the wrong figure shows up. The history line uses
  // indexes 6, 8, 2, 3, 1 and 4 in that order; 100, 410.13 and 33.22 do not appear in it.
  return {100, 12.5f, 16, 96.5f, 4.25f, 410.13f, 1234.5f, 33.22f, 456};
}

TEST(LaborHistory, LineOfADay) {
  static const struct {
    const char* optionFlags;
    const char* line;
  } cases[] = {
      {"", "070489 1234.50   456.00  16.00   96.50   12.50    4.25"},
      {"NNNNI", "040789 1234.50   456.00  16.00   96.50   12.50    4.25"},
  };
  // An 'I' as the fifth option flag puts the day before the month, turning 070489 into 040789,
  // while the figures stay the same. The widths are 6 + 8 + 9 + 7 + 8 + 8 + 8 = 54.
  for (const auto& c : cases) {
    const std::string line = laborHistoryLine("TUESDAY  , 07/04/89", dayFigures(), c.optionFlags);
    EXPECT_EQ(line, c.line) << c.optionFlags;
    EXPECT_EQ(line.size(), 54u);
    EXPECT_EQ(line.substr(6, 8), " 1234.50");  // columns 7-14
  }
}

// The second call must keep the first line, and each line carries its own CR LF, the last one
// included.
TEST(LaborHistory, AppendsLinesWithCrLf) {
  DataDir dir;
  EXPECT_EQ(laborHistoryFileName(currentInstallation()), dir.path() + "/KVDHIST.001");
  appendLaborHistory(currentInstallation(), "first");
  appendLaborHistory(currentInstallation(), "second");
  EXPECT_EQ(dir.get("KVDHIST.001"), "first\r\nsecond\r\n");
}

// ---- Labor summary file ----------------------------------------------------------------------

LaborSummary summaryOf(const std::string& date) {
  LaborSummary s;
  s.date = date;
  // Each cell encodes its position: column 7, figure 7 holds 77.25. Quarters are exact in binary,
  // so the values can survive the trip through text and be compared for equality.
  for (int d = 0; d < kSummaryColumns; ++d)
    for (int k = 0; k < kSummaryFigures; ++k) s.figures[d][k] = 10.0f * d + k + 0.25f;
  // Zero and a negative number cover the number format: a blank stands where the minus sign would
  // be, and a blank follows the digits, as in " 0 " and "-1.5 ".
  s.figures[7][8] = 0;
  s.figures[0][0] = -1.5f;
  static const char* names[] = {"FRIDAY   ", "SATURDAY ", "SUNDAY   ", "MONDAY   ",
                                "TUESDAY  ", "WEDNESDAY", "THURSDAY "};
  for (int d = 0; d < 7; ++d)
    s.labels[d] = std::string(names[d]) + ", 07/0" + char('1' + d) + "/89";
  s.labels[7] = "THE WEEK";
  return s;
}

TEST(LaborSummaryFile, WrittenAsEightyOneLines) {
  DataDir dir;
  EXPECT_EQ(laborSummaryFileName(currentInstallation()), dir.path() + "/laborsum.001");
  writeLaborSummary(laborSummaryFileName(currentInstallation()), summaryOf("07-04-1989"));
  const std::string file = dir.get("laborsum.001");
  const std::string head = "07-04-1989\r\n-1.5 \r\n 1.25 \r\n 2.25 \r\n";
  EXPECT_EQ(file.substr(0, head.size()), head);
  // This piece spans the seam between figures and labels: the last two figures of column 7, then
  // the first label. It fixes the order as date, figures column by column, labels.
  EXPECT_NE(file.find("\r\n 77.25 \r\n 0 \r\nFRIDAY   , 07/01/89\r\n"), std::string::npos);
  const std::string tail = "THURSDAY , 07/07/89\r\nTHE WEEK\r\n";
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
  // One date, 8 x 9 = 72 figures and 8 labels make 81 lines.
  EXPECT_EQ(laborSummaryLines(summaryOf("x")).size(), 81u);
}

TEST(LaborSummaryFile, ReadBackOnTheSameDay) {
  DataDir dir;
  const LaborSummary written = summaryOf("07-04-1989");
  writeLaborSummary(laborSummaryFileName(currentInstallation()), written);
  auto read = readLaborSummary(laborSummaryFileName(currentInstallation()), "07-04-1989");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->date, "07-04-1989");
  EXPECT_EQ(read->figures, written.figures);
  EXPECT_EQ(read->labels, written.labels);
}

TEST(LaborSummaryFile, UsableOnlyOnTheDayItWasWrittenAndWhole) {
  const std::vector<std::string> lines = laborSummaryLines(summaryOf("07-04-1989"));
  // Builds a file from the first n lines, each with CR LF, then adds `extra` as it stands. With n
  // = 80 and "THE WEEK" the content is complete and lacks just the final line end.
  auto joined = [&](size_t n, const std::string& extra = "") {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += lines[i] + "\r\n";
    return s + extra;
  };
  static const struct {
    const char* what;
    size_t lines;
    const char* extra;
    const char* today;
    bool usable;
  } cases[] = {
      {"complete, same day", 81, "", "07-04-1989", true},
      {"lines after the 81st are ignored", 81, "MORE\r\n", "07-04-1989", true},
      {"last line without its line end", 80, "THE WEEK", "07-04-1989", true},
      {"yesterday's file", 81, "", "07-05-1989", false},
      {"cut after line 50", 50, "", "07-04-1989", false},
      {"last label missing", 80, "", "07-04-1989", false},
      {"empty file", 0, "", "07-04-1989", false},
  };
  for (const auto& c : cases) {
    // A fresh directory per case keeps one case's file from deciding the next.
    DataDir dir;
    dir.put("laborsum.001", joined(c.lines, c.extra));
    EXPECT_EQ(readLaborSummary(laborSummaryFileName(currentInstallation()), c.today).has_value(),
              c.usable)
        << c.what;
  }
}

// Reading has a side effect: a missing file is created empty. The next read then meets the "empty
// file" case above, which is not usable either.
TEST(LaborSummaryFile, AMissingFileIsNotUsableAndLeftEmpty) {
  DataDir dir;
  EXPECT_FALSE(readLaborSummary(laborSummaryFileName(currentInstallation()), "07-04-1989"));
  EXPECT_TRUE(dir.has("laborsum.001"));
  EXPECT_EQ(dir.get("laborsum.001"), "");
}

}  // namespace
}  // namespace kv
