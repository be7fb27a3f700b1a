// End-to-end scenarios: run a built program of the suite with the script backend on a fixture
// installation in a fresh directory, then read back its screen, attributes, sounds, printer
// output, hand-over target, common block and data files.
//
// Whole screens are pinned with golden files: expectScreen(s.finalScreen(), "golden/NAME")
// compares the 25 rows (and their colours, for the final screen) with tests/golden/NAME.
// Run the tests with KV_UPDATE_GOLDENS=1 to write the goldens from what the programs show;
// the rewritten files are then reviewed in the diff like any other change.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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

/// `text` padded with blanks (or cut) to `width` characters: a screen row of 80 by default.
inline std::string pad(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}
inline std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}
/// A screen row holding a menu line: blanks to the frame's column, the frame, the interior
/// text, the frame again, blanks to column 80.
inline std::string framed(int frameCol, const std::string& interior) {
  const int rest = 80 - (frameCol - 1) - 2 - static_cast<int>(interior.size());
  return blanks(frameCol - 1) + "║" + interior + "║" + blanks(rest);
}

/// A screen as a test pins it: the 25 rows of text (UTF-8, as the screen files hold them) and,
/// when known, the 25 rows of attribute bytes in hexadecimal.
struct ScreenShot {
  std::vector<std::string> text;
  std::vector<std::string> attrs;
  ScreenShot(std::vector<std::string> t = {}, std::vector<std::string> a = {})
      : text(std::move(t)), attrs(std::move(a)) {}
};

/// Compares `shown` byte for byte with the golden file tests/<name> (a screen, the screens of
/// a run, a printed report). With KV_UPDATE_GOLDENS set the file is written instead.
inline void expectGolden(const std::string& shown, const std::string& name) {
  const fs::path golden = fs::path(KV_SOURCE_DIR) / "tests" / name;
  if (const char* update = getenv("KV_UPDATE_GOLDENS"); update && *update) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << shown;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: run the test with "
                                  << "KV_UPDATE_GOLDENS=1 to write it, then review it";
  std::ifstream in(golden, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(shown, expected.str()) << "the output differs from " << golden;
}

/// Compares `screen` with the golden file tests/<name> (for example "golden/kv0206_weeks"):
/// the text rows, then, when the shot has them, a line "=== attributes ===" and the attribute
/// rows.
inline void expectScreen(const ScreenShot& screen, const std::string& name) {
  std::string shown;
  for (const std::string& row : screen.text) shown += row + "\n";
  if (!screen.attrs.empty()) {
    shown += "=== attributes ===\n";
    for (const std::string& row : screen.attrs) shown += row + "\n";
  }
  expectGolden(shown, name);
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
    return finish(start(program, extraEnv));
  }

  /// Starts the program as runPrepared does without waiting for it (several runs at once, on
  /// several scenarios); finish(pid) waits for it and reads the common block back.
  pid_t start(const std::string& program,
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
      if (inChild) inChild();
      std::string path = std::string(KV_BIN_DIR) + "/" + program;
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  int finish(pid_t pid) {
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
  /// The screen at the end of the run, with its colours.
  ScreenShot finalScreen() const { return ScreenShot(screen(), attrs()); }
  std::string screens() const { return readFile(dir / "screens.txt"); }
  /// The screen at key wait n (from 1), 25 rows; empty when there was no such wait.
  std::vector<std::string> waitScreen(int n) const {
    const std::vector<std::string> all = lines(screens());
    const std::string head = "=== wait " + std::to_string(n) + " ===";
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == head) return {all.begin() + i + 1, all.begin() + std::min(all.size(), i + 26)};
    return {};
  }
  /// The first key wait after wait `after` whose screen shows `text` on row `row`; 0 when none.
  int firstWaitWith(int row, const std::string& text, int after = 0) const {
    for (int n = after + 1;; ++n) {
      const auto scr = waitScreen(n);
      if (scr.empty()) return 0;
      if (scr[static_cast<size_t>(row - 1)].find(text) != std::string::npos) return n;
    }
  }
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
  /// Run in the program's process just before it starts (a resource limit, a signal setting).
  std::function<void()> inChild;
};

/// A scenario over a fresh demo installation (kvdemo, on the scenario's clock): the
/// installation a manager first sees, so that reports and screens show every part filled in.
struct DemoScenario {
  Scenario s;
  DemoScenario() {
    const fs::path demo = s.dir / "demo";
    const std::string make =
        "KV_CLOCK='" + s.clock + "' " + KV_BIN_DIR + "/kvdemo " + demo.string() + " >/dev/null";
    EXPECT_EQ(std::system(make.c_str()), 0);
    s.common.load((demo / "COMMON.BLK").string());
  }
};

}  // namespace kvtest
