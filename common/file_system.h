// The operating system's file calls, behind one small interface, so that the suite's record,
// text, save and lock files can be tested against a disk that fails or is interrupted. The
// loops that make one step of the suite out of several of the operating system's calls (a write
// or read cut short, a call interrupted by a signal) are written once here, over the interface,
// and an operating-system error becomes the suite's error number here and nowhere else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

/// One call each, as the operating system makes it: a result below 0 is the negated errno.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Writes up to `size` bytes at `offset`; an offset below 0 writes at the descriptor's own
  /// place (its end, when it was opened for appending).
  virtual long write(int fd, const void* data, size_t size, long offset) = 0;
  /// Reads up to `size` bytes at `offset` (below 0: from the descriptor's place); 0 at the end.
  virtual long read(int fd, void* data, size_t size, long offset) = 0;
  /// Waits until the file's (or folder's) bytes are on the disk; 0 or the negated errno.
  virtual int sync(int fd) = 0;
};

/// The interface every file of the suite is written and read through: the operating system's
/// own unless a test put another in its place.
FileSystem& fileSystem();

/// For tests: `fs` serves every call from now on; nullptr gives the operating system's back.
void useFileSystem(FileSystem* fs);

/// One call of fileSystem()'s. Without a replacement the operating system is called straight,
/// not through the interface's table: the sanitizers' check of such a call probes memory with a
/// write of its own, which would count among a report's writes.
long writeOnce(int fd, const void* data, size_t size, long offset);
long readOnce(int fd, void* data, size_t size, long offset);
int syncOnce(int fd);

/// Writes all `size` bytes, continuing a write cut short and calling again when a signal
/// interrupted it. Returns 0, or the errno that stopped it.
int writeAll(int fd, const void* data, size_t size, long offset);

/// Reads until `size` bytes are in or the file ends, continuing as writeAll does; `got` is the
/// number of bytes read (also on an error). Returns 0, or the errno that stopped it.
int readAll(int fd, void* data, size_t size, long offset, size_t& got);

/// writeAll of `bytes`, raising the suite's error for a failure (RunError, `what` + path).
void writeAllOrRaise(int fd, std::string_view bytes, long offset, const std::string& path);

/// Calls `call` again for as long as it fails because a signal interrupted it (a result below
/// 0 with errno EINTR); returns its last result. For the calls outside the interface (a lock,
/// a wait for a child).
template <class Call>
auto retryInterrupted(Call call) -> decltype(call());

/// The suite's error number for an operating-system error on a file: 53 not found, 76 a path
/// through something that is not a folder, 70 permission denied (a read-only file system too),
/// 61 disk full (a quota too), 52 a bad name, 57 any other input/output error.
int fileErrorNumber(int errnum);

/// The suite's error number for an operating-system error on a printer destination: 24 device
/// timeout (nothing there, or it took nothing), 27 out of paper (no room for the bytes), 25
/// device fault for the rest.
int deviceErrorNumber(int errnum);

bool interruptedBySignal();  // errno == EINTR, for retryInterrupted

template <class Call>
auto retryInterrupted(Call call) -> decltype(call()) {
  for (;;) {
    const auto result = call();
    if (!(result < 0 && interruptedBySignal())) return result;
  }
}

}  // namespace kv
