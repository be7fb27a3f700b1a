// The main menu end to end: which program each menu path starts and with what in the common
// block, the store change, programs that are not installed, the viewer of printed reports,
// and the notice KV0VP with its way back to the menu.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "common/temp_dir_test_util.h"
#include "formats/store.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

const std::string kF1("\0;", 2);

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
std::string downs(int n) {
  return repeat("<Down>", n);
}

// The store control file of a two-store installation: 001 on record 1, 007 on record 2.
void writeStores(const Scenario& s) {
  std::string bytes;
  for (auto [no, name] : {std::pair{"001", "MAIN ST"}, std::pair{"007", "AIRPORT"}}) {
    kv::StoreRecord store;
    store.rec.setText(kv::store_field::StoreNo, no);
    store.rec.setText(kv::store_field::StoreName, name);
    bytes += std::string(store.rec.bytes().begin(), store.rec.bytes().end());
  }
  writeFile(s.data("KVD050"), bytes);
}

// A program folder holding the suite's programs as small executables (the tests hand over
// through KV_NEXT, so they never run).
fs::path fakeProgramFolder(const Scenario& s) {
  const fs::path dir = s.dir / "prog";
  for (const char* name : {"KV0204", "KV0205", "KV0206", "KV0210", "KV0211", "KV0213", "KV0220",
                           "KV0230", "KV0240", "KV0260", "KV0410", "KV0261", "KV0262", "KV0400"}) {
    writeFile(dir / name, "#!/bin/sh\nexit 0\n");
    chmod((dir / name).c_str(), 0755);
  }
  return dir;
}

// The first screen of the screens log that shows `text`, as one text ("" when none does).
std::string screenWith(const Scenario& s, const std::string& text) {
  const std::string all = s.screens();
  const size_t hit = all.find(text);
  if (hit == std::string::npos) return "";
  size_t start = all.rfind("=== wait ", hit);
  start = all.find('\n', start) + 1;
  const size_t end = all.find("=== wait ", hit);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The text of screen `wait` (from 1) of the screens log, as lines.
std::vector<std::string> screenAt(const Scenario& s, int wait) {
  const std::string all = s.screens();
  const std::string head = "=== wait " + std::to_string(wait) + " ===\n";
  size_t at = all.find(head);
  if (at == std::string::npos) return {};
  at += head.size();
  size_t end = all.find("=== wait ", at);
  return Scenario::lines(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
}

std::string centred(const std::string& text) {
  // The title bar's centring: CINT(39 - LEN/2) blanks before, the rest after, 80 wide.
  const int before = static_cast<int>(std::nearbyint(39 - text.size() / 2.0));
  std::string line = std::string(before, ' ') + text;
  return line + std::string(80 - line.size(), ' ');
}

// A line of the printed reports' list: the report's name in 36 columns and its store (none
// for bytes printed before the index), then when and how much.
std::string listed(const std::string& name, const std::string& store, const std::string& rest) {
  std::string w = " " + name;
  w.resize(37, ' ');
  if (!store.empty()) w += "  store " + store;
  w.resize(47, ' ');
  return w + "  " + rest;
}

TEST(MainMenu, FirstScreen) {
  Scenario s;
  ASSERT_EQ(s.run("KV0000", ""), 3);
  EXPECT_EQ(s.row(1), centred("KVT Back Office  -  Main Menu"));
  EXPECT_EQ(s.attr(1, 1), 0x70);
  EXPECT_EQ(s.row(3), centred("Store in use:  001-MAIN ST"));
  EXPECT_EQ(s.attr(3, 30), 0x1F);  // bright on the normal background
  // The manager's jobs, then the menu's own lines, centred on their 27-column lines: interior
  // columns 26 to 53, rows 8 to 14.
  EXPECT_EQ(s.row(7).substr(0, 24), std::string(24, ' '));
  EXPECT_EQ(s.row(7).substr(24, 3), "╔");
  EXPECT_NE(s.row(7).find("Main Menu"), std::string::npos);
  const char* lines[] = {" Sales and labor", " Inventory and purchasing", " Accounting",
                         " Set-up",          " Change store",              " View printed reports",
                         " Exit the back office"};
  for (int i = 0; i < 7; ++i) {
    const std::string row = s.row(8 + i);
    EXPECT_EQ(row.substr(0, 24), std::string(24, ' ')) << i;
    EXPECT_EQ(row.substr(24, 3), "║") << i;
    EXPECT_EQ(row.substr(27, 27), std::string(lines[i]) + std::string(27 - strlen(lines[i]), ' '))
        << i;
  }
  EXPECT_EQ(s.row(15).substr(24, 3), "╚");
  EXPECT_EQ(s.attr(8, 27), 0x70);  // the bar on line 1
  EXPECT_EQ(s.attr(9, 27), 0x17);
  EXPECT_NE(s.row(24).find("[Enter] start"), std::string::npos);
  EXPECT_EQ(s.attr(24, 1), 0x70);
}

// Every menu path, the program it starts and the function it asks for. The common block
// comes with leftovers of an earlier run, which the start must replace.
TEST(MainMenu, EachPathStartsItsProgramWithItsFunction) {
  static const struct {
    std::string keys;
    const char* program;
    float menuFunc;
  } cases[] = {
      // Sales and labor
      {"<Enter><Enter>", "KV0220", 0},
      {"<Enter>" + downs(1) + "<Enter>", "KV0206", 0},
      {"<Enter>" + downs(2) + "<Enter>", "KV0205", 0},
      {"<Enter>" + downs(3) + "<Enter>", "KV0211", 0},
      {"<Enter>" + downs(4) + "<Enter>", "KV0213", 0},
      // Inventory and purchasing
      {downs(1) + "<Enter><Enter>", "KV0400", 1},
      {downs(1) + "<Enter><Down><Enter>", "KV0400", 2},
      {downs(1) + "<Enter>" + downs(2) + "<Enter>", "KV0400", 4},
      {downs(1) + "<Enter>" + downs(3) + "<Enter>", "KV0204", 0},
      {downs(1) + "<Enter>" + downs(4) + "<Enter>", "KV0240", 0},
      {downs(1) + "<Enter>" + downs(5) + "<Enter>", "KV0410", 0},
      // Accounting
      {downs(2) + "<Enter><Enter>", "KV0260", 0},
      {downs(2) + "<Enter><Down><Enter>", "KV0260", 1},
      {downs(2) + "<Enter>" + downs(2) + "<Enter>", "KV0262", 0},
      // Set-up (the store set-up opens its own menu: no function)
      {downs(3) + "<Enter><Enter>", "KV0230", 0},
      {downs(3) + "<Enter>" + downs(1) + "<Enter>", "KV0210", 1},
      {downs(3) + "<Enter>" + downs(2) + "<Enter>", "KV0210", 2},
      {downs(3) + "<Enter>" + downs(3) + "<Enter>", "KV0210", 3},
      {downs(3) + "<Enter>" + downs(4) + "<Enter>", "KV0210", 4},
      {downs(3) + "<Enter>" + downs(5) + "<Enter>", "KV0210", 5},
      {downs(3) + "<Enter>" + downs(6) + "<Enter>", "KV0210", 6},
      {downs(3) + "<Enter>" + downs(7) + "<Enter>", "KV0210", 7},
      {"<Up><Up><Up><Up><Enter><Enter>", "KV0230", 0},  // the bar goes round from line 1 to 7
      // Back from a job's menu (its last line, or F1), then another job's program.
      {"<Enter><Up><Enter><Down><Enter><Enter>", "KV0400", 1},
      {downs(3) + "<Enter><F1><Up><Enter>" + downs(2) + "<Enter>", "KV0262", 0},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.ProgPath = fakeProgramFolder(s).string() + "/";
    s.common.MenuFunc = 99;
    s.common.EntryCode = "01";
    s.common.ReviewStatus = "ORDER REVIEWED";
    s.common.MenuStarted = 0;  // the main menu runs whatever it finds here
    s.common.HelpScreenNo = 29;  // named by the program that came back: not for the next
    ASSERT_EQ(s.run("KV0000", c.keys), 0) << c.keys;
    EXPECT_EQ(s.next(), c.program) << c.keys;
    EXPECT_EQ(s.after.MenuFunc, c.menuFunc) << c.keys;
    EXPECT_EQ(s.after.MenuStarted, 2) << c.keys;
    EXPECT_EQ(s.after.EntryCode, "") << c.keys;
    EXPECT_EQ(s.after.ReviewStatus, "") << c.keys;
    EXPECT_EQ(s.after.StoreNo, "001") << c.keys;
    EXPECT_EQ(s.after.KeyExit, kF1) << c.keys;
    EXPECT_EQ(s.after.HelpScreenNo, 0) << c.keys;
  }
}

TEST(MainMenu, ProgramMenuTakesTheMainMenusPlace) {
  Scenario s;
  ASSERT_EQ(s.run("KV0000", downs(3) + "<Enter>"), 3);
  // Centred on its 24-column lines: interior from row 8, columns 28 to 52 (the menu's box is
  // one column wider than its lines).
  const char* lines[] = {" Store set-up",         " System definitions",  " Fixed hours tables",
                         " Training hours tables", " Zero training hours", " Labor table A",
                         " Labor table B",         " Labor table C",       " Back to the main menu"};
  EXPECT_EQ(s.row(7).substr(0, 26), std::string(26, ' '));
  EXPECT_EQ(s.row(7).substr(26, 3), "╔");
  EXPECT_NE(s.row(7).find("Set-up"), std::string::npos);
  for (int i = 0; i < 9; ++i) {
    const std::string row = s.row(8 + i);
    EXPECT_EQ(row.substr(0, 29), std::string(26, ' ') + "║") << i;
    EXPECT_EQ(row.substr(29, 24), std::string(lines[i]) + std::string(24 - strlen(lines[i]), ' '))
        << i;
    EXPECT_EQ(row.substr(53, 1 + 3 + 27), " ║" + std::string(27, ' ')) << i;
  }
  EXPECT_EQ(s.row(17).substr(26, 3), "╚");
  EXPECT_EQ(s.row(18), std::string(80, ' '));  // the main menu is gone
  EXPECT_EQ(s.attr(8, 28), 0x70);              // the bar on the first function
  EXPECT_EQ(s.attr(9, 28), 0x17);
}

TEST(MainMenu, F1AndTheExitLineEndTheSuiteAndKeepTheStore) {
  for (const std::string& keys : {std::string("<F1>"), downs(2) + "<Enter>"}) {
    Scenario s;
    writeStores(s);
    ASSERT_EQ(s.run("KV0000", downs(4) + "<Enter>7<Enter>" + keys), 0) << keys;
    EXPECT_EQ(s.next(), "") << keys;
    EXPECT_EQ(s.row(1), std::string(80, ' ')) << keys;
    EXPECT_EQ(s.after.StoreNo, "007") << keys;  // the block is written back for the next start
  }
}

TEST(MainMenu, StoreChange) {
  static const struct {
    std::string typed;
    const char* storeNo;
    const char* storeName;
    float storeRec;
    const char* message;  // the error box's text when the store is refused
  } cases[] = {
      {"7<Enter>", "007", "  007-AIRPORT", 2, nullptr},
      {"007", "007", "  007-AIRPORT", 2, nullptr},  // a full field ends the entry
      {"1<Enter>", "001", "  001-MAIN ST", 1, nullptr},
      {"?<Down><Enter>", "007", "  007-AIRPORT", 2, nullptr},  // from the list of stores
      {"?<Enter>", "001", "  001-MAIN ST", 1, nullptr},
      {"?<Esc>", "001", "  001-MAIN ST", 1, nullptr},  // the list left without a choice
      {"12<Enter>", "001", "  001-MAIN ST", 1, "Store 012 is not in the store control file"},
      {"AB<Enter>", "001", "  001-MAIN ST", 1, "A store number is digits only"},
      {"<Enter>", "001", "  001-MAIN ST", 1, nullptr},
      {"<F1>", "001", "  001-MAIN ST", 1, nullptr},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeStores(s);
    s.common.StoreRec = 1;
    std::string keys = downs(4) + "<Enter>" + c.typed + (c.message ? "<Esc><F1>" : "");
    ASSERT_EQ(s.run("KV0000", keys + "<F1>"), 0) << c.typed;
    EXPECT_EQ(s.after.StoreNo, c.storeNo) << c.typed;
    EXPECT_EQ(s.after.StoreName, c.storeName) << c.typed;
    EXPECT_EQ(s.after.StoreRec, c.storeRec) << c.typed;
    const std::string screens = s.screens();
    if (c.message) {
      EXPECT_NE(screens.find(c.message), std::string::npos) << c.typed;
    } else {
      EXPECT_EQ(screens.find("Data entry error"), std::string::npos) << c.typed;
    }
  }
}

TEST(MainMenu, StoreChangeShowsTheNewStoreAndStartsProgramsWithIt) {
  Scenario s;
  writeStores(s);
  s.common.ProgPath = fakeProgramFolder(s).string() + "/";
  // The bar stays on "Change store"; four lines up is sales and labor, the projection update
  // its second line.
  ASSERT_EQ(s.run("KV0000",
                  downs(4) + "<Enter>7<Enter>" + repeat("<Up>", 4) + "<Enter><Down><Enter>"),
            0);
  EXPECT_EQ(s.next(), "KV0206");
  EXPECT_EQ(s.after.StoreNo, "007");
  EXPECT_EQ(s.after.StoreName, "  007-AIRPORT");
  EXPECT_EQ(s.after.StoreRec, 2);
  // The prompt in its window on row 12, then the menu again with the new store.
  const auto prompt = Scenario::lines(screenWith(s, "Store number (? for"));
  ASSERT_GE(prompt.size(), 12u);
  EXPECT_EQ(prompt[11].find("Store number (? for the list of stores) : "), 19u);  // ║ is 3 bytes
  const auto menu = Scenario::lines(screenWith(s, "007-AIRPORT"));
  ASSERT_GE(menu.size(), 3u);
  EXPECT_EQ(menu[2], centred("Store in use:  007-AIRPORT"));
}

// The store the common block brings, looked up at start: a store of the store control file
// gets its name and record number from there; a store that is not there is named on the store
// line until another one is chosen; without a store control file nothing is looked up (and
// none is made).
TEST(MainMenu, StoreInUseIsLookedUpAtStart) {
  static const struct {
    bool stores;  // the store control file holds 001 and 007
    const char* storeNo;
    const char* storeLine;
    const char* storeName;  // after the run
    float storeRec;
  } cases[] = {
      {true, "007", "Store in use:  007-AIRPORT", "  007-AIRPORT", 2},  // a stale name mended
      {true, "001", "Store in use:  001-MAIN ST", "  001-MAIN ST", 1},
      {true, "012", "Store 012 is not in the store control file: choose Change store",
       "  001-MAIN ST", 5},
      {false, "012", "Store in use:  001-MAIN ST", "  001-MAIN ST", 5},
  };
  for (const auto& c : cases) {
    Scenario s;
    if (c.stores) writeStores(s);
    s.common.StoreNo = c.storeNo;
    s.common.StoreName = "  001-MAIN ST";
    s.common.StoreRec = 5;
    ASSERT_EQ(s.run("KV0000", "<F1>"), 0) << c.storeNo;
    const auto first = screenAt(s, 1);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[2], centred(c.storeLine)) << c.storeNo;
    EXPECT_EQ(s.after.StoreNo, c.storeNo);
    EXPECT_EQ(s.after.StoreName, c.storeName) << c.storeNo;
    EXPECT_EQ(s.after.StoreRec, c.storeRec) << c.storeNo;
    EXPECT_EQ(fs::exists(s.data("KVD050")), c.stores) << c.storeNo;
  }
  // A store chosen puts the store line right again.
  Scenario s;
  writeStores(s);
  s.common.StoreNo = "012";
  ASSERT_EQ(s.run("KV0000", downs(4) + "<Enter>7<Enter>"), 3);
  EXPECT_EQ(s.row(3), centred("Store in use:  007-AIRPORT"));
  EXPECT_EQ(s.attr(3, 30), 0x1F);
}

TEST(MainMenu, ProgramNotInstalledGetsANoticeAndTheMenuAgain) {
  for (const std::string progPath : {"empty", "unmapped", "not executable"}) {
    Scenario s;
    fs::create_directories(s.dir / "empty");
    if (progPath == "empty") {
      s.common.ProgPath = (s.dir / "empty").string() + "/";
    } else if (progPath == "unmapped") {
      s.common.ProgPath = "Q:\\KVT\\PROG\\";
    } else {
      writeFile(s.dir / "empty" / "kv0206", "#!/bin/sh\n");  // found in any case, but no x bit
      s.common.ProgPath = (s.dir / "empty").string() + "/";
    }
    ASSERT_EQ(s.run("KV0000", "<Enter><Down><Enter>x<F1><F1>"), 0) << progPath;
    EXPECT_EQ(s.next(), "") << progPath;
    const std::string all = screenWith(s, "not installed");
    EXPECT_NE(all.find("Projection update"), std::string::npos) << all;
    EXPECT_NE(all.find("Program KV0206 is not installed in the program folder"), std::string::npos)
        << all;
    EXPECT_NE(all.find("Press any key to return to the menu"), std::string::npos) << all;
    EXPECT_NE(s.sounds().find("bell"), std::string::npos);
    // After the key the job's menu is back as it was, the bar on the line chosen.
    const auto menu = screenAt(s, 5);
    ASSERT_GE(menu.size(), 10u);
    EXPECT_NE(menu[8].find(" Projection update"), std::string::npos);
    EXPECT_NE(menu[6].find("Sales and labor"), std::string::npos);
    EXPECT_EQ(menu[0], centred("KVT Back Office  -  Main Menu"));
    EXPECT_EQ(all.find("Data entry error"), std::string::npos);
  }
}

// The printed-reports viewer over the spool file.
TEST(MainMenu, PrintedReportsShowFormFeedsAsPageBreaks) {
  Scenario s;
  writeFile(s.dir / "printer.prn",
            "\x1b@FIRST REPORT\r\nLINE 2\r\n\f"
            "\x0fSECOND\x12 REPORT \xB3 \x1b"
            "E\xC9\xCD\xBB\x1b"
            "F\r\n\r\n\f\f"
            "\x1b(s16.66HFOURTH\tTAB\r\n\f");
  ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>"), 3);
  EXPECT_NE(s.row(1).find("Printed reports: " + (s.dir / "printer.prn").string()),
            std::string::npos);
  const std::string rule = repeat("─", 4);
  EXPECT_EQ(s.row(2), "FIRST REPORT" + std::string(68, ' '));
  EXPECT_EQ(s.row(3), "LINE 2" + std::string(74, ' '));
  EXPECT_EQ(s.row(4), rule + " page 2 " + repeat("─", 68));
  EXPECT_EQ(s.row(5), "SECOND REPORT │ ╔═╗" + std::string(61, ' '));
  EXPECT_EQ(s.row(6), std::string(80, ' '));                 // the empty line of page 2
  EXPECT_EQ(s.row(7), rule + " page 3 " + repeat("─", 68));  // an empty page
  EXPECT_EQ(s.row(8), rule + " page 4 " + repeat("─", 68));
  EXPECT_EQ(s.row(9), "FOURTH  TAB" + std::string(69, ' '));
  EXPECT_EQ(s.row(10), std::string(80, ' '));  // the last form feed starts no page
  EXPECT_EQ(s.row(25), " ↑↓ PgUp PgDn Home End  L list  P pdf  Esc" +
                           std::string(80 - 42 - 15, ' ') + "Lines 1-8 of 8 ");
  EXPECT_EQ(s.attr(25, 1), 0x70);
  EXPECT_EQ(s.attr(2, 1), 0x17);
}

TEST(MainMenu, PrintedReportsScroll) {
  std::string spool;
  for (int i = 1; i <= 60; ++i) {
    char line[16];
    snprintf(line, sizeof line, "LINE %02d\r\n", i);
    spool += line;
  }
  spool += std::string(100, 'W') + "END\r\n";  // a wide line: 103 columns
  static const struct {
    std::string keys;
    const char* row2;
    const char* where;
  } cases[] = {
      {"", "LINE 01", "Lines 1-23 of 61"},
      {"<Down><Down>", "LINE 03", "Lines 3-25 of 61"},
      {"<Up>", "LINE 01", "Lines 1-23 of 61"},
      {"<PgDn>", "LINE 24", "Lines 24-46 of 61"},
      {"<PgDn><PgDn>", "LINE 39", "Lines 39-61 of 61"},  // no further than the last screen
      {"<End><PgUp>", "LINE 16", "Lines 16-38 of 61"},
      {"<End><Home>", "LINE 01", "Lines 1-23 of 61"},
      {"<End><Down>", "LINE 39", "Lines 39-61 of 61"},
      {"<Right>", "", "Col 24  Lines 1-23 of 61"},  // only as far as the widest line's end
  };
  for (const auto& c : cases) {
    Scenario s;
    writeFile(s.dir / "printer.prn", spool);
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>" + c.keys), 3) << c.keys;
    EXPECT_EQ(s.row(2), std::string(c.row2) + std::string(80 - strlen(c.row2), ' ')) << c.keys;
    EXPECT_NE(s.row(25).find(c.where), std::string::npos) << c.keys << ": " << s.row(25);
  }
  Scenario s;
  writeFile(s.dir / "printer.prn", spool);
  ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter><End><Right>"), 3);
  EXPECT_EQ(s.row(24), std::string(77, 'W') + "END");
  // The key line keeps its keys whole and a blank before the position, also when shifted.
  const std::string keys = " ↑↓ PgUp PgDn Home End ←→  L list  P pdf  Esc";
  const std::string where = "Col 24  Lines 39-61 of 61 ";
  EXPECT_EQ(s.row(25), keys + std::string(80 - 45 - where.size(), ' ') + where);
  ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter><End><Esc>"), 3);  // back to the menu
  EXPECT_EQ(s.row(1), centred("KVT Back Office  -  Main Menu"));
  EXPECT_NE(s.row(13).find(" View printed reports"), std::string::npos);
  EXPECT_EQ(s.attr(13, 27), 0x70);
}

// With the spool's index the viewer knows its reports: it opens at the newest, lists them for
// an older one, and saves the report on the top row as a PDF beside the spool.
TEST(MainMenu, PrintedReportsOpenAtTheNewestListThemAndSaveOneAsPdf) {
  std::string older;
  for (int i = 1; i <= 30; ++i) older += "LEDGER LINE " + std::to_string(i) + "\r\n";
  older += "\f";
  const std::string newer = "CONTROL FORM\r\n\f";
  auto install = [&](Scenario& s) {
    writeFile(s.dir / "printer.prn", "EARLY\r\n" + older + newer);
    writeFile(s.dir / "printer.IDX",
              "7 " + std::to_string(older.size()) +
                  " KV0261 001 2026-12-21 17:40:00 Ledger transfer posting\r\n" +
                  std::to_string(7 + older.size()) + " 15 KV0213 002 2026-12-22 06:15:09\r\n");
  };
  const std::string heading = repeat("═", 4) + " KV0213  store 002  2026-12-22 06:15:09 ";
  {
    Scenario s;
    install(s);
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>"), 3);
    EXPECT_EQ(s.row(2), heading + repeat("═", 80 - 44));
    EXPECT_EQ(s.row(3), "CONTROL FORM" + std::string(68, ' '));
  }
  {
    Scenario s;
    install(s);
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>L"), 3);
    // The newest first, in the menu's window from row 2, each with the lines it printed (30
    // ledger lines: "30 lines", as the main menu's notice counts them; the heading is not one).
    const std::string frame = "║";
    EXPECT_EQ(s.row(2).find(frame + listed("KV0213", "002", "2026-12-22 06:15  1 line ")), 0u);
    EXPECT_EQ(s.row(3).find(frame + listed("Ledger transfer posting", "001", "2026-12-21 17:40  30 lines ")),
              0u);
    EXPECT_EQ(s.row(4).find(frame + listed("printed earlier", "", std::string(16, ' ') + "  1 line ")),
              0u);
    EXPECT_EQ(s.row(5).find(frame + " Back to the printed reports"), 0u);
  }
  {
    Scenario s;  // Esc closes the list as F1 does: the newest report again
    install(s);
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>L<Down><Esc>"), 3);
    EXPECT_EQ(s.row(2), heading + repeat("═", 80 - 44));
    EXPECT_EQ(s.row(3), "CONTROL FORM" + std::string(68, ' '));
  }
  Scenario s;
  install(s);
  ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>L<Down><Enter>P"), 3);
  EXPECT_EQ(s.row(2), repeat("═", 4) + " Ledger transfer posting  store 001  2026-12-21 17:40:00 " +
                          repeat("═", 19));
  EXPECT_EQ(s.row(3), "LEDGER LINE 1" + std::string(67, ' '));
  const std::string pdf = (s.dir / "KV0261-001-20261221-174000.pdf").string();
  std::string saved = " Saved as " + pdf;
  saved.resize(80, ' ');
  EXPECT_EQ(s.row(25), saved);
  EXPECT_EQ(s.attr(25, 1), 0x70);
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, ' ');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

// A program that sends the printer only its codes at its end (the labor projection's printer
// reset, also when it is left from its week menu) leaves a job without a line: the viewer
// neither opens at it nor lists it, so the newest report with lines is what it shows.
TEST(MainMenu, PrintedReportsPassOverAJobOfPrinterCodesAlone) {
  const std::string labor = "FOOD PREP\r\n\f";
  const std::string reset = "\x1b@";
  auto install = [&](Scenario& s) {
    writeFile(s.dir / "printer.prn", labor + reset + reset);
    writeFile(s.dir / "printer.IDX",
              "0 " + std::to_string(labor.size()) +
                  " KV0205 001 2026-12-22 12:10:08 Labor projection, week 3, whole week\r\n" +
                  std::to_string(labor.size()) + " 2 KV0205 001 2026-12-22 12:10:08\r\n" +
                  std::to_string(labor.size() + 2) + " 2 KV0205 001 2026-12-22 12:11:37\r\n");
  };
  {
    Scenario s;
    install(s);
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>"), 3);
    EXPECT_EQ(s.row(2), repeat("═", 4) +
                            " Labor projection, week 3, whole week  store 001  2026-12-22 12:10:08 " +
                            repeat("═", 6));
    EXPECT_EQ(s.row(3), "FOOD PREP" + std::string(71, ' '));
    EXPECT_EQ(s.row(4), std::string(80, ' '));
  }
  Scenario s;
  install(s);
  ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>L"), 3);
  const std::string frame = "║";
  // The longest name a program gives still leaves the store, the time and the lines in view.
  EXPECT_EQ(s.row(2).find(frame + listed("Labor projection, week 3, whole week", "001",
                                         "2026-12-22 12:10  1 line ")),
            0u);
  EXPECT_EQ(s.row(3).find(frame + " Back to the printed reports"), 0u);
}

// Back from a program that printed, the main menu says so on row 22 until the next choice: the
// report went to the spool without a word on the screen.
TEST(MainMenu, AProgramThatPrintedIsNamedWithItsLinesUntilTheNextChoice) {
  using kv::testing::ScopedEnv;
  Scenario s;
  writeFile(s.dir / "printer.prn", "OLD\r\nLEDGER\r\nTOTALS\r\n\f");
  // The spool's size when line 2 of job 3 was started.
  ScopedEnv seen("KV_SPOOL_SEEN", "5 3 2");
  ASSERT_EQ(s.run("KV0000", ""), 3);
  EXPECT_EQ(s.row(22), centred("Post the ledger transfer printed 2 lines: View printed reports"));
  EXPECT_EQ(s.attr(22, 20), 0x1F);
  // Back in the accounting menu; F1 leaves it with the bar on accounting, three lines above
  // the reports.
  ASSERT_EQ(s.run("KV0000", "<F1>" + downs(3) + "<Enter><Esc>"), 3);  // looked at, and back
  EXPECT_EQ(s.row(22), std::string(80, ' '));
  ScopedEnv job("KV_SPOOL_SEEN", "5 3");  // a job without its line: the job is named
  ASSERT_EQ(s.run("KV0000", ""), 3);
  EXPECT_EQ(s.row(22), centred("Accounting printed 2 lines: View printed reports"));
  writeFile(s.dir / "printer.prn", "OLD\r\nLEDGER\r\nTOTALS\r\n\f\x1b@");
  ScopedEnv nothing("KV_SPOOL_SEEN", "22 3 2");  // only a printer reset since: no line printed
  ASSERT_EQ(s.run("KV0000", ""), 3);
  EXPECT_EQ(s.row(22), std::string(80, ' '));
}

// The labor standards calculation hands over to the labor projection, which prints: the line
// names the program the spool's index gives for the report, not the one the menu started.
TEST(MainMenu, TheProgramThatPrintedIsTheOneTheIndexNames) {
  using kv::testing::ScopedEnv;
  Scenario s;
  const std::string labor = "PREP\r\nDAY\r\n\f";
  writeFile(s.dir / "printer.prn", "OLD\r\n" + labor);
  writeFile(s.dir / "printer.IDX", "5 " + std::to_string(labor.size()) +
                                       " KV0205 001 2026-12-22 12:10:08 Labor projection\r\n");
  ScopedEnv seen("KV_SPOOL_SEEN", "5 1 4");  // sales and labor, the labor standards calculation
  ASSERT_EQ(s.run("KV0000", ""), 3);
  EXPECT_EQ(s.row(22), centred("Labor projection printed 2 lines: View printed reports"));
}

// The main menu starts afresh after every program; the job's menu opens again with the bar on
// the program's line (also with a printer that is no spool, and after a hand-over such as the
// labor standards calculation's to the labor projection), so Enter runs it again. Without a
// line of the job (an older main menu's note), the bar is on the job.
TEST(MainMenu, BackFromAProgramTheBarIsOnItsLine) {
  using kv::testing::ScopedEnv;
  static const struct {
    const char* seen;
    const char* bar;  // the text of the line under the bar
    const char* keys;
    const char* program;
    float menuFunc;
  } cases[] = {
      {"5 3 2", " Post the ledger transfer", "<Enter>", "KV0260", 1},
      {"-1 1 4", " Labor standards calculation", "<Enter>", "KV0211", 0},
      {"-1 4 8", " Labor table C", "<Enter>", "KV0210", 7},
      {"-1 2", " Inventory and purchasing", "<Enter><Enter>", "KV0400", 1},
      {"-1 3 9", " Accounting", "<Enter><Enter>", "KV0260", 0},  // no such line of the job
      {"-1 7 1", " Sales and labor", "<Enter><Enter>", "KV0220", 0},  // the exit line: line 1
      {"junk", " Sales and labor", "<Enter><Enter>", "KV0220", 0},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.ProgPath = fakeProgramFolder(s).string() + "/";
    ScopedEnv seen("KV_SPOOL_SEEN", c.seen);
    ASSERT_EQ(s.run("KV0000", c.keys), 0) << c.seen;
    EXPECT_EQ(s.next(), c.program) << c.seen;
    EXPECT_EQ(s.after.MenuFunc, c.menuFunc) << c.seen;
  }
  for (const auto& c : cases) {
    Scenario s;
    ScopedEnv seen("KV_SPOOL_SEEN", c.seen);
    ASSERT_EQ(s.run("KV0000", ""), 3) << c.seen;
    int barRow = 0;
    for (int row = 5; row <= 20; ++row)
      if (s.attr(row, 40) == 0x70) barRow = row;
    ASSERT_NE(barRow, 0) << c.seen;
    EXPECT_NE(s.row(barRow).find(c.bar), std::string::npos) << c.seen << ": " << s.row(barRow);
  }
}

TEST(MainMenu, PrintedReportsThatCannotBeShownGetANotice) {
  static const struct {
    const char* printer;  // KV_PRINTER; "" = unset, so the default spool
    const char* text;
  } cases[] = {
      {"/dev/null", "The printer is /dev/null, not a file:"},
      {"|cat >/dev/null", "The printer is the command"},
      {"missing.prn", "Nothing has been printed yet"},
      {"empty.prn", "is empty"},
      {"", "print/PRINTER.PRN does not exist"},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeFile(s.dir / "empty.prn", "");
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>x<F1>", {{"KV_PRINTER", c.printer}}), 0)
        << c.printer;
    const std::string all = screenWith(s, "Press any key to return");
    EXPECT_NE(all.find(c.text), std::string::npos) << all;
    EXPECT_NE(all.find("Press any key to return to the menu"), std::string::npos) << all;
  }
}

// A report the printer did not take after its program's files had changed (a ledger batch
// listing) is kept in the suite's own spool: with a printer that is not a file to look at,
// the viewer shows the reports from there.
TEST(MainMenu, ReportsKeptInTheSuitesOwnSpoolAreShownWhenThePrinterIsNoFile) {
  for (const char* printer : {"|cat >/dev/null", "/dev/null"}) {
    Scenario s;
    writeFile(s.dir / "print" / "PRINTER.PRN", "BATCH LISTING\r\n   18  4010.00\r\n\f");
    ASSERT_EQ(s.run("KV0000", downs(5) + "<Enter>", {{"KV_PRINTER", printer}}), 3) << printer;
    EXPECT_EQ(s.row(2), pad("BATCH LISTING")) << printer;
    EXPECT_EQ(s.row(3), pad("   18  4010.00")) << printer;
  }
}

// The help key: the guide's page of the entry under the bar, from the guide beside the
// programs (ProgPath + "help/"). The fixture guide has a long page to scroll.
fs::path programFolderWithGuide(const Scenario& s) {
  const fs::path dir = fakeProgramFolder(s);
  std::string guide =
      "# Guide\n\n## The main menu\n\nMove the bar and press Enter.\n\n"
      "- **Change store**: type the store number.\n\n"
      "## The programs\n\n### Projection update (KV0206)\n\nKeeps the four weeks.\n\n";
  for (int i = 1; i <= 30; ++i) guide += "Line " + std::to_string(i) + " of the weeks.\n\n";
  guide +=
      "#### Week screen\n\nThe days.\n\n### Labor control tables (KV0210)\n\nThe tables.\n\n"
      "**System definitions.** One form.\n\n**Labor tables A, B, C.** The rows.\n\n"
      "**Fixed hours tables.** The tasks.\n\n**Training hours tables.** The hours.\n\n"
      "## Printing\n\nReports.\n\n## Set-up\n\nThe jobs of setting up.\n";
  writeFile(dir / "help" / "USER_GUIDE.md", guide);
  return dir;
}

// Whether a row of the last screen shows `text`.
bool shows(const Scenario& s, const std::string& text) {
  for (const std::string& row : s.screen())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// The key lines: the main menu's, and the help's with where the page stands.
std::string menuKeyLine() {
  return blanks(11) + "↑↓ choose     [Enter] start     [F2] help     [F1] leave" + blanks(13);
}
std::string helpKeyLine(const std::string& where) {
  const std::string keys = " ↑↓ PgUp PgDn Home End     [Esc] back to the menu";
  return keys + blanks(80 - 49 - static_cast<int>(where.size())) + where;
}

TEST(MainMenuHelp, F2ShowsTheEntrysPageOfTheGuide) {
  Scenario s;
  s.common.ProgPath = programFolderWithGuide(s).string() + "/";
  ASSERT_EQ(s.run("KV0000", "<Enter><Down><F2>"), 3);
  EXPECT_EQ(s.row(1), centred("Help: Projection update (KV0206)"));
  EXPECT_EQ(s.attr(1, 1), 0x70);
  EXPECT_EQ(s.row(2), pad("Keeps the four weeks."));
  EXPECT_EQ(s.row(3), pad(""));
  EXPECT_EQ(s.row(4), pad("Line 1 of the weeks."));
  EXPECT_EQ(s.row(24), pad("Line 11 of the weeks."));
  EXPECT_EQ(s.attr(2, 1), 0x17);
  EXPECT_EQ(s.row(25), helpKeyLine("Lines 1-23 of 65 "));
  EXPECT_EQ(s.attr(25, 80), 0x70);
}

TEST(MainMenuHelp, ThePageScrolls) {
  static const struct {
    std::string keys;
    const char* row2;
    const char* where;
  } cases[] = {
      {"<Down>", "", "Lines 2-24 of 65 "},
      {"<Down><Up><Up>", "Keeps the four weeks.", "Lines 1-23 of 65 "},
      {"<PgDn>", "", "Lines 24-46 of 65 "},
      {"<Down><PgDn>", "Line 12 of the weeks.", "Lines 25-47 of 65 "},
      {"<PgDn><PgDn><PgDn>", "Line 21 of the weeks.", "Lines 43-65 of 65 "},  // the last screen
      {"<End>", "Line 21 of the weeks.", "Lines 43-65 of 65 "},
      {"<End><PgUp>", "", "Lines 20-42 of 65 "},
      {"<End><Home>", "Keeps the four weeks.", "Lines 1-23 of 65 "},
      {"32", "Line 12 of the weeks.", "Lines 25-47 of 65 "},  // the keypad's PgDn and Down
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.ProgPath = programFolderWithGuide(s).string() + "/";
    ASSERT_EQ(s.run("KV0000", "<Enter><Down><F2>" + c.keys), 3) << c.keys;
    EXPECT_EQ(s.row(2), pad(c.row2)) << c.keys;
    EXPECT_EQ(s.row(25), helpKeyLine(c.where)) << c.keys;
  }
  // The last screen: the sub-heading bright, the next program's section not shown.
  Scenario s;
  s.common.ProgPath = programFolderWithGuide(s).string() + "/";
  ASSERT_EQ(s.run("KV0000", "<Enter><Down><F2><End>"), 3);
  EXPECT_EQ(s.row(22), pad("Week screen"));
  EXPECT_EQ(s.attr(22, 1), 0x1F);
  EXPECT_EQ(s.row(24), pad("The days."));
}

// Esc or F1 gives back the menu cell for cell, the bar on the same entry, which Enter then
// starts.
TEST(MainMenuHelp, EscOrF1GivesTheMenuBackAsItWas) {
  Scenario before;
  before.common.ProgPath = programFolderWithGuide(before).string() + "/";
  ASSERT_EQ(before.run("KV0000", "<Enter><Down>"), 3);
  for (const std::string back : {"<Esc>", "<F1>"}) {
    Scenario s;
    s.common.ProgPath = programFolderWithGuide(s).string() + "/";
    ASSERT_EQ(s.run("KV0000", "<Enter><Down><F2><PgDn>" + back), 3) << back;
    EXPECT_EQ(s.screen(), before.screen()) << back;
    EXPECT_EQ(s.attrs(), before.attrs()) << back;
    ASSERT_EQ(s.run("KV0000", "<Enter><Down><F2><PgDn>" + back + "<Enter>"), 0) << back;
    EXPECT_EQ(s.next(), "KV0206") << back;
  }
}

// On a job F2 shows the job's section; in its menu, the function's part of its program's page,
// and back to the menu. Back from a program, the screen it named in HelpScreenNo opens the
// page of the line it came back to (when the screen is that program's).
TEST(MainMenuHelp, FunctionsAndTheScreenAProgramNamedOpenTheirPart) {
  using kv::testing::ScopedEnv;
  static const struct {
    const char* seen;  // KV_SPOOL_SEEN: the line a program came back to ("" = none)
    std::string keys;
    float helpScreenNo;
    const char* row2;
  } cases[] = {
      {"", downs(3) + "<F2>", 0, "The jobs of setting up."},
      {"", downs(3) + "<F2>", 25, "The jobs of setting up."},
      {"", downs(3) + "<Enter><Down><F2>", 0, "System definitions. One form."},
      {"", downs(3) + "<Enter><Down><F2>", 25, "System definitions. One form."},  // no program came back
      {"", downs(3) + "<Enter>" + downs(2) + "<F2>", 0, "Fixed hours tables. The tasks."},
      {"", downs(3) + "<Enter>" + downs(8) + "<F2>", 0, "The jobs of setting up."},  // the way back
      {"-1 4 3", "<F2>", 25, "Labor tables A, B, C. The rows."},
      {"-1 4 3", "<F2>", 18, "System definitions. One form."},
      {"-1 4 3", "<F2>", 29, "Fixed hours tables. The tasks."},  // the item screen: not KV0210's
      {"-1 4 3", "<Down><F2>", 25, "Training hours tables. The hours."},  // another line than it came back to
      {"", downs(4) + "<F2>", 0, "- Change store: type the store number."},
      {"", downs(5) + "<F2>", 0, "Reports."},
      {"", downs(6) + "<F2>", 0, "Move the bar and press Enter."},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.ProgPath = programFolderWithGuide(s).string() + "/";
    s.common.HelpScreenNo = c.helpScreenNo;
    std::optional<ScopedEnv> seen;
    if (*c.seen) seen.emplace("KV_SPOOL_SEEN", c.seen);
    ASSERT_EQ(s.run("KV0000", c.keys), 3) << c.keys;
    EXPECT_EQ(s.row(2), pad(c.row2)) << c.seen << " " << c.keys << " " << c.helpScreenNo;
  }
  // Back in the job's menu on the same function, which Enter starts; the number the program
  // named is not handed to the next one.
  Scenario s;
  s.common.ProgPath = programFolderWithGuide(s).string() + "/";
  s.common.HelpScreenNo = 25;
  ASSERT_EQ(s.run("KV0000", downs(3) + "<Enter><Down><Down><F2><Esc><Enter>"), 0);
  EXPECT_EQ(s.next(), "KV0210");
  EXPECT_EQ(s.after.MenuFunc, 2);
  EXPECT_EQ(s.after.HelpScreenNo, 0);
}

TEST(MainMenuHelp, AGuideThatIsNotInstalledGetsANotice) {
  Scenario s;
  s.common.ProgPath = fakeProgramFolder(s).string() + "/";
  ASSERT_EQ(s.run("KV0000", "<F2>"), 3);
  EXPECT_TRUE(shows(s, "The user guide is not installed in the program folder"));
  EXPECT_TRUE(shows(s, s.common.ProgPath + "help"));
  EXPECT_EQ(s.row(24), pad(""));  // the menu's keys do not work under the notice
  ASSERT_EQ(s.run("KV0000", "<F2>x"), 3);
  EXPECT_EQ(s.row(24), menuKeyLine());
  EXPECT_EQ(s.attr(8, 27), 0x70);  // the bar where it was
}

// A function that is not installed: its notice, then its job's menu again with the bar on it.
TEST(MainMenu, AFunctionNotInstalledComesBackToItsProgramsMenu) {
  Scenario s;
  fs::create_directories(s.dir / "empty");
  s.common.ProgPath = (s.dir / "empty").string() + "/";
  const std::string categories = downs(1) + "<Enter><Down><Enter>";
  ASSERT_EQ(s.run("KV0000", categories), 3);
  EXPECT_TRUE(shows(s, "Program KV0400 is not installed in the program folder"));
  EXPECT_EQ(s.row(24), pad(""));
  ASSERT_EQ(s.run("KV0000", categories + "x"), 3);
  EXPECT_NE(s.row(7).find("Inventory and purchasing"), std::string::npos);
  EXPECT_NE(s.row(9).find("║ Inventory categories "), std::string::npos);
  EXPECT_EQ(s.attr(9, 40), 0x70);
  EXPECT_EQ(s.attr(8, 40), 0x17);
  EXPECT_EQ(s.row(24), menuKeyLine());
  ASSERT_EQ(s.run("KV0000", categories + "x<F1><F1>"), 0);  // then back, and out
  EXPECT_EQ(s.next(), "");
}

// A refused store number is asked again after its error box; the menu's key line is off row
// 24 while the prompt and the list of stores have the keys, and back after them.
TEST(MainMenu, StoreChangeAsksAgainAfterARefusedNumber) {
  Scenario s;
  writeStores(s);
  ASSERT_EQ(s.run("KV0000", downs(4) + "<Enter>12<Enter><Esc>AB<Enter><Esc>7<Enter><F1>"), 0);
  EXPECT_EQ(s.after.StoreNo, "007");
  const std::string screens = s.screens();
  EXPECT_NE(screens.find("Store 012 is not in the store control file"), std::string::npos);
  EXPECT_NE(screens.find("A store number is digits only"), std::string::npos);
  for (const std::string& keys : {std::string("<Enter>"), std::string("<Enter>?")}) {
    ASSERT_EQ(s.run("KV0000", downs(4) + keys), 3) << keys;
    EXPECT_EQ(s.row(24), pad("")) << keys;
    EXPECT_EQ(s.attr(24, 1), 0x17) << keys;
  }
  ASSERT_EQ(s.run("KV0000", downs(4) + "<Enter>?<Esc>"), 3);
  EXPECT_EQ(s.row(24), menuKeyLine());
  EXPECT_EQ(s.attr(24, 1), 0x70);
}

TEST(NotInstalledNotice, ShowsTheNoticeAndGoesBackToTheMainMenu) {
  Scenario s;
  s.common.EntryCode = "99";
  ASSERT_EQ(s.run("KV0VP", "x"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.EntryCode, "");  // else the main menu would come straight back here
  const auto notice = screenAt(s, 1);
  ASSERT_GE(notice.size(), 12u);
  EXPECT_EQ(notice[9], centred("The function you chose is not part of this installation."));
}

// Real hand-overs: the main menu started with EntryCode "99" goes to KV0VP, which comes back
// to the main menu, which ends on F1. The main menu needs no MenuStarted to get there.
TEST(NotInstalledNotice, RoundTripThroughRealHandOvers) {
  Scenario s;
  s.common.EntryCode = "99";
  s.common.MenuStarted = 0;
  ASSERT_EQ(s.run("KV0000", "x<F1>", {{"KV_NEXT", ""}}), 0);
  EXPECT_EQ(screenAt(s, 1)[9], centred("The function you chose is not part of this installation."));
  EXPECT_EQ(screenAt(s, 2)[0], centred("KVT Back Office  -  Main Menu"));
  EXPECT_TRUE(screenAt(s, 3).empty());
  EXPECT_EQ(s.after.EntryCode, "");
  EXPECT_EQ(s.after.MenuStarted, 2);
}

}  // namespace
}  // namespace kvtest
