#include "common/terminal/glyphs.h"

namespace kv {

namespace {
// The IBM PC glyph of every code page 437 byte; code 0 shows as a blank, 255 as a no-break space.
// clang-format off
const char* const kGlyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};
// clang-format on
}  // namespace

const char* glyphUtf8(uint8_t code) {
  return kGlyphs[code];
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out += kGlyphs[c];
  return out;
}

}  // namespace kv

namespace kv {

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (len == 1) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::string_view ch = utf8.substr(i, len);
    // Every glyph but the blank of code 0 is used once: 1-31 (the PC symbols), 127 (the house)
    // and 128-255.
    char found = '?';
    for (int code = 1; code < 256; ++code) {
      if (ch == glyphUtf8(static_cast<uint8_t>(code))) {
        found = static_cast<char>(code);
        break;
      }
    }
    out += found;
    i += len;
  }
  return out;
}

bool utf8ToCp437Exactly(std::string_view utf8, std::string* out, std::string* bad) {
  out->clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      *out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool whole = len != 0 && i + len <= utf8.size();
    for (size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      *bad = utf8.substr(i, 1);
      return false;
    }
    const std::string_view ch = utf8.substr(i, len);
    int found = 0;
    for (int code = 1; code < 256 && found == 0; ++code)
      if (ch == glyphUtf8(static_cast<uint8_t>(code))) found = code;
    if (found == 0) {
      *bad = ch;
      return false;
    }
    *out += static_cast<char>(found);
    i += len;
  }
  return true;
}

}  // namespace kv
