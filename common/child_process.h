// A tool of the suite run by a program while the program shows its progress (the chain push of
// the main menu runs kvchain): started from the program folder by its own argument list, never
// through a shell, so nothing in an argument can change what runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kv {

struct ChildResult {
  int status = -1;          // the exit status; -1 when it could not start or was killed
  std::string errorOutput;  // what it wrote on its standard error
};

/// Runs `path` with `args`, calling `onLine` with each line of its standard output (without
/// the line end) as it comes. Its standard input is /dev/null.
ChildResult runForLines(const std::string& path, const std::vector<std::string>& args,
                        const std::function<void(const std::string&)>& onLine);

}  // namespace kv
