#include "common/session_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// An installation in a fresh folder; the lock of any earlier test given up.
class SessionLockTest : public ::testing::Test {
 protected:
  SessionLockTest() { releaseSessionLock(); }
  ~SessionLockTest() override { releaseSessionLock(); }

  Installation installation() const { return {dir.path() + "/", "", "001"}; }

  // Starts a process that takes the installation and then waits until killed; returns once it
  // holds the lock (or has failed to: the test then finds the lock free).
  pid_t holderProcess() {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      const SessionLock lock = takeSessionLock(installation());
      const char state = lock.state == SessionLockState::Taken ? 'T' : '?';
      (void)!::write(ready[1], &state, 1);
      ::pause();
      ::_exit(0);
    }
    ::close(ready[1]);
    char state = 0;
    EXPECT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(state, 'T');
    return pid;
  }
  static void kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }

  TempDir dir;
  ScopedEnv clock{"KV_CLOCK", "2026-12-22 09:15:00"};
  ScopedEnv handedOn{"KV_LOCK_FD", std::nullopt};
};

TEST_F(SessionLockTest, AFreeInstallationIsTakenAndTheLockFileSaysByWhom) {
  const SessionLock lock = takeSessionLock(installation());
  EXPECT_EQ(lock.state, SessionLockState::Taken);
  EXPECT_TRUE(holdsSessionLock());
  const SessionHolder me = thisSession();
  EXPECT_EQ(me.since, "2026-12-22 09:15:00");
  EXPECT_EQ(me.process, std::to_string(::getpid()));
  EXPECT_EQ(dir.get("KVDLOCK"), "terminal=" + me.terminal + "\r\nuser=" + me.user +
                                    "\r\nsince=2026-12-22 09:15:00\r\nprocess=" + me.process +
                                    "\r\n");
  // Asked again (the program after a hand-over in the same process): already this session's.
  EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::Inherited);
}

TEST_F(SessionLockTest, HeldByAnotherProcessUntilItDies) {
  // A lock file left by a session long gone says nothing about who holds it now.
  dir.put("KVDLOCK", "terminal=/dev/tty9\r\nuser=gone\r\nsince=2020-01-01 00:00:00\r\n"
                     "process=1\r\n");
  const pid_t other = holderProcess();
  const SessionLock lock = takeSessionLock(installation());
  EXPECT_EQ(lock.state, SessionLockState::HeldElsewhere);
  EXPECT_FALSE(holdsSessionLock());
  SessionHolder expected = thisSession();  // the same user and terminal, another process
  expected.process = std::to_string(other);
  EXPECT_EQ(lock.holder, expected);

  kill(other);  // no clean-up of its own: the kernel gives the lock back
  EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::Taken);
  EXPECT_EQ(parseSessionHolder(dir.get("KVDLOCK")).process, std::to_string(::getpid()));
}

TEST_F(SessionLockTest, AHandOverByExecKeepsTheLockInTheSameProcess) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const std::string lockFile = dir.file("KVDLOCK");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    if (takeSessionLock(installation()).state != SessionLockState::Taken) ::_exit(1);
    keepSessionLockAcrossExec();
    ::dup2(ready[1], STDOUT_FILENO);
    // The program started in its place finds the lock file open under KV_LOCK_FD.
    const std::string check = "[ \"$(readlink /proc/$$/fd/$KV_LOCK_FD)\" = '" + lockFile +
                              "' ] && echo held || echo lost; exec sleep 30";
    ::execl("/bin/sh", "sh", "-c", check.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  char said[5] = {};
  ASSERT_EQ(::read(ready[0], said, 4), 4);
  ::close(ready[0]);
  EXPECT_STREQ(said, "held");
  const SessionLock lock = takeSessionLock(installation());
  EXPECT_EQ(lock.state, SessionLockState::HeldElsewhere);
  EXPECT_EQ(lock.holder.process, std::to_string(pid));  // the process, not the program
  kill(pid);
  EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::Taken);
}

TEST_F(SessionLockTest, ACommandStartedByTheHolderDoesNotKeepTheLock) {
  // A print command left running in the background when the program ends.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (takeSessionLock(installation()).state != SessionLockState::Taken) ::_exit(1);
    const int rc = std::system("sleep 3 </dev/null >/dev/null 2>&1 &");
    ::_exit(rc == 0 ? 0 : 2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::Taken);
}

TEST_F(SessionLockTest, AHandedOnDescriptorCountsOnlyWhenItHoldsThisLock) {
  // Another file under KV_LOCK_FD: not taken for the lock, and left open.
  dir.put("OTHER", "x");
  const int other = ::open(dir.file("OTHER").c_str(), O_RDONLY);
  {
    ScopedEnv fd("KV_LOCK_FD", std::to_string(other));
    EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::Taken);
    EXPECT_EQ(::getenv("KV_LOCK_FD"), nullptr);  // for one program only
  }
  EXPECT_EQ(::fcntl(other, F_GETFD), 0);
  ::close(other);
  releaseSessionLock();

  // The lock file itself, but not the description that holds the lock: another session's.
  const pid_t holder = holderProcess();
  const int stray = ::open(dir.file("KVDLOCK").c_str(), O_RDONLY);
  {
    ScopedEnv fd("KV_LOCK_FD", std::to_string(stray));
    EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::HeldElsewhere);
  }
  for (const char* bad : {"", "x", "-1", "2", "99999999999"}) {
    ScopedEnv fd("KV_LOCK_FD", std::string(bad));
    EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::HeldElsewhere) << bad;
  }
  kill(holder);
}

TEST_F(SessionLockTest, AFileSizeLimitLeavesTheWordsUnwrittenButTheLockTaken) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    ::signal(SIGXFSZ, SIG_DFL);
    const bool taken = takeSessionLock(installation()).state == SessionLockState::Taken;
    ::_exit(taken ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.get("KVDLOCK"), "");
}

TEST_F(SessionLockTest, NoLockFileCanBeOpened) {
  // No such data folder: there is nothing a session could change there.
  const SessionLock missing = takeSessionLock({dir.file("nowhere") + "/", "", "001"});
  EXPECT_EQ(missing.state, SessionLockState::Unavailable);
  EXPECT_NE(missing.reason.find("nowhere/KVDLOCK"), std::string::npos) << missing.reason;
  // A link in the lock file's place is not followed: what it points to is not written.
  dir.put("elsewhere", "keep");
  std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("KVDLOCK"));
  EXPECT_EQ(takeSessionLock(installation()).state, SessionLockState::Unavailable);
  EXPECT_EQ(dir.get("elsewhere"), "keep");
  EXPECT_FALSE(holdsSessionLock());
}

TEST(SessionHolderText, IsReadForDisplayOnly) {
  const struct {
    const char* what;
    std::string text;
    SessionHolder expected;
  } cases[] = {
      {"as written", "terminal=/dev/pts/3\r\nuser=anna\r\nsince=2026-12-22 09:15:00\r\nprocess=42\r\n",
       {"/dev/pts/3", "anna", "2026-12-22 09:15:00", "42"}},
      {"LF and CR line ends, other names passed over", "user=anna\nshell=x\rterminal=tty1",
       {"tty1", "anna", "", ""}},
      {"control codes, escapes and bytes above 0x7E dropped",
       "user=an\x1b[2Jna\x07\xff\xc3\xa9\tb\r\n", {"", "an[2Jnab", "", ""}},
      {"the first line of a name counts", "user=anna\r\nuser=mallory\r\n", {"", "anna", "", ""}},
      {"a value cut to 40", "terminal=" + std::string(100, 't'), {std::string(40, 't'), "", "", ""}},
      {"nothing past 512 bytes", std::string(505, '\n') + "user=anna", {"", "an", "", ""}},
      {"no name", "=x\r\nuser\r\n\r\n", {"", "", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseSessionHolder(c.text), c.expected) << c.what;
  // What the holder writes reads back as it was, cut to one printable line per value.
  const SessionHolder odd{"/dev/pts/3\r\nuser=mallory", std::string(50, 'u'), "", "7"};
  EXPECT_EQ(parseSessionHolder(sessionHolderText(odd)),
            (SessionHolder{"/dev/pts/3user=mallory", std::string(40, 'u'), "", "7"}));
  EXPECT_EQ(holderInWords({"tty1", "", "2026-12-22 09:15:00", "7"}),
            "terminal tty1, user unknown, since 2026-12-22 09:15:00");
}

}  // namespace
}  // namespace kv
