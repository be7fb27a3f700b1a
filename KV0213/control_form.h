// The daily management control form: one printed page per weekday with the projected cooking
// quantities of the two fried products for every half hour from 10:00 on, empty cells for the
// stock on hand and the quantity sold, and beside them the blank grids the shift fills in
// (temperature checks, shortening control, cooking record, side item record).
//
// Everything here makes code page 437 lines for the printer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/report.h"
#include "formats/projection.h"

namespace kv {

namespace control_form {
/// Body lines of a form: 4 table heading lines, 48 slot lines, the totals' 3 lines.
inline constexpr int kBodyLines = 55;
/// Grid lines beside the body (body lines 54 and 55 have none).
inline constexpr int kGridLines = 53;
}  // namespace control_form

/// Projected cooking quantity of one product column for a half hour: half of the hour's
/// transactions times the quantity per transaction, in batches of 9, taken up to the next whole
/// batch unless the fraction is at most 0.1: INT(trans x factor x 0.5 / 9 + 0.9), in single
/// precision as the forms have always been figured.
float projectedQuantity(float hourTrans, float factor);

/// What the "ORIGINAL" and "CRISPY" columns show for one half hour: each product's own
/// quantity plus half of the quantity that counts to both.
struct SlotQuantities {
  float original = 0;
  float crispy = 0;
};
SlotQuantities slotQuantities(float hourTrans, const FryerSlot& factors);

/// Half-hour slot (1..48) printed on slot line s (1..48): the day runs from 10:00 (slot 20)
/// to 24:00, then 00:30 to 09:30.
constexpr int slotOfLine(int s) {
  return (s + 18) % 48 + 1;
}

/// The table part of a slot line: "│HH:MM │  ####  ______  ______│  ####  ______  ______│ ".
std::string slotTableLine(int slot, SlotQuantities q);

/// Grid part of body line i (1..55) as code page 437 bytes; empty for lines 54 and 55.
const std::string& gridLine(int bodyLine);

/// The 55 body lines for the quantities of slots 1..48 ([slot - 1]).
std::vector<std::string> formBody(const std::array<SlotQuantities, 48>& bySlot);

/// What the heading of a form shows.
struct FormHeading {
  std::string brandCode;    // common.BrandCode: chooses the product or the maker heading
  std::string storeNo;      // common.StoreNo
  std::string storeName;    // common.StoreName ("  001-MAIN ST")
  std::string processDate;  // the system date as shown: "MM/DD/YY" or "DD-MM-YY"
  std::string processTime;  // "HH:MM"
  std::string dayLabel;     // " Friday" .. " Thursday"
  std::string dayDate;      // the weekday's date as shown: "MM/DD/YY" or "DD-MM-YY"
};

/// Prints the four heading lines: the brand heading with the store and the report's page
/// number; the process date and time with the store's name; the form's title; the weekday and
/// its date.
void printFormHeading(Report& report, const FormHeading& h);

/// Prints one whole form: the heading as page 1 (every form is a page of its own), compressed
/// print, the body and the end of compressed print, then the form feed.
void printControlForm(Report& report, const FormHeading& h,
                      const std::array<SlotQuantities, 48>& bySlot);

/// The text centred in the 64 columns from column 34 of a heading line: CINT(32 - LEN / 2)
/// blanks, then the text.
std::string centredIn64(const std::string& text);

}  // namespace kv
