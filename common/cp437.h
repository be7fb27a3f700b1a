// Named code page 437 characters: the box, line, bar and triangle characters the screens and
// reports of the suite are drawn with. Screens and files hold code page 437 bytes; these are
// those bytes, named for their shape, so that a form reads as what it draws.
#pragma once

#include <cstdint>

namespace kv::cp437 {

/// The byte of a character as a screen cell holds it.
constexpr uint8_t code(char c) {
  return static_cast<uint8_t>(c);
}

// Single lines.
inline constexpr char kLine = '\xC4';             // 196 ─
inline constexpr char kBar = '\xB3';              // 179 │ (the vertical bar)
inline constexpr char kTopLeft = '\xDA';          // 218 ┌
inline constexpr char kTopRight = '\xBF';         // 191 ┐
inline constexpr char kBottomLeft = '\xC0';       // 192 └
inline constexpr char kBottomRight = '\xD9';      // 217 ┘ (also the Enter key's "paste" mark)
inline constexpr char kBarLeftTee = '\xB4';       // 180 ┤
inline constexpr char kBarRightTee = '\xC3';      // 195 ├
inline constexpr char kLineDownTee = '\xC2';      // 194 ┬
inline constexpr char kLineUpTee = '\xC1';        // 193 ┴
inline constexpr char kCross = '\xC5';            // 197 ┼

// Double lines: the window frames.
inline constexpr char kDoubleLine = '\xCD';         // 205 ═
inline constexpr char kDoubleBar = '\xBA';          // 186 ║
inline constexpr char kDoubleTopLeft = '\xC9';      // 201 ╔
inline constexpr char kDoubleTopRight = '\xBB';     // 187 ╗
inline constexpr char kDoubleBottomLeft = '\xC8';   // 200 ╚
inline constexpr char kDoubleBottomRight = '\xBC';  // 188 ╝

// Double lines across, single bars down: the borders of the hours tables and category lists.
inline constexpr char kTableTopLeft = '\xD5';      // 213 ╒
inline constexpr char kTableTopTee = '\xD1';       // 209 ╤
inline constexpr char kTableTopRight = '\xB8';     // 184 ╕
inline constexpr char kTableBottomLeft = '\xD4';   // 212 ╘
inline constexpr char kTableBottomTee = '\xCF';    // 207 ╧
inline constexpr char kTableBottomRight = '\xBE';  // 190 ╛

// Triangles and arrows: the stand-by messages and the key lines.
inline constexpr char kTriangleRight = '\x10';  // 16 ►
inline constexpr char kTriangleLeft = '\x11';   // 17 ◄
inline constexpr char kArrowUp = '\x18';        // 24 ↑
inline constexpr char kArrowDown = '\x19';      // 25 ↓

// Blocks and marks.
inline constexpr char kFullBlock = '\xDB';    // 219 █
inline constexpr char kLowerHalf = '\xDC';    // 220 ▄
inline constexpr char kUpperHalf = '\xDF';    // 223 ▀
inline constexpr char kLightShade = '\xB0';   // 176 ░
inline constexpr char kMediumShade = '\xB1';  // 177 ▒
inline constexpr char kDarkShade = '\xB2';    // 178 ▓
inline constexpr char kSmallSquare = '\xFE';  // 254 ■ (what a hidden field shows per character)

}  // namespace kv::cp437
