#include "common/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/file_system.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/run_error.h"

namespace kv {

namespace {

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  writeAllOrRaise(fd, bytes, -1, path);
}

mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void appendText(const std::string& path, const std::string& bytes) {
  const std::string real = paths::resolve(path);
  int fd = ::open(real.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throwOsError(errno, "cannot open " + real);
  try {
    writeAll(fd, bytes, real);  // one write, so a log line is never split
  } catch (...) {
    dropHeldRecordsOf(fd);
    ::close(fd);
    throw;
  }
  dropHeldRecordsOf(fd);  // a record file open on it reads the appended bytes
  ::close(fd);
}

void appendLine(const std::string& path, const std::string& line) {
  appendText(path, line + "\r\n");
}

long fileLength(const std::string& path) {
  const std::string real = paths::resolve(path);
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    throwOsError(errno, "cannot read the length of " + real);
  }
  return static_cast<long>(st.st_size);
}

void removeFile(const std::string& path) {
  const std::string real = paths::resolve(path);
  if (::unlink(real.c_str()) != 0 && errno != ENOENT) throwOsError(errno, "cannot delete " + real);
}

namespace {

// Reads the file to its end into memory that `grow(room, used)` makes room for, keeping the
// `used` bytes already read, and returns how many bytes it holds. The room asked for first is the
// whole file's (a file that grows meanwhile is read to its end all the same).
template <class Grow>
size_t readToEnd(const std::string& path, Grow&& grow) {
  const std::string real = paths::resolve(path);
  int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwOsError(errno, "cannot open " + real);
  struct stat st {};
  size_t room = 16 * 1024;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    room = static_cast<size_t>(st.st_size) + 1;  // + 1: the read that finds the end
  char* data = nullptr;
  size_t size = 0;
  size_t used = 0;
  for (;;) {
    if (used == size) {
      size = std::max(room, size * 2);
      data = grow(size, used);
    }
    size_t got = 0;
    if (const int e = readAll(fd, data + used, size - used, -1, got); e != 0) {
      ::close(fd);
      throwOsError(e, "cannot read " + real);
    }
    used += got;
    if (used < size) break;  // the end of the file came first
  }
  ::close(fd);
  return used;
}

}  // namespace

std::string readWholeFile(const std::string& path) {
  // Straight into the text, which is sized (and so cleared) ahead of each read.
  std::string bytes;
  const size_t used = readToEnd(path, [&bytes](size_t room, size_t) {
    bytes.resize(room);
    return bytes.data();
  });
  bytes.resize(used);
  return bytes;
}

FileBytes readFileBytes(const std::string& path) {
  FileBytes bytes;
  bytes.size_ = readToEnd(path, [&bytes](size_t room, size_t used) {
    // Room that is not cleared: the read overwrites it.
    auto more = std::make_unique_for_overwrite<char[]>(room);
    if (used > 0) std::memcpy(more.get(), bytes.data_.get(), used);
    bytes.data_ = std::move(more);
    return bytes.data_.get();
  });
  return bytes;
}

std::vector<std::string> readLines(const std::string& path) {
  const std::string bytes = readWholeFile(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r' && end < bytes.size()) --end;
    lines.push_back(bytes.substr(start, end - start));
    start = next;
  }
  return lines;
}

bool isWholeFileTemporary(std::string_view name) {
  constexpr std::string_view kMark = ".tmp";
  constexpr size_t kRandom = 6;  // mkstemp's XXXXXX
  if (name.size() < 1 + 1 + kMark.size() + kRandom || name[0] != '.') return false;
  const std::string_view tail = name.substr(name.size() - kRandom);
  if (!std::all_of(tail.begin(), tail.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
    return false;
  return name.substr(name.size() - kRandom - kMark.size(), kMark.size()) == kMark;
}

int removeLeftoverTemporaries(const std::string& folder) {
  const std::string dir = folder.empty() ? "." : paths::resolve(folder);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (isWholeFileTemporary(e->d_name)) names.emplace_back(e->d_name);
  ::closedir(d);
  for (const std::string& n : names) {
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + n;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
      ++removed;
  }
  return removed;
}

TextWriter::TextWriter(const std::string& path) : path_(paths::resolve(path)) {
  const size_t slash = path_.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string templ = dir + "." + name + ".tmpXXXXXX";
  fd_ = ::mkstemp(templ.data());
  if (fd_ < 0) throwOsError(errno, "cannot create a temporary file for " + path_);
  temp_path_ = templ;
  struct stat st;
  const mode_t mode = ::stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
  ::fchmod(fd_, mode);
}

TextWriter::~TextWriter() {
  close();
}

void TextWriter::writeLine(std::string_view line) {
  write(line);
  write("\r\n");
}

void TextWriter::write(std::string_view bytes) {
  refuseAfterCommit();
  pending_.append(bytes);
  flushWhenFull();
}

void TextWriter::refuseAfterCommit() const {
  if (fd_ < 0) throw RunError(err::kBadFileMode, 0, "write after commit of " + path_);
}

void TextWriter::flushWhenFull() {
  if (pending_.size() >= 64 * 1024) flushAndStartWriteback();
}

void TextWriter::flush() {
  writeAll(fd_, pending_, temp_path_);
  written_ += static_cast<off_t>(pending_.size());
  pending_.clear();
}

void TextWriter::flushAndStartWriteback() {
  const off_t from = written_;
  flush();
  // The disk starts on this piece while the rest of the file is made, so that the sync of the
  // commit waits only for the last ones. A head start and nothing more: it waits for nothing,
  // and what it cannot do (another kind of file system) is left to the commit's sync.
  (void)::sync_file_range(fd_, from, written_ - from, SYNC_FILE_RANGE_WRITE);
}

void TextWriter::commit() {
  if (fd_ < 0) throw RunError(err::kBadFileMode, 0, "commit of a closed file " + path_);
  flush();
  if (const int e = -syncOnce(fd_); e != 0) throwOsError(e, "cannot write " + temp_path_);
  if (::close(fd_) != 0) {
    fd_ = -1;
    int e = errno;
    ::unlink(temp_path_.c_str());
    throwOsError(e, "cannot write " + temp_path_);
  }
  fd_ = -1;
  if (::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    int e = errno;
    ::unlink(temp_path_.c_str());
    throwOsError(e, "cannot replace " + path_);
  }
}

void TextWriter::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_path_.c_str());
  }
  pending_.clear();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
  TextWriter w(path);
  w.write(bytes);
  w.commit();
}

}  // namespace kv
