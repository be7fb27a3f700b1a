// Record files of the projection, recipe, financial and ledger families, read through their
// layouts with each record wrapped in its family's accessor struct (ProjectionDay,
// HourlyVolumes, ...).
//
// Bytes past the end of a file read as the family's fill: zeros for the files that hold
// numbers (an empty projection or averages file reads as zero days, MBF 0 and integer 0,
// where blanks would read as 8224 transactions), blanks for text files. A record written past
// the end first completes the file with fill records, so no gap of blanks lands in a numeric
// file.
#pragma once

#include <cstdint>
#include <string>

#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

/// What the bytes past the end of a file read as.
enum class Fill : uint8_t { Zeros = 0, Blanks = ' ' };

/// Record n (from 1) of the file, the bytes past the end of the file reading as `fill`.
Record readFilled(LayoutFile& file, long n, Fill fill);
/// Writes `record` as record n; a partial last record and any records skipped over are first
/// completed with `fill`. A record of another length: RunError(5).
void writeFilled(LayoutFile& file, long n, const Record& record, Fill fill);

/// A LayoutFile whose records come wrapped in T (constructible from a Record, with a public
/// member `rec`).
template <class T>
class TypedFile {
 public:
  TypedFile(const Layout& layout, Fill fill) : file_(layout), fill_(fill) {}

  /// Opens `path` (created empty when missing).
  void open(const std::string& path) { file_.open(path); }
  /// Opens the file named by the layout's rule (layoutFileName).
  void openByRule() { file_.open(); }
  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }
  /// File length / record length (a fraction when the file ends in part of a record).
  double count() const { return file_.count(); }

  T read(long n) { return T(readFilled(file_, n, fill_)); }
  void write(long n, const T& value) { writeFilled(file_, n, value.rec, fill_); }
  /// Record `from` written unchanged as record `to` (the week shifts).
  void copyRecord(long from, long to) {
    writeFilled(file_, to, readFilled(file_, from, fill_), fill_);
  }

  const Layout& layout() const { return file_.layout(); }
  Fill fill() const { return fill_; }
  LayoutFile& file() { return file_; }

 private:
  LayoutFile file_;
  Fill fill_;
};

/// Copies `count` records of `from`, starting at record `first`, into `to` from record `dest`
/// on, every byte unchanged (the averages copies from and to the volume history).
template <class T, class U>
void copyRecords(TypedFile<T>& from, long first, TypedFile<U>& to, long dest, long count) {
  for (long i = 0; i < count; ++i) {
    const Record r = readFilled(from.file(), first + i, from.fill());
    writeFilled(to.file(), dest + i, Record(to.layout(), r.bytes()), to.fill());
  }
}

}  // namespace kv
