#include "KV0211/labor_standards.h"

#include <gtest/gtest.h>

#include "common/numbers.h"

namespace kv {
namespace {

// The item count shows exactly as a plain print of the number: every count of a sales item
// file up to the largest installation's and beyond, the edges of seven digits, and past them.
TEST(LaborStandardsProgress, ItemCountShowsAsAPlainPrint) {
  for (long n = 0; n <= 20000; ++n)
    ASSERT_EQ(itemCountText(n), plainPrint(static_cast<float>(n))) << n;
  for (long n : {99999L, 100000L, 999999L, 1000000L, 9999999L, 10000000L, 16777216L, -1L})
    EXPECT_EQ(itemCountText(n), plainPrint(static_cast<float>(n))) << n;
}

}  // namespace
}  // namespace kv
