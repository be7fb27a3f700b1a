#include "common/file_system.h"

#include <unistd.h>

#include <cerrno>

#include "common/run_error.h"

namespace kv {

namespace {

long osWrite(int fd, const void* data, size_t size, long offset) {
  const ssize_t n = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
  return n < 0 ? -errno : n;
}

long osRead(int fd, void* data, size_t size, long offset) {
  const ssize_t n = offset < 0 ? ::read(fd, data, size) : ::pread(fd, data, size, offset);
  return n < 0 ? -errno : n;
}

int osSync(int fd) {
  return ::fsync(fd) == 0 ? 0 : -errno;
}

class OperatingSystemFiles : public FileSystem {
 public:
  long write(int fd, const void* data, size_t size, long offset) override {
    return osWrite(fd, data, size, offset);
  }
  long read(int fd, void* data, size_t size, long offset) override {
    return osRead(fd, data, size, offset);
  }
  int sync(int fd) override { return osSync(fd); }
};

OperatingSystemFiles operatingSystemFiles;
FileSystem* replacement = nullptr;  // a test's file system

}  // namespace

FileSystem& fileSystem() {
  return replacement != nullptr ? *replacement : operatingSystemFiles;
}

void useFileSystem(FileSystem* fs) {
  replacement = fs;
}

long writeOnce(int fd, const void* data, size_t size, long offset) {
  return replacement != nullptr ? replacement->write(fd, data, size, offset)
                                : osWrite(fd, data, size, offset);
}

long readOnce(int fd, void* data, size_t size, long offset) {
  return replacement != nullptr ? replacement->read(fd, data, size, offset)
                                : osRead(fd, data, size, offset);
}

int syncOnce(int fd) {
  return replacement != nullptr ? replacement->sync(fd) : osSync(fd);
}

bool interruptedBySignal() {
  return errno == EINTR;
}

int writeAll(int fd, const void* data, size_t size, long offset) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const long n = writeOnce(fd, at, size, offset);
    if (n == -EINTR) continue;
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) return EIO;  // a regular file or device that takes nothing and says nothing
    at += n;
    size -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return 0;
}

int readAll(int fd, void* data, size_t size, long offset, size_t& got) {
  char* at = static_cast<char*>(data);
  got = 0;
  while (got < size) {
    const long n = readOnce(fd, at + got, size - got, offset < 0 ? -1 : offset + long(got));
    if (n == -EINTR) continue;
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) break;  // the end of the file
    got += static_cast<size_t>(n);
  }
  return 0;
}

void writeAllOrRaise(int fd, std::string_view bytes, long offset, const std::string& path) {
  if (const int e = writeAll(fd, bytes.data(), bytes.size(), offset); e != 0)
    throwOsError(e, "cannot write " + path);
}

int fileErrorNumber(int errnum) {
  switch (errnum) {
    case ENOENT:
      return err::kFileNotFound;
    case ENOTDIR:
      return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit the process runs under: no more room, as a full disk
      return err::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
      return err::kBadFileName;
    default:
      return err::kDeviceIoError;
  }
}

int deviceErrorNumber(int errnum) {
  switch (errnum) {
    case ENOENT:  // the device, the file's directory or the spool directory is not there
    case ENOTDIR:
    case ENODEV:
    case EAGAIN:  // the device took nothing for the whole device timeout
    case ETIMEDOUT:
      return err::kDeviceTimeout;
    case ENOSPC:  // nowhere to put the bytes: the paper has run out
    case EDQUOT:
    case EFBIG:  // a spool file at the size limit the program runs under
      return err::kOutOfPaper;
    default:  // ENXIO (a FIFO nobody reads), EPIPE, EIO, EACCES, ...
      return err::kDeviceFault;
  }
}

}  // namespace kv
