// A record file read and written as records of one layout, and the name of a layout's file in
// an installation. The typed records of the file families (store, inventory, labor, sales,
// prep, company) are built on these.
//
// A record past the end of the file reads as the layout's fill (zeros for the files of
// numbers, blanks for the files of text: Layout::fill), and a record written past the end
// first completes the file with such records, so no gap of blanks lands in a file of numbers.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"
#include "common/record_file.h"
#include "common/save_set.h"
#include "formats/layout.h"

namespace kv {

/// The file of `layout` in `inst`: DataPath + base name for shared files, DataPath + base name
/// + StoreNo for per-store files ("KVDINVT." + "001"), base name + StoreNo in the current
/// directory for CurrentDir files ("labstd.001"). A store number that would leave the
/// directory is refused (RunError 52). Accounting and record-manager files are named by their
/// families (a company code or user number is part of the name): RunError 5 here.
std::string layoutFileName(const Layout& layout, const Installation& inst);

/// A field name formed at run time ("StartHour12") kept for the life of the program, for the
/// layout tables that repeat a group of fields.
const char* keptName(std::string name);

/// A record file whose records are those of one layout.
class LayoutFile {
 public:
  explicit LayoutFile(const Layout& layout) : layout_(&layout) {}

  /// Opens `path` (created empty when missing) with the layout's record length.
  void open(const std::string& path);
  /// Opens the layout's file in `inst` (layoutFileName).
  void open(const Installation& inst) { open(layoutFileName(*layout_, inst)); }
  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }

  const Layout& layout() const { return *layout_; }
  /// File length / record length, a fraction when the file ends in part of a record.
  double count() const { return file_.count(); }
  /// The number of whole records.
  long wholeRecords() const;

  /// Record n (from 1) as the file holds it; bytes beyond the end of the file read as the
  /// layout's fill (emptyRecord).
  Record read(long n);
  /// Writes `rec` as record n; n = count + 1 extends the file. A partial last record and any
  /// records skipped over are first completed with the layout's fill. A record of another
  /// length: RunError(5); n < 1: RunError(63).
  void write(long n, const Record& rec);
  /// Writes `recs` as records first, first + 1, ... in one write of the file: the same bytes
  /// as writing them one by one.
  void writeRecords(long first, const std::vector<Record>& recs);

  RecordFile& recordFile() { return file_; }

 private:
  void requireRecord(const Record& rec) const;
  void fillUpTo(long n);

  const Layout* layout_;
  RecordFile file_;
};

/// The one way to open a file family's file: the layout's file in `inst`, opened (created
/// empty when missing).
LayoutFile openLayoutFile(const Layout& layout, const Installation& inst);
/// The copy of the layout's file in `inst` that `save` stages, opened (see SaveSet): the file
/// itself changes only when the save commits.
LayoutFile openStagedLayoutFile(SaveSet& save, const Layout& layout, const Installation& inst);

}  // namespace kv
