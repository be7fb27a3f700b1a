// Printed reports as PDF: the printer's byte stream drawn as the sheets a line printer would
// have printed, so that a manager without a line printer can print a report on an office
// printer or mail it to the area manager.
//
// The page is letter size with a quarter-inch margin. Characters sit on a grid: 10 characters
// per inch, 17.14 in compressed print (between code 15 and code 18), six lines per inch. A
// report whose widest line does not fit the portrait width is drawn landscape; one that does
// not fit that either is narrowed until it does (down to a third of the pitch, past which a
// line is cut at the margin), and a sheet with more lines than the page holds is drawn with
// closer lines. Code page 437 goes through the suite's glyph table; the box-drawing
// characters are drawn as lines from cell edge to cell edge, so that a frame is one
// continuous line, and the block characters as filled cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// One printed character: its code page 437 byte, where it starts on the line (in points at
/// the natural pitch, 0 = the left margin) and how wide it is.
struct PrintedChar {
  unsigned char code;
  double x;
  double width;
};
/// A sheet: its lines from the top, each the characters printed on it in the order printed.
using PrintedSheet = std::vector<std::vector<PrintedChar>>;

/// Points per character at 10 and at 17.14 characters per inch; points per line.
inline constexpr double kNormalPitch = 7.2;
inline constexpr double kCompressedPitch = 72.0 / 17.14;
inline constexpr double kLinePitch = 12.0;

/// The sheets of a printer stream: one per form feed, and one more for what follows the last
/// form feed when something is printed there.
std::vector<PrintedSheet> printedSheets(std::string_view bytes);

/// Where the grid of a drawing lies on the page, in points from the page's top left.
struct PdfGeometry {
  double pageWidth, pageHeight;
  bool landscape;
  double left, top;  // the grid's origin: the margins
  double scaleX;     // how much the natural pitch is narrowed (1 = not at all)
  double linePitch;  // points from one line to the next
  /// The page position of the left edge of a character at `x` (PrintedChar::x).
  double cellLeft(double x) const { return left + x * scaleX; }
  /// The top edge of line `line` (from 0).
  double lineTop(int line) const { return top + line * linePitch; }
};
PdfGeometry pdfGeometry(const std::vector<PrintedSheet>& sheets);

/// The outcome of a drawing: the pages written, or why no PDF was written.
struct PdfOutcome {
  enum Status { kWritten, kNothingPrinted, kTooManyPages, kCannotWrite };
  Status status = kCannotWrite;
  bool ok = false;  // status is kWritten
  int pages = 0;
  std::string error;  // what went wrong, in words
};

/// The most sheets one drawing takes (a stream of nothing but form feeds stops there).
inline constexpr int kMaxPdfPages = 2000;

/// Draws the printer stream as a PDF file at `path`, written whole under a temporary name and
/// renamed, so that a reader never finds half a file. An empty stream, one with more than
/// kMaxPdfPages sheets, or a file that cannot be written gives no PDF and says why.
PdfOutcome printerStreamToPdf(std::string_view bytes, const std::string& path);

}  // namespace kv
