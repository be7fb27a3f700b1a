#include "common/print_using.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/numbers.h"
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

// |x| (a >= 0) with `decimals` decimals, rounded to nearest with a half away from zero.
std::string roundedDigits(double a, int decimals) {
  char buf[512];
  auto print = [&](double v, int d) {
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    if (r.ec != std::errc()) throw RunError(err::kOverflow, 0, "number too long to print");
    return std::string(buf, r.ptr);
  };
  // A value exactly halfway has at most decimals + 1 binary fraction digits, so then it prints
  // exactly with one decimal more, ending in 5. The next double up rounds away from zero.
  const double scaled = std::ldexp(a, decimals + 1);
  if (scaled == std::floor(scaled) && print(a, decimals + 1).back() == '5') {
    a = std::nextafter(a, INFINITY);
  }
  return print(a, decimals);
}

std::string withCommas(const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

std::string formatNumber(const Piece& p, double x) {
  if (!std::isfinite(x)) throw RunError(err::kOverflow, 0, "number cannot be printed");
  const bool negative = x < 0;
  const std::string digits = roundedDigits(std::fabs(x), p.decimals);
  const size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  if (whole == "0") whole.clear();  // the 0 before the point only where there is room
  if (p.comma) whole = withCommas(whole);

  std::string lead = p.trailingSign ? "" : negative ? "-" : p.plus ? "+" : "";
  if (p.dollar) lead += '$';
  std::string tail = p.point ? "." + (dot == std::string::npos ? "" : digits.substr(dot + 1)) : "";
  if (p.trailingSign) tail += negative ? '-' : p.trailingSign == '+' ? '+' : ' ';

  std::string body = lead + whole;
  if (whole.empty() && body.size() < p.width) body += '0';
  if (body.size() > p.width) return "%" + lead + (whole.empty() ? "0" : whole) + tail;
  return std::string(p.width - body.size(), p.fill) + body + tail;
}

std::string formatValue(const Piece& p, const UsingValue& v) {
  if (v.isText != (p.kind == Piece::kText)) {
    throw RunError(err::kTypeMismatch, 0, "value does not match its format field");
  }
  return p.kind == Piece::kText ? fit(v.text, p.width) : formatNumber(p, v.number);
}

// A report prints thousands of lines through a handful of formats: the pieces of the formats
// used last are kept (a few dozen, the oldest giving way) instead of parsing the format again
// for every line.
const std::vector<Piece>& parsedFormat(std::string_view format) {
  struct Parsed {
    std::string format;
    std::vector<Piece> pieces;
  };
  constexpr size_t kKept = 32;
  thread_local std::vector<Parsed> kept;
  thread_local size_t oldest = 0;
  for (const Parsed& p : kept)
    if (p.format == format) return p.pieces;
  Parsed parsed{std::string(format), parseFormat(format)};
  if (kept.size() < kKept) {
    kept.push_back(std::move(parsed));
    return kept.back().pieces;
  }
  Parsed& slot = kept[oldest];
  oldest = (oldest + 1) % kKept;
  slot = std::move(parsed);
  return slot.pieces;
}

}  // namespace

std::string printUsing(std::string_view format, const std::vector<UsingValue>& values) {
  const std::vector<Piece>& pieces = parsedFormat(format);
  const bool anyField = std::any_of(pieces.begin(), pieces.end(),
                                    [](const Piece& p) { return p.kind != Piece::kPlain; });
  if (!anyField && !values.empty()) {
    throw RunError(err::kIllegalFunctionCall, 0, "format has no field");
  }
  std::string out;
  size_t next = 0;
  do {
    for (const Piece& p : pieces) {
      if (p.kind == Piece::kPlain) {
        out += p.plain;
      } else if (next == values.size()) {
        return out;
      } else {
        out += formatValue(p, values[next++]);
      }
    }
  } while (next < values.size());
  return out;
}

}  // namespace kv
