// A new store set up as a copy of an existing one: every set-up file of the store (its
// inventory items with their cycle started afresh, menu items, recipes, prep tasks, fryer
// averages, transfer map, labor set-up and standards, settings) copied to the new store's
// number, and the new store added to the store control and store parameter files. Its sales,
// counts, invoices and projections are not copied: the new store starts without history.
// Everything in the data folder is one save: a crash leaves the installation without the new
// store or with all of it; the labor standards, kept in the program folder, follow in a save of
// their own.
#pragma once

#include <string>

#include "common/installation.h"

namespace kv {

/// Why `to` cannot be made from `from` ("" when it can): `to` not three digits, already a
/// store, or `from` not a store of the installation.
std::string storeCopyRefusal(const Installation& inst, const std::string& from,
                             const std::string& to);

/// Copies store `from`'s set-up to the new store `to` named `name` (check storeCopyRefusal
/// first).
void copyStoreSetup(const Installation& inst, const std::string& from, const std::string& to,
                    const std::string& name);

}  // namespace kv
