// The number decoders of the record fields: MBF single and double, the 2-byte integer. Every
// byte pattern decodes to a finite number; a single written back gives its bytes again
// (exponents 0-2 read as zero), a double decodes again to the same value, and the printed
// form of a single reads back as that single or as it rounded to 7 digits.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/numbers.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::string hex(const uint8_t* b, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {digits[b[i] >> 4], digits[b[i] & 15], ' '};
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  uint8_t b[14] = {};
  std::memcpy(b, data, size < sizeof b ? size : sizeof b);

  const float single = decodeMbfSingle(b);
  fuzz::check(std::isfinite(single), "a single is finite", hex(b, 4));
  uint8_t again[4];
  encodeMbfSingle(single, again);
  if (b[3] >= 3)
    fuzz::check(std::memcmp(again, b, 4) == 0, "a single keeps its bytes", hex(b, 4));
  else
    fuzz::check(single == 0, "a single of exponent 0-2 is zero", hex(b, 4));
  const std::string printed = numText(single);
  const double shown = val(printed);
  const double halfDigit =
      single == 0 ? 0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(single))) - 6);
  fuzz::check(static_cast<float>(shown) == single ||
                  std::fabs(shown - single) <= halfDigit * (1 + 1e-6),
              "a printed single reads back as itself, or as itself to 7 digits",
              hex(b, 4) + printed);

  const double dbl = decodeMbfDouble(b + 4);
  fuzz::check(std::isfinite(dbl), "a double is finite", hex(b + 4, 8));
  uint8_t dblAgain[8];
  encodeMbfDouble(dbl, dblAgain);
  fuzz::check(decodeMbfDouble(dblAgain) == dbl, "a double decodes again to itself", hex(b + 4, 8));
  fuzz::check(!numTextDouble(dbl).empty(), "a double prints");

  const int whole = decodeInt16(b + 12);
  fuzz::check(whole >= -32768 && whole <= 32767, "a 2-byte integer is in range");
  uint8_t wholeAgain[2];
  encodeInt16(whole, wholeAgain);
  fuzz::check(std::memcmp(wholeAgain, b + 12, 2) == 0, "a 2-byte integer keeps its bytes");
  return 0;
}
