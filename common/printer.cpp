#include "common/printer.h"

#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "common/clock.h"
#include "common/common_block.h"
#include "common/error_handler.h"
#include "common/file_system.h"
#include "common/paths.h"
#include "common/print_pdf.h"
#include "common/program.h"
#include "common/run_error.h"
#include "common/spool_index.h"

extern char** environ;

namespace kv {

namespace {

// The suite's own spool, under the current directory of the installation.
constexpr const char* kSpoolDir = "print";
constexpr const char* kSpoolFile = "print/PRINTER.PRN";
constexpr const char* kPdfPrefix = "pdf:";

std::string twoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

// "YYYY-MM-DD HH:MM:SS" of the system clock.
std::string printedAt() {
  const clock::DateTime t = clock::now();
  return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " " +
         twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

}  // namespace

namespace {

void ignoreSigpipe(int) {}

// A reader that went away must come back as EPIPE (a device fault the user can fix), not end
// the program. Set once for the process, when the printer is first opened: a handler that does
// nothing rather than "ignored", so that programs started later (a hand-over, a print command)
// begin with the signal's default again. A disposition the process was given (ignored, or a
// handler of its own) is left as it is.
void handleSigpipeOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction old {};
  if (sigaction(SIGPIPE, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction quiet {};
  quiet.sa_handler = ignoreSigpipe;
  sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &quiet, nullptr);
}

bool isDevicePath(const std::string& path) {
  return path.rfind("/dev/", 0) == 0;
}

// Starts `/bin/sh -c command` reading from a new pipe; its output goes nowhere (a spooler's
// "request id" message must not land on the manager's screen). The command runs in a process
// group of its own, so that a command that hangs can be ended with everything it started; the
// pipe is written without waiting, so that a command that stops reading is a device timeout
// like a device that stops taking bytes. Returns 0 or a printer error.
int spawnCommand(const std::string& command, int& writeFd, pid_t& child) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return deviceErrorNumber(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, p[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  char sh[] = "sh";
  char dashC[] = "-c";
  std::string cmd = command;
  char* argv[] = {sh, dashC, cmd.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(p[0]);
  if (rc != 0) {
    ::close(p[1]);
    return err::kDeviceFault;
  }
  ::fcntl(p[1], F_SETFL, ::fcntl(p[1], F_GETFL) | O_NONBLOCK);
  writeFd = p[1];
  child = pid;
  return 0;
}

// How a command's run ended.
enum class CommandEnd { kOk, kFailed, kTimedOut };

// Waits for the command, at most `seconds`; a command still running then is ended (its whole
// process group) and counts as a device timeout, as a device that takes nothing would.
CommandEnd reap(pid_t child, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child) break;
    if (r < 0 && errno != EINTR) return CommandEnd::kFailed;
    if (r == 0 && Clock::now() >= deadline) {
      ::kill(-child, SIGKILL);
      retryInterrupted([&] { return ::waitpid(child, &status, 0); });
      return CommandEnd::kTimedOut;
    }
    if (r == 0) ::usleep(10000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? CommandEnd::kOk : CommandEnd::kFailed;
}

}  // namespace

PrinterDestination printerDestination() {
  const char* v = std::getenv("KV_PRINTER");
  if (v == nullptr || *v == '\0') return {PrinterDestination::kFile, kSpoolFile, true};
  if (*v == '|') return {PrinterDestination::kCommand, v + 1, false};
  const std::string value = v;
  if (value.rfind(kPdfPrefix, 0) == 0) return {PrinterDestination::kPdf, value.substr(4), false};
  return {PrinterDestination::kFile, v, false};
}

PrinterSpool printerSpool() {
  const PrinterDestination dest = printerDestination();
  if (dest.kind == PrinterDestination::kCommand) return {PrinterSpool::kCommand, dest.target};
  if (dest.kind == PrinterDestination::kPdf)
    return {PrinterSpool::kPdf, paths::resolve(dest.target)};
  const std::string path = paths::resolve(dest.target);
  struct stat st {};
  // A device prints what it gets, whether it is plugged in now or not: there is no spool.
  if (isDevicePath(path)) return {PrinterSpool::kNotAFile, path};
  if (::stat(path.c_str(), &st) != 0)
    return {errno == ENOENT || errno == ENOTDIR ? PrinterSpool::kMissing : PrinterSpool::kNotAFile,
            path};
  return {S_ISREG(st.st_mode) ? PrinterSpool::kFile : PrinterSpool::kNotAFile, path};
}

std::string ownSpoolPath() {
  return paths::resolve(kSpoolFile);
}

std::string keepUndeliveredReport(std::string_view bytes, const std::string& title) {
  if (printerDestination().isDefault) return "";  // the spool itself did not take it
  const std::string dir = paths::resolve(kSpoolDir);
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return "";
  const std::string path = paths::resolve(kSpoolFile);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return "";
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const long start = static_cast<long>(st.st_size);
  ok = ok && writeAll(fd, bytes.data(), bytes.size(), -1) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) return "";
  addSpooledReport(path, {start, static_cast<long>(bytes.size()), spoolWord(programInfo().name, "?"),
                          spoolWord(common.StoreNo, "?"), printedAt(), title});
  return kSpoolFile;
}

Printer::~Printer() {
  close();
}

namespace {
bool promptless = false;
}  // namespace

void setPrinterPromptless(bool on) { promptless = on; }

template <class Attempt>
void Printer::untilDone(Attempt attempt) {
  // Marks the attempts and their prompt (left by F1 as an exception): a key wait in between
  // must not start another block.
  struct Attempting {
    bool& flag;
    const bool was;
    explicit Attempting(bool& f) : flag(f), was(f) { flag = true; }
    ~Attempting() { flag = was; }
  } attempting(attempting_);
  for (;;) {
    int e = attempt();
    if (e == 0) return;
    // The failed destination is given up; a command's run counts as not printed, so the
    // retry pipes the whole report to a new run. A file or device keeps what it took.
    lastError_ = e;
    // A command's failed run is ended at once (not yet waited for, so its number is still its
    // own), rather than waited for through another timeout before the prompt.
    if (child_ > 0) ::kill(-child_, SIGKILL);
    closeDestination(false, nullptr);
    started_ = false;  // the retry opens the destination KV_PRINTER names then
    if (promptless)
      throw RunError(e, 0, "the printer " + printerDestination().target + " is not ready");
    printerNotReady(e);
  }
}

void Printer::print(std::string_view bytes) {
  if (bytes.empty()) return;
  report_.append(bytes);
  held(bytes.find('\f') != std::string_view::npos);
}

void Printer::printLine(std::string_view line) {
  printBuilt([line](std::string& block) {
    block.append(line);
    block.append("\r\n");
    return line.find('\f') != std::string_view::npos;
  });
}

void Printer::flush() {
  untilDone([this] { return trySend(); });
}

void Printer::flushBeforeWait() {
  if (attempting_ || heldBytes() == 0) return;
  if (dest_.kind == PrinterDestination::kPdf && started_) return;  // drawn at the report's end
  flush();
}

void Printer::endReport() {
  untilDone([this] {
    int e = trySend();
    return e != 0 ? e : tryFinish();
  });
}

void Printer::close() {
  // What the program printed before an error elsewhere still reaches an open destination, as
  // it would have line by line; a printer error here only drops it.
  if (fd_ >= 0 && !attempting_ && heldBytes() > 0) trySend();
  closeDestination(false, nullptr);
  report_.clear();
  sent_ = 0;
  started_ = false;
  reportStart_ = -1;
  title_.clear();
}

int Printer::tryOpen() {
  dest_ = printerDestination();
  sent_ = 0;
  handleSigpipeOnce();
  if (dest_.kind == PrinterDestination::kCommand) return spawnCommand(dest_.target, fd_, child_);
  if (dest_.kind == PrinterDestination::kPdf) return 0;  // drawn whole at the report's end

  if (dest_.isDefault) {
    std::string dir = paths::resolve(kSpoolDir);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 && ::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
      return deviceErrorNumber(errno);
  }
  const std::string path = paths::resolve(dest_.target);
  // A device or FIFO is opened without waiting, so that a FIFO nobody reads is a fault
  // rather than a hang; a missing device is not created as a file.
  int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!isDevicePath(path)) flags |= O_CREAT;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return deviceErrorNumber(errno);
  fd_ = fd;
  path_ = path;
  struct stat st {};
  if (reportStart_ < 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) reportStart_ = st.st_size;
  return 0;
}

int Printer::trySend() {
  if (fd_ < 0) {
    if (report_.empty()) return 0;
    const bool pdfOpen = started_ && dest_.kind == PrinterDestination::kPdf;
    if (!pdfOpen) {
      if (int e = tryOpen(); e != 0) return e;
    }
    started_ = true;
    if (dest_.kind == PrinterDestination::kPdf) return 0;  // the report is held until its end
  }
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration<double>(deviceTimeout_);
  int error = 0;
  while (sent_ < report_.size()) {
    const long n = writeOnce(fd_, report_.data() + sent_, report_.size() - sent_, -1);
    if (n > 0) {
      sent_ += static_cast<size_t>(n);
      deadline = Clock::now() + std::chrono::duration<double>(deviceTimeout_);
      continue;
    }
    if (n == -EINTR) continue;
    if (n == -EAGAIN || n == -EWOULDBLOCK) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        error = err::kDeviceTimeout;
        break;
      }
      struct pollfd p {
        fd_, POLLOUT, 0
      };
      ::poll(&p, 1, static_cast<int>(left.count()));
      continue;  // the next write tells whether there is room or what went wrong
    }
    error = n < 0 ? deviceErrorNumber(static_cast<int>(-n)) : err::kDeviceFault;
    break;
  }
  if (dest_.kind == PrinterDestination::kFile) {
    // A file or device has printed what it took: those bytes are done with.
    report_.erase(0, sent_);
    sent_ = 0;
  }
  return error;
}

int Printer::tryFinish() {
  if (dest_.kind == PrinterDestination::kPdf) return tryFinishPdf();
  int error = 0;
  closeDestination(true, &error);
  if (error == 0) {
    indexReport();
    report_.clear();
    sent_ = 0;
    started_ = false;
  }
  return error;
}

void Printer::indexReport() {
  if (reportStart_ < 0) return;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && st.st_size > reportStart_)
    addSpooledReport(
        path_, {reportStart_, static_cast<long>(st.st_size - reportStart_),
                spoolWord(programInfo().name, "?"), spoolWord(common.StoreNo, "?"), printedAt(),
                title_});
  reportStart_ = -1;
  title_.clear();
}

int Printer::tryFinishPdf() {
  if (report_.empty()) {
    started_ = false;
    return 0;
  }
  const std::string dir = paths::resolve(dest_.target);
  // The folder the PDF files go to is made when it is not there yet, as the spool's is; one
  // that cannot be made (or a file of that name) leaves the printer not ready.
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err::kDeviceTimeout;
  const std::string stem =
      dir + "/" + reportFileStem(programInfo().name, common.StoreNo, printedAt());
  // Two reports in the same second (the summary sheet is printed twice) keep both.
  std::string file = stem + ".pdf";
  for (int n = 2; ::access(file.c_str(), F_OK) == 0; ++n)
    file = stem + "-" + std::to_string(n) + ".pdf";
  const PdfOutcome out = printerStreamToPdf(report_, file);
  // A report of printer codes alone draws no page: nothing to file.
  if (!out.ok && out.status != PdfOutcome::kNothingPrinted) return err::kDeviceFault;
  if (out.ok) lastPdf_ = file;
  report_.clear();
  sent_ = 0;
  started_ = false;
  return 0;
}

void Printer::closeDestination(bool checkStatus, int* error) {
  if (fd_ >= 0) {
    int rc = ::close(fd_);
    int closeErrno = errno;
    fd_ = -1;
    if (checkStatus && rc != 0 && closeErrno != EINTR && error)
      *error = deviceErrorNumber(closeErrno);
  }
  if (child_ > 0) {
    const CommandEnd end = reap(child_, deviceTimeout_);
    child_ = -1;
    if (checkStatus && end != CommandEnd::kOk && error && *error == 0)
      *error = end == CommandEnd::kTimedOut ? err::kDeviceTimeout : err::kDeviceFault;
  }
  if (dest_.kind == PrinterDestination::kCommand) sent_ = 0;
}

Printer& printer() {
  static Printer p;
  return p;
}

}  // namespace kv
