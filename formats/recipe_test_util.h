// Test helpers for the recipe files: a record of any of the three layouts from its lines, and a
// batch recipe with its product and yield.
#pragma once

#include <utility>
#include <vector>

#include "formats/format_test_util.h"
#include "formats/recipe.h"

namespace kv::testing {

using Lines = std::vector<std::pair<int, int>>;  // ingredient, thousandths

/// A record of `layout` holding `lines` (from line 1) and zero bytes elsewhere.
inline RecipeRecord listRecord(const Layout& layout, const Lines& lines) {
  Bytes b(layout.recordLength, '\0');
  for (size_t e = 0; e < lines.size(); ++e) {
    b.put(static_cast<int>(2 * e), i16(lines[e].first));
    b.put(static_cast<int>(40 + 2 * e), i16(lines[e].second));
  }
  return RecipeRecord(b.record(layout));
}

/// A batch recipe making item `produced`, `yield` counting units a batch.
inline RecipeRecord batch(int produced, float yield, const Lines& lines) {
  RecipeRecord r = listRecord(batchRecipeLayout(), lines);
  r.rec.setNum(recipe::kProducedItem, produced);
  r.rec.setNum(recipe::kBatchYield, yield);
  return r;
}

}  // namespace kv::testing
