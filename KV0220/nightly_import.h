// The sales import from the command line (kvimport), for a nightly job.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kv {

/// Exit statuses of kvimport.
enum NightlyStatus : int {
  kNightlyDone = 0,
  kNightlyFailed = 1,
  kNightlyUsage = 2,
  kNightlyDayRefused = 3,
  kNightlyInUse = 4,
};

/// Runs kvimport with its arguments (without the program name); the days' lines go to `out`,
/// messages to `err`. Returns the exit status.
int nightlyImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kv
