// The tty backend: the suite's 25 x 80 cells drawn with curses at the top-left of the user's
// terminal, keys read back as the suite's key strings.
//
// The backend itself is made by makeTtyTerminal() (terminal.h). What is declared here are the
// pure rules it draws and reads by, kept apart from curses so that they can be checked on their
// own: how a PC attribute byte becomes curses colours and video attributes, which curses key
// code is which key string, and what size the terminal must have.
//
// Run-time behaviour worth knowing:
// - No alternate screen: the terminal is never switched to a second page, so the last picture
//   of a program stays on the terminal when it ends or hands control to the next program, and
//   the next program paints over it cell by cell without clearing the terminal first.
// - A terminal resized below 80 x 25 while a program runs shows a one-line notice until it is
//   big enough again; keys typed meanwhile are dropped, as the user cannot see what they do.
// - Keys typed during a timed pause are kept (up to the 15 of the PC keyboard buffer) for the
//   next key read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kv::tty {

/// The colour resources a terminal offers for the suite's 16 foreground x 8 background colours.
enum class ColorDepth {
  Mono,         // no colours: reverse video for a light background, bold for bright
  EightShared,  // 8 colours, only 64 colour pairs: white on black is the terminal's own default
  Eight,        // 8 colours, 64 pairs of our own; bright foregrounds (8-15) are drawn bold
  Sixteen,      // 16 colours, 128 pairs of our own; bright foregrounds are real colours
};

/// The depth to use on a terminal with `colors` colours and `colorPairs` colour pairs.
ColorDepth colorDepth(bool hasColors, int colors, int colorPairs);

/// The curses colour number (0-15) of PC colour `pc` (0-15). PC order is black, blue, green,
/// cyan, red, magenta, brown, white, then the bright ones; curses has red and blue, cyan and
/// brown (yellow) the other way round.
int cursesColor(int pc);

/// How a cell with attribute byte `attr` (bits 0-3 foreground, 4-6 background, 7 blinking) is
/// drawn: curses colour pair number and video attributes.
struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};
CellStyle cellStyle(uint8_t attr, ColorDepth depth);

/// Highest colour pair number cellStyle() uses at this depth (pairs 1..N are set up).
int pairsUsed(ColorDepth depth);

/// Foreground and background curses colours of colour pair `pair` (1..pairsUsed(depth)).
std::pair<int, int> pairColors(int pair, ColorDepth depth);

/// The key string of a code read by wget_wch: `keyCode` when it returned KEY_CODE_YES (a curses
/// key code such as KEY_UP), otherwise `code` is a Unicode character. Returns "" for keys the
/// suite has no use for.
std::string keyString(unsigned code, bool keyCode);

/// The message for a terminal of `cols` x `rows` that is too small for the screen, or "" when
/// it is big enough.
std::string sizeProblem(int cols, int rows);

}  // namespace kv::tty
