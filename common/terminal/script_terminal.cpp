/*
 * Plays a recorded run: keys come from a text script, and what a user would see or hear goes to
 * files named by environment variables. parseKeyScript turns the text into a queue, which waitKey
 * and pollKey consume from the front. The counts of keys and waits live in the object; release
 * puts them in the environment and the constructor picks them up, so release has to run before the
 * next program starts.
 */
#include "common/terminal/script_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "common/file_system.h"
#include "common/terminal/glyphs.h"

namespace kv {

namespace {

const std::map<std::string, std::string>& namedKeys() {
  static const std::map<std::string, std::string> named = {
      {"F1", keys::F1},     {"F2", keys::F2},     {"Enter", keys::Enter},    {"Esc", keys::Esc},
      {"Up", keys::Up},     {"Down", keys::Down}, {"Left", keys::Left},      {"Right", keys::Right},
      {"PgUp", keys::PgUp}, {"PgDn", keys::PgDn}, {"Bksp", keys::Backspace}, {"Home", keys::Home},
      {"End", keys::End},
  };
  return named;
}

// An empty variable counts as unset, so KV_SCREEN="" writes no file and KV_KEYS="" selects the tty
// backend.
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

void writeFile(const char* path, const std::string& text, bool append) {
  if (append) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    return;
  }
  // The screen files are rewritten at every key wait: written over in place and cut to their
  // new length, not emptied first. A file emptied and written again is put on disk when it is
  // closed (the file system's guard for files replaced that way), which cost a millisecond or
  // more per key.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  // A file that cannot be opened is skipped silently; the run goes on without it.
  if (fd < 0) return;
  // The cut comes after the write, or a shorter text would leave the tail of the previous one.
  // Lengths do vary: a blank screen is 25 x 81 = 2025 bytes, and each three-byte glyph such as "│"
  // adds two.
  if (writeAll(fd, text.data(), text.size(), 0) == 0 &&
      ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
  }
  ::close(fd);
}

}  // namespace

std::deque<ScriptKey> parseKeyScript(const std::string& text) {
  std::deque<ScriptKey> out;
  bool ahead = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // The mark set by "~" survives a line break, so "~" at the end of a line applies to the first
    // key of the next.
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '~') {
      ahead = true;
      ++i;
      continue;
    }
    std::string key;
    // Tested before the named keys, so "<<F1>" gives the four keys "<", "F", "1", ">".
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') {
      key.assign(1, '<');
      i += 2;
    } else if (c == '<') {
      size_t close = text.find('>', i);
      // Without a closing ">" the name is empty, which is not in the map, so `close + 1` is never
      // computed from npos.
      std::string name = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
      auto it = namedKeys().find(name);
      if (it != namedKeys().end()) {
        key = it->second;
        i = close + 1;
      } else {
        // An unknown name is no error: "<Foo>" becomes five ordinary keys, starting with "<".
        key.assign(1, '<');
        ++i;
      }
    } else {
      unsigned char u = static_cast<unsigned char>(c);
      // Takes a whole UTF-8 sequence, so "│" is one key (byte 0xB3), not three. A stray byte
      // counts as length 1 and passes through unchanged.
      size_t len = u < 0x80 ? 1 : (u >> 5) == 6 ? 2 : (u >> 4) == 14 ? 3 : (u >> 3) == 30 ? 4 : 1;
      key = utf8ToCp437(text.substr(i, len));
      i += len;
    }
    out.push_back({key, ahead});
    ahead = false;
  }
  return out;
}

std::string screenText(const ScreenImage& image) {
  std::string out;
  for (const auto& row : image.cells) {
    for (const Cell& cell : row) out += glyphUtf8(cell.ch);
    out += '\n';
  }
  return out;
}

std::string attrText(const ScreenImage& image) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& row : image.cells) {
    for (const Cell& cell : row) {
      // High digit first: attribute 0x1F gives "1F".
      out += hex[cell.attr >> 4];
      out += hex[cell.attr & 15];
    }
    out += '\n';
  }
  return out;
}

// A hand-over by exec starts the next program on the same key script: the keys and waits used
// so far travel in KV_KEYS_DONE and KV_WAITS_DONE, so the chain reads the script as one.
ScriptTerminal::ScriptTerminal(std::deque<ScriptKey> keys) : keys_(std::move(keys)) {
  if (const char* done = env("KV_KEYS_DONE")) {
    long n = std::strtol(done, nullptr, 10);
    for (; n > 0 && !keys_.empty(); --n) {
      // Skipped keys count in used_ too, so release hands on a running total: 5 skipped and 3
      // taken here give 8.
      keys_.pop_front();
      ++used_;
    }
  }
  if (const char* w = env("KV_WAITS_DONE")) waits_ = static_cast<int>(std::strtol(w, nullptr, 10));
}

void ScriptTerminal::writeScreens(const ScreenImage& image, bool appendToLog) {
  if (const char* p = env("KV_SCREEN")) writeFile(p, screenText(image), false);
  if (const char* p = env("KV_ATTR")) writeFile(p, attrText(image), false);
  if (appendToLog) {
    if (const char* p = env("KV_SCREENS")) {
      // The wait number advances only when KV_SCREENS is set, and pause draws from the same
      // counter.
      writeFile(p, "=== wait " + std::to_string(++waits_) + " ===\n" + screenText(image), true);
    }
  }
}

std::string ScriptTerminal::waitKey(const ScreenImage& image) {
  // Written before the empty check, so the files show the screen at which the script ran out.
  writeScreens(image, true);
  if (keys_.empty()) throw KeyScriptExhausted();
  std::string key = keys_.front().key;
  keys_.pop_front();
  ++used_;
  return key;
}

std::string ScriptTerminal::pollKey(const ScreenImage&) {
  // A key without the mark stays queued for the next waitKey. With "a~b", polls return "" until
  // waitKey has taken "a"; then a poll returns "b".
  if (keys_.empty() || !keys_.front().typedAhead) return "";
  std::string key = keys_.front().key;
  keys_.pop_front();
  ++used_;
  return key;
}

void ScriptTerminal::pause(const ScreenImage& image, double) {
  if (const char* p = env("KV_SCREENS")) {
    writeFile(p, "=== wait " + std::to_string(++waits_) + " ===\n" + screenText(image), true);
  }
}

void ScriptTerminal::tone(int freq, double ticks) {
  if (const char* p = env("KV_SOUNDS")) {
    std::ostringstream line;
    line << "tone " << freq << ' ' << ticks << '\n';
    writeFile(p, line.str(), true);
  }
}

void ScriptTerminal::bell() {
  if (const char* p = env("KV_SOUNDS")) writeFile(p, "bell\n", true);
}

void ScriptTerminal::release(const ScreenImage& image) {
  // Refreshes the screen files without a log entry, since no key is awaited here.
  writeScreens(image, false);
  setenv("KV_KEYS_DONE", std::to_string(used_).c_str(), 1);
  setenv("KV_WAITS_DONE", std::to_string(waits_).c_str(), 1);
}

std::unique_ptr<Terminal> makeScriptTerminal(const std::string& keyScriptPath) {
  std::ifstream in(keyScriptPath, std::ios::binary);
  if (!in) throw PlatformError("cannot read the key script " + keyScriptPath);
  std::stringstream text;
  // An empty script file is accepted: the queue is empty and the first waitKey throws
  // KeyScriptExhausted.
  text << in.rdbuf();
  return std::make_unique<ScriptTerminal>(parseKeyScript(text.str()));
}

std::unique_ptr<Terminal> makeTerminal() {
  if (const char* keys = env("KV_KEYS")) return makeScriptTerminal(keys);
  return makeTtyTerminal();
}

}  // namespace kv
