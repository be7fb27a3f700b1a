/*
 * Checks the key script parser, the text and attribute dumps of a screen, and the script backend
 * that joins them. The parser and dump tests call plain functions on hand-made input. The backend
 * tests build a terminal from a parsed script, drive it with pictures marked by one character, and
 * read back the files named by the environment. The fixture must set that environment before a
 * terminal is constructed, and the last test passes it on from one terminal to the next.
 */
#include "common/terminal/script_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Makes keys readable in failure messages: a byte outside printable ASCII becomes a backslash, its
// decimal code and a space, so the F1 key (0, 59) prints as "\0 ;".
std::string shown(const std::string& key) {
  std::string out;
  // Unsigned, so that a byte such as 0xAB prints as 171 and not as a negative number.
  for (unsigned char c : key) {
    if (c < 0x20 || c >= 0x7F) {
      out += "\\" + std::to_string(c) + " ";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(KeyScript, TokensNamedKeysAndTypedAhead) {
  static const struct {
    const char* script;
    // Keys that begin with code 0 are built with an explicit length of 2; from a plain literal the
    // string would end at the zero and be empty.
    std::vector<ScriptKey> keys;
  } cases[] = {
      {"<F1><F2>", {{std::string("\0;", 2)}, {std::string("\0<", 2)}}},
      {"<Up><Down><Left><Right>",
       {{std::string("\0H", 2)},
        {std::string("\0P", 2)},
        {std::string("\0K", 2)},
        {std::string("\0M", 2)}}},
      {"<PgUp><PgDn>", {{std::string("\0I", 2)}, {std::string("\0Q", 2)}}},
      {"<Enter><Esc><Bksp>", {{"\r"}, {"\x1b"}, {"\b"}}},
      {"1<Enter>", {{"1"}, {"\r"}}},
      {"<<", {{"<"}}},
      {"<<F1>", {{"<"}, {"F"}, {"1"}, {">"}}},  // "<<" first: a literal "<", then letters
      {"<X>", {{"<"}, {"X"}, {">"}}},           // not a key name: typed as it stands
      {"<", {{"<"}}},
      {"a\nb\r\nc", {{"a"}, {"b"}, {"c"}}},  // line ends are layout only
      {"~<F1>x", {{std::string("\0;", 2), true}, {"x"}}},
      {"~a~~b", {{"a", true}, {"b", true}}},
      {"~\n<Esc>", {{"\x1b", true}}},
      {" ?", {{" "}, {"?"}}},
      {"\xC2\xBD\xE2\x96\xBA", {{"\xAB"}, {"\x10"}}},  // UTF-8 "½►" as code page 437 bytes
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::deque<ScriptKey> got = parseKeyScript(c.script);
    // Stops here on a count mismatch, because the loop below indexes both lists by the same `i`.
    ASSERT_EQ(got.size(), c.keys.size()) << shown(c.script);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, c.keys[i].key) << shown(c.script) << " key " << i;
      EXPECT_EQ(got[i].typedAhead, c.keys[i].typedAhead) << shown(c.script) << " key " << i;
    }
  }
}

TEST(ScreenFiles, TwentyFiveLinesOfCellsAndAttributes) {
  ScreenImage image;
  for (auto& row : image.cells) row.fill(Cell{' ', 0x17});
  image.cells[0][0] = Cell{0, 0x70};    // code 0 shows as a blank
  image.cells[0][1] = Cell{201, 0x9F};  // ╔
  image.cells[0][79] = Cell{'A', 0x0F};
  image.cells[24][0] = Cell{0x11, 0x17};  // ◄
  image.cells[24][79] = Cell{0xFF, 0xF0};

  const std::vector<std::string> text = [&] {
    std::vector<std::string> lines;
    std::string all = screenText(image);
    size_t start = 0;
    // Splits at line ends rather than by width: the text is UTF-8, so row 0 is 80 cells but 82
    // bytes, its "╔" taking three.
    for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(all.substr(start, nl - start));
    EXPECT_EQ(start, all.size());  // every line ends in "\n", nothing after the last
    return lines;
  }();
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[0], " ╔" + std::string(77, ' ') + "A");
  for (int r = 1; r < 24; ++r) EXPECT_EQ(text[r], std::string(80, ' ')) << r;
  EXPECT_EQ(text[24], "◄" + std::string(78, ' ') + "\u00A0");

  const std::string attrs = attrText(image);
  std::string row1 = "709F" + std::string();
  // Columns 0 and 1 are already in the string and 79 follows, so 77 untouched cells remain: 2 + 77
  // + 1 = 80.
  for (int c = 3; c <= 79; ++c) row1 += "17";
  row1 += "0F\n";
  EXPECT_EQ(attrs.substr(0, 161), row1);
  // Two hex digits per cell and a line end make 80 x 2 + 1 = 161 bytes per row.
  ASSERT_EQ(attrs.size(), 25u * 161);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(attrs[r * 161 + 160], '\n') << r;
  // Offset 156 within the row is column 78 (156 / 2), so these five bytes are the last two cells
  // and the line end.
  EXPECT_EQ(attrs.substr(24 * 161 + 156, 5), "17F0\n");
}

// The script backend with every output file of the run-time contract set.
class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun()
      : screen_("KV_SCREEN", dir.file("screen.txt")),
        attr_("KV_ATTR", dir.file("attr.txt")),
        screens_("KV_SCREENS", dir.file("screens.txt")),
        sounds_("KV_SOUNDS", dir.file("sounds.txt")),
        keysDone_("KV_KEYS_DONE", std::nullopt),
        waitsDone_("KV_WAITS_DONE", std::nullopt) {}

  // Only the top-left cell differs from a default picture, so the first byte of a screen file
  // tells which call wrote it.
  static ScreenImage pictureWith(char c) {
    ScreenImage image;
    image.cells[0][0].ch = static_cast<uint8_t>(c);
    return image;
  }

  // Must stay declared before the variables: members are initialised in this order, and their
  // initialisers call `dir.file`.
  TempDir dir;
  ScopedEnv screen_, attr_, screens_, sounds_, keysDone_, waitsDone_;
};

TEST_F(ScriptRun, KeyWaitsPausesAndSoundsAreWritten) {
  ScriptTerminal t(parseKeyScript("a~b<Enter>"));
  EXPECT_EQ(t.pollKey(pictureWith('0')), "");  // "a" is not typed ahead: a poll sees nothing
  EXPECT_EQ(t.waitKey(pictureWith('1')), "a");
  EXPECT_EQ(dir.get("screen.txt").substr(0, 1), "1");
  EXPECT_EQ(dir.get("attr.txt").substr(0, 2), "07");
  t.pause(pictureWith('2'), 5);
  EXPECT_EQ(dir.get("screen.txt").substr(0, 1), "1");  // a pause only adds to the screens log
  EXPECT_EQ(t.pollKey(pictureWith('3')), "b");         // typed ahead: seen without a wait
  // Enter is next and has no "~", so this poll leaves it for the wait below.
  EXPECT_EQ(t.pollKey(pictureWith('3')), "");
  t.tone(800, 3);
  t.bell();
  t.tone(1200, 0.5);
  EXPECT_EQ(t.waitKey(pictureWith('4')), "\r");
  EXPECT_THROW(t.waitKey(pictureWith('5')), KeyScriptExhausted);

  // The screen as it stood at the wait that found the script used up is written first.
  EXPECT_EQ(dir.get("screen.txt").substr(0, 1), "5");
  const std::string blank79(79, ' '), blankRows = [] {
    std::string rows;
    for (int r = 2; r <= 25; ++r) rows += std::string(80, ' ') + "\n";
    return rows;
  }();
  // The pause with picture 2 is numbered as a wait, while the polls with 0 and 3 leave no entry,
  // even the one that returned "b".
  EXPECT_EQ(dir.get("screens.txt"), "=== wait 1 ===\n1" + blank79 + "\n" + blankRows +
                                        "=== wait 2 ===\n2" + blank79 + "\n" + blankRows +
                                        "=== wait 3 ===\n4" + blank79 + "\n" + blankRows +
                                        "=== wait 4 ===\n5" + blank79 + "\n" + blankRows);
  EXPECT_EQ(dir.get("sounds.txt"), "tone 800 3\nbell\ntone 1200 0.5\n");
}

TEST_F(ScriptRun, TheNextProgramGoesOnWithTheSameScript) {
  {
    ScriptTerminal first(parseKeyScript("ab<F1>c"));
    EXPECT_EQ(first.waitKey(pictureWith('1')), "a");
    EXPECT_EQ(first.waitKey(pictureWith('2')), "b");
    first.release(pictureWith('E'));  // a hand-over: the final screen, nothing added to the log
    EXPECT_EQ(dir.get("screen.txt").substr(0, 1), "E");
  }
  // Gets the whole script again, not the rest of it; "a" and "b" were taken by the first terminal,
  // so F1 comes next.
  ScriptTerminal second(parseKeyScript("ab<F1>c"));
  EXPECT_EQ(second.waitKey(pictureWith('3')), std::string("\0;", 2));
  EXPECT_EQ(second.waitKey(pictureWith('4')), "c");
  const std::string log = dir.get("screens.txt");
  EXPECT_NE(log.find("=== wait 3 ===\n3"), std::string::npos);
  EXPECT_NE(log.find("=== wait 4 ===\n4"), std::string::npos);
  // Had the hand-over been counted as a wait, the second terminal's waits would be numbered 4 and
  // 5.
  EXPECT_EQ(log.find("=== wait 5"), std::string::npos);
}

}  // namespace
}  // namespace kv
