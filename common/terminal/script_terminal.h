// The script backend: keys from a key script, the screen written to files. Tests and scripted
// runs use it; it takes no real time for pauses and tones.
#pragma once

#include <deque>
#include <string>

#include "common/terminal/terminal.h"

namespace kv {

/// One key of a key script. `typedAhead` keys (written with a leading "~") are also seen by a
/// read that does not wait.
struct ScriptKey {
  std::string key;
  bool typedAhead = false;
  bool operator==(const ScriptKey&) const = default;
};

/// Parses the key-script notation: <F1> <F2> <Enter> <Esc> <Up> <Down> <Left> <Right> <PgUp>
/// <PgDn> <Bksp> name keys, "<<" is a literal "<", "~" before a token marks it typed-ahead,
/// newlines are ignored, every other character (UTF-8 turned into code page 437) is itself.
std::deque<ScriptKey> parseKeyScript(const std::string& text);

/// The screen as 25 lines of 80 UTF-8 characters, each ending in "\n".
std::string screenText(const ScreenImage& image);
/// The attributes as 25 lines of 160 hexadecimal digits, each ending in "\n".
std::string attrText(const ScreenImage& image);

class ScriptTerminal : public Terminal {
 public:
  explicit ScriptTerminal(std::deque<ScriptKey> keys);
  std::string waitKey(const ScreenImage& image) override;
  std::string pollKey(const ScreenImage& image) override;
  void pause(const ScreenImage& image, double seconds) override;
  void tone(int freq, double ticks) override;
  void bell() override;
  void show(const ScreenImage&) override {}
  void release(const ScreenImage& image) override;

 private:
  void writeScreens(const ScreenImage& image, bool appendToLog);
  std::deque<ScriptKey> keys_;
  int waits_ = 0;
  long used_ = 0;  // keys taken from the script, counting those of earlier programs
};

}  // namespace kv
