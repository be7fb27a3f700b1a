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
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/run_error.h"

namespace kv {

namespace {

// Names the held lock file's descriptor for the program a hand-over starts.
constexpr const char* kLockFdVariable = "KV_LOCK_FD";

int g_fd = -1;  // the held lock file, or -1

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

// The descriptor KV_LOCK_FD names when it is an open descriptor of the lock file `path`
// names; -1 otherwise (unset, not a number, closed, another file). The variable is taken away
// either way: it is for this program only.
int handedOnDescriptor(const struct stat* lockFile) {
  const char* text = std::getenv(kLockFdVariable);
  if (text == nullptr) return -1;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  const bool number = errno == 0 && end != text && *end == '\0' && n > 2 && n < 65536;
  ::unsetenv(kLockFdVariable);
  if (!number || lockFile == nullptr) return -1;
  struct stat st {};
  if (::fstat(static_cast<int>(n), &st) != 0 || !S_ISREG(st.st_mode) || !sameFile(st, *lockFile))
    return -1;
  return static_cast<int>(n);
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

SessionLock takeSessionLock(const Installation& installation, bool makeLockFile) {
  const std::string path = installation.sharedFile(kSessionLockFile);
  struct stat onDisk {};
  const bool exists = ::stat(path.c_str(), &onDisk) == 0;

  if (g_fd >= 0) {
    struct stat held {};
    if (exists && ::fstat(g_fd, &held) == 0 && sameFile(held, onDisk)) {
      ::unsetenv(kLockFdVariable);
      return {SessionLockState::Inherited, {}, ""};
    }
    releaseSessionLock();
  }

  // The lock the program before handed on. A descriptor of the lock file that does not hold
  // the lock (another session has it) is of no use and is closed; anything else it might name
  // is left alone.
  if (const int fd = handedOnDescriptor(exists ? &onDisk : nullptr); fd >= 0) {
    if (lockNow(fd) == 0) {
      g_fd = fd;
      setCloseOnExec(fd, true);
      // A lock handed on by a hand-over keeps its holder's words; one taken for this program by
      // whatever started it gets this process's.
      if (parseSessionHolder(readHolderText(fd)).process != std::to_string(::getpid()))
        writeHolderText(fd, thisSession());
      return {SessionLockState::Inherited, {}, ""};
    }
    ::close(fd);
  }

  for (int attempt = 0; attempt < 3; ++attempt) {
    constexpr int kOpen = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | (makeLockFile ? O_CREAT : 0) | kOpen, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      writable = false;
      fd = ::open(path.c_str(), O_RDONLY | kOpen);
    }
    if (fd < 0) return {SessionLockState::Unavailable, {}, path + ": " + std::strerror(errno)};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return {SessionLockState::Unavailable, {}, path + ": not a plain file"};
    }
    if (const int e = lockNow(fd); e != 0) {
      SessionLock held{SessionLockState::HeldElsewhere, {}, ""};
      if (e == EWOULDBLOCK)
        held.holder = parseSessionHolder(readHolderText(fd));
      else
        held = {SessionLockState::Unavailable, {}, path + ": " + std::strerror(e)};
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
    g_fd = fd;
    if (writable) writeHolderText(fd, thisSession());
    return {SessionLockState::Taken, {}, ""};
  }
  return {SessionLockState::Unavailable, {}, path + ": the lock file keeps being replaced"};
}

bool holdsSessionLock() {
  return g_fd >= 0;
}

void keepSessionLockAcrossExec() {
  if (g_fd < 0) return;
  setCloseOnExec(g_fd, false);
  ::setenv(kLockFdVariable, std::to_string(g_fd).c_str(), 1);
}

void sessionLockExecFailed() {
  if (g_fd < 0) return;
  setCloseOnExec(g_fd, true);
  ::unsetenv(kLockFdVariable);
}

void releaseSessionLock() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  ::unsetenv(kLockFdVariable);
}

}  // namespace kv
