// KV0220, the point-of-sale sales import: the export folder and the days found in it with
// their state, the import of the new and changed days or of the days chosen (with a progress
// bar and the import report printed), the mapping of the exports' names, and the history and
// mix recomputation on request. Started with MenuFunc 2 (by the store set-up) it opens the
// mapping at once and goes back to the main menu from there.
#pragma once

#include <string>
#include <vector>

#include "KV0220/sales_import.h"
#include "common/program.h"

namespace kv {

/// MenuFunc values of KV0220.
inline constexpr int kImportFunction = 0;
inline constexpr int kMappingFunction = 2;

class SalesImportProgram : public Program {
 public:
  void run() override;

 private:
  void paintScreen();
  std::vector<float> daysToImport(bool chooseThem);
  void importDays(const std::vector<float>& days);
  void showResults(const std::vector<DayResult>& results);
  void mappingScreen();
  void editMappingLine(MappingLine& line);
  void recomputeScreen();

  std::unique_ptr<SalesImport> import_;
};

/// A day's line in the list of days: "01/05/27 TUE  new".
std::string dayLine(float day, DayState state);

}  // namespace kv
