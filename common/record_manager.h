// The resident record manager: one call(op, position block, data buffer, key buffer, key
// number) that returns a status, as the programs expect it, over the record-manager files
// (record_manager_file.h) it keeps open.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/record_manager_file.h"

namespace kv {
namespace bt {

/// The resident record manager. A position block of 128 bytes identifies the open file it was
/// opened with; the manager keeps the open files, their connections and their positions.
class RecordManager {
 public:
  RecordManager() = default;
  ~RecordManager();
  RecordManager(const RecordManager&) = delete;
  RecordManager& operator=(const RecordManager&) = delete;

  /// The process's one record manager.
  static RecordManager& resident();

  /// One call. `positionBlock` must hold at least 128 bytes (else kPositionBlockLength).
  /// `data`/`dataLength`: the record for add/update (exactly the record length), the buffer for
  /// gets (at least the record length; on kOk `data` holds the record and `dataLength` its
  /// length), the encoded FileSpec for create, the stat block out for stat.
  /// `key`: the key bytes for =, >, >=, <, <=; on a successful get, add or update it receives
  /// the record's key. For open and create it holds the file name (trailing blanks and NULs
  /// ignored; '\' and a drive letter as everywhere, the name found case-insensitively).
  /// `keyNumber`: the key (0-based); for open the mode (-1 accelerated, -2 read-only, 0 normal),
  /// for create -1 = refuse to overwrite an existing file.
  /// Throws RunError 76 only for a file name on a drive letter that is not mapped.
  int call(int opCode, std::string& positionBlock, std::string& data, int& dataLength,
           std::string& key, int keyNumber);

  /// Closes every file (an open transaction is rolled back).
  void reset();
  int openFiles() const { return static_cast<int>(files_.size()); }
  /// How long an open waits for a file another program holds locked (kBusyWaitMs unless set).
  void setBusyWait(int ms) { busyWaitMs_ = ms; }

 private:
  File* fileOf(const std::string& positionBlock);
  int open(std::string& positionBlock, const std::string& name, int mode);
  int create(const std::string& data, int dataLength, const std::string& key, int keyNumber);
  int transaction(int opCode);
  // The operations on the open file of a position block, one per kind of call.
  int close(std::string& positionBlock);
  int write(File& file, int opCode, const std::string& data, int dataLength, std::string& key,
            int keyNumber);
  int get(File& file, int opCode, std::string& data, int& dataLength, std::string& key,
          int keyNumber);
  int stat(File& file, std::string& data, int& dataLength);

  std::map<uint32_t, std::unique_ptr<File>> files_;
  uint32_t nextHandle_ = 1;
  bool inTransaction_ = false;
  int busyWaitMs_ = kBusyWaitMs;
};

}  // namespace bt
}  // namespace kv
