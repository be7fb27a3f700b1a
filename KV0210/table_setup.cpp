// KV0210, the labor control table set-up: start and dispatch.
//
// Step labels (the LINE of an error-log line):
//   100  store look-up
//   110  system definitions file opened, tables of a new store created
//   120  fixed and training hours file opened
//   200  dispatch
//   300  system definitions: display pass
//   310  system definitions: entry pass
//   320  system definitions written
//   400  labor table painted
//   410  labor table: line prompt
//   420  labor table: cells of a line
//   430  labor table written
//   500  hours tables menu
//   510  hours table painted
//   520  hours table: cells
//   530  hours table saved
//   600  zero training hours
#include "KV0210/table_setup.h"

#include <algorithm>

#include "common/common_block.h"
#include "common/installation.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "lookups/store_lookup.h"

namespace kv {

namespace {

// MenuFunc once the function has run: the next pass of the dispatch ends the program.
constexpr float kDone = 9999;

}  // namespace

LaborTableSetup::LaborTableSetup()
    : definitions_(systemDefinitionsLayout()), hours_(fixedHoursLayout()) {}

void LaborTableSetup::run() {
  setCurrentLine(100);
  lookUpStore(StorePromptExit{"KV0210"});
  openFiles();
  for (;;) {
    setCurrentLine(200);
    if (common.MenuFunc == kDone) break;
    const float function = common.MenuFunc;
    common.MenuFunc = kDone;
    normalColor();
    screen().cls();
    // The main menu only asks for functions 1..7; anything else ends the program.
    if (function >= 1 && function <= 7) runFunction(static_cast<int>(function));
  }
  closeAllFiles();
  standardExit();
}

void LaborTableSetup::openFiles() {
  setCurrentLine(110);
  definitions_.open(currentInstallation());
  createLaborTables(definitions_);
  // The count steers the station columns of the labor tables; a stored count outside 0..6
  // (a file kept elsewhere) would put them off the screen.
  workStationCount_ =
      std::clamp(readDefinitions(definitions_).workStationCount(), 0, kWorkStations);
  setCurrentLine(120);
  hours_.open(currentInstallation());
}

void LaborTableSetup::runFunction(int function) {
  switch (function) {
    case 1:
      common.HelpScreenNo = 18;
      systemDefinitions();
      break;
    case 2:
      hoursTables(false);
      break;
    case 3:
      hoursTables(true);
      break;
    case 4:
      zeroTrainingHours();
      break;
    case 5:
      common.HelpScreenNo = 25;
      laborTable(laborTableRecord(LaborTableId::A), "Table (A) ");
      break;
    case 6:
      common.HelpScreenNo = 26;
      laborTable(laborTableRecord(LaborTableId::B), "Table (B) ");
      break;
    case 7:
      common.HelpScreenNo = 26;
      laborTable(laborTableRecord(LaborTableId::C), "Table (C) ");
      break;
  }
}

}  // namespace kv
