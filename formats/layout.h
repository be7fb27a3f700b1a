// Record layouts: every data file of the suite is declared once, as a table of named fields
// with their offsets, widths and encodings. The same table drives the typed accessors that
// program code uses and the kvfile tool that shows and loads any file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// How a field's bytes hold its value.
enum class Enc {
  TextLeft,   // text, left-justified, blank-padded
  TextRight,  // text, right-justified, blank-padded on the left
  Digits,     // a whole number as ASCII digits with leading zeros ("07")
  Int16,      // 2-byte little-endian integer
  MbfSingle,  // 4-byte MBF single (in a wider field: the 4 bytes then blanks)
  MbfDouble,  // 8-byte MBF double
  Raw,        // bytes the suite keeps but does not interpret
};

/// One field: `offset` is 0-based within the record.
struct FieldDef {
  const char* name;
  int offset;
  int width;
  Enc enc;
};

/// Where a file lives and how its name is formed.
enum class NameRule {
  Shared,         // DataPath + base ("KVD050")
  PerStore,       // DataPath + base + StoreNo ("KVDINVT." + "001"); base ends in "."
  CurrentDir,     // no directory: base + StoreNo in the current directory ("labstd.001")
  Accounting,     // AcctPath + base with the company code (accounting package files)
  RecordManager,  // an accounting package file kept through the record manager (btrieve)
};

/// What a record past the end of a file reads as, and what fills the records a write skips
/// over. Blanks would read as a tiny MBF number or as 8224 in a number field, so the files of
/// numbers read zeros.
enum class Fill : uint8_t {
  Blanks,       // every byte blank: the files of text
  Zeros,        // every byte zero: projection, averages, history, fryer, recipe, financial files
  ZeroNumbers,  // number fields zero, text and unused bytes blank: labor tables, hours,
                // standards, register rings
};

struct Layout {
  const char* name;      // layout name for kvfile --layout
  const char* baseName;  // file base name as the programs spell it ("KVDINVT.")
  NameRule rule;
  int recordLength;
  std::vector<FieldDef> fields;
  const char* description;
  Fill fill = Fill::Blanks;

  /// Index of a field by name; -1 when unknown.
  int fieldIndex(std::string_view fieldName) const;
};

/// A record of a layout: its bytes, read and written whole. Bytes of no field (or of Raw
/// fields) stay as read, so writing a record back keeps what the suite does not interpret.
class Record {
 public:
  explicit Record(const Layout& layout);
  Record(const Layout& layout, std::vector<uint8_t> bytes);

  const Layout& layout() const { return *layout_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  /// Numeric value of field `i` (Digits read with VAL; text fields too).
  double num(int i) const;
  /// Text of field `i` as stored (with its padding) for text fields.
  std::string text(int i) const;
  /// Stores a number into field `i` by its encoding (Int16 through CINT, Digits zero-padded).
  void setNum(int i, double value);
  /// Stores a text into a text field (padded or cut by its justification) or raw bytes.
  void setText(int i, std::string_view value);

  /// By name, for generic callers.
  double num(std::string_view name) const { return num(index(name)); }
  std::string text(std::string_view name) const { return text(index(name)); }

 private:
  int index(std::string_view name) const;
  const Layout* layout_;
  std::vector<uint8_t> bytes_;
};

/// The record that a record past the end of a file of `layout` reads as (by the layout's fill).
Record emptyRecord(const Layout& layout);

/// Every layout of the suite and of the accounting package.
const std::vector<const Layout*>& allLayouts();
/// The layout by its name; nullptr when none.
const Layout* findLayout(std::string_view name);
/// The layout a file name belongs to, from the name's base part (case-insensitive,
/// "KVDINVT.001" -> the inventory item layout); nullptr when none.
const Layout* layoutForFile(std::string_view fileName);

}  // namespace kv
