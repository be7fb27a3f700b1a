// Record files of the projection, recipe, financial and ledger families, read through their
// layouts with each record wrapped in its family's accessor struct (ProjectionDay,
// HourlyVolumes, ...). Records past the end of a file read as the layout's fill, as for every
// LayoutFile.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"
#include "common/save_set.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

/// A LayoutFile whose records come wrapped in T (constructible from a Record, with a public
/// member `rec`).
template <class T>
class TypedFile {
 public:
  explicit TypedFile(const Layout& layout) : file_(layout) {}

  /// Opens `path` (created empty when missing).
  void open(const std::string& path) { file_.open(path); }
  /// Opens the layout's file in `inst` (layoutFileName).
  void open(const Installation& inst) { file_.open(inst); }
  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }
  /// File length / record length (a fraction when the file ends in part of a record).
  double count() const { return file_.count(); }

  T read(long n) { return T(file_.read(n)); }
  void write(long n, const T& value) { file_.write(n, value.rec); }
  /// Writes `values` as records first, first + 1, ... in one write (LayoutFile::writeRecords).
  void writeRecords(long first, const std::vector<T>& values) {
    std::vector<Record> recs;
    recs.reserve(values.size());
    for (const T& v : values) recs.push_back(v.rec);
    file_.writeRecords(first, recs);
  }
  /// Record `from` written unchanged as record `to` (the week shifts).
  void copyRecord(long from, long to) { file_.write(to, file_.read(from)); }

  const Layout& layout() const { return file_.layout(); }
  LayoutFile& file() { return file_; }

 private:
  LayoutFile file_;
};

/// The one way to open a typed family's file: the layout's file in `inst`, opened (created
/// empty when missing).
template <class T>
TypedFile<T> openTypedFile(const Layout& layout, const Installation& inst) {
  TypedFile<T> file(layout);
  file.open(inst);
  return file;
}
/// The same for a file named by its family (the accounting package's files).
template <class T>
TypedFile<T> openTypedFile(const Layout& layout, const std::string& path) {
  TypedFile<T> file(layout);
  file.open(path);
  return file;
}

/// The copy of the layout's file in `inst` that `save` stages, opened: a save over several
/// records or files writes there, and the file itself changes only when the save commits.
template <class T>
TypedFile<T> openStagedFile(SaveSet& save, const Layout& layout, const Installation& inst) {
  return openTypedFile<T>(layout, save.stage(layoutFileName(layout, inst)));
}
/// The same for a file named by its family (the accounting package's files).
template <class T>
TypedFile<T> openStagedFile(SaveSet& save, const Layout& layout, const std::string& path) {
  return openTypedFile<T>(layout, save.stage(path));
}

/// Copies `count` records of `from`, starting at record `first`, into `to` from record `dest`
/// on, every byte unchanged (the averages copies from and to the volume history).
template <class T, class U>
void copyRecords(TypedFile<T>& from, long first, TypedFile<U>& to, long dest, long count) {
  for (long i = 0; i < count; ++i) {
    const Record r = from.file().read(first + i);
    to.file().write(dest + i, Record(to.layout(), r.bytes()));
  }
}

}  // namespace kv
