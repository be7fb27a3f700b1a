// Building a printed line column by column, as the labor reports lay out their headings.
#pragma once

#include <string>

namespace kv {

/// Moves the print position of `line` to column `col` (1-based) with blanks. A line already
/// past that column ends there (CR LF) and the position is column `col` of the next line, as
/// a tab on the printer does.
inline void tabTo(std::string& line, int col) {
  const size_t lineStart = line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1;
  const size_t want = static_cast<size_t>(col - 1);
  size_t used = line.size() - lineStart;
  if (used > want) {
    line += "\r\n";
    used = 0;
  }
  line.append(want - used, ' ');
}

}  // namespace kv
