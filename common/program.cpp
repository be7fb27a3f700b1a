#include "common/program.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "common/common_block.h"
#include "common/error_handler.h"
#include "common/installation.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/stand_by.h"
#include "common/text_file.h"
#include "common/terminal/terminal.h"
#include "common/window.h"

namespace kv {

namespace {

ProgramInfo g_info;
std::vector<std::string> g_filesFound;  // programFilesTested found at start
std::optional<SessionHolder> g_inUse;   // the other session, for a program let start all the same
bool g_commonAsItIs = false;  // refused at start: the common block is handed on unwritten

std::string commonPath() {
  const char* p = std::getenv("KV_COMMON");
  return p ? p : "";
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A save that a killed program left half-way in the data or accounting folder is finished or
// undone before this program reads anything there (record files do the same for any other
// folder when they open). A folder that cannot be reached is reported by the first file opened
// there, as before.
// Only the folder is looked up (a name in it would be looked for in every spelling, a listing
// of the folder before the one that settles it).
void settleSavesLeftHalfWay() {
  for (const std::string& dir : {common.DataPath, common.AcctPath}) {
    try {
      std::string folder = paths::toPosix(dir);
      if (!folder.empty() && folder.back() != '/') folder += '/';
      recoverSavesBeside(paths::resolve(folder) + "KVDELOG");
    } catch (const RunError&) {
    }
  }
}

void releaseTerminal() {
  if (screen().attached()) screen().terminal().release(screen().image());
}

// Writes the common block where the next program will find it. Without KV_COMMON a file is
// made in the temporary directory and handed on through the environment.
void saveCommon() {
  std::string path = commonPath();
  if (path.empty()) {
    char name[] = "/tmp/kvcommon.XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw PlatformError("cannot create a common block file");
    ::close(fd);
    path = name;
    setenv("KV_COMMON", name, 1);
  }
  common.save(path);
}

// Writes the common block (when `write`) and finishes the program's last saves, their syncs
// side by side. They are different files, and what a power cut leaves of one does not depend on
// the other: each of those saves is whole already (its list only waits for its folder to hold
// the renames), and the block is the old one or the new one either way. The lists go after
// both, from this thread, so that the files change in one order run after run.
void saveCommonAndFinishSaves(bool write) {
  if (write && savesLeftToFinish()) {
    std::exception_ptr failed;
    std::optional<std::thread> syncs;
    try {
      syncs.emplace([&failed] {
        try {
          syncSavesToFinish();
        } catch (...) {
          failed = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: finishSaves() below syncs them after the block.
    }
    try {
      saveCommon();
    } catch (...) {
      if (syncs) syncs->join();
      throw;
    }
    if (syncs) syncs->join();
    if (failed) std::rethrow_exception(failed);
    finishSaves();
    return;
  }
  finishSaves();
  if (write) saveCommon();
}

// On the way out after a failure: the saves' lists go if their folders can be synced; if not,
// the next program settles them (the saves are whole either way).
void finishSavesIfAble() {
  try {
    finishSaves();
  } catch (const RunError&) {
  }
}

// The executable that a hand-over to `name` starts, or "" when it is not installed.
std::string programPath(const std::string& name) {
  if (!paths::isPlainName(name)) return "";
  std::string path;
  try {
    path = paths::join(common.ProgPath, name);
  } catch (const RunError&) {
    return "";
  }
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
    return "";
  return path;
}

// Starts program `target` in place of this one (or names it in KV_NEXT). Returns 0 after
// KV_NEXT, -1 when the program is not installed or cannot be started; an exec does not return.
int startNext(const std::string& target) {
  if (const char* next = std::getenv("KV_NEXT"); next && *next) {
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    out << target << '\n';
    releaseTerminal();
    return 0;
  }
  std::string path = programPath(target);
  if (path.empty()) return -1;
  releaseTerminal();
  std::fflush(nullptr);
  keepSessionLockAcrossExec();
  execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
  sessionLockExecFailed();
  return -1;
}

// A write past the file-size limit the program runs under fails with EFBIG, which the error
// handler reports as a full disk, instead of ending the program by the signal with the
// terminal left as it was. An empty handler rather than an ignored signal: an ignored one
// would be passed on to the programs a hand-over starts and to print commands, a handled one
// is not.
void onFileSizeLimit(int) {}

void handleFileSizeLimitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction old {};
  if (::sigaction(SIGXFSZ, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction quiet {};
  quiet.sa_handler = onFileSizeLimit;
  ::sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = SA_RESTART;
  ::sigaction(SIGXFSZ, &quiet, nullptr);
}

// The hand-over could not be carried out (the common block cannot be written: the disk is
// full): the main menu comes back all the same, with the reason on its screen, rather than
// the user being dropped out of the suite. The block on disk stays as the last hand-over left
// it. Returns the exit status when the main menu cannot be started either.
int backToTheMainMenu(const ProgramEnd& end, const std::exception& why) {
  finishSavesIfAble();
  if (end.target.empty()) {  // the suite was ending anyway
    releaseTerminal();
    std::cerr << g_info.name << ": " << why.what() << '\n';
    return 1;
  }
  const RunError* e = dynamic_cast<const RunError*>(&why);
  const std::string notice =
      e != nullptr && e->number() == err::kDiskFull
          ? "DISK FULL (error 61): the hand-over could not save the common block"
          : "The hand-over could not save the common block (" +
                (e != nullptr ? "error " + std::to_string(e->number()) : std::string("failed")) +
                ")";
  ::setenv(kHandOverNoticeVariable, notice.c_str(), 1);
  if (startNext("KV0000") == 0) return 0;
  releaseTerminal();
  std::cerr << g_info.name << ": hand-over to " << end.target << " failed: " << why.what() << '\n';
  return 1;
}

// Carries out the end of the program. Returns the exit status when the program ends here;
// a hand-over by exec does not return.
int finish(const ProgramEnd& end) {
  closeAllFiles();
  if (end.target.empty()) {
    finishSaves();
    if (end.clearTerminal && screen().attached())
      screen().terminal().releaseCleared(screen().image());
    else
      releaseTerminal();
    return end.status;
  }
  // A program refused at start leaves the common block as the session holding the installation
  // may be using it; only a block that has no file yet is written.
  saveCommonAndFinishSaves(!g_commonAsItIs || commonPath().empty());
  return startNext(end.target);
}

// A session that has just taken the installation is the only one writing there: the
// temporaries of whole-file writes that a killed program left in the data and accounting
// folders and beside the common block are removed (nothing can still rename them into place).
void removeTemporariesLeftByAKill() {
  std::string commonFolder = commonPath();
  const size_t slash = commonFolder.rfind('/');
  commonFolder = slash == std::string::npos ? "" : commonFolder.substr(0, slash + 1);
  for (const std::string& dir : {common.DataPath, common.AcctPath, commonFolder}) {
    try {
      std::string folder = paths::toPosix(dir);
      if (!folder.empty() && folder.back() != '/') folder += '/';
      removeLeftoverTemporaries(folder);
    } catch (const RunError&) {
      // A folder on an unmapped drive: its first file says so.
    }
  }
}

// Takes the installation for this session (or finds it already this session's, after a
// hand-over). Held by another session, a program stops here through the error handler before
// it has opened a file; the main menu starts all the same and offers what writes nothing.
void takeInstallation() {
  SessionLock lock;
  try {
    lock = takeSessionLock(currentInstallation());
  } catch (const RunError&) {
    return;  // a DataPath that names no folder: the program's first data file says so
  }
  if (lock.state == SessionLockState::Taken) removeTemporariesLeftByAKill();
  if (lock.state != SessionLockState::HeldElsewhere) return;
  if (g_info.startsWhileInUse) {
    g_inUse = lock.holder;
    return;
  }
  g_commonAsItIs = true;
  handleRunError(RunError(err::kPermissionDenied, currentLine(), "installation in use"),
                 {"The back office is in use on this installation by another session:",
                  holderInWords(lock.holder) + ".",
                  "Nothing has been changed. Start again when that session has ended."});
}

// The start-up sequence up to the program's own start.
void startUp(Program& program, bool& handlerInstalled) {
  // A program that hands control to the accounting program and takes it back installs its
  // error handler first and sets KeyExit and ReturnProg itself before the usual steps.
  if (g_info.startOrder == StartOrder::HandlerFirst) {
    handlerInstalled = true;
    common.KeyExit = keys::F1;
    common.ReturnProg = "kv0000";
  }
  common.ProgRev = g_info.revision;
  // The main menu is where the suite starts: it needs MenuStarted from no one, and sets it
  // before the "99" hand-over so that KV0VP finds it too.
  if (g_info.setsMenuStarted) common.MenuStarted = 2;
  if (common.EntryCode == "99" && g_info.followsEntryCode99) handOver("KV0VP");
  if (common.MenuStarted != 2) {
    normalColor();
    screen().cls();
    screen().show();
    std::cerr << g_info.name
              << ": not started from the main menu (start the suite with ./kvt run)\n";
    endProgram(0);
  }
  handlerInstalled = true;
  takeInstallation();
  g_filesFound.clear();
  for (const std::string& name : g_info.programFilesTested)
    if (recordFileExists(progFileName(name))) g_filesFound.push_back(name);
  program.run();
  standardExit();
}

}  // namespace

const ProgramInfo& programInfo() {
  return g_info;
}
void setToolProgramName(const std::string& name) {
  g_info.name = name;
}
const std::optional<SessionHolder>& installationInUse() {
  return g_inUse;
}
bool programFileFound(const std::string& name) {
  return std::find(g_filesFound.begin(), g_filesFound.end(), name) != g_filesFound.end();
}

bool programInstalled(const std::string& name) {
  return !programPath(name).empty();
}

void keepCommonBlock() {
  const std::string path = commonPath();
  if (!path.empty()) common.save(path);
}

void handOver(const std::string& name) {
  // Only a program of the program folder can be started: a name taken from the common block
  // (ReturnProg) must not reach outside it, with exec or with KV_NEXT.
  paths::requirePlainName(name, "program name");
  throw ProgramEnd{name, 0};
}

void endProgram(int status) {
  throw ProgramEnd{"", status};
}

void endSuite() {
  throw ProgramEnd{"", 0, true};
}

void standardExit() {
  exitWaitMark();
  // Shown even by a program that ends before it painted anything (the labor set-up started
  // with its function already done): the mark is all such a start shows.
  screen().show();
  closeAllFiles();
  normalColor();
  handOver("KV0000");
}

std::string commonBlockFile() {
  const char* p = std::getenv("KV_COMMON");
  return p ? p : "";
}

std::string progFileName(const std::string& name) {
  return paths::join(common.ProgPath, name);
}

std::string takeHandOverNotice() {
  const char* text = std::getenv(kHandOverNoticeVariable);
  std::string notice = text != nullptr ? text : "";
  ::unsetenv(kHandOverNoticeVariable);
  return notice;
}

int runProgram(const ProgramInfo& info, Program& program) {
  g_info = info;
  handleFileSizeLimitOnce();
  g_inUse.reset();
  g_commonAsItIs = false;
  try {
    common.load(commonPath());
  } catch (const CommonBlockError& e) {
    std::cerr << info.name << ": " << commonPath() << ": " << e.what() << '\n';
    return 1;
  }
  // Files made or posted in the root folder would land among the system's own: nothing starts.
  if (const std::string refusal = folderRefusal(common); !refusal.empty()) {
    std::cerr << info.name << ": " << commonPath() << ": " << refusal << '\n';
    return 1;
  }
  settleSavesLeftHalfWay();

  bool handlerInstalled = false;
  std::optional<RunError> pending;  // a hand-over that found no program, for the handler
  for (;;) {
    ProgramEnd end;
    try {
      try {
        if (pending) {
          RunError e = *pending;
          pending.reset();
          handleRunError(e);
        }
        startUp(program, handlerInstalled);
      } catch (const RunError& e) {
        if (!handlerInstalled) throw;
        handleRunError(e);
      }
    } catch (const ProgramEnd& e) {
      end = e;
    } catch (const KeyScriptExhausted&) {
      closeAllFiles();
      finishSavesIfAble();
      releaseTerminal();
      return 3;
    } catch (const PlatformError& e) {
      finishSavesIfAble();
      releaseTerminal();
      std::cerr << info.name << ": " << e.what() << '\n';
      return 1;
    } catch (const RunError& e) {
      finishSavesIfAble();
      releaseTerminal();
      std::cerr << info.name << ": error " << e.number() << " at line " << e.line() << ": "
                << e.what() << '\n';
      return 1;
    }
    int status;
    try {
      status = finish(end);
    } catch (const std::exception& e) {
      return backToTheMainMenu(end, e);
    }
    if (status >= 0) return status;
    // The target is not installed: the error handler tells the user and goes back to the main
    // menu. When the main menu itself is missing there is nowhere to go.
    if (sameName(end.target, "KV0000")) {
      releaseTerminal();
      std::cerr << info.name << ": the main menu KV0000 is not installed in ProgPath ("
                << common.ProgPath << ")\n";
      return 1;
    }
    pending = RunError(err::kFileNotFound, currentLine(),
                       "program " + end.target + " is not installed in ProgPath");
    handlerInstalled = true;
  }
}

namespace program_testing {
void forgetProgram() {
  g_info = ProgramInfo();
  g_filesFound.clear();
  g_inUse.reset();
}
}  // namespace program_testing

}  // namespace kv
