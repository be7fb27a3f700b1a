#include "outside/KV0000/spool_viewer.h"

#include <algorithm>
#include <cstring>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/printer_stream.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"

namespace kv {

namespace {

constexpr char kLineChar = cp437::kLine;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 24;
constexpr int kPageRows = kLastRow - kFirstRow + 1;
constexpr int kSideways = 40;

// Marks a page-break line until the widest line is known.
constexpr const char* kBreakMark = "\x01page";

std::string breakLine(int page, size_t width) {
  std::string line = std::string(4, kLineChar) + " page " + std::to_string(page) + " ";
  if (line.size() < width) line.append(width - line.size(), kLineChar);
  return line;
}

}  // namespace

std::vector<std::string> spoolLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::vector<int> breakPages;  // page number of each break mark, in order
  std::string line;
  bool lineOpen = false;   // something (text or a line end) belongs to the current line
  bool pageBreak = false;  // a form feed waits for the next page's first byte
  int page = 1;

  auto startContent = [&] {
    if (pageBreak) {
      lines.push_back(kBreakMark);
      breakPages.push_back(++page);
      pageBreak = false;
    }
    lineOpen = true;
  };
  auto endLine = [&] {
    lines.push_back(line);
    line.clear();
    lineOpen = false;
  };

  bool afterCr = false;  // CR LF ends one line
  readPrinterStream(bytes, [&](const PrinterEvent& e) {
    const bool crBefore = afterCr;
    afterCr = false;
    switch (e.kind) {
      case PrinterEvent::kFormFeed:
        if (lineOpen || !line.empty()) endLine();
        if (pageBreak) {  // an empty page
          lines.push_back(kBreakMark);
          breakPages.push_back(++page);
        }
        pageBreak = true;
        break;
      case PrinterEvent::kCarriageReturn:
        startContent();
        endLine();
        afterCr = true;
        break;
      case PrinterEvent::kLineFeed:
        if (crBefore) break;
        startContent();
        endLine();
        break;
      case PrinterEvent::kTab:
        startContent();
        line.append(8 - line.size() % 8, ' ');
        break;
      case PrinterEvent::kText:
        startContent();
        line += static_cast<char>(e.code);
        break;
      default:  // the pitch and the backspace draw nothing on the screen
        break;
    }
  });
  if (!line.empty()) endLine();

  size_t width = 80;
  for (const auto& l : lines) width = std::max(width, l.size());
  size_t b = 0;
  for (auto& l : lines)
    if (l == kBreakMark) l = breakLine(breakPages[b++], width);
  return lines;
}

SpoolViewer::SpoolViewer(std::string name, std::vector<std::string> lines)
    : name_(std::move(name)), lines_(std::move(lines)) {
  for (const auto& l : lines_) widest_ = std::max(widest_, static_cast<int>(l.size()));
}

void SpoolViewer::paint() {
  Screen& s = screen();
  std::string title = "Printed reports: " + name_;
  if (title.size() > 76) title = "Printed reports: ..." + name_.substr(name_.size() - 56);
  paintTitle(titleBar(title));
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    const int i = first_ + row - kFirstRow;
    std::string text;
    if (i < static_cast<int>(lines_.size()) && shift_ < static_cast<int>(lines_[i].size()))
      text = lines_[i].substr(shift_, kCols);
    s.printAt(row, 1, fit(text, kCols));
  }
  const int count = static_cast<int>(lines_.size());
  const int last = std::min(count, first_ + kPageRows);
  std::string where = "Lines " + std::to_string(count == 0 ? 0 : first_ + 1) + "-" +
                      std::to_string(last) + " of " + std::to_string(count);
  if (shift_ > 0) where = "Col " + std::to_string(shift_ + 1) + "  " + where;
  // Short enough that the keys and the longest position ("Col 999  Lines 9999-9999 of 9999")
  // stand side by side, a blank between them.
  std::string keys = std::string(" ") + cp437::kArrowUp + cp437::kArrowDown + " PgUp PgDn Home End";
  keys += widest_ > kCols ? " \x1b\x1a scroll" : " scroll";
  keys += "  [Esc] back";
  s.printAt(25, 1, fit(keys, kCols - where.size() - 2) + " " + where + " ", reverseAttr());
  normalColor();
}

void SpoolViewer::run() {
  const int count = static_cast<int>(lines_.size());
  const int lastFirst = std::max(0, count - kPageRows);
  const int lastShift = std::max(0, widest_ - kCols);  // the right edge of the widest line
  for (;;) {
    paint();
    const std::string key = screen().waitKey();
    if (key == keys::Esc || key == keys::F1) break;
    if (key == keys::Down || key == "2") {
      first_ = std::min(first_ + 1, lastFirst);
    } else if (key == keys::Up || key == "8") {
      first_ = std::max(first_ - 1, 0);
    } else if (key == keys::PgDn || key == "3") {
      first_ = std::min(first_ + kPageRows, lastFirst);
    } else if (key == keys::PgUp || key == "9") {
      first_ = std::max(first_ - kPageRows, 0);
    } else if (key == keys::Home || key == "7") {
      first_ = 0;
    } else if (key == keys::End || key == "1") {
      first_ = lastFirst;
    } else if (key == keys::Right || key == "6") {
      shift_ = std::min(shift_ + kSideways, lastShift);
    } else if (key == keys::Left || key == "4") {
      shift_ = std::max(shift_ - kSideways, 0);
    }
  }
  normalColor();
  screen().cls();
}

}  // namespace kv
