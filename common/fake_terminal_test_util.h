// Test helper: the one fake terminal of the unit tests. Its keys come in order, each either
// waited for or typed ahead, and each may first change the world (point the printer elsewhere,
// make a missing directory); it keeps every picture shown at a key wait, every sound and the
// order of waits and polls. Attached to the program's screen for one test.
//
// Also the fixture of the interaction routines' tests (UiTest): a screen driven by a key
// script with the colours of the common block pinned.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/menu.h"
#include "common/screen.h"
#include "common/terminal/script_terminal.h"
#include "common/terminal/terminal.h"
#include "common/window.h"

namespace kv::testing {

/// Row `r` (1-based) of a picture as its code page 437 bytes, 80 of them.
inline std::string rowText(const ScreenImage& image, int r) {
  std::string out;
  for (const Cell& c : image.cells[r - 1]) out += static_cast<char>(c.ch);
  return out;
}

/// `text` padded with blanks to a full screen row.
inline std::string fullRow(const std::string& text) {
  return text + std::string(text.size() < 80 ? 80 - text.size() : 0, ' ');
}

class FakeTerminal : public Terminal {
 public:
  /// How a key reaches the program. A waited key is taken only by a read that waits; a key
  /// typed ahead is pending at once, so a read that does not wait (pollKey) takes it too.
  /// Either read takes only the next key in order: a poll finds nothing while the next key is
  /// one the user has not typed yet.
  enum class Arrives { kWhenWaited, kTypedAhead };

  struct Step {
    std::string key;
    std::function<void()> before;  // runs when the key is read, before it is given
    Arrives arrives = Arrives::kWhenWaited;
  };

  /// The keys still to come, in order. A wait with no key left raises KeyScriptExhausted.
  std::deque<Step> steps;

  /// The picture at every key wait, in order.
  std::vector<ScreenImage> waits;
  /// What was heard, in order: "tone FREQ TICKS" or "bell".
  std::vector<std::string> sounds;
  /// What happened, in order: "wait", "waitFor", "poll", "pause" and the sounds.
  std::vector<std::string> events;
  /// The picture given back at release (the final screen).
  ScreenImage released;
  bool wasReleased = false;

  /// A key the program waits for.
  void key(const std::string& k, std::function<void()> before = {}) {
    steps.push_back({k, std::move(before), Arrives::kWhenWaited});
  }
  /// A key already typed when the program next reads, waiting or not.
  void keyTypedAhead(const std::string& k, std::function<void()> before = {}) {
    steps.push_back({k, std::move(before), Arrives::kTypedAhead});
  }
  /// The keys of a key script (the notation of the script backend: "~" marks a key typed ahead).
  void keys(const std::string& script) {
    for (const ScriptKey& k : parseKeyScript(script)) {
      steps.push_back({k.key, {}, k.typedAhead ? Arrives::kTypedAhead : Arrives::kWhenWaited});
    }
  }
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }

  std::string waitKey(const ScreenImage& image) override { return next(image, "wait"); }
  std::string waitKeyFor(const ScreenImage& image, double) override {
    return next(image, "waitFor");
  }
  std::string pollKey(const ScreenImage&) override {
    events.push_back("poll");
    if (steps.empty() || steps.front().arrives != Arrives::kTypedAhead) return "";
    return take();
  }
  void pause(const ScreenImage&, double) override { events.push_back("pause"); }
  void tone(int freq, double ticks) override {
    char text[48];
    std::snprintf(text, sizeof text, "tone %d %g", freq, ticks);
    heard(text);
  }
  void bell() override { heard("bell"); }
  void show(const ScreenImage&) override {}
  void release(const ScreenImage& image) override {
    released = image;
    wasReleased = true;
  }

 private:
  std::string next(const ScreenImage& image, const char* event) {
    events.push_back(event);
    waits.push_back(image);
    if (steps.empty()) throw KeyScriptExhausted();
    return take();
  }
  std::string take() {
    Step step = std::move(steps.front());
    steps.pop_front();
    if (step.before) step.before();
    return step.key;
  }
  void heard(const std::string& sound) {
    sounds.push_back(sound);
    events.push_back(sound);
  }
};

/// Attaches a fresh fake terminal to the program's screen, leaving the screen as it is; the
/// screen owns the terminal.
inline FakeTerminal& attachFakeTerminalKeepingScreen() {
  auto owned = std::make_unique<FakeTerminal>();
  FakeTerminal& t = *owned;
  screen().attach(std::move(owned));
  return t;
}

/// Attaches a fresh fake terminal and clears the screen in the default colours.
inline FakeTerminal& attachFakeTerminal() {
  FakeTerminal& t = attachFakeTerminalKeepingScreen();
  screen().setAttr(0x07);
  screen().cls();
  return t;
}

// Colours of the tests: normal 7 on 1, reverse 0 on 7, bright 15 on 1, blinking 23 on 1.
inline constexpr uint8_t kNormal = 0x17, kReverse = 0x70, kBright = 0x1F, kBlink = 0x97;
// What the screen holds before a routine runs: blanks in an attribute no routine uses.
inline constexpr uint8_t kBackground = 0x02;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that loop over cases call SetUp again; keep the block as it was before the first.
    if (!saved_) savedCommon_ = common;
    saved_ = true;
    common.ColorFg = 7;
    common.ColorBg = 1;
    common.ColorRevFg = 0;
    common.ColorRevBg = 7;
    common.ColorWinFg = common.ColorWinBg = 0;
    common.ColorFrameFg = common.ColorFrameBg = 0;
    common.KeyExit = keys::F1;
    closeAllWindows();
    entry = EntryVars{};
    screen().setAttr(kBackground);
    screen().cls();
    keys("");
  }
  void TearDown() override {
    closeAllWindows();
    // The next test starts from a terminal with nothing recorded.
    attachFakeTerminalKeepingScreen();
    common = savedCommon_;
  }

  /// Replaces the keys still to come with a key script, on a fresh terminal.
  void keys(const std::string& script) {
    terminal_ = &attachFakeTerminalKeepingScreen();
    terminal_->keys(script);
  }
  /// The terminal of the present key script.
  FakeTerminal& fake() { return *terminal_; }
  const FakeTerminal& fake() const { return *terminal_; }

  /// The characters of `len` cells from (row, col), as code page 437 bytes.
  static std::string text(int row, int col, int len) {
    return text(screen().image(), row, col, len);
  }
  static std::string text(const ScreenImage& image, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len && c <= kCols; ++c) out += char(image.cells[row - 1][c - 1].ch);
    return out;
  }
  /// The attributes of `len` cells from (row, col), one byte per cell.
  static std::vector<uint8_t> attrs(int row, int col, int len) {
    return attrs(screen().image(), row, col, len);
  }
  static std::vector<uint8_t> attrs(const ScreenImage& image, int row, int col, int len) {
    std::vector<uint8_t> out;
    for (int c = col; c < col + len && c <= kCols; ++c)
      out.push_back(image.cells[row - 1][c - 1].attr);
    return out;
  }
  static std::vector<uint8_t> same(uint8_t attr, int len) {
    return std::vector<uint8_t>(len, attr);
  }
  /// Writes a text into the screen in the background attribute (what a form shows).
  static void paint(int row, int col, const std::string& s) {
    screen().printAt(row, col, s, kBackground);
  }

 private:
  FakeTerminal* terminal_ = nullptr;
  CommonBlock savedCommon_;
  bool saved_ = false;
};

}  // namespace kv::testing
