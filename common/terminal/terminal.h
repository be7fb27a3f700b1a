// The one interface between the suite and a terminal. Program code never talks to a terminal
// directly: the screen module keeps the 25 x 80 cells and hands a picture of them to the
// backend whenever the user could see it (a key wait, a timed pause, a poll).
//
// Two backends: the tty backend draws on a real terminal; the script backend takes keys from
// a key script (KV_KEYS) and writes the screen to files, which makes every screen testable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace kv {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

/// One screen cell: a code page 437 character and its attribute byte
/// (bits 0-3 foreground, 4-6 background, 7 blinking).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

/// What the user sees: every cell, and where the cursor is (1-based row and column).
struct ScreenImage {
  std::array<std::array<Cell, kCols>, kRows> cells{};
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = true;
};

/// Key strings: one character for ordinary keys, code 0 + scan code for function and cursor keys.
namespace keys {
inline const std::string F1("\0;", 2);     // code 0, code 59
inline const std::string F2("\0<", 2);     // code 0, code 60
inline const std::string Up("\0H", 2);     // code 0, code 72
inline const std::string Down("\0P", 2);   // code 0, code 80
inline const std::string Left("\0K", 2);   // code 0, code 75
inline const std::string Right("\0M", 2);  // code 0, code 77
inline const std::string PgUp("\0I", 2);   // code 0, code 73
inline const std::string PgDn("\0Q", 2);   // code 0, code 81
inline const std::string Home("\0G", 2);   // code 0, code 71
inline const std::string End("\0O", 2);    // code 0, code 79
inline const std::string Enter("\r");
inline const std::string Esc("\x1b");
inline const std::string Backspace("\b");
}  // namespace keys

/// Raised by the script backend when a key wait finds the script used up; the frame ends the
/// program with exit status 3 after the screen files are written.
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("key script ran out at a key wait") {}
};

/// Raised when the platform layer itself fails (terminal too small, cannot be set up); the frame
/// restores the terminal, prints the message and exits with status 1.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Shows the picture and waits for the next key; returns its key string.
  virtual std::string waitKey(const ScreenImage& image) = 0;
  /// Shows the picture and returns a pending key without waiting, or "" when none is pending.
  virtual std::string pollKey(const ScreenImage& image) = 0;
  /// Shows the picture and waits at most `seconds` for a key; returns its key string, or ""
  /// when none came in that time (the printer-not-ready prompt beeps between such waits).
  /// Default, for a backend that cannot time a wait: waits as waitKey does. The script backend
  /// keeps the default (the next token of the script is the key that came).
  virtual std::string waitKeyFor(const ScreenImage& image, double seconds) {
    (void)seconds;
    return waitKey(image);
  }
  /// A timed pause of the given seconds with the picture shown (the five- and two-second waits).
  virtual void pause(const ScreenImage& image, double seconds) = 0;
  /// A tone of `freq` Hz lasting `ticks` clock ticks (1/18.2 s each).
  virtual void tone(int freq, double ticks) = 0;
  /// The terminal bell.
  virtual void bell() = 0;
  /// Brings the device up to date with the picture without waiting (before a long computation).
  virtual void show(const ScreenImage& image) = 0;
  /// Gives the user's terminal back as it was found (before a hand-over and at every exit),
  /// leaving the last picture on it. `image` is the final screen.
  virtual void release(const ScreenImage& image) = 0;
  /// Gives the terminal back at the end of the suite: in its own colours, cleared, the cursor
  /// at the top left, as the user had it before the suite started. The default, for a backend
  /// without a terminal of its own, releases with `image`.
  virtual void releaseCleared(const ScreenImage& image) { release(image); }
};

/// The backend chosen from the environment: the script backend when KV_KEYS is set, else the
/// tty backend.
std::unique_ptr<Terminal> makeTerminal();

/// The tty backend (real terminal). Throws PlatformError when the terminal cannot be used.
std::unique_ptr<Terminal> makeTtyTerminal();

/// The script backend reading keys from `keyScriptPath`; screen, attribute, screens and sound
/// files from KV_SCREEN, KV_ATTR, KV_SCREENS, KV_SOUNDS when set.
std::unique_ptr<Terminal> makeScriptTerminal(const std::string& keyScriptPath);

}  // namespace kv
