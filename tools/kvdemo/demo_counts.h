// The demo's stock counts: two closed weekly counts with their waste and transfers, and the
// week since, so that the counts, the order and the food-cost figures have periods to show.
#pragma once

#include <cstdint>

#include "common/installation.h"

namespace kv::demo {

/// Rewrites the count blocks of the store's items (as the inventory was written, last week's
/// period in block 2 and this week's in block 1) as the count program leaves them: an opening
/// count closed two weeks before `today`, a week of deliveries, sales, waste and transfers
/// closed by last week's count, and the days since in the open period, no count begun.
void writeDemoCounts(const Installation& inst, float today, uint64_t seed);

}  // namespace kv::demo
