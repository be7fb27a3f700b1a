// Fixed-length record files: the store, item, projection and labor files of the suite. Record n
// (from 1) occupies bytes (n - 1) x L .. n x L - 1. Every write goes straight to the file, so a
// record written is seen by the next program (and by a crash, in the order written). Reads and
// lengths are served from blocks of the file held in memory, shared by every record file open
// on the same file in this program and kept up to date by their writes; what is held is read
// afresh at every open and after every key wait and pause, when another program may have changed
// the file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

/// A file that the frame's "close all files" (standard exit, error handler) must close. Every
/// such object registers itself for its whole lifetime; close() must be safe to call twice.
class OpenFile {
 public:
  virtual void close() = 0;

 protected:
  OpenFile();
  OpenFile(const OpenFile&);
  OpenFile& operator=(const OpenFile&) = default;
  virtual ~OpenFile();
};

/// Closes every open record file (and abandons every text file not yet committed).
void closeAllFiles();

/// Forgets every block and length held of the record files, so the next read of each goes to the
/// file, and the folders found on the way to them (paths::forgetFolders): the screen calls it
/// after every key wait and pause.
void dropHeldRecords();
/// Forgets what is held of the file open as `fd` (a record file written here other than through
/// RecordFile, a text file appended to in place). Nothing happens when none is held.
void dropHeldRecordsOf(int fd);

struct HeldFile;

class RecordFile : public OpenFile {
 public:
  RecordFile() = default;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile() override;

  /// Opens `path` (formed by paths::join; resolved case-insensitively again here) for reading
  /// and writing records of `recordLength` bytes, creating an empty file when it is missing.
  /// An open file is closed first. OS failures raise RunError (53, 70, 76, 57 ...);
  /// recordLength < 1 raises RunError(5).
  void open(const std::string& path, int recordLength);
  bool isOpen() const { return fd_ >= 0; }
  /// The path as opened (the real spelling of an existing file).
  const std::string& path() const { return path_; }
  int recordLength() const { return length_; }

  /// File length / record length: 0 for an empty file, 2 for 760 bytes of 380-byte records,
  /// 2.5 when the file ends in half a record. Callers compare it as a number.
  double count() const;

  /// The record buffer, recordLength() bytes; read() fills it, write() writes it.
  std::vector<uint8_t>& buffer() { return buffer_; }
  const std::vector<uint8_t>& buffer() const { return buffer_; }

  /// Reads record n (from 1) into the buffer. A partial last record is padded with blanks
  /// (0x20); a record wholly beyond the end reads as all blanks and reports nothing (callers
  /// compare record numbers with count() first). n < 1 raises RunError(63).
  void read(long n);

  /// Writes the buffer (padded with blanks or cut to recordLength) as record n (from 1).
  /// n = count() + 1 extends the file by one record; beyond that, the gap is filled with blank
  /// records. n < 1 raises RunError(63).
  void write(long n);
  /// Writes whole records (a multiple of recordLength() bytes) as records first, first + 1, ...
  /// in one write: the same bytes as writing them one by one, a gap before them filled the same
  /// way. Another length raises RunError(5), first < 1 RunError(63).
  void writeRecords(long first, const std::vector<uint8_t>& records);
  /// Waits until every record written so far is on the disk (fsync), for a write that a
  /// later write must not overtake in a power cut. OS failures raise RunError.
  void sync();

  void close() override;

 private:
  void requireOpen(const char* what) const;
  void writeAt(off_t offset, const uint8_t* data, size_t size);

  int fd_ = -1;
  std::shared_ptr<HeldFile> held_;  // the blocks and length held of the open file
  int length_ = 0;
  std::string path_;
  std::vector<uint8_t> buffer_;
};

/// The existence test of the suite: true when the file exists with a length > 0. A file found
/// empty is deleted, so that the test never leaves an empty file behind; a missing file is not
/// created. Nothing stays open.
bool recordFileExists(const std::string& path);

}  // namespace kv
