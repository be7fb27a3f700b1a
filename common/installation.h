// The installation a program works on: the folder of the back office's data files, the folder
// of the accounting package's files, and the store in use. Every data file name is formed from
// this one value, so a caller that writes two stores (the demo maker) or reads another store's
// files passes another value instead of changing the common block.
//
// Names: DataPath + base for the files all stores share ("KVD050"), DataPath + base + "." +
// StoreNo for a store's own files ("KVDINVT.001"), base + StoreNo in the current directory for
// the labor standards ("labstd.001"), AcctPath + name for the accounting package's files.
#pragma once

#include <string>

namespace kv {

class CommonBlock;

struct Installation {
  std::string dataPath;  // DataPath: ends in a separator, may be DOS-style; empty = current dir
  std::string acctPath;  // AcctPath
  std::string storeNo;   // StoreNo: three digits ("001")

  /// DataPath + base ("KVD050").
  std::string sharedFile(const std::string& base) const;
  /// DataPath + base + "." + StoreNo ("KVDINVT" -> "KVDINVT.001"). A store number that would
  /// leave the data folder is refused (RunError 52).
  std::string storeFile(const std::string& base) const;
  /// base + StoreNo in the current directory ("labstd." -> "labstd.001"); store number checked
  /// as for storeFile.
  std::string currentDirStoreFile(const std::string& base) const;
  /// AcctPath + name.
  std::string accountingFile(const std::string& name) const;
};

/// The installation a common block names: its DataPath, AcctPath and StoreNo as they stand.
Installation installationOf(const CommonBlock& block);
/// Why the folders a common block names cannot be the installation's, or "" when they can: a
/// DataPath, AcctPath or ProgPath that is the root of the file system (the programs would make
/// and post files among the system's own) is refused before a program starts.
std::string folderRefusal(const CommonBlock& block);
/// The installation of the running program's common block, as it stands now (a store look-up
/// that changes StoreNo changes what this returns).
Installation currentInstallation();

}  // namespace kv
