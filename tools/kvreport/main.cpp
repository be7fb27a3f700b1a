// kvreport: the cost and accuracy reports from the command line (a nightly job, the chain).
#include <iostream>
#include <string>
#include <vector>

#include "tools/kvreport/report_cli.h"

int main(int argc, char** argv) {
  return kv::cost::runReportCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                    std::cerr);
}
