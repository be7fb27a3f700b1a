// The cost and accuracy reports from the main menu: a menu of the reports, each printed by the
// report tool (kvreport, beside the programs) on the installation in use, then what it said,
// until F1 leaves for the main menu.
#pragma once

#include <string>
#include <vector>

#include "common/program.h"

namespace kv {

class CostReportsMenu : public Program {
 public:
  void run() override;

 private:
  void paintScreen();
  void printReport(const std::vector<std::string>& args);
};

}  // namespace kv
