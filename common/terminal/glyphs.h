// Code page 437 to Unicode: the one glyph table through which every screen cell and every
// printout shown on a modern terminal passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

/// UTF-8 text of the glyph of a code page 437 byte (code 0 is a blank).
const char* glyphUtf8(uint8_t code);

/// Converts code page 437 bytes to UTF-8, byte by byte through the glyph table.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace kv

namespace kv {

/// Converts UTF-8 text to code page 437 bytes: ASCII as itself, every other character through
/// the glyph table; a character the table does not hold becomes "?".
std::string utf8ToCp437(std::string_view utf8);

/// The same conversion for text that is stored: false, with the offending character in `bad`,
/// when the text is not UTF-8 or holds a character code page 437 lacks (nothing becomes "?").
bool utf8ToCp437Exactly(std::string_view utf8, std::string* out, std::string* bad);

}  // namespace kv
