/*
 * Sends the byte of each named code page 437 constant through glyphUtf8 and expects the character
 * typed beside it, so a wrong byte value or a swapped pair of names fails here.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

#include "common/terminal/glyphs.h"

namespace kv {
namespace {

// Each name must be the byte whose glyph it is named for.
TEST(Cp437Names, EachNameIsTheByteOfItsGlyph) {
  static const struct {
    char code;
    // Held as UTF-8 text, so this source has to stay in that encoding for the comparison to work.
    const char* glyph;
  } cases[] = {
      {cp437::kLine, "─"},
      {cp437::kBar, "│"},
      {cp437::kTopLeft, "┌"},
      {cp437::kTopRight, "┐"},
      {cp437::kBottomLeft, "└"},
      {cp437::kBottomRight, "┘"},
      {cp437::kBarLeftTee, "┤"},
      {cp437::kBarRightTee, "├"},
      {cp437::kLineDownTee, "┬"},
      {cp437::kLineUpTee, "┴"},
      {cp437::kCross, "┼"},
      {cp437::kDoubleLine, "═"},
      {cp437::kDoubleBar, "║"},
      {cp437::kDoubleTopLeft, "╔"},
      {cp437::kDoubleTopRight, "╗"},
      {cp437::kDoubleBottomLeft, "╚"},
      {cp437::kDoubleBottomRight, "╝"},
      {cp437::kTableTopLeft, "╒"},
      {cp437::kTableTopTee, "╤"},
      {cp437::kTableTopRight, "╕"},
      {cp437::kTableBottomLeft, "╘"},
      {cp437::kTableBottomTee, "╧"},
      {cp437::kTableBottomRight, "╛"},
      {cp437::kTriangleRight, "►"},
      {cp437::kTriangleLeft, "◄"},
      {cp437::kArrowUp, "↑"},
      {cp437::kArrowDown, "↓"},
      {cp437::kFullBlock, "█"},
      {cp437::kLowerHalf, "▄"},
      {cp437::kUpperHalf, "▀"},
      {cp437::kLightShade, "░"},
      {cp437::kMediumShade, "▒"},
      {cp437::kDarkShade, "▓"},
      {cp437::kSmallSquare, "■"},
  };
  // EXPECT_STREQ compares characters, not pointers, and lets the loop run on after a mismatch, so
  // one run reports every wrong name. The cast to int prints a number such as 196, where a uint8_t
  // would be streamed as a raw character.
  for (const auto& c : cases)
    EXPECT_STREQ(glyphUtf8(static_cast<uint8_t>(c.code)), c.glyph)
        << int(static_cast<uint8_t>(c.code));
}

}  // namespace
}  // namespace kv
