// The sales import: the store's point-of-sale exports, a business day at a time, into the back
// office's files. A day's import writes, in one crash-safe save:
//   - the daily financial record of the day (the mapped amounts; the file dated through the
//     fiscal year, DayStatus "A" on the last day imported, posted days never changed);
//   - the register ring record of the day (the 62 most recent days, newest first);
//   - the day's actual hours and item sales, and the inventory usage its item sales make
//     through the recipes, added to the current count block (a re-import takes back what the
//     earlier import of the day added);
//   - the names the mapping does not list yet, as unmapped lines (the starter mapping).
// Importing a day twice gives the same files as once; a changed export replaces the day whole.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KV0220/day_figures.h"
#include "common/installation.h"
#include "common/pos_export.h"
#include "formats/store_settings.h"

namespace kv {

/// The three export files of a day in the export folder (paths; "" when missing).
struct ExportDay {
  float day = 0;
  std::string sales, payments, details;
};

/// The export files of `folder` by day: names "Sales_<location>_<MMDDYYYY>.csv" and the
/// others, the letters' case ignored; only `location`'s when it is not empty.
std::map<float, ExportDay> findExports(const std::string& folder, const std::string& location);

/// A day as the import list shows it.
enum class DayState { kNew, kImported, kChanged, kPosted, kFaulty };
const char* dayStateText(DayState state);

/// What the import of a day did.
struct DayResult {
  float day = 0;
  bool imported = false;
  std::string refusal;  // why the day was not imported
  DayFigures figures;
  std::vector<std::string> notes;     // files read as Windows-1252, neighbours left out
  std::vector<std::string> newNames;  // names added to the mapping, unmapped
};

class SalesImport {
 public:
  /// The import of the exports in `folder` (the store setting when empty) for `inst`.
  SalesImport(const Installation& inst, std::string folder = "");
  ~SalesImport();

  const std::string& folder() const { return folder_; }
  const std::map<float, ExportDay>& days() const { return days_; }
  const StoreSettings& settings() const { return settings_; }

  /// The day's state: new, imported (the export as imported), changed since, posted (imported,
  /// and its financial record carries "P"), faulty (its export is refused).
  DayState stateOf(float day);
  /// Imports one day (one save). A refused day changes nothing. A day posted to the ledger
  /// before it was ever imported is imported but for its daily financial record.
  DayResult importDay(float day);
  /// Whether the actual hours file holds the day.
  bool importedBefore(float day) const;

 private:
  struct Parsed;
  const Parsed& parsed(float day);
  std::vector<const pos::DayExport*> exportsOf(float day, std::vector<std::string>* notes);
  // Forgets the days' exports that no later day of an ascending run needs.
  void forgetBefore(float day);

  Installation inst_;
  StoreSettings settings_;
  std::string folder_;
  std::map<float, ExportDay> days_;
  std::map<float, std::unique_ptr<Parsed>> parsed_;
};

}  // namespace kv
