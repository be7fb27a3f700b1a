// A file family's file, read through its layout with each record wrapped in the family's
// record type (ProjectionDay, InventoryItem, ...), and the one way to open it: openFile<T>, the
// layout coming from the record type. Records past the end of a file read as the layout's fill,
// as for every LayoutFile.
//
// A new file family is its record type in its header, with the layout named once:
//
//   struct PrepTask {
//     static const Layout& layout() { return prepTaskLayout(); }
//     Record rec{layout()};
//     explicit PrepTask(const Record& r) : rec(layout(), r.bytes()) {}
//   };
//   FamilyFile<PrepTask> tasks = openFile<PrepTask>(currentInstallation());
//   PrepTask task = tasks.read(n);
//
// Files that share one record type (the averages and the volume history) are told apart by a
// tag that names the layout and the record type: struct VolumeHistory { using RecordType =
// HourlyVolumes; static const Layout& layout(); }; openFile<VolumeHistory>(inst).
#pragma once

#include <concepts>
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

  /// The number of whole records.
  long wholeRecords() const { return file_.wholeRecords(); }

  const Layout& layout() const { return file_.layout(); }
  LayoutFile& file() { return file_; }
  /// The file as the record-by-record readers of a family take it (readSalesMix, ...).
  operator LayoutFile&() { return file_; }

 private:
  LayoutFile file_;
};

/// A file family: a record type, or a tag naming one (RecordType), whose static layout() is the
/// layout of the family's file.
template <class F>
concept FileFamily = requires {
  { F::layout() } -> std::same_as<const Layout&>;
};

namespace typed_file_detail {
template <class F>
struct RecordTypeOf {
  using type = F;
};
template <class F>
requires requires {
  typename F::RecordType;
}
struct RecordTypeOf<F> {
  using type = typename F::RecordType;
};
}  // namespace typed_file_detail

/// The record type of a family's file.
template <FileFamily F>
using FamilyRecord = typename typed_file_detail::RecordTypeOf<F>::type;
/// The file of a family.
template <FileFamily F>
using FamilyFile = TypedFile<FamilyRecord<F>>;

/// The one way to open a family's file: the file of F's layout in `inst` (layoutFileName),
/// opened (created empty when missing).
template <FileFamily F>
FamilyFile<F> openFile(const Installation& inst) {
  FamilyFile<F> file(F::layout());
  file.open(inst);
  return file;
}
/// The same for a file whose name holds more than the installation (the accounting package's
/// files, named with a company code or a user number).
template <FileFamily F>
FamilyFile<F> openFile(const std::string& path) {
  FamilyFile<F> file(F::layout());
  file.open(path);
  return file;
}
/// The copy of F's file in `inst` that `save` stages, opened: a save over several records or
/// files writes there, and the file itself changes only when the save commits.
template <FileFamily F>
FamilyFile<F> openStagedFile(SaveSet& save, const Installation& inst) {
  return openFile<F>(save.stage(layoutFileName(F::layout(), inst)));
}
/// The same for a file named by its path.
template <FileFamily F>
FamilyFile<F> openStagedFile(SaveSet& save, const std::string& path) {
  return openFile<F>(save.stage(path));
}

/// A typed file of a layout given apart from its record type: for a layout chosen at run time.
/// A family's file is opened with openFile, which takes the layout from the record type.
template <class T>
TypedFile<T> openTypedFile(const Layout& layout, const Installation& inst) {
  TypedFile<T> file(layout);
  file.open(inst);
  return file;
}
template <class T>
TypedFile<T> openTypedFile(const Layout& layout, const std::string& path) {
  TypedFile<T> file(layout);
  file.open(path);
  return file;
}
template <class T>
TypedFile<T> openStagedFile(SaveSet& save, const Layout& layout, const Installation& inst) {
  return openTypedFile<T>(layout, save.stage(layoutFileName(layout, inst)));
}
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
