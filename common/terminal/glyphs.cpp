#include "common/terminal/glyphs.h"

#include <vector>

namespace kv {

namespace {
// The IBM PC glyph of every code page 437 byte; code 0 shows as a blank, 255 as a no-break space.
// Views of the literals: their lengths are known without counting, and each still ends in a nul.
// clang-format off
constexpr std::string_view kGlyphs[256] = {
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
  return kGlyphs[code].data();
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out += kGlyphs[c];
  return out;
}

}  // namespace kv

namespace kv {

namespace {

// Length of the UTF-8 sequence a lead byte starts: 1 for ASCII, 2 to 4 for a lead byte, 0 for
// a byte that cannot start one (a continuation byte or 0xF8..0xFF).
size_t sequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
}

// The code point a sequence of two to four bytes would stand for, its continuation bytes taken
// as they are (whether they are continuation bytes is settled by the caller's comparison).
size_t codePointOf(std::string_view ch) {
  const unsigned char lead = static_cast<unsigned char>(ch[0]);
  size_t cp = lead & (ch.size() == 2 ? 0x1F : ch.size() == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < ch.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(ch[k]) & 0x3F);
  return cp;
}

// Whether two texts of a few bytes are the same, compared in place: a glyph is two or three
// bytes, less than the call to a general comparison costs.
bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// The code of the glyph whose UTF-8 text is exactly `ch` (two to four bytes), 0 when no glyph
// is. The code points of the glyphs lie below U+2670, so a table by code point, made once from
// the glyph table, finds the candidate; comparing its text to `ch` settles it, so that a broken
// or overlong sequence never matches.
int glyphCodeOf(std::string_view ch) {
  static const std::vector<uint8_t> byCodePoint = [] {
    std::vector<uint8_t> table;
    for (int code = 1; code < 256; ++code) {
      const std::string_view glyph = kGlyphs[code];
      if (glyph.size() < 2) continue;  // ASCII is itself
      const size_t cp = codePointOf(glyph);
      if (cp >= table.size()) table.resize(cp + 1, 0);
      if (table[cp] == 0) table[cp] = static_cast<uint8_t>(code);  // the first code holds it
    }
    return table;
  }();
  const size_t cp = codePointOf(ch);
  if (cp >= byCodePoint.size()) return 0;
  const int code = byCodePoint[cp];
  return code != 0 && sameBytes(ch, kGlyphs[code]) ? code : 0;
}

}  // namespace

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t len = sequenceLength(c);
    if (len <= 1) {  // ASCII, and a stray byte, pass through as themselves
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A sequence cut short by the end of the text is one unknown character.
    const int code = glyphCodeOf(utf8.substr(i, len));
    out += code != 0 ? static_cast<char>(code) : '?';
    i += len;
  }
  return out;
}

bool utf8ToCp437Exactly(std::string_view utf8, std::string* out, std::string* bad) {
  out->clear();
  out->reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      *out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t len = sequenceLength(c);
    bool whole = len != 0 && i + len <= utf8.size();
    for (size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      *bad = utf8.substr(i, 1);
      return false;
    }
    const std::string_view ch = utf8.substr(i, len);
    const int found = glyphCodeOf(ch);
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
