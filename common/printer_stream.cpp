/*
 * Walks the bytes once with a single index and hands each event to the callback as soon as it is
 * recognised. Nothing is kept between calls, so an escape sequence split over two calls is not
 * joined.
 */
#include "common/printer_stream.h"

#include <cstring>

namespace kv {

namespace {

constexpr char kEsc = '\x1b';
// ESC ! n selects the print mode at once; its bit 2 is compressed print.
constexpr uint8_t kModeCompressed = 0x04;

// Escape commands of the dot-matrix printers that take one parameter byte.
bool takesOneParameter(char c) {
  // strchr also finds the terminating NUL, so without the first test ESC NUL would swallow a byte
  // more.
  return c != '\0' && std::strchr("!-3ACJNQSUWklptwx", c);
}
// Escape sequences of the laser printers: parameters up to a capital letter.
bool startsParameterized(char c) {
  return c != '\0' && std::strchr("()&*", c);
}
bool endsParameterized(unsigned char c) {
  return c >= 0x40 && c <= 0x5E;
}

}  // namespace

void readPrinterStream(std::string_view bytes,
                       const std::function<void(const PrinterEvent&)>& take) {
  using E = PrinterEvent;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const auto u = static_cast<uint8_t>(c);
    switch (c) {
      case '\r':
        take({E::kCarriageReturn});
        continue;
      case '\n':
        take({E::kLineFeed});
        continue;
      case '\f':
        take({E::kFormFeed});
        continue;
      case '\t':
        take({E::kTab});
        continue;
      case '\b':
        take({E::kBackspace});
        continue;
      case printer_code::kCompressedOn:
        take({E::kCompressedOn});
        continue;
      case printer_code::kCompressedOff:
        take({E::kCompressedOff});
        continue;
      default:
        break;
    }
    if (c == kEsc) {
      // This break leaves the for loop: a sequence cut off at the end of the bytes yields no
      // event.
      if (i + 1 >= bytes.size()) break;
      const char command = bytes[++i];
      if (command == printer_code::kCompressedOn) {
        take({E::kCompressedOn});
      } else if (takesOneParameter(command)) {
        if (i + 1 >= bytes.size()) break;
        // Consumed for every such command, so that in ESC 3 12 the 12 is not taken for a form
        // feed.
        const auto parameter = static_cast<uint8_t>(bytes[++i]);
        if (command == '!')
          take({(parameter & kModeCompressed) ? E::kCompressedOn : E::kCompressedOff});
      } else if (startsParameterized(command)) {
        // Stops on the final byte, which the for loop then steps past: in ESC & l 0 O the l and 0
        // are skipped and O (0x4F) ends it. Without a final byte, the rest of the stream is
        // dropped.
        while (i + 1 < bytes.size() && !endsParameterized(static_cast<uint8_t>(bytes[++i]))) {
        }
      }
      continue;
    }
    // Tested unsigned, because where char is signed the bytes from 0x80 up would be negative and
    // lost.
    if (u < 0x20 || u == 0x7F) continue;
    take({E::kText, u});
  }
}

}  // namespace kv
