// The chain database: one interface over the two engines the roll-up writes to, an SQLite file
// (an owner with a few stores) and a PostgreSQL server (a chain). Every value reaches the
// engine as a bound parameter or as a row of a bulk copy, never as SQL text, so nothing a
// store's files hold can change what a statement does.
//
// Destinations: "sqlite:PATH" (the file is made when missing) or a PostgreSQL connection
// string ("host=/run/pg dbname=chain", "postgresql://..."), whose credentials libpq takes the
// standard ways (a service file, a password file, the environment). A connection string may
// hold a password: it is never printed, logged or written anywhere by this code; messages name
// the destination by describeDestination().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace kv::chain {

/// A column value: NULL, a whole number, a number, or text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Value>;

/// A failure of the chain database (connection refused, a statement refused, the server gone).
/// Its text never holds the connection string.
class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Engine { kSqlite, kPostgres };

class ChainDb {
 public:
  virtual ~ChainDb() = default;
  virtual Engine engine() const = 0;
  /// Runs statements that take no values (the schema).
  virtual void exec(const std::string& sql) = 0;
  /// Runs one statement with its values bound to the placeholders ?1, ?2 ... (written so in
  /// both engines; PostgreSQL's $n is made from them); returns the rows it gives.
  virtual std::vector<Row> query(const std::string& sql, const Row& params = {}) = 0;
  /// Adds rows to a table, as a bulk copy where the engine has one.
  virtual void copyRows(const std::string& table, const std::vector<std::string>& columns,
                        const std::vector<Row>& rows) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  /// Gives back everything since begin(); never throws (a server gone has given it back).
  virtual void rollback() noexcept = 0;
};

/// Opens the destination; DbError when it cannot be reached (wrong password, no such
/// database, no such folder).
std::unique_ptr<ChainDb> openChainDb(const std::string& destination);

/// The destination as it may be shown: "sqlite:PATH", or the PostgreSQL server's database,
/// user and host without any password.
std::string describeDestination(const std::string& destination);

/// Whether the destination names an SQLite file.
bool isSqliteDestination(const std::string& destination);

/// A value's text as the digests and the CSV read it: NULL as empty, numbers in the shortest
/// form that reads back the same.
std::string valueText(const Value& v);

/// A value as a number (NULL and text that is not a number: 0).
double valueNumber(const Value& v);

}  // namespace kv::chain
