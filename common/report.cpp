#include "common/report.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/common_block.h"
#include "common/printer.h"
#include "common/printer_stream.h"

namespace kv {

Report::Report() : Report(printer()) {}

Report::Report(Printer& printer) : printer_(printer) {}

void Report::setTitle(std::string title) {
  printer_.setReportTitle(std::move(title));
}

namespace {

// Not zero when any of eight bytes is a control code (below 32, or DEL). Bytes from 128 up
// are the code page's letters and lines: text.
uint64_t controlCodes(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const uint64_t below32 = (w - kOnes * 0x20) & ~w & kHighs;
  const uint64_t del = w ^ (kOnes * 0x7F);
  return (below32 | ((del - kOnes) & ~del)) & kHighs;
}

// Which byte of a word (its bytes in memory order from the lowest) the first code flagged by
// controlCodes is. The lowest flagged byte is
// always a code; bytes after it may be flagged wrongly, and are looked at again.
int firstCode(uint64_t codes) {
  return std::countr_zero(codes) / 8;
}

// A line end's code counted; false for any other code (the line is not plain text).
bool countCode(char c, int& column, int& lines) {
  if (c == '\r') {
    column = 1;
    return true;
  }
  if (c == '\n') {
    ++lines;
    return true;
  }
  return false;
}

}  // namespace

bool Report::count(std::string_view bytes) {
  // Nearly every line of a report is text and line ends only: counted here in one pass, eight
  // bytes at a time, as the stream reader would count it; a word holding a code goes on at
  // its first code. A line with any other control code goes to the reader.
  int column = column_;
  int lines = 0;
  bool plain = true;
  const char* const d = bytes.data();
  const size_t size = bytes.size();
  size_t i = 0;
  while (plain && i + 8 <= size) {
    uint64_t w;
    std::memcpy(&w, d + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    const uint64_t codes = controlCodes(w);
    if (codes == 0) {
      column += 8;
      i += 8;
      continue;
    }
    const auto text = static_cast<size_t>(firstCode(codes));  // the bytes before the code
    column += static_cast<int>(text);
    i += text;
    plain = countCode(d[i++], column, lines);
  }
  for (; plain && i < size; ++i) {  // the last few bytes
    const auto u = static_cast<unsigned char>(d[i]);
    if (u >= 0x20 && u != 0x7F)
      ++column;
    else
      plain = countCode(d[i], column, lines);
  }
  if (plain) {
    column_ = column;
    linesOnSheet_ += lines;
    return false;
  }
  // The column counts what the printer prints: escape sequences and other control codes take
  // no column (the stream reader leaves them out).
  readPrinterStream(bytes, [this](const PrinterEvent& e) {
    switch (e.kind) {
      case PrinterEvent::kText:
        ++column_;
        break;
      case PrinterEvent::kCarriageReturn:
        column_ = 1;
        break;
      case PrinterEvent::kLineFeed:
        ++linesOnSheet_;
        break;
      case PrinterEvent::kFormFeed:
        column_ = 1;
        linesOnSheet_ = 0;
        break;
      case PrinterEvent::kTab:
        column_ = (column_ - 1) / 8 * 8 + 9;
        break;
      case PrinterEvent::kBackspace:
        column_ = std::max(1, column_ - 1);
        break;
      default:
        break;
    }
  });
  return bytes.find('\f') != std::string_view::npos;
}

template <class Add>
void Report::send(Add&& add) {
  printer_.printBuilt([this, &add](std::string& block) {
    const size_t from = block.size();
    add(block);
    return count(std::string_view(block).substr(from));
  });
}

void Report::print(std::string_view text) {
  send([text](std::string& block) { block.append(text); });
}

void Report::line(std::string_view text) {
  // The text and its line end go to the printer together.
  send([text](std::string& block) {
    block.append(text);
    block.append("\r\n");
  });
}

void Report::printUsing(std::string_view format, std::initializer_list<UsingValue> values) {
  send([&](std::string& block) { appendUsing(block, format, values); });
}

void Report::lineUsing(std::string_view format, std::initializer_list<UsingValue> values) {
  send([&](std::string& block) {
    appendUsing(block, format, values);
    block.append("\r\n");
  });
}

void Report::blankLines(int n) {
  for (int i = 0; i < n; ++i) line();
}

void Report::tab(int col) {
  if (col <= column_) return;
  send([n = static_cast<size_t>(col - column_)](std::string& block) { block.append(n, ' '); });
}

void Report::formFeed() {
  print("\f");
}

void Report::startPage() {
  ++page_;
  if (heading_) heading_(*this);
}

void Report::newPage() {
  if (page_ > 0) formFeed();
  startPage();
}

bool Report::breakUnlessFits(int lines, int limit) {
  if (fits(lines, limit)) return false;
  newPage();
  return true;
}

std::string printerCodePart(std::string_view codes, size_t from) {
  if (from - 1 >= codes.size()) return "";
  return std::string(codes.substr(from - 1, 3));
}

void Report::compressedOn() {
  print(printerCodePart(common.PrinterCodes, 1));
}

void Report::compressedOff() {
  print(printerCodePart(common.PrinterCodes, 4));
}

void Report::flush() {
  printer_.flush();
}

void Report::end() {
  printer_.endReport();
}

}  // namespace kv
