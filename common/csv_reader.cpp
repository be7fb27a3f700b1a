#include "common/csv_reader.h"

#include <cctype>

#include "common/terminal/glyphs.h"

namespace kv::csv {

namespace {

// Length of a well-formed UTF-8 sequence at `at`, 0 when the bytes there are none.
size_t utf8Length(std::string_view s, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(s[at]);
  size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (len == 0 || at + len > s.size()) return 0;
  if (len == 2 && lead < 0xC2) return 0;  // an overlong form of ASCII
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
  return len;
}

bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t len = utf8Length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// The code point of Windows-1252 byte 0x80..0x9F (0 for the five it leaves undefined); from
// 0xA0 up the byte is its own code point.
unsigned windows1252Point(unsigned char c) {
  static const unsigned short k80[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  return c < 0xA0 ? k80[c - 0x80] : c;
}

std::string utf8Of(unsigned cp) {
  std::string out;
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

// One character (UTF-8) into the text, "?" and counted when the glyph table lacks it.
void putCharacter(std::string_view utf8, Text* text) {
  const std::string code = utf8ToCp437(utf8);
  if (code == "?") ++text->replaced;
  text->cp437 += code;
}

}  // namespace

Text decode(std::string_view bytes) {
  Text text;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  text.windows1252 = !validUtf8(bytes);
  text.cp437.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, the whole of most exports, are copied as they stand.
    size_t run = i;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
    text.cp437.append(bytes.substr(i, run - i));
    i = run;
    if (i == bytes.size()) break;
    if (text.windows1252) {
      const unsigned cp = windows1252Point(static_cast<unsigned char>(bytes[i]));
      if (cp == 0) {
        ++text.replaced;
        text.cp437 += '?';
      } else {
        putCharacter(utf8Of(cp), &text);
      }
      ++i;
    } else {
      const size_t len = utf8Length(bytes, i);
      putCharacter(bytes.substr(i, len), &text);
      i += len;
    }
  }
  return text;
}

bool Reader::fail(int field, std::string why) {
  error_ = std::move(why);
  errorField_ = field;
  at_ = text_.size();  // nothing after a malformed record is read
  return false;
}

bool Reader::next(std::vector<std::string>* fields) {
  error_.clear();
  errorField_ = 0;
  // Blank lines between records are passed over.
  while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) {
    if (text_[at_] == '\n') ++nextLine_;
    ++at_;
  }
  if (at_ >= text_.size()) return false;
  recordLine_ = nextLine_;
  size_t n = 0;
  for (;;) {
    if (n == fields->size()) fields->emplace_back();
    std::string& field = (*fields)[n++];
    field.clear();
    const int fieldNo = static_cast<int>(n);
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      for (;;) {
        const size_t quote = text_.find('"', at_);
        if (quote == std::string_view::npos)
          return fail(fieldNo, "a quoted field is not closed before the end of the file");
        for (size_t k = at_; k < quote; ++k)
          if (text_[k] == '\n') ++nextLine_;
        field.append(text_.substr(at_, quote - at_));
        at_ = quote + 1;
        if (at_ < text_.size() && text_[at_] == '"') {  // a doubled quote is one quote
          field += '"';
          ++at_;
          continue;
        }
        break;
      }
      if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n')
        return fail(fieldNo, "text after the closing quote of a field");
    } else {
      size_t end = at_;
      while (end < text_.size() && text_[end] != ',' && text_[end] != '\n' && text_[end] != '\r') {
        if (text_[end] == '"') return fail(fieldNo, "a quote inside a field that is not quoted");
        ++end;
      }
      field.assign(text_.substr(at_, end - at_));
      at_ = end;
    }
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      continue;
    }
    // The end of the record: CR LF, LF, a lone CR, or the end of the text.
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++nextLine_;
    fields->resize(n);
    return true;
  }
}

std::string headerKey(std::string_view name) {
  const size_t a = name.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  const size_t b = name.find_last_not_of(" \t");
  std::string key(name.substr(a, b - a + 1));
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace kv::csv
