// The labor set-up files of a store: system definitions and labor tables ("KVDEMP." +
// StoreNo), fixed and training hours ("KVDFIXED." + StoreNo), both in DataPath, and the labor
// standards ("labstd." + StoreNo, in the current directory). 2-byte integers are little-endian,
// singles 4-byte MBF.
//
// System definitions file, 308-byte records: 1 = table A, 2 = table B, 3 = the definitions,
// 4 = table C, 5..11 = the computed day tables of weekday 1..7 (record = weekday + 4).
//   Table record is 22 rows of 14 bytes: RowLimit (2-byte integer), then Staff 1..6 (2 each).
//   Definitions record is WorkStationCount (2), WorkStationName 1..6 (20 each), TableABegin,
//   TableAEnd (2 each), VolumeMeasure (1), CrewRate (single), TableCBegin, TableCEnd (2 each),
//   FixedHoursLimit (single), 169 bytes not used.
//
// Fixed and training hours file, 800-byte records: 1..7 fixed hours of weekday 1..7, 8 fixed
// hours of all days, 9..15 training hours of weekday 1..7 (record = weekday + 8).
//   Record is 20 lines of 40 bytes: start hour, start minute, hours required, minutes
//   required (2-byte integers), people (single), job description (18), employee name (10).
//
// Labor standards file, 12-byte records of three singles: record 1 = efficiency factor,
// records 2..7 = work station 1..6: kind (1 = drive-through), seconds, least people.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& laborTableLayout();
const Layout& systemDefinitionsLayout();
const Layout& fixedHoursLayout();
const Layout& laborStandardsLayout();

inline constexpr int kWorkStations = 6;

// ---- System definitions and labor tables -----------------------------------------------------

inline constexpr int kTableRows = 22;
/// Rows of a hand-kept table that the set-up and the labor projection use.
inline constexpr int kEditedTableRows = 20;
inline constexpr long kDefinitionsRecord = 3;

enum class LaborTableId { A, B, C };

/// Record of a hand-kept table: A = 1, B = 2, C = 4.
long laborTableRecord(LaborTableId table);
/// Record of the computed day table of weekday 1..7 (1 = Friday): weekday + 4.
long dayTableRecord(int weekday);

namespace labor_table_field {
/// The fields of one row, at their offsets in the row; row r's are called RowLimit + r and
/// Staff + r + "_" + k.
inline constexpr FieldRun kRow[] = {
    oneField("RowLimit", 0, 2, Enc::Int16),
    fieldRun("Staff", kWorkStations, 2, 2, Enc::Int16),
};
inline constexpr int kRowLength = 14;
/// RowLimit of row r (1..22) is RowLimit + 7 x (r - 1); Staff (k) of row r is that + k.
enum : int { RowLimit = fieldIndex(kRow, "RowLimit"), FieldsPerRow = fieldCount(kRow) };
}  // namespace labor_table_field

struct LaborTable {
  static const Layout& layout() { return laborTableLayout(); }
  Record rec{laborTableLayout()};

  /// A record of blanks; use zeroLaborTable() for an empty table.
  LaborTable() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit LaborTable(const Record& r) : rec(laborTableLayout(), r.bytes()) {}

  /// Row r 1..22, station k 1..6 (RunError 5 outside).
  int rowLimit(int r) const;
  int staff(int r, int k) const;
  /// Whole numbers through CINT; RunError 6 outside -32768..32767.
  void setRowLimit(int r, double limit);
  void setStaff(int r, int k, double people);
};

/// A table whose 22 rows have RowLimit 0 and 0 people at every station (all bytes zero).
LaborTable zeroLaborTable();

namespace sysdef_field {
inline constexpr FieldRun kFields[] = {
    oneField("WorkStationCount", 0, 2, Enc::Int16),
    fieldRun("WorkStationName", kWorkStations, 2, 20, Enc::TextLeft),
    oneField("TableABegin", 122, 2, Enc::Int16),
    oneField("TableAEnd", 124, 2, Enc::Int16),
    oneField("VolumeMeasure", 126, 1, Enc::TextLeft),
    oneField("CrewRate", 127, 4, Enc::MbfSingle),
    oneField("TableCBegin", 131, 2, Enc::Int16),
    oneField("TableCEnd", 133, 2, Enc::Int16),
    oneField("FixedHoursLimit", 135, 4, Enc::MbfSingle),
    oneField("Unused139", 139, 169, Enc::Raw),
};
enum : int {
  WorkStationCount = fieldIndex(kFields, "WorkStationCount"),
  // WorkStationName (k) = WorkStationName1 + k - 1
  WorkStationName1 = fieldIndex(kFields, "WorkStationName1"),
  TableABegin = fieldIndex(kFields, "TableABegin"),
  TableAEnd = fieldIndex(kFields, "TableAEnd"),
  VolumeMeasure = fieldIndex(kFields, "VolumeMeasure"),
  CrewRate = fieldIndex(kFields, "CrewRate"),
  TableCBegin = fieldIndex(kFields, "TableCBegin"),
  TableCEnd = fieldIndex(kFields, "TableCEnd"),
  FixedHoursLimit = fieldIndex(kFields, "FixedHoursLimit"),
  Unused139 = fieldIndex(kFields, "Unused139"),
};
}  // namespace sysdef_field

struct SystemDefinitions {
  static const Layout& layout() { return systemDefinitionsLayout(); }
  Record rec{systemDefinitionsLayout()};

  /// A record of blanks; use emptyDefinitions() for zero numbers and blank names.
  SystemDefinitions() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit SystemDefinitions(const Record& r) : rec(systemDefinitionsLayout(), r.bytes()) {}

  /// Work stations in use as stored (0..6 when kept through the set-up screen).
  int workStationCount() const { return num(sysdef_field::WorkStationCount); }
  /// Name of station k (1..6), 20 characters.
  std::string workStationName(int k) const;
  int tableABegin() const { return num(sysdef_field::TableABegin); }
  int tableAEnd() const { return num(sysdef_field::TableAEnd); }
  int tableCBegin() const { return num(sysdef_field::TableCBegin); }
  int tableCEnd() const { return num(sysdef_field::TableCEnd); }
  /// The one character as typed: "T" transactions, "D" dollars.
  std::string volumeMeasure() const { return rec.text(sysdef_field::VolumeMeasure); }
  /// Volumes are transactions only for "T"; every other character means dollars.
  bool volumeIsTransactions() const { return volumeMeasure() == "T"; }
  /// Average crew wage per hour, dollars.
  float crewRate() const { return static_cast<float>(rec.num(sysdef_field::CrewRate)); }
  /// Ceiling on the fixed hours of one week.
  float fixedHoursLimit() const {
    return static_cast<float>(rec.num(sysdef_field::FixedHoursLimit));
  }

  /// The labor table of hour index h (1..24): C inside the C range (C wins where both ranges
  /// hold h), else A inside the A range, else B.
  LaborTableId tableForHour(int h) const;

 private:
  int num(int i) const { return static_cast<int>(rec.num(i)); }
};

/// Record 3 as it reads before the set-up first saved it: numbers 0, names and
/// VolumeMeasure blank.
SystemDefinitions emptyDefinitions();

/// Creates the tables of a new store: when the open file holds less than one whole record,
/// the zero table is written as records 1, 2 and 4, and record 3 (which the write of record 4
/// would leave as blanks) as emptyDefinitions(). Returns whether it wrote.
bool createLaborTables(LayoutFile& file);
/// Table record n; bytes beyond the end of the file read as zeros.
LaborTable readLaborTable(LayoutFile& file, long n);
/// Record 3; bytes beyond the end of the file read as emptyDefinitions().
SystemDefinitions readDefinitions(LayoutFile& file);
/// Writes table record n. Records before n that the file does not hold yet are written first,
/// as zero tables and record 3 as emptyDefinitions(), so that tables computed for a store whose
/// set-up was never saved leave no blank records behind.
void writeLaborTable(LayoutFile& file, long n, const LaborTable& table);

// ---- The tables note ------------------------------------------------------------------------
// The labor standards calculation ends its "tables" text (DataPath + "tables") with one line
// for the manager: which weekday tables it rebuilt and in which measure, or why it rebuilt
// none. The labor projection it hands over to shows that line on its first screen.

/// The ChainName (common block) the labor standards calculation hands over with.
inline constexpr std::string_view kStandardsChainName = "PALVERO";

/// "Labor tables rebuilt: FRI SAT ..., volumes in dollars" (or "in transactions") for the
/// weekdays 1..7 whose `rebuilt` is true; with none, the note that no work station has labor.
std::string tablesRebuiltNote(const std::array<bool, 7>& rebuilt, bool dollars);
/// "Labor tables not rebuilt: " + `why`.
std::string tablesNotRebuiltNote(std::string_view why);
/// The note of a "tables" text: its last line that starts as a note does, without its line
/// end; "" when it has none (a text written before the note was kept).
std::string tablesNoteOf(std::string_view text);

// ---- Fixed and training hours ----------------------------------------------------------------

inline constexpr int kHoursLines = 20;
inline constexpr long kAllDaysRecord = 8;
inline constexpr long kHoursRecords = 15;

/// Fixed hours of weekday 1..7: record d. Training hours of weekday d: record d + 8.
inline long fixedHoursRecord(int weekday) {
  return weekday;
}
inline long trainingHoursRecord(int weekday) {
  return weekday + 8;
}

namespace hours_field {
/// The fields of one line, at their offsets in the line; line n's are called by their name + n.
inline constexpr FieldRun kLine[] = {
    oneField("StartHour", 0, 2, Enc::Int16),
    oneField("StartMinute", 2, 2, Enc::Int16),
    oneField("HoursRequired", 4, 2, Enc::Int16),
    oneField("MinutesRequired", 6, 2, Enc::Int16),
    oneField("People", 8, 4, Enc::MbfSingle),
    oneField("JobDescription", 12, 18, Enc::TextLeft),
    oneField("EmployeeName", 30, 10, Enc::TextLeft),
};
inline constexpr int kLineLength = 40;
/// Field of line n (1..20) is FieldsPerLine x (n - 1) + the line field.
enum : int {
  StartHour = fieldIndex(kLine, "StartHour"),
  StartMinute = fieldIndex(kLine, "StartMinute"),
  HoursRequired = fieldIndex(kLine, "HoursRequired"),
  MinutesRequired = fieldIndex(kLine, "MinutesRequired"),
  People = fieldIndex(kLine, "People"),
  JobDescription = fieldIndex(kLine, "JobDescription"),
  EmployeeName = fieldIndex(kLine, "EmployeeName"),
  FieldsPerLine = fieldCount(kLine),
};
}  // namespace hours_field

/// The text that marks a food-prep labor line in the job description.
inline constexpr const char* kPrepLineMark = "(PL)";

struct HoursLine {
  int startHour = 0;        // 0..23
  int startMinute = 0;      // 0, 15, 30, 45
  int hoursRequired = 0;    // whole hours
  int minutesRequired = 0;  // 0, 15, 30, 45 in addition
  float people = 0;
  std::string jobDescription;  // 18 characters when read
  std::string employeeName;    // 10 characters when read (training lines)

  /// A line counts nothing when its hours and minutes required are both 0.
  bool isEmpty() const { return hoursRequired == 0 && minutesRequired == 0; }
  /// Hours required + minutes required / 60 (training hours count no people).
  float hours() const;
  /// hours() x people, as the set-up sums it.
  float labor() const;
  /// hours() x people taken to the nearest whole number (CINT), as the labor projection sums it.
  float laborWholePeople() const;
  /// A food-prep labor line: the job description contains "(PL)".
  bool isPrepLine() const;
};

/// A prep labor line: 1 person, job "(PL)" + the task name (the 18-character field keeps
/// 14 characters of the name), employee name blank.
HoursLine prepLaborLine(int startHour, int startMinute, int hoursRequired, int minutesRequired,
                        const std::string& taskName);

struct HoursRecord {
  static const Layout& layout() { return fixedHoursLayout(); }
  Record rec{fixedHoursLayout()};

  /// A record of blanks; use emptyHoursRecord() for cleared lines.
  HoursRecord() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit HoursRecord(const Record& r) : rec(fixedHoursLayout(), r.bytes()) {}
  /// A record read just for this: its bytes are taken over, not copied.
  explicit HoursRecord(Record&& r) : rec(fixedHoursLayout(), std::move(r.bytes())) {}

  /// Line n (1..20; RunError 5 outside).
  HoursLine line(int n) const;
  /// line(n).people alone, without reading the line's texts (the search for a free line).
  float people(int n) const;
  /// Stores the line: whole-number fields through CINT, texts padded or cut.
  void setLine(int n, const HoursLine& line);
  /// Clears line n: the four integers 0, people 0, job description and name blank.
  void clearLine(int n) { setLine(n, HoursLine{}); }

  /// Sum of labor() over the 20 lines.
  float labor() const;
  /// Sum of laborWholePeople() over the 20 lines.
  float laborWholePeople() const;
  /// Sum of hours() over the 20 lines (people not counted).
  float hours() const;
};

/// 20 cleared lines.
HoursRecord emptyHoursRecord();
/// Record n; bytes beyond the end of the file read as cleared lines.
HoursRecord readHoursRecord(LayoutFile& file, long n);

/// Clears every line of records 1..15 and writes them when the open file holds 7 records or
/// fewer (file length / 800 <= 7); an 8-record file is kept. Returns whether it cleared.
bool createHoursFile(LayoutFile& file);
/// Whether the file holds all 15 records, without which there are no training hours to zero.
bool hasTrainingRecords(LayoutFile& file);
/// Writes cleared records 9..15.
void zeroTrainingHours(LayoutFile& file);
/// The weekly fixed hours: labor of records 1..7 + 7 x the labor of record 8.
float weeklyFixedHours(LayoutFile& file);
/// How often record n counts in the weekly fixed hours: 7 for the all-days record, else 1.
inline int weeklyFactor(long n) {
  return n == kAllDaysRecord ? 7 : 1;
}

// ---- Labor standards -------------------------------------------------------------------------

inline constexpr long kStandardsRecords = 7;

namespace standards_field {
inline constexpr FieldRun kFields[] = {
    oneField("EfficiencyOrKind", 0, 4, Enc::MbfSingle),
    oneField("StationSeconds", 4, 4, Enc::MbfSingle),
    oneField("LeastPeople", 8, 4, Enc::MbfSingle),
};
/// Record 1: EfficiencyOrKind is the efficiency; records 2..7: the three station values.
enum : int {
  EfficiencyOrKind = fieldIndex(kFields, "EfficiencyOrKind"),
  StationSeconds = fieldIndex(kFields, "StationSeconds"),
  LeastPeople = fieldIndex(kFields, "LeastPeople"),
};
}  // namespace standards_field

struct LaborStandards {
  /// The efficiency factor that divides the station labor; a stored 0 is taken as 1.
  float efficiency = 1;
  struct Station {
    float kind = 0;  // 1 = drive-through station
    float seconds = 0;
    float leastPeople = 0;
  };
  std::array<Station, kWorkStations> stations{};

  /// The drive-through station: the lowest k (1..6) whose kind is 1; 0 when none.
  int driveThroughStation() const;
};

/// The file name: "labstd." + StoreNo in the current directory (no data directory).
std::string laborStandardsFileName(const Installation& inst);
/// Reads records 1..7 of the open file; records (and bytes) beyond its end read as zeros.
LaborStandards readLaborStandards(LayoutFile& file);
/// Opens laborStandardsFileName() (created empty when missing), reads it and closes it.
LaborStandards readLaborStandards(const Installation& inst);

}  // namespace kv
