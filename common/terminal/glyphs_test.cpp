#include "common/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
}  // namespace kv
