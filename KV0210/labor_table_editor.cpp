// The labor table editor for the hand-kept tables A, B and C: the table's 20 rows on one
// screen; the manager picks a row by its number and types its upper volume limit and the
// people per work station. Each finished row is written to the file at once.
#include <string>

#include "KV0210/table_setup.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/grid.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

const std::string kRowMask = " ## #### - ####    ";
const std::string kStationMask = "####   ";
const std::string kHeader = " Ln  From    To      ";
// "  ┌───────────┤Work Stations├───────────┐           Store # " in code page 437.
const std::string kBoxTop = std::string("  ") + cp437::kTopLeft + std::string(11, cp437::kLine) +
                            cp437::kBarLeftTee + "Work Stations" + cp437::kBarRightTee +
                            std::string(11, cp437::kLine) + cp437::kTopRight +
                            "           Store # ";
const std::string kExitKey = " [F1=Exit]";
const std::string kLinePrompt = "Line To Change  : ";

constexpr int kFromCol = 5;
constexpr int kToCol = 12;
constexpr int kPromptRow = 18, kPromptCol = 61;
constexpr int kExitRow = 19, kExitCol = 60;

int stationCol(int k) {
  return 20 + 7 * (k - 1);
}

int screenRow(int line) {
  return line + 3;
}

// The From of a row is the To of the row before it; the first row starts at 0.
int fromOf(const LaborTable& t, int line) {
  return line == 1 ? 0 : t.rowLimit(line - 1);
}

// Row r as painted: line number, From, To and the people of each station.
std::string rowText(const LaborTable& t, int r, int stations) {
  std::string line = printUsing(kRowMask, {r, fromOf(t, r), t.rowLimit(r)});
  for (int k = 1; k <= stations; ++k) line += printUsing(kStationMask, {t.staff(r, k)});
  return line;
}

std::string four(double value) {
  return printUsing("####", {value});
}

}  // namespace

void LaborTableSetup::paintLaborTable(const LaborTable& t, const std::string& title,
                                      int stations) {
  Screen& s = screen();
  s.cls();
  reverseColor();
  s.printAt(1, 1, "Update " + title + kBoxTop + common.StoreNo);
  s.printAt(2, 1, std::string(80, ' '));
  std::string header = kHeader;
  for (int k = 1; k <= stations; ++k) header += "W" + plainPrint(static_cast<float>(k)) + "   ";
  s.printAt(2, 1, header);
  normalColor();
  s.printAt(3, 1, std::string(80, cp437::kDoubleLine));
  for (int r = 1; r <= kEditedTableRows; ++r) s.printAt(screenRow(r), 1, rowText(t, r, stations));
  s.printAt(kExitRow, kExitCol, kExitKey);
}

int LaborTableSetup::pickTableLine() {
  for (;;) {
    setCurrentLine(410);
    Field prompt;
    prompt.row = kPromptRow;
    prompt.col = kPromptCol;
    prompt.prompt = kLinePrompt;
    prompt.length = 2;
    const Answer a = enter(prompt);
    if (a.exit()) return 0;
    const double n = val(a.text);
    if (n < 1) {
      screen().printAt(kExitRow, kExitCol, kExitKey);
      continue;
    }
    if (n > kEditedTableRows) {
      refuse(a);
      continue;
    }
    return cint(n);
  }
}

void LaborTableSetup::laborTable(long record, const std::string& title) {
  setCurrentLine(400);
  LaborTable table = readLaborTable(definitions_, record);
  const int stations = workStationCount_;
  paintLaborTable(table, title, stations);

  // The row's cells: To, then the people of each station (station 1 even with no stations).
  // One row is edited at a time: a step back from its To goes back to the line prompt.
  Grid grid;
  grid.lines = kEditedTableRows;
  grid.firstRow = screenRow(1);
  grid.columns.push_back({kToCol, 4, true});
  for (int k = 1; k <= std::max(1, stations); ++k)
    grid.columns.push_back({stationCol(k), 4, true});
  grid.startBack = LineStartBack::kLeave;
  grid.lineEnd = LineEnd::kFinish;
  grid.wrap = false;
  auto showCell = [&](int line, int cell) {
    grid.show(line, cell, four(cell == 0 ? table.rowLimit(line) : table.staff(line, cell)));
  };
  grid.take = [&](int line, int cell, const Answer& a) {
    if (a.exit() || a.back()) {
      // F1 in a cell stores nothing; the cell shows what the table holds.
      showCell(line, cell);
      return a.exit() ? FormStep::leave() : FormStep::previous();
    }
    if (cell == 0) {
      if (a.typed()) {
        if (val(a.text) < 0) {
          refuse(a);
          return FormStep::again();
        }
        table.setRowLimit(line, val(a.text));
        if (line < kEditedTableRows)
          screen().printAt(screenRow(line + 1), kFromCol, four(table.rowLimit(line)));
      }
    } else if (a.typed()) {
      table.setStaff(line, cell, val(a.text));
    }
    showCell(line, cell);
    return FormStep::next();
  };

  for (;;) {
    const int line = pickTableLine();
    if (line == 0) return;
    setCurrentLine(420);
    screen().printAt(screenRow(line), kFromCol, four(fromOf(table, line)));
    if (!runGrid(grid, line).finished) continue;
    setCurrentLine(430);
    definitions_.write(record, table.rec);
  }
}

}  // namespace kv
