// Test helper for the interaction routines: a screen driven by a key script, with the
// screen as it stood at every key wait and every tone kept for the test to look at, and the
// colours of the common block pinned.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/menu.h"
#include "common/screen.h"
#include "common/terminal/script_terminal.h"
#include "common/window.h"

namespace kv::testing {

/// The script backend, also recording what the user saw at each key wait and what was heard.
class RecordingTerminal : public ScriptTerminal {
 public:
  RecordingTerminal(const std::string& script, std::vector<ScreenImage>* waits,
                    std::vector<std::string>* sounds)
      : ScriptTerminal(parseKeyScript(script)), waits_(waits), sounds_(sounds) {}
  std::string waitKey(const ScreenImage& image) override {
    waits_->push_back(image);
    return ScriptTerminal::waitKey(image);
  }
  void tone(int freq, double ticks) override {
    sounds_->push_back("tone " + std::to_string(freq) + " " + std::to_string(int(ticks)));
  }
  void bell() override { sounds_->push_back("bell"); }

 private:
  std::vector<ScreenImage>* waits_;
  std::vector<std::string>* sounds_;
};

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
    menu = MenuVars{};
    browser = BrowseVars{};
    screen().setAttr(kBackground);
    screen().cls();
    keys("");
  }
  void TearDown() override {
    closeAllWindows();
    // The recorder points into this fixture; leave the screen a terminal of its own.
    screen().attach(std::make_unique<ScriptTerminal>(std::deque<ScriptKey>{}));
    common = savedCommon_;
  }

  /// Replaces the keys still to come with a key script.
  void keys(const std::string& script) {
    waits.clear();
    sounds.clear();
    screen().attach(std::make_unique<RecordingTerminal>(script, &waits, &sounds));
  }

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

  std::vector<ScreenImage> waits;   // the screen at each key wait, in order
  std::vector<std::string> sounds;  // "tone FREQ TICKS" or "bell", in order

 private:
  CommonBlock savedCommon_;
  bool saved_ = false;
};

}  // namespace kv::testing
