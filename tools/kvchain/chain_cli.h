// The kvchain command line (main.cpp), as a function the tests call with their own streams.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kv::chain {

/// Runs `kvchain ARGS`; returns the exit status (0 done, 1 failed with a message on `err`,
/// 2 wrong command line).
int runChainCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The push of every store of the installation in `dir` into `destination`; one line per store
/// on `out`, a message per refused store on `err`. `progress(done, total)` is called after
/// each store. Returns the exit status.
int pushInstallation(const std::string& dir, const std::string& destination, std::ostream& out,
                     std::ostream& err,
                     const std::function<void(int, int)>& progress = nullptr);

/// The destination a push takes when none is given: the SQLite file KVCHAIN.DB beside the
/// installation's folder, `dir` being that folder or the common block in it.
std::string defaultDestination(const std::string& dir);

}  // namespace kv::chain
