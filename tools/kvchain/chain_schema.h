// The chain database's tables and views, the same names and columns in SQLite and PostgreSQL,
// made and upgraded by kvchain itself. docs/CHAIN.md shows them for the chain's own reporting
// tools.
//
// Every figure of a store sits under its chain-wide store code and a business day (or a
// count period's last day, an invoice, an order). Each row that belongs to a week carries
// `week_start`, the first day of the store's own payroll week that holds it, so that the
// weekly views group by it with the same SQL in both engines.
#pragma once

#include <string>
#include <vector>

#include "tools/kvchain/chain_db.h"

namespace kv::chain {

/// The schema version this kvchain makes; a database of a later version is refused.
inline constexpr int kSchemaVersion = 1;

/// A table of figures. A pushed key's rows (a day's, an invoice's) are the rows of its kind's
/// tables whose store_code and `keyColumn` hold it; a push replaces them whole.
struct TableDef {
  const char* name;
  const char* kind;       // the kind of pushed key: "day", "projection", "period", "invoice", "order"
  const char* keyColumn;  // the column that holds a row's pushed key (its day, ...)
  std::vector<const char*> columns;  // store_code first, as the push writes them
};

/// The tables a push writes, in the order it writes them.
const std::vector<TableDef>& figureTables();

/// Makes the tables and views when missing, upgrades an older version, records the version;
/// DbError for a database of a later version.
void ensureSchema(ChainDb& db);

/// The schema version the database holds, 0 when it has none.
int schemaVersion(ChainDb& db);

}  // namespace kv::chain
