// A grid over more lines than a screen holds: the lines are shown a page at a time, the end
// of a page's last line leads to the next page and a step back from a page's first line to the
// previous one. The count entry and the shelf order are such grids.
#pragma once

#include <functional>
#include <vector>

#include "common/grid.h"

namespace kv {

struct PagedGrid {
  int count = 0;      // lines in all
  int pageRows = 14;  // lines a page shows
  int firstRow = 8;   // the screen row of a page's first line
  std::vector<GridColumn> columns{};
  /// Paints page `page` (0-based) of `pages` before its cells are asked.
  std::function<void(int page, int pages)> paint{};
  /// Takes the answer of a cell of line `index` (0-based over all lines), as Grid::take does;
  /// a step back from a page's first cell is taken care of here.
  std::function<FormStep(int index, int cell, const Answer&)> take{};

  /// The screen row where line `index` stands on its page.
  int row(int index) const { return firstRow + index % pageRows; }
  int pages() const { return count == 0 ? 0 : (count + pageRows - 1) / pageRows; }
};

/// Asks the lines page by page from the first; true when the last page's last line was passed,
/// false when a cell left the grid.
bool runPagedGrid(const PagedGrid& g);

}  // namespace kv
