// The kvreport command line (main.cpp), as a function the tests call with their own streams:
//   kvreport avt [--dir DIR] [--store NNN] [--from COUNT --to COUNT] [--by-variance] [--csv F]
//   kvreport accuracy|labor [--dir DIR] [--store NNN] [--from YYYY-MM-DD --to YYYY-MM-DD]
//            [--csv F]
// DIR is the installation's folder (its COMMON.BLK; default: the folder of KV_COMMON); the
// store, the common block's. The report goes to the printer destination (KV_PRINTER).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kv::cost {

/// Runs `kvreport ARGS`; 0 done, 1 failed (the reason on `err`), 2 a wrong command line.
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kv::cost
