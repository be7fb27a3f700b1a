// The kvfile tool as a user runs it: load a file from CSV on standard input, show it back as a
// table and as CSV, and the exit statuses and messages of the refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/session_lock.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::TempDir;

// What one run of the tool left behind, status and both output streams, so a test can check each
// apart from the others.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

/// Runs kvfile with `args` (already quoted for the shell) in `dir`, `input` on standard input.
ToolRun kvfile(const TempDir& dir, const std::string& args, const std::string& input = "") {
  // Input and outputs are files named stdin, stdout and stderr in the test's own folder, written
  // anew on each run. A test file of one of these names would be overwritten.
  dir.put("stdin", input);
  // KV_BIN_DIR has to be a string literal, since it is joined to its neighbours at compile time.
  // `args` goes to the shell as it stands, so an argument with blanks needs its own quotes.
  const std::string command =
      "cd '" + dir.path() + "' && '" KV_BIN_DIR "/kvfile' " + args + " <stdin >stdout 2>stderr";
  const int rc = std::system(command.c_str());
  // A tool ended by a signal has no exit status. It comes back as -1, which none of the expected
  // statuses equals, so a crash cannot pass for a refusal.
  ToolRun run{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, dir.get("stdout"), dir.get("stderr")};
  return run;
}

/// A session of the back office in another process, started in `folder`, holding `inst` until
/// it is destroyed.
class OtherSession {
 public:
  OtherSession(const std::string& folder, const Installation& inst) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const bool taken = ::chdir(folder.c_str()) == 0 &&
                         takeSessionLock(inst).state == SessionLockState::Taken;
      (void)!::write(ready[1], taken ? "T" : "?", 1);
      ::pause();
      ::_exit(0);
    }
    char said = 0;
    holds_ = ::read(ready[0], &said, 1) == 1 && said == 'T';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~OtherSession() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

// One file goes through the whole circle: CSV to records, records to table and CSV, and that CSV
// back to the same bytes. The comma in the second name makes quoting matter in both directions.
TEST(KvfileToolTest, LoadThenShowAsTableAndCsv) {
  TempDir dir;
  const std::string csv =
      "rec,CategoryName\n"
      "1,MEAT\n"
      "2,\"DAIRY, EGGS\"\n";
  ToolRun load = kvfile(dir, "load kvd410", csv);
  EXPECT_EQ(load.status, 0) << load.err;
  // The count goes to standard error even on success, which keeps standard output for data. The
  // bytes checked next are two 30-byte records without separators: 4 + 26 blanks and 11 + 19
  // blanks.
  EXPECT_EQ(load.err, "kvfile: 2 records written to kvd410\n");
  EXPECT_EQ(dir.get("kvd410"),
            "MEAT" + std::string(26, ' ') + "DAIRY, EGGS" + std::string(19, ' '));

  ToolRun table = kvfile(dir, "show kvd410");
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out,
            "rec  CategoryName\n"
            "  1  MEAT\n"
            "  2  DAIRY, EGGS\n");
  EXPECT_EQ(table.err, "");

  // Unlike the table, the CSV keeps the padding, so each name comes back 30 characters long and in
  // quotes. The reload further down depends on that being accepted.
  ToolRun shown = kvfile(dir, "show kvd410 --csv");
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out,
            "rec,CategoryName\n"
            "1,\"MEAT                          \"\n"
            "2,\"DAIRY, EGGS                   \"\n");

  // The options may come before the file too.
  for (const char* args : {"show --csv kvd410", "show --layout category --csv kvd410",
                           "show --layout=category kvd410 --csv"}) {
    ToolRun before = kvfile(dir, args);
    EXPECT_EQ(before.status, 0) << args << ": " << before.err;
    EXPECT_EQ(before.out, shown.out) << args;
  }

  // What show --csv writes, load takes back unchanged; --append adds after the last record.
  ToolRun again = kvfile(dir, "load other --layout category --append", shown.out);
  // The file "other" does not exist yet, so --append starts at record 1 and the rec values 1 and 2
  // in the CSV agree with it. The name matches no layout, hence --layout.
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(dir.get("other"), dir.get("kvd410"));
}

// A load into a data folder while a session of the back office works on it would change files
// under that session: refused, nothing written. A folder no session ever used gets no lock file.
TEST(KvfileToolTest, NoLoadIntoAnInstallationInUse) {
  TempDir dir;
  const std::string csv = "rec,CategoryName\n1,MEAT\n";
  ASSERT_EQ(kvfile(dir, "load kvd410", csv).status, 0);
  EXPECT_FALSE(dir.has("KVDLOCK"));

  auto session =
      std::make_unique<OtherSession>(dir.path(), Installation{dir.path() + "/", "", "001"});
  ASSERT_TRUE(session->holds());
  const std::string before = dir.get("kvd410");
  const ToolRun refused = kvfile(dir, "load kvd410", "rec,CategoryName\n1,DAIRY\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("in use by another session (terminal "), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("; nothing written"), std::string::npos) << refused.err;
  EXPECT_EQ(dir.get("kvd410"), before);

  session.reset();
  EXPECT_EQ(kvfile(dir, "load kvd410", "rec,CategoryName\n1,DAIRY\n").status, 0);
}

// Messages are compared whole, so a change of wording in the tool or in layout_io has to be made
// here too. Mistakes in the command line itself also print the usage text; refusals about a file,
// layout or value do not.
TEST(KvfileToolTest, RefusalsExitWithStatusOneAndAMessage) {
  TempDir dir;
  const std::string usage =
      "usage: kvfile show FILE [--layout NAME] [--csv]\n"
      "       kvfile load FILE [--layout NAME] [--append] [--allow-empty] < CSV\n"
      "       kvfile layouts\n"
      "       kvfile fields NAME\n"
      "       kvfile reports SPOOL\n"
      "       kvfile pdf SPOOL OUT.pdf [--report N]\n\n";
  // 33 bytes are one whole 30-byte record and 3 bytes over, which serves both the refusals and the
  // partial-record warning at the end.
  dir.put("KVD410", std::string(30, 'A') + "xyz");
  const struct {
    std::string args;
    std::string input;
    std::string err;
  } cases[] = {
      {"show missing.dat", "",
       "kvfile: no layout for the file name missing.dat: give --layout NAME (kvfile layouts "
       "lists them)\n"},
      {"show KVD410 --layout nosuch", "",
       "kvfile: unknown layout nosuch (kvfile layouts lists them)\n"},
      {"show KVD410X --layout category", "", "kvfile: KVD410X: file not found\n"},
      {"load KVD410", "rec,CategoryName\n1,A\n2,B,C\n",
       "kvfile: line 3: 3 values, the header names 2 columns; nothing written\n"},
      {"fields nosuch", "", "kvfile: unknown layout nosuch (kvfile layouts lists them)\n"},
      {"show KVD410 other", "", "kvfile: unknown option other\n" + usage},
      {"show --csv", "", "kvfile: unknown command or missing file\n" + usage},
      {"load --append KVD410 --csv", "", "kvfile: unknown option --csv\n" + usage},
  };
  for (const auto& c : cases) {
    ToolRun run = kvfile(dir, c.args, c.input);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  EXPECT_EQ(dir.get("KVD410"), std::string(30, 'A') + "xyz");

  // The partial last record is left out of the show, with a warning.
  ToolRun show = kvfile(dir, "show KVD410");
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.out, "rec  CategoryName\n  1  " + std::string(30, 'A') + "\n");
  EXPECT_EQ(show.err, "kvfile: KVD410 ends in 3 bytes of a record after record 1: not shown\n");
}

TEST(KvfileToolTest, LayoutsAndFields) {
  TempDir dir;
  ToolRun layouts = kvfile(dir, "layouts");
  EXPECT_EQ(layouts.status, 0);
  // Columns are two or more blanks apart; their widths follow the longest layout name.
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    for (size_t i = 0; i < line.size();) {
      // A single blank stays inside a cell, so a description of several words is one cell. For
      // "name  base" the gap is found at 4, "name" is taken and the next cell starts at 6.
      size_t gap = line.find("  ", i);
      if (gap == std::string::npos) gap = line.size();
      out.push_back(line.substr(i, gap - i));
      i = line.find_first_not_of(' ', gap);
      if (i == std::string::npos) break;
    }
    return out;
  };
  EXPECT_EQ(cells(layouts.out.substr(0, layouts.out.find('\n'))),
            (std::vector<std::string>{"name", "base", "length", "description"}));
  // The line break before the name and the blank after it pin the search to the start of a row and
  // to the whole name, not to a mention in a description or a longer name.
  const size_t category = layouts.out.find("\ncategory ");
  ASSERT_NE(category, std::string::npos);
  const std::string line =
      layouts.out.substr(category + 1, layouts.out.find('\n', category + 1) - category - 1);
  EXPECT_EQ(cells(line), (std::vector<std::string>{"category", "KVD410", "30",
                                                   "Inventory category names, record 1-26 = A-Z"}));

  ToolRun fields = kvfile(dir, "fields labstd");
  EXPECT_EQ(fields.status, 0);
  EXPECT_EQ(fields.out,
            "name              offset  width  encoding\n"
            "EfficiencyOrKind  0       4      mbf-single\n"
            "StationSeconds    4       4      mbf-single\n"
            "LeastPeople       8       4      mbf-single\n");
}

TEST(KvfileToolTest, TextFilesAreNamedAndAFileOfTwoLayoutsSaysWhichShowsTheOthers) {
  TempDir dir;
  const struct {
    const char* file;
    const char* kind;
  } texts[] = {
      {"COMMON.BLK", "the common block: one Name=Value line a field"},
      {"KVDELOG", "the error log: one line a run-time error"},
      {"bterrors.dat", "the record manager's status texts: status,\"text\" lines"},
      {"KVDapacc.001", "the transfer account list: one ledger account a line"},
      {"data/kvdAPACC.002", "the transfer account list: one ledger account a line"},
      {"Transfer.001", "the general ledger transfer file: a section of account lines a day"},
      {"KVDHIST.001", "the labor history: one line a day"},
      {"laborsum.002", "the labor summary of the labor projection"},
      {"tables", "the labor tables as text"},
      {"prtset1", "the printer set-up codes sent before a report"},
      {"prtrset1", "the printer codes sent after a report"},
      {"print/PRINTER.PRN", "the printer spool: the printed reports as the printer gets them"},
  };
  // The paths with folders and changed case show that only the last part of a path is matched and
  // that case does not count, while the message repeats the path as it was given.
  for (const auto& t : texts) {
    ToolRun run = kvfile(dir, std::string("show ") + t.file);
    EXPECT_EQ(run.status, 1) << t.file;
    EXPECT_EQ(run.err, std::string("kvfile: ") + t.file + " is " + t.kind +
                           ". It is a text file, not a file of records: read it with a text viewer "
                           "(no layout applies)\n")
        << t.file;
    EXPECT_EQ(run.out, "") << t.file;
  }
  // A per-store base alone is no text file's name.
  EXPECT_EQ(kvfile(dir, "show KVDapacc.").err,
            "kvfile: no layout for the file name KVDapacc.: give --layout NAME (kvfile layouts "
            "lists them)\n");

  // The labor tables file: records 1, 2, 4 are labor tables, record 3 the system definitions.
  dir.put("KVDEMP.001", std::string(4 * 308, '\0'));
  // The note is due only when the tool picked the layout from the file name. With --layout given,
  // as in the second run, standard error stays empty.
  const std::string note =
      "kvfile: shown as layout labortable (Labor tables: records 1, 2, 4 = tables A, B, C; "
      "5..11 = day tables); the file also holds layout sysdefs (System definitions (record 3 of "
      "the labor tables file)): show those records with --layout sysdefs\n";
  ToolRun byName = kvfile(dir, "show KVDEMP.001 --csv");
  EXPECT_EQ(byName.status, 0);
  EXPECT_EQ(byName.err, note);
  ToolRun given = kvfile(dir, "show KVDEMP.001 --layout sysdefs");
  EXPECT_EQ(given.status, 0);
  EXPECT_EQ(given.err, "");
  EXPECT_EQ(given.out.substr(0, given.out.find("  ")), "rec");
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The printer spool as the manager sends it on: its reports listed with their titles and
// numbered as the viewer lists them (a printer reset alone is no report), the whole spool or
// one report drawn as a PDF.
TEST(KvfileToolTest, SpoolReportsListedAndDrawnAsPdf) {
  TempDir dir;
  dir.put("PRINTER.PRN", "OLD\r\n\fFIRST\r\n\f\x1b@SECOND\r\n\f");
  dir.put("PRINTER.IDX",
          "6 8 KV0261 001 2026-12-22 08:00:00 Ledger transfer review\r\n"
          "14 2 KV0205 001 2026-12-22 08:02:00\r\n"
          "16 9 KV0213 002 2026-12-22 08:05:00\r\n");
  ToolRun list = kvfile(dir, "reports PRINTER.PRN");
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "report  program  store  printed              bytes  title\n"
            "1       ?        ?      ?                    6\n"
            "2       KV0261   001    2026-12-22 08:00:00  8      Ledger transfer review\n"
            "3       KV0213   002    2026-12-22 08:05:00  9\n");

  ToolRun whole = kvfile(dir, "pdf PRINTER.PRN all.pdf");
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.err, "kvfile: 3 pages written to all.pdf\n");
  ToolRun one = kvfile(dir, "pdf PRINTER.PRN one.pdf --report 3");
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.err, "kvfile: 1 page written to one.pdf\n");
  EXPECT_EQ(dir.get("one.pdf").substr(0, 5), "%PDF-");

  struct Refusal {
    const char* args;
    const char* err;
  } refusals[] = {
      {"pdf PRINTER.PRN x.pdf --report 4", "kvfile: PRINTER.PRN holds 3 reports\n"},
      {"pdf PRINTER.PRN x.pdf --report -1",
       "kvfile: --report takes a report number (kvfile reports lists them)\n"},
      {"pdf NONE.PRN x.pdf", "kvfile: cannot read NONE.PRN\n"},
      {"pdf EMPTY x.pdf", "kvfile: nothing was printed; no PDF written\n"},
  };
  dir.put("EMPTY", "");
  for (const Refusal& r : refusals) {
    ToolRun run = kvfile(dir, r.args);
    EXPECT_EQ(run.status, 1) << r.args;
    EXPECT_EQ(run.err, r.err) << r.args;
  }
  EXPECT_FALSE(dir.has("x.pdf"));
}

// A session holds its lock in every folder of the installation: a load into the accounting or
// print folder is refused as one into the data folder is, while the session lasts.
TEST(KvfileToolTest, NoLoadIntoAnyFolderOfAnInstallationInUse) {
  TempDir dir;
  for (const char* folder : {"data", "acct", "print"}) {
    std::filesystem::create_directories(dir.file(folder));
    dir.put(std::string(folder) + "/kvd410", "");
  }
  // The session's print folder is the one under its current directory.
  auto session = std::make_unique<OtherSession>(
      dir.path(), Installation{dir.path() + "/data/", dir.path() + "/acct/", "001"});
  ASSERT_TRUE(session->holds());
  for (const char* folder : {"data", "acct", "print"}) {
    const std::string file = std::string(folder) + "/kvd410";
    EXPECT_TRUE(dir.has(std::string(folder) + "/KVDLOCK")) << folder;
    const ToolRun refused = kvfile(dir, "load " + file, "rec,CategoryName\n1,DAIRY\n");
    EXPECT_EQ(refused.status, 1) << folder;
    EXPECT_NE(refused.err.find("in use by another session"), std::string::npos) << refused.err;
    EXPECT_EQ(dir.get(file), "") << folder;
  }
  session.reset();
  for (const char* folder : {"data", "acct", "print"})
    EXPECT_EQ(kvfile(dir, "load " + std::string(folder) + "/kvd410", "rec,CategoryName\n1,DAIRY\n")
                  .status,
              0)
        << folder;
}

// A record-manager file that a program was killed in the middle of saving (its journal beside
// it, the file half-written): show settles it as a program's open does and shows the records
// as they were, instead of calling it "not a record-manager file".
TEST(KvfileToolTest, AFileLeftInTheMiddleOfASaveIsSettledBeforeItIsShown) {
  TempDir dir;
  std::string csv = "rec,account,description,department\n";
  for (int n = 1; n <= 3; ++n) csv += std::to_string(n) + ",10" + std::to_string(n) + ",CASH,01\n";
  const ToolRun loaded = kvfile(dir, "load gld010.001", csv);
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  const ToolRun shown = kvfile(dir, "show gld010.001 --csv");
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string saved = dir.get("gld010.001");

  // More records appended, killed before each write in turn until a kill leaves the journal.
  std::string more = "rec,account,description,department\n";
  for (int n = 1; n <= 300; ++n)
    more += std::to_string(n) + "," + std::to_string(100000 + n) + ",SALES,01\n";
  dir.put("more.csv", more);
  bool left = false;
  for (int at = 1; at < 200 && !left; ++at) {
    dir.put("gld010.001", saved);
    std::filesystem::remove(dir.file("gld010.001-journal"));
    std::filesystem::remove(dir.file("kill.count"));  // the counter of the writes starts again
    const std::string command = "cd '" + dir.path() + "' && LD_PRELOAD='" KV_KILL_SHIM
                                "' ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 "
                                "KV_KILL_WATCH='" + dir.path() + "' KV_KILL_COUNTER=kill.count "
                                "KV_KILL_AT=" + std::to_string(at) +
                                " '" KV_BIN_DIR "/kvfile' load gld010.001 --append <more.csv "
                                ">/dev/null 2>&1";
    (void)std::system(command.c_str());
    left = dir.has("gld010.001-journal") && dir.get("gld010.001-journal").size() > 0 &&
           dir.get("gld010.001") != saved;
  }
  ASSERT_TRUE(left) << "no kill left the file in the middle of its save";

  const ToolRun settled = kvfile(dir, "show gld010.001 --csv");
  EXPECT_EQ(settled.status, 0) << settled.err;
  EXPECT_EQ(settled.out, shown.out);
  EXPECT_FALSE(dir.has("gld010.001-journal"));
}

}  // namespace
}  // namespace kv
