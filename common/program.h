// The program frame: what every program of the suite does before its own first screen and
// after its last one. It loads the common block, runs the start-up sequence, catches every
// run-time error for the error handler, and hands control to the next program by name.
//
// Hand-over: the common block is written back to KV_COMMON, the terminal is given back, and
// ProgPath + name is started in place of this program (exec). With KV_NEXT set the target
// name is written to that file instead and the program ends with status 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/session_lock.h"

namespace kv {

/// Which word the error log and the error screen use for a run-time error.
enum class ErrorWord {
  Error,  // "ERROR"
  Abend,  // "ABEND"
};

/// The order of the first start-up steps.
enum class StartOrder {
  /// ProgRev, the "99" hand-over, the MenuStarted test, then the error handler.
  Standard,
  /// The error handler first, KeyExit set to F1, ReturnProg "kv0000", ProgRev, then the usual
  /// steps: for a program that hands control to another one and expects it back through
  /// ReturnProg.
  HandlerFirst,
};

/// The constants and start-up options of one program, named for what they do.
struct ProgramInfo {
  std::string name;      // ProgName: shown in the error log and the error screen
  std::string revision;  // stored in ProgRev at start
  StartOrder startOrder = StartOrder::Standard;
  ErrorWord errorWord = ErrorWord::Error;
  /// Files of the program folder whose presence is tested at start, after the error handler is
  /// installed (an empty file left by the test is deleted again); see programFileFound().
  std::vector<std::string> programFilesTested = {};
  /// An overflow (error 6) is not treated as an error: a step wrapped in ignoreOverflow
  /// (error_handler.h) ends without a log line and the program goes on.
  bool overflowIsNotError = false;
  /// Runs whatever MenuStarted holds and sets it to 2 itself, for the programs it starts: the
  /// program the suite starts with.
  bool setsMenuStarted = false;
  /// EntryCode "99" hands control to KV0VP. Off for KV0VP itself, which would only start
  /// itself again.
  bool followsEntryCode99 = true;
  /// Starts even when another session holds the installation, and leaves it to run() to offer
  /// only what writes nothing (looking at the printed reports); see installationInUse().
  /// Every other program stops at start with the error handler, having written nothing.
  bool startsWhileInUse = false;
};

/// A program of the suite: a class holding its run state, whose run() is its own start.
class Program {
 public:
  virtual ~Program() = default;
  /// The program's own start, after the start-up sequence. Ends by handing control on
  /// (handOver / standardExit) or by returning (treated as the standard exit).
  virtual void run() = 0;
};

/// Runs the start-up sequence and the program; returns the process exit status.
int runProgram(const ProgramInfo& info, Program& program);

/// The running program's constants (ProgName and options).
const ProgramInfo& programInfo();

/// For a command-line tool that prints without the frame's start: the program name its reports
/// carry in the spool index (the printed-reports list names a report without one "printed
/// earlier").
void setToolProgramName(const std::string& name);

/// Who holds the installation when another session does and the program was let start all the
/// same (startsWhileInUse); nullopt when this session holds it.
const std::optional<SessionHolder>& installationInUse();

/// Whether ProgPath + `name`, one of the running program's programFilesTested, was found at
/// start. False for a name that was not tested.
bool programFileFound(const std::string& name);

/// Whether program `name` is installed: ProgPath + name, looked up case-insensitively as a
/// hand-over does, is an executable file. False for a name that is not a plain file name.
bool programInstalled(const std::string& name);

/// The variable in which a hand-over that could not save the common block hands the main menu
/// the reason, for its screen.
inline constexpr const char* kHandOverNoticeVariable = "KV_HANDOVER_NOTICE";
/// The reason the program before could not hand over as asked ("" when it could), said once:
/// the main menu shows it on its screen.
std::string takeHandOverNotice();

/// Writes the common block back to KV_COMMON (nothing when it is unset), so that the next start
/// of the suite finds it as the main menu leaves it.
void keepCommonBlock();

/// Hands control to program `name` (ProgPath + name, looked up case-insensitively). Does not
/// return: unwinds to the frame, which starts the target. A name that is not a plain file name
/// (empty, "..", a separator or a drive) is refused with RunError 52.
[[noreturn]] void handOver(const std::string& name);

/// The standard exit: the wait mark on row 25, all files closed, colours back to normal,
/// control to "KV0000".
[[noreturn]] void standardExit();

/// Ends the program without a hand-over (back to the operating system).
[[noreturn]] void endProgram(int status = 0);

/// Ends the suite (the main menu's way out): like endProgram(0), and the terminal is given back
/// in its own colours, cleared, the cursor at the top left.
[[noreturn]] void endSuite();

/// The common block file the program was started with (KV_COMMON); "" when it has none.
std::string commonBlockFile();

/// ProgPath + name. (Data files are named by the installation: common/installation.h.)
std::string progFileName(const std::string& name);

/// Thrown by handOver and endProgram; caught only by the frame.
struct ProgramEnd {
  std::string target;  // program to hand control to; empty = end without hand-over
  int status = 0;
  bool clearTerminal = false;  // the end of the suite: the terminal cleared in its own colours
};

namespace program_testing {
/// Forgets the program that runProgram last ran in this process (its ProgName, options and
/// the files found at its start), as before any program ran: for tests of the library that
/// run after the frame's own tests in one process.
void forgetProgram();
}  // namespace program_testing

}  // namespace kv
