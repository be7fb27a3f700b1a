// KV0211, the labor standards calculation.
//
// Step labels (the LINE of an error-log line):
//   100  progress screen
//   150  volume measure and the average check of a dollars store
//   200  product mix from the sales items
//   300  drive-through ratio from the register rings
//   400  labor standards
//   500  labor per transaction
//   600  drive-through set-up
//   700  table steps
//   800  tables built and written
//   900  hand-over to the labor projection
#include "KV0211/labor_standards.h"

#include <charconv>
#include <vector>

#include "common/common_block.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/text_file.h"
#include "formats/layout_file.h"
#include "formats/projection.h"
#include "formats/sales.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

const std::string kTitle =
    "                       Calculate Labor Standards Table                       ";
const std::string kBuilding =
    "Building product mix tables                                       ";
const std::string kTableHeader = "Trans    WS 1  WS 2  WS 3  WS 4  WS 5  WS 6";
const std::string kTableLine = "####      ###   ###   ###   ###   ###   ###";
const std::string kNoLabor = "No work station has labor on this day: table left as it was";
const std::string kInDollars = "Mix and limits times the average check: the tables are in dollars";
const std::string kNoCheck = "No average check: the labor tables are left as they were";
const std::string kCapped = "Limits above 32767 capped at 32767, the most a table row holds";

// Numbers one after the other as a plain print shows them.
std::string plainNumbers(const std::vector<float>& values) {
  std::string out;
  for (float v : values) out += plainPrint(v);
  return out;
}

}  // namespace

std::string itemCountText(long count) {
  // A single shows up to seven digits; beyond them plain print turns to the exponent form.
  if (count < 0 || count > 9999999) return plainPrint(static_cast<float>(count));
  char text[10] = {' '};
  char* end = std::to_chars(text + 1, text + sizeof text - 1, count).ptr;
  *end++ = ' ';
  return std::string(text, end);
}

void LaborStandardsCalculation::run() {
  paintTitle();
  readAverageCheck();
  if (!noCheck_.empty()) leaveTablesAsTheyWere();
  buildProductMix();
  readDriveThroughRatio();
  readStandards();
  laborPerTransaction();
  driveThroughSetUp();
  tableSteps();
  createTables();
  goOnToLaborProjection();
}

void LaborStandardsCalculation::printLine(const std::string& text) {
  Screen& s = screen();
  s.print(text);
  if (s.row() >= 24) {
    s.scrollTextUp();
    s.locate(24, 1);
  } else {
    s.locate(s.row() + 1, 1);
  }
}

void LaborStandardsCalculation::paintTitle() {
  setCurrentLine(100);
  normalColor();
  screen().cls();
  reverseColor();
  screen().printAt(1, 1, kTitle);
  normalColor();
  screen().show();
}

// A dollars store's product mix counts units per 100 dollars and its table rows are dollars,
// while the labor is worked out per transaction: the store's average check from the volume
// history turns the one into the other.
void LaborStandardsCalculation::readAverageCheck() {
  setCurrentLine(150);
  auto definitions = openFile<SystemDefinitions>(currentInstallation());
  dollars_ = !readDefinitions(definitions).volumeIsTransactions();
  definitions.close();
  if (!dollars_) return;
  HistoryFile history = openFile<VolumeHistory>(currentInstallation());
  std::array<bool, 7> damaged{};
  const std::array<double, 7> dollars = soundHistoryTotals(history, 'D', damaged);
  const std::array<double, 7> transactions = soundHistoryTotals(history, 'T', damaged);
  history.close();
  double d = 0, t = 0;
  for (size_t i = 0; i < dollars.size(); ++i) {
    d += dollars[i];
    t += transactions[i];
  }
  if (!(t > 0))
    noCheck_ = "the volume history holds no transactions";
  else if (!(d > 0))
    noCheck_ = "the volume history holds no sales dollars";
  else
    averageCheck_ = static_cast<float>(d / t);
}

// Tables worked out in transactions would be read as dollars: none is written, and the
// "tables" text says why.
void LaborStandardsCalculation::leaveTablesAsTheyWere() {
  setCurrentLine(800);
  screen().locate(3, 1);
  const std::vector<std::string> lines = {"Volume in dollars, but " + noCheck_, kNoCheck, "",
                                          tablesNotRebuiltNote(noCheck_)};
  std::string text;
  for (const std::string& line : lines) {
    printLine(line);
    text += line + "\r\n";
  }
  screen().show();
  SaveSet save;
  appendText(save.stage(currentInstallation().sharedFile("tables"), SaveSet::Start::kEmpty), text);
  save.commit(SaveSet::Tidy::kLater);
  goOnToLaborProjection();
}

// Seconds of work per transaction at each station and weekday: every item's seconds weighted
// by how many of it a hundred transactions of the day sell.
void LaborStandardsCalculation::buildProductMix() {
  setCurrentLine(200);
  Screen& s = screen();
  s.printAt(3, 1, kBuilding);
  auto items = openFile<SalesItem>(currentInstallation());
  const long n = salesItemCount(items);
  for (long i = 1; i <= n; ++i) {
    s.printAt(3, 50, "Item : " + itemCountText(i));
    const SalesItem item(items.read(i));
    std::array<float, standards::kDays> mix = item.mixes();
    for (float& m : mix) m = m * averageCheck_;  // per 100 transactions
    standards::addItem(labor_, mix, item.allSeconds());
    if (i % 100 == 0) s.show();
  }
  items.close();

  s.locate(4, 1);
  printLine("Seconds required at each WS for each day of week (for 1 tran day)");
  for (int d = 1; d <= standards::kDays; ++d) {
    std::vector<float> values;
    for (int k = 1; k <= standards::kStations; ++k) values.push_back(labor_(k, d));
    printLine(plainNumbers(values));
  }
  s.show();
}

void LaborStandardsCalculation::readDriveThroughRatio() {
  setCurrentLine(300);
  printLine("Checking drive through ratio");
  auto rings = openFile<RingDay>(currentInstallation());
  driveRatio_ = driveThroughRatio(rings);
  rings.close();
  printLine("");
  printLine("Drv Ratio : " + plainPrint(driveRatio_));
}

void LaborStandardsCalculation::readStandards() {
  setCurrentLine(400);
  printLine("Reading system definitions table");
  standards_ = readLaborStandards(currentInstallation());
  printLine("Efficiency : " + plainPrint(standards_.efficiency));
  for (int k = 1; k <= standards::kStations; ++k) {
    const LaborStandards::Station& st = standards_.stations[static_cast<size_t>(k - 1)];
    printLine("Work Station:" +
              plainNumbers({static_cast<float>(k), st.kind, st.seconds, st.leastPeople}));
  }
  printLine("");
  screen().show();
}

void LaborStandardsCalculation::laborPerTransaction() {
  setCurrentLine(500);
  printLine("Calculating average labor required per transaction");
  standards::toHoursPerTransaction(labor_, standards_);
  for (int d = 1; d <= standards::kDays; ++d) printLine("");
}

void LaborStandardsCalculation::driveThroughSetUp() {
  setCurrentLine(600);
  printLine("Checking drive through set up");
  driveThrough_ = standards_.driveThroughStation();
  if (driveThrough_ > 0) {
    driveLevel_ = standards::driveThroughLevel(
        standards_.stations[static_cast<size_t>(driveThrough_ - 1)].seconds, driveRatio_);
    printLine("Drive thru WS= " + plainPrint(static_cast<float>(driveThrough_)));
    printLine("Drive thru min:" + plainPrint(driveLevel_));
  }
}

void LaborStandardsCalculation::tableSteps() {
  setCurrentLine(700);
  printLine("Determine table step increment");
  for (int d = 1; d <= standards::kDays; ++d) {
    const size_t i = static_cast<size_t>(d - 1);
    lightest_[i] = standards::lightestStation(labor_, d, driveThrough_);
    // A day without labor at any ordinary station has no step: its table is not built.
    step_[i] = lightest_[i] == 0 ? 0
                                 : standards::tableStep(labor_(lightest_[i], d), driveThrough_,
                                                        driveLevel_);
  }
  printLine("Table increment: " + plainNumbers({step_.begin(), step_.end()}));
  screen().show();
}

void LaborStandardsCalculation::createTables() {
  setCurrentLine(800);
  printLine("Creating labor tables");
  // The nine tables of the system definitions and the "tables" file are one save: a kill on
  // the way leaves the old tables in both or the new ones in both.
  SaveSet save;
  LayoutFile definitions =
      openStagedLayoutFile(save, systemDefinitionsLayout(), currentInstallation());
  std::string text;
  auto both = [&](const std::string& line) {
    printLine(line);
    text += line + "\r\n";
  };
  if (dollars_) {
    both("Volume in dollars: average check" + plainPrint(averageCheck_) +
         "from the volume history");
    both(kInDollars);
  }
  std::array<bool, standards::kDays> rebuilt{};
  for (int d = 1; d <= standards::kDays; ++d) {
    both("");
    both("Day : " + plainPrint(static_cast<float>(d)));
    if (lightest_[static_cast<size_t>(d - 1)] == 0) {
      both(kNoLabor);
      continue;
    }
    standards::DayTable t =
        standards::buildDayTable(labor_, d, step_[static_cast<size_t>(d - 1)], standards_,
                                 driveThrough_, driveLevel_);
    if (dollars_) standards::limitsTimesCheck(t, averageCheck_);
    const int capped = standards::capLimits(t);
    both(kTableHeader);
    for (int r = 1; r <= standards::kRows; ++r) {
      std::vector<UsingValue> values{t.limit[static_cast<size_t>(r - 1)]};
      for (float p : t.people[static_cast<size_t>(r - 1)]) values.emplace_back(p);
      both(printUsing(kTableLine, values));
    }
    if (capped > 0) both(kCapped);
    rebuilt[static_cast<size_t>(d - 1)] = true;
    const LaborTable table = standards::toLaborTable(t);
    writeLaborTable(definitions, dayTableRecord(d), table);
    if (d == 1) {
      // The Friday table is also the store's lunch and dinner table until the manager
      // edits them.
      writeLaborTable(definitions, laborTableRecord(LaborTableId::A), table);
      writeLaborTable(definitions, laborTableRecord(LaborTableId::B), table);
    }
    screen().show();
  }
  definitions.close();
  both("");
  both(tablesRebuiltNote(rebuilt, dollars_));
  appendText(save.stage(currentInstallation().sharedFile("tables"), SaveSet::Start::kEmpty), text);
  // Its list goes later: its folder is synced along with the next save or the common block.
  save.commit(SaveSet::Tidy::kLater);
}

void LaborStandardsCalculation::goOnToLaborProjection() {
  setCurrentLine(900);
  common.ChainName = std::string(kStandardsChainName);
  handOver("kv0205");
}

}  // namespace kv
