// KV0250: the cost and accuracy reports, from the main menu.
#include "KV0250/cost_reports_menu.h"

int main() {
  kv::CostReportsMenu menu;
  return kv::runProgram(kv::ProgramInfo{"KV0250", "1.0:001"}, menu);
}
