#include "common/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace {

TEST(Glyphs, TheSuitesCharacters) {
  static const struct {
    uint8_t code;
    const char* glyph;
  } cases[] = {
      {0x00, " "}, {0x10, "►"}, {0x11, "◄"}, {0x18, "↑"},      {0x19, "↓"}, {0x1A, "→"},
      {0x1B, "←"}, {' ', " "},  {'A', "A"},  {'\\', "\\"},     {'~', "~"},  {0x7F, "⌂"},
      {179, "│"},  {180, "┤"},  {186, "║"},  {187, "╗"},       {188, "╝"},  {191, "┐"},
      {192, "└"},  {195, "├"},  {196, "─"},  {197, "┼"},       {200, "╚"},  {201, "╔"},
      {205, "═"},  {217, "┘"},  {218, "┌"},  {219, "█"},       {0x9C, "£"}, {0xAB, "½"},
      {0xE6, "µ"}, {0xF8, "°"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_STREQ(glyphUtf8(c.code), c.glyph) << int(c.code);
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(Glyphs, EveryCodeHasItsOwnGlyphAndConvertsBack) {
  std::set<std::string> seen;
  for (int code = 1; code < 256; ++code) {
    const std::string glyph = glyphUtf8(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << code << " used twice";
    EXPECT_EQ(utf8ToCp437(glyph), std::string(1, static_cast<char>(code))) << code;
  }
  EXPECT_EQ(utf8ToCp437("€x"), "?x");  // not in the table
}

// The code whose glyph is exactly `ch`, by going through the whole table; 0 when none is.
int codeByScan(std::string_view ch) {
  for (int code = 1; code < 256; ++code)
    if (ch == glyphUtf8(static_cast<uint8_t>(code))) return code;
  return 0;
}

TEST(Glyphs, EveryCodeTripsBothWaysThroughBothConversions) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  const std::string utf8 = cp437ToUtf8(all);
  EXPECT_EQ(utf8ToCp437(utf8), all);
  std::string out, bad;
  ASSERT_TRUE(utf8ToCp437Exactly(utf8, &out, &bad)) << bad;
  EXPECT_EQ(out, all);
  // Code 0 shows as a blank and comes back as one.
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(std::string(1, '\0'))), " ");
}

// Near misses of every glyph: each continuation byte changed to every other one, the sequence
// cut short at the end of the text and before an ASCII letter. Both conversions find exactly
// the code a scan of the whole table finds, and no other.
TEST(Glyphs, NearMissesOfEveryGlyphConvertAsAScanOfTheTableDoes) {
  std::vector<std::string> texts;
  for (int code = 1; code < 256; ++code) {
    const std::string glyph = glyphUtf8(static_cast<uint8_t>(code));
    if (glyph.size() < 2) continue;
    for (size_t k = 1; k < glyph.size(); ++k) {
      for (int b = 0x80; b <= 0xBF; ++b) {
        std::string near = glyph;
        near[k] = static_cast<char>(b);
        texts.push_back(near);
      }
      texts.push_back(glyph.substr(0, k));
      texts.push_back(glyph.substr(0, k) + "x");
    }
  }
  for (const std::string& text : texts) {
    // The expected result, from the first character's sequence length and a scan.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const size_t len = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    const std::string ch = text.substr(0, len);
    const int code = codeByScan(ch);
    const std::string rest = text.size() > len ? text.substr(len) : "";
    EXPECT_EQ(utf8ToCp437(text), std::string(1, code ? static_cast<char>(code) : '?') + rest)
        << testing::PrintToString(text);
    std::string out, bad;
    const bool whole = text.size() >= len && (static_cast<unsigned char>(ch.back()) & 0xC0) == 0x80;
    EXPECT_EQ(utf8ToCp437Exactly(text, &out, &bad), code != 0) << testing::PrintToString(text);
    if (code != 0) {
      EXPECT_EQ(out, std::string(1, static_cast<char>(code)) + rest);
    } else {
      EXPECT_EQ(bad, whole ? ch : text.substr(0, 1)) << testing::PrintToString(text);
    }
  }
}

TEST(Glyphs, BrokenAndUnknownSequences) {
  static const struct {
    const char* utf8;
    const char* loose;    // utf8ToCp437
    const char* bad;      // what utf8ToCp437Exactly names ("" when it converts)
    const char* exactly;  // what it makes when it converts
  } cases[] = {
      {"a\xE2\x94\x82" "b", "a\xB3" "b", "", "a\xB3" "b"},     // "│"
      {"\xC2\xA0", "\xFF", "", "\xFF"},                    // the no-break space is 255
      {"\xF0\x82\x94\x82", "?", "\xF0\x82\x94\x82", ""},  // "│" spelt in four bytes
      {"\xC0\xA0", "?", "\xC0\xA0", ""},                    // a blank spelt in two bytes
      {"\xE2\x94", "?", "\xE2", ""},                         // cut short at the end
      {"\xE2\x94x", "?", "\xE2", ""},                        // cut short before a letter
      {"\x94x", "\x94x", "\x94", ""},                         // a stray continuation byte
      {"\xFFx", "\xFFx", "\xFF", ""},                         // a byte no sequence starts with
      {"\xF0\x9F\x98\x80.", "?.", "\xF0\x9F\x98\x80", ""},  // a character beyond the table
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToCp437(c.utf8), c.loose) << testing::PrintToString(c.utf8);
    std::string out, bad;
    EXPECT_EQ(utf8ToCp437Exactly(c.utf8, &out, &bad), *c.bad == 0);
    if (*c.bad == 0) {
      EXPECT_EQ(out, c.exactly);
    } else {
      EXPECT_EQ(bad, c.bad) << testing::PrintToString(c.utf8);
    }
  }
}

}  // namespace
}  // namespace kv
