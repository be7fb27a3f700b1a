/*
 * Shows one page of the user guide over the whole screen and hands the screen back afterwards.
 * showJobHelp and showFunctionHelp only pick a GuidePage; showGuidePage finds the guide file, cuts
 * the page out of it and runs the key loop. The only scrolling state is the index of the top line,
 * and paint redraws everything from it before each key is read.
 */
#include "outside/KV0000/help_screen.h"

#include <algorithm>
#include <filesystem>

#include "common/common_block.h"
#include "common/cp437.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/text_file.h"
#include "outside/KV0000/main_menu.h"

namespace kv {

namespace {

constexpr int kFirstRow = 2;
constexpr int kLastRow = 24;
constexpr int kPageRows = kLastRow - kFirstRow + 1;

// The whole screen as it stood, to be given back when the help closes.
struct SavedScreen {
  // Filled when the object is constructed, so it must be created before the first paint.
  ScreenImage image = screen().image();
  uint8_t attr = screen().attr();
  void putBack() const {
    Screen& s = screen();
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) s.setCell(r, c, image.cells[r - 1][c - 1]);
    s.locate(image.cursorRow, image.cursorCol);
    s.cursorOn(image.cursorVisible);
    s.setAttr(attr);
  }
};

void paint(const GuideText& text, int first) {
  Screen& s = screen();
  std::string title = "Help: " + text.title;
  if (title.size() > 78) title = title.substr(0, 78);
  paintTitle(titleBar(title));
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    // Rows count from 1 and lines from 0: with first at 23, row 2 shows lines[23] and row 24 shows
    // lines[45].
    const int i = first + row - kFirstRow;
    // Rows past the end are still painted, as blanks, to wipe what stood there before.
    const bool shown = i < static_cast<int>(text.lines.size());
    const GuideLine line = shown ? text.lines[i] : GuideLine{};
    s.printAt(row, 1, fit(line.text, kCols), line.heading ? brightAttr() : normalAttr());
  }
  const int count = static_cast<int>(text.lines.size());
  const int last = std::min(count, first + kPageRows);
  const std::string where = "Lines " + std::to_string(count == 0 ? 0 : first + 1) + "-" +
                            std::to_string(last) + " of " + std::to_string(count) + " ";
  const std::string keys = std::string(" ") + cp437::kArrowUp + cp437::kArrowDown +
                           " PgUp PgDn Home End     [Esc] back to the menu";
  s.printAt(25, 1, fit(keys, kCols - where.size()) + where, reverseAttr());
  normalColor();
}

GuidePage jobPageOf(int mainLine) {
  return jobPage(suitePrograms()[mainLine - 1].page);
}

}  // namespace

std::string installedGuideFile(const std::string& file) {
  try {
    return paths::join(paths::join(common.ProgPath, "help"), file);
  } catch (const RunError&) {
    // showGuidePage takes the empty path as a guide that is not installed.
    return "";
  }
}

void showGuidePage(const GuidePage& page) {
  const std::string path = installedGuideFile(page.file);
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined counts as not installed instead
  // of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    const std::string folder = common.ProgPath.empty() ? "the current folder" : common.ProgPath;
    std::string shown = folder + "help";
    // The end of the path is kept: 3 dots and the last 67 characters make 70.
    if (shown.size() > 70) shown = "..." + shown.substr(shown.size() - 67);
    showNotice({"The user guide is not installed in the program folder", shown});
    return;
  }
  const GuideText text = guideText(readWholeFile(path), page);
  const int count = static_cast<int>(text.lines.size());
  // Far enough that the paragraph the page opens at can stand on the top row.
  const int lastFirst = std::max({0, count - kPageRows, text.start});
  // With 100 lines and a start of 90, lastFirst is 90 and not 77: the page opens with 10 lines and
  // 13 blank rows.
  int first = std::min(text.start, lastFirst);

  const SavedScreen saved;
  const std::string& exitKey = common.KeyExit.empty() ? keys::F1 : common.KeyExit;
  for (;;) {
    paint(text, first);
    const std::string key = screen().waitKey();
    if (key == keys::Esc || key == keys::F1 || key == exitKey) break;
    if (key == keys::Down || key == "2") {
      first = std::min(first + 1, lastFirst);
    } else if (key == keys::Up || key == "8") {
      first = std::max(first - 1, 0);
    } else if (key == keys::PgDn || key == "3") {
      // Pages do not overlap: with 60 lines and a start of 0, first goes 0, 23, then stops at 37.
      first = std::min(first + kPageRows, lastFirst);
    } else if (key == keys::PgUp || key == "9") {
      first = std::max(first - kPageRows, 0);
    } else if (key == keys::Home || key == "7") {
      first = 0;
    } else if (key == keys::End || key == "1") {
      first = lastFirst;
    }
  }
  saved.putBack();
}

void showJobHelp(int mainLine) {
  showGuidePage(jobPageOf(mainLine));
}

void showFunctionHelp(int mainLine, int choice, int helpScreenNo) {
  const auto& functions = suitePrograms()[mainLine - 1].functions;
  // In a job with six functions, choice 7 is the way back and has no entry in the list.
  if (choice < 1 || choice > static_cast<int>(functions.size())) {  // the way back
    showGuidePage(jobPageOf(mainLine));
    return;
  }
  const MenuFunction& f = functions[choice - 1];
  const GuidePage screenPage = programPage(f.program, -1, helpScreenNo);
  const GuidePage programSection = programPage(f.program, -1, 0);
  // A screen number counts only if it leads somewhere other than the program's own section;
  // otherwise the page is chosen by the function's menuFunc.
  const bool screenOfIt = helpScreenNo != 0 && (screenPage.section != programSection.section ||
                                                screenPage.from != programSection.from);
  showGuidePage(screenOfIt ? screenPage : programPage(f.program, f.menuFunc, 0));
}

}  // namespace kv
