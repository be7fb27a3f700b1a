// A form driven by a field table: each entry names a record field, where its prompt and value
// stand on the screen, and how a typed value is stored into the field and shown from it. The
// inventory item screen is such a form; the same entry serves for showing a record, for its
// update and for the entry of a new item.
#pragma once

#include <string>
#include <string_view>

#include "formats/layout.h"

namespace kv {

/// How an entry's value is stored into its record field and shown from it.
enum class FieldType : char {
  Text = 'C',        // left-justified text; shown as stored, the field's full width
  RightText = 'R',   // right-justified text; shown right-aligned in the entry's width
  NumberText = 'N',  // NumText(VAL) right-justified as text; shown by the format
  Integer = 'I',     // 2-byte integer CINT(VAL); shown by the format
  Single = 'S',      // 4-byte MBF single; shown by the format
  Double = 'D',      // 8-byte MBF double; shown by the format
};

struct TableField {
  int field;           // index of the record field in its layout
  int row, col;        // the screen position number is 80 x row + col: the prompt starts at col + 1
  std::string prompt;  // shown before the value; may be empty
  FieldType type;
  int width;
  int decimals;
  std::string format;  // display mask of the number types ("####.##")

  /// Screen position number where the prompt starts.
  int position() const { return 80 * row + col; }
  /// Column where the value starts, right after the prompt.
  int valueCol() const { return col + 1 + static_cast<int>(prompt.size()); }
  /// Characters the entry takes: the width, one more for a number with decimals (its point).
  int entryMax() const { return width + (decimals > 1 ? 1 : 0); }
  bool isNumber() const { return type != FieldType::Text && type != FieldType::RightText; }
};

/// The value of the entry's field as the form shows it. A number too large for its mask shows
/// in full after the mask's overflow mark ("%12345.67" under "####.##"), as print using gives
/// it; the fields shown after it keep their own places on the screen.
std::string tableFieldText(const TableField& f, const Record& rec);

/// Whether a typed value can be stored into the entry's field.
enum class EntryCheck {
  Ok,
  NotANumber,  // a number field given something other than a plain number ("12X", "A")
  TooLarge,    // a number the mask (or the field's encoding) cannot hold
};
EntryCheck checkTableEntry(const TableField& f, std::string_view entry);

/// Stores a typed value into the entry's field by its type (callers check it first: a value
/// checkTableEntry refuses raises RunError 6 or stores VAL's reading of it).
void storeTableEntry(const TableField& f, std::string_view entry, Record& rec);

}  // namespace kv
