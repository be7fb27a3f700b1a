// Key to repainted screen on a real terminal: the programs run on the tty backend in a tmux
// session of 80 x 25, driven through one tmux control-mode client (no process started per
// key). For each key the time runs from "send-keys" to the first "capture-pane" that differs
// from the pane before the key; the pane is let settle before the next key. `cat` is measured
// the same way (the terminal's own echo of a typed letter): the floor that tmux and the
// pseudo-terminal set. Counters: p50_ms, p99_ms, max_ms over every key of every iteration.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "tests/latency_stats.h"
#include "tools/kvdemo/demo_installation.h"
#include "tools/kvdemo/max_installation.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One tmux server of its own (its own socket) with one session running `command`, and a
// control-mode client attached to it through pipes.
class TmuxSession {
 public:
  TmuxSession(const std::string& socket, const std::string& command) : socket_(socket) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {"tmux", "-L", socket, "-f", "/dev/null", "-C",
                                     "new-session", "-s", "kvlat", "-x", "80", "-y", "25",
                                     command};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, "tmux", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toTmux_ = in[1];
    fromTmux_ = out[0];
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    ok_ = run("refresh-client -C 80x25").has_value();
  }
  ~TmuxSession() {
    // The server ends with its session; the client follows (or is ended after two seconds).
    const std::string kill = "kill-server\n";
    if (toTmux_ >= 0 && ::write(toTmux_, kill.data(), kill.size()) < 0) {
    }
    if (toTmux_ >= 0) ::close(toTmux_);
    if (fromTmux_ >= 0) ::close(fromTmux_);
    if (pid_ <= 0) return;
    const auto start = Clock::now();
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (msSince(start) > 2000) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      ::usleep(10000);
    }
  }
  bool ok() const { return ok_; }

  /// The lines of the answer to one command; nothing when tmux said no or went away.
  std::optional<std::vector<std::string>> run(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(toTmux_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      return std::nullopt;
    bool inBlock = false;
    std::vector<std::string> lines;
    for (;;) {
      std::string l;
      if (!readLine(l)) return std::nullopt;
      if (!inBlock) {
        inBlock = l.rfind("%begin", 0) == 0;  // anything else is a notification
        continue;
      }
      if (l.rfind("%end", 0) == 0) return lines;
      if (l.rfind("%error", 0) == 0) return std::nullopt;
      lines.push_back(l);
    }
  }

  std::string pane() {
    auto lines = run("capture-pane -p -t kvlat");
    std::string text;
    if (lines)
      for (auto& l : *lines) text += l + "\n";
    return text;
  }

  /// Waits until the pane stays the same for `quiet` ms (at most `limit` ms); returns it.
  std::string settle(double quiet = 150, double limit = 5000) {
    const auto start = Clock::now();
    std::string last = pane();
    auto since = Clock::now();
    while (msSince(start) < limit) {
      ::usleep(5000);
      std::string now = pane();
      if (now != last) {
        last = now;
        since = Clock::now();
      } else if (msSince(since) >= quiet) {
        break;
      }
    }
    return last;
  }

  /// Milliseconds from sending `key` to the first pane unlike `before`; nothing when the pane
  /// did not change within a second.
  std::optional<double> keyToChange(const std::string& key, const std::string& before) {
    const auto start = Clock::now();
    if (!run("send-keys -t kvlat " + key)) return std::nullopt;
    while (msSince(start) < 1000)
      if (pane() != before) return msSince(start);
    return std::nullopt;
  }

 private:
  bool readLine(std::string& line) {
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      pollfd p{fromTmux_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return false;
      char buf[65536];
      const ssize_t n = ::read(fromTmux_, buf, sizeof buf);
      if (n <= 0) return false;
      buffer_.append(buf, static_cast<size_t>(n));
    }
  }

  std::string socket_;
  pid_t pid_ = -1;
  int toTmux_ = -1, fromTmux_ = -1;
  std::string buffer_;
  bool ok_ = false;
};

bool tmuxInstalled() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

// Times every key of `keys` (tmux key names) in a session running `command`, once the first
// screen stands; `startKeys` are sent untimed first.
void timeKeys(benchmark::State& state, const std::string& command,
              const std::vector<std::string>& startKeys, const std::vector<std::string>& keys) {
  if (!tmuxInstalled()) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  kvbench::Latencies perKey;
  int missed = 0;
  for (auto _ : state) {
    TmuxSession tmux("kvbench-latency-" + std::to_string(::getpid()), command);
    if (!tmux.ok()) {
      state.SkipWithError("tmux did not start in control mode");
      return;
    }
    std::string screen = tmux.settle(300);
    for (const auto& k : startKeys) {
      tmux.run("send-keys -t kvlat " + k);
      screen = tmux.settle();
    }
    for (const auto& k : keys) {
      const auto ms = tmux.keyToChange(k, screen);
      if (ms)
        perKey.add(*ms);
      else
        ++missed;
      screen = tmux.settle(30);
    }
  }
  perKey.report(state);
  state.counters["unchanged"] = missed;
}

std::vector<std::string> repeated(const std::string& key, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), key);
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The largest installation (kvdemo --max, store 001 with 999 items); the command that starts `program` on it
// in the tty backend with the block the main menu hands it (function `function`).
class TtyStore {
 public:
  TtyStore() {
    char templ[] = "/tmp/kvbench-tty-XXXXXX";
    if (::mkdtemp(templ) == nullptr) std::abort();
    root_ = templ;
    dir_ = root_ / "demo";
    std::string why;
    ok_ = kv::demo::makeMaxInstallation(dir_.string(), KV_BIN_DIR, kv::demo::MaxSize{4}, &why);
    if (ok_) block_.load((dir_ / "COMMON.BLK").string());
  }
  ~TtyStore() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }

  std::string command(const std::string& program, float function) {
    kv::CommonBlock b = block_;
    if (function > 0) {
      b.MenuStarted = 2;
      b.MenuFunc = function;
    }
    const fs::path blk = root_ / (program + ".BLK");
    b.save(blk.string());
    return "cd '" + dir_.string() + "' && exec env -u KV_KEYS KV_COMMON='" + blk.string() +
           "' KV_PRINTER='" + (dir_ / "printer.prn").string() + "' KV_NEXT='" +
           (root_ / "next.txt").string() + "' '" + KV_BIN_DIR + "/" + program + "'";
  }

 private:
  fs::path root_, dir_;
  bool ok_ = false;
  kv::CommonBlock block_;
};

void BM_TmuxKeyToScreen_CatEcho(benchmark::State& state) {
  std::vector<std::string> letters;
  for (int i = 0; i < 60; ++i) letters.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  timeKeys(state, "exec cat", {}, letters);
}
BENCHMARK(BM_TmuxKeyToScreen_CatEcho)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_TmuxKeyToScreen_MainMenu(benchmark::State& state) {
  TtyStore store;
  if (!store.ok()) {
    state.SkipWithError("the largest installation could not be made");
    return;
  }
  timeKeys(state, store.command("KV0000", 0), {}, repeated("Down", 30) + repeated("Up", 30));
}
BENCHMARK(BM_TmuxKeyToScreen_MainMenu)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_TmuxKeyToScreen_ItemList999(benchmark::State& state) {
  TtyStore store;
  if (!store.ok()) {
    state.SkipWithError("the largest installation could not be made");
    return;
  }
  timeKeys(state, store.command("KV0400", 1), {"S"},
           repeated("Down", 30) + repeated("PageDown", 20) + repeated("Up", 10));
}
BENCHMARK(BM_TmuxKeyToScreen_ItemList999)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
