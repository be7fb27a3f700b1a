// Grid entry: the editors that show a table of lines on the screen (the labor tables, the
// fixed and training hours) take their entries cell by cell along a line. A step back on an
// empty cell goes to the previous cell of the line; each cell's own rule keeps or refuses
// what was typed; a line is finished after its last cell, and the editor then writes it or
// moves on to the next line.
#pragma once

#include <functional>
#include <vector>

#include "common/typed_entry.h"

namespace kv {

/// One cell of a line: the field begins at `col` of the line's screen row, `width` characters.
struct GridCell {
  int col = 1;
  int width = 1;
};

/// What a cell's rule made of the answer typed into it.
enum class CellResult {
  kNext,   // kept (or left as it was): on to the next cell
  kAgain,  // refused: the same cell is asked again
};

/// How a line's entry ended.
enum class LineEnd {
  kFinished,       // its last cell was taken
  kBackFromFirst,  // a step back on its first cell
  kExit,           // F1 in a cell (nothing of that cell is stored)
};

struct Grid {
  /// The cells of every line, in the order they are asked.
  std::vector<GridCell> cells;
  /// The screen row of line n.
  std::function<int(int line)> rowOf;
  /// The answer taken in cell c (0-based) of line n (its text "" for an empty entry): the rule
  /// stores it (an empty entry usually keeps the cell) or refuses it, shows the cell again and
  /// says where to go.
  std::function<CellResult(int line, int cell, const Answer& answer)> take;
  /// Run before each time cell c of line n is asked; may be empty.
  std::function<void(int line, int cell)> before = {};
  /// Shows cell c of line n as stored, after a step back or F1 left it (the entry leaves it
  /// blank or half typed); may be empty.
  std::function<void(int line, int cell)> show = {};
  /// F1 in a cell ends the line's entry (LineEnd::kExit); false: F1 is ignored in the cells.
  bool exitOnF1 = true;
};

/// Asks the cells of line n from the first. A step back on a cell goes to the previous one.
LineEnd enterLine(const Grid& grid, int line);

/// Asks lines 1..lines from `first` on: a finished line is handed to `finished` (may be empty)
/// and the next line follows, after the last line the first; a step back on a line's first
/// cell goes to the first cell of the previous line, before the first line the last. Returns
/// on F1 in a cell.
void enterLines(const Grid& grid, int lines, int first = 1,
                const std::function<void(int line)>& finished = {});

}  // namespace kv
