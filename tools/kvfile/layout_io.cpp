/*
 * Turns fixed-length records into an aligned text table or CSV, and turns CSV back into record
 * bytes for loading. A Layout drives both directions: it gives each field's offset, width and
 * encoding, and bytes that no field covers travel in one extra hex column. Reading goes from file
 * to Record to cell text. Loading goes from CSV text through parseCsv to Records, and the target
 * file is written after the whole text has been accepted. Files under the record manager go
 * through bt::File transactions, while other files are plain runs of records handled as one byte
 * string. Refused CSV comes back as an error with its line number, whereas failures to open or
 * read a file are thrown as RunError.
 */
#include "tools/kvfile/layout_io.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/common_block.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_error.h"
#include "common/terminal/glyphs.h"
#include "common/text_file.h"
#include "formats/payables.h"

namespace kv::layout_io {

namespace {

constexpr const char* kHexDigits = "0123456789ABCDEF";

// Two uppercase digits a byte, so the bytes 1F 00 give 0x1F00. With n of 0 the result is the bare
// prefix, which parseHex takes back for a length of 0.
std::string hexText(const uint8_t* p, size_t n) {
  std::string out = "0x";
  for (size_t i = 0; i < n; ++i) {
    out += kHexDigits[p[i] >> 4];
    out += kHexDigits[p[i] & 15];
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Looks at the prefix alone; the digits are left to parseHex. Setting bit 0x20 folds X to x, so
// both 0x and 0X pass.
bool isHexForm(std::string_view v) {
  return v.size() >= 2 && v[0] == '0' && (v[1] | 0x20) == 'x';
}

/// "0x" + exactly 2 x n hex digits into `out`; false with the reason otherwise.
bool parseHex(std::string_view v, size_t n, std::vector<uint8_t>* out, std::string* why) {
  // Needs at least two characters in v, so callers test isHexForm first.
  v.remove_prefix(2);
  if (v.size() != 2 * n) {
    *why = "0x + " + std::to_string(2 * n) + " hex digits expected, " + std::to_string(v.size()) +
           " given";
    return false;
  }
  // The output is overwritten before the digits are checked, and a bad digit leaves it half
  // filled. Callers therefore pass a scratch vector and copy from it on success.
  out->assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    int hi = hexDigit(v[2 * i]), lo = hexDigit(v[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      *why = "not a hex value";
      return false;
    }
    (*out)[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

bool allBlank(const uint8_t* p, size_t n) {
  return std::all_of(p, p + n, [](uint8_t c) { return c == ' '; });
}

bool isText(Enc e) {
  return e == Enc::TextLeft || e == Enc::TextRight;
}

/// Bytes of the number encoding of `e` (0 for the other encodings).
size_t encodingLength(Enc e) {
  switch (e) {
    case Enc::Int16:
      return 2;
    case Enc::MbfSingle:
      return 4;
    case Enc::MbfDouble:
      return 8;
    default:
      return 0;
  }
}

/// Shortest decimal that reads back as the same value.
template <typename T>
std::string shortest(T x) {
  // The longest shortest-form double takes 24 characters, so the buffer cannot run out and r.ec is
  // not looked at.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

/// The decimal form of an encoded number field, or nullopt when re-encoding its value would
/// not reproduce the bytes (the field is then shown as hex).
std::optional<std::string> numberForm(const FieldDef& f, const uint8_t* p) {
  const size_t w = static_cast<size_t>(f.width);
  if (f.enc == Enc::Digits) {
    // A blank or other non-digit anywhere in the field sends it to hex, since padding the number
    // with zeros again would not bring that byte back.
    if (!std::all_of(p, p + w, [](uint8_t c) { return c >= '0' && c <= '9'; })) return {};
    // Leading zeros are dropped but the last digit stays: 0007 gives 7 and 0000 gives 0. setNumber
    // pads with zeros to the full width, so nothing is lost.
    size_t first = 0;
    while (first + 1 < w && p[first] == '0') ++first;
    return std::string(p + first, p + w);
  }
  const size_t n = encodingLength(f.enc);
  // A field may be wider than its number. The bytes after the number must be blanks, because other
  // contents would vanish from the decimal form; such a field is shown as hex.
  if (w < n || !std::all_of(p + n, p + w, [](uint8_t c) { return c == ' '; })) return {};
  uint8_t again[8];
  std::string text;
  switch (f.enc) {
    case Enc::Int16:
      // Returned directly, without the byte comparison that the two floating forms go through
      // below.
      return std::to_string(decodeInt16(p));
    case Enc::MbfSingle: {
      float x = decodeMbfSingle(p);
      encodeMbfSingle(x, again);
      text = shortest(x);
      break;
    }
    default: {
      // An MBF double has more mantissa bits than an IEEE double, so decoding can round. The
      // comparison below catches that, and the field is then shown as hex instead of a nearby
      // number.
      double x = decodeMbfDouble(p);
      encodeMbfDouble(x, again);
      text = shortest(x);
      break;
    }
  }
  // Compares bytes, not values, because different byte patterns can decode to the same number. A
  // zero with leftover mantissa bits is one such case.
  if (!std::equal(p, p + n, again)) return {};
  return text;
}

/// A decimal read whole by from_chars; false when any of the text is left over.
template <typename T>
bool parseWhole(std::string_view v, T* x, std::errc* ec) {
  // Sets the error code here too, since callers read it after a false result to choose their
  // message.
  if (v.empty()) {
    *ec = std::errc::invalid_argument;
    return false;
  }
  // from_chars takes no leading blank or plus sign and stops at the first character it cannot use.
  // For 12abc it reports success with the pointer after 12, so the end pointer must be checked as
  // well; the caller then sees a false result with no error code and says "not a number".
  auto r = std::from_chars(v.data(), v.data() + v.size(), *x);
  *ec = r.ec;
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// Stores a decimal into the field at p, the reverse of numberForm. The bytes at p are written
// after the last check, so a refusal leaves them as they were.
bool setNumber(const FieldDef& f, std::string_view v, uint8_t* p, std::string* why) {
  const size_t w = static_cast<size_t>(f.width);
  if (f.enc == Enc::Digits) {
    if (v.empty() ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      *why = "not a whole number of digits: \"" + std::string(v) + "\"";
      return false;
    }
    while (v.size() > 1 && v[0] == '0') v.remove_prefix(1);
    // Counted after the leading zeros are gone, so 00012 fits a field of three digits while 1234
    // does not.
    if (v.size() > w) {
      *why = std::string(v) + " has more than " + std::to_string(w) + " digits";
      return false;
    }
    // Pads on the left to the full width: 12 in a field of five is stored as 00012.
    std::string digits(w - v.size(), '0');
    digits += v;
    std::copy(digits.begin(), digits.end(), p);
    return true;
  }
  const size_t n = encodingLength(f.enc);
  // numberForm shows a field this narrow as hex, so hex is also the form in which it can be
  // loaded.
  if (w < n) {
    *why = "field of " + std::to_string(w) + " bytes: only a hex value fits";
    return false;
  }
  uint8_t enc[8];
  std::errc ec;
  const std::string notNumber = "not a number: \"" + std::string(v) + "\"";
  const std::string outOfRange = std::string(v) + " is outside the field's range";
  switch (f.enc) {
    case Enc::Int16: {
      // Read as a long so that a value such as 40000 parses and gets the message that names the
      // limits. The general range message is left for numbers too big even for a long.
      long x = 0;
      // Text made of nothing but digits and minus signs, such as 1-2, gets the plain message. Text
      // such as 1.5 also gets the hint that a whole number is wanted.
      if (!parseWhole(v, &x, &ec)) {
        *why = ec == std::errc::result_out_of_range ? outOfRange
               : std::all_of(v.begin(), v.end(),
                             [](char c) { return (c >= '0' && c <= '9') || c == '-'; })
                   ? notNumber
                   : notNumber + " (a whole number from -32768 to 32767)";
        return false;
      }
      if (x < -32768 || x > 32767) {
        *why = std::to_string(x) + " is outside -32768..32767";
        return false;
      }
      encodeInt16(static_cast<int>(x), enc);
      break;
    }
    case Enc::MbfSingle: {
      float x = 0;
      // from_chars reads inf and nan as valid numbers, so they are ruled out here. They carry no
      // range error and are reported as not a number.
      bool ok = parseWhole(v, &x, &ec) && std::isfinite(x);
      if (!ok) {
        *why = ec == std::errc::result_out_of_range ? outOfRange : notNumber;
        return false;
      }
      // A RunError from the encoder becomes an ordinary refusal, so the caller can still report
      // the column and line.
      try {
        encodeMbfSingle(x, enc);
      } catch (const RunError&) {
        ok = false;
      }
      // Decoding again shows whether the encoding held the value. The comparison is float to
      // float: 0.1 was already rounded to the nearest float when parsed, so such decimals are not
      // refused for their rounding. Zero is exempt from the comparison.
      if (!ok || (x != 0 && decodeMbfSingle(enc) != x)) {
        *why = outOfRange;
        return false;
      }
      break;
    }
    // Handles MbfDouble: Digits returned above, and setFieldValue settles text and raw fields
    // before calling here.
    default: {
      double x = 0;
      bool ok = parseWhole(v, &x, &ec) && std::isfinite(x);
      if (!ok) {
        *why = ec == std::errc::result_out_of_range ? outOfRange : notNumber;
        return false;
      }
      try {
        encodeMbfDouble(x, enc);
      } catch (const RunError&) {
        ok = false;
      }
      // A value can be a good double and still not fit. 1e300 parses, but the 8-bit exponent of an
      // MBF double ends near 1.7e38.
      if (!ok || (x != 0 && decodeMbfDouble(enc) != x)) {
        *why = outOfRange;
        return false;
      }
      break;
    }
  }
  putEncoded(p, w, enc, n);
  return true;
}

// Text stored right-aligned counts here together with the numbers; left-aligned text and raw hex
// do not.
bool isRightAligned(Enc e) {
  return e != Enc::TextLeft && e != Enc::Raw;
}

std::string csvQuoted(const std::string& v) {
  // Quotes are added for a comma, a quote or a blank at either end. An inner quote is doubled, so
  // a"b is written as "a""b", which splitCsvLine undoes.
  bool quote = v.find_first_of(",\"") != std::string::npos ||
               (!v.empty() && (v.front() == ' ' || v.back() == ' '));
  if (!quote) return v;
  std::string out = "\"";
  for (char c : v) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// Joins the gap bytes in offset order with no mark between separate gaps: gaps at 10, 11 and 40
// give six hex digits. The table shows blank gaps as an empty cell, while the CSV spells them out.
std::string gapsValue(const Record& rec, const std::vector<int>& gaps, bool table) {
  std::vector<uint8_t> bytes;
  for (int g : gaps) bytes.push_back(rec.bytes()[static_cast<size_t>(g)]);
  if (table && allBlank(bytes.data(), bytes.size())) return "";
  return hexText(bytes.data(), bytes.size());
}

/// The cells of one record: rec, the fields, the gaps.
std::vector<std::string> rowValues(const Record& rec, long recordNo, const std::vector<int>& gaps,
                                   bool table) {
  std::vector<std::string> row;
  row.push_back(std::to_string(recordNo));
  for (size_t i = 0; i < rec.layout().fields.size(); ++i)
    row.push_back(table ? tableValue(rec, static_cast<int>(i))
                        : fieldValue(rec, static_cast<int>(i)));
  // The same condition decides the heading in columnNames. The two must agree, because formatTable
  // indexes each row by the number of headings.
  if (!gaps.empty()) row.push_back(gapsValue(rec, gaps, table));
  return row;
}

std::string lineRefusal(int line, const std::string& why) {
  return "line " + std::to_string(line) + ": " + why;
}

}  // namespace

std::vector<int> gapOffsets(const Layout& layout) {
  // One flag a byte, so overlapping fields do no harm, and the loop below clips fields that reach
  // outside the record. With a record of 10 bytes and fields at 0-3 and 6-9, the result is 4 and
  // 5.
  std::vector<bool> covered(static_cast<size_t>(layout.recordLength), false);
  for (const FieldDef& f : layout.fields)
    for (int i = std::max(f.offset, 0); i < f.offset + f.width && i < layout.recordLength; ++i)
      covered[static_cast<size_t>(i)] = true;
  std::vector<int> gaps;
  for (int i = 0; i < layout.recordLength; ++i)
    if (!covered[static_cast<size_t>(i)]) gaps.push_back(i);
  return gaps;
}

std::vector<std::string> columnNames(const Layout& layout) {
  std::vector<std::string> names{kRecColumn};
  for (const FieldDef& f : layout.fields) names.push_back(f.name);
  if (!gapOffsets(layout).empty()) names.push_back(kGapsColumn);
  return names;
}

const char* encodingName(Enc enc) {
  // With no default case, a compiler can warn when an encoding is added without a name here. The
  // question mark after the switch is for a value outside the listed ones.
  switch (enc) {
    case Enc::TextLeft:
      return "text";
    case Enc::TextRight:
      return "text-right";
    case Enc::Digits:
      return "digits";
    case Enc::Int16:
      return "int16";
    case Enc::MbfSingle:
      return "mbf-single";
    case Enc::MbfDouble:
      return "mbf-double";
    case Enc::Raw:
      return "raw";
  }
  return "?";
}

// The exact form, used for CSV: blanks are not trimmed here, and a number whose bytes would not
// survive the round trip falls through to hex. An index outside the layout, negative ones
// included, makes at() throw.
std::string fieldValue(const Record& rec, int i) {
  const FieldDef& f = rec.layout().fields.at(static_cast<size_t>(i));
  const uint8_t* p = rec.bytes().data() + f.offset;
  const size_t w = static_cast<size_t>(f.width);
  if (isText(f.enc)) return escapeCommonValue(getText(p, w));
  if (f.enc != Enc::Raw)
    if (std::optional<std::string> number = numberForm(f, p)) return *number;
  return hexText(p, w);
}

// The form for reading on screen. It drops padding that fieldValue keeps, so formatCsv uses
// fieldValue instead.
std::string tableValue(const Record& rec, int i) {
  const FieldDef& f = rec.layout().fields.at(static_cast<size_t>(i));
  if (f.enc == Enc::Raw && allBlank(rec.bytes().data() + f.offset, static_cast<size_t>(f.width)))
    return "";
  if (!isText(f.enc)) return fieldValue(rec, i);
  std::string text = rtrim(rec.text(i));
  // Blanks on the left of right-aligned text are padding. For an empty text the search gives npos,
  // which min turns into 0.
  if (f.enc == Enc::TextRight) text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return escapeCommonValue(text);
}

// Takes what fieldValue writes, and an empty value for a raw field. In each branch the record is
// changed as the last step, so a refused value leaves the field's bytes alone.
bool setFieldValue(Record& rec, int i, std::string_view value, std::string* why) {
  const FieldDef& f = rec.layout().fields.at(static_cast<size_t>(i));
  uint8_t* p = rec.bytes().data() + f.offset;
  const size_t w = static_cast<size_t>(f.width);
  if (isText(f.enc)) {
    // A raw NUL in a text is a damaged CSV, not a character (an intended zero byte is \x00);
    // other characters come as UTF-8 and are stored as their code page 437 bytes.
    if (value.find('\0') != std::string_view::npos) {
      *why = "a NUL byte in the text (write \\x00 for a zero byte)";
      return false;
    }
    std::string cp437, bad;
    // A single byte of 0x80 or more in bad cannot be a whole UTF-8 character, since those outside
    // ASCII take at least two bytes. That tells damaged UTF-8 apart from a character the code page
    // lacks.
    if (!utf8ToCp437Exactly(value, &cp437, &bad)) {
      *why = bad.size() == 1 && static_cast<unsigned char>(bad[0]) >= 0x80
                 ? "not UTF-8 text (byte " + escapeCommonValue(bad) + ")"
                 : "character " + bad + " is not in code page 437";
      return false;
    }
    std::string text;
    // Escapes are resolved after the code page conversion, so the byte written as an escape goes
    // into the field as it is. In the other order, a byte such as \x82 would be taken for broken
    // UTF-8.
    if (!unescapeCommonValue(cp437, text)) {
      *why = "bad \\x escape";
      return false;
    }
    // Measured in stored bytes, after conversion and unescaping: é is two bytes in the CSV but
    // counts as one here, and so does a \x00 escape.
    if (text.size() > w) {
      *why = "text of " + std::to_string(text.size()) + " characters for " + std::to_string(w);
      return false;
    }
    putText(p, w, text, f.enc == Enc::TextRight);
    return true;
  }
  // The counterpart of the empty cell that tableValue shows for a blank raw field. An empty value
  // for a number field has no such meaning and is refused in setNumber.
  if (f.enc == Enc::Raw && value.empty()) {
    std::fill(p, p + w, ' ');
    return true;
  }
  // Number fields accept hex as well, because fieldValue writes it when the bytes have no decimal
  // form. Text fields have returned above, so 0x41 in a text is stored as those four characters.
  if (isHexForm(value)) {
    std::vector<uint8_t> bytes;
    if (!parseHex(value, w, &bytes, why)) return false;
    std::copy(bytes.begin(), bytes.end(), p);
    return true;
  }
  if (f.enc == Enc::Raw) {
    *why = "not a hex value (0x + " + std::to_string(2 * w) + " hex digits)";
    return false;
  }
  // The number is built in a copy of the field, and the record gets it back once setNumber has
  // succeeded.
  std::vector<uint8_t> field(p, p + w);
  if (!setNumber(f, value, field.data(), why)) return false;
  std::copy(field.begin(), field.end(), p);
  return true;
}

std::string formatTable(const Layout& layout, const std::vector<Record>& records,
                        long firstRecordNo) {
  const std::vector<int> gaps = gapOffsets(layout);
  // The headings form row 0, so they count toward the column widths like any other row. All cells
  // are made before the first line is laid out, since a later record can widen a column.
  std::vector<std::vector<std::string>> rows{columnNames(layout)};
  for (size_t r = 0; r < records.size(); ++r)
    rows.push_back(rowValues(records[r], firstRecordNo + static_cast<long>(r), gaps, true));
  const size_t columns = rows[0].size();
  std::vector<size_t> width(columns, 0);
  std::vector<bool> right(columns, false);
  right[0] = true;
  // Column 0 is the record number, so field c - 1 belongs to column c. The gaps column, when there
  // is one, lies past this loop and stays left-aligned.
  for (size_t c = 1; c <= layout.fields.size(); ++c)
    right[c] = isRightAligned(layout.fields[c - 1].enc);
  for (const auto& row : rows)
    for (size_t c = 0; c < columns; ++c) width[c] = std::max(width[c], row[c].size());
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < columns; ++c) {
      if (c > 0) line += "  ";
      const std::string pad(width[c] - row[c].size(), ' ');
      line += right[c] ? pad + row[c] : row[c] + pad;
    }
    // Takes off the padding that a left-aligned last column would leave at the end of the line.
    out += rtrim(line) + "\n";
  }
  return out;
}

std::string formatCsv(const Layout& layout, const std::vector<Record>& records,
                      long firstRecordNo) {
  const std::vector<int> gaps = gapOffsets(layout);
  std::string out;
  // Serves the heading and the records alike, so column names are quoted by the same rule as
  // values.
  auto addLine = [&out](const std::vector<std::string>& values) {
    for (size_t c = 0; c < values.size(); ++c) {
      if (c > 0) out += ',';
      out += csvQuoted(values[c]);
    }
    out += '\n';
  };
  addLine(columnNames(layout));
  for (size_t r = 0; r < records.size(); ++r)
    addLine(rowValues(records[r], firstRecordNo + static_cast<long>(r), gaps, false));
  return out;
}

// Splits one line into its values. An empty line yields one empty value, and after a false result
// the vector may hold the values read so far.
bool splitCsvLine(std::string_view line, std::vector<std::string>* values) {
  values->clear();
  size_t i = 0;
  for (;;) {
    std::string v;
    if (i < line.size() && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;  // no closing quote
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            v += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // Inside quotes a comma is an ordinary character and is copied like the rest.
        v += line[i++];
      }
      if (i < line.size() && line[i] != ',') return false;  // text after the closing quote
    } else {
      // A quote that is not the first character of a value has no special meaning: a"b,c gives a"b
      // and c. Blanks around the value are kept.
      size_t end = line.find(',', i);
      if (end == std::string_view::npos) end = line.size();
      v.assign(line.substr(i, end - i));
      i = end;
    }
    values->push_back(std::move(v));
    if (i >= line.size()) return true;
    // After a comma there is one more value, even at the end of the line. For "a," the next pass
    // starts at the line's end and adds an empty second value.
    ++i;  // the comma
  }
}

namespace {

// Columns of a CSV header: which field each column feeds, or the rec or _gaps column.
constexpr int kRecTarget = -1, kGapsTarget = -2;

/// The lines of a CSV text, each without its LF or CR LF; a spreadsheet's byte order mark is
/// dropped.
std::vector<std::string_view> csvLines(std::string_view csv) {
  // Left in place, the mark would become part of the first column's name, and that column would be
  // refused as unknown.
  if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
  std::vector<std::string_view> lines;
  // Breaks at each LF without regard to quotes, so a quoted value cannot run over two lines; its
  // first part fails as bad quoting. An LF at the very end adds no empty line: "a\nb\n" gives two
  // lines.
  for (size_t start = 0; start < csv.size();) {
    size_t end = csv.find('\n', start);
    const size_t next = end == std::string_view::npos ? csv.size() : end + 1;
    if (end == std::string_view::npos) end = csv.size();
    std::string_view line = csv.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

/// The header's column targets (field index, kRecTarget or kGapsTarget); false with the reason
/// when a column names no field, a column comes twice or a field is missing.
bool csvHeaderTargets(const Layout& layout, const std::vector<std::string>& header,
                      bool haveGapBytes, std::vector<int>* target, std::string* why) {
  std::vector<bool> seen(layout.fields.size(), false);
  bool haveRec = false, haveGaps = false;
  for (const std::string& name : header) {
    // Field names are looked up first, so columns may come in a different order from the layout.
    // The rec and gaps columns may be left out.
    int field = layout.fieldIndex(name);
    bool twice = false;
    if (field >= 0) {
      twice = seen[static_cast<size_t>(field)];
      seen[static_cast<size_t>(field)] = true;
      target->push_back(field);
    } else if (name == kRecColumn) {
      twice = haveRec;
      haveRec = true;
      target->push_back(kRecTarget);
    } else if (name == kGapsColumn && haveGapBytes) {
      // Reached when the layout has uncovered bytes; without them a gaps column is refused below
      // as an unknown name.
      twice = haveGaps;
      haveGaps = true;
      target->push_back(kGapsTarget);
    } else {
      *why = "column \"" + name + "\" is not a field of layout " + layout.name;
      return false;
    }
    if (twice) {
      *why = "column \"" + name + "\" given twice";
      return false;
    }
  }
  // A missing field is refused because its bytes would otherwise keep whatever a new Record starts
  // with, and the load would not tell anyone.
  for (size_t f = 0; f < seen.size(); ++f) {
    if (!seen[f]) {
      *why = std::string("column \"") + layout.fields[f].name + "\" missing";
      return false;
    }
  }
  return true;
}

/// One data line's values stored into `rec` (record `recordNo` of the load; its rec value is
/// checked when `checkRec`); false with the reason for the first value refused.
bool csvRecord(const Layout& layout, const std::vector<std::string>& values,
               const std::vector<int>& target, const std::vector<int>& gaps, bool checkRec,
               long recordNo, Record* rec, std::string* why) {
  // Relies on values and target having the same length, which parseCsv checks before the call.
  for (size_t c = 0; c < values.size(); ++c) {
    const std::string& v = values[c];
    std::string reason;
    if (target[c] == kRecTarget) {
      // Compared as text, so 04 does not pass for record 4. An empty rec value is accepted, which
      // allows new lines without a number.
      if (checkRec && !v.empty() && v != std::to_string(recordNo)) {
        *why = "rec " + v + ", but this line is record " + std::to_string(recordNo) +
               " (rec numbers, it does not move)";
        return false;
      }
    } else if (target[c] == kGapsTarget) {
      // Starts as blanks, so an empty value blanks the gap bytes. When the value is not in hex
      // form, parseHex is not called and reason stays empty, which selects the general message.
      std::vector<uint8_t> bytes(gaps.size(), ' ');
      if (!v.empty() && (!isHexForm(v) || !parseHex(v, gaps.size(), &bytes, &reason))) {
        *why = std::string("column ") + kGapsColumn + ": " +
               (reason.empty() ? "not a hex value" : reason);
        return false;
      }
      for (size_t g = 0; g < gaps.size(); ++g)
        rec->bytes()[static_cast<size_t>(gaps[g])] = bytes[g];
    } else if (!setFieldValue(*rec, target[c], v, &reason)) {
      *why = std::string("column ") + layout.fields[static_cast<size_t>(target[c])].name + ": " +
             reason;
      return false;
    }
  }
  return true;
}

}  // namespace

// Gives back either all the records or none with an error. A firstRecordNo of 0 switches off the
// check of the rec column; a positive one is the number the first data line must carry.
CsvRecords parseCsv(const Layout& layout, std::string_view csv, long firstRecordNo) {
  CsvRecords result;
  // Clears what was read so far, so a caller cannot take the records before the bad line for a
  // complete load.
  auto refuse = [&result](int line, const std::string& why) {
    result.records.clear();
    result.lines.clear();
    result.errorLine = line;
    result.error = lineRefusal(line, why);
    return result;
  };
  const std::vector<std::string_view> lines = csvLines(csv);
  // A blank first line is refused, unlike the blank lines further down, which are skipped.
  if (lines.empty() || lines[0].empty()) return refuse(1, "no header line");

  const std::vector<int> gaps = gapOffsets(layout);
  std::vector<std::string> header;
  if (!splitCsvLine(lines[0], &header)) return refuse(1, "bad quoting");
  std::vector<int> target;
  std::string why;
  if (!csvHeaderTargets(layout, header, !gaps.empty(), &target, &why)) return refuse(1, why);

  std::vector<std::string> values;
  for (size_t n = 1; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n + 1);
    if (lines[n].empty()) continue;
    if (!splitCsvLine(lines[n], &values)) return refuse(lineNo, "bad quoting");
    if (values.size() != header.size())
      return refuse(lineNo, std::to_string(values.size()) + " values, the header names " +
                                std::to_string(header.size()) + " columns");
    // Counts accepted records, not lines, so a blank line uses up no number. With firstRecordNo 4
    // and two records stored, the next is 6.
    const long recordNo = firstRecordNo + static_cast<long>(result.records.size());
    Record rec(layout);
    if (!csvRecord(layout, values, target, gaps, firstRecordNo > 0, recordNo, &rec, &why))
      return refuse(lineNo, why);
    result.records.push_back(std::move(rec));
    // Kept in step with records, so that insertAll can name the CSV line of a record the file
    // refuses.
    result.lines.push_back(lineNo);
  }
  return result;
}

// ---- File names -----------------------------------------------------------------------------

std::vector<const Layout*> sharingLayouts(const Layout& layout) {
  // The layout itself is left out by its address, so the argument must be the entry from
  // allLayouts() and not a copy.
  std::vector<const Layout*> others;
  for (const Layout* l : allLayouts())
    if (l != &layout && l->rule == layout.rule && std::string_view(l->baseName) == layout.baseName)
      others.push_back(l);
  return others;
}

namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: tolower is undefined for a negative char, which a byte above 0x7F
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

/// The installation's text files: a base ending in "." takes a store number after it.
struct TextFile {
  const char* base;
  const char* kind;
};
constexpr TextFile kTextFiles[] = {
    {"COMMON.BLK", "the common block: one Name=Value line a field"},
    {"KVDELOG", "the error log: one line a run-time error"},
    {"bterrors.dat", "the record manager's status texts: status,\"text\" lines"},
    {"KVDapacc.", "the transfer account list: one ledger account a line"},
    {"Transfer.", "the general ledger transfer file: a section of account lines a day"},
    {"KVDHIST.", "the labor history: one line a day"},
    {"laborsum.", "the labor summary of the labor projection"},
    {"tables", "the labor tables as text"},
    {"prtset1", "the printer set-up codes sent before a report"},
    {"prtrset1", "the printer codes sent after a report"},
    {"PRINTER.PRN", "the printer spool: the printed reports as the printer gets them"},
};

}  // namespace

std::string textFileKind(std::string_view fileName) {
  // Both separators are accepted, so the name is found in Windows and Unix paths alike.
  if (const size_t slash = fileName.find_last_of("/\\"); slash != std::string_view::npos)
    fileName.remove_prefix(slash + 1);
  // The point-of-sale exports the sales import reads: Sales_<location>_<MMDDYYYY>.csv, ...
  if (fileName.size() > 4 && sameNoCase(fileName.substr(fileName.size() - 4), ".csv"))
    for (std::string_view prefix : {"Sales_", "SalesPayments_", "SalesDetails_"})
      if (fileName.size() > prefix.size() && sameNoCase(fileName.substr(0, prefix.size()), prefix))
        return "a point-of-sale export: CSV lines of the day's checks, payments or details";
  for (const TextFile& t : kTextFiles) {
    const std::string_view base = t.base;
    // Such a base needs at least one character after the dot: Transfer.12 matches and Transfer.
    // does not. What follows the dot is not checked to be a number.
    const bool perStore = base.back() == '.';
    if (perStore
            ? fileName.size() > base.size() && sameNoCase(fileName.substr(0, base.size()), base)
            : sameNoCase(fileName, base))
      return t.kind;
  }
  // The empty result means the name is not known as a text file; noLayoutMessage tells its two
  // messages apart by it.
  return "";
}

std::string noLayoutMessage(std::string_view fileName) {
  const std::string kind = textFileKind(fileName);
  if (!kind.empty())
    return std::string(fileName) + " is " + kind +
           ". It is a text file, not a file of records: read it with a text viewer (no layout "
           "applies)";
  return "no layout for the file name " + std::string(fileName) +
         ": give --layout NAME (kvfile layouts lists them)";
}

// ---- Files ----------------------------------------------------------------------------------

namespace {

bool fileExists(const std::string& path) {
  // With the error code form, a path that cannot be examined counts as not existing instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::exists(paths::resolve(path), ec);
}

std::string statusText(int status) {
  return "record manager status " + std::to_string(status);
}

/// A record-manager file open, or the RunError that says why not.
std::unique_ptr<bt::File> openManaged(const Layout& layout, const std::string& path,
                                      bool readOnly) {
  std::unique_ptr<bt::File> file;
  const int status = bt::File::open(path, readOnly, &file);
  if (status == bt::status::kFileNotFound)
    throw RunError(err::kFileNotFound, 0, path + ": file not found");
  if (status == bt::status::kNotARecordFile)
    throw RunError(err::kDeviceIoError, 0, path + ": not a record-manager file");
  if (status == bt::status::kFileInUse)
    throw RunError(err::kDeviceIoError, 0, path + ": file in use by another program, try again");
  if (status != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0, path + ": " + statusText(status));
  // Field offsets come from the layout, so records of another length would be cut up in the wrong
  // places. Checking here stops both reading and loading before a record is touched.
  if (file->fileSpec().recordLength != layout.recordLength)
    throw RunError(err::kIllegalFunctionCall, 0,
                   path + ": records of " + std::to_string(file->fileSpec().recordLength) +
                       " bytes, layout " + layout.name + " has " +
                       std::to_string(layout.recordLength));
  return file;
}

/// Adds the records to an open file; on a refusal says which line and leaves the caller to
/// abandon the transaction.
bool insertAll(bt::File& file, const CsvRecords& csv, LoadResult* result) {
  for (size_t r = 0; r < csv.records.size(); ++r) {
    const auto& bytes = csv.records[r].bytes();
    const int status =
        file.insert(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0);
    if (status != bt::status::kOk) {
      result->errorLine = csv.lines[r];
      result->error = lineRefusal(csv.lines[r], status == bt::status::kDuplicateKey
                                                    ? "a key of this record is already taken"
                                                    : statusText(status));
      return false;
    }
  }
  return true;
}

// A CSV of only its header would empty the file: a cut-off export, most likely. Taken only when
// asked for.
bool refuseEmpty(const CsvRecords& csv, bool allowEmpty, LoadResult* result) {
  // True means refused, with the error already set. The error line is left alone, since no single
  // line is at fault.
  if (allowEmpty || !csv.records.empty()) return false;
  result->error = "the CSV holds no records (give --allow-empty to load none)";
  return true;
}

/// Adds the records to the open file in one transaction: all of them or none.
void appendManaged(bt::File& file, const std::string& real, const CsvRecords& csv,
                   LoadResult* result) {
  int status = file.begin();
  // insertAll has already put the line and reason into the result, so this path adds no message of
  // its own.
  if (status == bt::status::kOk && !insertAll(file, csv, result)) {
    file.rollback();
    return;
  }
  if (status == bt::status::kOk) status = file.commit();
  // Reached with a failed begin or a failed commit. The count of written records is set after a
  // successful commit, so it stays untouched on each failure.
  if (status != bt::status::kOk) {
    file.rollback();
    result->error = real + ": " + statusText(status);
    return;
  }
  result->written = static_cast<long>(csv.records.size());
}

/// Writes the records as a new file of `fileSpec`, built beside the old one under a temporary
/// name and renamed over it only when complete.
void replaceManaged(const bt::FileSpec& fileSpec, const std::string& real, const CsvRecords& csv,
                    LoadResult* result) {
  // In the same directory as the target, so the rename at the end does not have to cross file
  // systems.
  const std::string temp = real + ".kvload";
  auto discard = [&temp] {
    std::remove(temp.c_str());
    std::remove((temp + "-journal").c_str());
  };
  // Clears what an interrupted earlier load may have left under the temporary name before creating
  // the file anew.
  discard();
  int status = bt::File::create(temp, fileSpec, true);
  if (status != bt::status::kOk) {
    result->error = real + ": cannot create the new file, " + statusText(status);
    return;
  }
  {
    // Lives in its own block so that the new file is closed before it is renamed. The failure
    // paths reset it by hand for the same reason, ahead of discard.
    std::unique_ptr<bt::File> fresh;
    status = bt::File::open(temp, false, &fresh);
    if (status == bt::status::kOk) status = fresh->begin();
    if (status == bt::status::kOk && !insertAll(*fresh, csv, result)) {
      fresh->rollback();
      fresh.reset();
      discard();
      return;
    }
    if (status == bt::status::kOk) status = fresh->commit();
    if (status != bt::status::kOk) {
      fresh.reset();
      discard();
      result->error = real + ": " + statusText(status);
      return;
    }
  }
  // A journal under the real name belongs to the old file and must not end up beside the new one.
  std::remove((real + "-journal").c_str());
  if (std::rename(temp.c_str(), real.c_str()) != 0) {
    // Saved at once, because the removals in discard can change errno.
    const int e = errno;
    discard();
    throwOsError(e, "cannot rename the new file over " + real);
  }
  result->written = static_cast<long>(csv.records.size());
}

LoadResult loadManaged(const Layout& layout, const std::string& path, std::string_view csvText,
                       bool append, const std::optional<bt::FileSpec>& newFileSpec,
                       bool allowEmpty) {
  LoadResult result;
  const std::string real = paths::resolve(path);
  const bool exists = fileExists(real);
  bt::FileSpec fileSpec;
  std::unique_ptr<bt::File> old;
  if (exists) {
    // Opened for writing when appending; a replacement needs no more from the old file than its
    // specification.
    old = openManaged(layout, real, !append);
    // Copied out so that the replacement keeps the existing file's own keys. A specification
    // passed by the caller is used just when there is no file yet.
    fileSpec = old->fileSpec();
  } else if (newFileSpec) {
    fileSpec = *newFileSpec;
    if (fileSpec.recordLength != layout.recordLength) {
      result.error = "the key description is for records of " +
                     std::to_string(fileSpec.recordLength) + " bytes, layout " + layout.name +
                     " has " + std::to_string(layout.recordLength);
      return result;
    }
  } else {
    result.error = real + " does not exist, and layout " + layout.name +
                   " declares no keys to create it with: load into an existing file";
    return result;
  }

  // A first number of 0 turns off the rec check, so the rec values of a record-manager CSV are
  // ignored. Parsing comes before the first write, so refused CSV leaves the file as it was.
  const CsvRecords csv = parseCsv(layout, csvText, 0);
  if (!csv.ok()) {
    result.error = csv.error;
    result.errorLine = csv.errorLine;
    return result;
  }
  if (refuseEmpty(csv, allowEmpty, &result)) return result;
  if (append && old) {
    appendManaged(*old, real, csv, &result);
  } else {
    // The old file has to be closed before the new one is renamed over it. Appending to a file
    // that does not exist also comes this way and creates it.
    old.reset();
    replaceManaged(fileSpec, real, csv, &result);
  }
  return result;
}

}  // namespace

FileRecords readFile(const Layout& layout, const std::string& path) {
  FileRecords out;
  if (layout.rule == NameRule::RecordManager) {
    std::unique_ptr<bt::File> file = openManaged(layout, paths::resolve(path), true);
    std::string record, key;
    // The first pass asks for the first record and later ones for the next. An empty file ends the
    // loop at once with no records, and a status other than end of file throws, so a partial list
    // is not returned.
    for (int op = bt::op::kGetFirst;; op = bt::op::kGetNext) {
      const int status = file->get(op, 0, "", &record, &key);
      if (status == bt::status::kEndOfFile) break;
      if (status != bt::status::kOk)
        throw RunError(err::kDeviceIoError, 0, path + ": " + statusText(status));
      out.records.emplace_back(layout, std::vector<uint8_t>(record.begin(), record.end()));
    }
    return out;
  }
  if (!fileExists(path)) throw RunError(err::kFileNotFound, 0, path + ": file not found");
  const std::string bytes = readWholeFile(path);
  const size_t length = static_cast<size_t>(layout.recordLength);
  // With records of 100 bytes, a file of 1050 bytes gives 10 records, and the remaining 50 bytes
  // are reported in the warning below.
  const size_t whole = bytes.size() / length;
  for (size_t r = 0; r < whole; ++r)
    out.records.emplace_back(
        layout, std::vector<uint8_t>(bytes.begin() + r * length, bytes.begin() + (r + 1) * length));
  if (const size_t rest = bytes.size() % length)
    out.warning = path + " ends in " + std::to_string(rest) + " bytes of a record after record " +
                  std::to_string(whole) + ": not shown";
  return out;
}

LoadResult loadFile(const Layout& layout, const std::string& path, std::string_view csvText,
                    bool append, const std::optional<bt::FileSpec>& newFileSpec,
                    bool allowEmpty) {
  if (layout.rule == NameRule::RecordManager)
    return loadManaged(layout, path, csvText, append, newFileSpec, allowEmpty);

  LoadResult result;
  std::string bytes;
  const size_t length = static_cast<size_t>(layout.recordLength);
  // Without append, or when there is no file yet, bytes stays empty and the write below produces a
  // file of just the new records.
  if (append && fileExists(path)) {
    bytes = readWholeFile(path);
    // With records of 100 bytes, a file of 250 leaves 50 over; a record added there would start in
    // the middle of another.
    if (bytes.size() % length != 0) {
      result.error = path + " ends in part of a record (" + std::to_string(bytes.size() % length) +
                     " bytes): appended records would not line up";
      return result;
    }
  }
  // At least 1, so the rec column is checked here. Appending to 300 bytes of 100-byte records
  // expects the first data line to be record 4.
  const CsvRecords csv = parseCsv(layout, csvText, static_cast<long>(bytes.size() / length) + 1);
  if (!csv.ok()) {
    result.error = csv.error;
    result.errorLine = csv.errorLine;
    return result;
  }
  if (refuseEmpty(csv, allowEmpty, &result)) return result;
  for (const Record& rec : csv.records) bytes.append(rec.bytes().begin(), rec.bytes().end());
  // Writes old and new records together, after the CSV has been accepted in full.
  writeWholeFile(path, bytes);
  result.written = static_cast<long>(csv.records.size());
  return result;
}

std::optional<bt::FileSpec> recordManagerSpec(const Layout& layout) {
  // The payables files declare their keys with their layouts, as the transfer's slots use them.
  if (recordManagerKeys(layout) == nullptr) return std::nullopt;
  return recordManagerFileSpec(layout);
}

}  // namespace kv::layout_io
