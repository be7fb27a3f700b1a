// Kill at every write: a program's save runs once cleanly under a preloaded counter of the calls
// that change a file of the installation (tests/kill_shim), and then once for every n, killed
// with SIGKILL just before the n-th of them. After each kill every file must be as it was
// before the run or as a finished save left it, byte for byte; for a save whose files belong
// together, the installation as a whole must be one of those states too.
//
// "As the next run finds it": a save over several files left half-way is settled as the next
// open of a record file settles it, and a record-manager file is opened once, so that a journal
// left by the kill is played back, as any program's next open does.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/save_set.h"
#include "tests/scenario.h"
#include "tools/kvdemo/demo_installation.h"

namespace kvtest {

/// The files of an installation: path below the installation's folder -> bytes.
using FileState = std::map<std::string, std::string>;

/// What the scenario itself writes (keys, screens, printer, the counter of the kill runs), and
/// the session lock's files, which say who ran: no program data, so neither counted nor
/// compared.
inline const std::set<std::string>& harnessFiles() {
  static const std::set<std::string> names = {"keys.txt",  "screen.txt",  "attr.txt",
                                              "screens.txt", "sounds.txt", "next.txt",
                                              "stderr.txt",  "printer.prn", "printer.IDX",
                                              "kill.count", "kill.log", "data/KVDLOCK",
                                              "acct/KVDLOCK", "print/KVDLOCK"};
  return names;
}

/// A temporary file of the library's whole-file rewrites and record-manager creates, or a
/// record-manager journal: left over by a kill, it is not a data file (the next save or open
/// replaces or plays it back).
inline bool isTemporary(const std::string& name) {
  const std::string base = fs::path(name).filename().string();
  if (base.size() > 8 && base.ends_with("-journal")) return true;
  if (base.find(".kvbt-") != std::string::npos) return true;
  if (base.starts_with("kvsave.") || base.find(".kvsave.") != std::string::npos) return true;
  return base.starts_with(".") && base.find(".tmp") != std::string::npos;
}

/// Plays back the journal of every record-manager file that has one, as its next open would.
inline void recoverRecordManagerFiles(const fs::path& dir) {
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string p = e.path().string();
    if (!e.is_regular_file() || !p.ends_with("-journal") || isTemporary(p.substr(0, p.size() - 8)))
      continue;
    const std::string db = p.substr(0, p.size() - 8);
    if (!fs::exists(db)) continue;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
      sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
}

/// A record-manager file as its programs see it: the key description and the records, sorted
/// (the database's own page layout and row ids differ between two runs that stored the same).
inline std::string recordManagerContent(const std::string& path) {
  sqlite3* h = nullptr;
  std::string out = "record manager file\n";
  if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return out + "cannot be opened\n";
  }
  for (const char* sql : {"SELECT name, value FROM meta WHERE name <> 'seq' ORDER BY name",
                          "SELECT data, NULL FROM records ORDER BY data"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
      out += "unreadable\n";
      continue;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int col = 0; col < 2; ++col) {
        const void* b = sqlite3_column_blob(st, col);
        const int n = sqlite3_column_bytes(st, col);
        out += std::to_string(n) + ":" + std::string(static_cast<const char*>(b ? b : ""), n) + "\n";
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

/// The data files of the installation in `dir` as the next run finds them; temporaries go to
/// `leftovers` when given.
inline FileState installationState(const fs::path& dir,
                                   std::vector<std::string>* leftovers = nullptr) {
  // A save over several files that a kill left half-way is finished or undone by the next
  // open of a record file in its folder.
  for (const fs::path& folder : {dir, dir / "data", dir / "acct"})
    if (fs::is_directory(folder)) kv::recoverSaves(folder.string() + "/");
  recoverRecordManagerFiles(dir);
  FileState state;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), dir).string();
    if (harnessFiles().count(rel)) continue;
    if (isTemporary(rel)) {
      if (leftovers) leftovers->push_back(rel);
      continue;
    }
    // Each run has a folder of its own, named in the common block: compare it as "<dir>".
    std::string bytes = readFile(e.path());
    if (bytes.starts_with(std::string("SQLite format 3\0", 16)))
      bytes = recordManagerContent(e.path().string());
    for (const std::string& name : {dir.string(), fs::canonical(dir).string()})
      for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at))
        bytes.replace(at, name.size(), "<dir>");
    state[rel] = bytes;
  }
  return state;
}

/// Copies the demo installation into the scenario's folder, store 001's files and the shared
/// ones (the second store's files only make every run slower); it is made once per test process
/// for the scenario's clock.
inline fs::path& demoFixtureParent() {
  static fs::path parent;
  return parent;
}

inline void withDemo(Scenario& s) {
  static const fs::path made = [&] {
    char tmpl[] = "/tmp/kvdemo-fixture.XXXXXX";
    const fs::path parent = mkdtemp(tmpl);
    demoFixtureParent() = parent;
    std::atexit([] { fs::remove_all(demoFixtureParent()); });
    const char* old = getenv("KV_CLOCK");
    const std::string keep = old ? old : "";
    setenv("KV_CLOCK", s.clock.c_str(), 1);
    std::string why;
    const bool ok = kv::demo::makeDemoInstallation((parent / "demo").string(),
                                                   std::string(KV_BIN_DIR) + "/", &why);
    if (old)
      setenv("KV_CLOCK", keep.c_str(), 1);
    else
      unsetenv("KV_CLOCK");
    EXPECT_TRUE(ok) << why;
    return parent / "demo";
  }();
  for (const auto& e : fs::recursive_directory_iterator(made)) {
    const fs::path rel = fs::relative(e.path(), made);
    const std::string name = rel.filename().string();
    if (rel.begin()->string() == "print" || name == "COMMON.BLK" || name.ends_with(".002"))
      continue;  // the scenario has its own common block and printer
    if (e.is_directory())
      fs::create_directories(s.dir / rel);
    else
      fs::copy_file(e.path(), s.dir / rel, fs::copy_options::overwrite_existing);
  }
}

/// The demo installation with the main menu's function number for the program.
inline std::function<void(Scenario&)> demo(float menuFunc = 0) {
  return [menuFunc](Scenario& s) {
    withDemo(s);
    s.common.MenuFunc = menuFunc;
  };
}

/// The demo with only its latest day of point-of-sale exports, so that the sales import makes
/// one save (that day's files).
inline void withLatestExportDay(Scenario& s) {
  withDemo(s);
  // "..._MMDDYYYY.csv" as YYYYMMDD.
  auto dateOf = [](const std::string& name) {
    const std::string d = name.substr(name.size() - 12, 8);
    return d.substr(4) + d.substr(0, 4);
  };
  std::vector<fs::path> exports;
  std::string latest;
  for (const auto& e : fs::directory_iterator(s.dir / "pos" / "001")) {
    exports.push_back(e.path());
    latest = std::max(latest, dateOf(e.path().filename().string()));
  }
  for (const fs::path& p : exports)
    if (dateOf(p.filename().string()) != latest) fs::remove(p);
}

/// The transfer file the extract makes on the demo (made once): what the posting reads.
inline const std::string& extractedTransfer() {
  static const std::string bytes = [] {
    Scenario s;
    withDemo(s);
    s.common.MenuFunc = 1;
    EXPECT_EQ(s.run("KV0260", "<Enter><Enter><Enter><Enter><Enter><Enter>"), 0);
    return readFile(s.data("Transfer.001"));
  }();
  return bytes;
}

/// One save of a program: how its installation is made and the keys that drive it. The keys are
/// given in steps, each ending where the program has finished writing one save: the state a run
/// of the steps up to there leaves is a state a kill may leave too.
struct KillCase {
  std::string name;
  std::string program;
  std::function<void(Scenario&)> setUp;
  std::vector<std::string> steps;
  /// The files of one step change together: after a kill the installation as a whole (but for
  /// the common block, which the hand-over saves on its own) is as it was or as a step left it.
  bool together = false;
  /// Keys of a run that follows every kill (and every clean step, for the states to compare
  /// with): for a program whose next run finishes or undoes what a kill left (the payables
  /// posting's journal). Empty: the installation is compared as the kill left it.
  std::optional<std::string> recovery;
};

struct KillReport {
  long writes = 0;  // counted calls of the clean run
  long kills = 0;
  std::vector<std::string> faults;
  long leftovers = 0;  // runs that left a temporary behind
  std::string log;     // the clean run's calls, one a line
};

namespace killdetail {

inline std::map<std::string, std::string> killEnv(const Scenario& s, long at) {
  const fs::path dir = fs::canonical(s.dir);
  std::string ignore;
  for (const std::string& f : harnessFiles()) ignore += (ignore.empty() ? "" : ":") + (dir / f).string();
  const char* asan = getenv("ASAN_OPTIONS");
  return {{"LD_PRELOAD", KV_KILL_SHIM},
          // The counter comes before the sanitizer runtime in the library order on purpose. The
          // leak check is the programs' own tests' business: it would only slow the many runs.
          {"ASAN_OPTIONS",
           std::string(asan ? asan : "") + ":verify_asan_link_order=0:detect_leaks=0"},
          {"KV_KILL_WATCH", dir.string()},
          {"KV_KILL_IGNORE", ignore},
          {"KV_KILL_COUNTER", (dir / "kill.count").string()},
          {"KV_KILL_LOG", (dir / "kill.log").string()},
          {"KV_KILL_AT", std::to_string(at)}};
}

inline std::unique_ptr<Scenario> prepared(const KillCase& c, size_t steps) {
  auto s = std::make_unique<Scenario>();
  if (c.setUp) c.setUp(*s);
  std::string keys;
  for (size_t i = 0; i < steps && i < c.steps.size(); ++i) keys += c.steps[i];
  s->common.save((s->dir / "COMMON.BLK").string());
  writeFile(s->dir / "keys.txt", keys);
  return s;
}

/// The run that follows a kill or a clean step, when the case has one.
inline void recover(const KillCase& c, Scenario& s) {
  if (!c.recovery) return;
  writeFile(s.dir / "keys.txt", *c.recovery);
  const char* asan = getenv("ASAN_OPTIONS");
  const int status =
      s.runPrepared(c.program, {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
  EXPECT_LT(status, 128) << c.name << ": the run after the kill ended by a signal";
}

inline std::string describe(const std::optional<std::string>& v) {
  return v ? std::to_string(v->size()) + " bytes" : "absent";
}

inline std::optional<std::string> fileIn(const FileState& s, const std::string& path) {
  auto it = s.find(path);
  if (it == s.end()) return std::nullopt;
  return it->second;
}

inline std::string logLine(const std::string& log, long n) {
  for (const std::string& l : Scenario::lines(log))
    if (l.starts_with(std::to_string(n) + " ")) return l;
  return std::to_string(n) + " ?";
}

}  // namespace killdetail

/// Runs the case cleanly, step by step, then once killed before each counted call; `parallel`
/// runs at a time.
inline KillReport killAtEveryWrite(const KillCase& c, int parallel = 6) {
  using namespace killdetail;
  KillReport report;
  std::vector<FileState> states;  // before the run, then after each step
  {
    auto s = prepared(c, 0);
    recover(c, *s);
    states.push_back(installationState(s->dir));
  }
  for (size_t i = 1; i <= c.steps.size(); ++i) {
    auto s = prepared(c, i);
    const int status = s->runPrepared(c.program, killEnv(*s, 0));
    if (status >= 128) report.faults.push_back("the clean run of step " + std::to_string(i) +
                                               " ended by signal " + std::to_string(status - 128));
    if (i == c.steps.size()) {
      report.log = readFile(s->dir / "kill.log");
      report.writes = std::atol(readFile(s->dir / "kill.count").c_str());
    }
    recover(c, *s);
    states.push_back(installationState(s->dir));
  }
  for (long first = 1; first <= report.writes; first += parallel) {
    std::vector<std::pair<long, std::unique_ptr<Scenario>>> runs;
    std::vector<pid_t> pids;
    for (long n = first; n < first + parallel && n <= report.writes; ++n) {
      runs.emplace_back(n, prepared(c, c.steps.size()));
      pids.push_back(runs.back().second->start(c.program, killEnv(*runs.back().second, n)));
    }
    for (size_t r = 0; r < runs.size(); ++r) {
      const long n = runs[r].first;
      Scenario& s = *runs[r].second;
      const int status = s.finish(pids[r]);
      ++report.kills;
      const std::string where = "killed before " + logLine(report.log, n) + ": ";
      if (status != 128 + SIGKILL) {
        report.faults.push_back(where + "the run was not killed (status " + std::to_string(status) +
                                ")");
        continue;
      }
      recover(c, s);
      std::vector<std::string> leftovers;
      const FileState after = installationState(s.dir, &leftovers);
      if (!leftovers.empty()) ++report.leftovers;
      std::set<std::string> paths;
      for (const FileState& st : states)
        for (const auto& [p, _] : st) paths.insert(p);
      for (const auto& [p, _] : after) paths.insert(p);
      for (const std::string& p : paths) {
        const auto now = fileIn(after, p);
        bool known = false;
        for (const FileState& st : states) known = known || fileIn(st, p) == now;
        if (!known)
          report.faults.push_back(where + p + " is neither as it was nor as a save left it (" +
                                  describe(now) + "; before " + describe(fileIn(states[0], p)) +
                                  ", after " + describe(fileIn(states.back(), p)) + ")");
      }
      bool whole = false;
      auto withoutCommon = [](FileState st) {
        st.erase("COMMON.BLK");
        return st;
      };
      for (const FileState& st : states) whole = whole || withoutCommon(st) == withoutCommon(after);
      if (!whole && c.together) {
        std::string mixed;
        for (const std::string& p : paths)
          if (fileIn(after, p) != fileIn(states[0], p)) mixed += " " + p;
        report.faults.push_back(where + "the installation is neither as it was nor as a save left "
                                "it; changed:" + mixed);
      }
    }
  }
  return report;
}

}  // namespace kvtest
