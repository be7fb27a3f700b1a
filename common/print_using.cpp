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

// The digits of |x| (a >= 0) with `decimals` decimals, rounded to nearest with a half away
// from zero: the whole part (at least "0"), then the point and the decimals when there are
// any.
class Digits {
 public:
  Digits(double a, int decimals) {
    if (!exact(a, decimals)) general(a, decimals);
  }
  std::string_view whole() const { return {buf_, dot_}; }
  std::string_view fraction() const {  // the decimals, without the point
    return dot_ < end_ ? std::string_view(buf_ + dot_ + 1, end_ - dot_ - 1) : std::string_view();
  }

 private:
  // Values of a report (amounts, counts, percentages) are rounded on their exact binary value
  // in integer arithmetic: a = m / 2^k, so a x 10^d = m x 10^d / 2^k, and the remainder says
  // whether the value lies at or past the half. Only where the result fits in 64 bits.
  bool exact(double a, int decimals) {
    if (decimals > 9 || !(a < kLimit[decimals])) return false;
    // a = m / 2^k, from the bits of the double (a >= 0).
    const auto bits = std::bit_cast<uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t m = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const int k = biased == 0 ? 1074 : 1075 - biased;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPow10[decimals];
    uint64_t q = 0;
    if (k <= 0) {
      q = static_cast<uint64_t>(scaled << -k);  // a whole number: no rounding
    } else if (k < 127) {
      const unsigned __int128 one = static_cast<unsigned __int128>(1) << k;
      q = static_cast<uint64_t>(scaled >> k);
      if ((scaled & (one - 1)) >= (one >> 1)) ++q;  // at or past the half: away from zero
    }  // else far below the last decimal shown (or 0): q = 0
    const uint64_t p = kPow10[decimals];
    // Cents and whole numbers divide by a constant, which costs a multiplication.
    const uint64_t whole = decimals == 2 ? q / 100 : decimals == 0 ? q : q / p;
    end_ = static_cast<size_t>(std::to_chars(buf_, buf_ + sizeof buf_, whole).ptr - buf_);
    dot_ = end_;
    if (decimals > 0) {
      buf_[end_++] = '.';
      uint64_t frac = q - whole * p;
      for (int i = decimals - 1; i >= 0; --i) {
        buf_[end_ + static_cast<size_t>(i)] = static_cast<char>('0' + frac % 10);
        frac /= 10;
      }
      end_ += static_cast<size_t>(decimals);
    }
    return true;
  }

  // Any other value: the decimal conversion of the library, which rounds a half to even. A
  // value exactly halfway has at most decimals + 1 binary fraction digits, so then it prints
  // exactly with one decimal more, ending in 5; the next double up rounds away from zero.
  void general(double a, int decimals) {
    const double scaled = std::ldexp(a, decimals + 1);
    if (scaled == std::floor(scaled) && print(a, decimals + 1).back() == '5')
      a = std::nextafter(a, INFINITY);
    const std::string_view s = print(a, decimals);
    end_ = s.size();
    dot_ = std::min(s.find('.'), end_);
  }
  std::string_view print(double v, int d) {
    const auto r = std::to_chars(buf_, buf_ + sizeof buf_, v, std::chars_format::fixed, d);
    if (r.ec != std::errc()) throw RunError(err::kOverflow, 0, "number too long to print");
    return {buf_, static_cast<size_t>(r.ptr - buf_)};
  }

  static constexpr uint64_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
  // Below these, a x 10^d stays under 10^18.
  static constexpr double kLimit[10] = {1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9};
  char buf_[512];
  size_t dot_ = 0;  // where the point is (or the end)
  size_t end_ = 0;
};

void appendNumber(std::string& out, const Piece& p, double x) {
  if (!std::isfinite(x)) throw RunError(err::kOverflow, 0, "number cannot be printed");
  const bool negative = x < 0;
  const Digits digits(std::fabs(x), p.decimals);
  std::string_view whole = digits.whole();
  if (whole == "0") whole = {};  // the 0 before the point only where there is room
  const size_t wholeWidth =
      p.comma && !whole.empty() ? whole.size() + (whole.size() - 1) / 3 : whole.size();

  // The field after its fill, put together here and added to the line at once.
  char text[1536];
  size_t n = 0;
  if (!p.trailingSign && (negative || p.plus)) text[n++] = negative ? '-' : '+';
  if (p.dollar) text[n++] = '$';
  const size_t body = n + (whole.empty() && n < p.width ? 1 : wholeWidth);
  if (body > p.width)
    out += '%';
  else
    out.append(p.width - body, p.fill);
  if (whole.empty()) {
    if (n < p.width || body > p.width) text[n++] = '0';
  } else if (p.comma) {
    for (size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) text[n++] = ',';
      text[n++] = whole[i];
    }
  } else {
    std::memcpy(text + n, whole.data(), whole.size());
    n += whole.size();
  }
  if (p.point) {
    text[n++] = '.';
    const std::string_view fraction = digits.fraction();  // none for "##."
    fraction.copy(text + n, fraction.size());
    n += fraction.size();
  }
  if (p.trailingSign) text[n++] = negative ? '-' : p.trailingSign == '+' ? '+' : ' ';
  out.append(text, n);
}

void appendText(std::string& out, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  out.append(text.data(), n);
  out.append(width - n, ' ');
}

void appendValue(std::string& out, const Piece& p, const UsingValue& v) {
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
};

// A report prints thousands of lines through a handful of formats: the pieces of the formats
// used last are kept (a few dozen, the oldest giving way) instead of parsing the format again
// for every line. The format used last is looked at first.
const Parsed& parsedFormat(std::string_view format) {
  constexpr size_t kKept = 32;
  thread_local std::vector<Parsed> kept;
  thread_local size_t oldest = 0;
  thread_local size_t last = 0;
  if (last < kept.size() && kept[last].format == format) return kept[last];
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].format == format) {
      last = i;
      return kept[i];
    }
  }
  Parsed parsed{std::string(format), parseFormat(format), false};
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
  size_t next = 0;
  do {
    for (const Piece& p : parsed.pieces) {
      if (p.kind == Piece::kPlain) {
        out += p.plain;
      } else if (next == n) {
        return;
      } else {
        appendValue(out, p, values[next++]);
      }
    }
  } while (next < n);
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
