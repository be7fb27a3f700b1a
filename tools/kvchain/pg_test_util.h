// A throwaway PostgreSQL server for the chain tests: a cluster of its own in a temporary
// folder (initdb and pg_ctl from Debian's packages), listening on a Unix socket only, with a
// password login. PostgreSQL refuses to run as root, so under root (CI) the server runs as
// the account the package made ("postgres") through runuser. Stopped and removed when the
// value goes, and by an exit handler if a test ends the process first.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>


namespace kv::chain::testing {

class TempPostgres {
 public:
  static constexpr const char* kUser = "chainadmin";
  static constexpr const char* kPassword = "s3cret-for-tests";

  TempPostgres() {
    bin_ = findBinDir();
    if (bin_.empty()) return;
    char pattern[] = "/tmp/kvpg-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0755);
    const bool root = ::geteuid() == 0;
    if (root) {
      const passwd* pw = ::getpwnam("postgres");
      if (!pw) return;
      if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
      as_ = "runuser -u postgres -- ";
    }
    startWatchdog();
    writeOwned(dir_ + "/pw", std::string(kPassword) + "\n");
    if (run("initdb -D " + dir_ + "/data -U " + kUser + " --pwfile=" + dir_ +
            "/pw --auth-local=scram-sha-256 --auth-host=reject -E UTF8 --no-sync") != 0)
      return;
    if (!start()) return;
    // A password file the standard way, for the client (this process): 0600 or libpq ignores it.
    passFile_ = dir_ + "/pgpass";
    {
      std::ofstream f(passFile_);
      f << dir_ << ":5432:*:" << kUser << ":" << kPassword << "\n";
    }
    ::chmod(passFile_.c_str(), 0600);
    ::setenv("PGPASSFILE", passFile_.c_str(), 1);
    ok_ = run("psql -h " + dir_ + " -U " + std::string(kUser) +
              " -d postgres -q -c 'CREATE DATABASE chain' >/dev/null", /*asServer=*/false,
              /*withPassword=*/true) == 0;
  }
  ~TempPostgres() {
    stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    if (watchdog_ >= 0) ::close(watchdog_);  // the watchdog finds nothing left to do
  }
  TempPostgres(const TempPostgres&) = delete;
  TempPostgres& operator=(const TempPostgres&) = delete;

  bool ok() const { return ok_; }
  /// The connection string of the chain database (the password comes from the password file).
  std::string conninfo(const std::string& db = "chain") const {
    return "host=" + dir_ + " port=5432 user=" + kUser + " dbname=" + db;
  }
  bool start() {
    running_ = run("pg_ctl -D " + dir_ + "/data -l " + dir_ + "/log -w -s -o \"-k " + dir_ +
                   " -c listen_addresses='' -c fsync=off -c port=5432\" start") == 0;
    return running_;
  }
  void stop() {
    if (running_) run("pg_ctl -D " + dir_ + "/data -m immediate -w -s stop");
    running_ = false;
  }

 private:
  // A child that waits for this process to end, however it ends (a crash, a sanitizer's
  // abort), and then stops the server and removes its folder: no test leaves a server behind.
  void startWatchdog() {
    int fds[2];
    // Close-on-exec: the server a restart starts must not hold the pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[1]);
      char c;
      while (::read(fds[0], &c, 1) > 0) {
      }
      // A start still under way when the test died comes up a moment later: look a few times.
      const std::string ctl = as_ + bin_ + "/pg_ctl -D " + dir_ + "/data ";
      const std::string cmd = "for i in 1 2 3 4 5; do " + ctl + "status >/dev/null 2>&1 && " +
                              ctl + "-m immediate -w -s stop >/dev/null 2>&1; sleep 1; done; "
                              "rm -rf " + dir_;
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[0]);
    if (pid > 0) watchdog_ = fds[1];
    else ::close(fds[1]);
  }

  static std::string findBinDir() {
    for (const char* v : {"15", "16", "17", "14", "13"}) {
      const std::string d = std::string("/usr/lib/postgresql/") + v + "/bin";
      if (std::filesystem::exists(d + "/initdb")) return d;
    }
    return "";
  }
  void writeOwned(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    if (!as_.empty())
      if (const passwd* pw = ::getpwnam("postgres"))
        if (::chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
  }
  int run(const std::string& cmd, bool asServer = true, bool withPassword = false) const {
    const std::string full = (asServer ? as_ + bin_ + "/" : bin_ + "/") + cmd +
                             (withPassword ? "" : " >/dev/null 2>&1");
    (void)withPassword;
    return std::system(full.c_str());
  }

  std::string bin_, dir_, as_, passFile_;
  bool ok_ = false;
  bool running_ = false;
  int watchdog_ = -1;  // the write end of the watchdog's pipe
};

}  // namespace kv::chain::testing
