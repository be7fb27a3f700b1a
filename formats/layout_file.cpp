#include "formats/layout_file.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "common/common_block.h"
#include "common/paths.h"
#include "common/program.h"
#include "common/run_error.h"

namespace kv {

std::string layoutFileName(const Layout& layout) {
  std::string base = layout.baseName;
  switch (layout.rule) {
    case NameRule::Shared:
      return dataFileName(base, false);
    case NameRule::PerStore:
      if (!base.empty() && base.back() == '.') base.pop_back();
      return dataFileName(base, true);
    case NameRule::CurrentDir:
      paths::requirePlainName(common.StoreNo, "store number");
      return paths::join("", base + common.StoreNo);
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
  return Record(*layout_, file_.buffer());
}

Record LayoutFile::readOr(long n, const Record& empty) {
  if (empty.bytes().size() != static_cast<size_t>(layout_->recordLength))
    throw RunError(err::kIllegalFunctionCall, 0, "empty record of another length");
  Record rec = read(n);
  const long length = layout_->recordLength;
  // Bytes of the file before record n, and how many of record n's bytes the file holds.
  const double fileBytes = file_.count() * static_cast<double>(length);
  const double before = static_cast<double>(n - 1) * static_cast<double>(length);
  const long present = static_cast<long>(std::clamp(fileBytes - before, 0.0, double(length)));
  std::copy(empty.bytes().begin() + present, empty.bytes().end(), rec.bytes().begin() + present);
  return rec;
}

void LayoutFile::write(long n, const Record& rec) {
  file_.buffer() = rec.bytes();
  file_.write(n);
}

}  // namespace kv
