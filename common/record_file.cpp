#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "common/file_system.h"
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
  writeAllOrRaise(fd, {reinterpret_cast<const char*>(data), size}, offset, path);
}

// Reads are served in blocks of this size; a file holds at most kMostHeld bytes of them at once
// (more is dropped and read again), enough for the largest item or invoice file whole.
constexpr off_t kBlock = 64 * 1024;
constexpr size_t kMostHeld = 4 * 1024 * 1024;

// Raised at every key wait and pause: a file held at an older round is read afresh.
uint64_t heldRound = 1;

}  // namespace

// What this program holds of one file (one device and inode): its length and the blocks read,
// shared by every RecordFile open on it, so a write through one is seen by a read through another.
struct HeldFile {
  uint64_t round = 0;
  bool lengthKnown = false;
  off_t length = 0;
  size_t heldBytes = 0;
  std::vector<std::vector<uint8_t>> blocks;  // block k holds bytes k x kBlock ..; empty: not read

  void forget() {
    lengthKnown = false;
    blocks.clear();
    heldBytes = 0;
  }
  // Drops what an earlier round held.
  void catchUp() {
    if (round != heldRound) {
      forget();
      round = heldRound;
    }
  }
  // The length as the file has it now, for a write beyond the end held: the gap it fills with
  // blanks must start where the file really ends. A length that changed drops the blocks.
  off_t lengthNow(int fd, const std::string& path) {
    const off_t held = lengthOf(fd, path);
    lengthKnown = false;
    const off_t now = lengthOf(fd, path);
    if (now != held) {
      forget();
      length = now;
      lengthKnown = true;
    }
    return now;
  }
  off_t lengthOf(int fd, const std::string& path) {
    catchUp();
    if (!lengthKnown) {
      struct stat st;
      if (::fstat(fd, &st) != 0) throwOsError(errno, "cannot read the length of " + path);
      length = st.st_size;
      lengthKnown = true;
    }
    return length;
  }
  // Block k as the file holds it now (up to the length known).
  const std::vector<uint8_t>& block(int fd, size_t k, const std::string& path) {
    if (k < blocks.size() && !blocks[k].empty()) return blocks[k];
    const off_t start = static_cast<off_t>(k) * kBlock;
    const size_t want = static_cast<size_t>(std::min(kBlock, length - start));
    if (heldBytes + want > kMostHeld) {
      blocks.clear();
      heldBytes = 0;
    }
    if (blocks.size() <= k) blocks.resize(k + 1);
    std::vector<uint8_t> bytes(want);
    size_t done = 0;
    // A file shorter than known: what is missing reads as blanks.
    if (const int e = readAll(fd, bytes.data(), want, start, done); e != 0)
      throwOsError(e, "cannot read " + path);
    bytes.resize(done);
    heldBytes += done;
    blocks[k] = std::move(bytes);
    return blocks[k];
  }
  // Copies bytes offset .. offset + size - 1 into `out`; bytes beyond the end stay as they are.
  void read(int fd, off_t offset, uint8_t* out, size_t size, const std::string& path) {
    const off_t end = std::min(offset + static_cast<off_t>(size), lengthOf(fd, path));
    for (off_t at = offset; at < end;) {
      const size_t k = static_cast<size_t>(at / kBlock);
      const off_t start = static_cast<off_t>(k) * kBlock;
      const std::vector<uint8_t>& b = block(fd, k, path);
      const off_t stop = std::min(end, start + static_cast<off_t>(b.size()));
      if (stop > at) std::memcpy(out + (at - offset), b.data() + (at - start), stop - at);
      at = start + kBlock;
    }
  }
  // Bytes offset .. offset + size - 1 were written, after blanks from the old length up to
  // offset when the file was shorter: the held blocks and length become the file's.
  void wrote(off_t offset, const uint8_t* data, size_t size) {
    const off_t oldLength = length;
    const off_t end = offset + static_cast<off_t>(size);
    length = std::max(length, end);
    const off_t from = std::min(oldLength, offset);
    for (size_t k = static_cast<size_t>(from / kBlock); k < blocks.size(); ++k) {
      std::vector<uint8_t>& b = blocks[k];
      const off_t start = static_cast<off_t>(k) * kBlock;
      if (start >= end) break;
      if (b.empty()) continue;
      if (static_cast<off_t>(b.size()) != std::min(kBlock, oldLength - start)) {
        heldBytes -= b.size();  // read short of the length known: read it again
        b.clear();
        b.shrink_to_fit();
        continue;
      }
      const size_t grown = static_cast<size_t>(std::min(kBlock, length - start));
      heldBytes += grown - b.size();
      b.resize(grown, ' ');  // the blanks written over a gap
      const off_t lo = std::max(offset, start), hi = std::min(end, start + kBlock);
      if (hi > lo) std::memcpy(b.data() + (lo - start), data + (lo - offset), hi - lo);
    }
  }
};

namespace {

// Every file held, by device and inode; an entry lives as long as a RecordFile has it open.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<HeldFile>>& heldFiles() {
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<HeldFile>> files;
  return files;
}

std::shared_ptr<HeldFile> heldFileFor(const struct stat& st) {
  auto& files = heldFiles();
  for (auto it = files.begin(); it != files.end();) it = it->second.expired() ? files.erase(it) : ++it;
  std::weak_ptr<HeldFile>& slot = files[{st.st_dev, st.st_ino}];
  std::shared_ptr<HeldFile> held = slot.lock();
  if (!held) {
    held = std::make_shared<HeldFile>();
    slot = held;
  }
  // A file opened is read as it is now: what was held of it is dropped, the length is the one
  // the open found.
  held->forget();
  held->round = heldRound;
  held->length = st.st_size;
  held->lengthKnown = true;
  return held;
}

}  // namespace

void dropHeldRecords() {
  ++heldRound;
  paths::forgetFolders();
}

void dropHeldRecordsOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    dropHeldRecords();  // the file cannot be told: forget them all
    return;
  }
  auto& files = heldFiles();
  auto it = files.find({st.st_dev, st.st_ino});
  if (it == files.end()) return;
  if (std::shared_ptr<HeldFile> held = it->second.lock()) held->forget();
}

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
      held_(std::move(other.held_)),
      length_(other.length_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    held_ = std::move(other.held_);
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
  held_ = heldFileFor(st);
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
  return static_cast<double>(held_->lengthOf(fd_, path_)) / length_;
}

void RecordFile::read(long n) {
  requireOpen("read");
  if (n < 1)
    throw RunError(err::kBadRecordNumber, 0, "record " + std::to_string(n) + " of " + path_);
  buffer_.assign(static_cast<size_t>(length_), ' ');  // beyond the end: blanks
  held_->read(fd_, static_cast<off_t>(n - 1) * length_, buffer_.data(), buffer_.size(), path_);
}

void RecordFile::sync() {
  requireOpen("sync");
  if (const int e = -syncOnce(fd_); e != 0) throwOsError(e, "cannot write " + path_);
}

void RecordFile::write(long n) {
  requireOpen("write");
  if (n < 1)
    throw RunError(err::kBadRecordNumber, 0, "record " + std::to_string(n) + " of " + path_);
  buffer_.resize(static_cast<size_t>(length_), ' ');
  writeAt(static_cast<off_t>(n - 1) * length_, buffer_.data(), buffer_.size());
}

void RecordFile::writeRecords(long first, const std::vector<uint8_t>& records) {
  requireOpen("write");
  if (first < 1)
    throw RunError(err::kBadRecordNumber, 0, "record " + std::to_string(first) + " of " + path_);
  if (records.size() % static_cast<size_t>(length_) != 0)
    throw RunError(err::kIllegalFunctionCall, 0,
                   std::to_string(records.size()) + " bytes are no whole records of " + path_);
  if (records.empty()) return;
  writeAt(static_cast<off_t>(first - 1) * length_, records.data(), records.size());
}

void RecordFile::writeAt(off_t offset, const uint8_t* data, size_t size) {
  try {
    off_t fileLength = held_->lengthOf(fd_, path_);
    if (fileLength < offset) fileLength = held_->lengthNow(fd_, path_);
    if (fileLength < offset) {
      // Records skipped over are written as blanks, not left as zero bytes of a sparse file.
      const std::vector<uint8_t> blanks(64 * 1024, ' ');
      for (off_t at = fileLength; at < offset;) {
        const size_t piece = static_cast<size_t>(std::min<off_t>(offset - at, blanks.size()));
        writeAll(fd_, blanks.data(), piece, at, path_);
        at += static_cast<off_t>(piece);
      }
    }
    writeAll(fd_, data, size, offset, path_);
  } catch (...) {
    held_->forget();  // a write that failed part-way: the file is read again
    throw;
  }
  held_->wrote(offset, data, size);
}

void RecordFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  held_.reset();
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
