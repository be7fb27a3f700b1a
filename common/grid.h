// A grid: the cells of a table's lines on the screen, asked line by line and cell by cell.
// A step back on the first cell of a line goes to the previous line, the last cell of a line
// leads to the next, and each cell's own rule decides what its answer does.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/form.h"
#include "common/typed_entry.h"

namespace kv {

/// One cell of a line: its column and width, and whether it takes a number (Field::number).
struct GridColumn {
  int col = 1;
  int length = 1;
  bool number = false;
};

/// What a step back from the first cell of a line does.
enum class LineStartBack {
  kPreviousLine,  // the first cell of the previous line
  kStay,          // the first cell again
  kLeave,         // the grid ends as left
};

/// What comes after the last cell of a line.
enum class LineEnd {
  kNextLine,  // the first cell of the next line
  kFinish,    // the grid ends as finished (one line edited at a time)
};

struct Grid {
  int lines = 1;                      // lines 1..lines
  int firstRow = 1;                   // the screen row of line 1; line l stands on row + l - 1
  std::vector<GridColumn> columns{};  // the cells of every line, in the order they are asked
  /// Takes the answer of cell `cell` (0-based) of line `line` and says where to go: kNext and
  /// kPrevious move along the line (and across lines as below), kTo goes to a cell of the same
  /// line, kAgain, kFinish and kLeave as in a form.
  std::function<FormStep(int line, int cell, const Answer&)> take{};
  /// Where a cell stands when the table is not laid out one line per row (may be empty).
  std::function<Field(int line, int cell)> place{};
  LineStartBack startBack = LineStartBack::kPreviousLine;
  LineEnd lineEnd = LineEnd::kNextLine;
  /// Before line 1 comes the last line and after the last line line 1; otherwise a step back
  /// on line 1 stays there and the end of the last line finishes.
  bool wrap = true;

  /// The field of a cell: from `place`, or on the line's row at the column's place, no prompt.
  /// A column's `number` holds for its cells either way.
  Field cell(int line, int cell) const;
  /// Prints `text` over a cell (to show its value again after the entry).
  void show(int line, int cell, std::string_view text) const;
};

/// Where a grid ended.
struct GridEnd {
  bool finished = false;   // false: a cell left the grid (or a step back from its start)
  int line = 1, cell = 0;  // the cell whose answer ended it
};

/// Asks the grid's cells from (`line`, `cell`) until a cell finishes or leaves it.
GridEnd runGrid(const Grid& grid, int line = 1, int cell = 0);

}  // namespace kv
