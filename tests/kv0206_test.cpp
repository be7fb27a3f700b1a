// The projection update end to end: week list, new weeks, the week screen and the daily
// averages, run through the script backend on small installations made here.
//
// The installation: store 001, payroll decode digit "4" (Tuesday) unless a test says
// otherwise, the clock on Tuesday 22 December 2026. The volume history has, for weekday d
// (1 = Friday .. 7 = Thursday), hour 5 with $100 / 20 transactions and hour 13 with $10 x d /
// d transactions: daily dollar totals FRI 110, SAT 120 ... THU 170, transaction totals 21 .. 27.
// "Four weeks" are the days 1..28 December 2026 (record r = 12/r/26, four weeks begun on
// Tuesdays), each record with AVG 1000 + r, PROJ 2000 + r, MGR r and marks in its hourly and
// unused fields; every averages record has hour 5 $100 / 20, hour 6 $0 / 7 and hour 13 $80 / 13
// (a day of $180, 40 transactions, average check 4.50).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/format_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::i16;
using kv::testing::mbf;

constexpr int kProjLen = 180;
constexpr int kAvgLen = 256;

// ---- Fixture files ---------------------------------------------------------------------------

std::string storeParams(const std::string& store, char digit) {
  std::string r(128, ' ');
  r.replace(35, 3, store);
  r[59] = digit;
  return r;
}

// Records 1..3 of the system definitions; only the volume measure of record 3 is set.
std::string definitions(char volumeMeasure) {
  std::string f(3 * 308, '\0');
  f[2 * 308 + 126] = volumeMeasure;
  return f;
}

// An averages or history record: hour -> (dollars, transactions), a mark in the unused bytes.
std::string hourly(const std::map<int, std::pair<float, int>>& hours, const std::string& mark) {
  std::string r(kAvgLen, '\0');
  for (const auto& [h, v] : hours) {
    r.replace(6 * (h - 1), 4, mbf(v.first));
    r.replace(6 * (h - 1) + 4, 2, i16(v.second));
  }
  r.replace(144, mark.size(), mark);
  return r;
}

std::string historyRecord(int d) {
  return hourly({{5, {100, 20}}, {13, {10.0f * d, d}}}, "HIST" + std::to_string(d));
}

std::string historyFile() {
  std::string f;
  for (int d = 1; d <= 7; ++d) f += historyRecord(d);
  return f;
}

std::string averagesRecord(int r) {
  return hourly({{5, {100, 20}}, {6, {0, 7}}, {13, {80, 13}}}, "AVG" + std::to_string(r));
}

std::string averagesFile(int records = 28) {
  std::string f;
  for (int r = 1; r <= records; ++r) f += averagesRecord(r);
  return f;
}

// A weekly projection record: the date fields exactly as given, then AVG, PROJ and MGR, with
// hourly fields and a mark that the projection update must carry along.
std::string projRecord(const std::string& mmddyy, float avg, float proj, int mgr, int mark) {
  std::string r(kProjLen, '\0');
  r.replace(0, 6, mmddyy);
  r.replace(6, 4, mbf(avg));
  r.replace(10, 4, mbf(proj));
  r.replace(14, 2, i16(mgr));
  r.replace(16, 4, mbf(static_cast<float>(mark) + 0.5f));  // hour 1 sales
  r.replace(108, 4, mbf(static_cast<float>(mark) * 3));    // hour 24 sales
  r.replace(112, 2, i16(100 * mark));                      // hour 1 labor x 100
  r.replace(158, 2, i16(mark));                            // hour 24 labor x 100
  r.replace(160, 6, "MARK" + std::string(mark < 10 ? "0" : "") + std::to_string(mark));
  return r;
}

std::string two(int v) {
  return std::string(v < 10 ? "0" : "") + std::to_string(v);
}

std::string fourWeeksRecord(int r) {
  return projRecord("12" + two(r) + "26", 1000.0f + r, 2000.0f + r, r, r);
}

std::string fourWeeks() {
  std::string f;
  for (int r = 1; r <= 28; ++r) f += fourWeeksRecord(r);
  return f;
}

// The record with new date fields, AVG, PROJ and MGR and everything else as it was.
std::string withLine(std::string rec, const std::string& mmddyy, float avg, float proj, int mgr) {
  rec.replace(0, 6, mmddyy);
  rec.replace(6, 4, mbf(avg));
  rec.replace(10, 4, mbf(proj));
  rec.replace(14, 2, i16(mgr));
  return rec;
}

struct Install : Scenario {
  explicit Install(char payrollDigit = '4', char volumeMeasure = 'D') {
    writeFile(data("KVDPCT"), storeParams("001", payrollDigit));
    writeFile(data("KVDEMP.001"), definitions(volumeMeasure));
    writeFile(data("KVDAYSTK.001"), historyFile());
  }
  void withFourWeeks() {
    writeFile(data("KVDPROJ.001"), fourWeeks());
    writeFile(data("KVDAVG.001"), averagesFile());
  }
  std::string file(const std::string& name) const { return readFile(data(name)); }
  std::string record(const std::string& name, int n, int len) const {
    return file(name).substr(static_cast<size_t>((n - 1) * len), static_cast<size_t>(len));
  }
  std::string proj(int n) const { return record("KVDPROJ.001", n, kProjLen); }
  std::string avg(int n) const { return record("KVDAVG.001", n, kAvgLen); }
  std::string hist(int n) const { return record("KVDAYSTK.001", n, kAvgLen); }

};


const std::string kWeekPrompt =
    "  [M]anager hours, [C]hange beginning date, [D]aily averages, [F1] exit :";
const std::string kTitle = " " + blanks(19) + " Projection file update for store 001 " +
                           blanks(20) + " ";  // 79 characters
constexpr int kNormal = 0x17, kReverse = 0x70, kBright = 0x1F;

// ---- Start and week list ---------------------------------------------------------------------

TEST(KV0206Start, PayrollDayNotSetStopsBeforeTheWeeks) {
  static const struct {
    const char* what;
    std::string params;  // the store parameter file; "-" = no file
  } cases[] = {
      {"no store parameter file", "-"},
      {"only another store", storeParams("002", '4')},
      {"digit 8 gives day 9", storeParams("001", '8')},
      {"digit 9 gives day 10", storeParams("001", '9')},
  };
  for (const auto& c : cases) {
    Install s;
    kvtest::fs::remove(s.data("KVDPCT"));
    if (c.params != "-") writeFile(s.data("KVDPCT"), c.params);
    ASSERT_EQ(s.run("KV0206", "<Enter>"), 0) << c.what;
    const auto scr = s.waitScreen(1);
    ASSERT_EQ(scr.size(), 25u) << c.what;
    EXPECT_EQ(scr[9],
              pad("Day to decode payroll not set in the comm. parameters..Press enter to continue"))
        << c.what;
    EXPECT_EQ(scr[0], pad("")) << c.what;  // no title: the screen is cleared
    EXPECT_EQ(s.next(), "KV0000") << c.what;
    EXPECT_EQ(s.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│") << c.what;
    EXPECT_FALSE(kvtest::fs::exists(s.data("KVDPROJ.001"))) << c.what;
    EXPECT_EQ(s.after.ProgRev, "5.0:002");
  }
}

TEST(KV0206Start, PayrollDigitDecidesTheProposedWeekday) {
  // An empty projection file: the new week is proposed from today, Tuesday 12/22/26.
  static const struct {
    std::string params;
    const char* flags;
    const char* proposal;
  } cases[] = {
      {storeParams("001", '4'), "     ", "TUE, 12/22/26"},  // today is a payroll day
      {storeParams("001", '5'), "     ", "WED, 12/23/26"},
      {storeParams("001", '6'), "     ", "THU, 12/24/26"},
      {storeParams("001", '0'), "     ", "FRI, 12/25/26"},
      {storeParams("001", '7'), "     ", "FRI, 12/25/26"},  // 8 wraps to Friday
      {storeParams("001", '3'), "     ", "MON, 12/28/26"},
      {storeParams("001", '4'), "    I", "TUE, 22-12-26"},
      // only the first record of the store counts; "1  " is store 1
      {storeParams("002", '0') + storeParams("1  ", '5') + storeParams("001", '0'), "     ",
       "WED, 12/23/26"},
  };
  for (const auto& c : cases) {
    Install s;
    writeFile(s.data("KVDPCT"), c.params);
    s.common.OptionFlags = c.flags;
    EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter>"), 3) << c.proposal;
    EXPECT_EQ(s.row(5), pad(std::string("Next beginning date is ") + c.proposal)) << c.proposal;
  }
}

TEST(KV0206WeekList, EmptyFileShowsFourUndefinedWeeks) {
  Install s;
  EXPECT_EQ(s.run("KV0206", ""), 3);
  expectScreen(s.finalScreen(), "golden/kv0206_week_list_empty");
  EXPECT_EQ(s.row(1), kTitle + " ");
  EXPECT_EQ(s.attr(1, 1), kReverse);
  EXPECT_EQ(s.attr(1, 79), kReverse);
  EXPECT_EQ(s.attr(1, 80), kNormal);
  // Style 5 centres on line 1 (13 characters): interior from column CINT(33.5) = 34, 19 wide.
  EXPECT_EQ(
      s.row(7), blanks(32) + "╔" + [] {
        std::string l;
        for (int i = 0; i < 19; ++i) l += "═";
        return l;
      }() + "╗" + blanks(27));
  for (int r = 8; r <= 11; ++r) EXPECT_EQ(s.row(r), framed(33, " Not defined       ")) << r;
  EXPECT_EQ(s.row(12), framed(33, " Add new week      "));
  EXPECT_EQ(s.row(13), framed(33, " Exit to Main Menu "));
  EXPECT_EQ(s.attr(8, 34), kReverse);
  EXPECT_EQ(s.attr(9, 34), kNormal);
  EXPECT_EQ(s.attr(7, 33), kBright);
  EXPECT_EQ(s.sounds(), "");
}

TEST(KV0206WeekList, UndefinedWeekOnlyBeeps) {
  Install s;
  EXPECT_EQ(s.run("KV0206", "<Down><Enter>"), 3);
  EXPECT_EQ(s.sounds(), "bell\n");
  EXPECT_EQ(s.row(9), framed(33, " Not defined       "));
  EXPECT_EQ(s.row(3), pad(""));        // still the list, no week screen
  EXPECT_EQ(s.attr(8, 34), kReverse);  // the selection starts again on line 1
}

TEST(KV0206WeekList, FourDefinedWeeksInBothDateStyles) {
  static const struct {
    const char* flags;
    const char* weeks[4];
  } cases[] = {
      {"     ", {" TUE, 12/01/26", " TUE, 12/08/26", " TUE, 12/15/26", " TUE, 12/22/26"}},
      {"    I", {" TUE, 01-12-26", " TUE, 08-12-26", " TUE, 15-12-26", " TUE, 22-12-26"}},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    s.common.OptionFlags = c.flags;
    EXPECT_EQ(s.run("KV0206", ""), 3);
    // Line 1 has 14 characters: interior from column CINT(33) = 33.
    for (int w = 0; w < 4; ++w)
      EXPECT_EQ(s.row(8 + w), framed(32, pad(c.weeks[w], 19))) << c.flags << w;
    EXPECT_EQ(s.row(12), framed(32, " Add new week      "));
  }
}

TEST(KV0206WeekList, ExitItemAndF1LeaveForTheMainMenu) {
  for (const char* keys : {"<Up><Enter>", "<F1>"}) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", keys), 0) << keys;
    EXPECT_EQ(s.next(), "KV0000") << keys;
    EXPECT_EQ(s.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│");
    EXPECT_EQ(s.file("KVDPROJ.001"), fourWeeks()) << keys;
  }
}

TEST(KV0206WeekList, WeekItemFromTheStoredDateFields) {
  // A week is "Not defined" when its first day's month, day or year reads below 1; a defined
  // date is shown with its two-digit texts exactly as stored.
  static const struct {
    std::string fields;  // bytes 0..5 of record 1
    const char* item;
    int frameCol;  // the menu centres on its line 1
  } cases[] = {
      {"001226", " Not defined ", 33},  {"120026", " Not defined ", 33},
      {"120100", " Not defined ", 33},  // a stored year 00 marks an empty record
      {"  0126", " Not defined ", 33},  {std::string(6, '\0'), " Not defined ", 33},
      {"12 126", " TUE, 12/ 1/26", 32}, {"070489", " TUE, 07/04/89", 32},
  };
  for (const auto& c : cases) {
    Install s;
    std::string proj = fourWeeks();
    proj.replace(0, 6, c.fields);
    writeFile(s.data("KVDPROJ.001"), proj);
    EXPECT_EQ(s.run("KV0206", ""), 3) << c.item;
    EXPECT_EQ(s.row(8), framed(c.frameCol, pad(c.item, 19))) << c.fields;
  }
}

// ---- New weeks ------------------------------------------------------------------------------

TEST(KV0206NewWeek, MenuAndExitLeaveTheFilesAlone) {
  Install s;
  s.withFourWeeks();
  EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter>"), 3);
  // Record 28 is Monday 12/28/26: the next Tuesday is the day after.
  EXPECT_EQ(s.row(5), pad("Next beginning date is TUE, 12/29/26"));
  // Line 1 " Date is correct" (16): interior from column 32, 17 wide.
  EXPECT_EQ(s.row(8), framed(31, " Date is correct "));
  EXPECT_EQ(s.row(9), framed(31, "  Change date    "));
  EXPECT_EQ(s.row(10), framed(31, "      Exit       "));

  Install t;
  t.withFourWeeks();
  EXPECT_EQ(t.run("KV0206", "<Up><Up><Enter><Up><Enter>"), 3);
  EXPECT_EQ(t.row(8), framed(32, " TUE, 12/01/26     "));  // the week list again
  EXPECT_EQ(t.file("KVDPROJ.001"), fourWeeks());
  EXPECT_EQ(t.file("KVDAVG.001"), averagesFile());
}

TEST(KV0206NewWeek, FromTodayWrittenWhenTheWeekScreenIsLeft) {
  Install s;  // no projection or averages file yet
  EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter><Enter><F1>"), 3);

  // The week screen of the new week, before it was left.
  const int w = s.firstWaitWith(21, kWeekPrompt);
  ASSERT_GT(w, 0);
  const auto scr = s.waitScreen(w);
  EXPECT_EQ(scr[0], kTitle + " ");
  EXPECT_EQ(scr[2], pad("LN  DATE     DAY   AVG D   PROJ    MGR"));
  EXPECT_EQ(scr[3], pad(""));
  static const char* lines[7] = {
      " 1 12/22/26  TUE     150     150     0", " 2 12/23/26  WED     160     160     0",
      " 3 12/24/26  THU     170     170     0", " 4 12/25/26  FRI     110     110     0",
      " 5 12/26/26  SAT     120     120     0", " 6 12/27/26  SUN     130     130     0",
      " 7 12/28/26  MON     140     140     0",
  };
  for (int n = 0; n < 7; ++n) EXPECT_EQ(scr[4 + n], pad(lines[n])) << n;
  EXPECT_EQ(scr[20], pad(kWeekPrompt + " "));

  // Weeks 1..3 were shifted in from nothing; week 4 holds the new days.
  const std::string proj = s.file("KVDPROJ.001");
  ASSERT_EQ(proj.size(), 28u * kProjLen);
  EXPECT_EQ(proj.substr(0, 21 * kProjLen), std::string(21 * kProjLen, '\0'));
  static const struct {
    const char* date;
    float total;
  } days[7] = {{"122226", 150}, {"122326", 160}, {"122426", 170}, {"122526", 110},
               {"122626", 120}, {"122726", 130}, {"122826", 140}};
  for (int n = 0; n < 7; ++n) {
    std::string expected(kProjLen, '\0');
    EXPECT_EQ(s.proj(22 + n), withLine(expected, days[n].date, days[n].total, days[n].total, 0))
        << n;
  }
  const std::string avg = s.file("KVDAVG.001");
  ASSERT_EQ(avg.size(), 28u * kAvgLen);
  EXPECT_EQ(avg.substr(0, 21 * kAvgLen), std::string(21 * kAvgLen, '\0'));
  EXPECT_EQ(avg.substr(21 * kAvgLen), historyFile());

  // Back at the week list, week 4 is the new week.
  EXPECT_EQ(s.row(8), framed(33, " Not defined       "));
  EXPECT_EQ(s.row(11), framed(33, " TUE, 12/22/26     "));
}

// The shift, the averages copy and the new week's days are saved together while the week
// screen is still up, so that a program stopped there leaves four whole weeks, not weeks 3 and
// 4 with the same dates.
TEST(KV0206NewWeek, TheShiftSavesTheNewWeekWhole) {
  Install s;
  s.withFourWeeks();
  EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter><Enter>"), 3);  // stopped on the week screen
  static const char* dates[7] = {"122926", "123026", "123126", "010127",
                                 "010227", "010327", "010427"};
  static const float totals[7] = {150, 160, 170, 110, 120, 130, 140};
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(s.proj(r), fourWeeksRecord(r + 7)) << r;
  for (int n = 0; n < 7; ++n)
    EXPECT_EQ(s.proj(22 + n), withLine(fourWeeksRecord(22 + n), dates[n], totals[n], totals[n], 0))
        << n;
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(s.avg(r), averagesRecord(r + 7)) << r;
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.avg(21 + d), historyRecord(d)) << d;
  // The dropped week, TUE 12/01/26 .. MON 12/07/26, kept in the projection history with its
  // weekdays' hours in the same save: each day's record, then its averages' 144 bytes.
  static const int weekdays[7] = {5, 6, 7, 1, 2, 3, 4};
  std::string kept;
  for (int n = 0; n < 7; ++n)
    kept += fourWeeksRecord(n + 1) + averagesRecord(weekdays[n]).substr(0, 144) + std::string(12, '\0');
  EXPECT_EQ(s.file("KVDPHIST.001"), kept);
}

TEST(KV0206NewWeek, AfterDefinedWeeksFollowsTheLastDay) {
  static const struct {
    char digit;
    const char* proposal;
    const char* dates[7];
    float totals[7];
  } cases[] = {
      // Weeks begin on Tuesdays: the new one begins the day after record 28.
      {'4',
       "TUE, 12/29/26",
       {"122926", "123026", "123126", "010127", "010227", "010327", "010427"},
       {150, 160, 170, 110, 120, 130, 140}},
      // A Friday payroll week: the first Friday after Monday 12/28/26, in the next year.
      {'0',
       "FRI, 01/01/27",
       {"010127", "010227", "010327", "010427", "010527", "010627", "010727"},
       {110, 120, 130, 140, 150, 160, 170}},
  };
  for (const auto& c : cases) {
    Install s(c.digit);
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter><Enter><F1>"), 3) << c.digit;
    EXPECT_EQ(s.waitScreen(s.firstWaitWith(5, "Next"))[4],
              pad(std::string("Next beginning date is ") + c.proposal));
    for (int r = 1; r <= 21; ++r) EXPECT_EQ(s.proj(r), fourWeeksRecord(r + 7)) << r;
    // The new days keep the hourly fields the shifted-out records held there.
    for (int n = 0; n < 7; ++n) {
      EXPECT_EQ(s.proj(22 + n),
                withLine(fourWeeksRecord(22 + n), c.dates[n], c.totals[n], c.totals[n], 0))
          << c.digit << n;
    }
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.avg(21 + d), historyRecord(d)) << d;
  }
}

TEST(KV0206NewWeek, ChangedDateNeedNotBeAPayrollDay) {
  Install s;
  s.withFourWeeks();
  // Change date to 07/04/89 (a Tuesday) and then to 01/01/27 (a Friday); take it.
  EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter><Down><Enter>070489<Down><Enter>010127<Enter><F1>"), 3);
  EXPECT_GT(s.firstWaitWith(5, "Next beginning date is TUE, 07/04/89"), 0);
  EXPECT_GT(s.firstWaitWith(5, "Next beginning date is FRI, 01/01/27"), 0);
  EXPECT_EQ(s.proj(22), withLine(fourWeeksRecord(22), "010127", 110, 110, 0));
  EXPECT_EQ(s.proj(28), withLine(fourWeeksRecord(28), "010727", 170, 170, 0));
}

TEST(KV0206NewWeek, ShortFilesShiftWithoutTrouble) {
  Install s;
  // Ten projection days (weeks 1 and 2 begun), three averages records.
  writeFile(s.data("KVDPROJ.001"), fourWeeks().substr(0, 10 * kProjLen));
  writeFile(s.data("KVDAVG.001"), averagesFile(3));
  EXPECT_EQ(s.run("KV0206", "<Up><Up><Enter><Enter><F1>"), 3);
  EXPECT_GT(s.firstWaitWith(5, "Next beginning date is TUE, 12/22/26"), 0);  // record 28 empty
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.proj(r), fourWeeksRecord(r + 7)) << r;
  for (int r = 4; r <= 21; ++r) EXPECT_EQ(s.proj(r), std::string(kProjLen, '\0')) << r;
  EXPECT_EQ(s.proj(22), withLine(std::string(kProjLen, '\0'), "122226", 150, 150, 0));
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(s.avg(r), std::string(kAvgLen, '\0')) << r;
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(s.avg(21 + d), historyRecord(d)) << d;
  EXPECT_EQ(s.row(8), framed(32, " TUE, 12/08/26     "));
}

// A damaged volume history record (0xFF bytes: a day total beyond single precision) gives its
// weekday as zero, and the program says so when it reads the history: the new week takes 0 for
// that day and its averages are zeros; the sound days are as usual, and nothing fails.
TEST(KV0206NewWeek, DamagedHistoryDaysAreTakenAsZeroAndSaidSo) {
  static const struct {
    const char* what;
    std::vector<int> damaged;  // weekdays, 1 = Friday
    const char* days;
  } cases[] = {
      {"whole file", {1, 2, 3, 4, 5, 6, 7}, " FRI SAT SUN MON TUE WED THU"},
      {"saturday", {2}, " SAT"},
  };
  // The new week after record 28: TUE 12/29/26 .. MON 01/04/27, weekdays 5, 6, 7, 1, 2, 3, 4.
  static const char* dates[7] = {"122926", "123026", "123126", "010127",
                                 "010227", "010327", "010427"};
  static const int weekdays[7] = {5, 6, 7, 1, 2, 3, 4};
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    std::string history = historyFile();
    for (int d : c.damaged) history.replace((d - 1) * kAvgLen, kAvgLen, std::string(kAvgLen, '\xFF'));
    writeFile(s.data("KVDAYSTK.001"), history);
    EXPECT_EQ(s.run("KV0206", "<Enter><Up><Up><Enter><Enter><F1>"), 3) << c.what;

    const auto told = s.waitScreen(1);
    EXPECT_EQ(told[9], pad(std::string("Volume history damaged for") + c.days + ": taken as zero"))
        << c.what;
    EXPECT_EQ(told[11].substr(0, 23), "Press enter to continue") << c.what;
    auto isDamaged = [&](int d) {
      return std::find(c.damaged.begin(), c.damaged.end(), d) != c.damaged.end();
    };
    for (int n = 0; n < 7; ++n) {
      const float total = isDamaged(weekdays[n]) ? 0.0f : 100.0f + 10.0f * weekdays[n];
      EXPECT_EQ(s.proj(22 + n), withLine(fourWeeksRecord(22 + n), dates[n], total, total, 0))
          << c.what << n;
    }
    for (int d = 1; d <= 7; ++d)
      EXPECT_EQ(s.avg(21 + d), isDamaged(d) ? std::string(kAvgLen, '\0') : historyRecord(d))
          << c.what << d;
    EXPECT_EQ(s.file("KVDAYSTK.001"), history) << c.what;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "KVDELOG")) << c.what;
  }
}

TEST(KV0206NewWeek, ChangeDateEntryAtRow18) {
  // "Change date": the date entry on row 18; "was not entered" goes back to the menu, a refused
  // part gets the error box, a valid date clears row 18 and is proposed. Nothing is written
  // while the menu is up.
  static const struct {
    const char* flags;
    const char* keys;      // after "Add new week" and "Change date"
    const char* proposal;  // row 5 at the end
    const char* error;     // an error box shown on the way, or ""
  } cases[] = {
      {"     ", "<F1>", "TUE, 12/29/26", ""},
      {"     ", "07<Left><Left>", "TUE, 12/29/26", ""},
      {"     ", "13<Esc>070489", "TUE, 07/04/89", "Data entry error [ 13 ] "},
      {"     ", "0704<Left>0500<Esc>89", "WED, 07/05/89", "Data entry error [ 00 ] "},
      {"    I", "040789", "TUE, 04-07-89", ""},
      {"    I", "0413<Esc>0789", "TUE, 04-07-89", "Data entry error [ 13 ] "},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    s.common.OptionFlags = c.flags;
    EXPECT_EQ(s.run("KV0206", std::string("<Up><Up><Enter><Down><Enter>") + c.keys), 3) << c.keys;
    const int entered = s.firstWaitWith(18, "Enter new beginning date........... ");
    ASSERT_GT(entered, 0) << c.keys;
    EXPECT_EQ(s.waitScreen(entered)[17], pad("Enter new beginning date........... ")) << c.keys;
    if (*c.error) {
      EXPECT_GT(s.firstWaitWith(13, c.error), entered) << c.keys;
    }
    EXPECT_EQ(s.row(18), pad("")) << c.keys;
    EXPECT_EQ(s.row(5), pad(std::string("Next beginning date is ") + c.proposal)) << c.keys;
    EXPECT_EQ(s.row(8), framed(31, " Date is correct ")) << c.keys;  // the menu again
    EXPECT_EQ(s.attr(8, 32), kReverse) << c.keys;
    EXPECT_EQ(s.file("KVDPROJ.001"), fourWeeks()) << c.keys;
    EXPECT_EQ(s.file("KVDAVG.001"), averagesFile()) << c.keys;
  }
}

// ---- The week screen ------------------------------------------------------------------------

TEST(KV0206WeekScreen, ShowsTheWeekInBothDateStyles) {
  static const struct {
    const char* flags;
    const char* line1;
    const char* line7;
  } cases[] = {
      {"     ", " 1 12/ 1/26  TUE    1001    2001     1", " 7 12/ 7/26  MON    1007    2007     7"},
      {"    I", " 1  1-12-26  TUE    1001    2001     1", " 7  7-12-26  MON    1007    2007     7"},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    s.common.OptionFlags = c.flags;
    EXPECT_EQ(s.run("KV0206", "<Enter>"), 3);
    EXPECT_EQ(s.row(1), kTitle + " ");
    EXPECT_EQ(s.row(3), pad("LN  DATE     DAY   AVG D   PROJ    MGR"));
    EXPECT_EQ(s.row(5), pad(c.line1)) << c.flags;
    EXPECT_EQ(s.row(11), pad(c.line7)) << c.flags;
    EXPECT_EQ(s.row(21), pad(kWeekPrompt + " "));
    EXPECT_EQ(s.attr(21, 74), kReverse);  // the answer field
  }
}

TEST(KV0206WeekScreen, UndefinedLineAndInvalidKeys) {
  Install s;
  s.withFourWeeks();
  std::string proj = fourWeeks();
  proj.replace(2 * kProjLen, kProjLen, std::string(kProjLen, '\0'));  // line 3 undefined
  writeFile(s.data("KVDPROJ.001"), proj);
  EXPECT_EQ(s.run("KV0206", "<Enter>X<Esc>D9<Esc>3<Enter>"), 3);
  EXPECT_EQ(s.row(7), pad(" 3  0/ 0/ 0  XXX       0       0     0"));
  // "X" at the prompt and "9" as a line number: the data-entry error box.
  const int x = s.firstWaitWith(13, "Data entry error [ X ] ");
  ASSERT_GT(x, 0);
  EXPECT_NE(s.waitScreen(x)[13].find("Invalid selection"), std::string::npos);
  EXPECT_GT(s.firstWaitWith(13, "Data entry error [ 9 ] "), 0);
  EXPECT_GT(s.firstWaitWith(21, "Enter LN number (1-7) for the date to project or F1 to exit: "),
            0);
  const int bad = s.firstWaitWith(21, "Line number 3 contains an invalid date");
  ASSERT_GT(bad, 0);
  EXPECT_EQ(s.waitScreen(bad)[20],
            pad("Line number 3 contains an invalid date... Press enter to continue:  "));
  EXPECT_EQ(s.row(21), pad(kWeekPrompt + " "));  // back at the prompt
  EXPECT_EQ(s.sounds().find("bell"), std::string::npos);
  EXPECT_NE(s.sounds().find("tone 500 1\n"), std::string::npos);
}

TEST(KV0206WeekScreen, ManagerHoursMoveBackStaysOnLineOne) {
  // Which line's manager-hours field is open after the keys.
  static const struct {
    const char* keys;
    int row;
  } cases[] = {
      {"<Enter>M", 5},
      {"<Enter>M<Left>", 5},                // move-back on line 1 stays on line 1
      {"<Enter>M5<Enter>", 6},              // line 2
      {"<Enter>M5<Enter><Up>", 5},          // back to line 1
      {"<Enter>M<Enter><Enter><Bksp>", 6},  // line 3 back to line 2
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", c.keys), 3) << c.keys;
    for (int r = 5; r <= 11; ++r)
      EXPECT_EQ(s.attr(r, 36), r == c.row ? kReverse : kNormal) << c.keys << " row " << r;
  }
}

TEST(KV0206WeekScreen, ManagerHoursAreSavedWithTheWeek) {
  Install s;
  s.withFourWeeks();
  // Line 1: 5, then back to line 1: 8; line 2 kept; line 3: 12; F1 back to the prompt and out.
  EXPECT_EQ(s.run("KV0206", "<Enter>M5<Enter><Up>8<Enter><Enter>12<Enter><F1><F1>"), 3);
  const int last = [&] {
    int n = 0;
    for (int i = 1; !s.waitScreen(i).empty(); ++i)
      if (s.waitScreen(i)[20].find(kWeekPrompt) != std::string::npos) n = i;
    return n;
  }();
  const auto before = s.waitScreen(last);  // the prompt after the manager hours
  EXPECT_EQ(before[4], pad(" 1 12/ 1/26  TUE    1001    2001     8"));
  EXPECT_EQ(before[5], pad(" 2 12/ 2/26  WED    1002    2002     2"));
  EXPECT_EQ(before[6], pad(" 3 12/ 3/26  THU    1003    2003    12"));
  EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 1001, 2001, 8));
  EXPECT_EQ(s.proj(2), fourWeeksRecord(2));
  EXPECT_EQ(s.proj(3), withLine(fourWeeksRecord(3), "120326", 1003, 2003, 12));
  for (int r = 4; r <= 28; ++r) EXPECT_EQ(s.proj(r), fourWeeksRecord(r)) << r;
}

TEST(KV0206WeekScreen, ManagerHoursTheFieldCannotHoldAreRefused) {
  Install s;
  s.withFourWeeks();
  // "1E5" reads as 100000, which the 2-byte field cannot hold: the error box, then 7 is taken.
  EXPECT_EQ(s.run("KV0206", "<Enter>M1E5<Esc>7<Enter><F1><F1>"), 3);
  EXPECT_NE(s.screens().find("Data entry error [ 1E5 ]"), std::string::npos);
  EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 1001, 2001, 7));
}

TEST(KV0206WeekScreen, ChangeOfBeginningDateRebuildsTheLines) {
  static const struct {
    const char* flags;
    const char* typed;  // the date as typed, in the screen's order
    const char* line1;
    const char* line7;
  } cases[] = {
      {"     ", "070489", " 1  7/ 4/89  TUE     150     150     0",
       " 7  7/10/89  MON     140     140     0"},
      {"    I", "040789", " 1  4- 7-89  TUE     150     150     0",
       " 7 10- 7-89  MON     140     140     0"},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    s.common.OptionFlags = c.flags;
    EXPECT_EQ(s.run("KV0206", std::string("<Down><Enter>C") + c.typed + "<F1>"), 3);
    const int w = s.firstWaitWith(5, c.line1);
    ASSERT_GT(w, 0) << c.flags;
    EXPECT_EQ(s.waitScreen(w)[10], pad(c.line7)) << c.flags;
    // Week 2 is saved with the new dates, AVG and PROJ from the history and MGR 0.
    static const char* dates[7] = {"070489", "070589", "070689", "070789",
                                   "070889", "070989", "071089"};
    static const float totals[7] = {150, 160, 170, 110, 120, 130, 140};
    for (int n = 0; n < 7; ++n)
      EXPECT_EQ(s.proj(8 + n), withLine(fourWeeksRecord(8 + n), dates[n], totals[n], totals[n], 0))
          << c.flags << n;
    EXPECT_EQ(s.file("KVDAVG.001"), averagesFile());  // the averages stay
  }
}

TEST(KV0206WeekScreen, DateEntryRefusalsAndCurrentYears) {
  Install s;
  s.withFourWeeks();
  // Month 13, day 32 and year 00 are refused at their fields; year 26 is this year.
  EXPECT_EQ(s.run("KV0206", "<Enter>C13<Esc>0732<Esc>0400<Esc>26<F1>"), 3);
  const int month = s.firstWaitWith(13, "Data entry error [ 13 ] ");
  const int day = s.firstWaitWith(13, "Data entry error [ 32 ] ");
  const int year = s.firstWaitWith(13, "Data entry error [ 00 ] ");
  ASSERT_GT(month, 0);
  ASSERT_GT(day, month);
  ASSERT_GT(year, day);
  EXPECT_EQ(s.waitScreen(year)[20].substr(0, 44), "Enter new beginning date........... 07/04/00");
  EXPECT_GT(s.firstWaitWith(5, " 1  7/ 4/26  SAT     120     120     0"), 0);
  EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "070426", 120, 120, 0));
  EXPECT_EQ(s.proj(7), withLine(fourWeeksRecord(7), "071026", 110, 110, 0));
}

TEST(KV0206WeekScreen, DateEntryNotEnteredKeepsTheWeek) {
  // F1 in any field, or a move-back in the first, ends the date entry with nothing changed;
  // a move-back in a later field returns to the field before.
  for (const char* keys :
       {"<Enter>C<F1>", "<Enter>C<Left>", "<Enter>C07<F1>", "<Enter>C07<Left><Left>"}) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", std::string(keys) + "<F1>"), 3) << keys;
    const int entered = s.firstWaitWith(21, "Enter new beginning date");
    ASSERT_GT(entered, 0) << keys;
    const int back = s.firstWaitWith(21, kWeekPrompt, entered);
    ASSERT_GT(back, 0) << keys;
    EXPECT_EQ(s.waitScreen(back)[20], pad(kWeekPrompt + " ")) << keys;  // row 21 was cleared
    EXPECT_EQ(s.waitScreen(back)[4], pad(" 1 12/ 1/26  TUE    1001    2001     1")) << keys;
    EXPECT_EQ(s.file("KVDPROJ.001"), fourWeeks()) << keys;
  }
}

TEST(KV0206WeekScreen, ManagerHoursAreSavedToTheNearestWholeHour) {
  Install s;
  s.withFourWeeks();
  // Three-character entries fill their fields: lines 1..3 get 2.5, 3.5 and 1.6.
  EXPECT_EQ(s.run("KV0206", "<Enter>M2.53.51.6<F1><F1>"), 3);
  static const int saved[3] = {2, 4, 2};  // halves to the even number
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(s.proj(1 + n), withLine(fourWeeksRecord(1 + n), "120" + std::to_string(1 + n) + "26",
                                      1001.0f + n, 2001.0f + n, saved[n]))
        << n;
}

TEST(KV0206WeekScreen, UndefinedLineIsSavedAsZeroDateTexts) {
  // Leaving the week writes every line's date as two-digit texts, an undefined one as "00".
  Install s;
  s.withFourWeeks();
  std::string proj = fourWeeks();
  proj.replace(2 * kProjLen, kProjLen, std::string(kProjLen, '\0'));  // line 3 undefined
  writeFile(s.data("KVDPROJ.001"), proj);
  EXPECT_EQ(s.run("KV0206", "<Enter>D<F1><F1>"), 3);
  EXPECT_GT(s.firstWaitWith(21, "Enter LN number (1-7) for the date to project or F1 to exit: "),
            0);
  EXPECT_EQ(s.proj(3), "000000" + std::string(kProjLen - 6, '\0'));
  EXPECT_EQ(s.proj(4), fourWeeksRecord(4));
  EXPECT_EQ(s.row(8), framed(32, " TUE, 12/01/26     "));  // back at the week list
}

// Leaving the week screen, or picking a day, saves the week only when a byte of its seven
// records changes: a week left as the file holds it keeps the file itself (the same inode), one
// that changes is replaced by its saved copy.
TEST(KV0206WeekScreen, AWeekLeftAsTheFileHoldsItIsNotSavedAgain) {
  auto inode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  std::string undefinedLine = fourWeeks();
  undefinedLine.replace(2 * kProjLen, kProjLen, std::string(kProjLen, '\0'));
  const std::string week4Short = fourWeeks().substr(0, 24 * kProjLen);
  static const struct {
    const char* what;
    int which;  // the projection file: 0 four weeks, 1 line 3 undefined, 2 week 4 of three days
    const char* keys;
    bool saved;
  } cases[] = {
      {"day picked", 0, "<Enter>D1", false},
      {"week screen left", 0, "<Enter><F1>", false},
      {"the stored manager hours typed again", 0, "<Enter>M1<Enter><F1><F1>", false},
      {"manager hours changed", 0, "<Enter>M5<Enter><F1><F1>", true},
      {"an undefined line written as zero dates", 1, "<Enter><F1>", true},
      {"a week the file holds in part", 2, "<Down><Down><Down><Enter><F1>", true},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    const std::string before = c.which == 0   ? fourWeeks()
                               : c.which == 1 ? undefinedLine
                                              : week4Short;
    writeFile(s.data("KVDPROJ.001"), before);
    const auto was = inode(s.data("KVDPROJ.001"));
    EXPECT_EQ(s.run("KV0206", c.keys), 3) << c.what;
    EXPECT_EQ(inode(s.data("KVDPROJ.001")) != was, c.saved) << c.what;
    const std::string after = s.file("KVDPROJ.001");
    if (!c.saved) {
      EXPECT_EQ(after, before) << c.what;
    }
    if (c.which == 1) {
      EXPECT_EQ(s.proj(3), "000000" + std::string(kProjLen - 6, '\0'));
    }
    if (c.which == 2) {
      EXPECT_EQ(after.size(), 28u * kProjLen);
      EXPECT_EQ(after.substr(0, 24 * kProjLen), before);
    }
    if (c.which == 0 && c.saved) {
      EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 1001, 2001, 5));
      EXPECT_EQ(after.substr(kProjLen), fourWeeks().substr(kProjLen));
    }
  }
}

// ---- Daily averages -------------------------------------------------------------------------

// Opens the daily averages of week 1, line 1 (Tuesday 12/01/26, averages record 5).
const std::string kOpenDay = "<Enter>D1";

std::string hourRow(int h, const std::string& d1, const std::string& t1, const std::string& d2,
                    const std::string& t2) {
  auto hh = [](int v) { return (v < 10 ? "   " : "  ") + std::to_string(v); };
  return hh(h) + blanks(8) + d1 + blanks(8) + t1 + blanks(15) + hh(h + 12) + blanks(8) + d2 +
         blanks(8) + t2;
}
std::string totalsRow(const std::string& d, const std::string& t, const std::string& c) {
  return "  Total dollars  $" + d + "  Total transactions  " + t + "  Average Chk $" + c;
}

TEST(KV0206Averages, ScreenOfTheDay) {
  Install s;
  s.withFourWeeks();
  EXPECT_EQ(s.run("KV0206", "<Enter>M7<Enter><F1>D1"), 3);
  const std::string text = "Maintain daily averages for    001-MAIN ST";  // 42 characters
  EXPECT_EQ(s.row(1), " " + blanks(16) + " " + text + " " + blanks(17) + " " + " ");
  EXPECT_EQ(s.attr(1, 79), kReverse);
  EXPECT_EQ(s.row(2), pad("   DAY  : TUE"));
  EXPECT_EQ(s.row(3), pad(" Hour       Dollars       Trans" + blanks(15) +
                          " Hour       Dollars       Trans"));
  std::string line;
  for (int i = 0; i < 77; ++i) line += "═";
  EXPECT_EQ(s.row(4), line + "   ");
  EXPECT_EQ(s.row(17), line + "   ");
  EXPECT_EQ(s.row(5), pad(hourRow(1, "   0.00", "   0", "  80.00", "  13")));
  EXPECT_EQ(s.row(9), pad(hourRow(5, " 100.00", "  20", "   0.00", "   0")));
  EXPECT_EQ(s.row(10), pad(hourRow(6, "   0.00", "   7", "   0.00", "   0")));
  EXPECT_EQ(s.row(16), pad(hourRow(12, "   0.00", "   0", "   0.00", "   0")));
  EXPECT_EQ(s.row(18), pad(totalsRow("  180.00", "    40", "   4.50")));
  EXPECT_EQ(s.row(23), pad(blanks(10) + "[H]ourly totals, [D]aily totals, [F1] exit:  "));
  // The week was saved on the way in.
  EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 1001, 2001, 7));
}

TEST(KV0206Averages, HourlyEditing) {
  const std::string toHour5 = "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>";
  const struct {
    const char* what;
    char measure;
    std::string keys;  // after "H"
    int row;
    std::string shown;  // the hour's row
    const char* totals[3];
  } cases[] = {
      // Hour 5 from $100 to $150: its transactions follow from 20 to 30.
      {"dollars measure",
       'D',
       toHour5 + "150<Enter>",
       9,
       hourRow(5, " 150.00", "  30", "   0.00", "   0"),
       {"  230.00", "    50", "   4.60"}},
      // With transactions as the measure the dollars change alone...
      {"transactions measure, dollars",
       'T',
       toHour5 + "150<Enter><Enter>",
       9,
       hourRow(5, " 150.00", "  20", "   0.00", "   0"),
       {"  230.00", "    40", "   5.75"}},
      // ... and new transactions take the dollars along: 150 x 40 / 20.
      {"transactions measure, transactions",
       'T',
       toHour5 + "150<Enter>40<Enter>",
       9,
       hourRow(5, " 300.00", "  40", "   0.00", "   0"),
       {"  380.00", "    60", "   6.33"}},
      // $100 to $9999999 would take the hour's 20 transactions past their field: refused, and
      // 150 is taken instead.
      {"dollars measure, beyond the field",
       'D',
       toHour5 + "9999999<Esc>150<Enter>",
       9,
       hourRow(5, " 150.00", "  30", "   0.00", "   0"),
       {"  230.00", "    50", "   4.60"}},
      // With dollars as the measure, new transactions leave the dollars alone.
      {"dollars measure, transactions",
       'D',
       toHour5 + "<Enter>40<Enter>",
       9,
       hourRow(5, " 100.00", "  40", "   0.00", "   0"),
       {"  180.00", "    60", "   3.00"}},
      // An hour with no dollars takes a value without touching its transactions.
      {"hour of no dollars",
       'D',
       toHour5 + "<Enter><Enter>50<Enter>",
       10,
       hourRow(6, "  50.00", "   7", "   0.00", "   0"),
       {"  230.00", "    40", "   5.75"}},
      // Move-back from hour 1 wraps round to hour 24, on the right of row 16.
      {"wrap to hour 24",
       'D',
       "<Left>10<Enter>",
       16,
       hourRow(12, "   0.00", "   0", "  10.00", "   0"),
       {"  190.00", "    40", "   4.75"}},
      // A move-back in the transactions field returns to the dollars of the same hour.
      {"back to the dollars",
       'D',
       "<Enter><Left>8<Enter>",
       5,
       hourRow(1, "   8.00", "   0", "  80.00", "  13"),
       {"  188.00", "    40", "   4.70"}},
  };
  for (const auto& c : cases) {
    Install s('4', c.measure);
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", kOpenDay + "H" + c.keys), 3) << c.what;
    EXPECT_EQ(s.row(c.row), pad(c.shown)) << c.what;
    EXPECT_EQ(s.row(18), pad(totalsRow(c.totals[0], c.totals[1], c.totals[2]))) << c.what;
  }
}

TEST(KV0206Averages, DailyTotalsScaleTheDay) {
  static const struct {
    const char* what;
    const char* keys;  // after "D"
    std::string h5, h6, h13;
    const char* totals[3];
  } cases[] = {
      // Twice the dollars: every hour doubles, dollars and transactions; the check stays.
      {"total dollars",
       "360<Enter>",
       hourRow(5, " 200.00", "  40", "   0.00", "   0"),
       hourRow(6, "   0.00", "  14", "   0.00", "   0"),
       hourRow(1, "   0.00", "   0", " 160.00", "  26"),
       {"  360.00", "    80", "   4.50"}},
      // Half the transactions: the same, by the transaction total.
      {"total transactions",
       "<Enter>20<Enter>",
       hourRow(5, "  50.00", "  10", "   0.00", "   0"),
       hourRow(6, "   0.00", "   4", "   0.00", "   0"),  // 3.5 shown to the nearest
       hourRow(1, "   0.00", "   0", "  40.00", "   7"),  // 6.5
       {"   90.00", "    20", "   4.50"}},
      // A check of 6: the dollars stay, the transactions become 180 / 6 = 30 (x 0.75).
      {"average check",
       "<Enter><Enter>6<Enter>",
       hourRow(5, " 100.00", "  15", "   0.00", "   0"),
       hourRow(6, "   0.00", "   5", "   0.00", "   0"),  // 5.25
       hourRow(1, "   0.00", "   0", "  80.00", "  10"),  // 9.75
       {"  180.00", "    30", "   6.00"}},
      // A check of 0 gives no transaction total: refused, then 6 is taken.
      {"average check 0",
       "<Enter><Enter>0<Enter><Esc>6<Enter>",
       hourRow(5, " 100.00", "  15", "   0.00", "   0"),
       hourRow(6, "   0.00", "   5", "   0.00", "   0"),
       hourRow(1, "   0.00", "   0", "  80.00", "  10"),
       {"  180.00", "    30", "   6.00"}},
      // Negative totals are refused; F1 and an empty entry pass on to the next total.
      {"negative totals",
       "-5<Enter><Esc><F1>-1<Enter><Esc><Enter>-2<Enter><Esc><F1>",
       hourRow(5, " 100.00", "  20", "   0.00", "   0"),
       hourRow(6, "   0.00", "   7", "   0.00", "   0"),
       hourRow(1, "   0.00", "   0", "  80.00", "  13"),
       {"  180.00", "    40", "   4.50"}},
      // A total that would take an hour's transactions past their 2-byte field (20 x 11111):
      // refused like a negative one, and the day stays as it was.
      {"total beyond the fields",
       "2000000<Enter><Esc><F1><Enter><F1>",
       hourRow(5, " 100.00", "  20", "   0.00", "   0"),
       hourRow(6, "   0.00", "   7", "   0.00", "   0"),
       hourRow(1, "   0.00", "   0", "  80.00", "  13"),
       {"  180.00", "    40", "   4.50"}},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", kOpenDay + "D" + c.keys), 3) << c.what;
    EXPECT_EQ(s.row(9), pad(c.h5)) << c.what;
    EXPECT_EQ(s.row(10), pad(c.h6)) << c.what;
    EXPECT_EQ(s.row(5), pad(c.h13)) << c.what;
    // The cases that pass over a total show it again in the totals line's own columns.
    EXPECT_EQ(s.row(18), pad(totalsRow(c.totals[0], c.totals[1], c.totals[2]))) << c.what;
    EXPECT_EQ(s.row(23).substr(10, 44), "[H]ourly totals, [D]aily totals, [F1] exit: ") << c.what;
  }
  // The refusals show the error box with the entry.
  Install s;
  s.withFourWeeks();
  s.run("KV0206", kOpenDay + "D" + cases[3].keys);
  EXPECT_GT(s.firstWaitWith(13, "Data entry error [ 0 ] "), 0);
  Install t;
  t.withFourWeeks();
  t.run("KV0206", kOpenDay + "D" + cases[4].keys);
  EXPECT_GT(t.firstWaitWith(13, "Data entry error [ -5 ] "), 0);
  EXPECT_GT(t.firstWaitWith(13, "Data entry error [ -1 ] "), 0);
  EXPECT_GT(t.firstWaitWith(13, "Data entry error [ -2 ] "), 0);
  Install u;
  u.withFourWeeks();
  u.run("KV0206", kOpenDay + "D" + cases[5].keys);
  EXPECT_GT(u.firstWaitWith(13, "Data entry error [ 2000000 ] "), 0);
  // Totals passed over are shown again where the totals line has them: the transactions
  // field starts one column after its number, yet the line reads as before, two blanks ahead
  // of "Average".
  EXPECT_EQ(t.row(18),
            pad("  Total dollars  $  180.00  Total transactions      40  Average Chk $   4.50"));
}

// Letters typed into a number are refused with the error box and the field is asked again;
// a total, an hour or the manager hours passed over afterwards leave the day and the week as
// the files hold them.
TEST(KV0206Averages, EntriesThatAreNotNumbersAreRefused) {
  static const struct {
    const char* keys;
    const char* refused;
  } cases[] = {
      {"<Enter>D1DABC<Enter><Esc><F1><F1><F1><F1>N", "ABC"},       // the dollar total
      {"<Enter>D1D<Enter>1,000<Enter><Esc><F1><F1><F1>N", "1,000"},  // the transaction total
      {"<Enter>D1H12AB<Enter><Esc><F1><F1>N", "12AB"},             // hour 1's dollars
      {"<Enter>D1H<Enter>7X<Enter><Esc><F1><F1>N", "7X"},          // hour 1's transactions
      {"<Enter>MAB<Enter><Esc><Enter><F1>D1<F1>N", "AB"},          // line 1's manager hours
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", c.keys), 3) << c.keys;
    EXPECT_GT(s.firstWaitWith(13, std::string("Data entry error [ ") + c.refused + " ] "), 0)
        << c.keys;
    EXPECT_EQ(s.row(5), pad(" 1 12/ 1/26  TUE    1001     180     1")) << c.keys;
    EXPECT_EQ(s.avg(5), averagesRecord(5)) << c.keys;
    EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 1001, 180, 1)) << c.keys;
  }
  // ".5" is a number: hour 1 takes 50 cents.
  Install s;
  s.withFourWeeks();
  EXPECT_EQ(s.run("KV0206", kOpenDay + "H.5<Enter>"), 3);
  EXPECT_EQ(s.row(5), pad(hourRow(1, "   0.50", "   0", "  80.00", "  13")));
}

TEST(KV0206Averages, ZeroTotalRefusesDailyTotalsUntilTheDayHasValues) {
  Install s;
  s.withFourWeeks();
  // Total dollars 0 clears every hour; "D" is refused; hour 1 gets $10 / 2; "D" is taken.
  EXPECT_EQ(s.run("KV0206", kOpenDay + "D0<Enter>D<Esc>H10<Enter>2<Enter><F1>D"), 3);
  const int zero = s.firstWaitWith(18, totalsRow("    0.00", "     0", "   0.00"));
  ASSERT_GT(zero, 0);
  EXPECT_EQ(s.waitScreen(zero)[8], pad(hourRow(5, "   0.00", "   0", "   0.00", "   0")));
  EXPECT_GT(s.firstWaitWith(13, "Data entry error [ D ] "), zero);
  EXPECT_EQ(s.row(18), pad(totalsRow("   10.00", "     2", "   5.00")));
  EXPECT_EQ(s.attr(18, 19), kReverse);  // the total dollars field is open
}

TEST(KV0206Averages, LeavingWritesAveragesAndProjection) {
  static const struct {
    const char* what;
    char measure;
    const char* historyMode;
    const char* keys;  // at the prompt, after hour 5 was changed to $150
    bool history;
    float avg, proj;
    const char* line1;  // the week screen again, from the file
  } cases[] = {
      {"no history update", 'D', "", "<F1>N", false, 1001, 230,
       " 1 12/ 1/26  TUE    1001     230     1"},
      // F1 is ignored at the question, "X" refused
      {"history update", 'D', "", "<F1><F1>X<Esc>Y", true, 230, 230,
       " 1 12/ 1/26  TUE     230     230     1"},
      {"history mode z", 'D', "z", "<F1>", false, 1001, 230,
       " 1 12/ 1/26  TUE    1001     230     1"},
      {"transactions measure", 'T', "", "<F1>Y", true, 40, 40,
       " 1 12/ 1/26  TUE      40      40     1"},
  };
  const std::string toHour5 =
      "H<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>150<Enter><F1>";
  for (const auto& c : cases) {
    Install s('4', c.measure);
    s.withFourWeeks();
    s.common.HistoryMode = c.historyMode;
    EXPECT_EQ(s.run("KV0206", kOpenDay + toHour5 + c.keys), 3) << c.what;
    std::string avg5 = averagesRecord(5);
    avg5.replace(24, 4, mbf(150));
    avg5.replace(28, 2, i16(c.measure == 'T' ? 20 : 30));
    EXPECT_EQ(s.avg(5), avg5) << c.what;
    for (int r = 1; r <= 28; ++r)
      if (r != 5) {
        EXPECT_EQ(s.avg(r), averagesRecord(r)) << c.what << r;
      }
    EXPECT_EQ(s.hist(5), c.history ? avg5 : historyRecord(5)) << c.what;
    EXPECT_EQ(s.file("KVDAYSTK.001").size(), 7u * kAvgLen);
    EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", c.avg, c.proj, 1)) << c.what;
    const bool asked =
        s.screens().find("Do you wish these changes to update the history file? (Y=yes N=no): ") !=
        std::string::npos;
    EXPECT_EQ(asked, std::string(c.historyMode) != "z") << c.what;
    EXPECT_EQ(s.row(5), pad(c.line1)) << c.what;
    EXPECT_EQ(s.row(21), pad(kWeekPrompt + " ")) << c.what;
  }
}

TEST(KV0206Averages, TransactionsAreWrittenAsWholeNumbers) {
  // Scaled transactions carry fractions on the screen; the file gets the nearest whole number,
  // halves to the even one.
  const struct {
    const char* keys;  // at the prompt of the day
    std::string day;
    float proj;
  } cases[] = {
      // half the transactions: hour 6 3.5 -> 4, hour 13 6.5 -> 6
      {"D<Enter>20<Enter><F1>N", hourly({{5, {50, 10}}, {6, {0, 4}}, {13, {40, 6}}}, "AVG5"), 90},
      // a check of 6: hour 6 5.25 -> 5, hour 13 9.75 -> 10
      {"D<Enter><Enter>6<Enter><F1>N",
       hourly({{5, {100, 15}}, {6, {0, 5}}, {13, {80, 10}}}, "AVG5"), 180},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", kOpenDay + c.keys), 3) << c.keys;
    EXPECT_EQ(s.avg(5), c.day) << c.keys;
    EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 1001, c.proj, 1)) << c.keys;
    EXPECT_EQ(s.file("KVDAYSTK.001"), historyFile()) << c.keys;
  }
}

TEST(KV0206Averages, HistoryUpdateGivesNewTotalsAndWholeTransactions) {
  Install s;
  s.withFourWeeks();
  // A check of 6 leaves hour 6 at 5.25 and hour 13 at 9.75 transactions; "Y" writes the day
  // into the history; a change of date then takes Tuesday's new total, $180.
  EXPECT_EQ(s.run("KV0206", kOpenDay + "D<Enter><Enter>6<Enter><F1>YC120126<F1>"), 3);
  const std::string day =
      hourly({{5, {100, 15}}, {6, {0, 5}}, {13, {80, 10}}}, "AVG5");  // CINT(5.25), CINT(9.75)
  EXPECT_EQ(s.avg(5), day);
  EXPECT_EQ(s.hist(5), day);
  EXPECT_GT(s.firstWaitWith(5, " 1 12/ 1/26  TUE     180     180     0"), 0);
  EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 180, 180, 0));
  EXPECT_EQ(s.proj(2), withLine(fourWeeksRecord(2), "120226", 160, 160, 0));
}

// Two saves of a day's averages, its projection and history, then the hand-over: both saves
// are whole, and nothing of them (copy, list, pointer) stays in the data folder, whether the
// main menu is handed on by name or started in the program's place.
TEST(KV0206Averages, TwoDaySavesAndTheHandOverLeaveNothingBeside) {
  const std::string keys = kOpenDay +
                           "H<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>150<Enter>"
                           "<F1><F1>Y"  // hour 5 at $150, into the history too
                           "D1<F1>N"    // the same day again, left as it is
                           "<F1><F1>";  // the week screen, then the list
  for (const bool exec : {false, true}) {
    SCOPED_TRACE(exec ? "hand-over by exec" : "hand-over by name");
    Install s;
    s.withFourWeeks();
    if (exec) {
      // The main menu started in its place ends on the F1 after the run's keys.
      ASSERT_EQ(s.run("KV0206", keys + "<F1>", {{"KV_NEXT", ""}}), 0);
    } else {
      ASSERT_EQ(s.run("KV0206", keys), 0);
      EXPECT_EQ(s.next(), "KV0000");
    }
    std::string avg5 = averagesRecord(5);
    avg5.replace(24, 4, mbf(150));
    avg5.replace(28, 2, i16(30));
    EXPECT_EQ(s.avg(5), avg5);
    EXPECT_EQ(s.hist(5), avg5);
    EXPECT_EQ(s.proj(1), withLine(fourWeeksRecord(1), "120126", 230, 230, 1));
    for (int r = 2; r <= 28; ++r) EXPECT_EQ(s.proj(r), fourWeeksRecord(r)) << r;
    std::string beside;
    for (const auto& e : fs::directory_iterator(s.dir / "data"))
      if (e.path().filename().string().front() == '.') beside += " " + e.path().filename().string();
    EXPECT_EQ(beside, "");
  }
}

TEST(KV0206Averages, FieldPositionsAndMoveBacks) {
  // Which field is open (row, first column, width) after the keys that follow the prompt.
  static const struct {
    const char* keys;
    int row, col, width;
  } cases[] = {
      {"H", 5, 13, 7},
      {"H<Enter>", 5, 28, 4},
      {"H<Enter><Left>", 5, 13, 7},         // back to the dollars of the same hour
      {"H<Left>", 16, 59, 7},               // hour 1 back to hour 24
      {"H<Left><Enter>", 16, 74, 4},        // hour 24's transactions
      {"H<Left><Enter><Enter>", 5, 13, 7},  // hour 24 on to hour 1
      {"H<Enter><Enter>", 6, 13, 7},        // hour 2
      {"D", 18, 19, 8},
      {"D<Enter>", 18, 50, 6},
      {"D<F1>", 18, 50, 6},
      {"D<Left>", 18, 50, 6},         // a move-back counts as empty here
      {"D<Enter><Left>", 18, 19, 8},  // back to the total dollars
      {"D<Enter><Enter>", 18, 70, 7},
      {"D<Enter><F1>", 18, 70, 7},
      {"D<Enter><Enter><Left>", 18, 19, 8},
      {"D<Enter><Enter><Enter>", 23, 55, 1},  // the prompt again
      {"D<Enter><Enter><F1>", 23, 55, 1},
  };
  for (const auto& c : cases) {
    Install s;
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", kOpenDay + c.keys), 3) << c.keys;
    EXPECT_EQ(s.attr(c.row, c.col - 1), kNormal) << c.keys;
    for (int col = c.col; col < c.col + c.width; ++col)
      EXPECT_EQ(s.attr(c.row, col), kReverse) << c.keys << " column " << col;
    EXPECT_EQ(s.attr(c.row, c.col + c.width), kNormal) << c.keys;
  }
}

TEST(KV0206Averages, WeekAndLineFindTheirRecords) {
  // Week 3, line 4 is Friday 12/18/26: averages record (3 - 1) x 7 + 1 = 15, projection
  // record (3 - 1) x 7 + 4 = 18, history record 1. Twice the dollars, and "Y".
  static const struct {
    char measure;
    float volume;
    const char* line4;
  } cases[] = {
      {'D', 360, " 4 12/18/26  FRI     360     360    18"},
      {'T', 80, " 4 12/18/26  FRI      80      80    18"},
  };
  for (const auto& c : cases) {
    Install s('4', c.measure);
    s.withFourWeeks();
    EXPECT_EQ(s.run("KV0206", "<Down><Down><Enter>D4D360<Enter><F1>Y"), 3) << c.measure;
    const int day = s.firstWaitWith(2, "   DAY  : ");
    ASSERT_GT(day, 0);
    EXPECT_EQ(s.waitScreen(day)[1], pad("   DAY  : FRI")) << c.measure;
    const std::string doubled = hourly({{5, {200, 40}}, {6, {0, 14}}, {13, {160, 26}}}, "AVG15");
    for (int r = 1; r <= 28; ++r)
      EXPECT_EQ(s.avg(r), r == 15 ? doubled : averagesRecord(r)) << c.measure << r;
    for (int d = 1; d <= 7; ++d)
      EXPECT_EQ(s.hist(d), d == 1 ? doubled : historyRecord(d)) << c.measure << d;
    for (int r = 1; r <= 28; ++r) {
      EXPECT_EQ(s.proj(r), r == 18 ? withLine(fourWeeksRecord(18), "121826", c.volume, c.volume, 18)
                                   : fourWeeksRecord(r))
          << c.measure << r;
    }
    // Week 3 on the screen again, from the file.
    EXPECT_EQ(s.row(3), pad(std::string("LN  DATE     DAY   AVG ") + c.measure + "   PROJ    MGR"));
    EXPECT_EQ(s.row(5), pad(" 1 12/15/26  TUE    1015    2015    15")) << c.measure;
    EXPECT_EQ(s.row(8), pad(c.line4)) << c.measure;
  }
}

TEST(KV0206Averages, HistoryQuestionOnRow23) {
  Install s;
  s.withFourWeeks();
  EXPECT_EQ(s.run("KV0206", kOpenDay + "<F1>"), 3);
  const std::string question =
      "Do you wish these changes to update the history file? (Y=yes N=no): ";
  EXPECT_EQ(s.row(23), pad(blanks(5) + question + " "));
  EXPECT_EQ(s.attr(23, 6 + static_cast<int>(question.size())), kReverse);  // the answer field
  // Nothing is written while the question waits for its answer.
  EXPECT_EQ(s.avg(5), averagesRecord(5));
  EXPECT_EQ(s.file("KVDAVG.001").size(), 28u * kAvgLen);
}

// ---- A program killed in the middle of a save -----------------------------------------------

// The data folder: each file's name and bytes (but the session lock's, which says who ran).
std::map<std::string, std::string> dataFiles(const Install& s) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(s.dir / "data"))
    if (e.path().filename() != "KVDLOCK") files[e.path().filename().string()] = readFile(e.path());
  return files;
}

// Runs `keys` on the installation `setUp` makes, stopped at the first write that takes any file
// past `limit` bytes (a full disk: the write fails with error 61), for each limit from 0 to
// beyond the largest data file.
// After the next start of the program, every data file must be as it was before the run, or
// every one as after the same run without a kill. The screen files are not written, so the
// data files are the ones that grow.
template <class SetUp>
void expectOldOrNewAfterKills(SetUp setUp, const std::string& keys) {
  const std::map<std::string, std::string> noScreens = {
      {"KV_SCREEN", ""}, {"KV_ATTR", ""}, {"KV_SCREENS", ""}};
  Install clean;
  setUp(clean);
  const auto before = dataFiles(clean);
  ASSERT_EQ(clean.run("KV0206", keys, noScreens), 3);
  const auto after = dataFiles(clean);
  ASSERT_NE(before, after);
  size_t largest = 0;
  for (const auto& [name, bytes] : after) largest = std::max(largest, bytes.size());

  int stopped = 0, old = 0;
  for (rlim_t limit = 0; limit <= largest + 256; limit += 320) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    Install s;
    setUp(s);
    s.inChild = [limit] {
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      signal(SIGXFSZ, SIG_DFL);
    };
    EXPECT_LT(s.run("KV0206", keys, noScreens), 128);
    stopped += dataFiles(s) != after;
    s.inChild = nullptr;
    EXPECT_EQ(s.run("KV0206", "<F1>", noScreens), 0);  // the next start settles the save
    const auto files = dataFiles(s);
    EXPECT_TRUE(files == before || files == after);
    old += files == before;
  }
  EXPECT_GT(stopped, 3);
  EXPECT_GT(old, 3);
}

TEST(KV0206Kill, AddNewWeekLeavesTheOldWeeksOrTheNewOnes) {
  // Averages of two weeks only, so the shift makes that file grow.
  expectOldOrNewAfterKills(
      [](Install& s) {
        s.withFourWeeks();
        writeFile(s.data("KVDAVG.001"), averagesFile(14));
      },
      "<Up><Up><Enter><Enter>");
}

TEST(KV0206Kill, AWeekIsSavedWholeOrNotAtAll) {
  // Week 4 of three days: the saved week makes the projection file grow.
  expectOldOrNewAfterKills(
      [](Install& s) {
        s.withFourWeeks();
        writeFile(s.data("KVDPROJ.001"), fourWeeks().substr(0, 24 * kProjLen));
      },
      "<Down><Down><Down><Enter>M1<Enter>2<Enter>3<Enter>4<Enter>5<Enter>6<Enter>7<Enter><F1>");
}

TEST(KV0206Kill, LeavingADayUpdatesAveragesProjectionAndHistoryTogether) {
  // A history of three weekdays: the history update of weekday 5 makes it grow. (The kills land
  // in the copies the save makes: a growth this small is passed first by earlier writes.)
  expectOldOrNewAfterKills(
      [](Install& s) {
        s.withFourWeeks();
        writeFile(s.data("KVDAYSTK.001"), historyFile().substr(0, 3 * kAvgLen));
      },
      kOpenDay + "H<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>150<Enter><F1><F1>Y");
}

}  // namespace
}  // namespace kvtest

