// `./kvt run` tells the manager about a build only when there is one: the script runs on a copy
// of itself with stand-ins for cmake and ninja on the PATH (ninja's dry run says what it would
// do) and an installation folder, and its messages are read from stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_dir_test_util.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;
using kv::testing::TempDir;

// Runs `kvt run DIR` in `top` with the stand-ins first on the PATH; returns its stderr.
std::string kvtRun(const TempDir& top) {
  const std::string cmd = "cd " + top.path() + " && PATH=" + top.file("stubs") + ":$PATH " +
                          "KV_COMMON= ./kvt run " + top.file("store") + " 2>" +
                          top.file("err.txt") + " >/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return top.get("err.txt");
}

TEST(KvtRun, SaysItBuildsOnlyWhenItBuilds) {
  static const struct {
    const char* what;
    bool configured;  // build/build.ninja is there
    const char* plan;  // what ninja's dry run prints
    const char* said;  // the line on stderr, "" for none
  } cases[] = {
      {"first build", false, "", "Building the back office in build/ (a few minutes the first time) ..."},
      {"nothing to do", true, "[0/2] Re-checking globbed directories...\nninja: no work to do.\n", ""},
      {"a source changed", true,
       "[0/2] Re-checking globbed directories...\n[1/3] Building CXX object x.o\n",
       "Building the back office in build/ ..."},
  };
  for (const auto& c : cases) {
    TempDir top;
    fs::copy_file(fs::path(KV_SOURCE_DIR) / "kvt", top.file("kvt"));
    fs::create_directories(top.file("stubs"));
    top.put("stubs/cmake", "#!/bin/sh\nexit 0\n");
    top.put("plan.txt", c.plan);
    top.put("stubs/ninja", "#!/bin/sh\nfor a; do [ \"$a\" = -n ] && cat " + top.file("plan.txt") +
                               "; done\nexit 0\n");
    fs::permissions(top.file("stubs/cmake"), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(top.file("stubs/ninja"), fs::perms::owner_all, fs::perm_options::add);
    fs::create_directories(top.file("build"));
    if (c.configured) top.put("build/build.ninja", "");
    fs::create_directories(top.file("store"));
    top.put("store/COMMON.BLK", "MenuStarted=2\n");
    const std::string err = kvtRun(top);
    const std::string said = c.said;
    if (said.empty()) {
      EXPECT_EQ(err.find("Building"), std::string::npos) << c.what << ": " << err;
    } else {
      EXPECT_NE(err.find(said + "\n"), std::string::npos) << c.what << ": " << err;
    }
    EXPECT_EQ(err.find("a few minutes") != std::string::npos, !c.configured) << c.what;
  }
}

}  // namespace
}  // namespace kvtest
