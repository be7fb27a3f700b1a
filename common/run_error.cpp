/*
 * Keeps one process-wide step label that setCurrentLine() sets and errors raised without a line of
 * their own pick up.
 */
#include "common/run_error.h"

#include <cerrno>

#include "common/file_system.h"

namespace kv {

namespace {
int g_current_line = 0;
}

RunError::RunError(int number, int line, const std::string& detail)
    : std::runtime_error(detail.empty() ? "error " + std::to_string(number) : detail),
      number_(number),
      line_(line == 0 ? g_current_line : line) {}

void setCurrentLine(int line) {
  g_current_line = line;
}
int currentLine() {
  return g_current_line;
}

void throwOsError(int errnum, const std::string& what) {
  throw RunError(fileErrorNumber(errnum), g_current_line, what);
}

}  // namespace kv
