// The common block reader: any text is read or refused with a CommonBlockError naming a line,
// and a block read once is written and read back to the same block (every field, same text).
#include <cstdint>
#include <string>

#include "common/common_block.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CommonBlock block;
  try {
    block.parse(text);
  } catch (const CommonBlockError& e) {
    fuzz::check(e.line() >= 1, "a refusal names a line");
    return 0;
  }
  const std::string once = block.serialize();
  CommonBlock again;
  try {
    again.parse(once);
  } catch (const CommonBlockError& e) {
    fuzz::fail("a written block reads back", e.what());
  }
  fuzz::check(again.serialize() == once, "a written block writes the same text again");
  // Every text and number field of the block as read.
  for (const char* name : {"EntryCode", "DataPath", "StoreNo", "PrinterCodes", "OrderPark14"})
    fuzz::check(*again.text(name) == *block.text(name), "text field kept", name);
  for (const char* name : {"MenuStarted", "ColorFg", "ColorFrameBg", "StoreRec", "HelpScreenNo"})
    fuzz::check(*again.number(name) == *block.number(name), "number field kept", name);
  return 0;
}
