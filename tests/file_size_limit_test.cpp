// A disk that fills up, made with a file-size limit on the program: a write past the limit is
// the suite's disk-full error 61 through the error handler (not the end of the program by a
// signal); an error log that cannot take its line says so on the screen; and a hand-over that
// cannot save the common block brings the main menu back with the reason instead of dropping
// the user out of the suite.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "tests/kill_harness.h"

namespace kvtest {
namespace {

constexpr rlim_t kLimit = 8192;

// The demo installation at the inventory reset, which writes the whole item file (more than
// the limit); the error log and the common block already past the limit.
void fullDisk(Scenario& s) {
  withDemo(s);
  s.common.MenuFunc = 4;
  ASSERT_GT(fs::file_size(s.data("KVDINVT.001")), kLimit);
  writeFile(s.dir / "KVDELOG", std::string(kLimit + 100, 'x'));
  s.inChild = [] {
    const rlimit size{kLimit, kLimit};
    setrlimit(RLIMIT_FSIZE, &size);
    signal(SIGXFSZ, SIG_DFL);
  };
}

// Runs the reset with `keys`; the common block gets a field of the outside programs (kept as
// it stands) that makes it longer than the limit.
int runReset(Scenario& s, const std::string& keys, const std::map<std::string, std::string>& env) {
  s.common.save((s.dir / "COMMON.BLK").string());
  std::string block = readFile(s.dir / "COMMON.BLK");
  const std::string end = block.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  writeFile(s.dir / "COMMON.BLK", block + "OutsideNotes=" + std::string(kLimit, 'n') + end);
  writeFile(s.dir / "keys.txt", keys);
  return s.runPrepared("KV0400", env);
}

TEST(DiskFull, AWritePastTheLimitIsError61AndTheMainMenuComesBackWithTheReason) {
  const std::string reset = "<Down><Enter>";
  {
    Scenario s;
    fullDisk(s);
    const std::string items = readFile(s.data("KVDINVT.001"));
    ASSERT_EQ(runReset(s, reset, {}), 3) << s.stderrText();  // at the error screen's Enter
    const std::vector<std::string> shown = s.screen();
    EXPECT_NE(shown[0].find("ABEND # 61"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[2],
              pad("This error could not be written to the error log KVDELOG (error 61): note it "
                  "down."));
    EXPECT_EQ(readFile(s.data("KVDINVT.001")), items);
    EXPECT_EQ(fs::file_size(s.dir / "KVDELOG"), kLimit + 100);
  }
  {
    // Enter on the error screen: the hand-over to the main menu cannot save the common block,
    // and the main menu comes back all the same, saying why.
    Scenario s;
    fullDisk(s);
    ASSERT_EQ(runReset(s, reset + "<Enter>", {{"KV_NEXT", ""}, {"KV_SCREENS", ""}}), 3)
        << s.stderrText();
    EXPECT_EQ(s.stderrText(), "");
    EXPECT_NE(s.row(1).find("Main Menu"), std::string::npos) << s.row(1);
    EXPECT_NE(s.row(22).find("DISK FULL (error 61): the hand-over could not save the common block"),
              std::string::npos)
        << s.row(22);
  }
}

}  // namespace
}  // namespace kvtest
