// What the fuzz targets share: a check that stops the run with a message when a property of
// the reader fails (the fuzzer keeps the input), and a reader of the input's bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kv::fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "property failed: %s %s\n", what, detail.c_str());
  std::abort();
}

inline void check(bool ok, const char* what, const std::string& detail = "") {
  if (!ok) fail(what, detail);
}

/// Takes the input apart from its front: bytes, small numbers, doubles; zeros once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), left_(size) {}
  uint8_t byte() {
    if (left_ == 0) return 0;
    --left_;
    return *p_++;
  }
  std::string bytes(size_t n) {
    n = n < left_ ? n : left_;
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    left_ -= n;
    return s;
  }
  double number() {
    uint8_t b[8] = {};
    for (uint8_t& x : b) x = byte();
    double d;
    std::memcpy(&d, b, 8);
    return d;
  }
  std::string rest() { return bytes(left_); }
  bool empty() const { return left_ == 0; }

 private:
  const uint8_t* p_;
  size_t left_;
};

}  // namespace kv::fuzz
