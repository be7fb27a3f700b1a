// Run-time failures of the suite. A RunError carries the classic error number and the line
// label of the step that was running; only the program frame catches it (error log, error
// screen, back to the main menu). Printer errors 24, 25 and 27 are retried in place and
// never unwind as a RunError.
#pragma once

#include <stdexcept>
#include <string>

namespace kv {

/// Classic error numbers used across the suite.
namespace err {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathNotFound = 76;
}  // namespace err

class RunError : public std::runtime_error {
 public:
  /// `number` is the classic error number; `line` the step label of the program (0 when the
  /// failing step is not known yet: the frame fills in the current step).
  RunError(int number, int line, const std::string& detail = "");
  int number() const { return number_; }
  int line() const { return line_; }
  void setLine(int line) { line_ = line; }

 private:
  int number_;
  int line_;
};

/// The step the running program is in, for the error log when a RunError is raised below the
/// program (in a library routine) without a line label of its own.
void setCurrentLine(int line);
int currentLine();

/// Throws RunError(fileErrorNumber(errnum), currentLine(), what): an operating-system error on
/// a file as the suite's error (file_system.h holds the mapping).
[[noreturn]] void throwOsError(int errnum, const std::string& what);

}  // namespace kv
