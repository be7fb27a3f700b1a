// The management control forms end to end: store look-up, the week and day menus and the
// printed forms, run through the script backend on a small installation made here.
//
// The installation: store 001 "MAIN ST" (and 002 "ELM ST"), the clock on Tuesday 22 December
// 2026 at 10:00. The weekly projection file has week 1 empty, week 2 from Monday 12/14/26,
// week 3 from Monday 12/21/26 to Sunday 12/27/26, and week 4 with only its first day
// (Monday 12/28/26). Every weekday of week 3 has 90 transactions in hour 11, 1 in hour 12 and
// 90 in hour 20; Sunday also 90 in hour 13. Week 2's days have 900 in hour 11, so a form that
// took the wrong week would show it. The fryer averages give, per transaction:
//   slots 21, 22 (10:30, 11:00; hour 11)   ORIGINAL 2                    -> 10 and 0
//   slots 23, 24 (11:30, 12:00; hour 12)   1 each, 1 to both             -> 0 and 0 (1 transaction)
//   slots 25, 26 (12:30, 13:00; hour 13)   CRISPY 2                      -> Sunday 0 and 10
//   slot 39 (19:30; hour 20)               ORIGINAL 2, 1 to both         -> 12.5 and 2.5: 13, 3
//   slot 40 (20:00; hour 20)               ORIGINAL 2, CRISPY 1, 1 both  -> 12.5 and 7.5: 13, 8
//   every other slot                       1 each                        -> 0 (no transactions)
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/terminal/glyphs.h"
#include "formats/format_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::i16;
using kv::testing::mbf;

// ---- Fixture files ---------------------------------------------------------------------------

std::string storeRecord(const std::string& no, const std::string& name) {
  std::string r(256, ' ');
  r.replace(0, 3, no);
  r.replace(38, name.size(), name);
  return r;
}

std::string projRecord(const std::string& mmddyy) {
  std::string r(180, '\0');
  r.replace(0, 6, mmddyy);
  return r;
}

std::string projectionFile() {
  std::string f(7 * 180, '\0');  // week 1: never made
  for (int d = 14; d <= 20; ++d) f += projRecord("12" + std::to_string(d) + "26");
  for (int d = 21; d <= 27; ++d) f += projRecord("12" + std::to_string(d) + "26");
  f += projRecord("122826");
  f += std::string(6 * 180, '\0');  // the rest of week 4 not defined
  return f;
}

std::string averagesRecord(const std::map<int, int>& transByHour) {
  std::string r(256, '\0');
  for (const auto& [h, t] : transByHour) {
    r.replace(6 * (h - 1), 4, mbf(10.0f * t));
    r.replace(6 * (h - 1) + 4, 2, i16(t));
  }
  return r;
}

std::string averagesFile() {
  std::string f(7 * 256, '\0');
  for (int d = 1; d <= 7; ++d) f += averagesRecord({{11, 900}});
  for (int d = 1; d <= 7; ++d) {
    std::map<int, int> hours = {{11, 90}, {12, 1}, {20, 90}};
    if (d == 3) hours[13] = 90;  // Sunday
    f += averagesRecord(hours);
  }
  return f + std::string(14 * 256, '\0');
}

std::string fryerRecord(float original, float crispy, float both) {
  std::string r(80, '\0');
  r.replace(0, 4, mbf(original));
  r.replace(4, 4, mbf(crispy));
  r.replace(8, 4, mbf(both));
  r.replace(12, 4, mbf(99));  // factors past the third are not the form's
  return r;
}

std::string fryerFile() {
  std::string f;
  for (int k = 1; k <= 48; ++k) {
    if (k == 21 || k == 22) {
      f += fryerRecord(2, 0, 0);
    } else if (k == 25 || k == 26) {
      f += fryerRecord(0, 2, 0);
    } else if (k == 39) {
      f += fryerRecord(2, 0, 1);
    } else if (k == 40) {
      f += fryerRecord(2, 1, 1);
    } else {
      f += fryerRecord(1, 1, 1);
    }
  }
  return f;
}

struct Install : Scenario {
  Install() {
    writeFile(data("KVD050"), storeRecord("002", "ELM ST") + storeRecord("001", "MAIN ST"));
    common.StoreRec = 2;
    writeFile(data("KVDPROJ.001"), projectionFile());
    writeFile(data("KVDAVG.001"), averagesFile());
    writeFile(data("KVDFDAVG.001"), fryerFile());
  }
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// ---- The expected form -----------------------------------------------------------------------

// The blank record grids beside the table, line by line as the shift sees them.
const char* const kGrids =
    R"(                                 TEMPERATURE CHECKS                                                SHORTENING CONTROL
┌──────┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┐  ┌──────────────┬─────┬─────┬─────┬─────┬─────┬─────┐
│ Temp │10 │11 │12 │13 │14 │15 │16 │17 │18 │19 │20 │21 │22 │23 │24 │01 │02 │03 │  │FRYER CODES   │X1   │X2   │X3   │A    │H    │O    │
├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤  ├──────────────┼─────┼─────┼─────┼─────┼─────┼─────┤
│  OR  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │  │BEGIN HEADS   │     │     │     │     │     │     │
├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤  ├──────────────┼─────┼─────┼─────┼─────┼─────┼─────┤
│  EC  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │  │HEADS USED    │     │     │     │     │     │     │
├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤  ├──────────────┼─────┼─────┼─────┼─────┼─────┼─────┤
│FILETS│   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │  │ENDING HEADS  │     │     │     │     │     │     │
├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤  └──────────────┴─────┴─────┴─────┴─────┴─────┴─────┘
│ MP&G │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │  code X1,X2,X3 - Crispy fryer A - Automatic cooker
├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤              H - Henny Penny  O - Other
│ SLAW │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │
├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤
│ CORN │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │
└──────┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┘
                            COOKING  RECORD                                                              SIDE  ITEM  RECORD
                        CHICKEN                                  OTHER           PRODUCT      10     12     2      4      6      8      10     12
┌─────────┐┌─────────┐┌─────────┐┌─────────┐┌─────────┬─┬─────────┬─┬─────────┐ ┌──────────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐
│X1       ││X2       ││X3       ││A        ││H        │C│ Filets  │C│ Fries   │ │          │      │      │      │      │      │      │      │      │
├────┬────┤├────┬────┤├────┬────┤├────┬────┤├────┬────┼─┼────┬────┼─┼────┬────┤ ├──────────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤
│No. │TIME││No. │TIME││No. │TIME││No. │TIME││No. │TIME│ │No. │TIME│ │No. │TIME│ │          │      │      │      │      │      │      │      │      │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤ ├──────────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │ │          │      │      │      │      │      │      │      │      │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤ ├──────────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │ │          │      │      │      │      │      │      │      │      │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤ └──────────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤
│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │
└────┴────┘└────┴────┘└────┴────┘└────┴────┘└────┴────┴─┴────┴────┴─┴────┴────┘)";

std::vector<std::string> gridLines() {
  return Scenario::lines(kGrids);
}

// The half hours of the business day, in the order the form lists them.
const char* const kSlotLabels[48] = {
    "10:00", "10:30", "11:00", "11:30", "12:00", "12:30", "13:00", "13:30", "14:00", "14:30",
    "15:00", "15:30", "16:00", "16:30", "17:00", "17:30", "18:00", "18:30", "19:00", "19:30",
    "20:00", "20:30", "21:00", "21:30", "22:00", "22:30", "23:00", "23:30", "24:00", "00:30",
    "01:00", "01:30", "02:00", "02:30", "03:00", "03:30", "04:00", "04:30", "05:00", "05:30",
    "06:00", "06:30", "07:00", "07:30", "08:00", "08:30", "09:00", "09:30"};

// Printed quantities by half hour: ORIGINAL and CRISPY as the form shows them; "0" elsewhere.
using Quantities = std::map<std::string, std::pair<std::string, std::string>>;

const Quantities kWeek3 = {
    {"10:30", {"10", "0"}}, {"11:00", {"10", "0"}}, {"19:30", {"13", "3"}}, {"20:00", {"13", "8"}}};

Quantities sunday() {
  Quantities q = kWeek3;
  q["12:30"] = {"0", "10"};
  q["13:00"] = {"0", "10"};
  return q;
}

std::string right6(const std::string& v) {
  return blanks(6 - static_cast<int>(v.size())) + v;
}

// What changes from one form to the next.
struct FormView {
  std::string day;        // "Saturday, 12/26/26"
  int titleBlanks;        // blanks after column 33 before "PROJECTION FOR"
  Quantities quantities;  // the half hours that are not 0
  std::string brandLine = blanks(19) + "C o r v a n t i s" + blanks(19) + blanks(7);
  std::string processDate = "12/22/26";
};

// One whole form as the printer gets it, code page 437, ending in the form feed.
std::string expectedForm(const FormView& v) {
  std::vector<std::string> lines = {
      blanks(37) + v.brandLine + "STORE: 001" + blanks(10) + "PAGE NO. 1",
      "PROCESS DATE : " + v.processDate + "  10:00" + blanks(3) + blanks(24) + " -   001-MAIN ST",
      blanks(33) + blanks(16) + "MANAGEMENT PROJECTION AND CONTROL",
      blanks(33) + blanks(v.titleBlanks) + "PROJECTION FOR  " + v.day,
      "\x0F",
      "",
  };
  const std::vector<std::string> grid = gridLines();
  std::vector<std::string> table = {
      "┌──────┬──────────────────────┬──────────────────────┐ ",
      "│      │       ORIGINAL       │        CRISPY        │ ",
      "│ Hour │  Proj  OnHand   Sold │  Proj  OnHand   Sold │ ",
      "├──────┼──────────────────────┼──────────────────────┤ ",
  };
  for (const char* label : kSlotLabels) {
    std::pair<std::string, std::string> q = {"0", "0"};
    if (auto it = v.quantities.find(label); it != v.quantities.end()) q = it->second;
    table.push_back("│" + std::string(label) + " │" + right6(q.first) + "  ______  ______│" +
                    right6(q.second) + "  ______  ______│ ");
  }
  table.push_back("└──────┴────────────────┬─────┼────────────────┬─────┤ ");
  table.push_back("                  TOTAL │     │          TOTAL │     │");
  table.push_back("                        └─────┘                └─────┘");
  for (size_t i = 0; i < table.size(); ++i) {
    lines.push_back(table[i] + (i < grid.size() ? grid[i] : ""));
  }
  std::string out;
  for (const std::string& l : lines) out += kv::utf8ToCp437(l) + "\r\n";
  return out + "\x12" + "\x0C";
}

const std::string kWeek3Menu = "<Down><Down><Enter>";
const std::string kExitWait = "│◄-WAIT-►│";

// ---- Printed forms ---------------------------------------------------------------------------

TEST(KV0213Forms, OneWeekdayPrintsItsForm) {
  Install s;
  ASSERT_EQ(s.run("KV0213", kWeek3Menu + "<Down><Enter>"), 0);  // Saturday
  EXPECT_EQ(s.printer(), expectedForm({"Saturday, 12/26/26", 15, kWeek3}));
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.StoreName, "  001-MAIN ST");
  EXPECT_EQ(s.after.StoreRec, 2);
  EXPECT_EQ(s.after.ProgRev, "4.1:002");
  EXPECT_EQ(s.row(25).substr(0, kExitWait.size()), kExitWait);
  // The stand-by mark of the printing, centred on row 12.
  EXPECT_EQ(s.row(12), blanks(27) + "│◄Printing control forms►│" + blanks(27));
  // The forms only read the store's files.
  EXPECT_EQ(readFile(s.data("KVDPROJ.001")), projectionFile());
  EXPECT_EQ(readFile(s.data("KVDAVG.001")), averagesFile());
  EXPECT_EQ(readFile(s.data("KVDFDAVG.001")), fryerFile());
  EXPECT_FALSE(fs::exists(s.dir / "KVDELOG"));
}

TEST(KV0213Forms, WholeWeekPrintsSevenFormsFridayFirst) {
  // The week begins on a Monday: its Friday is the fifth day, and it is printed first.
  Install s;
  ASSERT_EQ(s.run("KV0213", kWeek3Menu + repeat("<Down>", 7) + "<Enter>"), 0);
  const std::string want = expectedForm({"Friday, 12/25/26", 16, kWeek3}) +
                           expectedForm({"Saturday, 12/26/26", 15, kWeek3}) +
                           expectedForm({"Sunday, 12/27/26", 16, sunday()}) +
                           expectedForm({"Monday, 12/21/26", 16, kWeek3}) +
                           expectedForm({"Tuesday, 12/22/26", 16, kWeek3}) +
                           expectedForm({"Wednesday, 12/23/26", 14, kWeek3}) +
                           expectedForm({"Thursday, 12/24/26", 15, kWeek3});
  EXPECT_EQ(s.printer(), want);
  EXPECT_EQ(s.next(), "KV0000");
}

TEST(KV0213Forms, DayFirstDatesAndTheProductHeading) {
  Install s;
  s.common.OptionFlags = "    I";
  s.common.BrandCode = std::string(1, '\xFF') + "X";
  ASSERT_EQ(s.run("KV0213", kWeek3Menu + repeat("<Down>", 5) + "<Enter>"), 0);  // Wednesday
  FormView v{"Wednesday, 23-12-26", 14, kWeek3};
  v.brandLine = blanks(7) + "T a b u l o r i x  S y s t e m  R e p o r t" + blanks(6) + blanks(6);
  v.processDate = "22-12-26";
  EXPECT_EQ(s.printer(), expectedForm(v));
}

TEST(KV0213Forms, UndefinedWeekAndMissingFilesPrintZeros) {
  struct Case {
    const char* what;
    std::string keys;
    FormView form;
    bool removeFiles;
  } cases[] = {
      // Week 1 was never made: its days have no date and no averages.
      {"undefined week", "<Enter><Enter>", {"Friday, 00/00/00", 16, {}}, false},
      // No fryer averages and an averages file that ends before week 3: a form of zeros.
      {"missing files", kWeek3Menu + "<Enter>", {"Friday, 12/25/26", 16, {}}, true},
  };
  for (const Case& c : cases) {
    Install s;
    if (c.removeFiles) {
      fs::remove(s.data("KVDFDAVG.001"));
      writeFile(s.data("KVDAVG.001"), readFile(s.data("KVDAVG.001")).substr(0, 14 * 256 + 100));
    }
    ASSERT_EQ(s.run("KV0213", c.keys), 0) << c.what;
    EXPECT_EQ(s.printer(), expectedForm(c.form)) << c.what;
    EXPECT_EQ(s.next(), "KV0000") << c.what;
    EXPECT_FALSE(fs::exists(s.dir / "KVDELOG")) << c.what;
  }
}

TEST(KV0213Forms, ShortFryerFileReadsZerosPastItsEnd) {
  // The file ends 6 bytes into slot 40 (20:00): its ORIGINAL factor is there, the rest reads
  // as 0; the slots after it are 0 as well.
  Install s;
  const std::string shortFile = fryerFile().substr(0, 39 * 80 + 6);
  writeFile(s.data("KVDFDAVG.001"), shortFile);
  ASSERT_EQ(s.run("KV0213", kWeek3Menu + "<Down><Enter>"), 0);
  Quantities q = kWeek3;
  q["20:00"] = {"10", "0"};
  EXPECT_EQ(s.printer(), expectedForm({"Saturday, 12/26/26", 15, q}));
  EXPECT_EQ(readFile(s.data("KVDFDAVG.001")), shortFile);  // only read, never completed
  EXPECT_FALSE(fs::exists(s.dir / "KVDELOG"));
}

TEST(KV0213Forms, PrinterThatFailsPromptsAndTheRetryPrintsTheFormsOnce) {
  // A print queue command that refuses the first report: the not-ready prompt, Enter, and the
  // whole report goes to the queue again, where it arrives once.
  Install s;
  const std::string queue =
      "|if [ -e ready ]; then cat >> queued.prn; else touch ready; cat > /dev/null; exit 1; fi";
  ASSERT_EQ(s.run("KV0213", kWeek3Menu + "<Down><Enter>" + "<Enter>", {{"KV_PRINTER", queue}}), 0);
  EXPECT_NE(s.screens().find("* * * P R I N T E R   N O T   R E A D Y * * *"), std::string::npos);
  EXPECT_EQ(readFile(s.dir / "queued.prn"), expectedForm({"Saturday, 12/26/26", 15, kWeek3}));
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_FALSE(fs::exists(s.dir / "KVDELOG"));
}

TEST(KV0213Forms, AFileThatCannotBeOpenedGoesToTheErrorHandlerWithItsStep) {
  struct Case {
    const char* file;
    std::string keys;
    const char* line;
  } cases[] = {
      {"KVDPROJ.001", "", "LINE    210"},
      {"KVDAVG.001", kWeek3Menu + "<Enter>", "LINE    410"},
      {"KVDFDAVG.001", kWeek3Menu + "<Enter>", "LINE    500"},
  };
  for (const Case& c : cases) {
    Install s;
    fs::remove(s.data(c.file));
    fs::create_directories(s.data(c.file));  // a folder where the file should be
    ASSERT_EQ(s.run("KV0213", c.keys + "<Enter>"), 0) << c.file;
    const std::string log = readFile(s.dir / "KVDELOG");
    EXPECT_EQ(log.substr(0, 15), "PROG KV0213    ") << c.file;
    EXPECT_NE(log.find(c.line), std::string::npos) << c.file << ": " << log;
    EXPECT_EQ(s.next(), "KV0000") << c.file;
    EXPECT_EQ(s.printer(), "") << c.file;  // no half form
  }
}

// ---- Menus -----------------------------------------------------------------------------------

constexpr int kNormal = 0x17, kReverse = 0x70;

// A row of a menu window: blanks to the frame, the interior padded to its width, the frame.
std::string framed(int frameCol, const std::string& interior, int width) {
  const int rest = 80 - frameCol - width - 1;
  return blanks(frameCol - 1) + "║" + pad(interior, static_cast<size_t>(width)) + "║" +
         blanks(rest);
}
std::string frameTop(int frameCol, int width) {
  return blanks(frameCol - 1) + "╔" + repeat("═", width) + "╗" + blanks(80 - frameCol - width - 1);
}

TEST(KV0213Menus, WeekMenuInBothDateStyles) {
  struct Case {
    const char* flags;
    std::vector<std::string> weeks;
  } cases[] = {
      {"     ",
       {" 1.  N/A  00/00/00   N/A  00/00/00", " 2.  MON  12/14/26   SUN  12/20/26",
        " 3.  MON  12/21/26   SUN  12/27/26", " 4.  MON  12/28/26   N/A  00/00/00"}},
      // Day first: a date whose month is 0 stays as it is stored.
      {"    I",
       {" 1.  N/A  00/00/00   N/A  00/00/00", " 2.  MON  14-12-26   SUN  20-12-26",
        " 3.  MON  21-12-26   SUN  27-12-26", " 4.  MON  28-12-26   N/A  00/00/00"}},
  };
  for (const Case& c : cases) {
    Install s;
    s.common.OptionFlags = c.flags;
    EXPECT_EQ(s.run("KV0213", ""), 3) << c.flags;
    expectScreen(s.finalScreen(),
                 std::string("golden/kv0213_week_menu") + (c.flags[4] == 'I' ? "_day_first" : ""));
    // "Management Projection and Control - Store:001" is 45 characters: CINT(16.5) = 16
    // blanks before, CINT(17.5) = 18 after, and column 80.
    EXPECT_EQ(s.row(1), blanks(16) + "Management Projection and Control - Store:001" + blanks(19));
    EXPECT_EQ(s.attr(1, 1), kReverse);
    EXPECT_EQ(s.attr(1, 79), kReverse);
    EXPECT_EQ(s.attr(1, 80), kNormal);
    // Centred on line 1 (34 characters): interior from column CINT(40 - 17) = 23, one column
    // wider than the longest line.
    EXPECT_EQ(s.row(7), frameTop(22, 35)) << c.flags;
    for (int w = 1; w <= 4; ++w) {
      EXPECT_EQ(s.row(7 + w), framed(22, c.weeks[static_cast<size_t>(w - 1)], 35)) << c.flags;
    }
    EXPECT_EQ(s.row(12), framed(22, "          Exit to Main Menu", 35)) << c.flags;
    EXPECT_EQ(s.attr(8, 23), kReverse);
    EXPECT_EQ(s.printer(), "");
  }
}

TEST(KV0213Menus, DayMenuAfterTheWeek) {
  Install s;
  EXPECT_EQ(s.run("KV0213", kWeek3Menu), 3);
  // Centred on " Friday" (7 characters): interior from column CINT(36.5) = 36,
  // 19 wide.
  EXPECT_EQ(s.row(7), frameTop(35, 19));
  const char* const days[] = {" Friday",    " Saturday", " Sunday", " Monday",           " Tuesday",
                              " Wednesday", " Thursday", " Week",   " Exit to Main Menu"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s.row(8 + i), framed(35, days[i], 19)) << days[i];
  EXPECT_EQ(s.row(1), blanks(16) + "Management Projection and Control - Store:001" + blanks(19));
  EXPECT_EQ(s.row(9).find("1."), std::string::npos);  // the week menu has gone
  // The bar on " Friday" across the interior, the frame bright.
  EXPECT_EQ(s.attr(8, 36), kReverse);
  EXPECT_EQ(s.attr(8, 54), kReverse);
  EXPECT_EQ(s.attr(9, 36), kNormal);
  EXPECT_EQ(s.attr(7, 35), 0x1F);
  EXPECT_EQ(s.attr(17, 55), 0x1F);
}

TEST(KV0213Menus, ExitsPrintNothing) {
  struct Case {
    const char* what;
    std::string keys;
  } cases[] = {
      {"F1 at the week menu", "<F1>"},
      {"exit line of the week menu", "<Up><Enter>"},
      {"F1 at the day menu", kWeek3Menu + "<F1>"},
      {"exit line of the day menu", kWeek3Menu + "<Up><Enter>"},
  };
  for (const Case& c : cases) {
    Install s;
    ASSERT_EQ(s.run("KV0213", c.keys), 0) << c.what;
    EXPECT_EQ(s.next(), "KV0000") << c.what;
    EXPECT_EQ(s.printer(), "") << c.what;
  }
}

TEST(KV0213Store, UnknownStoreIsAskedForOnItsOwnPrompt) {
  Install s;
  s.common.StoreNo = "009";
  ASSERT_EQ(s.run("KV0213", "<Esc>1<Enter><F1>"), 0);
  EXPECT_NE(s.screens().find("Invalid selection"), std::string::npos);
  const std::vector<std::string> all = Scenario::lines(s.screens());
  // The prompt of the second wait: over the screen as it was, not cleared.
  const auto at = std::find(all.begin(), all.end(), "=== wait 2 ===");
  ASSERT_NE(at, all.end());
  EXPECT_EQ(*(at + 6), pad("ENTER STORE NUMBER OR"));
  EXPECT_EQ((at + 7)->substr(0, 31), "[F1] TO RETURN TO MAIN MENU  : ");
  EXPECT_EQ(s.after.StoreNo, "001");
  EXPECT_EQ(s.after.StoreName, "  001-MAIN ST");
  EXPECT_EQ(s.after.StoreRec, 2);
  EXPECT_EQ(s.next(), "KV0000");

  // F1 at the prompt goes back to the main menu with the store unchanged.
  Install t;
  t.common.StoreNo = "009";
  ASSERT_EQ(t.run("KV0213", "<Esc><F1>"), 0);
  EXPECT_EQ(t.next(), "KV0000");
  EXPECT_EQ(t.after.StoreNo, "009");
  EXPECT_EQ(t.printer(), "");
}

}  // namespace
}  // namespace kvtest
