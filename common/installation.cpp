#include "common/installation.h"

#include "common/common_block.h"
#include "common/paths.h"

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

Installation currentInstallation() {
  return installationOf(common);
}

}  // namespace kv
