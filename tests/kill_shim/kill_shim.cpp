// A library preloaded into a program under test (LD_PRELOAD) that counts the calls changing a
// file of one installation and kills the program with SIGKILL just before the n-th of them, as
// a power cut or a kill -9 at that moment would leave it. Used only by the kill tests.
//
// Environment:
//   KV_KILL_WATCH    the installation's folder (absolute); only files under it count
//   KV_KILL_IGNORE   files under it that do not count, separated by ':' (the test's screen,
//                    key, printer and log files)
//   KV_KILL_COUNTER  a file holding the count so far as decimal text: it carries the count
//                    across a hand-over (exec) to the next program
//   KV_KILL_AT       the call to kill before (1 = the first); 0 or unset only counts
//   KV_KILL_LOG      when set, each counted call is appended there as "n call path", and each
//                    open of a watched file as "- open path" (not counted)
// A KV_KILL_WATCH of "/" watches every file (the log then gives whole paths).
//
// Counted: write, pwrite, writev, pwritev, ftruncate, truncate, rename, unlink and an open
// that truncates. A file made by open(O_CREAT) or mkstemp shows at the next counted call.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);

WriteFn realWrite() {
  static WriteFn f = real<WriteFn>("write");
  return f;
}
PwriteFn realPwrite() {
  static PwriteFn f = real<PwriteFn>("pwrite64");
  return f;
}
OpenFn realOpen() {
  static OpenFn f = real<OpenFn>("open64");
  return f;
}

bool g_ready = false;  // the environment has been read
bool g_active = false;
char g_watch[4096];
size_t g_watchLen = 0;
char g_ignore[8192];
long g_killAt = 0;
long g_count = 0;
int g_counterFd = -1;
int g_logFd = -1;
bool g_inside = false;  // the shim's own calls are not counted

void setUp() {
  if (g_ready) return;
  g_ready = true;
  const char* watch = getenv("KV_KILL_WATCH");
  const char* counter = getenv("KV_KILL_COUNTER");
  if (!watch || !*watch || !counter || !*counter) return;
  snprintf(g_watch, sizeof g_watch, "%s", watch);
  g_watchLen = strlen(g_watch);
  while (g_watchLen > 1 && g_watch[g_watchLen - 1] == '/') g_watch[--g_watchLen] = '\0';
  const char* ignore = getenv("KV_KILL_IGNORE");
  snprintf(g_ignore, sizeof g_ignore, "%s", ignore ? ignore : "");
  const char* at = getenv("KV_KILL_AT");
  g_killAt = at ? atol(at) : 0;
  g_counterFd = realOpen()(counter, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (g_counterFd < 0) return;
  char text[32] = {0};
  if (pread(g_counterFd, text, sizeof text - 1, 0) > 0) g_count = atol(text);
  if (const char* log = getenv("KV_KILL_LOG"); log && *log)
    g_logFd = realOpen()(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  g_active = true;
}

bool ignored(const char* path) {
  const size_t n = strlen(path);
  for (const char* p = g_ignore; *p;) {
    const char* end = strchr(p, ':');
    const size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
    if (len == n && strncmp(p, path, n) == 0) return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

bool watched(const char* path) {
  if (path[0] != '/') return false;  // a pipe, a socket
  const bool everywhere = g_watchLen == 1;  // "/": every file of the machine
  if (!everywhere && (strncmp(path, g_watch, g_watchLen) != 0 || path[g_watchLen] != '/'))
    return false;
  return !ignored(path);
}

// The path as the log gives it: below the watched folder, or whole when every file is watched.
const char* shown(const char* path) {
  return g_watchLen == 1 ? path : path + g_watchLen + 1;
}

// Logs an open of a watched file (not counted): the files a program reads.
void logOpen(const char* name) {
  setUp();
  if (!g_active || g_inside || g_logFd < 0 || !name) return;
  char path[4096];
  if (name[0] == '/')
    snprintf(path, sizeof path, "%s", name);
  else {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    snprintf(path, sizeof path, "%s/%s", cwd, name);
  }
  if (!watched(path)) return;
  char line[4200];
  const int l = snprintf(line, sizeof line, "- open %s\n", shown(path));
  realWrite()(g_logFd, line, static_cast<size_t>(l));
}

// The absolute path of a name as given to rename or unlink (relative to the current folder).
void absolute(const char* name, char* out, size_t size) {
  if (name[0] == '/') {
    snprintf(out, size, "%s", name);
    return;
  }
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  snprintf(out, size, "%s/%s", cwd, name);
}

// Counts a call on `path` when it lies in the installation; kills the process at the chosen one.
void count(const char* call, const char* path) {
  setUp();
  if (!g_active || g_inside || !watched(path)) return;
  g_inside = true;
  ++g_count;
  char text[32];
  const int len = snprintf(text, sizeof text, "%ld\n", g_count);
  realPwrite()(g_counterFd, text, static_cast<size_t>(len), 0);
  if (g_logFd >= 0) {
    char line[4200];
    const int l = snprintf(line, sizeof line, "%ld %s %s\n", g_count, call, shown(path));
    realWrite()(g_logFd, line, static_cast<size_t>(l));
  }
  if (g_count == g_killAt) kill(getpid(), SIGKILL);
  g_inside = false;
}

void countFd(const char* call, int fd) {
  setUp();
  if (!g_active || g_inside || fd < 0) return;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return;
  path[n] = '\0';
  count(call, path);
}

void countName(const char* call, const char* name) {
  setUp();
  if (!g_active || g_inside || !name) return;
  char path[4096];
  absolute(name, path, sizeof path);
  count(call, path);
}

void countOpen(const char* name, int flags) {
  logOpen(name);
  if (flags & O_TRUNC) countName("open-truncate", name);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
  countFd("write", fd);
  return realWrite()(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  countFd("pwrite", fd);
  return realPwrite()(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  countFd("pwrite", fd);
  return realPwrite()(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec* iov, int n) {
  countFd("writev", fd);
  static auto f = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  return f(fd, iov, n);
}

ssize_t pwritev(int fd, const struct iovec* iov, int n, off_t at) {
  countFd("pwritev", fd);
  static auto f = real<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
  return f(fd, iov, n, at);
}

int ftruncate(int fd, off_t length) {
  countFd("ftruncate", fd);
  static auto f = real<int (*)(int, off_t)>("ftruncate");
  return f(fd, length);
}

int ftruncate64(int fd, off_t length) {
  countFd("ftruncate", fd);
  static auto f = real<int (*)(int, off_t)>("ftruncate64");
  return f(fd, length);
}

int truncate(const char* name, off_t length) {
  countName("truncate", name);
  static auto f = real<int (*)(const char*, off_t)>("truncate");
  return f(name, length);
}

int rename(const char* from, const char* to) {
  countName("rename", to);
  static auto f = real<int (*)(const char*, const char*)>("rename");
  return f(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  countName("rename", to);
  static auto f = real<int (*)(int, const char*, int, const char*)>("renameat");
  return f(fromDir, from, toDir, to);
}

int unlink(const char* name) {
  countName("unlink", name);
  static auto f = real<int (*)(const char*)>("unlink");
  return f(name);
}

int unlinkat(int dir, const char* name, int flags) {
  countName("unlink", name);
  static auto f = real<int (*)(int, const char*, int)>("unlinkat");
  return f(dir, name, flags);
}

int open(const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = static_cast<mode_t>(va_arg(ap, int));
  va_end(ap);
  countOpen(name, flags);
  return realOpen()(name, flags, mode);
}

int open64(const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = static_cast<mode_t>(va_arg(ap, int));
  va_end(ap);
  countOpen(name, flags);
  return realOpen()(name, flags, mode);
}

int openat(int dir, const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = static_cast<mode_t>(va_arg(ap, int));
  va_end(ap);
  countOpen(name, flags);
  static auto f = real<OpenatFn>("openat64");
  return f(dir, name, flags, mode);
}

}  // extern "C"
