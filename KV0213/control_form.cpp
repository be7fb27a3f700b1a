#include "KV0213/control_form.h"

#include <algorithm>
#include <cmath>

#include "common/brand_heading.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/terminal/glyphs.h"

namespace kv {

namespace {

// The table of half hours; code page 437 box characters (179 │, 196 ─ and the corners).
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

std::string toPrinter(const char* utf8) {
  return utf8ToCp437(utf8);
}

// Column `column` (1-based) of a printed line: blanks up to it, as a tab stop on the printer.
void tabTo(std::string& line, int column) {
  if (static_cast<int>(line.size()) < column - 1) line.resize(static_cast<size_t>(column - 1), ' ');
}

}  // namespace

float projectedQuantity(float hourTrans, float factor) {
  const float batches = hourTrans * factor * 0.5f / 9.0f + 0.9f;
  return std::floor(batches);
}

SlotQuantities slotQuantities(float hourTrans, const FryerSlot& factors) {
  const float original = projectedQuantity(hourTrans, factors.factor(fryer::kOriginal + 1));
  const float crispy = projectedQuantity(hourTrans, factors.factor(fryer::kCrispy + 1));
  const float both = projectedQuantity(hourTrans, factors.factor(fryer::kHalfEach + 1));
  return {original + both * 0.5f, crispy + both * 0.5f};
}

std::string slotTableLine(int slot, SlotQuantities q) {
  static const std::string mask = toPrinter(kSlotMask);
  return printUsing(mask, {dates::zeroPadded(fryer::slotHour(slot), 2),
                           fryer::slotMinutes(slot) == 30 ? "30" : "00", q.original, "________",
                           "__________", q.crispy, "_______", "________"});
}

std::vector<std::string> formBody(const std::array<SlotQuantities, 48>& bySlot) {
  std::vector<std::string> body;
  body.reserve(control_form::kBodyLines);
  for (const char* top : kTableTop) body.push_back(toPrinter(top));
  for (int s = 1; s <= 48; ++s) {
    const int slot = slotOfLine(s);
    body.push_back(slotTableLine(slot, bySlot[static_cast<size_t>(slot - 1)]));
  }
  for (const char* bottom : kTableBottom) body.push_back(toPrinter(bottom));
  for (int i = 1; i <= control_form::kBodyLines; ++i) body[static_cast<size_t>(i - 1)] += gridLine(i);
  return body;
}

std::string centredIn64(const std::string& text) {
  const int blanks = cint(32.0 - static_cast<double>(text.size()) / 2.0);
  return std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + text;
}

std::vector<std::string> formHeading(const FormHeading& h) {
  std::string first = std::string(kBrandHeadingColumn - 1, ' ') + brandHeading(h.brandCode);
  tabTo(first, 100);
  first += "STORE: " + h.storeNo;
  tabTo(first, 120);
  first += "PAGE NO." + numText(1);

  std::string second = "PROCESS DATE : " + h.processDate + "  " + h.processTime;
  tabTo(second, 34);
  second += centredIn64(" - " + h.storeName);

  std::string third(33, ' ');
  third += centredIn64("MANAGEMENT PROJECTION AND CONTROL");

  std::string fourth(33, ' ');
  fourth += centredIn64("PROJECTION FOR " + h.dayLabel + ", " + h.dayDate);

  return {first, second, third, fourth};
}

}  // namespace kv
