// The one error handler of every program: printer errors prompt and retry in place (see
// printer), every other run-time error becomes a line in the error log "KVDELOG", a message on
// the screen, and a return to the main menu.
#pragma once

#include <string>
#include <vector>

#include "common/run_error.h"

namespace kv {

struct ProgramInfo;

/// The error-log line for an error (without CR LF): "PROG \      \  ERROR  ###  LINE  #####
/// DATE  \        \  TIME  \      \" with ProgName cut to 8 ("ABEND" for a program whose
/// errorWord says so).
std::string errorLogLine(const ProgramInfo& info, int number, int line, const std::string& date,
                         const std::string& time);

/// The error-screen line: "PROG. ", ProgName in full, " ERROR #" (" ABEND #"), the number,
/// " LINE#", the line label, " TIME ", time, " DATE ", date; the two numbers printed plainly
/// (a blank before and after): "PROG. KV0400 ABEND # 53  LINE# 2000  TIME 14:05:09 DATE
/// 12-21-1989".
std::string errorScreenLine(const ProgramInfo& info, int number, int line, const std::string& date,
                            const std::string& time);

/// Handles a run-time error that reached the frame: log line appended to "KVDELOG" in the
/// current directory (a failure to write it is passed over), error screen, Enter (other keys
/// ignored, no beep), all files closed, screen cleared, control to "KV0000". Does not return
/// (hands over). `explanation`, when given, is printed under the error line, between empty
/// lines, for an error whose number alone would not tell the user what to do (the installation
/// in use by another session).
[[noreturn]] void handleRunError(const RunError& error,
                                 const std::vector<std::string>& explanation = {});

/// The printer-not-ready prompt for printer error 24, 25 or 27, run in place by the printer
/// (it never unwinds the program): clears the screen and asks the user to make the printer
/// ready. Returns, with the screen cleared, when Enter is pressed: the caller then retries
/// what failed. F1 (KeyExit) clears the screen, closes all files and hands control to "KV0000"
/// (does not return). The help key (KeyHelp) prints where to find help, then beeps. Any other
/// key beeps; with no key the prompt beeps about once a second until one comes.
void printerNotReady(int number);

/// Whether the running program does not treat an overflow as an error (ProgramInfo's
/// overflowIsNotError).
bool overflowIsNotError();

/// Runs one step of a program that does not treat an overflow as an error: an overflow (RunError 6)
/// raised by the step ends that step only, without a log line or a message, and the program goes on
/// with its next step. Every other error, and an overflow in any other program, passes on to the
/// frame as usual. Returns false when the step was cut short by an overflow.
///
/// The program wraps each step that may overflow (for example one field's conversion, one
/// invoice line's total), as small as "the step after the one that overflowed" must be. An
/// overflow outside every wrapped step reaches the frame and is handled as an ordinary error,
/// because the step after it can no longer be found.
template <class Step>
bool ignoreOverflow(Step&& step) {
  try {
    step();
    return true;
  } catch (const RunError& e) {
    if (e.number() != err::kOverflow || !overflowIsNotError()) throw;
    return false;
  }
}

}  // namespace kv
