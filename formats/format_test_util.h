// Test helpers for the record layouts: records built byte by byte, the expected field table
// of a layout, and a data directory with a selected store for the file rules.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/numbers.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"
#include "formats/layout.h"

namespace kv::testing {

/// The bytes of a single, an integer, a double.
inline std::string mbf(float x) {
  uint8_t b[4];
  encodeMbfSingle(x, b);
  return std::string(reinterpret_cast<char*>(b), 4);
}
inline std::string i16(int x) {
  uint8_t b[2];
  encodeInt16(x, b);
  return std::string(reinterpret_cast<char*>(b), 2);
}
inline std::string dbl(double x) {
  uint8_t b[8];
  encodeMbfDouble(x, b);
  return std::string(reinterpret_cast<char*>(b), 8);
}
inline std::string hexOf(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

/// A record of `length` bytes of `fill`, written into by put().
class Bytes {
 public:
  explicit Bytes(int length, char fill = ' ') : bytes_(static_cast<size_t>(length), fill) {}
  Bytes& put(int offset, const std::string& b) {
    bytes_.replace(static_cast<size_t>(offset), b.size(), b);
    return *this;
  }
  const std::string& str() const { return bytes_; }
  Record record(const Layout& layout) const {
    return Record(layout, std::vector<uint8_t>(bytes_.begin(), bytes_.end()));
  }

 private:
  std::string bytes_;
};

inline std::string bytesOf(const Record& rec) {
  return std::string(rec.bytes().begin(), rec.bytes().end());
}
/// `width` bytes of the record from `offset`.
inline std::string slice(const Record& rec, int offset, int width) {
  return bytesOf(rec).substr(static_cast<size_t>(offset), static_cast<size_t>(width));
}

/// One expected field of a layout.
struct FieldCase {
  const char* name;
  int offset;
  int width;
  Enc enc;
};

/// Checks that every expected field is in the layout by name with its offset, width, encoding.
inline void expectFields(const Layout& layout, const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    const int i = layout.fieldIndex(c.name);
    ASSERT_GE(i, 0) << layout.name << " has no field " << c.name;
    const FieldDef& f = layout.fields[static_cast<size_t>(i)];
    EXPECT_EQ(f.offset, c.offset) << layout.name << "." << c.name;
    EXPECT_EQ(f.width, c.width) << layout.name << "." << c.name;
    EXPECT_EQ(f.enc, c.enc) << layout.name << "." << c.name;
  }
}

template <class F>
int errorNumberOf(F&& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

/// A data directory selected in the common block (DataPath = the directory + "/", StoreNo
/// "001"), and the current directory moved there, all put back at the end.
class DataDir : public TempDir {
 public:
  DataDir() : saved_(common) {
    common.DataPath = path() + "/";
    common.StoreNo = "001";
    char buf[4096];
    oldCwd_ = ::getcwd(buf, sizeof buf) ? buf : ".";
    if (::chdir(path().c_str()) != 0) throw std::runtime_error("chdir failed");
  }
  ~DataDir() {
    if (::chdir(oldCwd_.c_str()) != 0) {
    }
    common = saved_;
  }

 private:
  CommonBlock saved_;
  std::string oldCwd_;
};

}  // namespace kv::testing
