// The labor control table set-up end to end: the start and dispatch, the system definitions
// form, the labor tables A, B and C, the fixed and training hours editors and the zeroing of
// the training hours, run through the script backend on small installations made here.
//
// The installation: store 001 "MAIN ST" in the store control file. The labor tables file
// holds table A with row r up to 10 x r transactions and r people at station 1, 2 x r at
// station 2; tables B and C with every row 5 and 1 person; and the definitions: 2 stations
// "COUNTER" and "GRILL", table A hours 11..14, table C 22..24, "T", crew rate 6.50, fixed hours
// ceiling 100. The fixed and training hours file holds 15 records: record 1 (Friday) has a
// line of 7:00, 1:30 x 2 "TRUCK" (3 hours), record 8 (all days) a line of 8:00, 1:00 x 1
// "OPEN" (7 hours a week), record 9 (Friday training) a line of 11:00, 4:00 "REGISTER"
// "MARIA" with 3 people stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/format_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::i16;
using kv::testing::mbf;

constexpr size_t kTableLen = 308;
constexpr size_t kHoursLen = 800;

std::string tableRecord(int (*limit)(int r), int (*people)(int r, int k)) {
  std::string t;
  for (int r = 1; r <= 22; ++r) {
    t += i16(limit(r));
    for (int k = 1; k <= 6; ++k) t += i16(people(r, k));
  }
  return t;
}

std::string tableA() {
  return tableRecord([](int r) { return 10 * r; },
                     [](int r, int k) { return k == 1 ? r : k == 2 ? 2 * r : 0; });
}
std::string tableBC() {
  return tableRecord([](int) { return 5; }, [](int, int) { return 1; });
}

std::string text(const std::string& s, size_t width) {
  std::string t = s;
  t.resize(width, ' ');
  return t;
}

std::string definitions(int stations) {
  std::string r(kTableLen, 'u');  // the unused bytes are kept as they are
  r.replace(0, 2, i16(stations));
  r.replace(2, 20, text("COUNTER", 20));
  r.replace(22, 20, text("GRILL", 20));
  for (int k = 3; k <= 6; ++k) r.replace(2 + 20 * (k - 1), 20, text("", 20));
  r.replace(122, 2, i16(11));
  r.replace(124, 2, i16(14));
  r.replace(126, 1, "T");
  r.replace(127, 4, mbf(6.5f));
  r.replace(131, 2, i16(22));
  r.replace(133, 2, i16(24));
  r.replace(135, 4, mbf(100));
  return r;
}

// A line of the hours file.
std::string hoursLine(int h, int m, int hr, int mr, float people, const std::string& job,
                      const std::string& name) {
  return i16(h) + i16(m) + i16(hr) + i16(mr) + mbf(people) + text(job, 18) + text(name, 10);
}
std::string emptyLine() {
  return hoursLine(0, 0, 0, 0, 0, "", "");
}
std::string hoursRecord(const std::string& first = emptyLine()) {
  std::string r = first;
  for (int n = 2; n <= 20; ++n) r += emptyLine();
  return r;
}

struct Install : Scenario {
  explicit Install(int stations = 2) {
    std::string store(256, ' ');
    store.replace(0, 3, "001");
    store.replace(38, 7, "MAIN ST");
    writeFile(data("KVD050"), store);
    writeFile(data("KVDEMP.001"), tableA() + tableBC() + definitions(stations) + tableBC());
    std::string hours;
    for (int n = 1; n <= 15; ++n) {
      if (n == 1)
        hours += hoursRecord(hoursLine(7, 0, 1, 30, 2, "TRUCK", ""));
      else if (n == 8)
        hours += hoursRecord(hoursLine(8, 0, 1, 0, 1, "OPEN", ""));
      else if (n == 9)
        hours += hoursRecord(hoursLine(11, 0, 4, 0, 3, "REGISTER", "MARIA"));
      else
        hours += hoursRecord();
    }
    writeFile(data("KVDFIXED.001"), hours);
  }

  int runFunction(int function, const std::string& keys) {
    common.MenuFunc = static_cast<float>(function);
    return run("KV0210", keys);
  }
  std::string file(const std::string& name) const { return readFile(data(name)); }
  std::string table(int n) const { return file("KVDEMP.001").substr((n - 1) * kTableLen, kTableLen); }
  std::string hours(int n) const {
    return file("KVDFIXED.001").substr((n - 1) * kHoursLen, kHoursLen);
  }

  /// The waits whose screen shows `text` anywhere.
  int waitsShowing(const std::string& text) const {
    int count = 0;
    for (int n = 1;; ++n) {
      const auto scr = waitScreen(n);
      if (scr.empty()) return count;
      for (const auto& row : scr)
        if (row.find(text) != std::string::npos) {
          ++count;
          break;
        }
    }
  }
};

// `text` put over a row from column `col`.
std::string over(std::string row, int col, const std::string& text) {
  row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}
std::string padUtf8(const std::string& t, int cells) {
  return t + std::string(static_cast<size_t>(80 - cells), ' ');
}

constexpr int kNormal = 0x17, kReverse = 0x70;

// ---- Start and dispatch ----------------------------------------------------------------------

TEST(KV0210Start, ANewStoreGetsItsTablesAndTheFunctionRunsOnce) {
  Install s;
  fs::remove(s.data("KVDEMP.001"));
  ASSERT_EQ(s.runFunction(5, "<F1>"), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.MenuFunc, 9999);
  EXPECT_EQ(s.after.HelpScreenNo, 25);
  EXPECT_EQ(s.after.ProgRev, "4.0:003");
  EXPECT_EQ(s.after.StoreName, "  001-MAIN ST");
  const std::string f = s.file("KVDEMP.001");
  ASSERT_EQ(f.size(), 4 * kTableLen);
  for (int n : {1, 2, 4}) EXPECT_EQ(s.table(n), std::string(kTableLen, '\0')) << n;
  // Record 3 as it reads before the definitions were first saved: zero numbers, blank texts.
  EXPECT_EQ(s.table(3).substr(0, 2), i16(0));
  EXPECT_EQ(s.table(3).substr(2, 120), std::string(120, ' '));
  // No stations yet: the header has no station columns.
  EXPECT_EQ(s.waitScreen(1)[1], pad(" Ln  From    To      "));
}

TEST(KV0210Start, HelpScreensAndTheEndAtOnce) {
  static const struct {
    float function;
    float help;
    std::string keys;
  } cases[] = {
      {1, 18, "<Left>"}, {5, 25, "<F1>"}, {6, 26, "<F1>"}, {7, 26, "<F1>"}, {2, 0, "<F1>"},
      {9999, 0, ""},     {8, 0, ""},
  };
  for (const auto& c : cases) {
    Install s;
    s.common.HelpScreenNo = 0;
    ASSERT_EQ(s.runFunction(static_cast<int>(c.function), c.keys), 0) << c.function;
    EXPECT_EQ(s.after.HelpScreenNo, c.help) << c.function;
    EXPECT_EQ(s.after.MenuFunc, 9999) << c.function;
    EXPECT_EQ(s.next(), "KV0000") << c.function;
    if (c.keys.empty()) {
      // Ends at once, without a screen that waits, showing only the exit's wait mark.
      EXPECT_EQ(s.screens(), "") << c.function;
      EXPECT_EQ(s.row(25), padUtf8("│◄-WAIT-►│", 10)) << c.function;
      for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.row(r), pad("")) << c.function << " row " << r;
    }
  }
}

TEST(KV0210Start, AStoreNotInTheFileIsAskedForAndF1StartsTheSetUpAgain) {
  Install s;
  s.common.StoreNo = "009";
  ASSERT_EQ(s.runFunction(1, "<Esc>7<Enter><Esc><F1>"), 0);
  EXPECT_EQ(s.next(), "KV0210");
  const auto scr = s.waitScreen(3);
  EXPECT_EQ(scr[5], pad("ENTER STORE NUMBER OR"));
  EXPECT_EQ(scr[6].substr(0, 31), "[F1] TO EXIT THIS SECTION    : ");
  EXPECT_EQ(s.after.StoreNo, "007");
  EXPECT_EQ(s.after.MenuFunc, 1);  // nothing ran yet
  EXPECT_EQ(s.waitsShowing("Invalid selection"), 2);
}

// ---- System definitions ----------------------------------------------------------------------

const std::string kDefsTitle =
    std::string(14, ' ') + "MAINTAIN LABOR CONTROL TABLE SETUP FOR STORE #001" +
    std::string(14, ' ');

TEST(KV0210Definitions, TheStoredValuesAreShownFirst) {
  Install s;
  ASSERT_EQ(s.runFunction(1, "<Left>"), 0);
  const auto scr = s.waitScreen(1);
  const std::vector<std::string> expected = {
      pad(kDefsTitle),
      pad(""),
      pad("Total number of work stations   :2"),
      pad("Work station #1 descriptor      :COUNTER"),
      pad("Work station #2 descriptor      :GRILL"),
      pad(""),
      pad(""),
      pad(""),
      pad(""),
      pad(""),
      pad("Hour to begin Table (A) (01-24) :11"),
      pad("Hour to end   Table (A) (01-24) :14"),
      pad("Hour to begin Table (C) (01-24) :22"),
      pad("Hour to end   Table (C) (01-24) :24"),
      pad("[T]rans or [D]ollar  oriented   :T"),
      pad("Average employee rate [CREW]    : 6.50"),
      pad("Maximum fixed hours allowed     :100.00"),
      pad(""),
      pad(""),
  };
  for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(scr[r], expected[r]) << "row " << r + 1;
  EXPECT_EQ(s.attr(1, 1), kReverse);
  EXPECT_EQ(s.attr(3, 1), kNormal);
  // The count is asked first, in the reverse colours; stepping back from it ends the form.
  EXPECT_EQ(s.attr(3, 34), kNormal);  // at exit, the field is back to normal
  EXPECT_EQ(s.table(3), definitions(2));
  EXPECT_EQ(s.next(), "KV0000");
}

TEST(KV0210Definitions, EntriesAreConvertedAndConfirmed) {
  Install s;
  // Count 7 refused, "A" refused (not a number), then 0; station 1 is still asked; table A
  // begin ".6" is 1, end kept; table C "9", "10"; "d"; crew "6,5" refused, then "7.25";
  // ceiling "250.5"; confirmed.
  const std::string keys =
      "7<Esc>A<Esc>0" "grill line<Enter>" ".6" "<Enter>" "9<Enter>10" "d" "6,5<Enter><Esc>"
      "7.25<Enter>" "250.5<Enter>" "<Enter>";
  ASSERT_EQ(s.runFunction(1, keys), 0) << s.stderrText();
  EXPECT_EQ(s.waitsShowing("Invalid selection"), 3);
  EXPECT_EQ(s.waitsShowing("Data entry error [ 7 ]"), 1);
  EXPECT_EQ(s.waitsShowing("Data entry error [ A ]"), 1);
  EXPECT_EQ(s.waitsShowing("Data entry error [ 6,5 ]"), 1);
  std::string expected = definitions(2);
  expected.replace(0, 2, i16(0));
  expected.replace(2, 20, text("GRILL LINE", 20));
  expected.replace(122, 2, i16(1));
  expected.replace(131, 2, i16(9));
  expected.replace(133, 2, i16(10));
  expected.replace(126, 1, "D");
  expected.replace(127, 4, mbf(7.25f));
  expected.replace(135, 4, mbf(250.5f));
  EXPECT_EQ(s.table(3), expected);
  EXPECT_EQ(s.row(3), pad("Total number of work stations   :0"));
  EXPECT_EQ(s.row(4), pad("Work station #1 descriptor      :GRILL LINE"));
  EXPECT_EQ(s.row(5), pad("Work station #2 descriptor      :GRILL"));  // not asked
  EXPECT_EQ(s.row(11), pad("Hour to begin Table (A) (01-24) : 1"));
  EXPECT_EQ(s.row(17), pad("Maximum fixed hours allowed     :250.50"));
  for (int n : {1, 2, 4}) EXPECT_EQ(s.table(n), n == 1 ? tableA() : tableBC()) << n;
}

TEST(KV0210Definitions, StepsBackAndTheStationsAsEntered) {
  // Count 4: stations 1..4 asked; from the table A begin hour back to station 4; then on to the
  // last line, back to the ceiling and the crew rate, and out through the first field.
  Install s;
  const std::string keys = "4" "<Enter><Enter>" "FRY<Enter>" "DRIVE<Enter>" "<Left>" "SALAD<Enter>"
                           "<Enter><Enter><Enter><Enter><Enter><Enter><Enter>"  // to the last line
                           "<Left><Left>"                                       // ceiling, crew
                           "<Left><Left><Left><Left><Left><Left><Left><Left><Left><Left><Left>"
                           "<Left>";
  ASSERT_EQ(s.runFunction(1, keys), 0) << s.stderrText();
  // Going back from the first field writes nothing.
  EXPECT_EQ(s.table(3), definitions(2));
  EXPECT_EQ(s.row(7), pad("Work station #4 descriptor      :SALAD"));
  EXPECT_EQ(s.row(3), pad("Total number of work stations   :4"));
}

TEST(KV0210Definitions, TheLastLineGoesBackToTheCeilingThenTheCrewRate) {
  Install s;
  const std::string keys = "<Enter><Enter><Enter>" "<Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
                           "<Left><Left>" "<Enter><Enter><Enter>";
  ASSERT_EQ(s.runFunction(1, keys), 0) << s.stderrText();
  // Waits: count, 2 stations, 7 fields to the last line (wait 11), ceiling (12), crew (13).
  EXPECT_NE(s.waitScreen(11)[18].find("Press ENTER to continue :"), std::string::npos);
  EXPECT_EQ(s.waitScreen(12)[16], pad("Maximum fixed hours allowed     :100.00"));
  EXPECT_EQ(s.waitScreen(13)[15], pad("Average employee rate [CREW]    : 6.50"));
  EXPECT_EQ(s.table(3), definitions(2));  // confirmed unchanged
}

// ---- Labor tables ----------------------------------------------------------------------------

TEST(KV0210LaborTable, ThePaintedTable) {
  Install s;
  ASSERT_EQ(s.runFunction(5, "<F1>"), 0);
  const auto scr = s.waitScreen(1);
  expectScreen(scr, "golden/kv0210_labor_table_a");
  EXPECT_EQ(scr[0], "Update Table (A)   ┌───────────┤Work Stations├───────────┐           Store # 001");
  EXPECT_EQ(scr[1], pad(" Ln  From    To      W 1    W 2   "));
  std::string doubleLine;
  for (int i = 0; i < 80; ++i) doubleLine += "═";
  EXPECT_EQ(scr[2], doubleLine);
  EXPECT_EQ(scr[3], pad("  1    0 -   10       1      2   "));
  EXPECT_EQ(scr[4], pad("  2   10 -   20       2      4   "));
  EXPECT_EQ(scr[17], over(pad(" 15  140 -  150      15     30   "), 61, "Line To Change  :   "));
  EXPECT_EQ(scr[18], over(pad(" 16  150 -  160      16     32   "), 60, " [F1=Exit]"));
  EXPECT_EQ(scr[22], pad(" 20  190 -  200      20     40   "));
  EXPECT_EQ(scr[23], pad(""));
  EXPECT_EQ(s.attr(1, 1), kReverse);
  EXPECT_EQ(s.attr(2, 80), kReverse);
  EXPECT_EQ(s.attr(3, 1), kNormal);
  EXPECT_EQ(s.attr(4, 1), kNormal);
  EXPECT_EQ(s.table(1), tableA());
}

TEST(KV0210LaborTable, ARowIsWrittenWhenItsLastCellIsTaken) {
  Install s;
  // Line 3: To 7.6 (8), station 1 "5", station 2 kept; then line 21 refused, line 0 asks again.
  ASSERT_EQ(s.runFunction(6, "3<Enter>7.6<Enter>5<Enter><Enter>" "21<Esc>" "0<Enter>" "<F1>"), 0)
      << s.stderrText();
  std::string expected = tableBC();
  expected.replace(2 * 14, 4, i16(8) + i16(5));
  EXPECT_EQ(s.table(2), expected);
  EXPECT_EQ(s.table(1), tableA());
  EXPECT_EQ(s.row(6), pad("  3    5 -    8       5      1   "));
  EXPECT_EQ(s.row(7), pad("  4    8 -    5       1      1   "));  // the next row's From
  EXPECT_EQ(s.waitsShowing("Invalid selection"), 1);
  EXPECT_EQ(s.waitsShowing("Data entry error [ 21 ]"), 1);
  EXPECT_EQ(s.row(1).substr(0, 17), "Update Table (B) ");
}

TEST(KV0210LaborTable, RefusedAndUnfinishedCellsStoreNothing) {
  Install s;
  // Line 2: To -5 and "AB" refused, then 99; station 1 "7X" refused, then "7"; F1 in station
  // 2's cell: nothing written. Then line 4: a step back from To returns to the line prompt.
  ASSERT_EQ(s.runFunction(7, "2<Enter>-5<Enter><Esc>AB<Enter><Esc>99<Enter>7X<Enter><Esc>7<Enter>"
                             "<F1>" "4<Enter><Left><F1>"),
            0);
  EXPECT_EQ(s.waitsShowing("Data entry error [ -5 ]"), 1);
  EXPECT_EQ(s.waitsShowing("Data entry error [ AB ]"), 1);
  EXPECT_EQ(s.waitsShowing("Data entry error [ 7X ]"), 1);
  EXPECT_EQ(s.table(4), tableBC());
  // The screen keeps what was taken; station 2's cell shows what the table holds.
  EXPECT_EQ(s.row(5), pad("  2    5 -   99       7      1   "));
  EXPECT_EQ(s.row(7), pad("  4    5 -    5       1      1   "));
}

TEST(KV0210LaborTable, NoStationsStillAsksStationOne) {
  Install s(0);
  ASSERT_EQ(s.runFunction(5, "1<Enter>0<Enter>4<Enter><F1>"), 0);
  std::string expected = tableA();
  expected.replace(0, 4, i16(0) + i16(4));
  EXPECT_EQ(s.table(1), expected);
  EXPECT_EQ(s.row(2), pad(" Ln  From    To      "));
  EXPECT_EQ(s.row(4), over(pad("  1    0 -    0    "), 20, "   4"));
}

// ---- Fixed hours -----------------------------------------------------------------------------

const std::string kFixedTitle =
    std::string(19, ' ') + "Update fixed hours tables for store #001" + std::string(19, ' ');

std::string downs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<Down>";
  return s;
}

TEST(KV0210FixedHours, TheAllDaysTableAndItsWeeklyTotal) {
  Install s;
  // All days, line 1 kept (8:00 1:00 x 1 OPEN), line 2: start 9, minute 20 refused then 15,
  // 1 hour, 0 minutes, 2 people: 14 more hours a week; job "TRUCK"; F1 saves.
  const std::string keys = downs(7) + "<Enter>" + "<Enter><Enter><Enter><Enter><Enter><Enter>" +
                           "9<Enter>20<Esc>15" "1<Enter>0<Enter>2<Enter>truck<Enter>" "<F1>" +
                           "<F1>";
  ASSERT_EQ(s.runFunction(2, keys), 0) << s.stderrText();
  EXPECT_EQ(s.waitsShowing("Data entry error [ 20 ]"), 1);
  std::string expected = hoursRecord(hoursLine(8, 0, 1, 0, 1, "OPEN", ""));
  expected.replace(40, 40, hoursLine(9, 15, 1, 0, 2, "TRUCK", ""));
  EXPECT_EQ(s.hours(8), expected);
  for (int n : {1, 9}) EXPECT_NE(s.hours(n), hoursRecord()) << n;

  // The editor as painted: title, header, borders, the line mask, the total box.
  const auto scr = s.waitScreen(s.firstWaitWith(1, "*All days*"));
  EXPECT_EQ(scr[0], pad(std::string(14, ' ') + "Update fixed hours tables for store #001 *All days*" +
                        std::string(14, ' ')));
  EXPECT_EQ(scr[1], pad(" Ln  Start Time  Hrs Required  Num People  Job Description"));
  EXPECT_EQ(scr[2], padUtf8("╒══╤═══════════╤═════════════╤═══════════╤═══════════════════╕", 62));
  EXPECT_EQ(scr[3], padUtf8("│ 1│    8 : 0  │     1 : 0   │     1     │ OPEN              │", 62));
  EXPECT_EQ(scr[4], padUtf8("│ 2│    0 : 0  │     0 : 0   │     0     │                   │ Allowed   100.00", 79));
  EXPECT_EQ(scr[5], padUtf8("│ 3│    0 : 0  │     0 : 0   │     0     │                   │ Total      10.00", 79));
  EXPECT_EQ(scr[7], padUtf8("│ 5│    0 : 0  │     0 : 0   │     0     │                   │ REMAINING  90.00", 79));
  EXPECT_EQ(scr[23], padUtf8("╘══╧═══════════╧═════════════╧═══════════╧═══════════════════╛", 62));
  EXPECT_EQ(scr[24], pad(std::string(16, ' ') + "Press [F1] to exit when update is completed..." +
                         std::string(16, ' ')));
  // After the people cell: 3 + 7 + 14 = 24 hours.
  const int last = s.waitsShowing("Total      24.00");
  EXPECT_GE(last, 1);
  // Back to the menu after saving: the last wait is the menu's.
  const auto menu = s.waitScreen(s.waitsShowing(""));
  EXPECT_EQ(menu[0], pad(kFixedTitle));
  EXPECT_NE(menu[14].find(" All days"), std::string::npos);
}

TEST(KV0210FixedHours, TheCeilingRefusesThePeopleThatWouldPassIt) {
  Install s;
  std::string defs = definitions(2);
  defs.replace(135, 4, mbf(20));
  writeFile(s.data("KVDEMP.001"), tableA() + tableBC() + defs + tableBC());
  // Friday, line 2: 10:00, 2 hours, 0 minutes, 9 people would make 3 + 7 + 18 = 28 > 20: the
  // people become 00, then 5 people make 20, which fits.
  const std::string keys = "<Enter>" "<Enter><Enter><Enter><Enter><Enter><Enter>" +
                           std::string("10" "0<Enter>" "2<Enter>" "0<Enter>" "9<Enter><Esc>" "5<Enter>") +
                           "<F1><F1>";
  ASSERT_EQ(s.runFunction(2, keys), 0) << s.stderrText();
  EXPECT_EQ(s.waitsShowing("Cannot exceed maximun fixed hours..."), 1);
  EXPECT_EQ(s.waitsShowing("Data entry error [ 9 ]"), 1);
  std::string expected = hoursRecord(hoursLine(7, 0, 1, 30, 2, "TRUCK", ""));
  expected.replace(40, 40, hoursLine(10, 0, 2, 0, 5, "", ""));
  EXPECT_EQ(s.hours(1), expected);
  EXPECT_GE(s.waitsShowing("REMAINING   0.00"), 1);
}

TEST(KV0210FixedHours, AShortFileIsCreatedWhenATableIsOpened) {
  Install s;
  writeFile(s.data("KVDFIXED.001"), std::string(3 * kHoursLen, 'x'));
  ASSERT_EQ(s.runFunction(2, "<Enter><F1><F1>"), 0) << s.stderrText();
  const std::string f = s.file("KVDFIXED.001");
  ASSERT_EQ(f.size(), 15 * kHoursLen);
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(s.hours(n), hoursRecord()) << n;
}

TEST(KV0210FixedHours, ExitFromTheMenuWritesNothing) {
  Install s;
  const std::string before = s.file("KVDFIXED.001");
  ASSERT_EQ(s.runFunction(2, "<F1>"), 0);
  EXPECT_EQ(s.file("KVDFIXED.001"), before);
  const auto scr = s.waitScreen(1);
  EXPECT_EQ(scr[0], pad(kFixedTitle));
  EXPECT_NE(scr[14].find(" All days"), std::string::npos);
  EXPECT_NE(scr[15].find(" Exit to Main Menu"), std::string::npos);
}

// ---- Training hours --------------------------------------------------------------------------

TEST(KV0210TrainingHours, SavingStoresOnePersonOnEveryLine) {
  Install s;
  // Friday: line 1 kept, line 2: 14:00, 2 hours 30, job and name; F1 saves.
  const std::string keys = "<Enter>" "<Enter><Enter><Enter><Enter><Enter><Enter>" +
                           std::string("14" "0<Enter>" "2<Enter>" "30" "fryer<Enter>" "ana<Enter>") +
                           "<F1><F1>";
  ASSERT_EQ(s.runFunction(3, keys), 0) << s.stderrText();
  std::string expected;
  expected += hoursLine(11, 0, 4, 0, 1, "REGISTER", "MARIA");
  expected += hoursLine(14, 0, 2, 30, 1, "FRYER", "ANA");
  for (int n = 3; n <= 20; ++n) expected += hoursLine(0, 0, 0, 0, 1, "", "");
  EXPECT_EQ(s.hours(9), expected);
  // The total box: 4 hours, then 6.5 after the minutes of line 2.
  const auto scr = s.waitScreen(s.firstWaitWith(1, "*Friday*"));
  EXPECT_EQ(scr[0], pad(std::string(13, ' ') + "Update training hours tables for store #001 *Friday*" +
                        std::string(13, ' ')));
  EXPECT_EQ(scr[1], pad(" Ln   Start Time    Hrs Required    Job Description     Name      "));
  EXPECT_EQ(scr[2], padUtf8("╒═══╤═════════════╤═════════════╤═════════════════════╤═══════════╕", 67));
  EXPECT_EQ(scr[3], padUtf8("│ 1 │    11 : 0   │      4 : 0  │  REGISTER           │ MARIA     │", 67));
  EXPECT_NE(scr[18].find("│ ╔════════╗  "), std::string::npos);
  EXPECT_NE(scr[19].find("║  TOTAL ║"), std::string::npos);
  EXPECT_NE(scr[20].find("║   4.00 ║"), std::string::npos);
  EXPECT_GE(s.waitsShowing("║   6.50 ║"), 1);
}

// ---- Zero training hours ---------------------------------------------------------------------

TEST(KV0210ZeroTraining, ClearsRecordsNineToFifteen) {
  Install s;
  ASSERT_EQ(s.runFunction(4, "<Enter><Down><Enter>"), 0) << s.stderrText();
  EXPECT_EQ(s.sounds().find("bell"), 0u);  // the blank first line only beeps
  for (int n = 9; n <= 15; ++n) EXPECT_EQ(s.hours(n), hoursRecord()) << n;
  EXPECT_EQ(s.hours(1), hoursRecord(hoursLine(7, 0, 1, 30, 2, "TRUCK", "")));
  EXPECT_EQ(s.hours(8), hoursRecord(hoursLine(8, 0, 1, 0, 1, "OPEN", "")));
  const auto scr = s.waitScreen(1);
  EXPECT_EQ(scr[0], pad(std::string(16, ' ') + " * * * Zero Training hours for store #001 * * *" +
                        std::string(16, ' ')));
  EXPECT_EQ(scr[2], pad("This function will zero any training hours and/or employee names located"));
  EXPECT_EQ(scr[3], pad("in the training hours table..."));
}

TEST(KV0210ZeroTraining, AFileOfEightRecordsHasNoHours) {
  Install s;
  const std::string eight = s.file("KVDFIXED.001").substr(0, 8 * kHoursLen);
  writeFile(s.data("KVDFIXED.001"), eight);
  ASSERT_EQ(s.runFunction(4, "<Down><Enter>"), 0);
  EXPECT_EQ(s.file("KVDFIXED.001"), eight);
  EXPECT_EQ(s.row(5).substr(0, 40), "Training hours file contains no hours...");
  EXPECT_NE(s.sounds().find("bell"), std::string::npos);
}

}  // namespace
}  // namespace kvtest
