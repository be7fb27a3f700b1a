// The labor standards calculation: turns the store's product mix and work-station standards
// into the seven weekday labor tables (transactions an hour against people per station), keeps
// the Friday table as tables A and B, writes the tables as the text file "tables" as well, and
// goes on to the labor projection. It takes no input; its progress is shown as it goes.
#pragma once

#include <array>
#include <string>

#include "KV0211/standards_tables.h"
#include "common/program.h"
#include "formats/labor.h"

namespace kv {

/// The running count of sales items read, as a plain print of the number shows it (" 125 "):
/// the whole number's digits between blanks, without the general number formatting for every
/// one of thousands of items.
std::string itemCountText(long count);

class LaborStandardsCalculation : public Program {
 public:
  void run() override;

 private:
  void paintTitle();
  void readAverageCheck();
  [[noreturn]] void leaveTablesAsTheyWere();
  void buildProductMix();
  void readDriveThroughRatio();
  void readStandards();
  void laborPerTransaction();
  void driveThroughSetUp();
  void tableSteps();
  void createTables();
  [[noreturn]] void goOnToLaborProjection();

  /// A line printed at the cursor, the cursor then at the start of the next row; on row 24
  /// the text area moves up a row instead.
  void printLine(const std::string& text);

  bool dollars_ = false;     // the store projects dollars (VolumeMeasure other than "T")
  float averageCheck_ = 1;   // dollars per transaction of the volume history; 1 in transactions
  std::string noCheck_;      // why a dollars store has no average check ("" = it has one)
  standards::StationDays labor_;
  float driveRatio_ = 1;
  LaborStandards standards_;
  int driveThrough_ = 0;    // T: the drive-through station, 0 = none
  float driveLevel_ = 0;    // W(T): all transactions an hour from which it is staffed
  std::array<int, standards::kDays> lightest_{};   // M(d), 0 = no ordinary station has labor
  std::array<float, standards::kDays> step_{};     // I(d)
};

}  // namespace kv
