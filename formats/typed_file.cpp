/*
 * Reads and writes records with a chosen fill byte for whatever the file does not hold.
 * writeFilled relies on readFilled to close the gap before the record it writes.
 */
#include "formats/typed_file.h"

#include <cmath>
#include <vector>

#include "common/run_error.h"

namespace kv {

Record readFilled(LayoutFile& file, long n, Fill fill) {
  const Layout& layout = file.layout();
  const Record empty(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength),
                                                  static_cast<uint8_t>(fill)));
  return file.readOr(n, empty);
}

// With a count of 1.5 and n = 4, record 2 is completed and record 3 filled before record 4 is
// written.
void writeFilled(LayoutFile& file, long n, const Record& record, Fill fill) {
  const Layout& layout = file.layout();
  // Both checks come before the first write, so a refused record leaves the file as it was.
  if (static_cast<int>(record.bytes().size()) != layout.recordLength) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   "record of " + std::to_string(record.bytes().size()) + " bytes for the " +
                       layout.name + " file");
  }
  if (n < 1) {
    throw RunError(err::kBadRecordNumber, 0,
                   "record " + std::to_string(n) + " of " + file.recordFile().path());
  }
  // Complete a partial last record and any records skipped over with fill records.
  for (long k = static_cast<long>(std::floor(file.count())) + 1; k < n; ++k)
    file.write(k, readFilled(file, k, fill));
  file.write(n, record);
}

}  // namespace kv
