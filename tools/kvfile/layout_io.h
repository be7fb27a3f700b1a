// Records of any layout as text, for the kvfile tool: every field decoded by its encoding into an
// aligned table (for reading) or CSV (for loading back), and CSV turned back into records. The
// layout tables drive both directions, so a file family declared once can be shown and loaded.
//
// Value forms (the same in the table and in CSV, except as noted):
//   text fields   the bytes as text; bytes below 0x20, from 0x7F up and '\' written \xHH (as in
//                 the common block). CSV keeps the padding blanks, so a round trip is exact; the
//                 table drops them (trailing blanks, and leading ones of right-justified text).
//   Int16, MbfSingle, MbfDouble, Digits
//                 the shortest decimal that reads back as the same value ("12", "0.1", "1e+07").
//                 When decoding and encoding again would not give back the stored bytes (an
//                 MBF value with exponent 0 but other bits set, the low bits of an MBF double
//                 below its 53-bit precision, Digits holding blanks or letters, a wider number
//                 field whose padding is not blanks), the bytes are written "0x" + hex instead.
//   Raw fields    "0x" + two hex digits per byte.
//   _gaps         the bytes that no field covers, in record order, as "0x" + hex; this last
//                 column exists only for layouts that leave such bytes.
//   The table leaves a Raw value or the _gaps empty when its bytes are all blanks (load takes
//   an empty value there as blanks too).
// Columns: "rec" (record number from 1), the fields in layout order, then "_gaps" if any.
// CSV: one header line, then one line per record; a value containing ',' or '"' or starting or
// ending with a blank is quoted ("" for a quote). Lines end in LF (CR LF is read too). Load takes
// text as UTF-8 and stores it in code page 437 (a character that code page lacks, or a raw NUL,
// refuses the line); the \xHH form stands for the byte itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/btrieve.h"
#include "formats/layout.h"

namespace kv::layout_io {

/// The name of the column of uncovered bytes, and of the record number.
inline constexpr const char* kGapsColumn = "_gaps";
inline constexpr const char* kRecColumn = "rec";

/// The record offsets that no field covers, in order (empty for most layouts).
std::vector<int> gapOffsets(const Layout& layout);
/// Column names: "rec", the field names, "_gaps" when the layout has gaps.
std::vector<std::string> columnNames(const Layout& layout);

/// The encoding's name as `kvfile fields` lists it ("text", "mbf-single", ...).
const char* encodingName(Enc enc);

/// Field i of `rec` in its exact (CSV) form.
std::string fieldValue(const Record& rec, int i);
/// Field i of `rec` as the table shows it (padding of text dropped, all-blank Raw bytes empty).
std::string tableValue(const Record& rec, int i);
/// Stores `value` (a form fieldValue writes, or a shorter text / another decimal spelling) into
/// field i of `rec`. False, with the reason in `why`, when it does not fit: text longer than
/// the field, a number that is not a number, not whole where the field holds whole numbers,
/// or out of the field's range, hex of the wrong length. `rec` is unchanged then.
bool setFieldValue(Record& rec, int i, std::string_view value, std::string* why);

/// The aligned table: a header line of column names, one line per record (record numbers from
/// `firstRecordNo`). Numbers and right-justified text are aligned right, the rest left; columns
/// are two blanks apart, lines end in LF without trailing blanks.
std::string formatTable(const Layout& layout, const std::vector<Record>& records,
                        long firstRecordNo = 1);
/// The CSV text of the records, header line first.
std::string formatCsv(const Layout& layout, const std::vector<Record>& records,
                      long firstRecordNo = 1);

/// Splits one CSV line into its values; false when a quoted value is not closed properly.
bool splitCsvLine(std::string_view line, std::vector<std::string>* values);

/// The outcome of reading CSV: the records, or the first refusal with its line number.
struct CsvRecords {
  std::vector<Record> records;
  std::vector<int> lines;  // the CSV line of each record
  std::string error;       // empty when every line was taken
  int errorLine = 0;       // 1 = the header line
  bool ok() const { return error.empty(); }
};

/// The records of a CSV text. The header must name every field of the layout once, in any
/// order; "rec" and "_gaps" may be left out (missing uncovered bytes are blanks, and so is an
/// empty _gaps or Raw value). A "rec" value, when given, must be the number of the record the
/// line becomes (`firstRecordNo` for the first data line, then one more per line; not checked
/// when `firstRecordNo` is 0): it numbers, it does not move. Empty lines are skipped. Any line with
/// the wrong count of values or a value that does not fit refuses the whole text.
CsvRecords parseCsv(const Layout& layout, std::string_view csv, long firstRecordNo = 1);

// ---- File names -----------------------------------------------------------------------------

/// The other layouts whose records lie in the same files as `layout`'s (the labor tables file
/// holds the system definitions in record 3): a file shown by its name is decoded by `layout`
/// throughout, so kvfile says which --layout shows those records.
std::vector<const Layout*> sharingLayouts(const Layout& layout);

/// What a file of the installation that holds lines of text rather than records is ("the
/// transfer account list: one ledger account a line"), found by its name (directory left off,
/// letter case ignored, a store number after the base); empty for any other name.
std::string textFileKind(std::string_view fileName);

/// What kvfile says when no layout belongs to `fileName`: that it is a text file and not a
/// record file, or to give --layout NAME.
std::string noLayoutMessage(std::string_view fileName);

// ---- Files ----------------------------------------------------------------------------------

/// The records of a file, and a warning when a record file ends in part of a record.
struct FileRecords {
  std::vector<Record> records;
  std::string warning;  // "... ends in 10 bytes of a record: not shown" or empty
};

/// Every record of the file at `path`: a record file's whole records in file order, a
/// record-manager file's records in key-0 order. A missing file raises RunError 53; a
/// record-manager file that cannot be read, or whose record length is not the layout's, raises
/// RunError 57 / 5 with the reason.
FileRecords readFile(const Layout& layout, const std::string& path);

/// The outcome of a load: how many records were written, or why nothing was.
struct LoadResult {
  long written = 0;
  std::string error;
  int errorLine = 0;  // the CSV line of the refusal; 0 when the refusal is not a line's
  bool ok() const { return error.empty(); }
};

/// Writes the records of `csv` to the file at `path`: all of it or nothing.
/// Record files: the new file (the old records first with `append`) is written whole through a
/// temporary file and renamed into place. Appending to a file that ends in part of a record is
/// refused (the records would not line up). Record-manager files: replacing builds the new
/// database beside the old one and renames it into place; appending adds the records in one
/// transaction. A key already taken refuses the load with the line. A missing record-manager
/// file needs its keys: those of `newFileSpec` (nullopt: refused with a message). A CSV of no
/// records is refused unless `allowEmpty`.
LoadResult loadFile(const Layout& layout, const std::string& path, std::string_view csv,
                    bool append, const std::optional<bt::FileSpec>& newFileSpec = std::nullopt,
                    bool allowEmpty = false);

/// The key description a missing record-manager file of `layout` is created with; nullopt
/// for layouts that declare none (load then needs an existing file to take its keys from).
std::optional<bt::FileSpec> recordManagerSpec(const Layout& layout);

}  // namespace kv::layout_io
