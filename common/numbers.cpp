#include "common/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/run_error.h"

namespace kv {

namespace {

[[noreturn]] void overflow(const char* what) {
  throw RunError(err::kOverflow, 0, what);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// NumText for either precision, written into `out` (room for 32 characters); returns its
// length. `maxDigits` is 7 for singles and 16 for doubles.
template <typename T>
size_t writeNumberText(T x, int maxDigits, char expLetter, char* out) {
  if (!std::isfinite(x)) overflow("number cannot be printed");
  size_t n = 0;
  out[n++] = x < 0 ? '-' : ' ';
  const T a = std::fabs(x);
  if (a == 0) {
    out[n++] = '0';
    return n;
  }
  // A whole number that every digit of shows exactly (below 10^7 for a single, 2^53 for a
  // double) prints as its digits: counts, record and transaction numbers, whole cents.
  const T wholeLimit = maxDigits == 7 ? T(1e7) : T(9007199254740992.0);
  if (a < wholeLimit && a == std::floor(a)) {
    return static_cast<size_t>(
        std::to_chars(out + n, out + 32, static_cast<uint64_t>(a)).ptr - out);
  }

  // "d.ddde+XX": the shortest form that reads back, or, when that needs more than maxDigits
  // digits, the value rounded to maxDigits.
  char buf[64];
  char digits[32];
  int count = 0;  // digits in `digits`
  int exp10 = 0;
  auto split = [&](const char* end) {
    count = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
      if (*p != '.') digits[count++] = *p;
    ++p;  // the exponent's sign
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, exp10);
  };
  split(std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific).ptr);
  if (count > maxDigits)
    split(std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, maxDigits - 1).ptr);
  while (count > 1 && digits[count - 1] == '0') --count;

  auto put = [&](const char* from, int len) {
    std::memcpy(out + n, from, static_cast<size_t>(len));
    n += static_cast<size_t>(len);
  };
  auto zeros = [&](int len) {
    std::memset(out + n, '0', static_cast<size_t>(len));
    n += static_cast<size_t>(len);
  };
  const int before = exp10 + 1;  // digits before the decimal point (<= 0: zeros after it)
  const int places = before >= count ? before : (before > 0 ? count : count - before);
  if (places <= maxDigits) {
    if (before >= count) {
      put(digits, count);
      zeros(before - count);
    } else if (before > 0) {
      put(digits, before);
      out[n++] = '.';
      put(digits + before, count - before);
    } else {
      out[n++] = '.';
      zeros(-before);
      put(digits, count);
    }
    return n;
  }
  out[n++] = digits[0];
  if (count > 1) {
    out[n++] = '.';
    put(digits + 1, count - 1);
  }
  out[n++] = expLetter;
  out[n++] = exp10 < 0 ? '-' : '+';
  const int e = std::abs(exp10);
  if (e < 10) out[n++] = '0';
  n = static_cast<size_t>(std::to_chars(out + n, out + 32, e).ptr - out);
  return n;
}

// NumText, with one blank after it for a plain print.
template <typename T>
std::string numberText(T x, int maxDigits, char expLetter, bool blankAfter) {
  char out[33];
  size_t n = writeNumberText(x, maxDigits, expLetter, out);
  if (blankAfter) out[n++] = ' ';
  return std::string(out, n);
}

}  // namespace

// ---- 2-byte integer -------------------------------------------------------------------------

void encodeInt16(int value, uint8_t* out) {
  if (value < -32768 || value > 32767) overflow("2-byte integer out of range");
  const auto u = static_cast<uint16_t>(value);
  out[0] = static_cast<uint8_t>(u & 0xFF);
  out[1] = static_cast<uint8_t>(u >> 8);
}

void encodeCint16(double x, uint8_t* out) {
  encodeInt16(cint(x), out);
}

int decodeInt16(const uint8_t* in) {
  return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

// ---- MBF single and double ------------------------------------------------------------------

void encodeMbfSingle(float x, uint8_t out[4]) {
  const auto bits = std::bit_cast<uint32_t>(x);
  const uint32_t exponent = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  if (exponent == 0) {  // zero or a denormal: below what MBF holds
    std::memset(out, 0, 4);
    return;
  }
  if (exponent >= 254) overflow("number too large for a 4-byte field");
  out[0] = static_cast<uint8_t>(fraction & 0xFF);
  out[1] = static_cast<uint8_t>((fraction >> 8) & 0xFF);
  out[2] = static_cast<uint8_t>(((bits >> 31) << 7) | ((fraction >> 16) & 0x7F));
  out[3] = static_cast<uint8_t>(exponent + 2);
}

float decodeMbfSingle(const uint8_t in[4]) {
  const uint32_t exponent = in[3];
  if (exponent <= 2) return 0.0f;  // 0, or below the IEEE normal range
  const uint32_t sign = in[2] >> 7;
  const uint32_t fraction = in[0] | (in[1] << 8) | ((in[2] & 0x7Fu) << 16);
  return std::bit_cast<float>((sign << 31) | ((exponent - 2) << 23) | fraction);
}

void encodeMbfDouble(double x, uint8_t out[8]) {
  if (!std::isfinite(x)) overflow("number too large for an 8-byte field");
  std::memset(out, 0, 8);
  if (x == 0) return;
  int exp2 = 0;
  const double f = std::frexp(std::fabs(x), &exp2);  // |x| = f * 2^exp2, 0.5 <= f < 1
  const int e = exp2 + 128;
  if (e < 1) return;  // below 2^-128: stored as 0
  if (e > 255) overflow("number too large for an 8-byte field");
  // The 53 significant bits fill the top of the 56-bit mantissa (implied 1 at bit 55).
  const uint64_t m = (static_cast<uint64_t>(std::ldexp(f, 53)) << 3) & ((1ull << 55) - 1);
  for (int i = 0; i < 7; ++i) out[i] = static_cast<uint8_t>(m >> (8 * i));
  if (std::signbit(x)) out[6] |= 0x80;
  out[7] = static_cast<uint8_t>(e);
}

double decodeMbfDouble(const uint8_t in[8]) {
  const int e = in[7];
  if (e == 0) return 0.0;
  uint64_t m = 0;
  for (int i = 0; i < 7; ++i) m |= static_cast<uint64_t>(in[i]) << (8 * i);
  const bool negative = (m >> 55) & 1;
  m = (m & ((1ull << 55) - 1)) | (1ull << 55);
  // The conversion to double rounds the 56 bits to 53, to nearest; the scaling is exact.
  double mantissa = static_cast<double>(m);
  // At the top exponent, rounding up out of an all-ones mantissa would give 2^127, a value no
  // MBF field holds: the record could then not be written back. The largest value of 53 bits
  // is taken instead, which writes back as the largest MBF double.
  if (e == 255 && mantissa == 0x1p56) mantissa = static_cast<double>(m & ~7ull);
  const double v = std::ldexp(mantissa, e - 128 - 56);
  return negative ? -v : v;
}

// ---- Whole-number conversions ---------------------------------------------------------------

// nearbyint rounds in the default mode, to nearest with a half to even, as CINT does.
int cint(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= -32768 && r <= 32767)) overflow("CINT out of range");
  return static_cast<int>(r);
}

long cintLong(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow("CLNG out of range");
  return static_cast<long>(r);
}

double basicInt(double x) {
  return std::floor(x);
}

// ---- VAL ------------------------------------------------------------------------------------

bool readsAsNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : text) {
    if (isDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

double val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t first = i;  // the digits and the point
  bool anyDigit = false;
  bool point = false;
  int digitCount = 0;      // digits read, leading zeros included
  int fractionDigits = 0;  // of them after the point
  uint64_t mantissa = 0;   // their value while there are at most 15
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
      if (++digitCount <= 15) mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (point) ++fractionDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0;
  const char next = i < text.size() ? text[i] : '\0';
  const bool exponentFollows = next == 'E' || next == 'e' || next == 'D' || next == 'd';
  if (digitCount <= 15 && !exponentFollows) {
    // Amounts and account numbers as typed and stored: at most 15 digits are below 2^53 and a
    // power of ten up to 10^15 is exact, so one division is the correctly rounded value, the
    // same as the full conversion gives.
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // A whole number (an account or store number) needs no division.
    const double v = fractionDigits == 0 ? static_cast<double>(mantissa)
                                         : static_cast<double>(mantissa) / kPow10[fractionDigits];
    return negative ? -v : v;
  }

  // The accepted characters, in the form from_chars reads.
  std::string number = negative ? "-" : "";
  number.append(text.substr(first, i - first));
  bool negativeExponent = false;
  if (exponentFollows) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      exponent += text[j++];
    }
    const size_t firstDigit = j;
    while (j < text.size() && isDigit(text[j])) exponent += text[j++];
    if (j > firstDigit) number += exponent;
  }

  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    if (negativeExponent) return 0.0;
    overflow("VAL out of range");
  }
  return v;
}

// ---- NumText --------------------------------------------------------------------------------

std::string numText(float x) {
  return numberText(x, 7, 'E', false);
}
std::string numTextDouble(double x) {
  return numberText(x, 16, 'D', false);
}
std::string plainPrint(float x) {
  return numberText(x, 7, 'E', true);
}
std::string plainPrintDouble(double x) {
  return numberText(x, 16, 'D', true);
}

// ---- Text fields ----------------------------------------------------------------------------

void putText(uint8_t* field, size_t width, std::string_view text, bool rightJustified) {
  const size_t len = std::min(width, text.size());
  const size_t start = rightJustified ? width - len : 0;
  std::memset(field, ' ', width);
  if (len > 0) std::memcpy(field + start, text.data(), len);
}

std::string getText(const uint8_t* field, size_t width) {
  return std::string(reinterpret_cast<const char*>(field), width);
}

void putEncoded(uint8_t* field, size_t width, const uint8_t* enc, size_t encLen) {
  const size_t len = std::min(width, encLen);
  if (len > 0) std::memcpy(field, enc, len);
  std::memset(field + len, ' ', width - len);
}

std::string fit(std::string_view text, size_t n) {
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

std::string cutAtDoubleBlank(std::string_view text) {
  return std::string(text.substr(0, text.find("  ")));
}

std::string rtrim(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace kv
