// Damaged files for every program: every data file a program opens on its main path (found
// from a clean run, through the preloaded counter of tests/kill_shim) is damaged five ways in
// turn: cut to no bytes, cut to one byte, cut one byte short of its last record, its bytes all
// 0xFF, and every MBF number of its layout 1e30. The program then runs the same keys again and must
//   - not crash (no signal, no sanitizer report),
//   - change no file outside its installation,
//   - when it stops through the error handler (a line in the error log), leave every data file
//     as it found it: a run that fails writes nothing.
#include <gtest/gtest.h>

#include <iostream>

#include "common/numbers.h"
#include "formats/layout.h"
#include "tests/kill_harness.h"

namespace kvtest {
namespace {

struct MainPath {
  std::string name;
  std::string program;
  std::function<void(Scenario&)> setUp;
  std::string keys;
  /// A file the path saves whole before a step that may fail on damaged data, with the reason
  /// it may stay saved when that step fails.
  std::set<std::string> savedBeforeAFailure = {};
};

struct Damage {
  const char* name;
  /// The damaged bytes of a file; `layout` is the file's (null for a file of no layout).
  std::function<std::string(const std::string& bytes, const kv::Layout* layout)> apply;
};

size_t recordLength(const kv::Layout* layout) {
  return layout ? static_cast<size_t>(layout->recordLength) : 0;
}

// Every MBF number of every whole record set to a value far beyond what the programs expect
// (averages of 1e30 dollars): the suite's overflow rule must catch what follows from it.
std::string hugeNumbers(const std::string& bytes, const kv::Layout* layout) {
  std::string out = bytes;
  const size_t len = recordLength(layout);
  if (len == 0) return out;
  for (size_t at = 0; at + len <= out.size(); at += len)
    for (const kv::FieldDef& f : layout->fields) {
      uint8_t mbf[8] = {};
      if (f.enc == kv::Enc::MbfSingle && f.width >= 4)
        kv::encodeMbfSingle(1e30f, mbf);
      else if (f.enc == kv::Enc::MbfDouble && f.width >= 8)
        kv::encodeMbfDouble(1e30, mbf);
      else
        continue;
      const size_t n = f.enc == kv::Enc::MbfSingle ? 4 : 8;
      std::copy(mbf, mbf + n, out.begin() + static_cast<std::ptrdiff_t>(at + f.offset));
    }
  return out;
}

const std::vector<Damage>& damages() {
  static const std::vector<Damage> all = {
      {"cut to no bytes", [](const std::string&, const kv::Layout*) { return std::string(); }},
      {"cut to one byte", [](const std::string& b, const kv::Layout*) { return b.substr(0, 1); }},
      {"one byte short of a record",
       [](const std::string& b, const kv::Layout* layout) {
         // The last whole record loses its last byte (a file shorter than a record: its last).
         const size_t len = recordLength(layout);
         const size_t whole = len > 0 && b.size() >= len ? b.size() - b.size() % len : b.size();
         return b.substr(0, whole > 0 ? whole - 1 : 0);
       }},
      {"filled with 0xFF",
       [](const std::string& b, const kv::Layout*) { return std::string(b.size(), '\xFF'); }},
      {"huge numbers", hugeNumbers},
  };
  return all;
}

// The environment of a run watched everywhere: every counted call of the log names its file.
std::map<std::string, std::string> watchedEverywhere(const Scenario& s) {
  std::map<std::string, std::string> env = killdetail::killEnv(s, 0);
  env["KV_KILL_WATCH"] = "/";
  return env;
}

/// The files under the installation that the clean run opened, as paths below its folder.
std::vector<std::string> filesOpened(const std::string& log, const fs::path& dir) {
  std::set<std::string> files;
  const std::string top = fs::canonical(dir).string() + "/";
  for (const std::string& l : Scenario::lines(log)) {
    if (!l.starts_with("- open " + top)) continue;
    const std::string rel = l.substr(7 + top.size());
    if (rel == "COMMON.BLK" || rel == "KVDELOG" || harnessFiles().count(rel) || isTemporary(rel))
      continue;
    if (fs::is_regular_file(dir / rel) && fs::file_size(dir / rel) > 0) files.insert(rel);
  }
  return {files.begin(), files.end()};
}

struct Figures {
  size_t files = 0, runs = 0, handled = 0;
  std::vector<std::string> faults;
};

Figures damageEveryFile(const MainPath& m, int parallel = 6) {
  Figures fig;
  std::vector<std::string> files;
  {
    KillCase c;
    c.setUp = m.setUp;
    c.steps = {m.keys};
    auto s = killdetail::prepared(c, 1);
    const int status = s->runPrepared(m.program, watchedEverywhere(*s));
    EXPECT_LT(status, 128) << m.name << ": the clean run ended by a signal";
    files = filesOpened(readFile(s->dir / "kill.log"), s->dir);
  }
  fig.files = files.size();
  struct Run {
    std::string file;
    const Damage* damage;
    std::unique_ptr<Scenario> s;
    FileState before;
    std::string log;
    pid_t pid = 0;
  };
  std::vector<std::pair<std::string, const Damage*>> todo;
  for (const std::string& f : files)
    for (const Damage& d : damages()) todo.emplace_back(f, &d);
  for (size_t first = 0; first < todo.size(); first += static_cast<size_t>(parallel)) {
    std::vector<Run> runs;
    for (size_t i = first; i < todo.size() && i < first + static_cast<size_t>(parallel); ++i) {
      KillCase c;
      c.setUp = m.setUp;
      c.steps = {m.keys};
      Run r{todo[i].first, todo[i].second, killdetail::prepared(c, 1), {}, {}, 0};
      const fs::path path = r.s->dir / r.file;
      const kv::Layout* layout = kv::layoutForFile(path.filename().string());
      writeFile(path, r.damage->apply(readFile(path), layout));
      r.before = installationState(r.s->dir);
      r.log = readFile(r.s->dir / "KVDELOG");
      r.pid = r.s->start(m.program, watchedEverywhere(*r.s));
      runs.push_back(std::move(r));
    }
    for (Run& r : runs) {
      const int status = r.s->finish(r.pid);
      ++fig.runs;
      const std::string where = r.file + " " + r.damage->name + ": ";
      const std::string err = r.s->stderrText();
      if (status >= 128 || err.find("Sanitizer") != std::string::npos ||
          err.find("runtime error") != std::string::npos) {
        fig.faults.push_back(where + "crashed (status " + std::to_string(status) + ")\n" +
                             err.substr(0, 2000));
        continue;
      }
      const std::string top = fs::canonical(r.s->dir).string() + "/";
      for (const std::string& l : Scenario::lines(readFile(r.s->dir / "kill.log"))) {
        if (l.starts_with("- ")) continue;
        const std::string path = l.substr(l.find(' ', l.find(' ') + 1) + 1);
        if (!path.starts_with(top) && !path.starts_with("/dev/"))
          fig.faults.push_back(where + "wrote outside the installation: " + l);
      }
      const bool failed = readFile(r.s->dir / "KVDELOG").size() > r.log.size();
      if (!failed) continue;
      ++fig.handled;
      const FileState after = installationState(r.s->dir);
      for (const auto& [p, bytes] : after) {
        if (p == "COMMON.BLK" || p == "KVDELOG" || m.savedBeforeAFailure.count(p)) continue;
        auto was = r.before.find(p);
        if (was == r.before.end() ? !bytes.empty() : was->second != bytes)
          fig.faults.push_back(where + "ended in the error handler but changed " + p);
      }
    }
  }
  return fig;
}

void expectSound(const MainPath& m) {
  const Figures f = damageEveryFile(m);
  EXPECT_GT(f.files, 0u) << m.name << ": the main path opened no data file";
  std::string faults;
  for (size_t i = 0; i < f.faults.size() && i < 15; ++i) faults += f.faults[i] + "\n";
  EXPECT_TRUE(f.faults.empty()) << m.name << ": " << f.faults.size() << " faults\n" << faults;
  std::cout << "damaged figures: " << m.name << ": " << f.files << " files, " << f.runs
            << " runs, " << f.handled << " through the error handler, " << f.faults.size()
            << " faults\n";
}

TEST(DamagedFiles, ProjectionUpdate) {
  expectSound({"KV0206 add new week", "KV0206", demo(), "<Up><Up><Enter><Enter><F1>"});
  expectSound({"KV0206 daily averages", "KV0206", demo(),
               "<Down><Down><Enter>D1H<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
               "150<Enter><F1><F1>Y"});
}

TEST(DamagedFiles, InventoryMaintenance) {
  expectSound({"KV0400 item update", "KV0400", demo(1), "Ubeef patty<Enter><F1>"});
  expectSound({"KV0400 categories", "KV0400", demo(2), "dairy<Enter>bread<Enter><F1>"});
}

TEST(DamagedFiles, LaborSetUp) {
  std::string enters;
  for (int i = 0; i < 20; ++i) enters += "<Enter>";
  expectSound({"KV0210 system definitions", "KV0210", demo(1), enters});
  expectSound({"KV0210 zero training", "KV0210", demo(4), "<Down><Enter>"});
}

TEST(DamagedFiles, LaborStandards) {
  expectSound({"KV0211 standards", "KV0211", demo(), ""});
}

TEST(DamagedFiles, OrderProjection) {
  expectSound({"KV0204 order", "KV0204", demo(), "PYA<Enter>24<Enter><Enter>*<Enter><Enter><Enter>"});
}

TEST(DamagedFiles, LaborProjection) {
  // The prep schedule's lines are saved to the fixed hours file before the day pages, which
  // read them; a page that then fails on a damaged file leaves the lines a good run writes too
  // (they are made from the prep files alone and replaced whole at every run).
  expectSound({"KV0205 labor projection", "KV0205", demo(), "<Enter><Enter>",
               {"data/KVDFIXED.001"}});
}

TEST(DamagedFiles, ManagementControl) {
  expectSound({"KV0213 control forms", "KV0213", demo(), "<Enter><Enter>"});
}

TEST(DamagedFiles, LedgerTransfer) {
  expectSound({"KV0260 extract", "KV0260", demo(1), "<Enter><Enter><Enter><Enter><Enter><Enter>"});
  auto extracted = [](Scenario& s) {
    withDemo(s);
    writeFile(s.data("Transfer.001"), extractedTransfer());
    s.common.MenuFunc = 1;
  };

  expectSound({"KV0261 posting", "KV0261", extracted, ""});
}

TEST(DamagedFiles, SalesImport) {
  expectSound({"KV0220 import of a day", "KV0220", withLatestExportDay, "<Enter><Esc><F1>"});
}

TEST(DamagedFiles, PayablesTransfer) {
  expectSound({"KV0262 transfer", "KV0262", demo(), "<Down><Down><Enter><F1>"});
}

TEST(DamagedFiles, StoreSetUp) {
  expectSound({"KV0230 menu item", "KV0230", demo(5), "<Down><Enter><F1><F1>"});
  expectSound({"KV0230 recipe", "KV0230", demo(6), "<Down><Enter><F1><F1>"});
  expectSound({"KV0230 prep task", "KV0230", demo(9), "<Down><Enter>C<Enter><Enter><Enter><Enter>3<Enter><F1><F1>"});
  expectSound({"KV0230 transfer map", "KV0230", demo(11), "<F1>YN"});
  expectSound({"KV0230 recipe book", "KV0230", demo(14), "<Down><Down><Enter><F1>"});
}

TEST(DamagedFiles, VendorInvoices) {
  expectSound({"KV0240 invoice with receiving and its delete", "KV0240", demo(),
               "<Enter>MDC990001<Enter><Enter><Enter><Enter><Enter>164.80<Enter><F1>"
               "R1<Enter>2<Enter><Enter><Enter>S<F1><Down><Enter><Enter>DY<F1><F1>"});
}

TEST(DamagedFiles, StockCount) {
  // One count typed and saved, the waste list, then the last count reopened.
  expectSound({"KV0410 count entry", "KV0410", demo(), "<Down><Enter><Enter><Enter>7<Enter><F1>Y<F1>"});
  expectSound({"KV0410 waste list", "KV0410", demo(), "<Down><Down><Enter><Down><Enter><F1><F1><F1>"});
  expectSound({"KV0410 reopen", "KV0410", demo(), "<Down><Down><Down><Down><Enter>Y<Enter><F1>"});
}

}  // namespace
}  // namespace kvtest
