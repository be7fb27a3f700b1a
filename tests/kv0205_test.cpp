// The labor projection end to end: the week and day menus, the printed day page and fixed and
// training page byte for byte, the food prep schedule and its labor lines, the labor summary
// sheet with the summary and history files, the hourly values written back, the abort.
//
// The small installation: store 001 "MAIN ST" whose first business hour is "05" (printed hours
// run 6 .. 24, 1 .. 5), company "ACME FOODS", the clock on Tuesday 22 December 2026. Week 1 of
// the projection runs from Friday 7 July 1989 to Thursday 13 July 1989, Friday with 3 manager
// hours. Friday's averages: hour 6 $100.00 / 10 transactions, hour 7 $50.50 / 5; every other
// weekday $200 / 20 in hour 12. One work station "GRILL" with 2 people in every hour (every
// table's row 1 covers up to 1000 transactions). Friday's fixed hours: line A at 05:00 for 2
// hours with 2 people, line B at 23:00 for 2 hours; training line 01 at 06:00 for an hour.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/format_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::i16;
using kv::testing::mbf;

const std::string kCrLf = "\r\n";
const std::string kCompressedOn = "\x1BP\x0F";
const std::string kCompressedOff = "\x12\x1BP";

std::string rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string pad(std::string s, size_t n) {
  s.resize(std::max(n, s.size()), ' ');
  return s;
}

std::string two(int v) {
  return std::string(v < 10 ? "0" : "") + std::to_string(v);
}

// ---- Fixture files ---------------------------------------------------------------------------

std::string storeRecord(const std::string& no, const std::string& name, const std::string& hour) {
  std::string r(256, ' ');
  r.replace(0, 3, no);
  r.replace(38, name.size(), name);
  r.replace(138, 2, hour);
  return r;
}

std::string projLine(int month, int day, int yy, int mgr) {
  std::string r(180, '\0');
  r.replace(0, 6, two(month) + two(day) + two(yy));
  r.replace(14, 2, i16(mgr));
  r.replace(160, 20, "UNTOUCHED BYTES HERE");
  return r;
}

std::string averagesRecord(const std::map<int, std::pair<float, int>>& hours) {
  std::string r(256, '\0');
  for (const auto& [h, v] : hours) {
    r.replace(6 * (h - 1), 4, mbf(v.first));
    r.replace(6 * (h - 1) + 4, 2, i16(v.second));
  }
  return r;
}

// A labor table: rows of (limit, staff of station 1).
std::string laborTable(const std::vector<std::pair<int, int>>& rows) {
  std::string r(308, '\0');
  for (size_t i = 0; i < rows.size(); ++i) {
    r.replace(14 * i, 2, i16(rows[i].first));
    r.replace(14 * i + 2, 2, i16(rows[i].second));
  }
  return r;
}

std::string definitions(int stations, const std::string& measure, float crewRate) {
  std::string r(308, '\0');
  r.replace(0, 2, i16(stations));
  r.replace(2, 20, pad("GRILL", 20));
  r.replace(22, 20, pad("COUNTER", 20));
  r.replace(122, 2, i16(1));  // table A: hours 1..24
  r.replace(124, 2, i16(24));
  r.replace(126, 1, measure);
  r.replace(127, 4, mbf(crewRate));
  return r;
}

struct HoursLine {
  int hour, minute, hours, minutes;
  float people;
  std::string job, name;
};

std::string hoursRecord(const std::map<int, HoursLine>& lines) {
  std::string r(800, '\0');
  for (int n = 1; n <= 20; ++n) r.replace(40 * (n - 1) + 12, 28, std::string(28, ' '));
  for (const auto& [n, l] : lines) {
    std::string b = i16(l.hour) + i16(l.minute) + i16(l.hours) + i16(l.minutes) + mbf(l.people) +
                    pad(l.job, 18) + pad(l.name, 10);
    r.replace(40 * (n - 1), 40, b);
  }
  return r;
}

struct Install : Scenario {
  Install() {
    common.PrinterCodes = "\x1BP\x0F\x12\x1BP";
    writeFile(data("KVD050"), storeRecord("001", "MAIN ST", "05"));
    writeFile(data("KVD010"), pad("ACME FOODS", 256));
    std::string proj;
    for (int n = 0; n < 7; ++n) proj += projLine(7, 7 + n, 89, n == 0 ? 3 : 2);
    writeFile(data("KVDPROJ.001"), proj);
    std::string avg = averagesRecord({{6, {100, 10}}, {7, {50.5f, 5}}});
    for (int d = 2; d <= 7; ++d) avg += averagesRecord({{12, {200, 20}}});
    writeFile(data("KVDAVG.001"), avg);
    const std::string table = laborTable({{1000, 2}});
    writeFile(data("KVDEMP.001"), table + table + definitions(1, "T", 5) + table);
    std::string hours =
        hoursRecord({{1, {5, 0, 2, 0, 2, "OPENING", ""}}, {2, {23, 0, 2, 0, 1, "CLOSING", ""}}});
    for (int r = 2; r <= 8; ++r) hours += hoursRecord({});
    hours += hoursRecord({{1, {6, 0, 1, 0, 1, "REGISTER", "ANN"}}});
    for (int r = 10; r <= 15; ++r) hours += hoursRecord({});
    writeFile(data("KVDFIXED.001"), hours);
    writeFile(data("prtset1"), "27,67,66\r\n");
    writeFile(data("prtrset1"), "27 64\r\n");
  }
  std::string file(const std::string& name) const { return readFile(data(name)); }
  std::string proj(int n) const { return file("KVDPROJ.001").substr(180 * (n - 1), 180); }
};

// ---- The expected pages ----------------------------------------------------------------------

const std::vector<int> kHourOrder = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                     18, 19, 20, 21, 22, 23, 24, 1,  2,  3,  4,  5};

// A row of 24 five-character cells in printed hour order; `cell` gives hour h's cell.
template <class F>
std::string hourRow(F cell) {
  std::string row;
  for (int h : kHourOrder) row += cell(h);
  return row;
}

std::string num4(double v) {  // the "#### " cell
  char buf[16];
  snprintf(buf, sizeof buf, "%4.0f ", v);
  return buf;
}

const std::string kMaker = std::string(19, ' ') + "C o r v a n t i s" + std::string(19, ' ');
const std::string kUnderline = rep("____ ", 24);

std::string headingLine1() {
  return pad(pad(pad("PROCESS DATE :   12/22/2026", 37) + kMaker, 99) + "STORE: 001  ", 119) +
         kCrLf;
}

std::string companyAt34(const std::string& before) {
  // "ACME FOODS -   001-MAIN ST" is 26 characters: CINT(32 - 13) = 19 blanks before it.
  return pad(before, 33) + std::string(19, ' ') + "ACME FOODS -   001-MAIN ST";
}

std::string fridayTitle() {
  // 40 characters: 12 blanks before it from column 34.
  return std::string(33 + 12, ' ') + "LABOR PROJECTION FOR FRIDAY   , 07/07/89" + kCrLf;
}

std::string fridayDayPage() {
  std::string p = headingLine1();
  p += pad(companyAt34("PROJECTED SLS: $   151     15"), 99) + "PROJ. OPERATING LABOR :  172.76%" +
       kCrLf;
  p += kCrLf + fridayTitle() + kCrLf;
  // Transactions: 10 in hour 6 and 5 in hour 7; dollars 100 and 50.50 (printed 51).
  auto trans = [](int h) { return h == 6 ? 10.0 : h == 7 ? 5.0 : 0.0; };
  auto dollars = [](int h) { return h == 6 ? 100.0 : h == 7 ? 50.5 : 0.0; };
  p += "[TRANSACTIONS]" + kCrLf + hourRow([&](int h) { return num4(trans(h)); }) + kCrLf +
       kUnderline + kCrLf + hourRow([](int h) { return num4(h == 6 ? 10 : 15); }) + kCrLf +
       kUnderline + kCrLf + kCrLf;
  p += "[DOLLARS]" + kCrLf + hourRow([&](int h) { return h == 7 ? "  51 " : num4(dollars(h)); }) +
       kCrLf + kUnderline + kCrLf + hourRow([](int h) { return h == 6 ? " 100 " : " 151 "; }) +
       kCrLf + kUnderline + kCrLf + kCrLf;
  // The station: two full rows of cells and the closing blank row, then the counts.
  p += kCrLf + pad("GRILL", 20) + kCrLf;
  p += "  " + hourRow([](int h) {
         return " " + std::string(h < 10 ? " " : "") + std::to_string(h) + "  ";
       }) +
       kCrLf + kCrLf;
  p += rep("----.", 24) + kCrLf + rep("----.", 24) + kCrLf + rep("    .", 24) + kCrLf;
  p += rep("   2 ", 24);
  return p;
}

std::string fridayHoursPage() {
  std::string p = "\x0C" + headingLine1();
  p += companyAt34("PROJECTED SLS: $   151     15") + kCrLf;
  p += fridayTitle() + kCrLf;
  auto index = [](int h) { return std::string(h < 10 ? "    " : "   ") + std::to_string(h); };
  p += kCrLf + "[FIXED & TRAINING HOURS]" + hourRow(index) + kCrLf + kCrLf;
  // Row 1: A at 05:00 (hours 6 and 7) and B at 23:00 (hours 24 and 1); row 2: A's second
  // person; row 3: training line 01 at 06:00 (hour 7), which A's people kept out of rows 1, 2.
  auto cells = [](const std::map<int, std::string>& marks, const std::vector<int>& dashed) {
    const std::string m =
        hourRow([&](int h) { return marks.count(h) ? pad(marks.at(h), 4) + " " : "     "; });
    const std::string d = hourRow([&](int h) {
      return std::find(dashed.begin(), dashed.end(), h) != dashed.end() ? "----." : "    .";
    });
    return m + kCrLf + d + kCrLf;
  };
  p += cells({{6, "A"}, {24, "B"}}, {6, 7, 24, 1});
  p += cells({{6, "A"}}, {6, 7});
  p += cells({{7, "01"}}, {7});
  p += kCrLf + hourRow([](int h) {
         return num4(h == 6 ? 2 : h == 7 ? 3 : h == 24 || h == 1 ? 1 : 0);
       });
  p += kCrLf + "[FIXED LABOR]" + kCrLf;
  const std::string fixedHeader = " POS. START TIME  TIME REQ.  PEOPLE REQ.  JOB DESCRIPTION   ";
  const std::string fixedRule = " ===  ==========  =========  ===========  ===============   ";
  p += fixedHeader + " | " + fixedHeader + kCrLf + fixedRule + " | " + fixedRule + kCrLf;
  p += "  A.     05:00      02:00          2      OPENING           " + std::string(" | ") +
       "  B.     23:00      02:00          1      CLOSING           " + kCrLf;
  p += kCrLf + kCrLf;
  const std::string trainingHeader = " POS. START TIME  TIME REQ.   JOB DESCRIPTION     NAME      ";
  const std::string trainingRule = " ===  ==========  =========  =================    ==========";
  p += "[TRAINING LABOR]" + kCrLf + trainingHeader + " | " + trainingHeader + kCrLf + trainingRule +
       " | " + trainingRule + kCrLf;
  p += " 01.     06:00      01:00    " + pad("REGISTER", 18) + "   " + pad("ANN", 10) + " | ";
  p += kCrLf + "[STAFF]" + hourRow(index) + kCrLf + kUnderline + kCrLf;
  p += hourRow([](int h) { return num4(h == 6 ? 4 : h == 7 ? 5 : h == 24 || h == 1 ? 3 : 2); });
  return p + "\x0C";
}

// ---- Single day: the golden pages ------------------------------------------------------------

TEST(LaborProjection, FridayPrintsItsDayPageAndFixedAndTrainingPage) {
  Install t;
  ASSERT_EQ(t.run("KV0205", "<Enter><Enter>"), 0) << t.stderrText();
  EXPECT_EQ(t.next(), "KV0000");
  const std::string expected = kCompressedOn +
                               "\x1B"
                               "CB" +
                               fridayDayPage() + fridayHoursPage() + kCompressedOff + "\x1B@";
  EXPECT_EQ(t.printer(), expected);
  EXPECT_EQ(t.after.MenuFunc, 999);
  // No summary of today is on file: the processing line says so with two beeps.
  EXPECT_EQ(t.sounds(), "bell\nbell\n");
  // The processing screen stays up under the standard exit's wait mark.
  EXPECT_EQ(t.row(1), pad("                          Labor Projection  STORE:001", 80));
  const std::string processing =
      "Processing labor projection...Summary sheets can not be included...";
  EXPECT_EQ(t.row(24), pad(processing, 80));
  EXPECT_EQ(t.attr(24, 1), 0x97);  // white on blue, blinking
  EXPECT_EQ(t.attr(24, static_cast<int>(processing.size())), 0x97);
  EXPECT_EQ(t.attr(24, static_cast<int>(processing.size()) + 1), 0x17);
}

TEST(LaborProjection, FridayHourlySalesAndLaborGoBackIntoItsLine) {
  Install t;
  const std::string before = t.proj(2);
  ASSERT_EQ(t.run("KV0205", "<Enter><Enter>"), 0) << t.stderrText();
  std::string expected = projLine(7, 7, 89, 3);
  for (int h = 1; h <= 24; ++h) {
    // Station people 2 an hour, plus the fixed and training quarter hours of the chart.
    const int labor = h == 6 ? 400 : h == 7 ? 500 : h == 24 || h == 1 ? 300 : 200;
    expected.replace(110 + 2 * h, 2, i16(labor));
    const float sales = h == 6 ? 100 : h == 7 ? 50.5f : 0;
    expected.replace(12 + 4 * h, 4, mbf(sales));
  }
  EXPECT_EQ(kv::testing::hexOf(t.proj(1)), kv::testing::hexOf(expected));
  EXPECT_EQ(t.proj(2), before);  // only the chosen day's line is written
}

TEST(LaborProjection, FOneDuringTheStationChartsAborts) {
  Install t;
  const std::string projBefore = t.file("KVDPROJ.001");
  ASSERT_EQ(t.run("KV0205", "<Enter><Enter>~<F1>"), 0) << t.stderrText();
  EXPECT_EQ(t.next(), "KV0000");
  EXPECT_EQ(t.row(1).substr(0, 5), "ABORT");
  const std::string printed = t.printer();
  // The day page up to the station's hour row, then the form feed and the printer reset.
  const std::string page = fridayDayPage();
  const std::string upToChart = page.substr(0, page.find(rep("----.", 24)));
  EXPECT_EQ(printed, kCompressedOn +
                         "\x1B"
                         "CB" +
                         upToChart + "\x0C" + "\x1B@");
  EXPECT_EQ(t.file("KVDPROJ.001"), projBefore);
}

// ---- Labor summary ---------------------------------------------------------------------------

std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    out.push_back(text.substr(from, at - from));
  return out;
}

const char* const kDown7 = "<Down><Down><Down><Down><Down><Down><Down>";

TEST(LaborProjection, AWeekRunPrintsTheSummaryTwiceAndKeepsItsFiles) {
  Install t;
  ASSERT_EQ(t.run("KV0205", std::string("<Enter>") + kDown7 + "<Enter>"), 0) << t.stderrText();
  EXPECT_EQ(t.sounds(), "");  // the summary is part of a week run

  // Friday: 48 station hours, 7 fixed, 3 management; the other days 48 station hours, no fixed
  // hours, 2 management hours, $200 and 20 transactions.
  const std::vector<std::string> history = fileLines(t.file("KVDHIST.001"));
  ASSERT_EQ(history.size(), 7u);
  EXPECT_EQ(history[0], "070789  150.50    15.00   3.00   52.00    7.00    5.00");
  EXPECT_EQ(history[1], "070889  200.00    20.00   2.00   46.00    0.00    5.00");
  EXPECT_EQ(history[6], "071389  200.00    20.00   2.00   46.00    0.00    5.00");

  const std::vector<std::string> summary = fileLines(t.file("laborsum.001"));
  ASSERT_EQ(summary.size(), 81u);
  EXPECT_EQ(summary[0], "12-22-2026");
  const std::vector<std::string> friday(summary.begin() + 1, summary.begin() + 10);
  EXPECT_EQ(friday,
            (std::vector<std::string>{" 48 ", " 7 ", " 3 ", " 52 ", " 5 ", " 260 ", " 150.5 ",
                                      kv::plainPrint(52 / 150.5f * 5 * 100), " 15 "}));
  const std::vector<std::string> week(summary.begin() + 64, summary.begin() + 73);
  EXPECT_EQ(week,
            (std::vector<std::string>{" 336 ", " 7 ", " 15 ", " 328 ", " 5 ", " 1640 ", " 1350.5 ",
                                      kv::plainPrint(1640 / 1350.5f * 100), " 0 "}));
  EXPECT_EQ(summary[73], "FRIDAY   , 07/07/89");
  EXPECT_EQ(summary[79], "THURSDAY , 07/13/89");
  EXPECT_EQ(summary[80], "THE WEEK");

  // The sheet, twice: its first pair of columns and the week's column.
  const std::string gap(21, ' ');
  const std::string pair1 = "  LABOR SUMMARY FOR " + pad("FRIDAY   , 07/07/89", 33) + "  " + gap +
                            "  LABOR SUMMARY FOR " + pad("SATURDAY , 07/08/89", 33) + "  " + kCrLf +
                            "|<------------PLANNED---------------->|<----ACTUAL--->|" + gap +
                            "|<------------PLANNED---------------->|<----ACTUAL--->|" + kCrLf +
                            "|    OPERATING HOURS           48.00  |  -----------  |" + gap +
                            "|    OPERATING HOURS           48.00  |  -----------  |" + kCrLf +
                            "| (+)FIXED HOURS                7.00  |  -----------  |" + gap +
                            "| (+)FIXED HOURS                0.00  |  -----------  |" + kCrLf +
                            "| (-)MANAGEMENT HOURS           3.00  |  -----------  |" + gap +
                            "| (-)MANAGEMENT HOURS           2.00  |  -----------  |" + kCrLf +
                            "| (=)CREW HOURS                52.00  |  -----------  |" + gap +
                            "| (=)CREW HOURS                46.00  |  -----------  |" + kCrLf +
                            "| (X)AVERAGE CREW RATE          5.00  |  -----------  |" + gap +
                            "| (X)AVERAGE CREW RATE          5.00  |  -----------  |" + kCrLf +
                            "| (=)CREW LABOR DOLLARS      $260.00  |  -----------  |" + gap +
                            "| (=)CREW LABOR DOLLARS      $230.00  |  -----------  |" + kCrLf +
                            "| (/)SALES                   $150.50  |  -----------  |" + gap +
                            "| (/)SALES                   $200.00  |  -----------  |" + kCrLf +
                            "| (=)LABOR PERCENT            172.76% |  -----------  |" + gap +
                            "| (=)LABOR PERCENT            115.00% |  -----------  |" + kCrLf +
                            "|-------------------------------------|---------------|" + gap +
                            "|-------------------------------------|---------------|" + kCrLf +
                            kCrLf + kCrLf;
  const std::string sheetHeading =
      "\x0C" + headingLine1() + std::string(33 + 19, ' ') + "ACME FOODS -   001-MAIN ST" + kCrLf +
      std::string(33 + 17, ' ') + "LABOR PROJECTION SUMMARY SHEET" + kCrLf + kCrLf;
  const std::string printed = t.printer();
  const size_t first = printed.find(sheetHeading + pair1);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(printed.find(sheetHeading + pair1, first + 1), std::string::npos);
  EXPECT_NE(printed.find("  LABOR SUMMARY FOR " + pad("THE WEEK", 33) + "  " + kCrLf),
            std::string::npos);
  EXPECT_NE(printed.find("|    OPERATING HOURS          336.00  |  -----------  |" + kCrLf),
            std::string::npos);
  EXPECT_NE(printed.find("| (=)LABOR PERCENT            121.44% |  -----------  |" + kCrLf),
            std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 6), "\x0C" + kCompressedOff + "\x1B@");

  // Every line of the week gets its hourly sales: Thursday's hour 12 holds $200.
  EXPECT_EQ(t.proj(7).substr(12 + 4 * 12, 4), mbf(200));
  EXPECT_EQ(t.proj(7).substr(110 + 2 * 12, 2), i16(200));
}

TEST(LaborProjection, ASingleDayOfTheSameDayUsesTheStoredSummary) {
  Install t;
  ASSERT_EQ(t.run("KV0205", std::string("<Enter>") + kDown7 + "<Enter>"), 0) << t.stderrText();
  // Tuesday's projection doubles; the run of Tuesday alone, later the same day.
  std::string avg = t.file("KVDAVG.001");
  avg.replace(256 * 4, 256, averagesRecord({{12, {400, 40}}}));
  writeFile(t.data("KVDAVG.001"), avg);
  ASSERT_EQ(t.run("KV0205", "<Enter><Down><Down><Down><Down><Enter>"), 0) << t.stderrText();
  EXPECT_EQ(t.sounds(), "");
  const std::vector<std::string> history = fileLines(t.file("KVDHIST.001"));
  ASSERT_EQ(history.size(), 14u);
  EXPECT_EQ(history[7], "070789  150.50    15.00   3.00   52.00    7.00    5.00");
  EXPECT_EQ(history[11], "071189  400.00    40.00   2.00   46.00    0.00    5.00");
  const std::vector<std::string> summary = fileLines(t.file("laborsum.001"));
  ASSERT_EQ(summary.size(), 81u);
  EXPECT_EQ(summary[1 + 9 * 4 + 6], " 400 ");     // Tuesday's sales
  EXPECT_EQ(summary[1 + 9 * 7 + 6], " 1550.5 ");  // the week's sales, summed again
  EXPECT_EQ(summary[1 + 9 * 7 + 5], " 1640 ");    // crew dollars unchanged: Tuesday staffs the same
}

TEST(LaborProjection, ASingleDayOnTheNextDayHasNoSummary) {
  Install t;
  ASSERT_EQ(t.run("KV0205", std::string("<Enter>") + kDown7 + "<Enter>"), 0) << t.stderrText();
  const std::string summaryBefore = t.file("laborsum.001");
  t.clock = "2026-12-23 08:00:00";
  ASSERT_EQ(t.run("KV0205", "<Enter><Down><Down><Down><Down><Enter>"), 0) << t.stderrText();
  EXPECT_EQ(t.sounds(), "bell\nbell\n");
  EXPECT_EQ(fileLines(t.file("KVDHIST.001")).size(), 7u);
  EXPECT_EQ(t.file("laborsum.001"), summaryBefore);
  EXPECT_EQ(t.printer().find("SUMMARY SHEET", t.printer().rfind("\x1B@", t.printer().size() - 3)),
            std::string::npos);
}

// ---- Food prep schedule ----------------------------------------------------------------------

// One inventory item, counted in LB, used at `rate` per 100 of volume every weekday.
std::string itemFile(float rate) {
  std::string r(380, ' ');
  r.replace(75, 2, "LB");
  for (int d = 1; d <= 7; ++d) r.replace(340 + 4 * d, 4, mbf(rate));
  return r;
}

std::string prepTask(int item, const std::string& name, int batch, float hours) {
  std::string r(128, '\0');
  r.replace(0, 2, i16(item));
  r.replace(2, 20, pad(name, 20));
  r.replace(22, 2, i16(batch));
  r.replace(24, 4, mbf(hours));
  return r;
}

struct PrepInstall : Install {
  PrepInstall() {
    // Dollars: Friday $1500 in hour 6.
    const std::string table = laborTable({{1000, 2}, {5000, 2}});
    writeFile(data("KVDEMP.001"), table + table + definitions(1, "D", 5) + table);
    std::string avg = file("KVDAVG.001");
    avg.replace(0, 256, averagesRecord({{6, {1500, 10}}}));
    writeFile(data("KVDAVG.001"), avg);
    writeFile(data("KVDINVT.001"), itemFile(2));
    writeFile(data("KVDprep.001"), prepTask(1, "MAKE SLAW", 4, 0.5f) +
                                       prepTask(7, "NO SUCH ITEM", 4, 1) +
                                       prepTask(1, "NO BATCH", 0, 1));
    // An old prep line on Sunday that the new schedule replaces.
    std::string hours = file("KVDFIXED.001");
    hours.replace(800 * 2 + 40 * 4, 40,
                  i16(7) + i16(0) + i16(1) + i16(0) + mbf(1) + pad("(PL)OLD TASK", 18) +
                      std::string(10, ' '));
    writeFile(data("KVDFIXED.001"), hours);
  }
  std::string hoursLine(int record, int line) const {
    return file("KVDFIXED.001").substr(800 * (record - 1) + 40 * (line - 1), 40);
  }
};

std::string prepLine(int h, int m, int hours, int minutes, const std::string& name) {
  return i16(h) + i16(m) + i16(hours) + i16(minutes) + mbf(1) + pad("(PL)" + name, 18) +
         std::string(10, ' ');
}

TEST(LaborProjection, ThePrepScheduleMakesWholeBatchesAndEntersItsLaborLines) {
  PrepInstall t;
  ASSERT_EQ(t.run("KV0205", "<Enter><Enter>"), 0) << t.stderrText();
  // Friday: 2 per $100 of $1500 is 30, made as 8 batches of 4 (32) in 4 hours from 6:00;
  // Saturday: 2 carried, 4 needed for $200, one batch of 4 in half an hour from 9:30.
  const std::string printed = t.printer();
  const std::string dayHeader = "|  Time Prep Task            On Hand  Need Today    Make  ";
  const std::string page =
      kCompressedOn +
      "\x1B"
      "CB" +
      pad(pad(pad("PROCESS DATE : 12/22/2026", 37) + kMaker, 99) + "STORE: 001", 119) +
      "PAGE NO. 1" + kCrLf + std::string(59, ' ') + "Food Prep Schedule" + kCrLf + kCrLf + kCrLf +
      "** Prep task NO BATCH has no batch size - not scheduled **" + kCrLf + kCrLf +
      "|--------------------Friday    07/07/89-------------------" +
      "|--------------------Saturday  07/08/89-------------------|" + kCrLf + dayHeader +
      dayHeader + "|" + kCrLf + "|  6: 0 " + pad("MAKE SLAW", 21) +
      "    0LB        30LB    32LB  " + "|  9:30 " + pad("MAKE SLAW", 21) +
      "    2LB         4LB     4LB  |" + kCrLf;
  EXPECT_EQ(printed.substr(0, page.size()), page);

  EXPECT_EQ(t.hoursLine(1, 3), prepLine(6, 0, 4, 0, "MAKE SLAW"));
  EXPECT_EQ(t.hoursLine(2, 1), prepLine(9, 30, 0, 30, "MAKE SLAW"));
  EXPECT_EQ(t.hoursLine(3, 1), prepLine(9, 30, 0, 30, "MAKE SLAW"));
  EXPECT_EQ(t.hoursLine(3, 5), hoursRecord({}).substr(0, 40));  // the old prep line is gone
  // Friday's labor counts the prep line: 4 hours more in the fixed hours.
  EXPECT_NE(printed.find("  C.     06:00      04:00          1      (PL)MAKE SLAW     "),
            std::string::npos);
}

// A week run saves the prep lines and then the week's hours, and hands over: handed on by
// name or started in its place, it leaves both saves whole and nothing of them in the data
// folder (no copy, list or pointer).
TEST(LaborProjection, AWeekRunLeavesBothSavesWholeAndNothingBesideThem) {
  for (const bool exec : {false, true}) {
    SCOPED_TRACE(exec ? "hand-over by exec" : "hand-over by name");
    PrepInstall t;
    if (exec) {
      // The main menu started in its place ends on the F1 after the run's keys.
      ASSERT_EQ(t.run("KV0205", "<Enter><Enter><F1>", {{"KV_NEXT", ""}}), 0) << t.stderrText();
    } else {
      ASSERT_EQ(t.run("KV0205", "<Enter><Enter>"), 0) << t.stderrText();
    }
    EXPECT_EQ(t.hoursLine(1, 3), prepLine(6, 0, 4, 0, "MAKE SLAW"));
    EXPECT_EQ(t.proj(1).substr(12 + 4 * 6, 4), mbf(1500));  // Friday's hour 6 sales
    std::string beside;
    for (const auto& e : fs::directory_iterator(t.dir / "data"))
      if (e.path().filename().string().front() == '.') beside += " " + e.path().filename().string();
    EXPECT_EQ(beside, "");
  }
}

// Tasks with nothing to make on a day (their item uses nothing) write no prep labor line:
// two dozen of them leave the fixed hours tables as they were, with room to spare.
TEST(LaborProjection, TasksWithNothingToMakeWriteNoLines) {
  PrepInstall t;
  writeFile(t.data("KVDINVT.001"), itemFile(2) + itemFile(0));
  std::string tasks = prepTask(1, "MAKE SLAW", 4, 0.5f);
  for (int n = 1; n <= 24; ++n) tasks += prepTask(2, "IDLE " + two(n), 4, 1);
  writeFile(t.data("KVDprep.001"), tasks);
  ASSERT_EQ(t.run("KV0205", "<Enter><Enter>"), 0) << t.stderrText();
  EXPECT_EQ(t.screens().find("Not enough room"), std::string::npos);
  EXPECT_EQ(t.file("KVDFIXED.001").find("(PL)IDLE"), std::string::npos);
  EXPECT_EQ(t.hoursLine(1, 3), prepLine(6, 0, 4, 0, "MAKE SLAW"));
  EXPECT_EQ(t.hoursLine(1, 4), hoursRecord({}).substr(0, 40));
  EXPECT_EQ(t.hoursLine(2, 1), prepLine(9, 30, 0, 30, "MAKE SLAW"));
  EXPECT_EQ(t.hoursLine(2, 2), hoursRecord({}).substr(0, 40));
}

TEST(LaborProjection, ADayWithoutRoomForItsPrepLinesSaysSo) {
  PrepInstall t;
  std::string hours = t.file("KVDFIXED.001");
  for (int n = 1; n <= 20; ++n)
    hours.replace(800 * 3 + 40 * (n - 1), 40,
                  i16(8) + i16(0) + i16(0) + i16(15) + mbf(1) + pad("CHECK " + two(n), 18) +
                      std::string(10, ' '));
  writeFile(t.data("KVDFIXED.001"), hours);
  const std::string monday = hours.substr(800 * 3, 800);
  ASSERT_EQ(t.run("KV0205", "<Enter><Enter>x"), 0) << t.stderrText();
  const std::string screens = t.screens();
  const size_t wait = screens.find("=== wait 3 ===");
  ASSERT_NE(wait, std::string::npos);
  const std::vector<std::string> lines = Scenario::lines(screens.substr(wait));
  EXPECT_EQ(lines[15], pad("         ** Not enough room in Fixed Hours File **", 80));
  EXPECT_EQ(lines[16], pad("                 Press any key to continue", 80));
  EXPECT_EQ(t.file("KVDFIXED.001").substr(800 * 3, 800), monday);
  EXPECT_EQ(t.hoursLine(5, 1), prepLine(9, 30, 0, 30, "MAKE SLAW"));  // Tuesday goes on
}

// ---- Missing files ---------------------------------------------------------------------------

TEST(LaborProjection, AnInstallationWithoutItsLaborFilesRunsAWeekOfZeros) {
  Scenario t;
  writeFile(t.data("KVD050"), storeRecord("001", "MAIN ST", "  "));
  ASSERT_EQ(t.run("KV0205", std::string("<Enter>") + kDown7 + "<Enter>"), 0) << t.stderrText();
  EXPECT_EQ(t.next(), "KV0000");
  EXPECT_FALSE(fs::exists(t.dir / "KVDELOG"));
  const std::string printed = t.printer();
  // No stations, no fixed hours, days of one dollar: seven day pages, seven fixed and training
  // pages and the sheet twice; hours printed from 1 when the store has no first hour.
  EXPECT_NE(printed.find("[TRANSACTIONS]\r\n" + rep("   0 ", 24)), std::string::npos);
  EXPECT_NE(printed.find("[STAFF]" + hourRow([](int) { return std::string(); })),
            std::string::npos);
  EXPECT_NE(printed.find("[FIXED & TRAINING HOURS]    1    2    3"), std::string::npos);
  size_t sheets = 0;
  for (size_t at = 0;
       (at = printed.find("LABOR PROJECTION SUMMARY SHEET", at)) != std::string::npos; ++at)
    ++sheets;
  EXPECT_EQ(sheets, 2u);
  EXPECT_EQ(fileLines(readFile(t.data("KVDHIST.001"))).size(), 7u);
  EXPECT_EQ(fileLines(readFile(t.data("laborsum.001"))).size(), 81u);
}

// ---- Menus and exits -------------------------------------------------------------------------

TEST(LaborProjection, WeekMenuShowsTheWeeksInTheInstallationsDateStyle) {
  Install t;
  t.common.OptionFlags = "    I";
  ASSERT_EQ(t.run("KV0205", ""), 3);
  const std::vector<std::string> s = t.screen();
  EXPECT_EQ(s[0],
            "              Labor Projection [Select week to project] STORE:001               ");
  // Menu style 5: the items from column CINT(40 - 34 / 2) = 23, the frame just before.
  EXPECT_EQ(s[7], std::string(21, ' ') + "\u2551 1.  FRI  07-07-89   THU  13-07-89 \u2551" +
                      std::string(22, ' '));
  EXPECT_NE(s[8].find(" 2.  N/A  00-00-00   N/A  00-00-00 "), std::string::npos);
  EXPECT_NE(s[11].find("          Exit to Main Menu"), std::string::npos);
}

// Handed over by the labor standards calculation (ChainName "PALVERO"), the week menu says on
// its row 3 which tables were just rebuilt, from the note that ends the "tables" text; the mark
// is spent, so the next start from the main menu shows nothing there.
TEST(LaborProjection, AfterTheLaborStandardsTheWeekMenuSaysWhatWasRebuilt) {
  const std::string note = "Labor tables rebuilt: FRI SAT, volumes in dollars";  // 49 characters
  static const struct {
    const char* chainName;
    bool withNote;
    bool shown;
  } cases[] = {{"PALVERO", true, true}, {"", true, false}, {"PALVERO", false, false}};
  for (const auto& c : cases) {
    Install t;
    t.common.ChainName = c.chainName;
    writeFile(t.data("tables"),
              "\r\nDay :  1 \r\n" + std::string(c.withNote ? note + "\r\n" : "old text\r\n"));
    ASSERT_EQ(t.run("KV0205", ""), 3) << t.stderrText();
    EXPECT_EQ(t.row(3), c.shown ? std::string(15, ' ') + note + std::string(16, ' ') : pad("", 80))
        << c.chainName << c.withNote;
    if (c.shown) {
      EXPECT_EQ(t.attr(3, 16), 0x1F);
      EXPECT_EQ(t.attr(3, 64), 0x1F);
    }
  }
  Install t;
  t.common.ChainName = "PALVERO";
  writeFile(t.data("tables"), note + "\r\n");
  ASSERT_EQ(t.run("KV0205", "<F1>"), 0) << t.stderrText();
  EXPECT_EQ(t.after.ChainName, "");
}

TEST(LaborProjection, ExitsWithAndWithoutThePrinterReset) {
  {
    Install t;  // the week menu's exit sends the reset set-up
    ASSERT_EQ(t.run("KV0205", "<F1>"), 0);
    EXPECT_EQ(t.next(), "KV0000");
    EXPECT_EQ(t.printer(), "\x1B@");
  }
  {
    Install t;  // the day menu's exit does not
    ASSERT_EQ(t.run("KV0205", "<Enter><F1>"), 0);
    EXPECT_EQ(t.next(), "KV0000");
    EXPECT_EQ(t.printer(), "");
  }
  {
    Install t;  // a run already made: nothing but the exit
    t.common.MenuFunc = 999;
    ASSERT_EQ(t.run("KV0205", ""), 0);
    EXPECT_EQ(t.next(), "KV0000");
    EXPECT_EQ(t.printer(), "\x1B@");
  }
  {
    Install t;  // missing set-up files are created empty and send nothing
    fs::remove(t.data("prtset1"));
    fs::remove(t.data("prtrset1"));
    ASSERT_EQ(t.run("KV0205", "<F1>"), 0);
    EXPECT_EQ(t.printer(), "");
    EXPECT_EQ(t.file("prtrset1"), "");
  }
}

}  // namespace
}  // namespace kvtest
