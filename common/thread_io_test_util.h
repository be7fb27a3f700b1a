// Test helper: the read and write calls this thread has made so far, as the kernel counts them
// (/proc/thread-self/io), for tests and benchmarks that check how many calls a path makes.
#pragma once

#include <fstream>
#include <string>

namespace kv {

/// The count named `field` ("syscr:" read calls, "syscw:" write calls); -1 when not found.
inline long threadIoCount(const std::string& field) {
  std::ifstream io("/proc/thread-self/io");
  std::string name;
  long value = 0;
  while (io >> name >> value)
    if (name == field) return value;
  return -1;
}

inline long readCalls() {
  return threadIoCount("syscr:");
}
inline long writeCalls() {
  return threadIoCount("syscw:");
}

}  // namespace kv
