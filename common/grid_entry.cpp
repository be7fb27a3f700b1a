/*
 * Runs entry along table lines. enterLine asks one line's cells and reports how it ended, and
 * enterLines turns that end into the next line number.
 */
#include "common/grid_entry.h"

#include "common/run_error.h"

namespace kv {

LineEnd enterLine(const Grid& grid, int line) {
  const int count = static_cast<int>(grid.cells.size());
  if (count == 0) throw RunError(err::kIllegalFunctionCall, 0, "a grid line without cells");
  const int row = grid.rowOf(line);
  int c = 0;
  while (c < count) {
    if (grid.before) grid.before(line, c);
    const GridCell& cell = grid.cells[static_cast<size_t>(c)];
    Field field;
    field.row = row;
    field.col = cell.col;
    field.length = cell.width;
    field.noExit = !grid.exitOnF1;
    const Answer answer = enter(field);
    // F1 and a step back bypass take, so the cell is repainted from its stored value here.
    if ((answer.exit() || answer.back()) && grid.show) grid.show(line, c);
    if (answer.exit()) return LineEnd::kExit;
    if (answer.back()) {
      if (c == 0) return LineEnd::kBackFromFirst;
      --c;
      continue;
    }
    // On kAgain c stays put, so before runs again and the same cell is asked.
    if (grid.take(line, c, answer) == CellResult::kNext) ++c;
  }
  return LineEnd::kFinished;
}

void enterLines(const Grid& grid, int lines, int first,
                const std::function<void(int line)>& finished) {
  int line = first;
  // Only kExit returns from this loop, so the grid needs exitOnF1 left true.
  for (;;) {
    switch (enterLine(grid, line)) {
      case LineEnd::kExit:
        return;
      case LineEnd::kFinished:
        if (finished) finished(line);
        line = line >= lines ? 1 : line + 1;
        break;
      case LineEnd::kBackFromFirst:
        line = line <= 1 ? lines : line - 1;
        break;
    }
  }
}

}  // namespace kv
