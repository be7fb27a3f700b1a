#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/paths.h"
#include "common/run_error.h"
#include "common/save_set.h"

namespace kv {

namespace {

std::vector<OpenFile*>& registry() {
  static std::vector<OpenFile*> files;
  return files;
}

void writeAll(int fd, const uint8_t* data, size_t size, off_t offset, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwOsError(errno, "cannot write " + path);
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
}

}  // namespace

OpenFile::OpenFile() {
  registry().push_back(this);
}
OpenFile::OpenFile(const OpenFile&) {
  registry().push_back(this);
}
OpenFile::~OpenFile() {
  auto& files = registry();
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

void closeAllFiles() {
  // Copy first: closing must not depend on the registry staying as it is.
  std::vector<OpenFile*> files = registry();
  for (OpenFile* f : files) f->close();
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : OpenFile(),
      fd_(std::exchange(other.fd_, -1)),
      length_(other.length_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    length_ = other.length_;
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::open(const std::string& path, int recordLength) {
  close();
  if (recordLength < 1) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   "record length " + std::to_string(recordLength) + " for " + path);
  }
  // A save that a killed program left half-way in this folder is settled before any of its
  // files is read.
  std::string real = paths::resolve(path);
  recoverSavesBeside(real);
  int fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throwOsError(errno, "cannot open " + real);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    throwOsError(e, "cannot open " + real);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw RunError(err::kBadFileName, 0, real + " is not a plain file");
  }
  fd_ = fd;
  length_ = recordLength;
  path_ = real;
  buffer_.assign(static_cast<size_t>(recordLength), ' ');
}

void RecordFile::requireOpen(const char* what) const {
  if (fd_ < 0) throw RunError(err::kBadFileMode, 0, std::string(what) + " on a closed record file");
}

double RecordFile::count() const {
  requireOpen("record count");
  struct stat st;
  if (::fstat(fd_, &st) != 0) throwOsError(errno, "cannot read the length of " + path_);
  return static_cast<double>(st.st_size) / length_;
}

void RecordFile::read(long n) {
  requireOpen("read");
  if (n < 1)
    throw RunError(err::kBadRecordNumber, 0, "record " + std::to_string(n) + " of " + path_);
  buffer_.assign(static_cast<size_t>(length_), ' ');
  const off_t offset = static_cast<off_t>(n - 1) * length_;
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t got = ::pread(fd_, buffer_.data() + done, buffer_.size() - done,
                          offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throwOsError(errno, "cannot read " + path_);
    }
    if (got == 0) break;  // end of file: the rest stays blank
    done += static_cast<size_t>(got);
  }
}

void RecordFile::sync() {
  requireOpen("sync");
  if (::fsync(fd_) != 0) throwOsError(errno, "cannot write " + path_);
}

void RecordFile::write(long n) {
  requireOpen("write");
  if (n < 1)
    throw RunError(err::kBadRecordNumber, 0, "record " + std::to_string(n) + " of " + path_);
  buffer_.resize(static_cast<size_t>(length_), ' ');
  const off_t offset = static_cast<off_t>(n - 1) * length_;
  struct stat st;
  if (::fstat(fd_, &st) != 0) throwOsError(errno, "cannot read the length of " + path_);
  if (st.st_size < offset) {
    // Records skipped over are written as blanks, not left as zero bytes of a sparse file.
    const std::vector<uint8_t> blanks(64 * 1024, ' ');
    for (off_t at = st.st_size; at < offset;) {
      const size_t size = static_cast<size_t>(std::min<off_t>(offset - at, blanks.size()));
      writeAll(fd_, blanks.data(), size, at, path_);
      at += static_cast<off_t>(size);
    }
  }
  writeAll(fd_, buffer_.data(), buffer_.size(), offset, path_);
}

void RecordFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool recordFileExists(const std::string& path) {
  const std::string real = paths::resolve(path);
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throwOsError(errno, "cannot test " + real);
  }
  if (!S_ISREG(st.st_mode)) return false;
  if (st.st_size > 0) return true;
  ::unlink(real.c_str());  // an empty file counts as absent and is not left behind
  return false;
}

}  // namespace kv
