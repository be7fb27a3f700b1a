// The record manager's file open: any bytes in place of a record-manager file open with a
// status (not a record file, I/O error, ...) or as a file whose records are then read on
// every key, first to last, each of the file's record length or refused with a status.
#include <unistd.h>

#include <cstdint>
#include <utility>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "common/btrieve.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// One file per fuzzing process, rewritten for each input.
const std::string& scratchPath() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/kvfuzz-rm-" + std::to_string(getpid()) +
           ".dat";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  const std::string& path = scratchPath();
  for (const char* extra : {"", "-journal", "-wal", "-shm"}) std::remove((path + extra).c_str());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<bt::File> file;
  const int rc = bt::File::open(path, /*readOnly=*/true, &file);
  if (rc != bt::status::kOk) {
    fuzz::check(file == nullptr, "a refused open gives no file");
    return 0;
  }
  const bt::FileSpec& description = file->fileSpec();
  fuzz::check(bt::checkFileSpec(description) == bt::status::kOk,
              "an open file has a sound description");
  int64_t n = 0;
  (void)file->count(&n);
  for (int key = 0; key < static_cast<int>(description.keys.size()); ++key) {
    const size_t keyLength = static_cast<size_t>(description.keys[static_cast<size_t>(key)].length);
    for (auto [from, step] : {std::pair{bt::op::kGetFirst, bt::op::kGetNext},
                              std::pair{bt::op::kGetLast, bt::op::kGetPrevious}}) {
      std::string record, keyOut, firstKey;
      int st = file->get(from, key, "", &record, &keyOut);
      for (int i = 0; st == bt::status::kOk && i < 64; ++i) {
        fuzz::check(record.size() == static_cast<size_t>(description.recordLength),
                    "a record read is of the record length");
        fuzz::check(keyOut.size() == keyLength, "a key read is of the key's length");
        if (i == 0) firstKey = keyOut;
        st = file->get(step, key, "", &record, &keyOut);
      }
      if (!firstKey.empty() &&
          file->get(bt::op::kGetEqual, key, firstKey, &record, &keyOut) == bt::status::kOk)
        fuzz::check(keyOut == firstKey, "a key read finds a record of that key");
    }
  }
  return 0;
}
