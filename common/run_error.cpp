#include "common/run_error.h"

#include <cerrno>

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

int errorNumberFromErrno(int errnum) {
  switch (errnum) {
    case ENOENT:
      return err::kFileNotFound;
    case ENOTDIR:
      return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit the process runs under: no more room, as a full disk
      return err::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
      return err::kBadFileName;
    default:
      return err::kDeviceIoError;
  }
}

void throwOsError(int errnum, const std::string& what) {
  throw RunError(errorNumberFromErrno(errnum), g_current_line, what);
}

}  // namespace kv
