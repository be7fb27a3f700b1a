/*
 * Exercises the program frame from the first start-up step to the hand-over, without starting a
 * second program. A test sets fields in `block`, and run() saves that block to a file, attaches a
 * fake terminal and calls runProgram. Because KV_NEXT is set, a hand-over ends as a name in
 * next.txt and status 0 instead of an exec. The test then compares that name, the block read back
 * into `after` and the screen image given back at release.
 */
#include "common/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "common/common_block.h"
#include "common/fake_terminal_test_util.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::attachFakeTerminal;
using testing::FakeTerminal;
using testing::rowText;
using testing::ScopedCwd;
using testing::ScopedEnv;
using testing::TempDir;

// A program whose own start is a function of the test.
class TestProgram : public Program {
 public:
  explicit TestProgram(std::function<void()> body) : body_(std::move(body)) {}
  void run() override {
    // Set before the body is called, since a body that hands over leaves by an exception and would
    // skip anything after it.
    ran = true;
    // A test that passes {} gives an empty function, and calling one would throw
    // std::bad_function_call.
    if (body_) body_();
  }
  bool ran = false;

 private:
  std::function<void()> body_;
};

// Runs a program through the frame in a directory of its own, with the common block as the
// main menu leaves it (MenuStarted 2) unless the test changes `block`.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    ::mkdir(dir.file("bin").c_str(), 0777);
    ::mkdir(dir.file("data").c_str(), 0777);
    // startUp() goes on to run() only when this is exactly 2.
    block.MenuStarted = 2;
    block.KeyExit = keys::F1;
    block.ProgPath = dir.file("bin") + "/";
    block.DataPath = dir.file("data") + "/";
    block.StoreNo = "001";
  }
  // runProgram loads the test's block into the global `common`, so the copy taken at construction
  // is put back for the tests that follow.
  ~FrameTest() override { common = saved; }

  int run(const ProgramInfo& info, TestProgram& program) {
    block.save(dir.file("COMMON.BLK"));
    ScopedCwd cwd(dir.path());
    ScopedEnv commonEnv("KV_COMMON", dir.file("COMMON.BLK"));
    ScopedEnv next("KV_NEXT", dir.file("next.txt"));
    ScopedEnv clock("KV_CLOCK", "2026-12-22 10:00:00");
    terminal = &attachFakeTerminal();
    // Queued before the start because runProgram returns only once the program has ended.
    for (const std::string& k : keys) terminal->key(k);
    const int status = runProgram(info, program);
    after.load(dir.file("COMMON.BLK"));
    return status;
  }
  // A hand-over truncates the file, so this is the latest target. With no file it gives "".
  std::string next() const { return dir.get("next.txt"); }

  static ProgramInfo info(const std::string& name) {
    ProgramInfo i;
    i.name = name;
    i.revision = "9.9:009";
    return i;
  }

  TempDir dir;
  CommonBlock block, after;
  // Shares its name with the scope of the key constants. keys::F1 still compiles in here because
  // the lookup before :: passes over variables.
  std::vector<std::string> keys;
  FakeTerminal* terminal = nullptr;
  CommonBlock saved = common;
};

TEST_F(FrameTest, StartUpStoresTheRevisionRunsTheProgramAndExitsToTheMainMenu) {
  TestProgram p([] { EXPECT_EQ(common.ProgRev, "9.9:009"); });
  EXPECT_EQ(run(info("KV0206"), p), 0);
  EXPECT_TRUE(p.ran);
  EXPECT_EQ(next(), "KV0000\n");  // returning from run() is the standard exit
  EXPECT_EQ(after.ProgRev, "9.9:009");
  EXPECT_EQ(rowText(terminal->released, 25).substr(0, 10), "\xB3\x11-WAIT-\x10\xB3");
}

TEST_F(FrameTest, ARootDataFolderStopsTheProgramBeforeItStarts) {
  block.DataPath = "/";
  TestProgram p({});
  EXPECT_EQ(run(info("KV0206"), p), 1);
  EXPECT_FALSE(p.ran);
  EXPECT_EQ(next(), "");  // no hand-over either
}

// MenuStarted 2 would pass the main menu test and 0 would fail it; both end at KV0VP because the
// "99" test comes first.
TEST_F(FrameTest, EntryCode99HandsOverToKV0VPBeforeAnythingElse) {
  block.EntryCode = "99";
  for (float menuStarted : {2.0f, 0.0f}) {
    block.MenuStarted = menuStarted;
    TestProgram p({});
    EXPECT_EQ(run(info("KV0206"), p), 0);
    EXPECT_FALSE(p.ran);
    EXPECT_EQ(next(), "KV0VP\n") << menuStarted;
    EXPECT_EQ(after.ProgRev, "9.9:009");   // step 1 came first
    EXPECT_TRUE(terminal->waits.empty());  // no screen output
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(terminal->released, r), std::string(80, ' '));
  }
}

TEST_F(FrameTest, NotStartedFromTheMainMenuClearsTheScreenAndEnds) {
  block.MenuStarted = 1;
  TestProgram p({});
  EXPECT_EQ(run(info("KV0206"), p), 0);
  EXPECT_FALSE(p.ran);
  // endProgram leaves the target empty, so finish() returns before it looks at KV_NEXT.
  EXPECT_FALSE(dir.has("next.txt"));
  ASSERT_TRUE(terminal->wasReleased);
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(rowText(terminal->released, r), std::string(80, ' ')) << r;
}

TEST_F(FrameTest, PayablesOrderSetsKeyExitAndReturnProgBeforeTheHandOverTest) {
  block.KeyExit = "";
  block.ReturnProg = "kv0262";
  block.EntryCode = "99";
  ProgramInfo payables = info("KV0262");
  payables.startOrder = StartOrder::HandlerFirst;
  TestProgram first({});
  EXPECT_EQ(run(payables, first), 0);
  EXPECT_EQ(next(), "KV0VP\n");
  EXPECT_EQ(after.KeyExit, keys::F1);
  EXPECT_EQ(after.ReturnProg, "kv0000");
  EXPECT_EQ(after.ProgRev, "9.9:009");

  // The other programs leave both fields alone.
  TestProgram second({});
  // run() saves `block` afresh, so nothing the first program set carries over into this start.
  EXPECT_EQ(run(info("KV0206"), second), 0);
  EXPECT_EQ(after.KeyExit, "");
  EXPECT_EQ(after.ReturnProg, "kv0262");
}

TEST_F(FrameTest, OrderInterfaceTestLeavesTheProgramFolderAsItWas) {
  ProgramInfo order = info("KV0204");
  order.programFilesTested = {"kv0pyaor.exe"};
  // Starts as true so that the false expected below can only come from the body having run.
  bool present = true;
  TestProgram absent([&] { present = programFileFound("kv0pyaor.exe"); });
  EXPECT_EQ(run(order, absent), 0);
  EXPECT_FALSE(present);
  EXPECT_EQ(dir.listing(), "COMMON.BLK bin data next.txt");
  EXPECT_FALSE(dir.has("bin/kv0pyaor.exe"));
  EXPECT_FALSE(dir.has("bin/KV0PYAOR.EXE"));

  // The file is found on disk whatever its case, but programFileFound compares with the listed
  // spelling exactly: "kv0pyaor.exe" is found, "KV0PYAOR.EXE" is not.
  dir.put("bin/KV0PYAOR.EXE", "MZ");
  bool untested = true;
  TestProgram found([&] {
    present = programFileFound("kv0pyaor.exe");
    untested = programFileFound("KV0PYAOR.EXE");  // only the names the program tests
  });
  EXPECT_EQ(run(order, found), 0);
  EXPECT_TRUE(present);
  EXPECT_FALSE(untested);
  EXPECT_EQ(dir.get("bin/KV0PYAOR.EXE"), "MZ");
}

TEST_F(FrameTest, AHandOverToANameOutsideTheProgramFolderIsRefused) {
  // The refusal is thrown inside run(), after the handler is installed, so it is logged and leads
  // to KV0000. Log and next.txt are deleted after each name so that the next one is judged on its
  // own output.
  for (const char* name : {"../KV0000", "bin/KV0000", "", "C:KV0000", ".."}) {
    keys = {keys::Enter};  // the error screen's Enter
    TestProgram p([&] { handOver(name); });
    EXPECT_EQ(run(info("KV0206"), p), 0) << name;
    EXPECT_EQ(next(), "KV0000\n") << name;  // through the error handler to the main menu
    const std::string log = dir.get("KVDELOG");
    EXPECT_NE(log.find("ERROR   52"), std::string::npos) << name << ": " << log;
    ::unlink(dir.file("KVDELOG").c_str());
    ::unlink(dir.file("next.txt").c_str());
  }
}

TEST_F(FrameTest, ProgramFileNames) {
  // progFileName reads ProgPath from the global block, which is set directly here as no program is
  // run.
  common = block;
  EXPECT_EQ(progFileName("kv0pyaor.exe"), dir.file("bin") + "/kv0pyaor.exe");
}

}  // namespace
}  // namespace kv
