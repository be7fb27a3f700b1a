// Every record layout's decoder: a record of any bytes, of the layout the first byte picks,
// gives every field's number and text, or a RunError where a text field's number is beyond
// range. Each field's exact form (what kvfile writes) stores back to the same bytes, and the
// record as CSV reads back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "formats/layout.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/kvfile/layout_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  if (size == 0) return 0;
  const auto& layouts = allLayouts();
  const Layout& layout = *layouts[data[0] % layouts.size()];
  const Record rec(layout, std::vector<uint8_t>(data + 1, data + size));
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    const int f = static_cast<int>(i);
    try {
      (void)rec.num(f);
    } catch (const RunError& e) {
      fuzz::check(e.number() == err::kOverflow, "only an overflow stops a field's number",
                  e.what());
    }
    fuzz::check(rec.text(f).size() == static_cast<size_t>(layout.fields[i].width),
                "a field's text is its width", layout.fields[i].name);
    (void)layout_io::tableValue(rec, f);
    const std::string value = layout_io::fieldValue(rec, f);
    Record back(layout);
    std::string why;
    fuzz::check(layout_io::setFieldValue(back, f, value, &why), "a field's exact form stores",
                std::string(layout.name) + "." + layout.fields[i].name + " " + value + ": " + why);
    const FieldDef& def = layout.fields[i];
    fuzz::check(std::equal(back.bytes().begin() + def.offset,
                           back.bytes().begin() + def.offset + def.width,
                           rec.bytes().begin() + def.offset),
                "a field's exact form stores its bytes",
                std::string(layout.name) + "." + def.name + " " + value);
  }
  const std::string csv = layout_io::formatCsv(layout, {rec});
  const layout_io::CsvRecords read = layout_io::parseCsv(layout, csv);
  fuzz::check(read.ok(), "a record's CSV reads back", std::string(layout.name) + " " + read.error);
  fuzz::check(read.records.size() == 1 && read.records[0].bytes() == rec.bytes(),
              "a record's CSV gives its bytes", std::string(layout.name) + "\n" + csv);
  return 0;
}
