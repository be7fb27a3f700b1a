// The inventory maintenance end to end: its menu, the item screen with its commands and
// lookups, the category screen and the reset, run through the script backend on small
// installations made here.
//
// The installation: store 001 "  001-MAIN ST", normal colours 7 on 1, reverse 0 on 7. Item k
// of a fixture file is "ITEM k" with counting unit LB, serving unit OZ, 16 servings, category
// A, posting interval W, vendor MDC in slot 1 (stock number "S0000k", 10 + k a case of 40) and
// PYA in slot 2; its cycle fields hold marks that tell them apart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/terminal/glyphs.h"
#include "formats/format_test_util.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

using kv::testing::mbf;

constexpr int kItemLen = 380;
constexpr int kNormal = 0x17, kReverse = 0x70, kBright = 0x1F;
const std::string kMissing = "\x17\xB7\xD1\x73";  // -0.0001, a count not yet taken
const std::string kZero4(4, '\0');

// ---- Fixture files ---------------------------------------------------------------------------

std::string put(std::string rec, int offset, const std::string& bytes) {
  rec.replace(static_cast<size_t>(offset), bytes.size(), bytes);
  return rec;
}

std::string text(const std::string& s, size_t width) {
  std::string t = s;
  t.resize(width, ' ');
  return t;
}

// An item as the programs that count and order leave it: every field set, the cycle fields
// holding numbers of their own.
std::string itemRecord(int k) {
  std::string r(kItemLen, ' ');
  r = put(r, 0, text("ITEM " + std::to_string(k), 18));
  r = put(r, 18, "MDCPYA   ");
  r = put(r, 27, text("S0000" + std::to_string(k), 6) + "P12345      ");
  r = put(r, 45, mbf(10.0f + k) + mbf(11.5f) + kZero4);
  r = put(r, 57, "CSBX  ");
  r = put(r, 63, mbf(40) + mbf(20) + kZero4);
  r = put(r, 75, "LBOZ");
  r = put(r, 79, mbf(16) + mbf(3) + mbf(4) + mbf(2.5f));  // servings, on order, order, usage
  r = put(r, 95, "CSW    A");
  r = put(r, 103, "T103T1070");
  for (int off = 112; off < 344; off += 4) r = put(r, off, mbf(static_cast<float>(off) + 0.25f));
  r = put(r, 344, "TAIL" + std::string(32, '*'));
  return r;
}

std::string itemFile(int count) {
  std::string f;
  for (int k = 1; k <= count; ++k) f += itemRecord(k);
  return f;
}

// A blank item, from the file's rule: texts blank, numbers 0, the last-ordered unit two zero
// bytes, the posting interval the single 0 and a blank, the eleven counts not taken; `tail` is
// what bytes 344-379 held.
std::string blankItem(const std::string& tail = std::string(36, ' ')) {
  std::string r(kItemLen, '\0');
  r = put(r, 0, std::string(45, ' '));  // description, vendor codes, stock numbers
  r = put(r, 57, std::string(6, ' '));  // purchase units
  r = put(r, 75, std::string(4, ' '));  // counting and serving units
  r = put(r, 101, std::string(11, ' '));
  for (int off : {140, 144, 176, 180, 212, 216, 248, 252, 284, 288, 320}) r = put(r, off, kMissing);
  return put(r, 344, tail);
}

std::string vendorRecord(const std::string& code, const std::string& name) {
  std::string r(160, ' ');
  r = put(r, 0, text(name, 20));
  return put(r, 20, code);
}

std::string vendorFile() {
  return vendorRecord("MDC", "MEADOWCREST POULTRY") + vendorRecord("PYA", "PELHAM YARDS FOODS") +
         vendorRecord("BKY", "SUNRISE BAKERY");
}

struct Install : Scenario {
  explicit Install(int items = 3) {
    if (items > 0) writeFile(data("KVDINVT.001"), itemFile(items));
    writeFile(data("KVDVEND"), vendorFile());
  }
  std::string file(const std::string& name) const { return readFile(data(name)); }
  std::string items() const { return file("KVDINVT.001"); }
  std::string item(int n) const {
    return items().substr(static_cast<size_t>((n - 1) * kItemLen), kItemLen);
  }
  /// Runs the item screen (MenuFunc 1) with the keys.
  int runItems(const std::string& keys) {
    common.MenuFunc = 1;
    return run("KV0400", keys);
  }
};

// ---- Expected screens ------------------------------------------------------------------------

/// A screen page written in code page 437, compared row by row with what the program showed.
struct Page {
  std::array<std::string, 25> rows;
  Page() { rows.fill(blanks(80)); }
  Page& at(int row, int col, const std::string& cp437) {
    rows[row - 1].replace(static_cast<size_t>(col - 1), cp437.size(), cp437);
    return *this;
  }
  std::string row(int r) const { return kv::cp437ToUtf8(rows[r - 1]); }
};

void expectPage(const Scenario& s, const Page& page) {
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), page.row(r)) << "row " << r;
}

void expectAttrs(const Scenario& s, int row, int col, int len, int attr);

std::string titleRow(const std::string& title) {
  // The title bar: CINT(39 - LEN / 2) blanks, the title, CINT(40 - LEN / 2) blanks.
  const auto half = [](double x) { return static_cast<int>(std::nearbyint(x)); };
  const double len = static_cast<double>(title.size());
  return blanks(half(39 - len / 2)) + title + blanks(half(40 - len / 2)) + " ";
}

enum class Screens { Last, Wait };

/// Row r of the last screen (or of key wait n) as code page 437 bytes, 80 of them.
std::string cp(const Install& s, int r, Screens which = Screens::Last, int n = 0) {
  const std::string row = which == Screens::Last ? s.row(r) : s.waitScreen(n).at(r - 1);
  return kv::utf8ToCp437(row);
}

const std::string kErrorTones =
    "tone 500 1\ntone 700 1\ntone 900 1\ntone 700 1\ntone 900 1\ntone 700 1\ntone 900 1\n";

/// The data-entry error box (interior rows 12-17, columns 10-70) over what the screen held.
void expectErrorBox(const Install& s, const std::string& entry, const std::string& message) {
  const auto half = [](double x) { return static_cast<int>(std::nearbyint(x)); };
  std::array<std::string, 6> interior;
  interior.fill(blanks(61));
  const std::string first = "Data entry error [ " + entry + " ] ";
  interior[1].replace(static_cast<size_t>(half((58.0 - entry.size()) / 2) - 10), first.size(),
                      first);
  interior[2].replace(static_cast<size_t>(half((80.0 - message.size()) / 2) - 10), message.size(),
                      message);
  interior[3].replace(20, 21, "Press [Esc] to return");
  EXPECT_EQ(cp(s, 11).substr(8, 63), "\xC9" + std::string(61, '\xCD') + "\xBB");
  for (int r = 12; r <= 17; ++r)
    EXPECT_EQ(cp(s, r).substr(8, 63), "\xBA" + interior[static_cast<size_t>(r - 12)] + "\xBA")
        << "row " << r;
  EXPECT_EQ(cp(s, 18).substr(8, 63), "\xC8" + std::string(61, '\xCD') + "\xBC");
  const int messageCol = half((80.0 - message.size()) / 2);
  expectAttrs(s, 14, messageCol, static_cast<int>(message.size()), kBright);
}

void expectAttrs(const Scenario& s, int row, int col, int len, int attr) {
  for (int c = col; c < col + len; ++c) EXPECT_EQ(s.attr(row, c), attr) << row << "," << c;
}

const std::string kCommandLine =
    " [A]dd   [D]elete   [S]earch    [N]ext    [P]revious    [U]pdate    [F1] EXIT  ";
const std::string kUpdateLine = "Press [F1] when update completed..." + blanks(44);

// The item screen of the fixture's item k (k < 10), as the form shows it.
Page itemPage(int k, const std::string& position) {
  Page p;
  const std::string title = "  Inventory Maintenance  -  Store :   001-MAIN ST";  // 49
  p.at(1, 1, blanks(14) + title + blanks(16));
  p.at(3, 1, "[POSITION NUMBER " + position + "]");
  p.at(4, 2,
       "Item description............................. " + text("ITEM " + std::to_string(k), 18));
  p.at(5, 2, "Counting unit descriptor (ie. LB GL )........ LB");
  p.at(6, 2, "Serving  unit descriptor (ie. EA OZ )........ OZ");
  p.at(7, 2, "Number of serving units in a counting unit...    16.00");
  p.at(8, 2, "Category..................................... A");
  p.at(9, 2, "Posting interval (D/W/P)..................... W    ");
  p.at(11, 48, " Vendor 1  Vendor 2  Vendor 3 ");
  p.at(12, 48, std::string(30, '\xC4'));
  p.at(13, 1, " Vendor code..................................");
  p.at(14, 1, " Stock number.................................");
  p.at(15, 1, " Purchase unit descriptor.....................");
  p.at(16, 1, " Purchase price...............................");
  p.at(17, 1, " Number of counting units in a purchase unit..");
  // The three vendor columns end at columns 55, 65 and 75.
  p.at(13, 49, "    MDC       PYA          ");
  p.at(14, 49, " S0000" + std::to_string(k) + "    P12345           ");
  p.at(15, 49, "     CS        BX          ");
  p.at(16, 49, "  " + std::to_string(10 + k) + ".00     11.50      0.00");
  p.at(17, 49, "  40.00     20.00      0.00");
  p.at(20, 1, std::string(79, '\xCD'));
  p.at(21, 1, kCommandLine);
  return p;
}

// ---- Start and menu --------------------------------------------------------------------------

TEST(KV0400Start, EmptyOrMissingItemFileGetsOneBlankItem) {
  for (bool missing : {true, false}) {
    Install s(0);
    if (!missing) writeFile(s.data("KVDINVT.001"), "");
    EXPECT_EQ(s.runItems(""), 3);
    EXPECT_EQ(s.items(), blankItem()) << missing;
    EXPECT_EQ(s.row(3).substr(0, 22), "[POSITION NUMBER    1]");
    EXPECT_EQ(s.row(4), text(" Item description............................. ", 80));
    // The posting interval of a blank item holds the single 0 and a blank: code 0 shows blank.
    EXPECT_EQ(s.row(9), text(" Posting interval (D/W/P).....................", 80));
    EXPECT_EQ(s.row(16), text(" Purchase price...............................", 48) +
                             "   0.00      0.00      0.00     ");
  }
}

TEST(KV0400Start, ItemScreenCellsAndColours) {
  Install s;
  EXPECT_EQ(s.runItems(""), 3);
  expectPage(s, itemPage(1, "   1"));
  expectScreen(s.finalScreen(), "golden/kv0400_item_screen");
  expectAttrs(s, 1, 1, 79, kReverse);
  EXPECT_EQ(s.attr(1, 80), kNormal);
  expectAttrs(s, 3, 1, 22, kReverse);
  EXPECT_EQ(s.attr(3, 23), kNormal);
  expectAttrs(s, 11, 48, 30, kReverse);
  EXPECT_EQ(s.attr(11, 47), kNormal);
  expectAttrs(s, 4, 1, 80, kNormal);
  expectAttrs(s, 20, 1, 80, kNormal);
  expectAttrs(s, 21, 1, 79, kReverse);
  EXPECT_EQ(s.attr(21, 80), kNormal);
}

TEST(KV0400Menu, ScreenAndSelections) {
  Install s;
  EXPECT_EQ(s.run("KV0400", ""), 3);
  Page menu;
  menu.at(4, 25, "[A] DD, DELETE, EDIT ITEM FILE");
  menu.at(6, 25, "[L] ISTINGS");
  menu.at(8, 25, "[C] ATEGORY FILE");
  menu.at(10, 25, "[S] ELECTED STORE CHANGE");
  menu.at(12, 25, "[X] COUNT SHEET");
  menu.at(14, 25, "[F1]RETURN TO MAIN MENU");
  menu.at(18, 31, "ENTER SELECTION  : ");
  expectPage(s, menu);
  expectScreen(s.finalScreen(), "golden/kv0400_menu");
  EXPECT_EQ(s.attr(18, 50), kReverse);  // the one-character field
  EXPECT_EQ(s.attr(18, 49), kNormal);

  // A leads to the items; C, and L and X, which have no function of their own, to the
  // categories.
  static const struct {
    const char* keys;
    std::string row1;
  } cases[] = {
      {"a", titleRow("  Inventory Maintenance  -  Store :   001-MAIN ST")},
      {"C", titleRow("Maintain Inventory Categories")},
      {"l", titleRow("Maintain Inventory Categories")},
      {"X", titleRow("Maintain Inventory Categories")},
  };
  for (const auto& c : cases) {
    Install t;
    EXPECT_EQ(t.run("KV0400", c.keys), 3) << c.keys;
    EXPECT_EQ(t.row(1), kv::cp437ToUtf8(c.row1)) << c.keys;
  }
}

TEST(KV0400Menu, OtherSelectionsAreRefused) {
  static const struct {
    const char* keys;
    const char* shown;  // the entry in the error box
  } cases[] = {{"S", "S"}, {"<Enter>", ""}, {"?", "?"}, {"<Bksp>", ""}, {"1", "1"}};
  for (const auto& c : cases) {
    Install s;
    EXPECT_EQ(s.run("KV0400", c.keys), 3) << c.keys;
    expectErrorBox(s, c.shown, "Invalid selection");
    EXPECT_EQ(s.sounds(), kErrorTones) << c.keys;
    // Esc closes the box and the selection is asked again.
    Install t;
    EXPECT_EQ(t.run("KV0400", std::string(c.keys) + "<Esc>"), 3) << c.keys;
    EXPECT_EQ(cp(t, 12), blanks(24) + "[X] COUNT SHEET" + blanks(41)) << c.keys;
    EXPECT_EQ(t.attr(18, 50), kReverse) << c.keys;
  }
}

TEST(KV0400Menu, F1LeavesAndAFunctionOfTheMainMenuEndsTheProgram) {
  // From the program's own menu: the item screen's F1 comes back to the menu, whose F1 leaves.
  Install s;
  EXPECT_EQ(s.run("KV0400", "A<F1><F1>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.MenuFunc, 0);
  EXPECT_EQ(s.after.ProgRev, "4.1:003");
  EXPECT_EQ(cp(s, 14, Screens::Wait, 3).substr(24, 23), "[F1]RETURN TO MAIN MENU");
  EXPECT_EQ(s.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│");

  // Asked for by the main menu: leaving the function leaves the program, MenuFunc back to 0.
  for (float function : {1.0f, 2.0f, 3.0f}) {
    Install t;
    t.common.MenuFunc = function;
    EXPECT_EQ(t.run("KV0400", "<F1>"), 0) << function;
    EXPECT_EQ(t.next(), "KV0000") << function;
    EXPECT_EQ(t.after.MenuFunc, 0) << function;
  }
  // A function the program does not have runs nothing.
  Install u;
  u.common.MenuFunc = 7;
  EXPECT_EQ(u.run("KV0400", ""), 0);
  EXPECT_EQ(u.next(), "KV0000");
  EXPECT_EQ(u.screens(), "");
  EXPECT_EQ(u.after.MenuFunc, 0);
}

TEST(KV0400Start, RunErrorIsLoggedAsAbend) {
  Install s(0);
  kvtest::fs::create_directories(s.data("KVDINVT.001"));  // the item file cannot be opened
  EXPECT_EQ(s.runItems("<Enter>"), 0);
  const std::string log = readFile(s.dir / "KVDELOG");
  EXPECT_EQ(log.substr(0, 22), "PROG KV0400    ABEND  ") << log;
  EXPECT_NE(log.find("LINE    110  DATE  12-22-2026  TIME  10:00:00\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(s.next(), "KV0000");
}

// ---- Item screen: the update ------------------------------------------------------------------

// Keys that take the update from field 1 to field n (Enter leaves a field as it is).
std::string toField(int n) {
  std::string k = "U";
  for (int i = 1; i < n; ++i) k += "<Enter>";
  return k;
}

TEST(KV0400Update, TypedValuesStoredByTheirType) {
  Install s;
  EXPECT_EQ(s.runItems(toField(1) + "beef patty<Enter><Enter>gl<Enter><Enter>w" +
                       "<Enter><Enter><Enter>12.345<Enter><F1>"),
            3);
  std::string want = put(itemRecord(1), 0, text("BEEF PATTY", 18));
  want = put(want, 77, "GL");
  want = put(want, 97, "W    ");
  want = put(want, 45, mbf(12.345f));
  EXPECT_EQ(kv::testing::hexOf(s.item(1)), kv::testing::hexOf(want));
  EXPECT_EQ(s.item(2), itemRecord(2));
  EXPECT_EQ(cp(s, 16).substr(48, 7), "  12.35");
  EXPECT_EQ(cp(s, 4).substr(47, 18), text("BEEF PATTY", 18));
  EXPECT_EQ(cp(s, 21), kCommandLine + " ");
  EXPECT_EQ(s.sounds(), "tone 700 1\n");
}

TEST(KV0400Update, WholeUpdateWithEnterKeepsEveryByte) {
  // Also a damaged record: a price too large for its mask shows its overflow mark and its
  // digits, a description with control bytes shows their glyphs; Enter keeps them.
  Install s;
  std::string damaged = put(itemRecord(1), 45, mbf(1e30f));
  damaged = put(damaged, 0,
                "\x01\x02"
                "BAD");
  writeFile(s.data("KVDINVT.001"), damaged + itemRecord(2));
  EXPECT_EQ(s.runItems(toField(21) + "<Enter>"), 3);
  EXPECT_EQ(s.item(1), damaged);
  // The price shows in full after its "%" until the next field, which keeps its place.
  EXPECT_EQ(cp(s, 16).substr(48, 17), "%100000001  11.50");
  EXPECT_EQ(s.row(4).substr(47, 9), "☺☻BAD");
  EXPECT_EQ(cp(s, 21), kCommandLine + " ");
}

TEST(KV0400Update, PostingIntervalOnlyDWOrP) {
  Install s;
  EXPECT_EQ(s.runItems(toField(6) + "x"), 3);
  expectErrorBox(s, "X", "Invalid selection");
  // Esc: the same field again; the refused letter was never stored.
  Install t;
  EXPECT_EQ(t.runItems(toField(6) + "x<Esc><F1>"), 3);
  EXPECT_EQ(t.item(1), itemRecord(1));
  Install u(0);
  EXPECT_EQ(u.runItems(toField(6) + "x<Esc>p<F1>"), 3);
  EXPECT_EQ(u.item(1), put(blankItem(), 97, "P    "));
}

TEST(KV0400Update, RefusedNumbersAndCategories) {
  static const struct {
    int field;
    const char* keys;
    const char* shown;
    const char* message;
  } cases[] = {
      {4, "12X<Enter>", "12X", "Invalid selection"},
      {10, "A<Enter>", "A", "Invalid selection"},
      {10, "1.2.3<Enter>", "1.2.3", "Invalid selection"},
      {10, "10000<Enter>", "10000", "Number too large"},
      {11, "-10000<Enter>", "-10000", "Number too large"},
      {4, "100000<Enter>", "100000", "Number too large"},
      {5, "1", "1", "Invalid selection"},
      {5, "?", "?", "Invalid selection"},
  };
  for (const auto& c : cases) {
    Install s;
    EXPECT_EQ(s.runItems(toField(c.field) + c.keys), 3) << c.keys;
    expectErrorBox(s, c.shown, c.message);
    Install t;
    EXPECT_EQ(t.runItems(toField(c.field) + c.keys + "<Esc><F1>"), 3) << c.keys;
    EXPECT_EQ(t.item(1), itemRecord(1)) << c.keys;
  }
  // After Esc the field is asked again over the value it holds.
  Install w;
  EXPECT_EQ(w.runItems(toField(10) + "12X<Enter><Esc>"), 3);
  EXPECT_EQ(cp(w, 16).substr(48, 7), "  11.00");
  expectAttrs(w, 16, 49, 7, kReverse);

  // What fits is taken: the largest price, a negative one, and no category (a blank).
  Install s;
  EXPECT_EQ(s.runItems(toField(5) + " " + "<Enter><Enter><Enter><Enter>9999.99-5<Enter><F1>"), 3);
  std::string want = put(itemRecord(1), 102, " ");
  want = put(want, 45, mbf(9999.99f));
  want = put(want, 63, mbf(-5));
  EXPECT_EQ(s.item(1), want);
  EXPECT_EQ(cp(s, 16).substr(48, 7), "9999.99");
  EXPECT_EQ(cp(s, 17).substr(48, 7), "  -5.00");
}

TEST(KV0400Update, MoveBackAndF1PartWay) {
  // Up on the first field stays there; Backspace on field 3 goes back to field 2.
  Install s;
  EXPECT_EQ(s.runItems("U<Up>"), 3);
  expectAttrs(s, 4, 48, 18, kReverse);
  Install t;
  EXPECT_EQ(t.runItems("U<Enter><Enter><Bksp>"), 3);
  expectAttrs(t, 5, 48, 2, kReverse);
  EXPECT_EQ(t.attr(6, 48), kNormal);
  EXPECT_EQ(cp(t, 21), kUpdateLine + " ");
  expectAttrs(t, 21, 1, 79, kReverse);

  // F1 in field 4 writes what was entered in fields 1 and 3, not what stands typed in field 4.
  Install u;
  EXPECT_EQ(u.runItems("Unew<Enter><Enter>ea77<F1>"), 3);
  EXPECT_EQ(u.item(1), put(put(itemRecord(1), 0, text("NEW", 18)), 77, "EA"));
  EXPECT_EQ(cp(u, 7).substr(47, 8), "   16.00");
  EXPECT_EQ(u.sounds(), "tone 700 1\n");
}

TEST(KV0400Update, VendorLookupFromAVendorCode) {
  Install s;
  EXPECT_EQ(s.runItems(toField(12) + "?"), 3);
  // The vendor list: interior rows 4-13, columns 41-70; the first vendor on the bar (row 8).
  EXPECT_EQ(cp(s, 8).substr(40, 30), text("MDC   MEADOWCREST POULTRY", 30));
  EXPECT_EQ(cp(s, 9).substr(40, 30), text("PYA   PELHAM YARDS FOODS", 30));
  EXPECT_EQ(cp(s, 10).substr(40, 30), text("BKY   SUNRISE BAKERY", 30));
  EXPECT_EQ(cp(s, 11).substr(40, 30), blanks(30));
  EXPECT_EQ(cp(s, 3).substr(39, 32), "\xC9" + std::string(30, '\xCD') + "\xBB");
  expectAttrs(s, 8, 41, 30, kReverse);
  EXPECT_EQ(cp(s, 23).substr(0, 49), blanks(49));

  // A chosen line gives its code; Esc gives the same field again.
  Install t;
  EXPECT_EQ(t.runItems(toField(12) + "?<Down><Down><Enter><F1>"), 3);
  EXPECT_EQ(t.item(1), put(itemRecord(1), 21, "BKY"));
  EXPECT_EQ(cp(t, 13).substr(58, 7), "    BKY");
  Install u;
  EXPECT_EQ(u.runItems(toField(12) + "?<Esc>"), 3);
  expectAttrs(u, 13, 63, 3, kReverse);
  EXPECT_EQ(cp(u, 13).substr(62, 3), "PYA");  // its code again, not the "?" typed
  EXPECT_EQ(cp(u, 4).substr(1, 16), "Item description");  // the list is gone

  // Without a vendor file the list holds only its empty lines: Enter chooses nothing.
  Install v;
  kvtest::fs::remove(v.data("KVDVEND"));
  EXPECT_EQ(v.runItems(toField(7) + "?<Enter>"), 3);
  expectAttrs(v, 13, 53, 3, kReverse);
  EXPECT_EQ(cp(v, 13).substr(52, 3), "MDC");
  EXPECT_EQ(v.item(1), itemRecord(1));
}

TEST(KV0400Commands, ShortItemFileShowsItsWholeRecords) {
  // A file that ends in part of a record: the whole records are the items; the next add
  // writes its record over the part.
  Install s;
  writeFile(s.data("KVDINVT.001"), itemFile(1) + itemRecord(2).substr(0, 100));
  EXPECT_EQ(s.runItems("N"), 3);
  expectPage(s, itemPage(1, "   1"));
  EXPECT_EQ(s.sounds(), "tone 100 3\n");
  Install t;
  writeFile(t.data("KVDINVT.001"), itemFile(1) + itemRecord(2).substr(0, 100));
  EXPECT_EQ(t.runItems("A<F1>"), 3);
  EXPECT_EQ(t.items(), itemFile(1) + blankItem());
}

// ---- Item commands ---------------------------------------------------------------------------

TEST(KV0400Commands, NextAndPreviousStopAtTheEndsWithTheLowTone) {
  Install s;
  EXPECT_EQ(s.runItems("NNn"), 3);
  expectPage(s, itemPage(3, "   3"));
  EXPECT_EQ(s.sounds(), "tone 100 3\n");
  Install t;
  EXPECT_EQ(t.runItems("NpP"), 3);
  expectPage(t, itemPage(1, "   1"));
  EXPECT_EQ(t.sounds(), "tone 100 3\n");
  // Other keys beep; the help key names this screen for the main menu's help.
  Install u;
  EXPECT_EQ(u.runItems("Z<F2><F1>"), 0);
  EXPECT_EQ(u.sounds(), "bell\n");
  EXPECT_EQ(u.after.HelpScreenNo, 29);
  EXPECT_EQ(u.items(), itemFile(3));
}

TEST(KV0400Commands, DeleteBlanksTheItemInPlace) {
  Install s(10);
  EXPECT_EQ(s.runItems("NNNND<Enter><Down><Enter>"), 3);
  EXPECT_EQ(s.items().size(), 10u * kItemLen);
  EXPECT_EQ(kv::testing::hexOf(s.item(5)),
            kv::testing::hexOf(blankItem(itemRecord(5).substr(344))));
  for (int k : {4, 6, 10}) EXPECT_EQ(s.item(k), itemRecord(k)) << k;
  EXPECT_EQ(s.sounds(), "bell\ntone 700 1\n");  // the blank line 1 only beeps
  EXPECT_EQ(s.row(3).substr(0, 22), "[POSITION NUMBER    5]");
  EXPECT_EQ(cp(s, 4).substr(47, 18), blanks(18));
  EXPECT_EQ(cp(s, 16).substr(48, 27), "   0.00      0.00      0.00");
  // Retain (or F1) changes nothing.
  for (const char* keys : {"D<Down><Down><Enter>", "D<F1>"}) {
    Install t;
    EXPECT_EQ(t.runItems(keys), 3) << keys;
    EXPECT_EQ(t.items(), itemFile(3)) << keys;
    EXPECT_EQ(t.sounds(), "tone 700 1\n") << keys;
  }
}

TEST(KV0400Commands, AddUpToTheLimitOf999) {
  Install s;
  EXPECT_EQ(s.runItems("Ab<Enter><F1>"), 3);
  EXPECT_EQ(s.items().size(), 4u * kItemLen);
  EXPECT_EQ(s.item(4), put(blankItem(), 0, text("B", 18)));
  EXPECT_EQ(s.row(3).substr(0, 22), "[POSITION NUMBER    4]");
  EXPECT_EQ(s.sounds(), "tone 700 1\n");
  // The new item is on the screen while it is typed.
  EXPECT_EQ(cp(s, 3, Screens::Wait, 2).substr(0, 22), "[POSITION NUMBER    4]");

  Install full(999);
  EXPECT_EQ(full.runItems("Afull<Enter><F1>"), 3);
  EXPECT_EQ(full.items().size(), 999u * kItemLen);
  EXPECT_EQ(full.item(1), put(itemRecord(1), 0, text("FULL", 18)));
  EXPECT_EQ(full.sounds(), "bell\ntone 700 1\n");
}

TEST(KV0400Commands, SearchTakesAnItemFromTheList) {
  Install s;
  EXPECT_EQ(s.runItems("S"), 3);
  // Interior rows 9-18, columns 26-55; item 1 on the bar (row 13).
  EXPECT_EQ(cp(s, 13).substr(25, 30), text("001   ITEM 1", 30));
  EXPECT_EQ(cp(s, 15).substr(25, 30), text("003   ITEM 3", 30));
  EXPECT_EQ(cp(s, 12).substr(25, 30), blanks(30));
  expectAttrs(s, 13, 26, 30, kReverse);
  EXPECT_EQ(cp(s, 23).substr(0, 49), blanks(49));

  // Esc: the item shown before, unchanged; rows 24 and 25 cleared.
  Install t;
  EXPECT_EQ(t.runItems("NS<Esc>"), 3);
  expectPage(t, itemPage(2, "   2"));
  // Enter on a line, and the running search for a text.
  Install u;
  EXPECT_EQ(u.runItems("S<Down><Down><Enter>"), 3);
  expectPage(u, itemPage(3, "   3"));
  Install v;
  EXPECT_EQ(v.runItems("S?ITEM 2<Enter><Enter>"), 3);
  expectPage(v, itemPage(2, "   2"));
}

TEST(KV0400Commands, ItemAndVendorListsShareOneStore) {
  // The item list is read once: an item added afterwards is not in it until a vendor list has
  // taken its place in between.
  Install s;
  const std::string add =
      "S<Esc>"
      "Anew<Enter><F1>";
  EXPECT_EQ(s.runItems(add + "S<PgDn>"), 3);
  EXPECT_EQ(cp(s, 13).substr(25, 30), text("003   ITEM 3", 30));  // the end of the old list
  EXPECT_EQ(s.items().size(), 4u * kItemLen);
  Install t;
  EXPECT_EQ(t.runItems(add + toField(7) + "?<Esc><F1>" + "S<PgDn>"), 3);
  EXPECT_EQ(cp(t, 13).substr(25, 30), text("004   NEW", 30));
}

// ---- Categories ------------------------------------------------------------------------------

std::string categoryFile(const std::vector<std::string>& names) {
  std::string f;
  for (const auto& n : names) f += text(n, 30);
  return f;
}

TEST(KV0400Categories, MissingFileGives26BlankRecords) {
  Install s;
  s.common.MenuFunc = 2;
  EXPECT_EQ(s.run("KV0400", ""), 3);
  Page p;
  p.at(1, 1, titleRow("Maintain Inventory Categories"));
  const std::string head = "Cat          Category name            ";
  p.at(2, 1, head + " " + head);
  const std::string top = "\xD5\xCD\xCD\xD1" + std::string(33, '\xCD') + "\xB8";
  const std::string empty = "\xB3  \xB3" + blanks(33) + "\xB3";
  const std::string bottom = "\xD4\xCD\xCD\xCF" + std::string(33, '\xCD') + "\xBE";
  p.at(3, 1, top + " " + top);
  p.at(4, 1, empty + " " + empty);
  for (int k = 1; k <= 13; ++k) {
    auto line = [](int letter) {
      return "\xB3" + std::string(1, static_cast<char>(64 + letter)) + " \xB3" + blanks(33) +
             "\xB3";
    };
    p.at(k + 4, 1, line(k) + " " + line(k + 13));
  }
  p.at(18, 1, bottom + " " + bottom);
  p.at(22, 1, titleRow("Press [F1] to exit when update is completed"));
  expectPage(s, p);
  expectScreen(s.finalScreen(), "golden/kv0400_categories");
  expectAttrs(s, 22, 1, 79, kReverse);
  expectAttrs(s, 1, 1, 79, kReverse);
  expectAttrs(s, 5, 6, 30, kReverse);  // the name of A
  EXPECT_EQ(s.attr(5, 36), kNormal);
  EXPECT_EQ(s.file("KVD410"), std::string(780, ' '));
}

TEST(KV0400Categories, NamesTypedWrapAroundAndAreAllWrittenAtF1) {
  // Up on A goes to Z; after Z comes A again; a name in lower case is stored in upper case;
  // F1 on a later field keeps every typed name.
  Install s;
  writeFile(s.data("KVD410"), categoryFile({"POULTRY", "old b"}));
  s.common.MenuFunc = 3;
  std::string keys = "<Up>zed<Enter>";  // Z, then A
  keys += "<Enter>dairy<Enter>";        // A kept, B typed
  for (int c = 3; c <= 26; ++c) keys += "<Enter>";
  keys += "again<Enter><F1>";  // A again, then F1 on B
  EXPECT_EQ(s.run("KV0400", keys), 0);
  std::vector<std::string> names(26);
  names[0] = "AGAIN";
  names[1] = "DAIRY";
  names[25] = "ZED";
  EXPECT_EQ(s.file("KVD410"), categoryFile(names));
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.MenuFunc, 0);

  // The screen shows the stored names; the field of Z is at row 17, column 45.
  Install t;
  writeFile(t.data("KVD410"), categoryFile({"POULTRY", "old b"}));
  t.common.MenuFunc = 2;
  EXPECT_EQ(t.run("KV0400", "<Up>"), 3);
  EXPECT_EQ(cp(t, 5).substr(0, 38),
            "\xB3"
            "A \xB3 " +
                text("POULTRY", 30) + "  \xB3");
  EXPECT_EQ(cp(t, 6).substr(0, 38),
            "\xB3"
            "B \xB3 " +
                text("old b", 30) + "  \xB3");
  expectAttrs(t, 17, 45, 30, kReverse);
  EXPECT_EQ(t.attr(5, 6), kNormal);
}

TEST(KV0400Categories, WhichFilesAreMadeNew) {
  static const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"", std::string(780, ' ')},
      {text("ONE", 30), std::string(780, ' ')},  // one record: made new
      {text("ONE", 30) + text("TWO", 20), text("ONE", 30) + text("TWO", 30) + blanks(720)},
      {categoryFile(std::vector<std::string>(27, "N")),
       categoryFile(std::vector<std::string>(27, "N"))},
  };
  for (const auto& c : cases) {
    Install s;
    writeFile(s.data("KVD410"), c.before);
    s.common.MenuFunc = 2;
    EXPECT_EQ(s.run("KV0400", "<F1>"), 0);
    EXPECT_EQ(s.file("KVD410"), c.after) << c.before.size();
  }
}

// ---- Reset -----------------------------------------------------------------------------------

// An item after the reset, from the file's rule: fields 28-85, on order and order quantity 0,
// the last-ordered unit two zero bytes, the eleven counts not taken, field 34 kept.
std::string resetItem(int k) {
  const std::string before = itemRecord(k);
  std::string r = put(before, 112, std::string(232, '\0'));
  r = put(r, 136, before.substr(136, 4));
  r = put(r, 83, std::string(8, '\0'));
  r = put(r, 95, std::string(2, '\0'));
  for (int off : {140, 144, 176, 180, 212, 216, 248, 252, 284, 288, 320}) r = put(r, off, kMissing);
  return r;
}

TEST(KV0400Reset, WarningAndMenu) {
  Install s;
  s.common.MenuFunc = 4;
  EXPECT_EQ(s.run("KV0400", "<Enter>"), 3);
  Page p;
  p.at(1, 1, titleRow("Reset Inventory for store #001"));
  p.at(2, 1, "  This function will reset all transfers in, transfers out, raw waste,");
  p.at(3, 1, "finished waste, theoretical usage, on order counts, posting values and");
  p.at(4, 1, "all beginning and ending Inventory counts.");
  p.at(5, 1, "  Once this function has been executed the information listed above");
  p.at(6, 1, "cannot be recovered.");
  // Style 5 on a line 1 of one character: interior rows 8-10 from column 40, 19 wide.
  p.at(7, 39, "\xC9" + std::string(19, '\xCD') + "\xBB");
  p.at(8, 39, "\xBA" + blanks(19) + "\xBA");
  p.at(9, 39, "\xBA  Reset Inventory  \xBA");
  p.at(10, 39, "\xBA Exit to Main Menu \xBA");
  p.at(11, 39, "\xC8" + std::string(19, '\xCD') + "\xBC");
  // The fixture's items have beginning counts (a closed count): the reset warns of them.
  p.at(14, 1, "  Warning: counts have been closed. The reset also clears the beginning counts");
  p.at(15, 1, "  of the open count period: the order then finds no stock until the next count.");
  expectPage(s, p);
  expectScreen(s.finalScreen(), "golden/kv0400_reset");
  expectAttrs(s, 14, 1, 78, kBright);
  EXPECT_EQ(s.sounds(), "bell\n");  // the blank line 1 only beeps
  expectAttrs(s, 8, 40, 19, kReverse);
  expectAttrs(s, 1, 1, 79, kReverse);

  {
    // Items whose counts have never been closed: no warning.
    Install fresh(0);
    writeFile(fresh.data("KVDINVT.001"), blankItem() + blankItem());
    fresh.common.MenuFunc = 4;
    EXPECT_EQ(fresh.run("KV0400", "<Enter>"), 3);
    EXPECT_EQ(fresh.row(14), blanks(80));
  }
  for (const char* keys : {"<Up><Enter>", "<F1>"}) {
    Install t;
    t.common.MenuFunc = 4;
    EXPECT_EQ(t.run("KV0400", keys), 0) << keys;
    EXPECT_EQ(t.items(), itemFile(3)) << keys;
    EXPECT_EQ(t.next(), "KV0000") << keys;
    EXPECT_EQ(t.after.MenuFunc, 99) << keys;
  }
}

TEST(KV0400Reset, ClearsTheCycleAndKeepsTheItems) {
  Install s(4);
  s.common.MenuFunc = 4;
  EXPECT_EQ(s.run("KV0400", "<Down><Enter>"), 0);
  ASSERT_EQ(s.items().size(), 4u * kItemLen);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(kv::testing::hexOf(s.item(k)), kv::testing::hexOf(resetItem(k))) << k;
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.after.MenuFunc, 99);
  EXPECT_EQ(s.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│");
  EXPECT_EQ(cp(s, 24).substr(0, 39), "Resetting Inventory. Please stand by...");
  expectAttrs(s, 24, 1, 39, 0x9F);  // bright blinking: colour 31 on 1
  // A missing item file: the one blank item the start makes, reset unchanged.
  Install t(0);
  t.common.MenuFunc = 4;
  EXPECT_EQ(t.run("KV0400", "<Down><Enter>"), 0);
  EXPECT_EQ(t.items(), blankItem());
}

// Stopped at the first write that takes a file past each limit in turn (a full disk: the write
// fails with error 61), the reset leaves every item as it was or every item reset, once the next
// program has started.
TEST(KV0400Reset, AResetStoppedByAFullDiskLeavesEveryItemOldOrEveryItemReset) {
  const std::map<std::string, std::string> quiet = {
      {"KV_SCREEN", ""}, {"KV_ATTR", ""}, {"KV_SCREENS", ""}};
  const std::string before = itemFile(40);
  Install clean(40);
  clean.common.MenuFunc = 4;
  ASSERT_EQ(clean.run("KV0400", "<Down><Enter>", quiet), 0);
  const std::string after = clean.items();
  ASSERT_NE(after, before);

  int stopped = 0, old = 0;
  for (rlim_t limit = 0; limit <= after.size() + 256; limit += after.size() / 8) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    Install s(40);
    s.common.MenuFunc = 4;
    s.inChild = [limit] {
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      signal(SIGXFSZ, SIG_DFL);
    };
    EXPECT_LT(s.run("KV0400", "<Down><Enter>", quiet), 128);
    stopped += s.items() != after;
    s.inChild = nullptr;
    s.run("KV0400", "<Down><Down><Enter>", quiet);  // started again, then "Exit to Main Menu"
    EXPECT_TRUE(s.items() == before || s.items() == after);
    old += s.items() == before;
  }
  EXPECT_GT(stopped, 3);
  EXPECT_GT(old, 3);
}

}  // namespace
}  // namespace kvtest
