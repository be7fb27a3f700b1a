// The report writer: a printed report as pages of lines on the line printer. It keeps what
// every report of the suite reads for its own page-break rule (the page number and the line
// count), prints the page heading through the program's callback, and sends the printer's
// compressed-print codes and the form feed.
//
// The line count is the program's own: each report counts by its own rule (a section counted
// only when it ends, separator lines left uncounted), so the writer changes it only when asked
// (count, setLineCount, the heading callback). What the writer counts by itself is the column of
// the line being printed and the lines printed on the current sheet.
//
// Bytes go to the printer as they are given: the writer holds nothing back of its own (a line
// is made straight into the bytes the printer holds). The printer writes them by pages
// (printer.h), so a printer that is not ready stops the report at the page it refused, exactly
// as printing straight to the printer does.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/print_using.h"

namespace kv {

class Printer;

class Report {
 public:
  /// Prints the heading of a new page; the page number has already been increased.
  using Heading = std::function<void(Report&)>;

  /// A report on `printer` (the running program's printer by default).
  Report();
  explicit Report(Printer& printer);

  /// Names the report, as the list of printed reports shows it ("Labor projection, week 2").
  void setTitle(std::string title);

  /// The heading printed by startPage and newPage.
  void setHeading(Heading heading) { heading_ = std::move(heading); }

  // ---- Lines ------------------------------------------------------------------------------

  /// Text without ending the line.
  void print(std::string_view text);
  /// Text, then the line end (CR LF).
  void line(std::string_view text = "");
  /// The text of a format filled with values (print using), without ending the line.
  void printUsing(std::string_view format, std::initializer_list<UsingValue> values);
  /// The same, then the line end.
  void lineUsing(std::string_view format, std::initializer_list<UsingValue> values);
  /// `n` empty lines.
  void blankLines(int n);
  /// Blanks up to column `col` (from 1), as the printer's tab: nothing when the line is
  /// already at or past it.
  void tab(int col);
  /// Text starting at column `col` (tab, then print).
  void printAt(int col, std::string_view text) {
    tab(col);
    print(text);
  }
  /// The column the next character prints in (1 at the start of a line).
  int column() const { return column_; }
  /// Lines ended since the last form feed (the sheet's physical lines).
  int linesOnSheet() const { return linesOnSheet_; }

  // ---- Pages ------------------------------------------------------------------------------

  /// The page number: 0 before the first heading.
  int page() const { return page_; }
  void setPage(int page) { page_ = page; }

  /// The program's line count, which its page-break rule reads.
  int lineCount() const { return lineCount_; }
  void setLineCount(int n) { lineCount_ = n; }
  void count(int n = 1) { lineCount_ += n; }
  /// Whether `lines` more lines keep the line count within `limit`.
  bool fits(int lines, int limit) const { return lineCount_ + lines <= limit; }

  /// The form feed (code 12): the next line starts a new sheet.
  void formFeed();
  /// The first page: page number + 1 and the heading, no form feed.
  void startPage();
  /// A page break: the form feed when a page has been started, then startPage.
  void newPage();
  /// newPage when `lines` more lines would take the line count past `limit`; returns whether
  /// it broke the page.
  bool breakUnlessFits(int lines, int limit);

  // ---- Printer set-up ---------------------------------------------------------------------

  /// Characters 1..3 of the store printer's `PrinterCodes`: compressed print on.
  void compressedOn();
  /// Characters 4..6 of `PrinterCodes`: back to normal print.
  void compressedOff();

  /// Every line printed so far is at the printer (the not-ready prompt until it is), before
  /// the program changes its files on the strength of the report.
  void flush();

  /// The end of the report: every byte is at the printer and the destination is closed (a
  /// command destination has ended well), so the next program finds the whole report.
  void end();

 private:
  // Prints what `add(block)` appends to the printer's held bytes, counting its columns and
  // lines.
  template <class Add>
  void send(Add&& add);
  // Counts the columns and lines of bytes printed; returns whether they may end a page.
  bool count(std::string_view bytes);

  Printer& printer_;
  Heading heading_;
  int page_ = 0;
  int lineCount_ = 0;
  int column_ = 1;
  int linesOnSheet_ = 0;
};

/// Characters `from`..`from`+2 (from 1) of the printer codes, as many of them as there are.
std::string printerCodePart(std::string_view codes, size_t from);

}  // namespace kv
