// The general-ledger transfer extract KV0260 end to end: the proposed date range, the date
// entry, the transfer file byte for byte, the posting marks and the ways out.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "formats/financial.h"
#include "formats/gl_transfer.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// The record of a day in the daily financial file, built through its layout.
std::string dayRecord(year_month_day date, int period, char status, char mark,
                      const std::map<int, double>& amounts) {
  kv::FinancialDay d;
  d.setDate(int(date.year()), unsigned(date.month()), unsigned(date.day()));
  d.rec.setNum(kv::financial::kPeriod, period);
  d.rec.setText(kv::financial::kDayStatus, std::string(1, status));
  d.setTransferMark(mark);
  // Fields the ledger programs do not use: a rewritten record must keep them.
  d.rec.setText(kv::financial::kField89, "REG 4");
  for (const auto& [field, value] : amounts) d.setAmount(field, value);
  return std::string(d.rec.bytes().begin(), d.rec.bytes().end());
}

// A daily financial file: consecutive days from `first`, the day at record `current` marked
// "A" (days before it blank, days after it "Z", so the status bytes ascend), periods from a
// table of (first record, period), marks "P" on the records listed.
struct FinancialFixture {
  year_month_day first{year(2026), month(10), day(1)};
  int records = 450;
  int current = 83;  // 12/22/26, the day of the scenario clock
  std::vector<std::pair<int, int>> periods = {{1, 10}, {32, 11}, {62, 12}, {93, 13}};
  std::vector<int> marked;
  std::map<int, std::map<int, double>> amounts;  // record -> field -> amount
  std::vector<int> undated;                      // records whose date field is left 0

  int periodOf(int rec) const {
    int p = 0;
    for (const auto& [from, period] : periods)
      if (rec >= from) p = period;
    return p;
  }
  std::string bytes() const {
    std::string out;
    for (int r = 1; r <= records; ++r) {
      const year_month_day date{sys_days(first) + days(r - 1)};
      const char status = r < current ? ' ' : r == current ? 'A' : 'Z';
      const bool mark = std::find(marked.begin(), marked.end(), r) != marked.end();
      auto a = amounts.find(r);
      std::string rec = dayRecord(date, periodOf(r), status, mark ? 'P' : ' ',
                                  a == amounts.end() ? std::map<int, double>{} : a->second);
      if (std::find(undated.begin(), undated.end(), r) != undated.end())
        rec.replace(403, 8, std::string(8, '\0'));
      out += rec;
    }
    return out;
  }
};

std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// A record of the transfer account definitions.
struct Def {
  int record;
  const char* description;
  const char* flag;
  const char* side;
  const char* account;
};

std::string definitions(const std::vector<Def>& defs) {
  std::string out;
  for (int r = 1; r <= 85; ++r) {
    kv::Record rec(kv::transferAccountLayout());
    for (const Def& d : defs) {
      if (d.record != r) continue;
      rec.setText(kv::transfer_accounts::kDescription, d.description);
      rec.setText(kv::transfer_accounts::kTransferFlag, d.flag);
      rec.setText(kv::transfer_accounts::kSide, d.side);
      rec.setText(kv::transfer_accounts::kAccount, d.account);
    }
    out.append(rec.bytes().begin(), rec.bytes().end());
  }
  return out;
}

// Amount fields 1..3 are doubles, 11..13 and 85 singles; 4 ("y") and 5 ("N") are not
// transferred.
const std::vector<Def> kDefs = {
    {1, "CASH SALES", "Y", "D", "1010"},      {2, "CHARGE SALES", "Y", "D", "1020-01"},
    {3, "ROUNDING TEST", "Y", "C", "4000"},   {4, "COUPONS", "y", "D", "5000"},
    {5, "EMPLOYEE MEALS", "N", "D", "5100"},  {11, "FOOD SALES", "Y", "C", "4010"},
    {12, "PAPER SALES", "Y", "C", "4020"},    {13, "GIFT CERTIFICATES", "Y", "C", "2300"},
    {85, "OVER AND SHORT", "Y", "D", "6100"},
};

// The lines of the seven transferred accounts with their amount texts.
std::string accountLines(const std::vector<std::string>& amounts) {
  static const char* heads[] = {
      "\"CASH SALES          \",\"D\",\"1010      \",",
      "\"CHARGE SALES        \",\"D\",\"1020-01   \",",
      "\"ROUNDING TEST       \",\"C\",\"4000      \",",
      "\"FOOD SALES          \",\"C\",\"4010      \",",
      "\"PAPER SALES         \",\"C\",\"4020      \",",
      "\"GIFT CERTIFICATES   \",\"C\",\"2300      \",",
      "\"OVER AND SHORT      \",\"D\",\"6100      \",",
  };
  std::string out;
  for (size_t i = 0; i < amounts.size(); ++i) out += std::string(heads[i]) + amounts[i] + "\r\n";
  return out;
}
std::string header(const std::string& date, const std::string& store = "001") {
  return "\"*\",\"" + date + "\",\"" + store + "\"\r\n";
}
const std::vector<std::string> kZeros(7, " 0 ");

// The days around the range 12/01/26 .. 12/05/26 (records 62..66).
FinancialFixture amountsFixture() {
  FinancialFixture f;
  f.amounts[61] = {{1, 7}};      // 11/30/26, before the range
  f.amounts[62] = {{1, 0.001}};  // only a tenth of a cent
  f.amounts[63] = {{1, 12.3456}, {2, -12.3456}, {11, 0.125}, {12, -0.125}, {85, 250}};
  f.amounts[65] = {{3, 12.345}, {13, 12.345}};  // double against single
  f.amounts[66] = {{4, 5}, {5, 6}};             // only amounts not transferred
  f.amounts[67] = {{1, 99}};                    // 12/06/26, after the range
  f.marked = {65};                              // already posted once: extracted again all the same
  return f;
}

const std::string kExpectedTransfer =
    header("12/01/26") + accountLines(kZeros) + header("12/02/26") +
    accountLines({" 12.35 ", "-12.35 ", " 0 ", " .12 ", "-.13 ", " 0 ", " 250 "}) +
    header("12/04/26") + accountLines({" 0 ", " 0 ", " 12.34 ", " 0 ", " 0 ", " 12.35 ", " 0 "}) +
    header("Totals") +
    accountLines({" 12.35 ", "-12.35 ", " 12.34 ", " .12 ", "-.13 ", " 12.35 ", " 250 "});

// Begin 12/01/26, end 12/05/26, typed in full.
const char* const kTypedRange =
    "120126"
    "120526";

std::string padRow(const std::string& s, int width) {
  // Screen rows hold UTF-8 glyphs: pad by cells, counting a multi-byte glyph once.
  int cells = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++cells;
  return s + blanks(width - cells);
}
// `len` cells of a screen row from column `col` (1-based), each cell's glyph as it stands.
std::string cells(const std::string& utf8Row, int col, int len) {
  std::vector<std::string> glyphs;
  for (size_t i = 0; i < utf8Row.size();) {
    size_t n = 1;
    while (i + n < utf8Row.size() && (static_cast<unsigned char>(utf8Row[i + n]) & 0xC0) == 0x80)
      ++n;
    glyphs.push_back(utf8Row.substr(i, n));
    i += n;
  }
  std::string out;
  for (int c = col; c < col + len && c <= static_cast<int>(glyphs.size()); ++c)
    out += glyphs[c - 1];
  return out;
}

const std::string kTitleRow = blanks(26) + "KVT General Ledger Transfer" + blanks(27);

std::string beginRow(const std::string& date) {
  return padRow(blanks(9) + "Enter Beginning Date for Transfer " + date, 80);
}
std::string endRow(const std::string& date) {
  return padRow(blanks(9) + "Enter Ending Date for Transfer    " + date, 80);
}

// Where two data files differ, as "record R byte B: X against Y" (records of 430 bytes), or ""
// when they are the same; keeps a failure message short.
std::string difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  if (i == got.size() || i == want.size())
    return "length " + std::to_string(got.size()) + " against " + std::to_string(want.size());
  return "record " + std::to_string(i / 430 + 1) + " byte " + std::to_string(i % 430) + ": " +
         std::to_string(static_cast<unsigned char>(got[i])) + " against " +
         std::to_string(static_cast<unsigned char>(want[i]));
}

void install(Scenario& s, const FinancialFixture& f, const std::vector<Def>& defs = kDefs) {
  writeFile(s.data("KVDFIN.001"), f.bytes());
  writeFile(s.data("KVDDFINA.001"), definitions(defs));
}

// ---- Proposed dates and the date entry screen -------------------------------------------

TEST(KV0260, ProposesTheFirstDayNotPostedAndTheCurrentDay) {
  static const struct {
    const char* name;
    FinancialFixture fixture;
    const char* begin;
    const char* end;
  } cases[] = {
      // Period 12 is current; period 11 starts in record 32 (11/01/26); 1..40 are posted.
      {"first unposted day of the previous period",
       [] {
         FinancialFixture f;
         f.marked = range(1, 40);
         return f;
       }(),
       "11/10/26", "12/22/26"},
      // Days before the previous period are not looked at: record 5 is unposted but the
      // proposal starts from 11/01/26.
      {"from the previous period's start",
       [] {
         FinancialFixture f;
         f.marked = range(6, 40);
         return f;
       }(),
       "11/10/26", "12/22/26"},
      // The review is told that every day is posted and looks at the previous period again
      // (never record 1, which would lead a posting to send two months a second time).
      {"every day from the previous period's start posted: the previous period's start",
       [] {
         FinancialFixture f;
         f.marked = range(32, 83);
         return f;
       }(),
       "11/01/26", "12/22/26"},
      // The current day in period 1 with period 0 in record 1: the previous period starts
      // there.
      {"period 1 with a period 0 in record 1",
       [] {
         FinancialFixture f;
         f.periods = {{1, 0}, {2, 1}};
         f.current = 20;
         f.marked = {1, 2};
         return f;
       }(),
       "10/03/26", "10/20/26"},
      // The previous period begins in record 1 itself: record 1 is its first day.
      {"previous period from record 1",
       [] {
         FinancialFixture f;
         f.periods = {{1, 1}, {32, 2}};
         f.current = 40;
         return f;
       }(),
       "10/01/26", "11/09/26"},
      // No day of the previous period in the file: the days are looked at from record 1.
      {"no previous period in the file",
       [] {
         FinancialFixture f;
         f.periods = {{1, 1}};
         f.current = 40;
         f.marked = range(1, 9);
         return f;
       }(),
       "10/10/26", "11/09/26"},
      {"current period 5, the file starting in it",
       [] {
         FinancialFixture f;
         f.periods = {{1, 5}};
         f.current = 40;
         f.marked = range(1, 3);
         return f;
       }(),
       "10/04/26", "11/09/26"},
      // A file of 92 days: the status search reads past its end, where records read as zeros
      // (status below "A"), and finds no current day; the days are looked at from record 1.
      {"a file shorter than the searches",
       [] {
         FinancialFixture f;
         f.records = 92;
         f.current = 70;
         f.marked = range(1, 50);
         return f;
       }(),
       "10/01/26", "00/00/00"},
  };
  for (const auto& c : cases) {
    Scenario s;
    install(s, c.fixture);
    ASSERT_EQ(s.run("KV0260", ""), 3) << c.name;
    EXPECT_EQ(s.row(10), beginRow(c.begin)) << c.name;
    EXPECT_EQ(s.row(12), endRow(c.end)) << c.name;
  }
}

TEST(KV0260, DateEntryScreen) {
  Scenario s;
  FinancialFixture f;
  f.marked = range(1, 40);
  install(s, f);
  ASSERT_EQ(s.run("KV0260", ""), 3);
  const auto rows = s.screen();
  EXPECT_EQ(rows[0], kTitleRow);
  expectScreen(s.finalScreen(), "golden/kv0260_date_entry");
  EXPECT_EQ(rows[23], blanks(30) + "Press [F1] to exit" + blanks(32));
  for (int r : {2, 9, 11, 13, 23, 25}) EXPECT_EQ(rows[r - 1], blanks(80)) << r;
  // Title and key line in the normal colours reversed (7 on 1 -> 1 on 7), column 80 normal.
  for (int r : {1, 24}) {
    EXPECT_EQ(s.attr(r, 1), 0x71);
    EXPECT_EQ(s.attr(r, 79), 0x71);
    EXPECT_EQ(s.attr(r, 80), 0x17);
  }
  // The prompt in the normal colours; the month field being entered in reverse (0 on 7).
  EXPECT_EQ(s.attr(10, 10), 0x17);
  EXPECT_EQ(s.attr(10, 43), 0x17);
  EXPECT_EQ(s.attr(10, 44), 0x70);
  EXPECT_EQ(s.attr(10, 45), 0x70);
  EXPECT_EQ(s.attr(10, 46), 0x17);
  EXPECT_EQ(s.attr(12, 44), 0x17);
}

TEST(KV0260, DateRecordOneWithoutADateProposesNoDay) {
  // A file whose first record holds no date (here: an empty file, and none at all) has no
  // days; the proposal is no day, which the entry does not take as it stands.
  for (bool present : {true, false}) {
    Scenario s;
    if (present) writeFile(s.data("KVDFIN.001"), "");
    writeFile(s.data("KVDDFINA.001"), definitions(kDefs));
    ASSERT_EQ(s.run("KV0260", ""), 3);
    EXPECT_EQ(s.row(10), beginRow("00/00/00"));
    EXPECT_EQ(s.row(12), endRow("00/00/00"));
    ASSERT_EQ(s.run("KV0260", "<Enter><Enter><Enter>"), 3);
    EXPECT_EQ(cells(s.row(13), 25, 29), "Data entry error [ 00/00/00 ]");
    // The proposal is no date because the file has no current day: the box says so.
    EXPECT_EQ(cells(s.row(14), 18, 43), "The daily financial file has no current day");
    // Typed dates are taken; the file holds no day to transfer.
    ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
    EXPECT_EQ(readFile(s.data("Transfer.001")), header("Totals") + accountLines(kZeros));
  }
}

TEST(KV0260, AnEndingDateProposedWithoutACurrentDaySaysWhyItIsRefused) {
  // Days on file but none marked "A" within it: the beginning is proposed, the ending is no
  // date, and keeping it is refused with the reason; a typed ending date is taken.
  Scenario s;
  FinancialFixture f;
  f.records = 92;
  f.current = 70;
  f.marked = range(1, 50);
  install(s, f);
  ASSERT_EQ(s.run("KV0260", "<Enter><Enter><Enter><Enter><Enter><Enter>"), 3);
  EXPECT_EQ(cells(s.row(13), 25, 29), "Data entry error [ 00/00/00 ]");
  EXPECT_EQ(cells(s.row(14), 18, 43), "The daily financial file has no current day");
  // A part typed wrong is still only an invalid entry.
  ASSERT_EQ(s.run("KV0260", "<Enter><Enter><Enter>13"), 3);
  EXPECT_EQ(cells(s.row(14), 32, 16), "Invalid entry...");
}

TEST(KV0260, ARecordOneWithoutADateMakesTheFileHoldNoDays) {
  // The other days are dated and one is marked "A", but without a date in record 1 no search
  // is made: there is no current day, and the days typed are not found in the file.
  Scenario s;
  s.common.MenuFunc = 1;
  FinancialFixture f = amountsFixture();
  f.undated = {1};
  install(s, f);
  const std::string before = readFile(s.data("KVDFIN.001"));
  ASSERT_EQ(s.run("KV0260", ""), 3);
  EXPECT_EQ(s.row(10), beginRow("00/00/00"));
  EXPECT_EQ(s.row(12), endRow("00/00/00"));
  ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
  EXPECT_EQ(readFile(s.data("Transfer.001")), header("Totals") + accountLines(kZeros));
  EXPECT_EQ(difference(readFile(s.data("KVDFIN.001")), before), "");
}

// ---- Field entry rules ----------------------------------------------------------------------

TEST(KV0260, RefusedEntriesShowInvalidEntryAndAskAgain) {
  static const struct {
    const char* keys;        // the proposal is 11/10/26 .. 12/22/26
    const char* shownEntry;  // the entry in the error box
    int boxCol;              // CINT((58 - its length) / 2)
  } cases[] = {
      {"13", "13", 28},
      {"00", "00", 28},
      {"AB", "AB", 28},
      {"<Enter>32", "32", 28},
      {"<Enter>00", "00", 28},
      {"<Enter><Enter>85", "85", 28},
      {"<Enter><Enter>00", "00", 28},
      {"<Enter><Enter>X<Enter>", "X", 28},
      // The ending date is checked the same way.
      {"<Enter><Enter><Enter>1<Bksp>13", "13", 28},
      // A whole date before the first day of the file (10/01/26), beginning or ending.
      {"0930<Enter>", "09/30/26", 25},
      {"<Enter><Enter>25", "11/10/25", 25},
      {"<Enter><Enter><Enter>0930<Enter>", "09/30/26", 25},
  };
  for (const auto& c : cases) {
    Scenario s;
    FinancialFixture f;
    f.marked = range(1, 40);
    install(s, f);
    ASSERT_EQ(s.run("KV0260", c.keys), 3) << c.keys;
    const std::string box = std::string("Data entry error [ ") + c.shownEntry + " ] ";
    EXPECT_EQ(cells(s.row(13), c.boxCol, int(box.size())), box) << c.keys;
    EXPECT_EQ(cells(s.row(14), 32, 16), "Invalid entry...") << c.keys;
    EXPECT_EQ(
        s.sounds(),
        "tone 500 1\ntone 700 1\ntone 900 1\ntone 700 1\ntone 900 1\ntone 700 1\ntone 900 1\n")
        << c.keys;
    EXPECT_FALSE(fs::exists(s.data("Transfer.001"))) << c.keys;
  }
}

TEST(KV0260, AfterARefusalTheSameFieldIsEnteredAgain) {
  Scenario s;
  FinancialFixture f;
  f.marked = range(1, 40);
  install(s, f);
  // After Esc the month field is open again, still showing the refused entry.
  ASSERT_EQ(s.run("KV0260", "13<Esc>"), 3);
  EXPECT_EQ(s.row(10), beginRow("13/10/26"));
  EXPECT_EQ(s.attr(10, 44), 0x70);
  EXPECT_EQ(s.attr(10, 47), 0x17);
  // Enter keeps the month it had and shows it again; the day field is next.
  ASSERT_EQ(s.run("KV0260", "13<Esc><Enter>"), 3);
  EXPECT_EQ(s.row(10), beginRow("11/10/26"));
  EXPECT_EQ(s.attr(10, 44), 0x17);
  EXPECT_EQ(s.attr(10, 47), 0x70);
  // A date refused whole is entered again from its first field.
  ASSERT_EQ(s.run("KV0260", "0930<Enter><Esc>"), 3);
  EXPECT_EQ(s.row(10), beginRow("09/30/26"));
  EXPECT_EQ(s.attr(10, 44), 0x70);
}

TEST(KV0260, AcceptedAndKeptFieldsShowTwoDigits) {
  // A file from 01/01/86: the proposal is 01/01/86 .. 02/09/86. Each script ends in the
  // ending date's month field, with row 10 showing the beginning date as taken.
  static const struct {
    const char* keys;
    const char* begin;
  } cases[] = {
      {"<Enter><Enter><Enter>", "01/01/86"},  // empty entries keep the proposal
      {"3<Enter>7<Enter><Enter>", "03/07/86"}, {"1231<Enter>", "12/31/86"},
      {"<Enter>31<Enter>", "01/31/86"},  // day 31 is taken for any month
      {"<Enter><Enter>86", "01/01/86"},        {"<Enter><Enter>99", "01/01/99"},
      {"<Enter><Enter>27", "01/01/27"},  // 2027 through the two-digit-year window
      {"<Enter><Enter>83", "01/01/83"},  // 2083
      {"<Enter><Enter>7<Enter>", "01/01/07"},
  };
  for (const auto& c : cases) {
    Scenario s;
    FinancialFixture f;
    f.first = year_month_day{year(1986), month(1), day(1)};
    f.current = 40;
    install(s, f);
    ASSERT_EQ(s.run("KV0260", c.keys), 3) << c.keys;
    EXPECT_EQ(s.row(10), beginRow(c.begin)) << c.keys;
    EXPECT_EQ(s.row(12), endRow("02/09/86")) << c.keys;
    EXPECT_EQ(s.attr(12, 44), 0x70) << c.keys;
    EXPECT_EQ(s.sounds(), "") << c.keys;
  }
}

// ---- Leaving without a transfer -------------------------------------------------------------

TEST(KV0260, F1OrBackingOutOfTheFirstFieldLeavesWithNothingWritten) {
  static const struct {
    const char* keys;
    const char* options;
  } cases[] = {
      {"<F1>", "     "},
      {"<Enter><F1>", "     "},
      {"<Enter><Enter><F1>", "     "},
      {"<Enter><Enter><Enter><F1>", "     "},
      {"<Enter><Enter><Enter><Enter><Enter><F1>", "     "},
      {"13<Esc><F1>", "     "},
      {"1<F1>", "     "},  // F1 with a half-typed entry
      // Back out of the month field, the first of the month-first form, of either date.
      {"<Bksp>", "     "},
      {"<Left>", "     "},
      {"<Enter><Up><Up>", "     "},
      {"<Enter><Enter><Enter><Bksp>", "     "},
      {"<F1>", "    I"},
      {"<Enter><Enter><F1>", "    I"},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.MenuFunc = 1;
    s.common.OptionFlags = c.options;
    FinancialFixture f = amountsFixture();
    install(s, f);
    const std::string before = readFile(s.data("KVDFIN.001"));
    ASSERT_EQ(s.run("KV0260", c.keys), 0) << c.keys;
    EXPECT_EQ(s.next(), "kv0000") << c.keys;
    EXPECT_FALSE(fs::exists(s.data("Transfer.001"))) << c.keys;
    EXPECT_EQ(difference(readFile(s.data("KVDFIN.001")), before), "") << c.keys;
    EXPECT_EQ(s.after.ProgRev, "4.0:012 DIF2(256)");
  }
}

// ---- The transfer file ----------------------------------------------------------------------

TEST(KV0260, TransferFileByteForByte) {
  const std::string totalsOnly = header("Totals") + accountLines(kZeros);
  const struct {
    const char* name;
    const char* keys;
    std::string expected;
  } cases[] = {
      {"12/01 .. 12/05", kTypedRange, kExpectedTransfer},
      // Ending before beginning: no day is read.
      {"end before begin",
       "120526"
       "120126",
       totalsOnly},
      // A range of days with nothing to transfer.
      {"only zero days",
       "120326"
       "120326",
       totalsOnly},
      {"only amounts not transferred",
       "120526"
       "120526",
       totalsOnly},
      // A tenth of a cent is an amount: the day has a section, of zeros after rounding.
      {"only 0.001",
       "120126"
       "120126",
       header("12/01/26") + accountLines(kZeros) + totalsOnly},
      // Day 31 is taken for any month and counts on past the month's end: 11/31 is the day
      // of 12/01, whose section carries the date of its record.
      {"november 31st",
       "113126"
       "113126",
       header("12/01/26") + accountLines(kZeros) + totalsOnly},
      // The proposal 11/10/26 .. 12/22/26 takes in 11/30 and 12/06 too.
      {"proposed range", "<Enter><Enter><Enter><Enter><Enter><Enter>",
       header("11/30/26") + accountLines({" 7 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}) +
           header("12/01/26") + accountLines(kZeros) + header("12/02/26") +
           accountLines({" 12.35 ", "-12.35 ", " 0 ", " .12 ", "-.13 ", " 0 ", " 250 "}) +
           header("12/04/26") +
           accountLines({" 0 ", " 0 ", " 12.34 ", " 0 ", " 0 ", " 12.35 ", " 0 "}) +
           header("12/06/26") + accountLines({" 99 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}) +
           header("Totals") +
           accountLines({" 118.35 ", "-12.35 ", " 12.34 ", " .12 ", "-.13 ", " 12.35 ", " 250 "})},
  };
  for (const auto& c : cases) {
    Scenario s;
    install(s, amountsFixture());
    ASSERT_EQ(s.run("KV0260", c.keys), 0) << c.name;
    EXPECT_EQ(s.next(), "kv0261") << c.name;
    EXPECT_EQ(readFile(s.data("Transfer.001")), c.expected) << c.name;
  }
}

// The amounts written from their cents and the totals that carry a remainder of their sums:
// 0.1 + 0.7 adds up to just below 0.8 and is written with its sixteen digits.
TEST(KV0260, LargeAmountsAndTotalsWithARemainder) {
  FinancialFixture f;
  f.amounts[62] = {{1, 0.1}, {2, 12345678901.23}, {3, -99999.99}};
  f.amounts[63] = {{1, 0.7}, {2, 0.01}, {3, 0.005}};
  Scenario s;
  install(s, f);
  ASSERT_EQ(s.run("KV0260",
                  "120126"
                  "120226"),
            0);
  const std::vector<std::string> zeros(4, " 0 ");
  auto lines = [&zeros](std::vector<std::string> first) {
    first.insert(first.end(), zeros.begin(), zeros.end());
    return accountLines(first);
  };
  EXPECT_EQ(readFile(s.data("Transfer.001")),
            header("12/01/26") + lines({" .1 ", " 12345678901.23 ", "-99999.99 "}) +
                header("12/02/26") + lines({" .7 ", " .01 ", " 0 "}) + header("Totals") +
                lines({" .7999999999999999 ", " 12345678901.24 ", "-99999.99 "}));
}

TEST(KV0260, TheStoreNamesTheFilesAndTheSections) {
  Scenario s;
  s.common.StoreNo = "012";
  s.common.MenuFunc = 1;
  const FinancialFixture f = amountsFixture();
  writeFile(s.data("KVDFIN.012"), f.bytes());
  writeFile(s.data("KVDDFINA.012"), definitions(kDefs));
  const std::string expected = f.bytes();  // marked by the posting, not by the extract
  ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
  EXPECT_EQ(s.next(), "kv0261");
  EXPECT_EQ(
      readFile(s.data("Transfer.012")),
      header("12/01/26", "012") + accountLines(kZeros) + header("12/02/26", "012") +
          accountLines({" 12.35 ", "-12.35 ", " 0 ", " .12 ", "-.13 ", " 0 ", " 250 "}) +
          header("12/04/26", "012") +
          accountLines({" 0 ", " 0 ", " 12.34 ", " 0 ", " 0 ", " 12.35 ", " 0 "}) +
          header("Totals", "012") +
          accountLines({" 12.35 ", "-12.35 ", " 12.34 ", " .12 ", "-.13 ", " 12.35 ", " 250 "}));
  EXPECT_EQ(difference(readFile(s.data("KVDFIN.012")), expected), "");
  EXPECT_FALSE(fs::exists(s.data("Transfer.001")));
}

TEST(KV0260, ADayWithoutADateTakesTheDateOfItsPlace) {
  Scenario s;
  FinancialFixture f = amountsFixture();
  f.undated = {63};
  install(s, f);
  ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
  EXPECT_EQ(readFile(s.data("Transfer.001")), kExpectedTransfer);
}

TEST(KV0260, NoAccountToTransferLeavesOnlyTheTotalsHeader) {
  Scenario s;
  install(s, amountsFixture(), {{1, "CASH SALES", "N", "D", "1010"}, {2, "X", "y", "D", "1"}});
  ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
  EXPECT_EQ(readFile(s.data("Transfer.001")), header("Totals"));
}

TEST(KV0260, TheTransferFileIsReplacedWhole) {
  Scenario s;
  install(s, amountsFixture());
  writeFile(s.data("Transfer.001"), std::string(5000, 'x'));
  ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
  EXPECT_EQ(readFile(s.data("Transfer.001")), kExpectedTransfer);
}

// The extract marks no day in any mode: the posting marks the days once their batch is
// written, so a transfer that is never posted leaves them to be proposed again.
TEST(KV0260, TheExtractMarksNoDay) {
  static const struct {
    float menuFunc;
    std::vector<int> newlyMarked;
  } cases[] = {
      {1, {}},
      {0, {}},
      {2, {}},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.MenuFunc = c.menuFunc;
    install(s, amountsFixture());
    std::string expected = readFile(s.data("KVDFIN.001"));
    for (int r : c.newlyMarked) expected[(r - 1) * 430 + 420] = 'P';
    ASSERT_EQ(s.run("KV0260", kTypedRange), 0) << c.menuFunc;
    EXPECT_EQ(s.next(), "kv0261");
    EXPECT_EQ(s.after.MenuFunc, c.menuFunc);  // passed on to the posting program
    EXPECT_EQ(readFile(s.data("Transfer.001")), kExpectedTransfer) << c.menuFunc;
    EXPECT_EQ(difference(readFile(s.data("KVDFIN.001")), expected), "") << c.menuFunc;
  }
}

TEST(KV0260, PostedDaysMoveTheNextProposalOn) {
  Scenario s;
  s.common.MenuFunc = 1;
  FinancialFixture f = amountsFixture();
  f.marked = range(1, 61);
  install(s, f);
  ASSERT_EQ(s.run("KV0260", ""), 3);
  EXPECT_EQ(s.row(10), beginRow("12/01/26"));
  ASSERT_EQ(s.run("KV0260",
                  "<Enter><Enter><Enter>"
                  "120126"),
            0);
  // The extract alone posts nothing: 12/01 is proposed again until the posting marks it.
  ASSERT_EQ(s.run("KV0260", ""), 3);
  EXPECT_EQ(s.row(10), beginRow("12/01/26"));
  f.marked = range(1, 62);
  install(s, f);
  ASSERT_EQ(s.run("KV0260", ""), 3);
  EXPECT_EQ(s.row(10), beginRow("12/02/26"));
}

// Every day up to today posted: proposing the stretch again would post it twice. The manager
// is told; a posting ends with nothing written, a review goes on from the previous period.
TEST(KV0260, EveryDayAlreadyPostedIsSaidAndThePostingWritesNothing) {
  for (const float menuFunc : {1.0f, 0.0f}) {
    Scenario s;
    s.common.MenuFunc = menuFunc;
    FinancialFixture f = amountsFixture();
    f.marked = range(1, 83);
    install(s, f);
    const std::string before = readFile(s.data("KVDFIN.001"));
    const int status = s.run("KV0260", "");
    const std::string screens = s.screens();
    EXPECT_NE(screens.find("Every day up to today has been transferred to the ledger."),
              std::string::npos)
        << menuFunc;
    if (menuFunc == 1) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(s.next(), "kv0000");
      EXPECT_NE(screens.find("Nothing is left to post."), std::string::npos);
      EXPECT_FALSE(fs::exists(s.data("Transfer.001")));
    } else {
      EXPECT_EQ(status, 3);
      EXPECT_EQ(s.row(10), beginRow("11/01/26"));
    }
    EXPECT_EQ(readFile(s.data("KVDFIN.001")), before);
  }
}

TEST(KV0260, DayFirstDates) {
  Scenario s;
  s.common.OptionFlags = "    I";
  FinancialFixture f = amountsFixture();
  f.marked = range(1, 40);
  install(s, f);
  // Shown day first with dashes; the ending date keeps the stored form until its turn.
  ASSERT_EQ(s.run("KV0260", ""), 3);
  EXPECT_EQ(s.row(10), beginRow("10-11-26"));
  EXPECT_EQ(s.row(12), endRow("12/22/26"));
  EXPECT_EQ(s.attr(10, 44), 0x70);
  // Day, month, year; backing out of the day field takes it again, out of the month or the
  // year field goes back one field.
  const std::string keys =
      "<Bksp>0112<Enter>"
      "05<Up>0512<Left><Enter>26";
  ASSERT_EQ(s.run("KV0260", "<Bksp>0112<Enter>"), 3);
  EXPECT_EQ(s.row(10), beginRow("01-12-26"));
  EXPECT_EQ(s.row(12), endRow("22-12-26"));
  ASSERT_EQ(s.run("KV0260", keys), 0);
  EXPECT_EQ(s.next(), "kv0261");
  EXPECT_EQ(readFile(s.data("Transfer.001")), kExpectedTransfer);  // MM/DD/YY all the same
}

TEST(KV0260, MonthFirstBackingUp) {
  Scenario s;
  FinancialFixture f = amountsFixture();
  f.marked = range(1, 40);
  install(s, f);
  // Day field back to the month, year field back to the day; the values are kept.
  const std::string keys =
      "<Enter><Bksp>1201<Enter>"
      "12<Up>1205<Left>0526";
  ASSERT_EQ(s.run("KV0260", "<Enter><Bksp>"), 3);
  EXPECT_EQ(s.row(10), beginRow("11/10/26"));
  EXPECT_EQ(s.attr(10, 44), 0x70);
  ASSERT_EQ(s.run("KV0260", keys), 0);
  EXPECT_EQ(readFile(s.data("Transfer.001")), kExpectedTransfer);
}

TEST(KV0260, ProcessingScreenAtTheHandOver) {
  Scenario s;
  install(s, amountsFixture());
  ASSERT_EQ(s.run("KV0260", kTypedRange), 0);
  const auto rows = s.screen();
  EXPECT_EQ(rows[0], kTitleRow);
  EXPECT_EQ(rows[23], blanks(80));
  EXPECT_EQ(rows[9], padRow(blanks(28) + "│◄-Processing Totals-►│", 80));
  for (int r : {2, 9, 11, 12, 23, 25}) EXPECT_EQ(rows[r - 1], blanks(80)) << r;
  EXPECT_EQ(s.attr(1, 1), 0x71);
  EXPECT_EQ(s.attr(24, 1), 0x71);
  EXPECT_EQ(s.attr(24, 79), 0x71);
  EXPECT_EQ(s.attr(24, 80), 0x17);
  EXPECT_EQ(s.attr(10, 28), 0x17);
  EXPECT_EQ(s.attr(10, 29), 0x1F);  // frame: ColorFg + 8
  EXPECT_EQ(s.attr(10, 30), 0x9F);  // message: ColorFg + 24, bright and blinking
  EXPECT_EQ(s.attr(10, 50), 0x9F);
  EXPECT_EQ(s.attr(10, 51), 0x1F);
  EXPECT_EQ(s.attr(10, 52), 0x17);
}

TEST(KV0260, AnUnreadableFinancialFileGoesToTheErrorHandler) {
  Scenario s;
  fs::create_directories(s.data("KVDFIN.001"));  // a directory where the file should be
  writeFile(s.data("KVDDFINA.001"), definitions(kDefs));
  ASSERT_EQ(s.run("KV0260", "<Enter>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  const std::string log = readFile(s.dir / "KVDELOG");
  EXPECT_EQ(log.substr(0, 15), "PROG KV0260    ");
  EXPECT_NE(log.find("LINE    200"), std::string::npos) << log;
}

}  // namespace
}  // namespace kvtest
