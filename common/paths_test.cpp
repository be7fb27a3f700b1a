/*
 * Checks the path functions against tables of inputs, real directories and files made for each
 * test, and drive mappings set through environment variables. The folder set behind resolve lives
 * as long as the process, so it carries over from one call to the next; the renaming test depends
 * on that and on forgetFolders being called in between. Refusals are compared by error number,
 * which errorOf extracts from a thrown RunError.
 */
#include "common/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv::paths {
namespace {

using kv::testing::ScopedEnv;
using kv::testing::TempDir;

// Takes a plain function pointer, so only lambdas that capture nothing can be passed. Returns 0
// when f throws nothing; an exception of another type passes through and fails the test.
int errorOf(void (*f)()) {
  try {
    f();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

TEST(PathsToPosix, ConvertsSeparatorsAndMapsDrives) {
  ScopedEnv c("KV_DRIVE_C", "/srv/c");
  ScopedEnv d("KV_DRIVE_D", "/mnt/d/");
  static struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/srv/kvt/data/", "/srv/kvt/data/"},
      {"data\\", "data/"},
      {"", ""},
      {"C:\\KVT\\DATA\\", "/srv/c/KVT/DATA/"},
      {"c:\\kvt\\", "/srv/c/kvt/"},  // lower-case drive letter is the same drive
      {"C:KVT\\", "/srv/c/KVT/"},    // drive-relative form
      {"C:", "/srv/c"},
      {"C:\\", "/srv/c/"},
      {"D:\\ACCT\\", "/mnt/d/ACCT/"},  // mapping ending in '/' gives no double slash
      {"D:ACCT", "/mnt/d/ACCT"},
      {"C:/KVT/", "/srv/c/KVT/"},
  };
  // This c hides the ScopedEnv c above, which still exists until the test ends.
  for (const auto& c : cases) {
    EXPECT_EQ(toPosix(c.in), c.out) << "in: " << c.in;
  }
}

TEST(PathsToPosix, UnmappedDriveIsPathNotFound) {
  ScopedEnv c("KV_DRIVE_C", "/srv/c");
  ScopedEnv unset("KV_DRIVE_E", std::nullopt);
  ScopedEnv empty("KV_DRIVE_F", "");
  EXPECT_EQ(errorOf([] { toPosix("E:\\KVT\\"); }), err::kPathNotFound);
  EXPECT_EQ(errorOf([] { toPosix("F:\\KVT\\"); }), err::kPathNotFound);  // empty = unmapped
  // "KVD050" passes the name check that join makes first, so the error comes from toPosix, before
  // resolve looks at the disk.
  EXPECT_EQ(errorOf([] { join("E:\\KVT\\", "KVD050"); }), err::kPathNotFound);
  try {
    toPosix("E:\\KVT\\");
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("KV_DRIVE_E"), std::string::npos) << e.what();
  }
}

TEST(PathsResolve, FindsExistingSpellingAndKeepsNewNames) {
  TempDir t;
  ::mkdir(t.file("Data").c_str(), 0777);
  t.put("Data/KVDPREP.001", "x");
  t.put("Data/kvdproj.001", "x");
  // These pairs differ only in case, so the test needs a file system that keeps both. For "both"
  // neither entry is exact, and "BOTH" wins over "Both" at the second byte: 'O' is 79, 'o' is 111.
  t.put("Data/Both", "x");
  t.put("Data/BOTH", "x");
  t.put("Data/both2", "x");
  t.put("Data/BOTH2", "x");
  const std::string root = t.path();
  static struct {
    const char* in;   // below the temporary directory
    const char* out;  // expected, below the temporary directory
  } cases[] = {
      {"/Data/KVDprep.001", "/Data/KVDPREP.001"},
      {"/DATA/kvdprep.001", "/Data/KVDPREP.001"},
      {"/data/KVDPROJ.001", "/Data/kvdproj.001"},
      {"/DATA/KVDNEW.001", "/Data/KVDNEW.001"},  // a new file keeps the program's spelling
      {"/NoDir/KVDprep.001", "/NoDir/KVDprep.001"},
      {"/Data/Both", "/Data/Both"},  // exact case wins
      {"/Data/BOTH", "/Data/BOTH"},
      {"/Data/both", "/Data/BOTH"},  // otherwise the byte-wise smallest spelling
      {"/Data/Both2", "/Data/BOTH2"},
      {"/DATA/", "/Data/"},
      {"/DATA//KVDprep.001", "/Data/KVDPREP.001"},
      {"/./DATA/../data/KVDprep.001", "/./Data/../Data/KVDPREP.001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve(root + c.in), root + c.out) << "in: " << c.in;
  }
}

TEST(PathsResolve, FoldersAreFoundAsTheyAreWhenMadeLaterOrRenamedBeforeAWait) {
  TempDir t;
  const std::string root = t.path();
  // The missing folder ends the search, so both components come back as given and nothing is
  // remembered.
  EXPECT_EQ(resolve(root + "/store/KVDPREP.001"), root + "/store/KVDPREP.001");
  ::mkdir((root + "/Store").c_str(), 0777);  // a folder missing before is looked up again
  EXPECT_EQ(resolve(root + "/store/KVDPREP.001"), root + "/Store/KVDPREP.001");
  // An exact find, so this call puts the folder "Store" into the remembered set. The call before
  // found it under another spelling and did not.
  EXPECT_EQ(resolve(root + "/Store/KVDPREP.001"), root + "/Store/KVDPREP.001");
  // Another program renames the folder while this one waits for a key.
  ASSERT_EQ(::rename((root + "/Store").c_str(), (root + "/STORE").c_str()), 0);
  // Without this, resolve would take "Store" from the set, skip the directory search and return
  // the old spelling.
  forgetFolders();
  EXPECT_EQ(resolve(root + "/Store/KVDPREP.001"), root + "/STORE/KVDPREP.001");
  // Here the folder is the last component, which resolve looks up on disk each time without using
  // the set.
  EXPECT_EQ(resolve(root + "/store/"), root + "/STORE/");
}

TEST(PathsResolve, RelativePathsStayRelative) {
  TempDir t;
  t.put("KVDELOG", "");
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  // The working directory belongs to the whole process. The checks up to the return use EXPECT, so
  // a mismatch still reaches the chdir back.
  ASSERT_EQ(::chdir(t.path().c_str()), 0);
  // With no directory in front, the search reads "." and the result gets no "./" prefix.
  EXPECT_EQ(resolve("kvdelog"), "KVDELOG");
  EXPECT_EQ(resolve("print/PRINTER.PRN"), "print/PRINTER.PRN");
  EXPECT_EQ(join("", "KvdElog"), "KVDELOG");
  EXPECT_EQ(join("", "KVDNEW"), "KVDNEW");
  ASSERT_EQ(::chdir(old), 0);
}

TEST(PathsPlainName, RefusesAnythingThatLeavesTheDirectory) {
  static struct {
    const char* name;
    size_t size;  // to let a NUL byte through
    bool plain;
  } cases[] = {
      {"KVD050", 6, true},
      {"KVDINVT.001", 11, true},
      {"KVDINVT..", 9, true},  // ".." inside a name is no path component
      {"kv0pyaor.exe", 12, true},
      {"", 0, false},
      {".", 1, false},
      {"..", 2, false},
      {"../x", 4, false},
      {"a/b", 3, false},
      {"a\\b", 3, false},
      {"..\\KVD050", 9, false},
      {"C:KVD050", 8, false},
      {"a\0b", 3, false},
  };
  for (const auto& c : cases) {
    // The explicit size matters for "a\0b": built from the pointer alone, the string would end at
    // the NUL and be the plain name "a".
    const std::string name(c.name, c.size);
    EXPECT_EQ(isPlainName(name), c.plain) << "name: " << name;
    bool threw = false;
    try {
      requirePlainName(name, "store number");
    } catch (const RunError& e) {
      threw = true;
      EXPECT_EQ(e.number(), err::kBadFileName);
      EXPECT_NE(std::string(e.what()).find("store number"), std::string::npos) << e.what();
    }
    // Ties the two functions together: requirePlainName must throw exactly for the names
    // isPlainName refuses.
    EXPECT_EQ(threw, !c.plain) << "name: " << name;
  }
}

TEST(PathsJoin, FormsDataFileNames) {
  TempDir t;
  ::mkdir(t.file("KVT").c_str(), 0777);
  ::mkdir(t.file("KVT/DATA").c_str(), 0777);
  t.put("KVT/DATA/KVDPREP.001", "x");
  // The mapping covers only the drive. The folders below it still go through the search, so
  // "C:\kvt\data" becomes KVT/DATA below the temporary directory.
  ScopedEnv c("KV_DRIVE_C", t.path());
  const std::string data = t.path() + "/KVT/DATA/";
  static struct {
    const char* dir;
    const char* name;
    const char* out;  // below the temporary directory
  } cases[] = {
      {"C:\\KVT\\DATA\\", "KVDprep.001", "/KVT/DATA/KVDPREP.001"},
      {"C:\\kvt\\data", "KVDprep.001", "/KVT/DATA/KVDPREP.001"},  // no trailing separator
      {"c:\\Kvt\\Data\\", "KVD050", "/KVT/DATA/KVD050"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(join(c.dir, c.name), t.path() + c.out) << c.dir << " + " << c.name;
  }
  EXPECT_EQ(join(data, "kvdprep.001"), data + "KVDPREP.001");
  // The name may also be a folder; no '/' is added after it.
  EXPECT_EQ(join(t.path(), "KVT"), t.path() + "/KVT");
  // The name is refused before any path is formed from it.
  EXPECT_EQ(errorOf([] { join("/tmp/", "../etc/passwd"); }), err::kBadFileName);
  EXPECT_EQ(errorOf([] { join("/tmp/", ""); }), err::kBadFileName);
}

}  // namespace
}  // namespace kv::paths
