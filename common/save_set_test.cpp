#include "common/save_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/record_file.h"
#include "common/temp_dir_test_util.h"
#include "common/text_file.h"

namespace kv {
namespace {

using testing::TempDir;

// One save over three files in two folders: records of A.DAT changed and one added, B.DAT made
// new, C.TXT in the other folder written whole.
struct TwoFolders {
  TempDir a, b;
  TwoFolders() {
    a.put("A.DAT", "OLD1OLD2");
    b.put("C.TXT", "old text\r\n");
  }
  void save() const {
    SaveSet save;
    RecordFile f;
    f.open(save.stage(a.file("A.DAT")), 4);
    f.buffer().assign({'N', 'E', 'W', '1'});
    f.write(1);
    f.buffer().assign({'N', 'E', 'W', '3'});
    f.write(3);
    f.close();
    RecordFile g;
    g.open(save.stage(a.file("b.dat")), 4);  // missing: created under the name given
    g.buffer().assign({'B', 'B', 'B', 'B'});
    g.write(1);
    g.close();
    appendText(save.stage(b.file("C.TXT"), SaveSet::Start::kEmpty), "new text\r\n");
    save.commit();
  }
  bool isOld() const {
    return a.listing() == "A.DAT" && a.get("A.DAT") == "OLD1OLD2" && b.listing() == "C.TXT" &&
           b.get("C.TXT") == "old text\r\n";
  }
  bool isNew() const {
    return a.listing() == "A.DAT b.dat" && a.get("A.DAT") == "NEW1OLD2NEW3" &&
           a.get("b.dat") == "BBBB" && b.listing() == "C.TXT" && b.get("C.TXT") == "new text\r\n";
  }
};

int stopAt = 0;
int lastStep = 0;

// How many steps `save` takes, counted on a run of its own.
template <class Save>
int stepsOf(Save&& save) {
  save_set_testing::afterStep = [](int n) { lastStep = n; };
  save();
  save_set_testing::afterStep = nullptr;
  return lastStep;
}

// Runs `save` in a child process killed right after its step `n`; the files are then as the
// kill left them.
template <class Save>
void killAfterStep(int n, Save&& save) {
  stopAt = n;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    save_set_testing::afterStep = [](int k) {
      if (k == stopAt) ::raise(SIGKILL);
    };
    save();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << n;
}

TEST(SaveSet, CommitPutsEveryFileInPlaceAndLeavesNothingBeside) {
  TwoFolders t;
  ::chmod(t.a.file("A.DAT").c_str(), 0640);
  t.save();
  EXPECT_TRUE(t.isNew()) << t.a.listing() << " | " << t.b.listing();
  struct stat st;
  ASSERT_EQ(::stat(t.a.file("A.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the file keeps its permissions
}

TEST(SaveSet, TheNewFileKeepsTheOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
  TwoFolders t;
  ASSERT_EQ(::chown(t.a.file("A.DAT").c_str(), 1234, 2345), 0);
  t.save();
  struct stat st;
  ASSERT_EQ(::stat(t.a.file("A.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 2345u);
}

TEST(SaveSet, AnAbandonedSaveLeavesEveryFileAsItWas) {
  TwoFolders t;
  {
    SaveSet save;
    RecordFile f;
    f.open(save.stage(t.a.file("A.DAT")), 4);
    EXPECT_EQ(save.stage(t.a.file("a.dat")), f.path());  // one copy per file, by any spelling
    f.buffer().assign({'N', 'E', 'W', '1'});
    f.write(1);
    appendText(save.stage(t.b.file("C.TXT"), SaveSet::Start::kEmpty), "new");
    closeAllFiles();  // what the error handler does
  }
  EXPECT_TRUE(t.isOld()) << t.a.listing() << " | " << t.b.listing();
}

// A ledger batch's save: a dozen files over two folders, each its own bytes, all put in place
// by one commit (their syncs run side by side), nothing left beside them.
TEST(SaveSet, ASaveOverManyFilesInTwoFoldersPutsEachInPlace) {
  TempDir a, b;
  const auto bytesOf = [](int i) { return std::string(1000 + 37 * i, static_cast<char>('A' + i)); };
  {
    SaveSet save;
    for (int i = 0; i < 12; ++i) {
      const TempDir& where = i % 2 == 0 ? a : b;
      appendText(save.stage(where.file("F" + std::to_string(i)), SaveSet::Start::kEmpty),
                 bytesOf(i));
    }
    save.commit();
  }
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ((i % 2 == 0 ? a : b).get("F" + std::to_string(i)), bytesOf(i)) << i;
  EXPECT_EQ(a.listing(), "F0 F10 F2 F4 F6 F8");
  EXPECT_EQ(b.listing(), "F1 F11 F3 F5 F7 F9");
}

// The program is killed after each step of the save in turn. Whichever folder the next program
// opens first, the save is settled: before the commit mark every file is old, from it on every
// file is new, and no copy, list or pointer is left.
TEST(SaveSet, AKillAtEveryStepLeavesTheOldStateOrTheNew) {
  const int steps = stepsOf([] { TwoFolders().save(); });
  ASSERT_GT(steps, 8);
  int olds = 0, news = 0;
  bool sawNew = false;
  for (int n = 1; n <= steps; ++n) {
    TwoFolders t;
    ASSERT_NO_FATAL_FAILURE(killAfterStep(n, [&t] { t.save(); }));
    if (n % 2 == 0) {
      recoverSaves(t.b.path());
      recoverSaves(t.a.path());
    } else {
      RecordFile opened;  // opening any record file of the folder settles it
      opened.open(t.a.file("A.DAT"), 4);
      opened.close();
      recoverSaves(t.b.path());
    }
    const bool isOld = t.isOld(), isNew = t.isNew();
    EXPECT_TRUE(isOld || isNew) << "step " << n << ": " << t.a.listing() << " | "
                                << t.b.listing() << " | " << t.a.get("A.DAT");
    EXPECT_FALSE(isOld && sawNew) << "old again after new, step " << n;
    sawNew = sawNew || isNew;
    olds += isOld;
    news += isNew;
  }
  EXPECT_GT(olds, 3);
  EXPECT_GT(news, 1);
}

// A save of one file, finished at once or with its list left for later, killed after each of
// its steps in turn: the next program finds the old records or the new ones, and nothing beside.
// Once the file is new it stays new, however far the rest of the save got.
TEST(SaveSet, AOneFileSaveKilledAtEveryStepLeavesTheOldFileOrTheNew) {
  struct OneFile {
    TempDir a;
    OneFile() { a.put("A.DAT", "OLD1OLD2"); }
    void save(SaveSet::Tidy tidy) const {
      SaveSet save;
      RecordFile f;
      f.open(save.stage(a.file("A.DAT")), 4);
      f.buffer().assign({'N', 'E', 'W', '2'});
      f.write(2);
      f.close();
      save.commit(tidy);
    }
  };
  for (const SaveSet::Tidy tidy : {SaveSet::Tidy::kNow, SaveSet::Tidy::kLater}) {
    SCOPED_TRACE(tidy == SaveSet::Tidy::kNow ? "tidied at once" : "tidied later");
    OneFile dry;
    const int steps = stepsOf([&] { dry.save(tidy); });
    finishSaves();
    EXPECT_EQ(dry.a.listing(), "A.DAT");
    EXPECT_EQ(dry.a.get("A.DAT"), "OLD1NEW2");
    ASSERT_GE(steps, 4);
    bool sawNew = false;
    for (int n = 1; n <= steps; ++n) {
      OneFile t;
      ASSERT_NO_FATAL_FAILURE(killAfterStep(n, [&] { t.save(tidy); }));
      recoverSaves(t.a.path());
      const std::string now = t.a.get("A.DAT");
      EXPECT_EQ(t.a.listing(), "A.DAT") << "step " << n;
      EXPECT_TRUE(now == "OLD1OLD2" || now == "OLD1NEW2") << "step " << n << ": " << now;
      EXPECT_FALSE(sawNew && now == "OLD1OLD2") << "old again after new, step " << n;
      sawNew = sawNew || now == "OLD1NEW2";
    }
    EXPECT_TRUE(sawNew);
  }
}

// A save committed with its tidy-up left for later is whole at once; its list stays until the
// next save's commit or finishSaves() lets it go, and a program ending before that leaves the
// new files for the next one, which removes the list.
TEST(SaveSet, ASaveTidiedLaterIsWholeAtOnceAndItsListGoesWithTheNextSync) {
  auto saveOne = [](const TempDir& d, const std::string& name, const std::string& bytes) {
    SaveSet save;
    appendText(save.stage(d.file(name), SaveSet::Start::kEmpty), bytes);
    save.commit(SaveSet::Tidy::kLater);
  };
  auto lists = [](const TempDir& d) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
      n += e.path().filename().string().rfind(".kvsave.", 0) == 0;
    return n;
  };
  TempDir a, b;
  a.put("A.TXT", "old a");
  b.put("B.TXT", "old b");
  EXPECT_FALSE(savesLeftToFinish());
  saveOne(a, "A.TXT", "new a");
  EXPECT_EQ(a.get("A.TXT"), "new a");
  EXPECT_EQ(lists(a), 1);
  EXPECT_TRUE(savesLeftToFinish());
  // The next save, in another folder, syncs the first one's folder with its own files.
  saveOne(b, "B.TXT", "new b");
  EXPECT_EQ(a.listing(), "A.TXT");
  EXPECT_EQ(lists(b), 1);
  finishSaves();
  EXPECT_FALSE(savesLeftToFinish());
  EXPECT_EQ(b.listing(), "B.TXT");
  EXPECT_EQ(b.get("B.TXT"), "new b");
  finishSaves();  // nothing left: nothing done

  // Ended before the list went: the next program settles it, the new file stays.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    saveOne(a, "A.TXT", "newer a");
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(lists(a), 1);
  EXPECT_EQ(recoverSaves(a.path()), 1);
  EXPECT_EQ(a.listing(), "A.TXT");
  EXPECT_EQ(a.get("A.TXT"), "newer a");
}

// A copy of a file larger than any one read holds every byte of it: records changed at its
// start, in its middle and at its end, the rest as it was.
TEST(SaveSet, ACopyOfALargeFileKeepsEveryByte) {
  TempDir a;
  std::string old;
  for (int i = 0; old.size() < 300 * 1024 + 7; ++i) old += static_cast<char>('A' + i % 23);
  a.put("BIG.DAT", old);
  std::string expected = old;
  {
    SaveSet save;
    RecordFile f;
    f.open(save.stage(a.file("BIG.DAT")), 100);
    for (const long n : {1L, 1500L, 3072L}) {
      const char digit = static_cast<char>('0' + n % 10);
      f.buffer().assign(100, static_cast<uint8_t>(digit));
      f.write(n);
      expected.replace(static_cast<size_t>(n - 1) * 100, 100, std::string(100, digit));
    }
    f.close();
    save.commit();
  }
  EXPECT_EQ(a.listing(), "BIG.DAT");
  EXPECT_TRUE(a.get("BIG.DAT") == expected);
}

// A save still running in another program is not taken for one left behind.
TEST(SaveSet, ASaveStillRunningElsewhereIsLeftAlone) {
  TwoFolders t;
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SaveSet save;
    RecordFile f;
    f.open(save.stage(t.a.file("A.DAT")), 4);
    f.buffer().assign({'N', 'E', 'W', '1'});
    f.write(1);
    f.close();
    appendText(save.stage(t.b.file("C.TXT"), SaveSet::Start::kEmpty), "new text\r\n");
    char c = 'r';
    if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(2);
    save.commit();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  EXPECT_EQ(recoverSaves(t.a.path()), 0);
  EXPECT_EQ(recoverSaves(t.b.path()), 0);
  EXPECT_EQ(t.a.get("A.DAT"), "OLD1OLD2");
  ASSERT_EQ(::write(toChild[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(t.a.listing(), "A.DAT");
  EXPECT_EQ(t.a.get("A.DAT"), "NEW1OLD2");
  EXPECT_EQ(t.b.listing(), "C.TXT");
  EXPECT_EQ(t.b.get("C.TXT"), "new text\r\n");
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
}

}  // namespace
}  // namespace kv
