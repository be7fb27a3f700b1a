// The labor projection's own files of a store, in DataPath: the prep tasks ("KVDprep." +
// StoreNo, a record file kept outside the suite), the labor history ("KVDHIST." + StoreNo,
// text lines appended) and the labor summary ("laborsum." + StoreNo, a text file rewritten
// whole). Text lines end in CR LF.
//
// Prep task record (128 bytes) is the inventory item record the task makes (2-byte integer),
// task name (20), batch size in units (2-byte integer), hours of work per batch (4-byte MBF
// single), 8 integers, a text (20), a single and an integer not interpreted here, 58 bytes.
//
// Labor history line (54 characters): date as six digits, projected sales, transactions,
// management hours, crew hours, fixed hours, average crew rate, through the mask
// "\    \#####.## #####.## ###.## ####.## ####.## ####.##".
//
// Labor summary file (81 lines): the system date MM-DD-YYYY of the run that wrote it; the 72
// summary figures, column 1..8 (weekdays 1..7, the week) and figure 1..9 within each, one per
// line as NumText and a blank; the 8 column labels.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& prepTaskLayout();

// ---- Prep tasks ------------------------------------------------------------------------------

namespace prep_field {
inline constexpr FieldRun kFields[] = {
    oneField("ItemRecord", 0, 2, Enc::Int16),
    oneField("TaskName", 2, 20, Enc::TextLeft),
    oneField("BatchSize", 22, 2, Enc::Int16),
    oneField("BatchHours", 24, 4, Enc::MbfSingle),
    fieldRun("Extra", 8, 28, 2, Enc::Int16),
    oneField("ExtraText", 44, 20, Enc::TextLeft),
    oneField("ExtraSingle", 64, 4, Enc::MbfSingle),
    oneField("ExtraInteger", 68, 2, Enc::Int16),
    oneField("Unused70", 70, 58, Enc::Raw),
};
enum : int {
  ItemRecord = fieldIndex(kFields, "ItemRecord"),
  TaskName = fieldIndex(kFields, "TaskName"),
  BatchSize = fieldIndex(kFields, "BatchSize"),
  BatchHours = fieldIndex(kFields, "BatchHours"),
  Extra1 = fieldIndex(kFields, "Extra1"),  // Extra1 .. Extra8: integers at 28..42
  ExtraText = fieldIndex(kFields, "ExtraText"),
  ExtraSingle = fieldIndex(kFields, "ExtraSingle"),
  ExtraInteger = fieldIndex(kFields, "ExtraInteger"),
  Unused70 = fieldIndex(kFields, "Unused70"),
};
}  // namespace prep_field

struct PrepTask {
  static const Layout& layout() { return prepTaskLayout(); }
  Record rec{prepTaskLayout()};

  PrepTask() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit PrepTask(const Record& r) : rec(prepTaskLayout(), r.bytes()) {}

  /// Record number of the inventory item the task makes.
  int itemRecord() const { return static_cast<int>(rec.num(prep_field::ItemRecord)); }
  /// The 20-character task name.
  std::string taskName() const { return rec.text(prep_field::TaskName); }
  /// Units made per batch.
  int batchSize() const { return static_cast<int>(rec.num(prep_field::BatchSize)); }
  /// Hours of work per batch.
  float batchHours() const { return static_cast<float>(rec.num(prep_field::BatchHours)); }
  /// A task is usable only when its item record lies in 1..itemCount.
  bool isValid(long itemCount) const { return itemRecord() >= 1 && itemRecord() <= itemCount; }
};

/// Tasks of the open file: its whole records.
inline long prepTaskCount(const LayoutFile& file) {
  return file.wholeRecords();
}

// ---- Labor summary figures -------------------------------------------------------------------

inline constexpr int kSummaryColumns = 8;  // weekdays 1..7, then the week
inline constexpr int kSummaryFigures = 9;

/// The figures of one summary column, in the order the file keeps them.
using SummaryColumn = std::array<float, kSummaryFigures>;
/// The figures of a summary column by name (the index into a SummaryColumn).
enum SummaryFigure : size_t {
  kOperatingHours,
  kFixedHours,
  kManagementHours,
  kCrewHours,
  kCrewRate,  // average crew rate
  kCrewDollars,
  kSales,
  kLaborPercent,
  kTransactions,
};
static_assert(kTransactions + 1 == kSummaryFigures);

struct LaborSummary {
  std::string date;  // the system date text MM-DD-YYYY of the run that wrote it
  std::array<SummaryColumn, kSummaryColumns> figures{};
  std::array<std::string, kSummaryColumns> labels;  // "FRIDAY   , 07/04/89" ... "THE WEEK"
};

// ---- Labor history ---------------------------------------------------------------------------

/// The history line of a weekday column: the date of the label's last 8 characters
/// ("07/04/89") without its separators and passed through the date display (day first when
/// character 5 of `optionFlags` is "I"), then the sales, transactions, management hours, crew
/// hours, fixed hours and crew rate.
std::string laborHistoryLine(const std::string& label, const SummaryColumn& figures,
                             const std::string& optionFlags);
/// DataPath + "KVDHIST." + StoreNo.
std::string laborHistoryFileName(const Installation& inst);
/// Appends one line (created when missing).
void appendLaborHistory(const Installation& inst, const std::string& line);

// ---- Labor summary file ----------------------------------------------------------------------

inline constexpr int kSummaryLines = 1 + kSummaryColumns * kSummaryFigures + kSummaryColumns;

/// DataPath + "laborsum." + StoreNo.
std::string laborSummaryFileName(const Installation& inst);
/// The 81 lines of the file.
std::vector<std::string> laborSummaryLines(const LaborSummary& summary);
/// Rewrites the file whole (a crash leaves the old or the new file).
void writeLaborSummary(const std::string& path, const LaborSummary& summary);
/// The stored figures when the file is usable: its first line equals `today` (the system date
/// text) and all 81 lines are there (lines after them are ignored); nullopt otherwise. A
/// missing file is created empty, as the projection's check has always left it.
std::optional<LaborSummary> readLaborSummary(const std::string& path, const std::string& today);

}  // namespace kv
