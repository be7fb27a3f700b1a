/*
 * Forks a program with its output and error streams on two pipes, then turns what arrives into
 * line callbacks and a result. One poll loop drains both pipes, so a child filling one while the
 * other stays quiet is not blocked. The exit status is collected after that loop.
 */
#include "common/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kv {

namespace {

// Reads what is there on `fd` into `buf`; false at its end.
bool readSome(int fd, std::string& buf) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      buf.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A read error counts as the end too, so the caller closes the pipe instead of polling it
    // again.
    return false;
  }
}

}  // namespace

ChildResult runForLines(const std::string& path, const std::vector<std::string>& args,
                        const std::function<void(const std::string&)>& onLine) {
  ChildResult result;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  // Built before the fork, so the child allocates nothing; the pointers borrow from `path` and
  // `args`.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return result;
  }
  std::string lines;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up sets revents without POLLIN, so any event leads to a read.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      if (!readSome(fds[i].fd, i == 0 ? lines : result.errorOutput)) {
        ::close(fds[i].fd);
        // poll ignores negative descriptors.
        fds[i].fd = -1;
        --open;
      }
    }
    // "ab\ncd" delivers "ab" and keeps "cd" for the next read.
    for (size_t nl; (nl = lines.find('\n')) != std::string::npos; lines.erase(0, nl + 1))
      onLine(lines.substr(0, nl));
  }
  if (!lines.empty()) onLine(lines);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace kv
