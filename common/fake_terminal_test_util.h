// Test helper: a terminal whose keys come from a list of steps, each of which may first change
// the world (point the printer elsewhere, make a missing directory), and which keeps every
// picture shown at a key wait and every sound. Attached to the program's screen for one test.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/screen.h"
#include "common/terminal/terminal.h"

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
  struct Step {
    std::string key;
    std::function<void()> before;  // runs when the wait happens, before the key is given
  };

  /// Keys for the waiting reads, in order. A wait with no step left raises KeyScriptExhausted.
  std::deque<Step> steps;
  /// Keys a non-waiting read (pollKey) finds, in order.
  std::deque<std::string> typedAhead;

  /// The picture at every key wait, in order.
  std::vector<ScreenImage> waits;
  /// What happened, in order: "wait", "waitFor", "poll", "bell", "tone F T", "pause".
  std::vector<std::string> events;
  /// The picture given back at release (the final screen).
  ScreenImage released;
  bool wasReleased = false;

  void key(const std::string& k, std::function<void()> before = {}) {
    steps.push_back({k, std::move(before)});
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
    if (typedAhead.empty()) return "";
    std::string k = typedAhead.front();
    typedAhead.pop_front();
    return k;
  }
  void pause(const ScreenImage&, double) override { events.push_back("pause"); }
  void tone(int freq, double ticks) override {
    events.push_back("tone " + std::to_string(freq) + " " + std::to_string(ticks));
  }
  void bell() override { events.push_back("bell"); }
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
    Step step = std::move(steps.front());
    steps.pop_front();
    if (step.before) step.before();
    return step.key;
  }
};

/// Attaches a fresh fake terminal to the program's screen and clears the screen in the
/// default colours; the screen owns the terminal.
inline FakeTerminal& attachFakeTerminal() {
  auto owned = std::make_unique<FakeTerminal>();
  FakeTerminal& t = *owned;
  screen().attach(std::move(owned));
  screen().setAttr(0x07);
  screen().cls();
  return t;
}

}  // namespace kv::testing
