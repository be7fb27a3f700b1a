/*
 * Works out how many pieces of each product to cook per half hour and prints them as a one-page
 * form. slotQuantities turns a transaction average into two column values, slotTableLine sets them
 * into a table row, and formBody stacks the rows in printing order and joins gridLine's grids on
 * the right. printControlForm sends the heading and then that body to the Report.
 */
#include "KV0213/control_form.h"

#include <algorithm>
#include <cmath>

#include "common/brand_heading.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/printer_stream.h"
#include "common/terminal/glyphs.h"

namespace kv {

namespace {

// The table of half hours, in the box characters it prints as (code page 437 on the printer).
const char* const kTableTop[4] = {
    "┌──────┬──────────────────────┬──────────────────────┐ ",
    "│      │       ORIGINAL       │        CRISPY        │ ",
    "│ Hour │  Proj  OnHand   Sold │  Proj  OnHand   Sold │ ",
    "├──────┼──────────────────────┼──────────────────────┤ ",
};
const char* const kTableBottom[3] = {
    "└──────┴────────────────┬─────┼────────────────┬─────┤ ",
    "                  TOTAL │     │          TOTAL │     │",
    "                        └─────┘                └─────┘",
};
// Hour and minutes, then per product the projection and the two cells the shift writes in.
const char* const kSlotMask = "│\\\\:\\\\ │  ####  \\    \\  \\    \\│  ####  \\    \\  \\    \\│ ";

}  // namespace

float projectedQuantity(float hourTrans, float factor) {
  // The float constants keep the sum in single precision; a double 0.9 could tip a borderline
  // fraction into another batch.
  const float batches = hourTrans * factor * 0.5f / 9.0f + 0.9f;
  return std::floor(batches);
}

SlotQuantities slotQuantities(float hourTrans, const FryerSlot& factors) {
  const float original = projectedQuantity(hourTrans, factors.factor(fryer::kOriginal + 1));
  const float crispy = projectedQuantity(hourTrans, factors.factor(fryer::kCrispy + 1));
  // The shared quantity becomes whole batches before it is halved, so columns can end in .5: 90
  // transactions at factor 1 give 5, or 2.5 each.
  const float both = projectedQuantity(hourTrans, factors.factor(fryer::kHalfEach + 1));
  return {original + both * 0.5f, crispy + both * 0.5f};
}

std::string slotTableLine(int slot, SlotQuantities q) {
  // Converted before the fields are filled, so each box character is one byte and the columns line
  // up.
  static const std::string mask = utf8ToCp437(kSlotMask);
  // The underscores are cut to the six positions of their fields. A half prints rounded away from
  // zero, 2.5 as 3.
  return printUsing(mask, {dates::zeroPadded(fryer::slotHour(slot), 2),
                           fryer::slotMinutes(slot) == 30 ? "30" : "00", q.original, "________",
                           "__________", q.crispy, "_______", "________"});
}

std::vector<std::string> formBody(const std::array<SlotQuantities, 48>& bySlot) {
  // The table's fixed lines in code page 437, converted once for every form of the run.
  const auto cp437Lines = [](const auto& utf8Lines) {
    std::vector<std::string> lines;
    for (const char* line : utf8Lines) lines.push_back(utf8ToCp437(line));
    return lines;
  };
  static const std::vector<std::string> top = cp437Lines(kTableTop);
  static const std::vector<std::string> bottom = cp437Lines(kTableBottom);
  std::vector<std::string> body;
  body.reserve(control_form::kBodyLines);
  body.insert(body.end(), top.begin(), top.end());
  for (int s = 1; s <= 48; ++s) {
    const int slot = slotOfLine(s);
    body.push_back(slotTableLine(slot, bySlot[static_cast<size_t>(slot - 1)]));
  }
  body.insert(body.end(), bottom.begin(), bottom.end());
  // Needs exactly 4 + 48 + 3 lines in body, since each index up to kBodyLines is written to.
  for (int i = 1; i <= control_form::kBodyLines; ++i)
    body[static_cast<size_t>(i - 1)] += gridLine(i);
  return body;
}

std::string centredIn64(const std::string& text) {
  // Text over 64 characters gives a negative count, which must become 0 before the cast to size_t:
  // 70 characters give -3.
  const int blanks = cint(32.0 - static_cast<double>(text.size()) / 2.0);
  return std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + text;
}

void printFormHeading(Report& r, const FormHeading& h) {
  r.printAt(kBrandHeadingColumn, brandHeading(h.brandCode));
  r.printAt(100, "STORE: " + h.storeNo);
  r.printAt(120, "PAGE NO." + numText(static_cast<float>(r.page())));
  r.line();
  r.print("PROCESS DATE : " + h.processDate + "  " + h.processTime);
  r.printAt(34, centredIn64(" - " + h.storeName));
  r.line();
  r.printAt(34, centredIn64("MANAGEMENT PROJECTION AND CONTROL"));
  r.line();
  r.printAt(34, centredIn64("PROJECTION FOR " + h.dayLabel + ", " + h.dayDate));
  r.line();
}

void printControlForm(Report& r, const FormHeading& h,
                      const std::array<SlotQuantities, 48>& bySlot) {
  // The callback holds h by reference, so it is removed again before this function returns.
  r.setHeading([&h](Report& report) { printFormHeading(report, h); });
  r.setPage(0);
  r.startPage();
  // Switched on only after the heading, which keeps its normal width; body lines run to about 200
  // characters.
  r.line(std::string(1, printer_code::kCompressedOn));
  r.line();
  for (const std::string& line : formBody(bySlot)) r.line(line);
  r.print(std::string(1, printer_code::kCompressedOff));
  r.formFeed();
  r.setHeading(nullptr);
}

}  // namespace kv
