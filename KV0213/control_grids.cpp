// The blank record grids of the control form, as the lines the shift sees beside the table of
// half hours: temperature checks and shortening control at the top, the cooking record and the
// side item record below them. Written here in the box characters they print as; they go to
// the printer in code page 437.
#include <array>
#include <string>

#include "KV0213/control_form.h"
#include "common/terminal/glyphs.h"

namespace kv {

namespace {

// Temperature checks, beside body lines 1..16: a row per product checked, a cell per hour.
const char* const kTemperatureChecks[16] = {
    "                                 TEMPERATURE CHECKS                             ",
    "┌──────┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┬───┐",
    "│ Temp │10 │11 │12 │13 │14 │15 │16 │17 │18 │19 │20 │21 │22 │23 │24 │01 │02 │03 │",
    "├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│  OR  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
    "├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│  EC  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
    "├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│FILETS│   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
    "├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│ MP&G │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
    "├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│ SLAW │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
    "├──────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤",
    "│ CORN │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
    "└──────┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┘",
};

// Shortening control, after two blanks on grid lines 1..12: the heads of shortening in each
// fryer at the start, used, and left at the end of the day, with the key to the fryer codes.
const char* const kShorteningControl[12] = {
    "                 SHORTENING CONTROL",
    "┌──────────────┬─────┬─────┬─────┬─────┬─────┬─────┐",
    "│FRYER CODES   │X1   │X2   │X3   │A    │H    │O    │",
    "├──────────────┼─────┼─────┼─────┼─────┼─────┼─────┤",
    "│BEGIN HEADS   │     │     │     │     │     │     │",
    "├──────────────┼─────┼─────┼─────┼─────┼─────┼─────┤",
    "│HEADS USED    │     │     │     │     │     │     │",
    "├──────────────┼─────┼─────┼─────┼─────┼─────┼─────┤",
    "│ENDING HEADS  │     │     │     │     │     │     │",
    "└──────────────┴─────┴─────┴─────┴─────┴─────┴─────┘",
    "code X1,X2,X3 - Crispy fryer A - Automatic cooker",
    "            H - Henny Penny  O - Other",
};

// Cooking record, grid lines 17..22: the title and the head of a batch number and time column
// pair per cooker, then rows that alternate between a separator and an empty row down to the
// bottom line (grid line 53).
const char* const kCookingHead[6] = {
    "                            COOKING  RECORD                                    ",
    "                        CHICKEN                                  OTHER         ",
    "┌─────────┐┌─────────┐┌─────────┐┌─────────┐┌─────────┬─┬─────────┬─┬─────────┐",
    "│X1       ││X2       ││X3       ││A        ││H        │C│ Filets  │C│ Fries   │",
    "├────┬────┤├────┬────┤├────┬────┤├────┬────┤├────┬────┼─┼────┬────┼─┼────┬────┤",
    "│No. │TIME││No. │TIME││No. │TIME││No. │TIME││No. │TIME│ │No. │TIME│ │No. │TIME│",
};
const char* const kCookingSeparator =
    "├────┼────┤├────┼────┤├────┼────┤├────┼────┤├────┼────┼─┼────┼────┼─┼────┼────┤";
const char* const kCookingRow =
    "│    │    ││    │    ││    │    ││    │    ││    │    │ │    │    │ │    │    │";
const char* const kCookingBottom =
    "└────┴────┘└────┴────┘└────┴────┘└────┴────┘└────┴────┴─┴────┴────┴─┴────┴────┘";

// Side item record, after the cooking record on grid lines 17..27: four empty product rows
// with a cell for every second hour from 10 in the morning.
const char* const kSideItemRecord[11] = {
    "                          SIDE  ITEM  RECORD",
    "  PRODUCT      10     12     2      4      6      8      10     12",
    " ┌──────────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐",
    " │          │      │      │      │      │      │      │      │      │",
    " ├──────────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤",
    " │          │      │      │      │      │      │      │      │      │",
    " ├──────────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤",
    " │          │      │      │      │      │      │      │      │      │",
    " ├──────────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤",
    " │          │      │      │      │      │      │      │      │      │",
    " └──────────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘",
};

// Grid line g (1..53) in the box characters.
std::string gridLineUtf8(int g) {
  if (g <= 16) {
    std::string line = kTemperatureChecks[g - 1];
    if (g <= 12) line += std::string("  ") + kShorteningControl[g - 1];
    return line;
  }
  std::string line;
  if (g <= 22) {
    line = kCookingHead[g - 17];
  } else if (g == 53) {
    line = kCookingBottom;
  } else {
    line = (g % 2 == 1) ? kCookingSeparator : kCookingRow;
  }
  if (g <= 27) line += kSideItemRecord[g - 17];
  return line;
}

}  // namespace

const std::string& gridLine(int bodyLine) {
  static const std::array<std::string, control_form::kBodyLines> lines = [] {
    std::array<std::string, control_form::kBodyLines> l;
    for (int g = 1; g <= control_form::kGridLines; ++g) {
      l[static_cast<size_t>(g - 1)] = utf8ToCp437(gridLineUtf8(g));
    }
    return l;
  }();
  return lines.at(static_cast<size_t>(bodyLine - 1));
}

}  // namespace kv
