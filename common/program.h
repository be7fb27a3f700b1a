// The program frame: what every program of the suite does before its own first screen and
// after its last one. It loads the common block, runs the start-up sequence, catches every
// run-time error for the error handler, and hands control to the next program by name.
//
// Hand-over: the common block is written back to KV_COMMON, the terminal is given back, and
// ProgPath + name is started in place of this program (exec). With KV_NEXT set the target
// name is written to that file instead and the program ends with status 0.
#pragma once

#include <string>

namespace kv {

/// The constants and start-up options of one program.
struct ProgramInfo {
  std::string name;      // ProgName: shown in the error log and the error screen
  std::string revision;  // stored in ProgRev at start
  /// The payables transfer's order: error handler first, KeyExit set to F1, ProgName,
  /// ReturnProg "kv0000", revision, then the usual steps.
  bool payablesStartOrder = false;
  /// The inventory order projection tests at start whether ProgPath + "kv0pyaor.exe" exists.
  bool testOrderInterface = false;
  /// Inventory maintenance logs "ABEND" instead of "ERROR".
  bool abendWord = false;
  /// The payables transfer does not treat an overflow (error 6) as an error.
  bool overflowIsNotError = false;
  /// The main menu: it is where the suite starts, so it runs whatever MenuStarted holds and
  /// sets MenuStarted to 2 itself (the programs it starts need it).
  bool isMainMenu = false;
  /// The notice that EntryCode "99" leads to (KV0VP): it skips the "99" hand-over, which would
  /// only start itself again.
  bool isEntryCodeTarget = false;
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

/// Whether ProgPath + "kv0pyaor.exe" was found at start (testOrderInterface programs).
bool interfacePresent();

/// Whether program `name` is installed: ProgPath + name, looked up case-insensitively as a
/// hand-over does, is an executable file. False for a name that is not a plain file name.
bool programInstalled(const std::string& name);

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

/// DataPath + base name, with "." + StoreNo for per-store files; a store number that would
/// leave the data directory is refused (error 52).
std::string dataFileName(const std::string& base, bool perStore);
/// AcctPath + name.
std::string acctFileName(const std::string& name);
/// ProgPath + name.
std::string progFileName(const std::string& name);

/// Thrown by handOver and endProgram; caught only by the frame.
struct ProgramEnd {
  std::string target;  // program to hand control to; empty = end without hand-over
  int status = 0;
};

}  // namespace kv
