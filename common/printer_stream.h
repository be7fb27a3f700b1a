// The printer's byte stream read as a line printer takes it: printable code page 437 bytes,
// the carriage movements (CR, LF, form feed, tab, backspace) and the pitch the escape and
// control codes set. Everything else a report sends to its printer (the bell, escape
// sequences for fonts, lines per inch or paper handling) draws nothing and is dropped here, so
// the viewer of printed reports and the page drawing read the stream the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kv {

/// The control codes a report sends for compressed print (17.14 characters an inch) and back.
namespace printer_code {
inline constexpr char kCompressedOn = '\x0F';
inline constexpr char kCompressedOff = '\x12';
}  // namespace printer_code

struct PrinterEvent {
  enum Kind : uint8_t {
    kText,            // `code` is printed at the head's position
    kCarriageReturn,  // the head back to column 1
    kLineFeed,        // the paper one line on
    kFormFeed,        // the next sheet
    kTab,             // the head to the next multiple of 8 columns
    kBackspace,       // the head one column back (overstrike)
    kCompressedOn,    // code 15, ESC 15, or ESC ! with its compressed bit set
    kCompressedOff,   // code 18, or ESC ! without the compressed bit
  };
  Kind kind;
  uint8_t code = 0;
};

/// Calls `take` for every event of the stream, in order. Escape sequences are left out whole:
/// ESC and the byte after it, the parameter byte of the one-parameter commands
/// (ESC ! - 3 A C J N Q S U W k l p t w x), and for ESC ( ) & * the bytes up to and including
/// the first capital letter (or @ [ \ ] ^). Other bytes below 0x20 and 0x7F are left out.
void readPrinterStream(std::string_view bytes,
                       const std::function<void(const PrinterEvent&)>& take);

}  // namespace kv
