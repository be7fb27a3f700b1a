// The comma-separated files that other systems hand the back office (the point-of-sale
// exports): their text made code page 437, and their records read one at a time as RFC 4180
// has them (fields in double quotes may hold commas, line ends and doubled quotes; lines end
// in CR LF or LF).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::csv {

/// A file's text in code page 437, and how its bytes were read.
struct Text {
  std::string cp437;
  bool windows1252 = false;  // the bytes were not UTF-8: read as Windows-1252
  long replaced = 0;         // characters code page 437 lacks, each made "?"
};

/// The bytes of a file as text: UTF-8 (a leading byte-order mark dropped) when they are valid
/// UTF-8, else Windows-1252; every character through the screen's glyph table.
Text decode(std::string_view bytes);

/// Reads the records of a text one at a time.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  /// The next record's fields into `fields` (reusing its strings); false at the end of the
  /// text or at a malformed record (then error() is not empty). A blank line is no record.
  bool next(std::vector<std::string>* fields);
  /// The line the last record read (or refused) began on, from 1.
  int line() const { return recordLine_; }
  /// Why the last record was refused ("" when it was not), and its field (from 1).
  const std::string& error() const { return error_; }
  int errorField() const { return errorField_; }

 private:
  bool fail(int field, std::string why);

  std::string_view text_;
  size_t at_ = 0;
  int nextLine_ = 1;
  int recordLine_ = 0;
  std::string error_;
  int errorField_ = 0;
};

/// A header's column names made comparable: blanks around them dropped, letters upper-cased.
std::string headerKey(std::string_view name);

}  // namespace kv::csv
