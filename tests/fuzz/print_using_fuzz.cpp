// The format-string printer: any format with any list of numbers (NaN, infinities, the
// largest and smallest doubles included) and texts prints a line or stops with RunError 13
// (a value of the other type), 5 (values for a format with no field) or 6 (overflow: a number
// that is not finite).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/print_using.h"
#include "common/run_error.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  fuzz::Input in(data, size);
  // The format first, up to 64 bytes; then the values, each a tag byte and its bytes.
  const std::string format = in.bytes(in.byte() % 65);
  std::vector<UsingValue> values;
  while (!in.empty() && values.size() < 16) {
    const uint8_t tag = in.byte();
    if (tag & 1)
      values.emplace_back(in.bytes(tag >> 4));
    else if (tag & 2)
      values.emplace_back(static_cast<float>(in.number()));
    else
      values.emplace_back(in.number());
  }
  bool infinite = false;
  for (const UsingValue& v : values) infinite = infinite || (!v.isText && !std::isfinite(v.number));
  try {
    const std::string line = printUsing(format, values);
    fuzz::check(line.size() < 100000, "a line of bounded length");
  } catch (const RunError& e) {
    fuzz::check(e.number() == err::kTypeMismatch || e.number() == err::kIllegalFunctionCall ||
                    (e.number() == err::kOverflow && infinite),
                "only a type mismatch, a format without fields or a number that is not finite "
                "stops it",
                e.what());
  }
  return 0;
}
