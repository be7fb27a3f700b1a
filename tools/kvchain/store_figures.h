// What a store's installation gives the chain: its days' actual sales (the imported hourly
// actuals), its days' projections and scheduled labor (the weekly projection file), its
// invoices, as the rows of the chain database's tables (chain_schema.h). Files are only read:
// a file the store does not have gives no rows, and none is made.
#pragma once

#include <string>
#include <vector>

#include "common/installation.h"
#include "tools/kvchain/chain_push.h"

namespace kv::chain {

/// An installation as the push sees it: its folders and its stores.
struct InstallationStores {
  Installation inst;                // data and accounting folders (storeNo empty)
  std::vector<std::string> stores;  // the store numbers of its store control file
};

/// The installation whose common block is DIR/COMMON.BLK (or the file DIR itself); RunError
/// when it cannot be read.
InstallationStores readInstallationStores(const std::string& dir);

/// The installation's identity for the chain: a random id kept in the data folder
/// ("KVCHAIN.ID"), made at the first push.
std::string installationId(const Installation& inst);

/// The store's chain-wide code: its setting, else "" (the push refuses a store without one).
std::string chainStoreCode(const Installation& store);

/// Every pushed key of the store `store.storeNo`, with the rows of each.
StoreFigures readStoreFigures(const Installation& store, const std::string& storeCode);

/// The first day (ISO text) of the payroll week beginning on `payrollWeekday` (1 = Friday ..
/// 7 = Thursday) that holds the day `isoDay`.
std::string weekStart(const std::string& isoDay, int payrollWeekday);

}  // namespace kv::chain
