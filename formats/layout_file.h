// A record file read and written as records of one layout, and the standard name of a
// layout's file for the selected store. The typed records of the file families (store,
// inventory, labor, sales, prep, company) are built on these.
#pragma once

#include <string>

#include "common/record_file.h"
#include "formats/layout.h"

namespace kv {

/// The file of `layout` for the current common block: DataPath + base name for shared files,
/// DataPath + base name + StoreNo for per-store files ("KVDINVT." + "001"), base name +
/// StoreNo in the current directory for CurrentDir files ("labstd.001"). A store number that
/// would leave the directory is refused (RunError 52). Accounting and record-manager layouts
/// are not named here (RunError 5).
std::string layoutFileName(const Layout& layout);

/// A field name formed at run time ("StartHour12") kept for the life of the program, for the
/// layout tables that repeat a group of fields.
const char* keptName(std::string name);

/// A record file whose records are those of one layout.
class LayoutFile {
 public:
  explicit LayoutFile(const Layout& layout) : layout_(&layout) {}

  /// Opens `path` (created empty when missing) with the layout's record length.
  void open(const std::string& path);
  /// Opens the layout's standard file (layoutFileName).
  void open() { open(layoutFileName(*layout_)); }
  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }

  const Layout& layout() const { return *layout_; }
  /// File length / record length, a fraction when the file ends in part of a record.
  double count() const { return file_.count(); }
  /// The number of whole records.
  long wholeRecords() const;

  /// Record n (from 1) as the file holds it; bytes beyond the end of the file read as blanks.
  Record read(long n);
  /// Record n, with the bytes beyond the end of the file taken from `empty` instead, for the
  /// files whose missing records must read as zero numbers and blank text.
  Record readOr(long n, const Record& empty);
  /// Writes `rec` as record n; n = count + 1 extends the file (a gap is filled with blanks).
  void write(long n, const Record& rec);

  RecordFile& recordFile() { return file_; }

 private:
  const Layout* layout_;
  RecordFile file_;
};

}  // namespace kv
