// The program frame end to end: a small probe program started as the main menu would start it.
#include <gtest/gtest.h>

#include "tests/scenario.h"

namespace kvtest {
namespace {

TEST(Frame, PaintsThroughTheScriptBackendAndHandsOver) {
  Scenario s;
  ASSERT_EQ(s.run("kvframe_probe", "<Enter>"), 0);
  EXPECT_EQ(s.next(), "kv0261");
  EXPECT_EQ(s.after.ProgRev, "1.0:000");
  std::string title = std::string(34, ' ') + "FRAME PROBE" + std::string(34, ' ');
  EXPECT_EQ(s.row(1), title + " ");
  EXPECT_EQ(s.attr(1, 1), 0x70);
  EXPECT_EQ(s.attr(1, 80), 0x17);
  EXPECT_EQ(s.row(11).substr(0, 8), std::string(8, ' '));
  EXPECT_EQ(s.row(11).substr(8, 3 * 3), "╔══");  // UTF-8 glyphs of codes 201, 205
  EXPECT_EQ(s.attr(11, 9), 0x70);
  EXPECT_EQ(s.attr(12, 10), 0x17);
  EXPECT_NE(s.screens().find("=== wait 1 ===\n"), std::string::npos);
}

TEST(Frame, StandardExitShowsTheWaitMarkAndGoesToTheMainMenu) {
  Scenario s;
  ASSERT_EQ(s.run("kvframe_probe", "<F1>"), 0);
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.row(25).substr(0, std::string("│◄-WAIT-►│").size()), "│◄-WAIT-►│");
  EXPECT_EQ(s.attr(25, 1), 0x1F);  // ColorFg + 8 on ColorBg
  EXPECT_EQ(s.attr(25, 2), 0x9F);  // ColorFg + 24: bright and blinking
  EXPECT_EQ(s.attr(25, 9), 0x9F);
  EXPECT_EQ(s.attr(25, 10), 0x1F);
}

TEST(Frame, StartUpSequence) {
  static const struct {
    const char* entryCode;
    float menuStarted;
    const char* next;
  } cases[] = {
      {"99", 2, "KV0VP"},  // the hand-over to KV0VP comes before the MenuStarted test
      {"99", 0, "KV0VP"},
      {"", 0, ""},  // not started from the main menu: cleared screen, no hand-over
      {"01", 1, ""},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.EntryCode = c.entryCode;
    s.common.MenuStarted = c.menuStarted;
    EXPECT_EQ(s.run("kvframe_probe", ""), 0) << c.entryCode << " " << c.menuStarted;
    EXPECT_EQ(s.next(), c.next) << c.entryCode << " " << c.menuStarted;
    if (std::string(c.next).empty()) {
      EXPECT_EQ(s.row(1), std::string(80, ' '));
    }
  }
}

TEST(Frame, OutsideFieldsPassThroughAHandOverByteForByte) {
  Scenario s;
  s.run("kvframe_probe", "<Enter>");  // the block as the probe writes it
  std::string block = readFile(s.dir / "COMMON.BLK");
  block.insert(block.find("MenuFunc="), "HelpTopic=\\x01\\xFFmenu\n");
  block += "MenuTrail=1;2;3\n";
  writeFile(s.dir / "COMMON.BLK", block);
  writeFile(s.dir / "keys.txt", "<Enter>");
  EXPECT_EQ(s.runPrepared("kvframe_probe"), 0);
  EXPECT_EQ(s.next(), "kv0261");
  EXPECT_EQ(readFile(s.dir / "COMMON.BLK"), block);
}

TEST(Frame, ScriptEndAtAKeyWaitGivesStatus3AfterTheScreenFiles) {
  Scenario s;
  EXPECT_EQ(s.run("kvframe_probe", "x"), 3);  // "x" is passed over, then the script ends
  EXPECT_EQ(s.next(), "");
  EXPECT_NE(s.row(1).find("FRAME PROBE"), std::string::npos);
  EXPECT_EQ(s.attr(1, 1), 0x70);
  EXPECT_NE(s.screens().find("=== wait 2 ==="), std::string::npos);
}

TEST(Frame, CorruptCommonBlockStopsTheProgram) {
  Scenario s;
  writeFile(s.dir / "COMMON.BLK", "EntryCode=\nMenuStarted\n");
  writeFile(s.dir / "keys.txt", "");
  EXPECT_EQ(s.runPrepared("kvframe_probe"), 1);
  EXPECT_NE(s.stderrText().find("line 2"), std::string::npos) << s.stderrText();
}

TEST(Frame, HandOverExecsTheNextProgramFoundCaseInsensitively) {
  // Without KV_NEXT the frame starts ProgPath + name. The probe hands over to "kv0261"; a
  // ProgPath holding only "KV0261" (a copy of the probe), written DOS-style, must find it.
  Scenario s;
  fs::create_directories(s.dir / "bin");
  fs::copy_file(std::string(KV_BIN_DIR) + "/kvframe_probe", s.dir / "bin" / "KV0261");
  s.common.ProgPath = (s.dir / "bin").string() + "\\";
  // Enter in the first probe hands over to the second, whose F1 goes to KV0000 (not installed
  // here): the second probe's standard exit finds no main menu and ends with status 1.
  EXPECT_EQ(s.run("kvframe_probe", "<Enter><F1>", {{"KV_NEXT", ""}}), 1);
  // The second program goes on with the same key script: its first wait is the chain's second.
  EXPECT_NE(s.screens().find("=== wait 2 ==="), std::string::npos);
  EXPECT_NE(s.stderrText().find("KV0000 is not installed"), std::string::npos);
}

// A kill in the middle of a whole-file write leaves its temporary beside the file; nothing will
// ever rename it into place. The next session's first program removes them, and only them.
TEST(Frame, TheStartOfASessionRemovesTheTemporariesAKillLeft) {
  Scenario s;
  const char* leftovers[] = {"data/.Transfer.001.tmpAb12Cd", "acct/.GLW000.tmpXy98Zq",
                             ".COMMON.BLK.tmp0aZ9bY"};
  const char* kept[] = {"data/Transfer.001", "data/.notes.tmp", "data/.Transfer.001.tmpAb12",
                        "data/.KVDWEEK.001.kvsave.1", "acct/tmpAb12Cd"};
  for (const char* f : leftovers) writeFile(s.dir / f, "half a file");
  for (const char* f : kept) writeFile(s.dir / f, "kept");
  ASSERT_EQ(s.run("kvframe_probe", "<F1>"), 0);
  for (const char* f : leftovers) EXPECT_FALSE(fs::exists(s.dir / f)) << f;
  for (const char* f : kept) EXPECT_EQ(readFile(s.dir / f), "kept") << f;
}

}  // namespace
}  // namespace kvtest
