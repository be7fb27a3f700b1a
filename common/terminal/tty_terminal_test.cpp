/*
 * Checks the tty backend's colour, key and size rules as plain functions: no test starts curses.
 * Most tests walk a table of inputs and expected results, and one sweeps all 256 attribute bytes
 * to tie cellStyle(), pairsUsed() and pairColors() to each other. The expectations depend on one
 * another: the pair limits in the depth table leave room for the pair numbers that the style tests
 * expect.
 */
#include "common/terminal/tty_terminal.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/terminal/terminal.h"

// Only for the key code numbers; the function forms keep curses' macros out of the test.
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace kv::tty {
namespace {

std::string hex(const std::string& s) {
  std::ostringstream out;
  // The unsigned char keeps bytes from 0x80 up from turning into negative numbers, so "\0\x85"
  // prints as "0 85 ", with its NUL visible in a failure message.
  for (unsigned char c : s) out << std::hex << static_cast<int>(c) << ' ';
  return out.str();
}

// The expected table swaps bits 0 and 2 of the number and keeps bit 3: blue 1 becomes 4, brown 6
// becomes 3, bright red 12 becomes 9.
TEST(TtyColors, PcColoursMapToCursesColours) {
  // black blue green cyan red magenta brown white, then the bright ones
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(cursesColor(pc), expected[pc]) << "PC colour " << pc;
}

// Pair 0 is the terminal's own, so 8 x 8 combinations need 65 pairs and 16 x 8 need 129. With
// exactly 64, white on black has to go to pair 0, which is EightShared.
TEST(TtyColors, DepthFollowsTheTerminalsColoursAndPairs) {
  const struct {
    bool hasColors;
    int colors;
    int pairs;
    ColorDepth depth;
  } cases[] = {
      {false, 256, 65536, ColorDepth::Mono},   {true, 0, 0, ColorDepth::Mono},
      {true, 8, 32, ColorDepth::Mono},         {true, 8, 64, ColorDepth::EightShared},
      {true, 16, 64, ColorDepth::EightShared}, {true, 8, 256, ColorDepth::Eight},
      {true, 16, 128, ColorDepth::Eight},  // pair 0 is not ours: 128 pairs are one short
      {true, 16, 129, ColorDepth::Sixteen},    {true, 256, 65536, ColorDepth::Sixteen},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colorDepth(c.hasColors, c.colors, c.pairs), c.depth)
        << c.hasColors << " " << c.colors << " colours " << c.pairs << " pairs";
}

// With pairs of our own the number is background x colours + foreground + 1: 0x4E at Sixteen is 4
// x 16 + 14 + 1 = 79, and 0x17 at Eight is 1 x 8 + 7 + 1 = 16. EightShared gives no number to
// white on black, so later pairs move down by one: 0x10 is 8, not 9.
TEST(TtyColors, CellStylesOfTypicalAttributes) {
  const struct {
    uint8_t attr;
    ColorDepth depth;
    CellStyle style;
  } cases[] = {
      // normal 7 on 1, reverse 0 on 7, bright blinking 15 on 1 (the wait mark), 14 on 4
      {0x17, ColorDepth::Sixteen, {24, false, false, false}},
      {0x70, ColorDepth::Sixteen, {113, false, false, false}},
      {0x9F, ColorDepth::Sixteen, {32, false, true, false}},
      {0x4E, ColorDepth::Sixteen, {79, false, false, false}},
      {0x17, ColorDepth::Eight, {16, false, false, false}},
      {0x9F, ColorDepth::Eight, {16, true, true, false}},
      {0x07, ColorDepth::EightShared, {0, false, false, false}},
      {0x0F, ColorDepth::EightShared, {0, true, false, false}},
      {0x06, ColorDepth::EightShared, {7, false, false, false}},
      {0x10, ColorDepth::EightShared, {8, false, false, false}},
      {0x17, ColorDepth::Mono, {0, false, false, false}},
      {0x70, ColorDepth::Mono, {0, false, false, true}},
      {0x9F, ColorDepth::Mono, {0, true, true, false}},
  };
  for (const auto& c : cases) {
    CellStyle s = cellStyle(c.attr, c.depth);
    // int() makes the attribute print as a number instead of a character, and std::dec ends the
    // hex mode, which would otherwise stay on for the pair.
    EXPECT_EQ(s, c.style) << "attr " << std::hex << int(c.attr) << " depth " << int(c.depth)
                          << ": pair " << std::dec << s.pair << " bold " << s.bold << " blink "
                          << s.blink << " reverse " << s.reverse;
  }
}

// Every attribute byte gets a pair whose colours are its own, and different colour
// combinations never share a pair.
TEST(TtyColors, EveryAttributeDrawsInItsOwnColours) {
  // Mono is left out because it shows a light background by reverse video, which the loop forbids.
  for (ColorDepth depth : {ColorDepth::Sixteen, ColorDepth::Eight, ColorDepth::EightShared}) {
    // Indexed by pair number, 0 to 128, the highest that Sixteen needs.
    std::set<std::pair<int, int>> combinationOfPair[129];
    for (int attr = 0; attr < 256; ++attr) {
      int fg = attr & 15;
      int bg = (attr >> 4) & 7;
      CellStyle s = cellStyle(static_cast<uint8_t>(attr), depth);
      SCOPED_TRACE("depth " + std::to_string(int(depth)) + " attr " + std::to_string(attr));
      EXPECT_EQ(s.blink, (attr & 0x80) != 0);
      EXPECT_FALSE(s.reverse);
      bool sixteen = depth == ColorDepth::Sixteen;
      EXPECT_EQ(s.bold, !sixteen && fg >= 8);
      // At the 8-colour depths a bright foreground shares the pair of its dark twin and differs by
      // bold alone, so 0x17 and 0x1F both count as {7, 1}.
      int shownFg = sixteen ? fg : fg & 7;
      if (depth == ColorDepth::EightShared && shownFg == 7 && bg == 0) {
        EXPECT_EQ(s.pair, 0);  // the terminal's own default colours
        continue;
      }
      // These two stop the test rather than let a bad pair number index outside the array below.
      ASSERT_GE(s.pair, 1);
      ASSERT_LE(s.pair, pairsUsed(depth));
      EXPECT_EQ(pairColors(s.pair, depth), std::make_pair(cursesColor(shownFg), cursesColor(bg)));
      combinationOfPair[s.pair].insert({shownFg, bg});
      // A second combination landing on the same pair makes the set grow to 2; blinking or bold
      // variants insert the same element again.
      EXPECT_EQ(combinationOfPair[s.pair].size(), 1u);
    }
  }
}

// Strings for extended keys start with a NUL byte, so the table gives their length of 2; without
// it they would end up empty.
TEST(TtyKeys, CursesKeyCodesBecomeKeyStrings) {
  const struct {
    unsigned code;
    std::string key;
  } cases[] = {
      {static_cast<unsigned>(KEY_F(1)), kv::keys::F1},
      {static_cast<unsigned>(KEY_F(2)), kv::keys::F2},
      {static_cast<unsigned>(KEY_F(3)), std::string("\0=", 2)},
      {static_cast<unsigned>(KEY_F(10)), std::string("\0D", 2)},
      {static_cast<unsigned>(KEY_F(11)), std::string("\0\x85", 2)},
      {static_cast<unsigned>(KEY_F(12)), std::string("\0\x86", 2)},
      {KEY_UP, kv::keys::Up},
      {KEY_DOWN, kv::keys::Down},
      {KEY_LEFT, kv::keys::Left},
      {KEY_RIGHT, kv::keys::Right},
      {KEY_PPAGE, kv::keys::PgUp},
      {KEY_NPAGE, kv::keys::PgDn},
      {KEY_HOME, kv::keys::Home},
      {KEY_FIND, kv::keys::Home},
      {KEY_A1, kv::keys::Home},
      {KEY_END, kv::keys::End},
      {KEY_SELECT, kv::keys::End},
      {KEY_C1, kv::keys::End},
      {KEY_A3, kv::keys::PgUp},
      {KEY_C3, kv::keys::PgDn},
      {KEY_IC, std::string("\0R", 2)},
      {KEY_DC, std::string("\0S", 2)},
      {KEY_BACKSPACE, kv::keys::Backspace},
      {KEY_ENTER, kv::keys::Enter},
      {KEY_MOUSE, ""},
      {static_cast<unsigned>(KEY_F(13)), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hex(keyString(c.code, true)), hex(c.key)) << "key code " << c.code;
}

// The `false` matters, as one number can be both a key code and a character. Both line ends give
// Enter, 127 and 8 both give backspace, and NUL, a surrogate and a number past 0x10FFFF give
// nothing.
TEST(TtyKeys, CharactersBecomeKeyStrings) {
  const struct {
    unsigned code;
    std::string key;
  } cases[] = {
      {'\r', "\r"},     {'\n', "\r"}, {127, "\b"},    {8, "\b"},  {27, "\x1b"},
      {'\t', "\t"},     {'a', "a"},   {'~', "~"},     {' ', " "}, {0xE9, "\x82"},  // é
      {0xC7, "\x80"},                                                              // Ç
      {0x2591, "\xB0"},                                                            // light shade
      {0x20AC, "?"},  // no euro sign on the PC
      {0, ""},          {0xD800, ""}, {0x110000, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hex(keyString(c.code, false)), hex(c.key)) << "character " << c.code;
}

TEST(TtySize, SmallTerminalsAreNamedInTheMessage) {
  EXPECT_EQ(sizeProblem(70, 20),
            "This terminal is 70 x 20; the back office needs at least 80 columns and 25 rows.");
  EXPECT_EQ(sizeProblem(79, 25),
            "This terminal is 79 x 25; the back office needs at least 80 columns and 25 rows.");
  // One row short is refused although the width fits; 80 x 25 itself is the smallest size
  // accepted.
  EXPECT_NE(sizeProblem(80, 24), "");
  EXPECT_EQ(sizeProblem(80, 25), "");
  EXPECT_EQ(sizeProblem(200, 60), "");
}

}  // namespace
}  // namespace kv::tty
