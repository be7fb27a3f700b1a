/*
 * Runs one Grid again for each page and turns its page lines into indexes over all lines.
 */
#include "KV0410/paged_grid.h"

#include <algorithm>

namespace kv {

bool runPagedGrid(const PagedGrid& g) {
  int page = 0;
  bool stepBack = false;
  Grid grid;
  grid.firstRow = g.firstRow;
  grid.columns = g.columns;
  grid.wrap = false;
  grid.take = [&](int line, int cell, const Answer& a) {
    if (a.back() && cell == 0 && line == 1) {
      // Leaving ends runGrid on a step back as on a real exit; this flag tells the two apart. Page
      // 0 has no page before it, so its first cell is asked again.
      stepBack = page > 0;
      return stepBack ? FormStep::leave() : FormStep::again();
    }
    return g.take(page * g.pageRows + line - 1, cell, a);
  };
  while (page < g.pages()) {
    g.paint(page, g.pages());
    // The last page may be short: 20 lines at 16 a page leave 4.
    grid.lines = std::min(g.pageRows, g.count - page * g.pageRows);
    stepBack = false;
    const GridEnd end = runGrid(grid);
    if (end.finished) {
      ++page;
    } else if (stepBack) {
      --page;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace kv
