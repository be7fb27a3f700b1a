// Two sessions on one installation: the first is inside a program the main menu started, the
// second main menu says who holds the installation and offers the printed reports only, and a
// program started alone is refused; neither writes anything.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/screen.h"
#include "common/session_lock.h"
#include "tests/scenario.h"

namespace {

using kvtest::blanks;
using kvtest::pad;
using kvtest::readFile;
using kvtest::Scenario;
using kvtest::writeFile;
namespace fs = std::filesystem;

std::string userName() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw != nullptr ? pw->pw_name : std::to_string(::geteuid());
}

std::map<std::string, std::string> filesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path());
  return files;
}

// A line of the notice window: the frame at columns 6 and 76, the text from column 7.
std::string noticeRow(const std::string& interior) {
  return blanks(5) + "║" + pad(interior, 69) + "║" + blanks(4);
}
std::string centredIn69(const std::string& text) {
  return blanks(static_cast<int>((69 - text.size()) / 2)) + text;
}

// The first session: its main menu starts the projection update, which is the session probe
// here (a program folder of links), and stays in it until the test lets it go.
class FirstSession {
 public:
  explicit FirstSession(Scenario& s) : s_(s) {
    fs::create_directories(s.dir / "prog");
    fs::create_symlink(fs::path(KV_BIN_DIR) / "KV0000", s.dir / "prog" / "KV0000");
    fs::create_symlink(fs::path(KV_BIN_DIR) / "kvsession_probe", s.dir / "prog" / "KV0206");
    s.common.ProgPath = (s.dir / "prog").string() + "/";
    // No terminal: the lock file says "none" wherever the test runs.
    s.inChild = [] {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
    };
    pid_ = ::fork();
    if (pid_ == 0) {
      const int status =
          s.run("KV0000", "<Enter><Down><Enter>",  // sales and labor: the projection update
                {{"KV_NEXT", ""},
                 {"KV_PROBE_READY", (s.dir / "ready").string()},
                 {"KV_PROBE_RELEASE", (s.dir / "release").string()}});
      ::_exit(status);
    }
  }
  ~FirstSession() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  /// The process number of the program inside the session, once it is there ("" when the
  /// session ended before).
  std::string waitInside() {
    for (int i = 0; i < 6000; ++i) {
      if (fs::exists(s_.dir / "ready")) {
        std::string pid = readFile(s_.dir / "ready");
        while (!pid.empty() && pid.back() == '\n') pid.pop_back();
        return pid;
      }
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        return "";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  /// Lets the program end; returns the session's exit status.
  int end() {
    writeFile(s_.dir / "release", "");
    if (pid_ > 0) ::waitpid(pid_, &status_, 0);
    pid_ = 0;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

 private:
  Scenario& s_;
  pid_t pid_ = 0;
  int status_ = 0;
};

// Points a scenario at the installation of another, with its common block and keys written
// now, so that the test can see that the run leaves them as they were.
void sameInstallation(Scenario& s, const Scenario& first, const std::string& keys) {
  s.common.DataPath = first.common.DataPath;
  s.common.AcctPath = first.common.AcctPath;
  s.common.save((s.dir / "COMMON.BLK").string());
  writeFile(s.dir / "keys.txt", keys);
}

TEST(TwoSessions, TheSecondSeesWhoHoldsTheInstallationAndWritesNothing) {
  Scenario first;
  writeFile(first.dir / "printer.prn", "WEEKLY LABOR REPORT\r\nPAGE 1\r\n\f");
  FirstSession session(first);
  const std::string pid = session.waitInside();
  ASSERT_NE(pid, "") << readFile(first.dir / "stderr.txt");
  // Written by the main menu when the session started; the program it started holds the lock
  // on in the same process.
  const std::string user = userName();
  EXPECT_EQ(readFile(first.data("KVDLOCK")), "terminal=none\r\nuser=" + user +
                                                 "\r\nsince=2026-12-22 10:00:00\r\nprocess=" +
                                                 pid + "\r\n");
  const auto dataBefore = filesUnder(first.dir / "data");

  // The second main menu: the notice (its colours seen where the keys run out), the printed
  // reports, then leave.
  Scenario second;
  second.clock = "2026-12-22 11:30:00";
  sameInstallation(second, first, "");
  ASSERT_EQ(second.runPrepared("KV0000"), 3) << second.stderrText();
  const struct {
    int row, col, attr;
  } colours[] = {{1, 1, 0x70},  {1, 79, 0x70}, {3, 1, 0x1F},  {3, 79, 0x1F}, {6, 6, 0x70},
                 {12, 76, 0x70}, {7, 7, 0x17}, {8, 20, 0x17}, {24, 1, 0x17}, {25, 1, 0x17}};
  for (const auto& c : colours)
    EXPECT_EQ(second.attr(c.row, c.col), c.attr) << c.row << "," << c.col;
  sameInstallation(second, first, "<Enter><Enter><Esc><Down><Enter>");
  const std::string commonBefore = readFile(second.dir / "COMMON.BLK");
  ASSERT_EQ(second.runPrepared("KV0000", {{"KV_PRINTER", (first.dir / "printer.prn").string()}}),
            0)
      << second.stderrText();

  ASSERT_LE(user.size(), 19u) << "the notice below is drawn for a user name of 19 at most";
  const std::string facts[] = {"Terminal  none", "User      " + user,
                               "Since     2026-12-22 10:00:00"};
  std::vector<std::string> expected(25, pad(""));
  expected[0] = pad(kv::titleBar("KVT Back Office  -  Printed Reports Only"));
  expected[2] = pad(kv::titleBar("In use: terminal none, user " + user +
                                 ", since 2026-12-22 10:00:00"));
  expected[5] = blanks(5) + "╔";
  for (int i = 0; i < 69; ++i) expected[5] += "═";
  expected[5] += "╗" + blanks(4);
  expected[17] = blanks(5) + "╚";
  for (int i = 0; i < 69; ++i) expected[17] += "═";
  expected[17] += "╝" + blanks(4);
  const std::string interior[] = {
      "",
      centredIn69("The back office is in use on this installation"),
      "",
      centredIn69(pad(facts[0], 29)),
      centredIn69(pad(facts[1], 29)),
      centredIn69(pad(facts[2], 29)),
      "",
      centredIn69("Until that session ends only the printed reports can be looked at"),
      "",
      centredIn69("Press any key to return to the menu"),
      ""};
  for (int r = 0; r < 11; ++r) expected[6 + r] = noticeRow(interior[r]);
  EXPECT_EQ(second.waitScreen(1), expected);  // the key line leaves row 24 under a notice

  // The menu offers the reports and the way out only; the reports are the spool's.
  const auto menu = second.waitScreen(2);
  ASSERT_EQ(menu.size(), 25u);
  EXPECT_EQ(menu[0], expected[0]);
  EXPECT_EQ(menu[2], expected[2]);
  auto rule = [](int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "═";
    return r;
  };
  EXPECT_EQ(menu[6], blanks(26) + "╔" + rule(9) + "In Use" + rule(9) + "╗" + blanks(28));
  EXPECT_EQ(menu[7], kvtest::framed(27, " View printed reports   "));
  EXPECT_EQ(menu[8], kvtest::framed(27, " Exit the back office   "));
  EXPECT_EQ(menu[9], blanks(26) + "╚" + rule(24) + "╝" + blanks(28));
  std::string keyLine = pad(kv::titleBar("\x18\x19 choose     [Enter] start     [F1] leave"));
  keyLine.replace(keyLine.find("\x18\x19"), 2, "↑↓");
  EXPECT_EQ(menu[23], keyLine);
  const auto viewer = second.waitScreen(3);
  ASSERT_EQ(viewer.size(), 25u);
  EXPECT_EQ(viewer[1], pad("WEEKLY LABOR REPORT"));
  EXPECT_EQ(viewer[2], pad("PAGE 1"));
  EXPECT_EQ(second.waitScreen(4), menu);  // back at the menu after Esc
  EXPECT_EQ(second.next(), "");

  // A program started alone: refused through the error handler before it opens a file.
  Scenario alone;
  sameInstallation(alone, first, "<Enter>");
  const std::string aloneCommon = readFile(alone.dir / "COMMON.BLK");
  ASSERT_EQ(alone.runPrepared("KV0206"), 0) << alone.stderrText();
  const auto refused = alone.waitScreen(1);
  ASSERT_EQ(refused.size(), 25u);
  const std::vector<std::string> lines = {
      "PROG. KV0206 ERROR # 70  LINE# 0  TIME 10:00:00 DATE 12-22-2026",
      "",
      "The back office is in use on this installation by another session:",
      "terminal none, user " + user + ", since 2026-12-22 10:00:00.",
      "Nothing has been changed. Start again when that session has ended.",
      "",
      "PRESS <ENTER> TO CONTINUE..."};
  for (size_t r = 0; r < 25; ++r)
    EXPECT_EQ(refused[r], pad(r < lines.size() ? lines[r] : "")) << "row " << r + 1;
  EXPECT_EQ(alone.next(), "KV0000");
  EXPECT_EQ(readFile(alone.dir / "KVDELOG"),
            "PROG KV0206    ERROR   70  LINE      0  DATE  12-22-2026  TIME  10:00:00\r\n");

  // Neither wrote a thing: the data folder, the lock file and each common block as they were.
  EXPECT_EQ(filesUnder(first.dir / "data"), dataBefore);
  EXPECT_EQ(readFile(second.dir / "COMMON.BLK"), commonBefore);
  EXPECT_EQ(readFile(alone.dir / "COMMON.BLK"), aloneCommon);

  // The first session goes on and ends; the installation is free again.
  EXPECT_EQ(session.end(), 0);
  kv::releaseSessionLock();
  EXPECT_EQ(kv::takeSessionLock({first.common.DataPath, "", "001"}).state,
            kv::SessionLockState::Taken);
  kv::releaseSessionLock();
}

// The accounting folder is the session's as much as the data folder: a program of another
// installation that posts into the same accounting package is refused while the session lasts.
TEST(TwoSessions, AnInstallationSharingTheAccountingFolderIsRefused) {
  Scenario first;
  FirstSession session(first);
  ASSERT_NE(session.waitInside(), "") << readFile(first.dir / "stderr.txt");
  EXPECT_TRUE(fs::exists(first.acct("KVDLOCK")));

  Scenario other;  // its own data folder, the first one's accounting folder
  other.common.AcctPath = first.common.AcctPath;
  const auto acctBefore = filesUnder(first.dir / "acct");
  ASSERT_EQ(other.run("KV0262", "<Enter>"), 0) << other.stderrText();
  EXPECT_EQ(other.next(), "KV0000");
  const auto refused = other.waitScreen(1);
  ASSERT_EQ(refused.size(), 25u);
  EXPECT_NE(refused[0].find("PROG. KV0262 ERROR # 70"), std::string::npos) << refused[0];
  EXPECT_EQ(filesUnder(first.dir / "acct"), acctBefore);

  EXPECT_EQ(session.end(), 0);
}

}  // namespace
