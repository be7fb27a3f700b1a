#include "outside/KV0000/spool_viewer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "common/cp437.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/print_pdf.h"
#include "common/printer_stream.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"

namespace kv {

namespace {

constexpr char kLineChar = cp437::kLine;
constexpr char kDoubleLineChar = cp437::kDoubleLine;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 24;
constexpr int kPageRows = kLastRow - kFirstRow + 1;
constexpr int kSideways = 40;

// Marks a page-break line until the widest line is known.
constexpr const char* kBreakMark = "\x01page";

// A report as the manager knows it: the name its program gave it, else the program.
std::string reportName(const SpooledReport& r) {
  return r.title.empty() ? r.program : r.title;
}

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

SpoolView spoolView(std::string_view bytes, const std::vector<SpooledReport>& reports) {
  SpoolView view;
  const bool indexed = std::any_of(reports.begin(), reports.end(),
                                   [](const SpooledReport& r) { return r.program != "?"; });
  if (!indexed) {
    view.lines = spoolLines(bytes);
    if (!view.lines.empty())
      view.reports.push_back({SpooledReport{0, static_cast<long>(bytes.size()), "?", "?", "", ""}, 0,
                              static_cast<int>(view.lines.size()),
                              static_cast<int>(view.lines.size())});
    return view;
  }
  for (const SpooledReport& r : reports) {
    std::vector<std::string> body = spoolLines(bytes.substr(r.offset, r.length));
    // A program that sent the printer only its codes (the printer reset when the labor
    // projection ends, even when its menu was only looked at) printed nothing to look at: it
    // is left out, so that the viewer opens at the last report that has lines.
    if (body.empty()) continue;
    std::string heading = std::string(4, kDoubleLineChar) + " ";
    heading += r.program == "?" ? "printed earlier "
                                : reportName(r) + "  store " + r.store + "  " + r.printedAt + " ";
    if (heading.size() < kCols) heading.append(kCols - heading.size(), kDoubleLineChar);
    const int first = static_cast<int>(view.lines.size());
    const int printed = static_cast<int>(body.size());
    view.lines.push_back(heading);
    for (std::string& l : body) view.lines.push_back(std::move(l));
    view.reports.push_back({r, first, static_cast<int>(view.lines.size()) - first, printed});
  }
  return view;
}

SpoolViewer::SpoolViewer(std::string spoolPath, std::string bytes, SpoolView view)
    : name_(std::move(spoolPath)),
      bytes_(std::move(bytes)),
      lines_(std::move(view.lines)),
      reports_(std::move(view.reports)) {
  for (const auto& l : lines_) widest_ = std::max(widest_, static_cast<int>(l.size()));
}

const ViewedReport* SpoolViewer::shownReport() const {
  const ViewedReport* shown = nullptr;
  for (const ViewedReport& r : reports_)
    if (r.firstLine <= first_) shown = &r;
  return shown;
}

void SpoolViewer::chooseReport() {
  // The newest first, as many as the menu's window holds, and the way back last.
  constexpr int kMostListed = 20;
  std::vector<std::string> items;
  std::vector<const ViewedReport*> listed;
  for (auto r = reports_.rbegin(); r != reports_.rend() && listed.size() < kMostListed; ++r) {
    const SpooledReport& sr = r->report;
    // The name in 36 columns (the longest the programs give fits), then the store.
    const std::string who = sr.program == "?" ? fit("printed earlier", 46)
                                              : fit(reportName(sr), 36) + "  store " + fit(sr.store, 3);
    const std::string when =
        sr.printedAt.empty() ? std::string(16, ' ') : sr.printedAt.substr(0, 16);
    // The lines the report printed, as the main menu's notice counts them after a run.
    items.push_back(" " + fit(who, 46) + "  " + when + "  " + std::to_string(r->printed) +
                    (r->printed == 1 ? " line " : " lines "));
    listed.push_back(&*r);
  }
  items.push_back(" Back to the printed reports");
  Menu menu{items, 1};
  menu.escLeaves = true;  // the key line's Esc closes the list too
  const int choice = menu.choose();
  if (choice >= 1 && choice <= static_cast<int>(listed.size()))
    first_ = listed[choice - 1]->firstLine;
}

void SpoolViewer::saveAsPdf() {
  const ViewedReport* shown = shownReport();
  if (shown == nullptr) return;
  const SpooledReport& r = shown->report;
  const size_t slash = name_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : name_.substr(0, slash + 1);
  const std::string stem = dir + reportFileStem(r.program == "?" ? "KVT" : r.program,
                                                r.store == "?" ? "store" : r.store, r.printedAt);
  std::string file = stem + ".pdf";
  for (int n = 2; std::ifstream(file).good(); ++n) file = stem + "-" + std::to_string(n) + ".pdf";
  const PdfOutcome out =
      printerStreamToPdf(std::string_view(bytes_).substr(r.offset, r.length), file);
  message_ = out.ok ? " Saved as " + file : " No PDF saved: " + out.error;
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
  std::string keys =
      std::string(" ") + cp437::kArrowUp + cp437::kArrowDown + " PgUp PgDn Home End";
  if (widest_ > kCols) keys += " \x1b\x1a";
  keys += "  L list  P pdf  Esc";
  if (!message_.empty()) {
    s.printAt(25, 1, fit(message_, kCols), reverseAttr());
  } else {
    s.printAt(25, 1, fit(keys, kCols - where.size() - 2) + " " + where + " ", reverseAttr());
  }
  normalColor();
}

void SpoolViewer::run() {
  const int count = static_cast<int>(lines_.size());
  // Far enough that the newest report's first line can stand on the top row.
  const int lastFirst =
      std::max({0, count - kPageRows, reports_.empty() ? 0 : reports_.back().firstLine});
  const int lastShift = std::max(0, widest_ - kCols);  // the right edge of the widest line
  if (!reports_.empty()) first_ = reports_.back().firstLine;
  for (;;) {
    paint();
    const std::string key = screen().waitKey();
    message_.clear();
    if (key == keys::Esc || key == keys::F1) break;
    if (key == "L" || key == "l") {
      chooseReport();
      first_ = std::min(first_, lastFirst);
    } else if (key == "P" || key == "p") {
      saveAsPdf();
    } else if (key == keys::Down || key == "2") {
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
