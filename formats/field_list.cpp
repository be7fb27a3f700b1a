/*
 * Expands the compact runs of a field list into the flat FieldDef table that a Layout takes. Both
 * public functions append through addRun in list order, so a field's position in the table equals
 * what fieldIndex computes for its name.
 */
#include "formats/field_list.h"

#include <string>

#include "formats/layout_file.h"

namespace kv {

namespace {

// The fields of `run` at `base` bytes further on, each name followed by `suffix` and, in a
// numbered run, `separator` and its number.
void addRun(std::vector<FieldDef>& out, const FieldRun& run, int base, const std::string& suffix,
            const char* separator) {
  if (run.count == 0) {
    const char* name = suffix.empty() ? run.name : keptName(run.name + suffix);
    out.push_back({name, base + run.offset, run.width, run.enc});
    return;
  }
  for (int k = 0; k < run.count; ++k) {
    // With three roles per block, k = 5 gives block 5 / 3 + 1 = 2 and role 5 % 3 = 2. The names
    // composed here must match what fieldIndex parses.
    const std::string name =
        run.blockRoles > 0 ? run.name + std::to_string(k / run.blockRoles + 1) +
                                 run.names[k % run.blockRoles] + suffix
        : run.named ? run.names[k] + suffix
                    : run.name + suffix + separator + std::to_string(run.first + k);
    out.push_back({keptName(name), base + run.offset + k * run.width, run.width, run.enc});
  }
}

}  // namespace

std::vector<FieldDef> fieldDefs(std::span<const FieldRun> list) {
  std::vector<FieldDef> out;
  for (const FieldRun& run : list) addRun(out, run, 0, "", "");
  return out;
}

std::vector<FieldDef> entryFieldDefs(std::span<const FieldRun> entry, int entries, int stride) {
  std::vector<FieldDef> out;
  for (int e = 1; e <= entries; ++e) {
    for (const FieldRun& run : entry) addRun(out, run, stride * (e - 1), std::to_string(e), "_");
  }
  return out;
}

}  // namespace kv
