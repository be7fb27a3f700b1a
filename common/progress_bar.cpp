/*
 * Scales a step count to whole cells, then redraws the bar and its line of words in full on every
 * call.
 */
#include "common/progress_bar.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/screen.h"

namespace kv {

int ProgressBar::filledCells(long done, long total, int width) {
  if (total <= 0 || done <= 0) return 0;
  if (done >= total) return width;
  // Rounded down, so the last cell stays light until done: 99 of 100 at width 40 gives 39.
  return static_cast<int>(static_cast<long long>(done) * width / total);
}

void ProgressBar::show(long done, long total, const std::string& what) {
  Screen& s = screen();
  const int filled = filledCells(done, total, width_);
  s.printAt(row_, col_, std::string(static_cast<size_t>(filled), cp437::kFullBlock) +
                            std::string(static_cast<size_t>(width_ - filled), cp437::kLightShade),
            brightAttr());
  std::string line = std::to_string(std::max(0L, done)) + " of " + std::to_string(total);
  if (!what.empty()) line += "  " + what;
  // Cuts long words and pads short ones, so the blanks overwrite what a longer earlier line left.
  line.resize(static_cast<size_t>(width_), ' ');
  s.printAt(row_ + 1, col_, line);
  s.show();
}

}  // namespace kv
