// The labor standards calculation end to end: sales items, register rings and labor standards
// made here, the day tables read back from the labor tables file byte by byte, the "tables"
// text, and the hand-over to the labor projection.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/save_set.h"
#include "formats/format_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::dbl;
using kv::testing::i16;
using kv::testing::mbf;

constexpr size_t kTableLen = 308;

// A sales item: the product mix of weekday 1..7 and the seconds at station 1..6, the other
// fields marked so that nothing else is read as labor.
std::string salesItem(const std::array<float, 7>& mix, const std::array<int, 6>& seconds) {
  std::string r(200, 'x');
  for (int d = 0; d < 7; ++d) r.replace(126 + 4 * d, 4, mbf(mix[d]));
  for (int k = 0; k < 6; ++k) r.replace(155 + 2 * k, 2, i16(seconds[k]));
  return r;
}

// The labor standards: efficiency, then per station kind, seconds, least people.
struct Station {
  float kind, seconds, least;
};
std::string standards(float efficiency, const std::array<Station, 6>& stations) {
  std::string f = mbf(efficiency) + mbf(0) + mbf(0);
  for (const Station& s : stations) f += mbf(s.kind) + mbf(s.seconds) + mbf(s.least);
  return f;
}

// A register ring day with the day's transactions and drive-through transactions.
std::string ringDay(double transactions, double driveThrough) {
  std::string r;
  for (int f = 1; f <= 32; ++f) r += dbl(f == 4 ? transactions : f == 28 ? driveThrough : 7);
  return r;
}

// A volume history record with the day's dollars and transactions in its noon hour.
std::string historyDay(float dollars, int transactions) {
  std::string r(256, '\0');
  r.replace(6 * 11, 4, mbf(dollars));
  r.replace(6 * 11 + 4, 2, i16(transactions));
  return r;
}

// A labor table record from its rows' limits and a rule for the people.
std::string table(const std::vector<int>& limits, const std::function<int(int r, int k)>& people) {
  std::string t;
  for (int r = 1; r <= 22; ++r) {
    t += i16(limits[static_cast<size_t>(r - 1)]);
    for (int k = 1; k <= 6; ++k) t += i16(people(r, k));
  }
  return t;
}

// A table the calculation must not touch: record n has every limit n and 9 people. Record 3,
// the definitions, says that the store projects transactions ("T" at offset 126).
std::string marked(int n) {
  std::string t = table(std::vector<int>(22, n), [](int, int) { return 9; });
  if (n == 3) t[126] = 'T';
  return t;
}

struct Install : Scenario {
  Install() {
    std::string f;
    for (int n = 1; n <= 11; ++n) f += marked(n);
    writeFile(data("KVDEMP.001"), f);
  }
  std::string record(int n) const {
    return readFile(data("KVDEMP.001")).substr((n - 1) * kTableLen, kTableLen);
  }
  /// The store projects dollars ("D" in its definitions) with a volume history of one Friday.
  void projectsDollars(const std::string& history) {
    std::string f = readFile(data("KVDEMP.001"));
    f[2 * kTableLen + 126] = 'D';
    writeFile(data("KVDEMP.001"), f);
    if (history != "-") writeFile(data("KVDAYSTK.001"), history);
  }
  /// The lines of the "tables" text without their CR LF.
  std::vector<std::string> tablesText() const {
    std::vector<std::string> out = lines(readFile(data("tables")));
    for (std::string& l : out)
      if (!l.empty() && l.back() == '\r') l.pop_back();
    return out;
  }
};


const std::string kHeader = "Trans    WS 1  WS 2  WS 3  WS 4  WS 5  WS 6";
const std::string kNoLabor = "No work station has labor on this day: table left as it was";

// One line of a table as printed: the limit in four places, the six stations in three.
std::string tableLine(int limit, const std::array<int, 6>& people) {
  char buf[64];
  snprintf(buf, sizeof buf, "%4d      %3d   %3d   %3d   %3d   %3d   %3d", limit, people[0],
           people[1], people[2], people[3], people[4], people[5]);
  return buf;
}

// ---- The Friday example ----------------------------------------------------------------------

// One item sold 50 times per 100 Friday transactions, 12 seconds at station 2, nothing else:
// 6 seconds a transaction, half a person at 300 transactions, rows of 300 up to 6300.
TEST(KV0211Tables, FridayItemStepsByThreeHundred) {
  static const struct {
    const char* what;
    std::string standards;  // "-" = no labor standards file
  } cases[] = {
      {"no standards file", "-"},
      {"efficiency 0 counts as 1", standards(0, {})},
      {"efficiency 1", standards(1, {})},
  };
  for (const auto& c : cases) {
    Install s;
    writeFile(s.data("KVDITEM.001"), salesItem({50, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0}));
    if (c.standards != "-") writeFile(s.dir / "labstd.001", c.standards);
    ASSERT_EQ(s.run("KV0211", ""), 0) << c.what << "\n" << s.stderrText();
    EXPECT_EQ(s.next(), "kv0205") << c.what;
    EXPECT_EQ(s.after.ChainName, "PALVERO") << c.what;
    EXPECT_EQ(s.after.ProgRev, "4.0:001") << c.what;

    std::vector<int> limits{1};
    for (int r = 2; r <= 22; ++r) limits.push_back(300 * (r - 1));
    // X transactions of 6 seconds are X / 600 people, a half counting as a whole.
    const std::string friday =
        table(limits, [](int r, int k) { return r > 1 && k == 2 ? r / 2 : 0; });
    EXPECT_EQ(s.record(5), friday) << c.what;
    EXPECT_EQ(s.record(1), friday) << c.what;  // table A
    EXPECT_EQ(s.record(2), friday) << c.what;  // table B
    for (int n : {3, 4, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(s.record(n), marked(n)) << c.what << n;
    EXPECT_EQ(readFile(s.data("KVDEMP.001")).size(), 11 * kTableLen) << c.what;

    std::vector<std::string> expected = {"", "Day :  1 ", kHeader, tableLine(1, {})};
    for (int r = 2; r <= 22; ++r) expected.push_back(tableLine(300 * (r - 1), {0, r / 2}));
    for (int d = 2; d <= 7; ++d) {
      expected.push_back("");
      expected.push_back("Day :  " + std::to_string(d) + " ");
      expected.push_back(kNoLabor);
    }
    expected.push_back("");
    expected.push_back("Labor tables rebuilt: FRI, volumes in transactions");
    EXPECT_EQ(s.tablesText(), expected) << c.what;
    // Lines end in CR LF, the text file's own line ends.
    EXPECT_EQ(readFile(s.data("tables")).substr(0, 14), "\r\nDay :  1 \r\nT") << c.what;

    // The progress ends with the last weekday, which has no labor, and the note of what was
    // rebuilt.
    EXPECT_EQ(s.row(19), pad("")) << c.what;
    EXPECT_EQ(s.row(20), pad("Day :  7")) << c.what;
    EXPECT_EQ(s.row(21), pad(kNoLabor)) << c.what;
    EXPECT_EQ(s.row(22), pad("")) << c.what;
    EXPECT_EQ(s.row(23), pad("Labor tables rebuilt: FRI, volumes in transactions")) << c.what;
    EXPECT_EQ(s.row(24), pad("")) << c.what;
    if (c.standards == "-") {
      EXPECT_EQ(readFile(s.dir / "labstd.001"), "") << "created empty by opening it";
    }
  }
}

// ---- A store that projects dollars -----------------------------------------------------------

// Its mix counts units per 100 dollars: at $2.50 a check the Friday item's mix of 20 is 50 per
// 100 transactions, 6 seconds a transaction at station 2, whose half a person comes at 300
// transactions. Station 1 adds 24 seconds to every transaction: 2 people per 300. The table
// is built in transactions and its limits turned into dollars: 2.5 (3), 750, 1500, ... 15750.
TEST(KV0211Dollars, TablesComeInTheStoresMeasure) {
  Install s;
  s.projectsDollars(historyDay(250, 100));
  writeFile(s.data("KVDITEM.001"), salesItem({20, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0}));
  writeFile(s.dir / "labstd.001", standards(1, {{{0, 24, 0}}}));
  ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
  std::vector<int> limits{3};
  for (int r = 2; r <= 22; ++r) limits.push_back(750 * (r - 1));
  auto people = [](int r, int k) { return r == 1 ? 0 : k == 1 ? 2 * (r - 1) : k == 2 ? r / 2 : 0; };
  const std::string friday = table(limits, people);
  for (int n : {1, 2, 5}) EXPECT_EQ(s.record(n), friday) << n;
  // Saturday has station 1's seconds alone: half a person at 75 transactions, $187.50.
  EXPECT_EQ(s.record(6).substr(14, 4), i16(188) + i16(1));
  const auto text = s.tablesText();
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text[0], "Volume in dollars: average check 2.5 from the volume history");
  EXPECT_EQ(text[1], "Mix and limits times the average check: the tables are in dollars");
  EXPECT_EQ(text[3], "Day :  1 ");
  EXPECT_EQ(text[5], tableLine(3, {}));
  EXPECT_EQ(text[6], tableLine(750, {2, 1}));
  const std::string note = "Labor tables rebuilt: FRI SAT SUN MON TUE WED THU, volumes in dollars";
  EXPECT_EQ(text.back(), note);
  EXPECT_EQ(s.row(23), pad(note));
}

// At $9.27 a check a row holds at most 3534 transactions: with a mix of 1 per 100 dollars at
// 12 seconds the step is 1618 transactions, $15000, so rows 4 on are capped.
TEST(KV0211Dollars, ACheckOf927CapsTheRowsAbove3534Transactions) {
  Install s;
  s.projectsDollars(historyDay(927, 100));
  writeFile(s.data("KVDITEM.001"), salesItem({1, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0}));
  ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
  const std::string friday = s.record(5);
  EXPECT_EQ(friday.substr(0, 2), i16(9));
  EXPECT_EQ(friday.substr(14, 2), i16(15000));
  EXPECT_EQ(friday.substr(28, 2), i16(30000));
  for (int r = 4; r <= 22; ++r) EXPECT_EQ(friday.substr(14 * (r - 1), 2), i16(32767)) << r;
  const auto text = s.tablesText();
  EXPECT_EQ(text[0], "Volume in dollars: average check 9.27 from the volume history");
  EXPECT_EQ(text[3 + 24], "Limits above 32767 capped at 32767, the most a table row holds");
}

// Without transactions in the history there is no average check: the tables stay as they
// were, the progress and the "tables" text say why, and the labor projection follows.
TEST(KV0211Dollars, NoTransactionsInTheHistoryLeavesTheTables) {
  for (const std::string& history : {std::string("-"), historyDay(500, 0)}) {
    Install s;
    s.projectsDollars(history);
    const std::string before = readFile(s.data("KVDEMP.001"));
    writeFile(s.data("KVDITEM.001"), salesItem({20, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0}));
    ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
    EXPECT_EQ(s.next(), "kv0205");
    EXPECT_EQ(readFile(s.data("KVDEMP.001")), before);
    const std::vector<std::string> said = {
        "Volume in dollars, but the volume history holds no transactions",
        "No average check: the labor tables are left as they were", "",
        "Labor tables not rebuilt: the volume history holds no transactions"};
    EXPECT_EQ(s.tablesText(), said);
    for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(s.row(3 + static_cast<int>(i)), pad(said[i]));
  }
}

// ---- Drive-through ---------------------------------------------------------------------------

// 180 seconds a transaction at station 1 (a person per 20 transactions): steps of 10. Station 3
// is the drive-through, its level 25 transactions an hour: a row of its own between 20 and 30,
// the rows after it one down, and one person at station 3 from that row on.
TEST(KV0211Tables, DriveThroughLevelGetsARowOfItsOwn) {
  static const struct {
    const char* what;
    float driveSeconds;
    std::string rings;  // "-" = no register ring file
  } cases[] = {
      {"no register history: the level as it stands", 25, "-"},
      {"half the rings at the drive-through: 12.5 becomes 25", 12.5f,
       ringDay(60, 30) + ringDay(0.5, 1000) + ringDay(40, 20)},
  };
  for (const auto& c : cases) {
    Install s;
    writeFile(s.dir / "labstd.001",
              standards(1, {{{0, 180, 0}, {0, 0, 1}, {1, c.driveSeconds, 0}, {1, 0, 0}}}));
    if (c.rings != "-") writeFile(s.data("KVDRING.001"), c.rings);
    ASSERT_EQ(s.run("KV0211", ""), 0) << c.what << "\n" << s.stderrText();

    const std::vector<int> limits = {1,   10,  20,  25,  30,  40,  50,  60,  70,  80,  90,
                                     100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200};
    auto people = [&](int r, int k) {
      if (r == 1) return 0;
      const int x = limits[static_cast<size_t>(r - 1)];
      if (k == 1) return static_cast<int>(std::floor(x / 20.0 + 0.5));
      if (k == 2) return 1;                // least people
      if (k == 3) return x >= 25 ? 1 : 0;  // the drive-through
      return 0;  // station 4 has kind 1 too, but only the first such station is the drive-through
    };
    const std::string expected = table(limits, people);
    for (int n : {1, 2, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(s.record(n), expected) << c.what << n;
    EXPECT_EQ(s.record(4), marked(4)) << c.what;

    const auto text = s.tablesText();
    ASSERT_EQ(text.size(), 7u * 25 + 2) << c.what;
    EXPECT_EQ(text[3], tableLine(1, {})) << c.what;
    EXPECT_EQ(text[5], tableLine(20, {1, 1, 0})) << c.what;
    EXPECT_EQ(text[6], tableLine(25, {1, 1, 1})) << c.what;  // 1.25 people
    EXPECT_EQ(text[7], tableLine(30, {2, 1, 1})) << c.what;
    EXPECT_EQ(text[24], tableLine(200, {10, 1, 1})) << c.what;
    EXPECT_EQ(text[7 * 25 - 1], tableLine(200, {10, 1, 1})) << c.what;
  }
}

// ---- Missing files ---------------------------------------------------------------------------

// A store with none of the files: every station without labor on every day; nothing changes
// in the tables, the text says so for each day, and the labor projection follows.
TEST(KV0211Tables, NothingToComputeLeavesTheTables) {
  Install s;
  ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "kv0205");
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(s.record(n), marked(n)) << n;
  std::vector<std::string> expected;
  for (int d = 1; d <= 7; ++d) {
    expected.push_back("");
    expected.push_back("Day :  " + std::to_string(d) + " ");
    expected.push_back(kNoLabor);
  }
  expected.push_back("");
  expected.push_back("Labor tables not rebuilt: no work station has labor on any day");
  EXPECT_EQ(s.tablesText(), expected);
  EXPECT_FALSE(fs::exists(s.dir / "KVDELOG"));
}

// A store whose labor tables file does not exist yet: the computed tables come with zero
// tables and empty definitions before them, never blank records. Its volume measure is blank,
// that is dollars; its history of a dollar a transaction gives the tables in transactions.
TEST(KV0211Tables, ANewLaborTablesFileIsCompleted) {
  Install s;
  fs::remove(s.data("KVDEMP.001"));
  writeFile(s.data("KVDAYSTK.001"), historyDay(40, 40));
  writeFile(s.data("tables"), "an old text that is replaced whole\r\n");
  writeFile(s.data("KVDITEM.001"),
            salesItem({50, 50, 50, 50, 50, 50, 50}, {0, 12, 0, 0, 0, 0}) + "a short record");
  ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
  const std::string file = readFile(s.data("KVDEMP.001"));
  ASSERT_EQ(file.size(), 11 * kTableLen);
  const std::string fifth = s.record(5);
  EXPECT_EQ(fifth.substr(0, 4), i16(1) + i16(0));
  EXPECT_EQ(fifth.substr(14, 6), i16(300) + i16(0) + i16(1));
  for (int n : {1, 2, 6, 11}) EXPECT_EQ(s.record(n), fifth) << n;
  EXPECT_EQ(s.record(4), std::string(kTableLen, '\0'));
  // Record 3: zero numbers, blank names and volume measure.
  const std::string defs = s.record(3);
  EXPECT_EQ(defs.substr(0, 2), i16(0));
  EXPECT_EQ(defs.substr(2, 120), std::string(120, ' '));
  EXPECT_EQ(defs.substr(126, 1), " ");
  EXPECT_EQ(defs.substr(127, 4), std::string(4, '\0'));
  EXPECT_EQ(s.tablesText().size(), 7u * 25 + 4);  // the measure's two lines and the note
}

// ---- Limits beyond a table row ---------------------------------------------------------------

// One item at stations 2 and 3 on every weekday. Station 3 is the lightest: on Monday (mix 20)
// it costs 1 second a transaction, a step of 1800, and on Tuesday (mix 10) half a second, a
// step of 3600, so their tables climb to 37800 and 75600 transactions an hour. A row's limit is
// a two-byte whole number: the limits that fit are kept, the others capped at 32767, and the
// "tables" text says so after each such day.
TEST(KV0211Tables, LimitsAboveWhatARowHoldsAreCapped) {
  Install s;
  writeFile(s.data("KVDITEM.001"), salesItem({50, 40, 30, 20, 10, 60, 70}, {0, 12, 5, 0, 0, 0}));
  ASSERT_EQ(s.run("KV0211", ""), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "kv0205");
  EXPECT_FALSE(fs::exists(s.dir / "KVDELOG"));
  auto limitsOf = [](const std::string& record) {
    std::vector<int> limits;
    for (int r = 0; r < 22; ++r)
      limits.push_back(static_cast<int16_t>(static_cast<uint8_t>(record[14 * r]) |
                                            static_cast<uint8_t>(record[14 * r + 1]) << 8));
    return limits;
  };
  auto expected = [](int step) {
    std::vector<int> limits{1};
    for (int r = 2; r <= 22; ++r) limits.push_back(std::min(step * (r - 1), 32767));
    return limits;
  };
  EXPECT_EQ(limitsOf(s.record(8)), expected(1800));  // Monday: rows 20..22 capped
  EXPECT_EQ(limitsOf(s.record(9)), expected(3600));  // Tuesday: rows 11..22
  // Monday's people still grow with the volume the row stood for: 37800 x 2.4 s at station 2
  // is 25.2 people.
  EXPECT_EQ(s.record(8).substr(14 * 21 + 2 * 2, 2), i16(25));

  const auto text = s.tablesText();
  const std::string capped = "Limits above 32767 capped at 32767, the most a table row holds";
  std::vector<std::string> after;  // the line after each day's last row
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i].rfind("Day : ", 0) == 0 && i + 24 < text.size()) after.push_back(text[i + 24]);
  EXPECT_EQ(after, (std::vector<std::string>{"", "", "", capped, capped, "", ""}));
  // The capped rows print as the four-place mask shows a number too wide for it.
  EXPECT_EQ(std::count_if(text.begin(), text.end(),
                          [](const std::string& l) { return l.rfind("%32767 ", 0) == 0; }),
            3 + 12);
}

// ---- The hand-over ---------------------------------------------------------------------------

// Without KV_NEXT the labor projection really starts: its week menu is the first screen that
// waits for a key. Needs the labor projection program to be built.
TEST(KV0211Chain, HandsOverToTheLaborProjection) {
  if (!fs::exists(fs::path(KV_BIN_DIR) / "KV0205")) GTEST_SKIP() << "KV0205 is not built";
  Install s;
  std::string store(256, ' ');
  store.replace(0, 3, "001");
  store.replace(38, 7, "MAIN ST");
  writeFile(s.data("KVD050"), store);
  writeFile(s.data("KVDITEM.001"), salesItem({50, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0}));
  s.run("KV0211", "", {{"KV_NEXT", ""}});
  const std::string screens = s.screens();
  const auto first = Scenario::lines(screens);
  ASSERT_GE(first.size(), 2u) << s.stderrText();
  EXPECT_EQ(first[0], "=== wait 1 ===");
  EXPECT_NE(first[1].find("Labor Projection [Select week to project] STORE:001"),
            std::string::npos)
      << first[1];
  // Its row 3 says that the tables were just rebuilt.
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[3], pad(std::string(15, ' ') + "Labor tables rebuilt: FRI, volumes in transactions"));
  EXPECT_EQ(s.record(5).substr(14, 2), i16(300));
}

// Stopped at the first write that takes a file past each limit in turn (a full disk: the write
// fails with error 61), the calculation leaves the labor tables and the "tables" text both as
// they were or both new, once the save left half-way is settled (as the next program's start
// does).
TEST(KV0211Tables, ACalculationStoppedByAFullDiskLeavesTheOldTablesOrTheNew) {
  const std::map<std::string, std::string> quiet = {
      {"KV_SCREEN", ""}, {"KV_ATTR", ""}, {"KV_SCREENS", ""}};
  auto setUp = [](Install& s) {
    writeFile(s.data("KVDITEM.001"), salesItem({50, 0, 0, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0}));
    writeFile(s.data("tables"), "the tables of the last calculation\r\n");
  };
  // The data folder, an empty file counting as no file (opening a missing file creates one),
  // but the session lock's, which says who ran.
  auto dataFiles = [](const Install& s) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "data"))
      if (e.file_size() > 0 && e.path().filename() != "KVDLOCK")
        files[e.path().filename().string()] = readFile(e.path());
    return files;
  };
  Install clean;
  setUp(clean);
  const auto before = dataFiles(clean);
  ASSERT_EQ(clean.run("KV0211", "", quiet), 0);
  const auto after = dataFiles(clean);
  ASSERT_NE(before, after);

  int stopped = 0, old = 0;
  for (rlim_t limit = 0; limit <= after.at("tables").size() + 256; limit += 256) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    Install s;
    setUp(s);
    s.inChild = [limit] {
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      signal(SIGXFSZ, SIG_DFL);
    };
    EXPECT_LT(s.run("KV0211", "", quiet), 128);
    stopped += dataFiles(s) != after;
    s.inChild = nullptr;
    kv::recoverSaves((s.dir / "data").string());  // what the next program's start does
    const auto files = dataFiles(s);
    EXPECT_TRUE(files == before || files == after);
    old += files == before;
  }
  EXPECT_GT(stopped, 3);
  EXPECT_GT(old, 3);
}

}  // namespace
}  // namespace kvtest
