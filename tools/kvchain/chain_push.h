// A store's figures pushed into the chain database. Each pushed key (a business day's
// actuals, a day's projection, a count period, an invoice, an order) has a digest of its rows
// kept in the database; a push compares digests and replaces the rows of every key whose
// digest changed, whole, and touches nothing else, so the same push twice leaves the same
// rows. Each store's push is one transaction: stopped anywhere (a kill, the server going
// away) it leaves the database as it was before that store, and the next push completes it.
// Keys the installation no longer holds (a projection week it dropped) stay as last pushed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/kvchain/chain_db.h"

namespace kv::chain {

/// The rows of one pushed key, one list per table of figureTables() (empty for the tables of
/// other kinds).
struct KeyRows {
  std::string kind;
  std::string key;
  std::vector<std::vector<Row>> tables;
};

/// What a store gives the chain.
struct StoreFigures {
  std::string storeCode;    // chain-wide store code
  std::string storeNo;      // the installation's own store number ("001")
  std::string storeName;
  std::string volumeMeasure;
  int payrollWeekday = 1;   // 1 = Friday .. 7 = Thursday
  std::vector<KeyRows> keys;
};

struct PushCounts {
  int keysChanged = 0;
  int keysSame = 0;
  long rowsWritten = 0;
};

/// An empty KeyRows of `kind` with one list per table.
KeyRows newKeyRows(const std::string& kind, const std::string& key);

/// The digest of a key's rows (128 bits as 32 hex digits).
std::string rowsDigest(const KeyRows& rows);

/// Pushes one store in one transaction. A store code that another installation pushes is
/// refused (DbError, nothing written). `now` is the push's time, kept when anything changed.
/// `beforeCommit`, when given, runs just before the commit (the tests stop the server there).
PushCounts pushStore(ChainDb& db, const StoreFigures& store, const std::string& installationId,
                     const std::string& now, const std::function<void()>& beforeCommit = {});

}  // namespace kv::chain
