// A progress bar for a long run the manager waits on (a push of many stores, an import of many
// days): on one row, a frame of the bar's width filled from the left with full blocks (219)
// over light shade (176) as the work is done, and "N of M" and what is being done on the row
// below. Shown at once at every step.
#pragma once

#include <string>

namespace kv {

class ProgressBar {
 public:
  /// A bar of `width` cells at `row`, from column `col`.
  ProgressBar(int row, int col, int width) : row_(row), col_(col), width_(width) {}

  /// `done` of `total` steps (total 0 shows an empty bar), and the step's words (cut to the
  /// bar's width).
  void show(long done, long total, const std::string& what);

  /// The cells filled for `done` of `total`: whole cells only, all of them only when done.
  static int filledCells(long done, long total, int width);

 private:
  int row_, col_, width_;
};

}  // namespace kv
