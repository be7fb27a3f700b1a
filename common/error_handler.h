// The one error handler of every program: printer errors prompt and retry in place (see
// printer), every other run-time error becomes a line in the error log "KVDELOG", a message on
// the screen, and a return to the main menu.
#pragma once

#include <string>

#include "common/run_error.h"

namespace kv {

struct ProgramInfo;

/// The error-log line for an error (without CR LF): "PROG \      \  ERROR  ###  LINE  #####
/// DATE  \        \  TIME  \      \" with ProgName cut to 8 ("ABEND" for inventory
/// maintenance).
std::string errorLogLine(const ProgramInfo& info, int number, int line, const std::string& date,
                         const std::string& time);

/// Handles a run-time error that reached the frame: log line, error screen, Enter, all files
/// closed, control to "KV0000". Does not return (hands over).
[[noreturn]] void handleRunError(const RunError& error);

}  // namespace kv
