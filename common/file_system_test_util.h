// Test helper: the operating system's file system with trouble put in its way (calls
// interrupted by a signal, reads and writes cut short, a disk that fills up, a sync that
// fails). Every file of the suite goes through it while one is alive.
#pragma once

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace kv::testing {

class TroubledFileSystem : public FileSystem {
 public:
  TroubledFileSystem() : real_(fileSystem()) { useFileSystem(this); }
  ~TroubledFileSystem() override { useFileSystem(nullptr); }
  TroubledFileSystem(const TroubledFileSystem&) = delete;
  TroubledFileSystem& operator=(const TroubledFileSystem&) = delete;

  int interruptions = 0;  // the next calls fail with EINTR, one each
  size_t mostPerCall = std::numeric_limits<size_t>::max();  // bytes a read or write moves
  long roomLeft = -1;              // bytes the disk still takes (-1: no end); then ENOSPC
  int syncError = 0;               // an errno every sync fails with
  std::vector<std::string> calls;  // "write N", "read N", "sync", "interrupted", in order

  long write(int fd, const void* data, size_t size, long offset) override {
    if (interrupted()) return -EINTR;
    size = std::min(size, mostPerCall);
    if (roomLeft >= 0) {
      if (roomLeft == 0) return -ENOSPC;
      size = std::min(size, static_cast<size_t>(roomLeft));
    }
    const long n = real_.write(fd, data, size, offset);
    if (n > 0 && roomLeft >= 0) roomLeft -= n;
    calls.push_back("write " + std::to_string(n));
    return n;
  }
  long read(int fd, void* data, size_t size, long offset) override {
    if (interrupted()) return -EINTR;
    const long n = real_.read(fd, data, std::min(size, mostPerCall), offset);
    calls.push_back("read " + std::to_string(n));
    return n;
  }
  int sync(int fd) override {
    if (interrupted()) return -EINTR;
    calls.push_back("sync");
    return syncError != 0 ? -syncError : real_.sync(fd);
  }

 private:
  bool interrupted() {
    if (interruptions == 0) return false;
    --interruptions;
    calls.push_back("interrupted");
    return true;
  }
  FileSystem& real_;
};

}  // namespace kv::testing
