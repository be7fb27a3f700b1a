/*
 * Checks how file names are built from an installation's folders and store number, and which store
 * numbers and folders are refused. Drive letters are mapped through scoped environment variables,
 * so one test can see a drive both mapped and unmapped.
 */
#include "common/installation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/common_block.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using testing::ScopedCwd;
using testing::ScopedEnv;
using testing::TempDir;

// Turns a thrown RunError into its number and a normal return into 0, so both outcomes compare as
// integers. Another exception type passes through and fails the test.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

TEST(InstallationTest, FileNamesOfTheDataAndAccountingFolders) {
  TempDir dir;
  // This file has to exist before storeFile is asked for "KVDprep": the upper-case spelling
  // expected below comes from the folder's contents.
  dir.put("KVDPREP.001", "x");
  const Installation inst{dir.path() + "/", "A:\\GL\\", "001"};
  EXPECT_EQ(inst.sharedFile("KVD050"), dir.path() + "/KVD050");
  EXPECT_EQ(inst.storeFile("KVDINVT"), dir.path() + "/KVDINVT.001");
  EXPECT_EQ(inst.storeFile("KVDprep"), dir.path() + "/KVDPREP.001");  // as the disk spells it
  {
    ScopedCwd cwd(dir.path());
    // The base brings its own dot, because currentDirStoreFile adds none between base and number.
    EXPECT_EQ(inst.currentDirStoreFile("labstd."), "labstd.001");
  }
  {
    ScopedEnv drive("KV_DRIVE_A", dir.path());
    // No GL folder was made in the temporary folder, so forming a name does not require the file
    // to exist.
    EXPECT_EQ(inst.accountingFile("GLMAST"), dir.path() + "/GL/GLMAST");
  }
  // The drive mapping ended with the block above, so the same call now throws.
  EXPECT_EQ(errorOf([&] { inst.accountingFile("GLMAST"); }), err::kPathNotFound);  // unmapped
}

TEST(InstallationTest, AStoreNumberThatWouldLeaveTheFolderIsRefused) {
  for (const char* store : {"../01", "0/1", "..", "0\\1", ""}) {
    const Installation inst{"/srv/kvt/data/", "", store};
    EXPECT_EQ(errorOf([&] { inst.storeFile("KVDINVT"); }), err::kBadFileName) << store;
    EXPECT_EQ(errorOf([&] { inst.currentDirStoreFile("labstd."); }), err::kBadFileName) << store;
    // sharedFile does not use the store number, so a bad one leaves it working.
    EXPECT_EQ(errorOf([&] { inst.sharedFile("KVD050"); }), 0) << store;
  }
}

TEST(InstallationTest, TheCommonBlockNamesTheInstallationInUse) {
  // common is global, so it is copied here and put back at the end. The checks between are
  // EXPECTs, which go on after a failure, so a mismatch still reaches the restore.
  const CommonBlock saved = common;
  common.DataPath = "C:\\KVT\\DATA\\";
  common.AcctPath = "/acct/";
  common.StoreNo = "002";
  const Installation inst = currentInstallation();
  EXPECT_EQ(inst.dataPath, "C:\\KVT\\DATA\\");
  EXPECT_EQ(inst.acctPath, "/acct/");
  EXPECT_EQ(inst.storeNo, "002");
  common = saved;
}

TEST(InstallationTest, TheRootFolderIsRefusedByAnySpelling) {
  // With C: mapped to "/", the DOS spelling "C:\" resolves to the root as well.
  ScopedEnv drive("KV_DRIVE_C", "/");
  static const struct {
    const char* dataPath;
    const char* acctPath;
    const char* progPath;
    const char* refusal;  // "" when the folders are taken
  } cases[] = {
      {"/tmp/", "/tmp/", "/tmp/", ""},
      {"", "", "/tmp", ""},  // the current folder: the test's own
      {"/", "/tmp/", "/tmp/",
       "DataPath \"/\" is the root of the file system: set it to the installation's own folder"},
      {"/tmp/", "/tmp/../", "/tmp/",
       "AcctPath \"/tmp/../\" is the root of the file system: set it to the installation's own "
       "folder"},
      {"/tmp/", "/tmp/", "C:\\",
       "ProgPath \"C:\\\" is the root of the file system: set it to the installation's own "
       "folder"},
      {"D:\\KVT\\", "/tmp/", "/tmp/", ""},  // an unmapped drive is reported where it is used
  };
  for (const auto& c : cases) {
    // A fresh block for each case keeps folders from carrying over. Each refused case has a single
    // root folder, so the message shows which field was caught.
    CommonBlock block;
    block.DataPath = c.dataPath;
    block.AcctPath = c.acctPath;
    block.ProgPath = c.progPath;
    EXPECT_EQ(folderRefusal(block), c.refusal) << c.dataPath << " " << c.acctPath;
  }
}

}  // namespace
}  // namespace kv
