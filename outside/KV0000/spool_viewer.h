// The viewer of printed reports: the printer spool file, as the printer got it, on the full
// screen, scrolled by line and page, with every form feed shown as a page break. With the
// spool's index it knows the reports in it: it opens at the newest, lists them to choose an
// older one, and saves the report shown as a PDF file beside the spool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/spool_index.h"

namespace kv {

/// The spool's bytes (code page 437 with the printer's control codes) as screen lines:
///  - CR LF, a bare LF or a bare CR ends a line;
///  - a form feed ends the page: the next page starts with a break line "──── page N " filled
///    with the line character to the width of the widest line (at least 80); a form feed at
///    the very end of the spool starts no page;
///  - a tab moves to the next multiple of 8 columns;
///  - escape sequences are left out: ESC and the byte after it, the parameter byte of the
///    one-parameter commands (ESC ! - 3 A C J N Q S U W k l p t w x), and for ESC ( ) & * the
///    bytes up to and including the first capital letter (or @ [ \ ] ^);
///  - every other byte below 0x20, and 0x7F, is left out (compressed print on and off...);
///    bytes from 0x80 up stay as they are (the screen shows code page 437).
std::vector<std::string> spoolLines(std::string_view bytes);

/// A report of the spool as the viewer shows it.
struct ViewedReport {
  SpooledReport report;
  int firstLine = 0;  // index of its first screen line
  int lines = 0;      // how many screen lines it takes
  int printed = 0;    // of them the report's own, without the viewer's heading line
};

/// The spool's screen lines with the reports in them. When the index names the reports, each
/// starts with a heading line "════ KV0261  store 001  2026-12-22 08:30:00 " (bytes printed
/// without an index line: "════ printed earlier ") filled with the double line to 80, and
/// its pages are numbered from 1; without an index the spool is one report of spoolLines.
/// A report that gives no screen line (printer codes alone) is not one of the reports.
struct SpoolView {
  std::vector<std::string> lines;
  std::vector<ViewedReport> reports;  // oldest first
};
SpoolView spoolView(std::string_view bytes, const std::vector<SpooledReport>& reports);

class SpoolViewer {
 public:
  /// `spoolPath` is shown in the title; a PDF is saved in its directory.
  SpoolViewer(std::string spoolPath, std::string bytes, SpoolView view);

  /// Shows the lines from the start of the newest report until Esc or F1. Up/Down a line,
  /// PgUp/PgDn a screen, Home/End the start and the end, Left/Right 40 columns sideways for
  /// wide reports (the keypad's 8 2 9 3 7 1 4 6 as well); L lists the reports to choose one,
  /// P saves the report on the top row as a PDF and says where it went.
  void run();

 private:
  void paint();
  void chooseReport();
  void saveAsPdf();
  // The report the top row belongs to.
  const ViewedReport* shownReport() const;

  std::string name_;
  std::string bytes_;
  std::vector<std::string> lines_;
  std::vector<ViewedReport> reports_;
  std::string message_;  // shown on the key line until the next key
  int first_ = 0;        // index of the line on row 2
  int shift_ = 0;        // first column shown, from 0
  int widest_ = 0;
};

}  // namespace kv
