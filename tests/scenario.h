// End-to-end scenarios: run a built program of the suite with the script backend on a fixture
// installation in a fresh directory, then read back its screen, attributes, sounds, printer
// output, hand-over target, common block and data files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/common_block.h"

namespace kvtest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// A fresh installation directory with data/ and acct/ folders and a common block that
/// looks as the main menu leaves it (MenuStarted 2, store 001, F1 and F2 keys, plain colours).
class Scenario {
 public:
  Scenario() {
    char tmpl[] = "/tmp/kvscenario.XXXXXX";
    dir = mkdtemp(tmpl);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "acct");
    common.MenuStarted = 2;
    common.KeyExit = std::string("\0;", 2);
    common.KeyHelp = std::string("\0<", 2);
    common.DataPath = (dir / "data").string() + "/";
    common.AcctPath = (dir / "acct").string() + "/";
    common.ProgPath = std::string(KV_BIN_DIR) + "/";
    common.ColorFg = 7;
    common.ColorBg = 1;
    common.ColorRevFg = 0;
    common.ColorRevBg = 7;
    common.StoreNo = "001";
    common.StoreName = "  001-MAIN ST";
    common.StoreRec = 1;
    common.OptionFlags = "     ";
  }
  ~Scenario() {
    if (!getenv("KV_KEEP_SCENARIO")) fs::remove_all(dir);
  }

  fs::path data(const std::string& name) const { return dir / "data" / name; }
  fs::path acct(const std::string& name) const { return dir / "acct" / name; }

  /// Runs build/bin/<program> with the key script; returns its exit status.
  int run(const std::string& program, const std::string& keys,
          const std::map<std::string, std::string>& extraEnv = {}) {
    common.save((dir / "COMMON.BLK").string());
    writeFile(dir / "keys.txt", keys);
    return runPrepared(program, extraEnv);
  }

  /// Runs the program on COMMON.BLK and keys.txt as they are in the directory (a test that
  /// prepares them byte by byte). The program's stderr goes to stderr.txt.
  int runPrepared(const std::string& program,
                  const std::map<std::string, std::string>& extraEnv = {}) {
    for (const char* f : {"screen.txt", "attr.txt", "screens.txt", "sounds.txt", "next.txt"})
      fs::remove(dir / f);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      FILE* err = freopen((dir / "stderr.txt").c_str(), "w", stderr);
      (void)err;
      unsetenv("KV_KEYS_DONE");
      unsetenv("KV_WAITS_DONE");
      setenv("KV_COMMON", (dir / "COMMON.BLK").c_str(), 1);
      setenv("KV_KEYS", (dir / "keys.txt").c_str(), 1);
      setenv("KV_SCREEN", (dir / "screen.txt").c_str(), 1);
      setenv("KV_ATTR", (dir / "attr.txt").c_str(), 1);
      setenv("KV_SCREENS", (dir / "screens.txt").c_str(), 1);
      setenv("KV_SOUNDS", (dir / "sounds.txt").c_str(), 1);
      setenv("KV_NEXT", (dir / "next.txt").c_str(), 1);
      setenv("KV_PRINTER", (dir / "printer.prn").c_str(), 1);
      setenv("KV_CLOCK", clock.c_str(), 1);
      for (const auto& [k, v] : extraEnv) {
        if (v.empty())
          unsetenv(k.c_str());
        else
          setenv(k.c_str(), v.c_str(), 1);
      }
      std::string path = std::string(KV_BIN_DIR) + "/" + program;
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    try {
      after.load((dir / "COMMON.BLK").string());
    } catch (const kv::CommonBlockError&) {
      after = kv::CommonBlock();  // a test that gave the program a corrupt block
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string stderrText() const { return readFile(dir / "stderr.txt"); }

  /// Screen lines (1-based rows) of the last key wait or exit.
  std::vector<std::string> screen() const { return lines(readFile(dir / "screen.txt")); }
  std::string row(int r) const {
    auto s = screen();
    return r >= 1 && r <= static_cast<int>(s.size()) ? s[r - 1] : "";
  }
  std::vector<std::string> attrs() const { return lines(readFile(dir / "attr.txt")); }
  /// Attribute byte of a cell (1-based).
  int attr(int r, int c) const {
    auto a = attrs();
    if (r < 1 || r > static_cast<int>(a.size())) return -1;
    return std::stoi(a[r - 1].substr(2 * (c - 1), 2), nullptr, 16);
  }
  std::string screens() const { return readFile(dir / "screens.txt"); }
  std::string sounds() const { return readFile(dir / "sounds.txt"); }
  std::string printer() const { return readFile(dir / "printer.prn"); }
  /// The program handed control to (as given), or "" when it ended without a hand-over.
  std::string next() const {
    std::string n = readFile(dir / "next.txt");
    while (!n.empty() && (n.back() == '\n' || n.back() == '\r')) n.pop_back();
    return n;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
  }

  fs::path dir;
  kv::CommonBlock common;  // written before each run
  kv::CommonBlock after;   // read back after each run
  std::string clock = "2026-12-22 10:00:00";
};

}  // namespace kvtest
