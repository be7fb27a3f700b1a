// The largest installation a store would have, for timing the batch runs at their limits: the
// demo installation with store 001's files grown to what the file formats allow and a big store
// keeps (999 inventory items bought from three vendors each, 2,000 sales items with recipes,
// sub-recipes and batch recipes, 30 prep tasks, six work stations, fixed hours on every day,
// four projection weeks, 450 trading days of 85 amounts, 10,000 invoices to transfer and a
// payables package already holding 100,000 transactions).
//
// A smaller size (a quarter or a half) scales every count that grows with the store's trade;
// what the formats fix (four weeks, 20-row tables, six stations, 85 amounts) stays whole. The
// bytes depend only on the size and the system date, as the demo's do.
#pragma once

#include <string>

namespace kv::demo {

/// Quarters of the largest installation: 1, 2 or 4.
struct MaxSize {
  int quarters = 4;
  /// `whole` scaled to the size, never below `least` (what the demo already holds).
  long of(long whole, long least = 1) const;
};

/// The counts of an installation of `size` (what growMaxInstallation makes).
struct MaxCounts {
  long items, salesItems, subRecipes, batchRecipes, prepTasks, tradingDays, invoices,
      transactions;
};
MaxCounts maxCounts(const MaxSize& size);

/// Grows store 001's files of the demo installation in `root` (made for the system date
/// `today`) to `size`.
void growMaxInstallation(const std::string& root, float today, const MaxSize& size);

}  // namespace kv::demo
