/*
 * Writes one store's figures to the chain database, touching only the keys whose rows differ from
 * the last push. rowsDigest condenses a key's rows into a short text, and pushStore compares it
 * with the one kept in pushed_key to skip, replace or add the key. The whole store is one
 * transaction, from the check of who owns its code to the last digest, so figures and digests
 * can't drift apart. KeyRows::tables, the gathered rows and figureTables() share one index, so
 * they must keep the same order.
 */
#include "tools/kvchain/chain_push.h"

#include <cstdio>
#include <map>
#include <utility>

#include "tools/kvchain/chain_schema.h"

namespace kv::chain {

namespace {

// FNV-1a over the rows' canonical text, twice with two starting values: 128 bits, enough
// that two different sets of a key's rows never share a digest in practice. It only tells
// changed from unchanged; nothing relies on it for security.
struct Fnv {
  std::uint64_t h;
  void add(const std::string& s) {
    // Reading bytes as unsigned keeps those from 0x80 up from being sign-extended into the upper
    // bits. The multiplication wraps at 64 bits, as unsigned arithmetic does.
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ULL;
    }
  }
};

using DigestMap = std::map<std::pair<std::string, std::string>, std::string>;

// Loads the store's digests in one query, so comparing keys needs no further trip to the database.
DigestMap storedDigests(ChainDb& db, const std::string& storeCode) {
  DigestMap out;
  for (const Row& r :
       db.query("SELECT kind, key_value, digest FROM pushed_key WHERE store_code = ?1",
                {storeCode}))
    out[{valueText(r[0]), valueText(r[1])}] = valueText(r[2]);
  return out;
}

// The store's line of chain_store, refused when another installation holds its code.
// Returns whether the line is new or changed.
bool claimStore(ChainDb& db, const StoreFigures& s, const std::string& installationId,
                const std::string& now) {
  const auto held = db.query(
      "SELECT installation_id, store_no, store_name, volume_measure, payroll_weekday"
      " FROM chain_store WHERE store_code = ?1",
      {s.storeCode});
  const Row line{s.storeCode, installationId, s.storeNo, s.storeName, s.volumeMeasure,
                 std::int64_t{s.payrollWeekday}, now};
  if (held.empty()) {
    db.copyRows("chain_store",
                {"store_code", "installation_id", "store_no", "store_name", "volume_measure",
                 "payroll_weekday", "last_push"},
                {line});
    return true;
  }
  // This comes before any write, and the throw makes pushStore roll back, so another
  // installation's figures under the same code stay untouched.
  if (valueText(held[0][0]) != installationId)
    throw DbError("store code " + s.storeCode +
                  " is pushed by another installation; give this store a chain store code of"
                  " its own in the store set-up");
  const bool same = valueText(held[0][1]) == s.storeNo && valueText(held[0][2]) == s.storeName &&
                    valueText(held[0][3]) == s.volumeMeasure &&
                    valueNumber(held[0][4]) == s.payrollWeekday;
  if (!same)
    db.query("UPDATE chain_store SET store_no = ?2, store_name = ?3, volume_measure = ?4,"
             " payroll_weekday = ?5 WHERE store_code = ?1",
             {s.storeCode, s.storeNo, s.storeName, s.volumeMeasure,
              std::int64_t{s.payrollWeekday}});
  return !same;
}

// A kind may fill several tables, so the key is deleted from each table of its kind. Its
// pushed_key line goes as well, because pushStore inserts the new digest and doesn't update the
// old one.
void removeKey(ChainDb& db, const std::string& storeCode, const KeyRows& k) {
  for (const TableDef& t : figureTables())
    if (k.kind == t.kind)
      db.query(std::string("DELETE FROM ") + t.name + " WHERE store_code = ?1 AND " +
                   t.keyColumn + " = ?2",
               {storeCode, k.key});
  db.query("DELETE FROM pushed_key WHERE store_code = ?1 AND kind = ?2 AND key_value = ?3",
           {storeCode, k.kind, k.key});
}

}  // namespace

KeyRows newKeyRows(const std::string& kind, const std::string& key) {
  KeyRows k{kind, key, {}};
  // Gives the key one row list per figure table, empty ones included, so that tables[t] always
  // belongs to figureTables()[t].
  k.tables.resize(figureTables().size());
  return k;
}

std::string rowsDigest(const KeyRows& rows) {
  // Changing the text hashed here, or the order of the tables, makes the stored digests stop
  // matching, and the next push rewrites the keys it reads. The order of rows within a table
  // counts too.
  Fnv a{14695981039346656037ULL}, b{0x84222325cbf29ce4ULL};
  for (size_t t = 0; t < rows.tables.size(); ++t) {
    // The marker ties rows to their table, so the same row moved to another table changes the
    // digest.
    const std::string table = "#" + std::to_string(t);
    a.add(table);
    b.add(table);
    for (const Row& r : rows.tables[t])
      for (const Value& v : r) {
        // The value's kind is part of its text, so NULL, "" and 0 differ.
        const std::string text = std::to_string(v.index()) + valueText(v) + "\x1f";
        a.add(text);
        b.add(text);
      }
  }
  // Two 64-bit hashes of 16 hex digits each, plus the terminator, make 33.
  char out[33];
  std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(a.h),
                static_cast<unsigned long long>(b.h));
  return out;
}

PushCounts pushStore(ChainDb& db, const StoreFigures& store, const std::string& installationId,
                     const std::string& now, const std::function<void()>& beforeCommit) {
  PushCounts counts;
  // Kept outside the try: if begin() fails, there is no transaction to roll back.
  db.begin();
  try {
    const bool storeChanged = claimStore(db, store, installationId, now);
    const DigestMap stored = storedDigests(db, store.storeCode);
    std::vector<std::vector<Row>> add(figureTables().size());
    std::vector<Row> digests;
    for (const KeyRows& k : store.keys) {
      const std::string digest = rowsDigest(k);
      const auto was = stored.find({k.kind, k.key});
      // A key with the same digest is skipped, one with another digest is deleted and added again,
      // and one without a digest is just added. Stored keys that this push doesn't bring are left
      // alone.
      if (was != stored.end() && was->second == digest) {
        ++counts.keysSame;
        continue;
      }
      ++counts.keysChanged;
      // Old rows are deleted at once while new ones are only gathered, so the copies below never
      // meet the rows they replace.
      if (was != stored.end()) removeKey(db, store.storeCode, k);
      for (size_t t = 0; t < k.tables.size(); ++t)
        add[t].insert(add[t].end(), k.tables[t].begin(), k.tables[t].end());
      digests.push_back({store.storeCode, k.kind, k.key, digest});
    }
    for (size_t t = 0; t < add.size(); ++t) {
      const TableDef& def = figureTables()[t];
      db.copyRows(def.name, {def.columns.begin(), def.columns.end()}, add[t]);
      // Counts inserted figure rows only, not deletions or digest lines.
      counts.rowsWritten += static_cast<long>(add[t].size());
    }
    db.copyRows("pushed_key", {"store_code", "kind", "key_value", "digest"}, digests);
    if (counts.keysChanged > 0 && !storeChanged)
      db.query("UPDATE chain_store SET last_push = ?2 WHERE store_code = ?1",
               {store.storeCode, now});
    // An exception thrown by this hook undoes the whole store, like a failure of the database.
    if (beforeCommit) beforeCommit();
    db.commit();
  } catch (...) {
    // Rolls back for any exception, then passes it on, so the caller can report it and use the
    // same connection for the next store.
    db.rollback();
    throw;
  }
  return counts;
}

}  // namespace kv::chain
