/*
 * Turns a block of named text and number fields into Name=Value lines and back, keeping the
 * original spelling of a value that has not changed. parse fills the fields and also records, in
 * entries_, the order of the lines, their raw text and the value each one gave. serialize walks
 * entries_ and compares each field with that recorded value to choose between the raw text and a
 * newly formatted one. Lines with unknown names are carried through as they were read.
 */
#include "common/common_block.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/run_error.h"
#include "common/text_file.h"

namespace kv {

namespace {

// Limit in bytes for a text field, counted after unescaping and applied both on reading and on
// writing.
constexpr size_t kMaxText = 255;

// Each row uses just one of text, number and park. A park field is an array element, which a
// pointer to member cannot name, so it is found by its number instead.
struct FieldDef {
  const char* name;
  std::string CommonBlock::*text;
  float CommonBlock::*number;
  int park;  // 1..14 for OrderPark1..14, else 0
};

// The row order is the block's order, and a row's index serves as Entry::known and as the index
// into seen in parse. Moving a row therefore changes where absent fields are written.
const std::vector<FieldDef>& fieldTable() {
  using C = CommonBlock;
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t = {
        {"EntryCode", &C::EntryCode, nullptr, 0},
        {"ProgRev", &C::ProgRev, nullptr, 0},
        {"MenuStarted", nullptr, &C::MenuStarted, 0},
        {"KeyExit", &C::KeyExit, nullptr, 0},
        {"KeyHelp", &C::KeyHelp, nullptr, 0},
        {"MenuFunc", nullptr, &C::MenuFunc, 0},
        {"DataPath", &C::DataPath, nullptr, 0},
        {"AcctPath", &C::AcctPath, nullptr, 0},
        {"ProgPath", &C::ProgPath, nullptr, 0},
        {"ColorFg", nullptr, &C::ColorFg, 0},
        {"ColorBg", nullptr, &C::ColorBg, 0},
        {"ColorRevFg", nullptr, &C::ColorRevFg, 0},
        {"ColorRevBg", nullptr, &C::ColorRevBg, 0},
        {"ColorWinFg", nullptr, &C::ColorWinFg, 0},
        {"ColorWinBg", nullptr, &C::ColorWinBg, 0},
        {"ColorFrameFg", nullptr, &C::ColorFrameFg, 0},
        {"ColorFrameBg", nullptr, &C::ColorFrameBg, 0},
        {"StoreNo", &C::StoreNo, nullptr, 0},
        {"StoreName", &C::StoreName, nullptr, 0},
        {"StoreRec", nullptr, &C::StoreRec, 0},
        {"HelpScreenNo", nullptr, &C::HelpScreenNo, 0},
        {"BrandCode", &C::BrandCode, nullptr, 0},
        {"HistoryMode", &C::HistoryMode, nullptr, 0},
        {"PrinterCodes", &C::PrinterCodes, nullptr, 0},
        {"ReviewStatus", &C::ReviewStatus, nullptr, 0},
        {"OptionFlags", &C::OptionFlags, nullptr, 0},
        {"ChainName", &C::ChainName, nullptr, 0},
        {"ReturnProg", &C::ReturnProg, nullptr, 0},
    };
    static const char* parkNames[14] = {"OrderPark1",  "OrderPark2",  "OrderPark3",  "OrderPark4",
                                        "OrderPark5",  "OrderPark6",  "OrderPark7",  "OrderPark8",
                                        "OrderPark9",  "OrderPark10", "OrderPark11", "OrderPark12",
                                        "OrderPark13", "OrderPark14"};
    for (int i = 0; i < 14; ++i) t.push_back({parkNames[i], nullptr, nullptr, i + 1});
    t.push_back({"PrinterSetup", &C::PrinterSetup, nullptr, 0});
    return t;
  }();
  return table;
}

int findField(const std::string& name) {
  const auto& t = fieldTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (name == t[i].name) return static_cast<int>(i);
  return -1;
}

// Gives the shortest text that reads back as the same float, so 0.1f becomes 0.1.
std::string numberText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Empty text counts as 0. The whole string must be used up, so "12 " fails, and infinities and NaN
// are refused.
bool parseNumber(const std::string& s, float& v) {
  if (s.empty()) {
    v = 0;
    return true;
  }
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars does not accept a leading plus sign.
  if (*b == '+') ++b;
  auto res = std::from_chars(b, e, v);
  return res.ec == std::errc() && res.ptr == e && std::isfinite(v);
}

// The colour fields: whole colour numbers, far past any colour (0-31, a negative frame colour
// for no frame) but small enough that every use as a number of the screen is defined.
constexpr float kColorLimit = 255;
// Goes by the name's prefix, so a new number field whose name starts with Color gets the limit
// too.
bool isColorField(const std::string& name) {
  return name.rfind("Color", 0) == 0;
}

}  // namespace

// Control characters are escaped so that a line break inside a value cannot split its line, and
// the backslash so that decoding is unambiguous: a single backslash becomes \x5C. An equals sign
// can stay, because parse splits at the first one.
std::string escapeCommonValue(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// On failure value holds the part decoded so far. The digits 5C give 5 * 16 + 12 = 92, the
// backslash.
bool unescapeCommonValue(const std::string& raw, std::string& value) {
  value.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      value += raw[i];
      continue;
    }
    if (i + 3 >= raw.size()) return false;
    if (raw[i + 1] != 'x' && raw[i + 1] != 'X') return false;
    int v = 0;
    for (int k = 2; k <= 3; ++k) {
      char h = raw[i + k];
      int d = h >= '0' && h <= '9'   ? h - '0'
              : h >= 'a' && h <= 'f' ? h - 'a' + 10
              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    value += static_cast<char>(v);
    // Together with the loop's own increment this passes the four characters of the escape.
    i += 3;
  }
  return true;
}

CommonBlock::CommonBlock() {
  const auto& t = fieldTable();
  for (size_t i = 0; i < t.size(); ++i)
    entries_.push_back({t[i].name, static_cast<int>(i), "", ""});
  for (auto& e : entries_) e.loaded = "\x01unset";  // never equal to a value: write from the field
}

// Null means an unknown name or a number field; parse and serialize rely on this to tell the two
// kinds of known field apart.
std::string* CommonBlock::text(const std::string& name) {
  int i = findField(name);
  if (i < 0) return nullptr;
  const FieldDef& f = fieldTable()[i];
  if (f.park) return &OrderPark[f.park - 1];
  return f.text ? &(this->*f.text) : nullptr;
}

float* CommonBlock::number(const std::string& name) {
  int i = findField(name);
  if (i < 0) return nullptr;
  const FieldDef& f = fieldTable()[i];
  return f.number ? &(this->*f.number) : nullptr;
}

// The block is reset first, so fields absent from the text get their defaults. If a line throws,
// the fields read before it stay set while entries_ is still the default list, as it is replaced
// only at the end.
void CommonBlock::parse(const std::string& text) {
  *this = CommonBlock();
  std::vector<Entry> read;
  std::vector<bool> seen(fieldTable().size(), false);
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A single line ending in CR makes serialize end every line with CRLF.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      crlf_ = true;
    }
    // Blank lines count for error messages but are not recorded, so they are gone after a save.
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) throw CommonBlockError(lineNo, "expected Name=Value");
    // An unknown name gets known = -1; its value is neither unescaped nor checked, and it may
    // occur more than once.
    Entry e{line.substr(0, eq), findField(line.substr(0, eq)), line.substr(eq + 1), ""};
    if (e.known >= 0) {
      if (seen[e.known]) throw CommonBlockError(lineNo, "field " + e.name + " given twice");
      seen[e.known] = true;
      std::string value;
      if (!unescapeCommonValue(e.raw, value)) throw CommonBlockError(lineNo, "bad \\x escape");
      if (std::string* s = this->text(e.name)) {
        // loaded takes the shortened value while raw keeps the full one, so an over-long value
        // left unchanged is written back at full length.
        if (value.size() > kMaxText) value.resize(kMaxText);
        *s = value;
        e.loaded = value;
      } else {
        float v;
        if (!parseNumber(value, v)) throw CommonBlockError(lineNo, "not a number: " + value);
        if (isColorField(e.name) && std::fabs(v) > kColorLimit)
          throw CommonBlockError(lineNo, "colour out of range: " + value);
        *number(e.name) = v;
        // The normalized text is kept for comparison: 1.50 is recorded as 1.5, and an unchanged
        // field is still written as 1.50.
        e.loaded = numberText(v);
      }
    }
    read.push_back(std::move(e));
  }
  // Known fields absent from the file go in their place in the block's order: just before the
  // first later known field that is present, so that outside fields stay beside the field they
  // followed.
  for (size_t k = 0; k < seen.size(); ++k) {
    if (seen[k]) continue;
    // With no later known field present, the entry goes at the end.
    size_t pos = read.size();
    for (size_t j = 0; j < read.size(); ++j) {
      // Unknown lines have -1 and never match. If MenuStarted is missing between ProgRev, an
      // unknown line and KeyExit, it goes just before KeyExit, after the unknown line.
      if (read[j].known > static_cast<int>(k)) {
        pos = j;
        break;
      }
    }
    read.insert(read.begin() + static_cast<long>(pos),
                Entry{fieldTable()[k].name, static_cast<int>(k), "", "\x01unset"});
  }
  entries_ = std::move(read);
}

std::string CommonBlock::serialize() const {
  std::string out;
  // text() and number() are not const; the pointers they return are only read here.
  auto* self = const_cast<CommonBlock*>(this);
  for (const Entry& e : entries_) {
    out += e.name;
    out += '=';
    if (e.known < 0) {
      out += e.raw;
    } else if (std::string* s = self->text(e.name)) {
      std::string v = s->size() > kMaxText ? s->substr(0, kMaxText) : *s;
      out += v == e.loaded ? e.raw : escapeCommonValue(v);
    } else {
      std::string v = numberText(*self->number(e.name));
      out += v == e.loaded ? e.raw : v;
    }
    out += crlf_ ? "\r\n" : "\n";
  }
  return out;
}

void CommonBlock::load(const std::string& path) {
  // Binary mode keeps the CR characters that parse looks for.
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives a default block and no error, whereas a malformed one
  // throws from parse.
  if (!in) {
    *this = CommonBlock();
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  parse(text.str());
}

void CommonBlock::save(const std::string& path) const {
  // The text is complete before writeWholeFile is called.
  writeWholeFile(path, serialize());
}

}  // namespace kv
