#include "common/session_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/run_error.h"

namespace kv {

namespace {

// Names the held lock file's descriptor for the program a hand-over starts.
constexpr const char* kLockFdVariable = "KV_LOCK_FD";

// The lock files held, one per folder of the installation, in the order they were taken.
std::vector<int> g_held;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A value as the lock file may hold it: printable ASCII, one line, bounded.
std::string displayText(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (out.size() == kHolderFieldMax) break;
    if (c >= 0x20 && c <= 0x7E) out += c;
  }
  return out;
}

std::string readHolderText(int fd) {
  char buf[kHolderTextMax];
  size_t got = 0;
  return readAll(fd, buf, sizeof buf, 0, got) == 0 ? std::string(buf, got) : "";
}

// Written over the old text from its start, then cut to length, so that a session reading it
// meanwhile sees whole lines of one holder or the other. A lock file that cannot be written
// (a read-only one) keeps its old words: they are only ever shown.
// A file-size limit that the text would pass makes the write fail instead of ending the
// program: the words are for display, the lock is already held.
void writeHolderText(int fd, const SessionHolder& holder) {
  const std::string text = sessionHolderText(holder);
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  const bool guarded = ::sigaction(SIGXFSZ, &ignore, &before) == 0;
  if (writeAll(fd, text.data(), text.size(), 0) == 0)
    (void)::ftruncate(fd, static_cast<off_t>(text.size()));
  if (guarded) ::sigaction(SIGXFSZ, &before, nullptr);
}

int lockNow(int fd) {
  return retryInterrupted([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0 ? 0 : errno;
}

void setCloseOnExec(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, on ? flags | FD_CLOEXEC : flags & ~FD_CLOEXEC);
}

// The descriptors KV_LOCK_FD names ("5", or "5,6,7" for a lock in each folder). The variable is
// taken away: it is for this program only.
std::vector<int> handedOnDescriptors() {
  std::vector<int> fds;
  const char* text = std::getenv(kLockFdVariable);
  if (text == nullptr) return fds;
  const std::string list = text;
  ::unsetenv(kLockFdVariable);
  for (size_t at = 0; at <= list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    const std::string one = list.substr(at, comma - at);
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(one.c_str(), &end, 10);
    if (errno == 0 && end != one.c_str() && *end == '\0' && n > 2 && n < 65536)
      fds.push_back(static_cast<int>(n));
    at = comma + 1;
  }
  return fds;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One folder's lock, as lockFolder found it.
struct FolderLock {
  SessionLockState state = SessionLockState::Unavailable;
  int fd = -1;
  SessionHolder holder;
  std::string reason;
};

// A descriptor handed on for the lock file `onDisk`, locked for this process; -1 when none
// is. One that does not hold the lock (another session has it) is of no use and is closed.
int takeHandedOn(const struct stat& onDisk, std::vector<int>& handedOn) {
  for (int& fd : handedOn) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !sameFile(st, onDisk))
      continue;
    const int given = fd;
    fd = -1;
    if (lockNow(given) != 0) {
      ::close(given);
      return -1;
    }
    setCloseOnExec(given, true);
    // A lock handed on by a hand-over keeps its holder's words; one taken for this program by
    // whatever started it gets this process's.
    if (parseSessionHolder(readHolderText(given)).process != std::to_string(::getpid()))
      writeHolderText(given, thisSession());
    return given;
  }
  return -1;
}

// The lock file `path` for this process: one of `mine` (held already), one handed on by the
// program before, else the file opened (made when `makeLockFile`) and locked without waiting.
FolderLock lockFolder(const std::string& path, bool makeLockFile, const std::vector<int>& mine,
                      std::vector<int>& handedOn) {
  struct stat onDisk {};
  const bool exists = ::stat(path.c_str(), &onDisk) == 0;
  if (exists) {
    for (const int fd : mine) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && sameFile(st, onDisk))
        return {SessionLockState::Inherited, fd, {}, ""};
    }
    if (const int fd = takeHandedOn(onDisk, handedOn); fd >= 0)
      return {SessionLockState::Inherited, fd, {}, ""};
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    constexpr int kOpen = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | (makeLockFile ? O_CREAT : 0) | kOpen, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      writable = false;
      fd = ::open(path.c_str(), O_RDONLY | kOpen);
    }
    if (fd < 0) return {SessionLockState::Unavailable, -1, {}, path + ": " + std::strerror(errno)};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return {SessionLockState::Unavailable, -1, {}, path + ": not a plain file"};
    }
    if (const int e = lockNow(fd); e != 0) {
      FolderLock held{SessionLockState::HeldElsewhere, -1, {}, ""};
      if (e == EWOULDBLOCK)
        held.holder = parseSessionHolder(readHolderText(fd));
      else
        held = {SessionLockState::Unavailable, -1, {}, path + ": " + std::strerror(e)};
      ::close(fd);
      return held;
    }
    // The lock guards the file the name leads to now: one replaced or removed between the
    // open and the lock is opened again.
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0 || !sameFile(now, opened)) {
      ::close(fd);
      continue;
    }
    if (writable) writeHolderText(fd, thisSession());
    return {SessionLockState::Taken, fd, {}, ""};
  }
  return {SessionLockState::Unavailable, -1, {}, path + ": the lock file keeps being replaced"};
}

bool holds(const std::vector<int>& fds, int fd) {
  return std::find(fds.begin(), fds.end(), fd) != fds.end();
}

// Takes the lock files in their order. The first one's outcome is the lock's, unless another
// session holds any of them: then this process is left holding none.
SessionLock takeLocks(const std::vector<std::string>& files, bool makeLockFile) {
  std::vector<int> handedOn = handedOnDescriptors();
  std::vector<int> now;
  SessionLock result;
  for (size_t i = 0; i < files.size(); ++i) {
    std::vector<int> mine = g_held;
    mine.insert(mine.end(), now.begin(), now.end());
    const FolderLock f = lockFolder(files[i], makeLockFile, mine, handedOn);
    if (f.state == SessionLockState::HeldElsewhere) {
      for (const int fd : now)
        if (!holds(g_held, fd)) ::close(fd);
      releaseSessionLock();
      result = {SessionLockState::HeldElsewhere, f.holder, ""};
      break;
    }
    if (f.fd >= 0 && !holds(now, f.fd)) now.push_back(f.fd);
    if (i == 0) result = {f.state, {}, f.reason};
  }
  if (result.state == SessionLockState::HeldElsewhere) return result;
  // Locks of another installation held before (a test running several) are given up.
  for (const int fd : g_held)
    if (!holds(now, fd)) ::close(fd);
  g_held = now;
  return result;
}

}  // namespace

SessionHolder thisSession() {
  SessionHolder me;
  me.terminal = "none";
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!::isatty(fd)) continue;
    char name[256];
    if (::ttyname_r(fd, name, sizeof name) == 0) {
      me.terminal = name;
      break;
    }
  }
  const uid_t uid = ::geteuid();
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(4096);
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr)
    me.user = found->pw_name;
  else
    me.user = std::to_string(uid);
  try {
    const clock::DateTime t = clock::now();
    char since[32];
    std::snprintf(since, sizeof since, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    me.since = since;
  } catch (const RunError&) {
    // A clock that cannot be read leaves "since" unsaid; the lock is what matters.
  }
  me.process = std::to_string(::getpid());
  return me;
}

std::string sessionHolderText(const SessionHolder& holder) {
  return "terminal=" + displayText(holder.terminal) + "\r\n" + "user=" + displayText(holder.user) +
         "\r\n" + "since=" + displayText(holder.since) + "\r\n" +
         "process=" + displayText(holder.process) + "\r\n";
}

SessionHolder parseSessionHolder(std::string_view text) {
  text = text.substr(0, kHolderTextMax);
  SessionHolder h;
  bool seen[4] = {false, false, false, false};
  const struct {
    std::string_view name;
    std::string SessionHolder::*field;
  } fields[] = {{"terminal", &SessionHolder::terminal},
                {"user", &SessionHolder::user},
                {"since", &SessionHolder::since},
                {"process", &SessionHolder::process}};
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    for (size_t i = 0; i < 4; ++i) {
      if (line.substr(0, eq) != fields[i].name || seen[i]) continue;
      seen[i] = true;
      h.*fields[i].field = displayText(line.substr(eq + 1));
    }
  }
  return h;
}

std::string holderInWords(const SessionHolder& holder) {
  auto said = [](const std::string& v) { return v.empty() ? std::string("unknown") : v; };
  return "terminal " + said(holder.terminal) + ", user " + said(holder.user) + ", since " +
         said(holder.since);
}

std::vector<std::string> sessionLockFiles(const Installation& installation) {
  std::vector<std::string> files = {installation.sharedFile(kSessionLockFile)};
  if (!installation.acctPath.empty())
    files.push_back(installation.accountingFile(kSessionLockFile));
  // The print folder is the installation's when it is there; it is never made for a lock.
  if (isFolder(kSessionPrintFolder))
    files.push_back(std::string(kSessionPrintFolder) + "/" + kSessionLockFile);
  return files;
}

SessionLock takeSessionLock(const Installation& installation, bool makeLockFile) {
  return takeLocks(sessionLockFiles(installation), makeLockFile);
}

SessionLock takeFolderLock(const std::string& folder) {
  return takeLocks({folder + kSessionLockFile}, false);
}

bool holdsSessionLock() {
  return !g_held.empty();
}

void keepSessionLockAcrossExec() {
  if (g_held.empty()) return;
  std::string list;
  for (const int fd : g_held) {
    setCloseOnExec(fd, false);
    list += (list.empty() ? "" : ",") + std::to_string(fd);
  }
  ::setenv(kLockFdVariable, list.c_str(), 1);
}

void sessionLockExecFailed() {
  for (const int fd : g_held) setCloseOnExec(fd, true);
  ::unsetenv(kLockFdVariable);
}

void releaseSessionLock() {
  for (const int fd : g_held) ::close(fd);
  g_held.clear();
  ::unsetenv(kLockFdVariable);
}

}  // namespace kv
