#include "common/installation.h"

#include <filesystem>
#include <system_error>

#include "common/common_block.h"
#include "common/paths.h"
#include "common/run_error.h"

namespace kv {

std::string Installation::sharedFile(const std::string& base) const {
  return paths::join(dataPath, base);
}

std::string Installation::storeFile(const std::string& base) const {
  paths::requirePlainName(storeNo, "store number");
  return paths::join(dataPath, base + "." + storeNo);
}

std::string Installation::currentDirStoreFile(const std::string& base) const {
  paths::requirePlainName(storeNo, "store number");
  return paths::join("", base + storeNo);
}

std::string Installation::accountingFile(const std::string& name) const {
  return paths::join(acctPath, name);
}

Installation installationOf(const CommonBlock& block) {
  return Installation{block.DataPath, block.AcctPath, block.StoreNo};
}

namespace {

// True when `dir` (as the common block gives it) names the root folder, by any spelling
// ("/", "/srv/..", "C:\" on a drive mapped to "/"). A drive that is not mapped is left to the
// file that is opened there, which reports it.
bool isFileSystemRoot(const std::string& dir) {
  std::string posix;
  try {
    posix = paths::toPosix(dir);
  } catch (const RunError&) {
    return false;
  }
  if (posix.empty()) posix = ".";
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::weakly_canonical(posix, ec);
  return !ec && real == real.root_path() && !real.empty();
}

}  // namespace

std::string folderRefusal(const CommonBlock& block) {
  const struct {
    const char* name;
    const std::string& value;
  } folders[] = {{"DataPath", block.DataPath},
                 {"AcctPath", block.AcctPath},
                 {"ProgPath", block.ProgPath}};
  for (const auto& f : folders)
    if (isFileSystemRoot(f.value))
      return std::string(f.name) + " \"" + f.value +
             "\" is the root of the file system: set it to the installation's own folder";
  return "";
}

Installation currentInstallation() {
  return installationOf(common);
}

}  // namespace kv
