/*
 * Asks a table's cells one after another: each pass builds the cell's field, has it entered, hands
 * the answer to the grid's `take` and moves by the step that returns. Lines count from 1, cells
 * from 0.
 */
#include "common/grid.h"

#include "common/screen.h"

namespace kv {

Field Grid::cell(int line, int c) const {
  const GridColumn& column = columns.at(static_cast<size_t>(c));
  Field f = place ? place(line, c)
                  : Field{.row = firstRow + line - 1, .col = column.col, .length = column.length};
  f.number = f.number || column.number;
  return f;
}

void Grid::show(int line, int c, std::string_view text) const {
  const Field f = cell(line, c);
  screen().printAt(f.row, f.fieldCol(), text);
}

GridEnd runGrid(const Grid& grid, int line, int cell) {
  const int cells = static_cast<int>(grid.columns.size());
  for (;;) {
    const FormStep step = grid.take(line, cell, enter(grid.cell(line, cell)));
    switch (step.kind) {
      case FormStep::kAgain:
        break;
      case FormStep::kTo:
        // Not range-checked here; a bad index throws std::out_of_range from columns.at() on the
        // next pass.
        cell = step.to;
        break;
      case FormStep::kFinish:
        return {true, line, cell};
      case FormStep::kLeave:
        return {false, line, cell};
      case FormStep::kPrevious:
        if (cell > 0) {
          --cell;
        } else if (grid.startBack == LineStartBack::kLeave) {
          return {false, line, cell};
        } else if (grid.startBack == LineStartBack::kPreviousLine) {
          if (line > 1) {
            --line;
          } else if (grid.wrap) {
            line = grid.lines;
          }
        }
        break;
      case FormStep::kNext:
        if (cell + 1 < cells) {
          ++cell;
          break;
        }
        if (grid.lineEnd == LineEnd::kFinish) return {true, line, cell};
        cell = 0;
        if (line < grid.lines) {
          ++line;
        } else if (grid.wrap) {
          line = 1;
        } else {
          // `cell` was reset above, so the answering cell is given as cells - 1.
          return {true, line, cells - 1};
        }
        break;
    }
  }
}

}  // namespace kv
