#include "common/print_using.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/run_error.h"

namespace kv {

namespace {

// Short copies and fills of a line's pieces, done in fixed 16-byte moves (no library call for
// a few bytes). The destination has room for 16 bytes past `n`, the source 16 readable bytes.
void copyShort(char* to, const char* from, size_t n) {
  if (n <= 16) {
    std::memcpy(to, from, 16);
  } else {
    std::memcpy(to, from, n);
  }
}
void fillShort(char* to, char c, size_t n) {
  if (n <= 16) {
    std::memset(to, c, 16);
  } else {
    std::memset(to, c, n);
  }
}

// One piece of a parsed format: plain text, a text field or a numeric field.
struct Piece {
  enum Kind { kPlain, kText, kNumber } kind = kPlain;
  std::string plain;   // kPlain
  size_t width = 0;    // kText: characters; kNumber: positions before the point
  bool comma = false;  // kNumber from here on
  bool dollar = false;
  bool plus = false;  // leading "+": sign always shown
  bool point = false;
  int decimals = 0;
  char trailingSign = 0;  // '+', '-' or 0 (sign in front)
  char fill = ' ';
  bool bare = false;  // kNumber without commas, "$", "*" or a sign position of its own
};

Piece plainPiece(std::string text) {
  Piece p;
  p.plain = std::move(text);
  return p;
}

Piece textPiece(size_t width) {
  Piece p;
  p.kind = Piece::kText;
  p.width = width;
  return p;
}

// Reads a numeric field starting at f[i] into `p`; returns its length, 0 when none starts here.
size_t parseNumber(std::string_view f, size_t i, Piece& p) {
  auto at = [&](size_t k) { return k < f.size() ? f[k] : '\0'; };
  auto pair = [&](size_t k, char c) { return at(k) == c && at(k + 1) == c; };
  auto starts = [&](size_t k) {
    return at(k) == '#' || (at(k) == '.' && at(k + 1) == '#') || pair(k, '$') || pair(k, '*');
  };
  size_t k = i;
  if (at(k) == '+' && starts(k + 1)) {
    p.plus = true;
    ++p.width;
    ++k;
  } else if (!starts(k)) {
    return 0;
  }
  if (pair(k, '*')) {
    p.fill = '*';
    p.width += 2;
    k += 2;
    if (at(k) == '$') {
      p.dollar = true;
      ++p.width;
      ++k;
    }
  } else if (pair(k, '$')) {
    p.dollar = true;
    p.width += 2;
    k += 2;
  }
  while (at(k) == '#' ||
         (at(k) == ',' && (at(k + 1) == '#' || at(k + 1) == ',' || at(k + 1) == '.'))) {
    p.comma |= at(k) == ',';
    ++p.width;
    ++k;
  }
  if (at(k) == '.') {
    p.point = true;
    ++k;
    while (at(k) == '#') {
      ++p.decimals;
      ++k;
    }
  }
  if (!p.plus && (at(k) == '+' || at(k) == '-')) p.trailingSign = at(k++);
  p.kind = Piece::kNumber;
  p.bare = !p.comma && !p.dollar && !p.plus && !p.trailingSign && p.fill == ' ';
  return k - i;
}

std::vector<Piece> parseFormat(std::string_view f) {
  std::vector<Piece> pieces;
  std::string plain;
  auto add = [&](Piece p) {
    if (!plain.empty()) pieces.push_back(plainPiece(std::move(plain)));
    plain.clear();
    pieces.push_back(std::move(p));
  };
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c == '_') {
      plain += i + 1 < f.size() ? f[i + 1] : '_';
      i += 2;
      continue;
    }
    if (c == '!') {
      add(textPiece(1));
      ++i;
      continue;
    }
    if (c == '\\') {
      size_t j = i + 1;
      while (j < f.size() && f[j] == ' ') ++j;
      if (j < f.size() && f[j] == '\\') {
        add(textPiece(j - i + 1));
        i = j + 1;
        continue;
      }
    }
    Piece number;
    if (size_t len = parseNumber(f, i, number)) {
      add(std::move(number));
      i += len;
      continue;
    }
    plain += c;
    ++i;
  }
  if (!plain.empty()) pieces.push_back(plainPiece(std::move(plain)));
  return pieces;
}

// The line being built: held in a buffer on the stack and added to the caller's string in one
// piece (a long line in a few), rather than one append per field.
class LineBuffer {
 public:
  static constexpr size_t kSize = 512;

  explicit LineBuffer(std::string& out) : out_(out) {}
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  /// Where the next `n` bytes (at most kSize) go; they count once `added(n)` is called.
  char* room(size_t n) {
    if (n > kSize - used_) flush();
    return buf_ + used_;
  }
  void added(size_t n) { used_ += n; }

  void put(const char* p, size_t n) {
    if (n > kSize) {
      flush();
      out_.append(p, n);
      return;
    }
    std::memcpy(room(n), p, n);
    used_ += n;
  }
  void fill(char c, size_t n) {
    if (n + 16 > kSize) {
      flush();
      out_.append(n, c);
      return;
    }
    fillShort(room(n + 16), c, n);
    used_ += n;
  }
  void flush() {
    out_.append(buf_, used_);
    used_ = 0;
  }

 private:
  std::string& out_;
  size_t used_ = 0;
  char buf_[kSize];
};

// a x 10^decimals (a >= 0) rounded to a whole number, a half away from zero, on the exact
// binary value, in integer arithmetic: a = m / 2^k, so a x 10^d = m x 10^d / 2^k, and the
// remainder says whether the value lies at or past the half. False where the result might
// not fit in 64 bits (more than 9 decimals, or a x 10^d from 10^18 up).
bool roundedExactly(double a, size_t decimals, uint64_t& q) {
  static constexpr uint64_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
  // Below these, a x 10^d stays under 10^18.
  static constexpr double kLimit[10] = {1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9};
  if (decimals > 9 || !(a < kLimit[decimals])) return false;
  // a = m / 2^k, from the bits of the double (a >= 0).
  const auto bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t m = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int k = biased == 0 ? 1074 : 1075 - biased;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPow10[decimals];
  q = 0;
  if (k <= 0) {
    q = static_cast<uint64_t>(scaled << -k);  // a whole number: no rounding
  } else if (k < 127) {
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << k;
    q = static_cast<uint64_t>(scaled >> k);
    if ((scaled & (one - 1)) >= (one >> 1)) ++q;  // at or past the half: away from zero
  }  // else far below the last decimal shown (or 0): q = 0
  return true;
}

// The digits of |x| (a >= 0) rounded to `decimals` decimals, a half away from zero: the whole
// part without leading zeros (no digit at all for a value below 1), followed by exactly
// `decimals` digits of the fraction, without the point.
class Digits {
 public:
  Digits(double a, int decimals) : decimals_(static_cast<size_t>(decimals)) {
    if (!exact(a)) general(a);
  }
  std::string_view whole() const { return {whole_, wholeSize_}; }
  std::string_view fraction() const { return {fraction_, decimals_}; }

 private:
  // Values of a report (amounts, counts, percentages): see roundedExactly. The digits are
  // written from the last, two at a time.
  bool exact(double a) {
    uint64_t q = 0;
    if (!roundedExactly(a, decimals_, q)) return false;
    char* const end = buf_ + kExactDigits;
    char* p = end;
    while (q >= 100) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * (q % 100), 2);
      q /= 100;
    }
    if (q >= 10) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * q, 2);
    } else {
      *--p = static_cast<char>('0' + q);
    }
    size_t size = static_cast<size_t>(end - p);
    if (size < decimals_) {  // the decimals' leading zeros
      p -= decimals_ - size;
      std::memset(p, '0', decimals_ - size);
      size = decimals_;
    }
    whole_ = p;
    wholeSize_ = size - decimals_;
    if (wholeSize_ == 1 && *p == '0') wholeSize_ = 0;  // 0 with no decimals
    fraction_ = p + wholeSize_;
    return true;
  }

  // Any other value: the decimal conversion of the library, which rounds a half to even. A
  // value exactly halfway has at most decimals + 1 binary fraction digits, so then it prints
  // exactly with one decimal more, ending in 5; the next double up rounds away from zero.
  void general(double a) {
    const int d = static_cast<int>(decimals_);
    const double scaled = std::ldexp(a, d + 1);
    if (scaled == std::floor(scaled) && print(a, d + 1).back() == '5')
      a = std::nextafter(a, INFINITY);
    const std::string_view s = print(a, d);
    whole_ = buf_;
    wholeSize_ = std::min(s.find('.'), s.size());
    fraction_ = buf_ + std::min(wholeSize_ + 1, s.size());
    if (wholeSize_ == 1 && buf_[0] == '0') wholeSize_ = 0;
  }
  std::string_view print(double v, int d) {
    const auto r = std::to_chars(buf_, buf_ + sizeof buf_, v, std::chars_format::fixed, d);
    if (r.ec != std::errc()) throw RunError(err::kOverflow, 0, "number too long to print");
    return {buf_, static_cast<size_t>(r.ptr - buf_)};
  }

  // "00" to "99".
  static constexpr char kPairs[201] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  static constexpr size_t kExactDigits = 24;  // room for 10^18 and the decimals' zeros

  char buf_[512];
  const char* whole_ = buf_;
  size_t wholeSize_ = 0;
  const char* fraction_ = buf_;
  size_t decimals_;
};

// The field's bytes after its fill: the sign in front, "$", the whole part (or its "0"), the
// point and decimals, the sign after; `toFill` is the fill's count, or -1 for the "%" of a
// value that does not fit.
struct NumberLayout {
  long toFill = 0;
  size_t size = 0;  // every byte of the field, the fill or "%" included
  char lead[2] = {};
  size_t leadSize = 0;
  bool zero = false;      // the "0" of a value below 1
  size_t wholeWidth = 0;  // the whole part's digits and commas
};

NumberLayout layoutNumber(const Piece& p, bool negative, std::string_view whole) {
  NumberLayout l;
  if (!p.trailingSign && (negative || p.plus)) l.lead[l.leadSize++] = negative ? '-' : '+';
  if (p.dollar) l.lead[l.leadSize++] = '$';
  const size_t n = l.leadSize;
  l.wholeWidth = p.comma && !whole.empty() ? whole.size() + (whole.size() - 1) / 3 : whole.size();
  const size_t body = n + (whole.empty() && n < p.width ? 1 : l.wholeWidth);
  l.toFill = body > p.width ? -1 : static_cast<long>(p.width - body);
  l.zero = whole.empty() && (n < p.width || body > p.width);
  l.size = (body > p.width ? 1 : p.width - body) + n + (l.zero ? 1 : l.wholeWidth) +
           (p.point ? 1 + static_cast<size_t>(p.decimals) : 0) + (p.trailingSign ? 1 : 0);
  return l;
}

// Writes the field laid out by `l` at `w` (room for l.size bytes).
void writeNumber(char* w, const Piece& p, const NumberLayout& l, bool negative,
                 const Digits& digits) {
  if (l.toFill < 0) {
    *w++ = '%';
  } else {
    fillShort(w, p.fill, static_cast<size_t>(l.toFill));
    w += l.toFill;
  }
  for (size_t i = 0; i < l.leadSize; ++i) *w++ = l.lead[i];
  const std::string_view whole = digits.whole();
  if (l.zero) {
    *w++ = '0';
  } else if (p.comma) {
    for (size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) *w++ = ',';
      *w++ = whole[i];
    }
  } else {
    copyShort(w, whole.data(), whole.size());
    w += whole.size();
  }
  if (p.point) {
    *w++ = '.';
    const std::string_view fraction = digits.fraction();  // none for "##."
    copyShort(w, fraction.data(), fraction.size());
    w += fraction.size();
  }
  if (p.trailingSign) *w = negative ? '-' : p.trailingSign == '+' ? '+' : ' ';
}

// A bare field ("######.##") whose value fits: blanks, "-" for a negative value, the whole
// part (or its "0"), the point and the decimals, written from the right end of the field
// straight from the rounded value `q` (|x| x 10^decimals). False, nothing added, when the
// value needs more room (it is then laid out as any field is).
bool putBareNumber(LineBuffer& out, const Piece& p, bool negative, uint64_t q) {
  static constexpr uint64_t kPow10[20] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};
  const auto decimals = static_cast<size_t>(p.decimals);
  const size_t size = p.width + (p.point ? 1 + decimals : 0);
  if (size + 16 > LineBuffer::kSize) return false;
  // The whole part's digits: those of q past its decimals (a "0" for a value below 1).
  size_t wholeDigits = 1;
  while (wholeDigits < 20 - decimals && q >= kPow10[decimals + wholeDigits]) ++wholeDigits;
  if (wholeDigits + (negative ? 1 : 0) > p.width) return false;
  char* const field = out.room(size + 16);
  fillShort(field, ' ', p.width);
  char* w = field + size;
  for (size_t i = 0; i < decimals; ++i) {
    *--w = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  if (p.point) *--w = '.';
  do {
    *--w = static_cast<char>('0' + q % 10);
    q /= 10;
  } while (q != 0);
  if (negative) *--w = '-';
  out.added(size);
  return true;
}

void appendNumber(LineBuffer& out, const Piece& p, double x) {
  if (!std::isfinite(x)) throw RunError(err::kOverflow, 0, "number cannot be printed");
  const bool negative = x < 0;
  uint64_t q = 0;
  if (p.bare && roundedExactly(std::fabs(x), static_cast<size_t>(p.decimals), q) &&
      putBareNumber(out, p, negative, q))
    return;
  const Digits digits(std::fabs(x), p.decimals);
  const NumberLayout l = layoutNumber(p, negative, digits.whole());
  if (l.size + 16 <= LineBuffer::kSize) {
    writeNumber(out.room(l.size + 16), p, l, negative, digits);
    out.added(l.size);
    return;
  }
  std::string wide(l.size + 16, ' ');  // a field wider than the line buffer
  writeNumber(wide.data(), p, l, negative, digits);
  out.put(wide.data(), l.size);
}

void appendText(LineBuffer& out, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  out.put(text.data(), n);
  out.fill(' ', width - n);
}

void appendValue(LineBuffer& out, const Piece& p, const UsingValue& v) {
  if (v.isText != (p.kind == Piece::kText)) {
    throw RunError(err::kTypeMismatch, 0, "value does not match its format field");
  }
  if (p.kind == Piece::kText)
    appendText(out, p.width, v.text);
  else
    appendNumber(out, p, v.number);
}

// A parsed format and whether it has a field at all.
struct Parsed {
  std::string format;
  std::vector<Piece> pieces;
  bool anyField = false;
  uint64_t ends = 0;  // the format's first and last bytes (see endsOf)
};

// Up to eight bytes from each end of a format, folded into one word: formats that differ
// there are told apart without comparing them whole.
uint64_t endsOf(std::string_view f) {
  uint64_t head = 0, tail = 0;
  const size_t n = std::min<size_t>(f.size(), 8);
  if (n > 0) {
    std::memcpy(&head, f.data(), n);
    std::memcpy(&tail, f.data() + f.size() - n, n);
  }
  return head ^ (tail * 31) ^ f.size();
}

// Whether two texts are the same, compared eight bytes at a time (a format is a few dozen
// bytes: no library call).
bool sameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8) return a == b;
  uint64_t x, y;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  std::memcpy(&x, a.data() + n - 8, 8);  // the last eight bytes, over what was compared
  std::memcpy(&y, b.data() + n - 8, 8);
  return x == y;
}

// A report prints thousands of lines through a handful of formats: the pieces of the formats
// used last are kept (a few dozen, the oldest giving way) instead of parsing the format again
// for every line. The format used last is looked at first.
const Parsed& parsedFormat(std::string_view format) {
  constexpr size_t kKept = 32;
  thread_local std::vector<Parsed> kept;
  thread_local size_t oldest = 0;
  thread_local size_t last = 0;
  const uint64_t ends = endsOf(format);
  auto same = [&](const Parsed& p) { return p.ends == ends && sameText(p.format, format); };
  if (last < kept.size() && same(kept[last])) return kept[last];
  for (size_t i = 0; i < kept.size(); ++i) {
    if (same(kept[i])) {
      last = i;
      return kept[i];
    }
  }
  Parsed parsed{std::string(format), parseFormat(format), false, ends};
  parsed.anyField = std::any_of(parsed.pieces.begin(), parsed.pieces.end(),
                                [](const Piece& p) { return p.kind != Piece::kPlain; });
  if (kept.size() < kKept) {
    kept.push_back(std::move(parsed));
    last = kept.size() - 1;
    return kept.back();
  }
  last = oldest;
  oldest = (oldest + 1) % kKept;
  kept[last] = std::move(parsed);
  return kept[last];
}

}  // namespace

void appendUsing(std::string& out, std::string_view format, const UsingValue* values, size_t n) {
  const Parsed& parsed = parsedFormat(format);
  if (!parsed.anyField && n > 0) {
    throw RunError(err::kIllegalFunctionCall, 0, "format has no field");
  }
  LineBuffer line(out);
  size_t next = 0;
  try {
    do {
      for (const Piece& p : parsed.pieces) {
        if (p.kind == Piece::kPlain) {
          line.put(p.plain.data(), p.plain.size());
        } else if (next == n) {
          line.flush();
          return;
        } else {
          appendValue(line, p, values[next++]);
        }
      }
    } while (next < n);
  } catch (...) {
    line.flush();  // the line up to the field in error, as it was made
    throw;
  }
  line.flush();
}

void appendUsing(std::string& out, std::string_view format,
                 std::initializer_list<UsingValue> values) {
  appendUsing(out, format, values.begin(), values.size());
}

void appendUsing(std::string& out, std::string_view format, const std::vector<UsingValue>& values) {
  appendUsing(out, format, values.data(), values.size());
}

std::string printUsing(std::string_view format, std::initializer_list<UsingValue> values) {
  std::string out;
  appendUsing(out, format, values.begin(), values.size());
  return out;
}

std::string printUsing(std::string_view format, const std::vector<UsingValue>& values) {
  std::string out;
  appendUsing(out, format, values.data(), values.size());
  return out;
}

}  // namespace kv
