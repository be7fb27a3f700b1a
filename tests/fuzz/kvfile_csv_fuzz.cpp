// kvfile's CSV reader: any text, for the layout the first byte picks, gives records or a
// refusal with its line. Records read are written as CSV and read again to the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/layout.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/kvfile/layout_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  if (size == 0) return 0;
  const auto& layouts = allLayouts();
  const Layout& layout = *layouts[data[0] % layouts.size()];
  const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);
  const layout_io::CsvRecords read = layout_io::parseCsv(layout, csv);
  if (!read.ok()) {
    fuzz::check(read.errorLine >= 1, "a refusal names its line", read.error);
    return 0;
  }
  fuzz::check(read.records.size() == read.lines.size(), "each record has its line");
  for (const Record& r : read.records)
    fuzz::check(r.bytes().size() == static_cast<size_t>(layout.recordLength),
                "a record of the layout's length");
  const std::string again = layout_io::formatCsv(layout, read.records);
  const layout_io::CsvRecords reread = layout_io::parseCsv(layout, again);
  fuzz::check(reread.ok(), "written CSV reads back", reread.error + "\n" + again);
  fuzz::check(reread.records.size() == read.records.size(), "the same records", again);
  for (size_t i = 0; i < read.records.size(); ++i)
    fuzz::check(reread.records[i].bytes() == read.records[i].bytes(), "the same bytes", again);
  return 0;
}
