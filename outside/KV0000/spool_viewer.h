// The viewer of printed reports: the printer spool file, as the printer got it, on the full
// screen, scrolled by line and page, with every form feed shown as a page break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

class SpoolViewer {
 public:
  /// `name` is shown in the title; `lines` as spoolLines gives them.
  SpoolViewer(std::string name, std::vector<std::string> lines);

  /// Shows the lines from the first until Esc or F1. Up/Down a line, PgUp/PgDn a screen,
  /// Home/End the start and the end, Left/Right 40 columns sideways for wide reports (the
  /// keypad's 8 2 9 3 7 1 4 6 as well).
  void run();

 private:
  void paint();

  std::string name_;
  std::vector<std::string> lines_;
  int first_ = 0;  // index of the line on row 2
  int shift_ = 0;  // first column shown, from 0
  int widest_ = 0;
};

}  // namespace kv
