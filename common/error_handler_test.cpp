/*
 * Drives the error handler and the printer prompt with a fake terminal and checks what reaches the
 * screen, the log and the next program. For the handler, a small program throws inside runProgram,
 * and the error goes on to the log line, the message, the wait for Enter, the closing of files and
 * the hand-over to the menu. The printer prompt is called directly, so its hand-over surfaces as
 * an exception. Keys are queued before the call, since both wait for one that ends them, and the
 * screen image kept at each wait is checked afterwards.
 */
#include "common/error_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/fake_terminal_test_util.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::attachFakeTerminal;
using testing::FakeTerminal;
using testing::fullRow;
using testing::rowText;
using testing::ScopedCwd;
using testing::ScopedEnv;
using testing::TempDir;

ProgramInfo info(const std::string& name, bool abend = false) {
  ProgramInfo i;
  i.name = name;
  i.revision = "1.0:000";
  i.errorWord = abend ? ErrorWord::Abend : ErrorWord::Error;
  return i;
}

// The name field is 8 wide, so KV0400 gets two blanks of padding and a longer name is cut; 255 and
// 99999 fill their number fields completely.
TEST(ErrorLogLine, FieldsInTheirColumns) {
  struct Case {
    ProgramInfo info;
    int number, line;
    const char* date;
    const char* time;
    const char* want;
  } cases[] = {
      // Inventory maintenance writes ABEND.
      {info("KV0400", true), 53, 2000, "12-21-1989", "14:05:09",
       "PROG KV0400    ABEND   53  LINE   2000  DATE  12-21-1989  TIME  14:05:09"},
      // A long ProgName is cut to 8 characters in the log.
      {info("KV0211-Labor Standards (P)"), 6, 310, "01-02-2026", "08:00:00",
       "PROG KV0211-L  ERROR    6  LINE    310  DATE  01-02-2026  TIME  08:00:00"},
      {info("KV0262"), 255, 99999, "12-31-2083", "23:59:59",
       "PROG KV0262    ERROR  255  LINE  99999  DATE  12-31-2083  TIME  23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorLogLine(c.info, c.number, c.line, c.date, c.time), c.want) << c.info.name;
  }
}

// A plainly printed number brings a blank on either side and the text before LINE# brings its own,
// hence two blanks after 53 but one before it.
TEST(ErrorScreenLine, NumbersPrintedPlainlyAndNameInFull) {
  EXPECT_EQ(errorScreenLine(info("KV0400", true), 53, 2000, "12-21-1989", "14:05:09"),
            "PROG. KV0400 ABEND # 53  LINE# 2000  TIME 14:05:09 DATE 12-21-1989");
  EXPECT_EQ(errorScreenLine(info("KV0211-Labor Standards (P)"), 6, 310, "01-02-2026", "08:00:00"),
            "PROG. KV0211-Labor Standards (P) ERROR # 6  LINE# 310  TIME 08:00:00 DATE "
            "01-02-2026");
}

// A program that fails at one step, with a data file open at the time.
class FailingProgram : public Program {
 public:
  FailingProgram(int number, int line, std::string dataFile)
      : number_(number), line_(line), dataFile_(std::move(dataFile)) {}
  void run() override {
    // Opened before the throw and not closed here, so the closing is left to the handling of the
    // error.
    file.open(dataFile_, 16);
    throw RunError(number_, line_, "test failure");
  }
  RecordFile file;

 private:
  int number_, line_;
  std::string dataFile_;
};

// Runs a failing program through the frame in `dir`, as the main menu would start it.
struct FrameRun {
  explicit FrameRun(const TempDir& dir) : dir(dir) {
    CommonBlock block;
    block.MenuStarted = 2;
    block.KeyExit = keys::F1;
    // The frame gets this block through KV_COMMON, so it has to be on disk before run is called.
    block.save(dir.file("COMMON.BLK"));
  }
  int run(const ProgramInfo& programInfo, int number, int line, const std::string& clock,
          const std::function<void(FakeTerminal&)>& keys) {
    // The log name has no path, so the current directory decides where it is written; without this
    // the log would land wherever the tests were started.
    ScopedCwd cwd(dir.path());
    ScopedEnv common("KV_COMMON", dir.file("COMMON.BLK"));
    ScopedEnv next("KV_NEXT", dir.file("next.txt"));
    ScopedEnv clockEnv("KV_CLOCK", clock);
    FakeTerminal& t = attachFakeTerminal();
    terminal = &t;
    // Queued before the program starts, because the handler keeps asking for keys until Enter
    // comes and nothing can be typed during the call.
    keys(t);
    FailingProgram program(number, line, dir.file("DATA.DAT"));
    int status = runProgram(programInfo, program);
    // Read now, as program and its file are gone once run returns.
    fileLeftOpen = program.file.isOpen();
    return status;
  }
  std::string next() const { return dir.get("next.txt"); }

  const TempDir& dir;
  FakeTerminal* terminal = nullptr;
  // Starts as true, so a run that never got as far as the check cannot pass for one that closed
  // its file.
  bool fileLeftOpen = true;
};

TEST(HandleRunError, LogLineScreenEnterAndBackToTheMainMenu) {
  TempDir dir;
  FrameRun frame(dir);
  int status =
      frame.run(info("KV0400", true), 53, 2000, "1989-12-21 14:05:09", [](FakeTerminal& t) {
        t.key("x");  // other keys are passed over
        t.key(keys::F1);
        t.key(keys::Enter);
      });
  FakeTerminal& t = *frame.terminal;

  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.get("KVDELOG"),
            "PROG KV0400    ABEND   53  LINE   2000  DATE  12-21-1989  TIME  14:05:09\r\n");
  // One wait for each queued key. F1 is the exit key in the common block, yet it does not leave
  // this screen; only Enter does.
  ASSERT_EQ(t.waits.size(), 3u);
  const ScreenImage& shown = t.waits[0];
  EXPECT_EQ(rowText(shown, 1),
            fullRow("PROG. KV0400 ABEND # 53  LINE# 2000  TIME 14:05:09 DATE 12-21-1989"));
  EXPECT_EQ(rowText(shown, 2), fullRow(""));
  EXPECT_EQ(rowText(shown, 3), fullRow("PRESS <ENTER> TO CONTINUE..."));
  for (int r = 4; r <= 25; ++r) EXPECT_EQ(rowText(shown, r), fullRow("")) << r;
  EXPECT_EQ(t.count("bell"), 0);  // no beep for the ignored keys

  EXPECT_EQ(frame.next(), "KV0000\n");
  EXPECT_FALSE(frame.fileLeftOpen);
  ASSERT_TRUE(t.wasReleased);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(t.released, r), fullRow("")) << r;
}

TEST(HandleRunError, TwoErrorsGiveTwoLinesOldestFirst) {
  TempDir dir;
  FrameRun frame(dir);
  auto enter = [](FakeTerminal& t) { t.key(keys::Enter); };
  // Both runs use the same directory, so the second must append to the log of the first instead of
  // replacing it.
  frame.run(info("KV0205"), 57, 120, "2026-03-01 09:15:00", enter);
  frame.run(info("KV0211-Labor Standards (P)"), 61, 4010, "2026-03-01 09:16:30", enter);
  EXPECT_EQ(dir.get("KVDELOG"),
            "PROG KV0205    ERROR   57  LINE    120  DATE  03-01-2026  TIME  09:15:00\r\n"
            "PROG KV0211-L  ERROR   61  LINE   4010  DATE  03-01-2026  TIME  09:16:30\r\n");
}

TEST(HandleRunError, LongProgramNameRunsOnToTheNextRow) {
  TempDir dir;
  FrameRun frame(dir);
  frame.run(info("KV0211-Labor Standards (P)"), 61, 4010, "2026-03-01 09:16:30",
            [](FakeTerminal& t) { t.key(keys::Enter); });
  // 86 characters: the first 80 fill row 1 and end inside the date, at 03-0, and row 2 takes the
  // remaining 1-2026.
  const std::string line =
      "PROG. KV0211-Labor Standards (P) ERROR # 61  LINE# 4010  TIME 09:16:30 DATE 03-01-2026";
  const ScreenImage& shown = frame.terminal->waits.at(0);
  EXPECT_EQ(rowText(shown, 1), line.substr(0, 80));
  EXPECT_EQ(rowText(shown, 2), fullRow(line.substr(80)));
  EXPECT_EQ(rowText(shown, 3), fullRow(""));
  EXPECT_EQ(rowText(shown, 4), fullRow("PRESS <ENTER> TO CONTINUE..."));
}

TEST(HandleRunError, AnErrorLogThatCannotBeWrittenStillShowsTheError) {
  TempDir dir;
  // A directory of that name makes the append fail, and the handler must still go on to the
  // message and the hand-over.
  ASSERT_EQ(mkdir(dir.file("KVDELOG").c_str(), 0755), 0);  // the log cannot be opened
  FrameRun frame(dir);
  int status = frame.run(info("KV0206"), 53, 10, "2026-03-01 09:15:00",
                         [](FakeTerminal& t) { t.key(keys::Enter); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rowText(frame.terminal->waits.at(0), 1),
            fullRow("PROG. KV0206 ERROR # 53  LINE# 10  TIME 09:15:00 DATE 03-01-2026"));
  EXPECT_EQ(frame.next(), "KV0000\n");
}

// Three steps, the second of which overflows, then a division by zero.
class OverflowingProgram : public Program {
 public:
  void run() override {
    firstResult = ignoreOverflow([&] { done.push_back("first"); });
    secondResult = ignoreOverflow([&] {
      throw RunError(err::kOverflow, 120);
      done.push_back("never");
    });
    ignoreOverflow([&] { done.push_back("after the overflow"); });
    // ignoreOverflow passes this error on whatever the setting, so run ends here and the push
    // after it is not reached.
    ignoreOverflow([] { throw RunError(err::kDivisionByZero, 130); });
    done.push_back("after the division");
  }
  std::vector<std::string> done;
  // When the overflow is not ignored, the exception skips the assignment and secondResult keeps
  // its initial true; when it is ignored, false is assigned. The check against !overflowIsNotError
  // relies on both.
  bool firstResult = false, secondResult = true;
};

TEST(IgnoreOverflow, AnOverflowEndsOnlyItsStepInTheProgramThatAsksForIt) {
  struct Case {
    bool overflowIsNotError;
    std::vector<std::string> done;
    const char* log;
  } cases[] = {
      // The payables transfer goes on after the overflow; the division still reaches the frame.
      {true, {"first", "after the overflow"},
       "PROG KV0262    ERROR   11  LINE    130  DATE  03-01-2026  TIME  09:15:00\r\n"},
      // Any other program stops at the overflow like at any error.
      {false, {"first"},
       "PROG KV0262    ERROR    6  LINE    120  DATE  03-01-2026  TIME  09:15:00\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overflowIsNotError);
    // A fresh directory for each case, or the second log would still hold the first case's line.
    TempDir dir;
    CommonBlock block;
    block.MenuStarted = 2;
    block.KeyExit = keys::F1;
    block.save(dir.file("COMMON.BLK"));
    ScopedCwd cwd(dir.path());
    ScopedEnv common("KV_COMMON", dir.file("COMMON.BLK"));
    ScopedEnv next("KV_NEXT", dir.file("next.txt"));
    ScopedEnv clockEnv("KV_CLOCK", "2026-03-01 09:15:00");
    FakeTerminal& t = attachFakeTerminal();
    t.key(keys::Enter);
    ProgramInfo i = info("KV0262");
    i.overflowIsNotError = c.overflowIsNotError;
    OverflowingProgram program;
    EXPECT_EQ(runProgram(i, program), 0);
    EXPECT_EQ(program.done, c.done);
    EXPECT_TRUE(program.firstResult);
    EXPECT_EQ(program.secondResult, !c.overflowIsNotError);  // false: cut short
    EXPECT_EQ(dir.get("KVDELOG"), c.log);
  }
}

// The not-ready prompt on its own (the printer's tests drive it through real destinations).
class PrinterNotReadyPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    // common is global, so it is set up from scratch here and reset in TearDown; otherwise these
    // keys and colours would leak into other tests.
    common = CommonBlock();
    common.KeyExit = keys::F1;
    common.KeyHelp = keys::F2;
    common.ColorFg = 7;
    common.ColorBg = 1;
  }
  void TearDown() override { common = CommonBlock(); }
};

TEST_F(PrinterNotReadyPrompt, TextsHelpBeepsAndEnter) {
  FakeTerminal& t = attachFakeTerminal();
  screen().printAt(10, 1, "REPORT IN PROGRESS");
  screen().setAttr(0x70);  // the program was printing in reverse colours
  // Keys queued with key() are not seen by the prompt's first poll, which comes back empty; they
  // arrive one at each timed wait.
  t.key("x");
  t.key(keys::F2);
  t.key(keys::Enter);
  printerNotReady(err::kOutOfPaper);

  ASSERT_EQ(t.waits.size(), 3u);
  const ScreenImage& first = t.waits[0];
  EXPECT_EQ(rowText(first, 1), fullRow("* * * P R I N T E R   N O T   R E A D Y * * *"));
  EXPECT_EQ(rowText(first, 2), fullRow(""));
  EXPECT_EQ(rowText(first, 3), fullRow("PRESS <ENTER> WHEN READY OR [F1] TO EXIT THIS SECTION..."));
  EXPECT_EQ(rowText(first, 10), fullRow(""));  // the screen was cleared
  // Background 1 in the high four bits, foreground 7 in the low four.
  EXPECT_EQ(first.cells[0][0].attr, 0x17);     // in the normal colours
  // Taken while waiting for the third key, after the help key was handled; the prompt itself used
  // rows 1-3, so the help begins with the empty row 4.
  const ScreenImage& afterHelp = t.waits[2];
  EXPECT_EQ(rowText(afterHelp, 4), fullRow(""));
  EXPECT_EQ(rowText(afterHelp, 5), fullRow("PLEASE CONSULT YOUR OPERATORS MANUAL"));
  EXPECT_EQ(rowText(afterHelp, 6), fullRow("FOR HELP..."));
  // No key at first, then "x", then the help key: one beep each, and a timed wait after each.
  EXPECT_EQ(t.events, (std::vector<std::string>{"poll", "bell", "waitFor", "bell", "waitFor",
                                                "bell", "waitFor"}));
  // Enter clears the screen and gives the program its colours back.
  EXPECT_EQ(rowText(screen().image(), 1), fullRow(""));
  EXPECT_EQ(screen().attr(), 0x70);
}

TEST_F(PrinterNotReadyPrompt, TypedAheadEnterRetriesWithoutABeep) {
  FakeTerminal& t = attachFakeTerminal();
  t.keyTypedAhead(keys::Enter);
  printerNotReady(err::kDeviceTimeout);
  // The poll already yields Enter, so the loop returns before it gets to the bell or a timed wait.
  EXPECT_EQ(t.events, (std::vector<std::string>{"poll"}));
}

TEST_F(PrinterNotReadyPrompt, HelpKeyPressedOftenScrollsInsteadOfFailing) {
  FakeTerminal& t = attachFakeTerminal();
  // Three rows of prompt and 12 x 3 rows of help make 39 lines for 24 rows. The seventh help text
  // ends on row 24, and each later one scrolls the text up by three.
  for (int i = 0; i < 12; ++i) t.key(keys::F2);
  t.key(keys::Enter);
  printerNotReady(err::kDeviceFault);
  const ScreenImage& last = t.waits.back();
  EXPECT_EQ(rowText(last, 22), fullRow(""));
  EXPECT_EQ(rowText(last, 23), fullRow("PLEASE CONSULT YOUR OPERATORS MANUAL"));
  EXPECT_EQ(rowText(last, 24), fullRow("FOR HELP..."));
  EXPECT_EQ(rowText(last, 25), fullRow(""));
}

TEST_F(PrinterNotReadyPrompt, F1ClosesAllFilesAndGoesToTheMainMenu) {
  TempDir dir;
  FakeTerminal& t = attachFakeTerminal();
  RecordFile file;
  file.open(dir.file("KVD050"), 256);
  t.key(keys::F1);
  try {
    // No frame surrounds this call, so the hand-over arrives here as a ProgramEnd; a normal return
    // would tell the printer to retry.
    printerNotReady(err::kDeviceFault);
    ADD_FAILURE() << "F1 returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.target, "KV0000");
  }
  // The prompt was never given this file; closeAllFiles reaches it without being told.
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(rowText(screen().image(), 1), fullRow(""));
}

}  // namespace
}  // namespace kv
