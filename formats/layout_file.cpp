#include "formats/layout_file.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "common/paths.h"
#include "common/run_error.h"

namespace kv {

std::string layoutFileName(const Layout& layout, const Installation& inst) {
  std::string base = layout.baseName;
  switch (layout.rule) {
    case NameRule::Shared:
      return inst.sharedFile(base);
    case NameRule::PerStore:
      if (!base.empty() && base.back() == '.') base.pop_back();
      return inst.storeFile(base);
    case NameRule::CurrentDir:
      return inst.currentDirStoreFile(base);
    default:
      throw RunError(err::kIllegalFunctionCall, 0,
                     std::string("no data file name for layout ") + layout.name);
  }
}

const char* keptName(std::string name) {
  static std::deque<std::string> names;  // stable addresses for the life of the program
  names.push_back(std::move(name));
  return names.back().c_str();
}

void LayoutFile::open(const std::string& path) {
  file_.open(path, layout_->recordLength);
}

long LayoutFile::wholeRecords() const {
  return static_cast<long>(std::floor(file_.count()));
}

Record LayoutFile::read(long n) {
  file_.read(n);
  Record rec(*layout_, file_.buffer());
  if (layout_->fill == Fill::Blanks) return rec;  // the record file reads blanks past its end
  const long length = layout_->recordLength;
  // Bytes of the file before record n, and how many of record n's bytes the file holds.
  const double fileBytes = file_.count() * static_cast<double>(length);
  const double before = static_cast<double>(n - 1) * static_cast<double>(length);
  const long present = static_cast<long>(std::clamp(fileBytes - before, 0.0, double(length)));
  // Only a record the file does not wholly hold takes the fill (made for it alone: a whole
  // record is the common case, read thousands of times a run).
  if (present < length) {
    const Record empty = emptyRecord(*layout_);
    std::copy(empty.bytes().begin() + present, empty.bytes().end(), rec.bytes().begin() + present);
  }
  return rec;
}

void LayoutFile::requireRecord(const Record& rec) const {
  if (static_cast<int>(rec.bytes().size()) != layout_->recordLength) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   "record of " + std::to_string(rec.bytes().size()) + " bytes for the " +
                       layout_->name + " file");
  }
}

void LayoutFile::fillUpTo(long n) {
  if (n < 1)
    throw RunError(err::kBadRecordNumber, 0, "record " + std::to_string(n) + " of " + file_.path());
  // Complete a partial last record and any records skipped over with fill records (the record
  // file itself fills with blanks, which is the fill of the files of text).
  if (layout_->fill != Fill::Blanks) {
    for (long k = wholeRecords() + 1; k < n; ++k) {
      const Record filled = read(k);
      file_.buffer() = filled.bytes();
      file_.write(k);
    }
  }
}

void LayoutFile::write(long n, const Record& rec) {
  requireRecord(rec);
  fillUpTo(n);
  file_.buffer() = rec.bytes();
  file_.write(n);
}

void LayoutFile::writeRecords(long first, const std::vector<Record>& recs) {
  if (recs.empty()) return;
  std::vector<uint8_t> bytes;
  bytes.reserve(recs.size() * static_cast<size_t>(layout_->recordLength));
  for (const Record& rec : recs) {
    requireRecord(rec);
    bytes.insert(bytes.end(), rec.bytes().begin(), rec.bytes().end());
  }
  fillUpTo(first);
  file_.writeRecords(first, bytes);
}

LayoutFile openLayoutFile(const Layout& layout, const Installation& inst) {
  LayoutFile file(layout);
  file.open(inst);
  return file;
}

LayoutFile openStagedLayoutFile(SaveSet& save, const Layout& layout, const Installation& inst) {
  LayoutFile file(layout);
  file.open(save.stage(layoutFileName(layout, inst)));
  return file;
}

}  // namespace kv
