// Sequential text files: the error log, printer set-up files, report copies and the files
// rewritten whole for other parties (transfer file, labor summary, the "tables" file). Lines end
// in CR LF; bytes are code page 437 and pass through unchanged.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"

namespace kv {

/// Appends `line` and CR LF to the file (created when missing), as the error log is written.
void appendLine(const std::string& path, const std::string& line);

/// Appends bytes as they are to the file (created when missing; "" only creates it).
void appendText(const std::string& path, const std::string& bytes);

/// The length of the file in bytes, -1 when there is no such file.
long fileLength(const std::string& path);

/// Deletes the file; nothing happens when there is none.
void removeFile(const std::string& path);

/// The whole file as bytes. A missing file raises RunError(53).
std::string readWholeFile(const std::string& path);

/// A whole file's bytes, held in memory of their own (see readFileBytes()).
class FileBytes {
 public:
  std::string_view view() const { return {data_.get(), size_}; }
  size_t size() const { return size_; }

 private:
  friend FileBytes readFileBytes(const std::string& path);
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
};

/// The whole file as readWholeFile() reads it, into memory that is not cleared before the read:
/// for a large file that is read once and then only looked at (the ledger transfer file). A
/// missing file raises RunError(53).
FileBytes readFileBytes(const std::string& path);

/// The lines of a text file, each without its CR LF (a bare LF ends a line too); a last line
/// without an ending counts as a line. A missing file raises RunError(53).
std::vector<std::string> readLines(const std::string& path);

/// Whether a file name is that of a temporary of TextWriter: "." + the file's name + ".tmp" +
/// six letters or digits (".Transfer.001.tmpAb12Cd").
bool isWholeFileTemporary(std::string_view name);

/// Removes from `folder` (ending in a separator) the temporaries of whole-file writes that a
/// killed program left: they are never renamed into place, and no save names them. Only for a
/// session that holds the installation, so that no write of another is running. Returns how
/// many went; a folder that cannot be read is left alone.
int removeLeftoverTemporaries(const std::string& folder);

/// Writes a file whole: the text goes to a temporary file in the same directory, which commit()
/// renames over the target, so a crash leaves the old file or the new one, never half of one.
/// Without commit() (close(), destruction, closeAllFiles() after an error) the temporary file is
/// removed and the old file stays as it was. The new file keeps the old one's permissions.
class TextWriter : public OpenFile {
 public:
  /// Creates the temporary file next to `path` (resolved case-insensitively, so an existing
  /// file is replaced under its real spelling). OS failures raise RunError.
  explicit TextWriter(const std::string& path);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter() override;

  /// Adds `line` and CR LF.
  void writeLine(std::string_view line);
  /// Adds bytes as they are.
  void write(std::string_view bytes);
  /// Adds bytes made in place: `make(bytes)` appends them to the file's pending bytes, so that a
  /// file of many short lines is made without a copy of each line. When `make` throws, what it
  /// had appended is taken back.
  template <class Make>
  void writeMade(Make&& make) {
    refuseAfterCommit();
    const size_t before = pending_.size();
    try {
      make(pending_);
    } catch (...) {
      pending_.resize(before);
      throw;
    }
    flushWhenFull();
  }
  /// Puts the new file in place of the old one. Nothing may be written after it.
  void commit();
  /// Abandons an uncommitted file (the temporary file is removed).
  void close() override;

  const std::string& path() const { return path_; }

 private:
  void refuseAfterCommit() const;
  void flushWhenFull();
  void flush();
  void flushAndStartWriteback();

  std::string path_;
  std::string temp_path_;
  int fd_ = -1;
  std::string pending_;
  off_t written_ = 0;  // bytes of the temporary file written so far
};

/// Replaces the whole file with `bytes` through a TextWriter.
void writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kv
