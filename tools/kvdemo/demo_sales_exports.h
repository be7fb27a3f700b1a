// The demo store's point-of-sale exports: eight weeks of days before today as the store's
// registers would export them (a lunch and a dinner peak, a busier weekend, the drive-through's
// share, a menu of the demo's sales items and one combo, a few coupons, comps and voided
// checks, and one day with a malformed line), with the store's mapping of them and the settings
// that name the export folder and the fiscal calendar.
#pragma once

#include <cstdint>
#include <string>

#include "common/installation.h"

namespace kv::demo {

struct ExportStore {
  std::string location;  // the store's code in the export names
  double scale = 1;      // the store's size against the standard day
  double driveShare = 0.6;
  uint64_t seed = 1;
  float fiscalYearStart = 0;  // day number of the first day of the fiscal year
};

/// Writes the exports of the 56 days before `today` into `folder` (made when missing), and the
/// store's mapping and settings into `inst`'s data folder; the settings name the export folder
/// as `setting` (relative to the installation's folder, which is the programs' current one).
void writeSalesExports(const Installation& inst, const std::string& folder,
                       const std::string& setting, float today, const ExportStore& store);

/// The demo's first import: kvimport of `progPath` run for stores 001 and 002 on the made
/// installation `dir`, the import reports into its printer spool. False when kvimport is not
/// there or did not run to its end.
bool runFirstImport(const std::string& dir, const std::string& progPath);

/// The day, counted back from today, whose details file has the malformed line.
inline constexpr int kMalformedDayBack = 12;

}  // namespace kv::demo
