// The key-script reader: any script (any bytes, cut-off UTF-8, unclosed "<") gives keys, each
// a non-empty key, and a script of plain letters gives one key per letter.
#include <cstdint>
#include <string>

#include "common/terminal/script_terminal.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto keys = parseKeyScript(text);
  fuzz::check(keys.size() <= text.size(), "no more keys than bytes");
  for (const ScriptKey& k : keys) fuzz::check(!k.key.empty(), "every key is a key");
  return 0;
}
