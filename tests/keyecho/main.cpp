// A small program for the tty smoke test: it shows the bytes of every key string the tty backend
// reads, one key a row in hexadecimal, and ends on Esc. "P" is followed by a one-second timed
// pause (keys typed meanwhile must still arrive, in order); after "Q" the next key is read by
// polling instead of waiting and shown with "poll" in front. After "W" the next key is awaited
// half a second at a time, as the printer-not-ready prompt does: the row counts the waits that
// ran out, then shows the key with "waited" in front. "V" hides (or shows again) the cursor and
// puts it at row 12, column 40. "C" paints a colour chart on rows 2-17: row 2 + f holds
// foreground f on the eight backgrounds, each once steady and once blinking ("X" in columns 1-16).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "common/terminal/terminal.h"

namespace {

void putText(kv::ScreenImage& image, int row, const std::string& text, uint8_t attr) {
  for (int c = 0; c < kv::kCols; ++c)
    image.cells[row - 1][c] = {
        static_cast<uint8_t>(c < static_cast<int>(text.size()) ? text[c] : ' '), attr};
}

std::string hexOf(const std::string& key) {
  std::string out;
  char buf[4];
  for (unsigned char ch : key) {
    std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", ch);
    out += buf;
  }
  return out;
}

}  // namespace

int main() {
  try {
    auto terminal = kv::makeTtyTerminal();
    kv::ScreenImage image;
    for (auto& row : image.cells) row.fill({' ', 0x1F});
    putText(image, 1, "KEYECHO", 0x70);
    image.cursorRow = 1;
    image.cursorCol = 9;
    int count = 0;
    auto record = [&](const std::string& text) {
      putText(image, 2 + count % (kv::kRows - 1), text, 0x1F);
      ++count;
    };
    for (;;) {
      std::string key = terminal->waitKey(image);
      record(hexOf(key));
      if (key == kv::keys::Esc) break;
      if (key == "P") terminal->pause(image, 1.0);
      if (key == "Q") {
        std::string polled;
        while ((polled = terminal->pollKey(image)).empty())
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        record("poll " + hexOf(polled));
      }
      if (key == "W") {
        int row = 2 + count % (kv::kRows - 1);
        record("waits 0");
        std::string waited;
        for (int timeouts = 1; (waited = terminal->waitKeyFor(image, 0.5)).empty(); ++timeouts)
          putText(image, row, "waits " + std::to_string(timeouts), 0x1F);
        putText(image, row, "waited " + hexOf(waited), 0x1F);
      }
      if (key == "V") {
        image.cursorVisible = !image.cursorVisible;
        image.cursorRow = 12;
        image.cursorCol = 40;
      }
      if (key == "C") {
        for (int fg = 0; fg < 16; ++fg)
          for (int i = 0; i < 16; ++i)
            image.cells[1 + fg][i] = {'X', static_cast<uint8_t>(fg | (i / 2) << 4 | (i % 2) << 7)};
      }
    }
    terminal->release(image);
    return 0;
  } catch (const kv::PlatformError& e) {
    std::cerr << "keyecho: " << e.what() << '\n';
    return 1;
  }
}
