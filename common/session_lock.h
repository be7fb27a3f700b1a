// One session per installation. Two terminals working on one data folder would each save what
// they read before the other's save (a week added at one terminal is lost when the other saves
// the week it had open), so a session takes the installation's lock file "KVDLOCK" in the data
// folder, and as well in the accounting and print folders (a tool loading a file into any of
// them while a session posts there would change what the session writes), when it starts, and
// keeps them until its last program ends.
//
// The lock is an advisory lock of the kernel (flock) on the open lock file: it is released when
// the process holding it ends, however it ends, and nothing is ever to be cleaned up. A
// hand-over by exec keeps the process and, with keepSessionLockAcrossExec(), the open lock file:
// the next program finds it through KV_LOCK_FD and goes on in the same session, with no moment
// in which another session could take the installation.
//
// The lock file says who holds it (terminal, user, since when, process), one "name=value" line
// each, written by the holder only. For everyone else its text is outside input, read for
// display only: bounded and cut to printable characters. The file is never renamed or deleted,
// since a lock on a file that has been replaced no longer guards the installation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/installation.h"

namespace kv {

/// The base name of the installation's lock file in the data folder.
inline constexpr const char* kSessionLockFile = "KVDLOCK";

/// Who holds an installation, as the lock file says: printable text of at most
/// kHolderFieldMax characters each, empty when the file does not say.
struct SessionHolder {
  std::string terminal;  // "/dev/pts/3", "none" when the session has no terminal
  std::string user;      // the user name, or the user number when it has none
  std::string since;     // "YYYY-MM-DD HH:MM:SS" by the suite's clock
  std::string process;   // process number
  bool operator==(const SessionHolder&) const = default;
};
inline constexpr size_t kHolderFieldMax = 40;

enum class SessionLockState {
  Taken,          // this process took the installation now (and wrote the lock file)
  Inherited,      // the installation was already this session's (a hand-over by exec)
  HeldElsewhere,  // another session holds it: `holder` says who
  Unavailable,    // no lock file can be opened (no such data folder, a folder not writable and
                  // no lock file in it): there is nothing there a session could change
};

struct SessionLock {
  SessionLockState state = SessionLockState::Unavailable;
  SessionHolder holder;  // HeldElsewhere: the lock file's words
  std::string reason;    // Unavailable: why
};

/// The suite's print folder, under the current directory of the installation.
inline constexpr const char* kSessionPrintFolder = "print";

/// The lock files of the installation's folders, in the one order a session takes them: the
/// data folder (DataPath + "KVDLOCK"), the accounting folder (AcctPath, when set) and the
/// suite's print folder (when it is there). A folder named twice is locked once.
std::vector<std::string> sessionLockFiles(const Installation& installation);

/// Takes the installation for this process, without waiting: in each folder of
/// sessionLockFiles the lock handed on by the program before (KV_LOCK_FD naming open
/// descriptors of these very lock files, "5,6,7"), else the lock file (made when missing).
/// The state is the data folder's, except that another session holding any of the folders
/// makes it HeldElsewhere, and then this process holds none of them. Holding the locks of
/// another installation (a test running several), they are given up. A DataPath on an
/// unmapped drive raises its RunError as every data file does. With `makeLockFile` false a
/// folder without a lock file is left without one (Unavailable there): no session has ever
/// worked there.
SessionLock takeSessionLock(const Installation& installation, bool makeLockFile = true);

/// The lock of the one folder `folder` (ending in a separator, or empty for the current
/// directory) for a tool that changes a file there (kvfile load): refused (HeldElsewhere)
/// while a session holds the folder in any of its roles; a folder without a lock file is left
/// without one.
SessionLock takeFolderLock(const std::string& folder);

/// Whether this process holds an installation's lock now.
bool holdsSessionLock();

/// Just before a hand-over by exec: the held lock files stay open across the exec and
/// KV_LOCK_FD names them for the next program. Nothing when no lock is held.
void keepSessionLockAcrossExec();
/// After an exec that failed: the lock file is closed again at any later exec (a print
/// command started by the program must not carry the installation away with it).
void sessionLockExecFailed();

/// Gives up the lock now (a test that runs one installation after another in one process).
void releaseSessionLock();

/// The lock file's text for a holder: "terminal=...", "user=...", "since=...", "process=..."
/// lines ending in CR LF.
std::string sessionHolderText(const SessionHolder& holder);
/// Reads a lock file's text as display text: the first kHolderTextMax bytes only, lines ending
/// in CR LF, LF or CR, the first line of each name counting; a value keeps its printable ASCII
/// characters, at most kHolderFieldMax of them. Lines of other names are passed over.
SessionHolder parseSessionHolder(std::string_view text);
inline constexpr size_t kHolderTextMax = 512;

/// The holder in words for a message: "terminal /dev/pts/3, user anna, since 2026-12-22
/// 09:15:00", "unknown" for what the lock file does not say.
std::string holderInWords(const SessionHolder& holder);

/// This process as the holder of a lock taken now: its terminal, user, the suite's clock.
SessionHolder thisSession();

}  // namespace kv
