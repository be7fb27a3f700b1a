/*
 * Puts SQLite and PostgreSQL behind the one ChainDb interface, so callers write a single form of
 * SQL with ?n placeholders and get back rows of Value. openChainDb chooses the engine by the
 * destination's prefix. Both classes own one connection for their lifetime and turn engine
 * failures into DbError, except in rollback, which discards them. Values travel as bound
 * parameters or, for PostgreSQL bulk loads, as escaped COPY text. The helpers at the end give a
 * value's text and number, which the PostgreSQL class and the digests also rely on.
 */
#include "tools/kvchain/chain_db.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kv::chain {

namespace {

constexpr const char* kSqlitePrefix = "sqlite:";

// ---- SQLite ------------------------------------------------------------------------------

class SqliteDb : public ChainDb {
 public:
  explicit SqliteDb(const std::string& path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite normally hands back a handle even when the open fails, and it must still be closed;
      // a null one means there was no memory for it. The message is copied first because it
      // belongs to the handle.
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbError("cannot open the chain database sqlite:" + path + ": " + why);
    }
    // A push that another process holds up waits for it rather than failing at once.
    sqlite3_busy_timeout(db_, 10000);
    // Write-ahead log, synced at its checkpoints: a store's push is one transaction either way
    // (a crash or a power cut loses at most the last stores' pushes whole, which the next push
    // makes again, since their digests go with them), without a sync of the disk per store.
    exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
  }
  ~SqliteDb() override { sqlite3_close(db_); }

  Engine engine() const override { return Engine::kSqlite; }

  void exec(const std::string& sql) override {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      // The text is SQLite's own allocation, so it is copied before being freed, and freed before
      // the throw.
      const std::string why = err ? err : "unknown error";
      sqlite3_free(err);
      throw DbError("the chain database refused a statement: " + why);
    }
  }

  std::vector<Row> query(const std::string& sql, const Row& params) override {
    sqlite3_stmt* st = prepare(sql);
    bindAll(st, params);
    std::vector<Row> rows;
    // The loop stops at the first result that isn't a row; finish() then tells a normal end from a
    // failure, so a partial set of rows is never returned.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows.push_back(readRow(st));
    finish(st, rc);
    return rows;
  }

  void copyRows(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<Row>& rows) override {
    if (rows.empty()) return;
    // Builds one statement, such as INSERT INTO t (a, b) VALUES (?1, ?2), and reuses it for the
    // whole batch. Rows must hold their values in the order of columns.
    std::string sql = "INSERT INTO " + table + " (";
    std::string marks;
    for (size_t c = 0; c < columns.size(); ++c) {
      sql += (c ? ", " : "") + columns[c];
      marks += (c ? ", ?" : "?") + std::to_string(c + 1);
    }
    sqlite3_stmt* st = prepare(sql + ") VALUES (" + marks + ")");
    for (const Row& row : rows) {
      bindAll(st, row);
      const int rc = sqlite3_step(st);
      // Any result other than done makes finish() release the statement and throw, so the loop
      // never continues past a refused row.
      if (rc != SQLITE_DONE) finish(st, rc);
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }

  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here under the
  // busy timeout. A plain BEGIN would take it at the first write, after pushStore has already
  // read, where SQLite can refuse without waiting.
  void begin() override { exec("BEGIN IMMEDIATE"); }
  void commit() override { exec("COMMIT"); }
  // The result is ignored on purpose: this runs while another error is being handled, and SQLite
  // may already have ended the transaction itself.
  void rollback() noexcept override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw DbError(std::string("the chain database refused a statement: ") + sqlite3_errmsg(db_));
    return st;
  }
  // SQLite numbers parameters from 1, so params[0] goes to ?1. SQLITE_TRANSIENT makes SQLite copy
  // the text, so the row needn't outlive the call.
  void bindAll(sqlite3_stmt* st, const Row& params) {
    for (size_t i = 0; i < params.size(); ++i) {
      const int n = static_cast<int>(i + 1);
      const Value& v = params[i];
      if (std::holds_alternative<std::int64_t>(v))
        sqlite3_bind_int64(st, n, std::get<std::int64_t>(v));
      else if (std::holds_alternative<double>(v))
        sqlite3_bind_double(st, n, std::get<double>(v));
      else if (std::holds_alternative<std::string>(v))
        sqlite3_bind_text(st, n, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(st, n);
    }
  }
  static Row readRow(sqlite3_stmt* st) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      // The type asked for is that of this value, not the column's declared one, so a column can
      // give an integer in one row and a double in the next. valueNumber() reads both.
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: row.emplace_back(std::int64_t{sqlite3_column_int64(st, c)}); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
        case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
        default:
          row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
      }
    }
    return row;
  }
  // Releases the statement before any throw, so no caller has to. The error text is still there
  // afterwards, because finalizing reports the statement's last failure again.
  void finish(sqlite3_stmt* st, int rc) {
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
      throw DbError(std::string("the chain database refused a statement: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
};

// ---- PostgreSQL --------------------------------------------------------------------------

// The statement with the placeholders ?n written as PostgreSQL's $n (outside quoted text).
std::string postgresPlaceholders(const std::string& sql) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // A doubled quote inside a literal flips the flag twice and leaves it as it was. "a = ?1 AND b
    // = '?'" becomes "a = $1 AND b = '?'".
    if (c == '\'') quoted = !quoted;
    out += !quoted && c == '?' ? '$' : c;
  }
  return out;
}

// A value of COPY's text format: NULL as \N, the backslash and the separators escaped.
void appendCopyValue(std::string& line, const Value& v) {
  // NULL must bypass the escaping below. A text that itself reads \N leaves there as \\N, so the
  // two stay distinct.
  if (std::holds_alternative<std::monostate>(v)) {
    line += "\\N";
    return;
  }
  for (char c : valueText(v)) {
    switch (c) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c;
    }
  }
}

class PostgresDb : public ChainDb {
 public:
  explicit PostgresDb(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    // libpq returns a connection object for a failed attempt too, and it has to be finished after
    // its message is copied. The destructor won't do it, since it doesn't run when the constructor
    // throws.
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      throw DbError("cannot connect to the chain database " + describeDestination(conninfo) +
                    ": " + trimmed(why));
    }
    // Notices (an object that exists already) are not the user's business.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  }
  ~PostgresDb() override { PQfinish(conn_); }

  Engine engine() const override { return Engine::kPostgres; }

  void exec(const std::string& sql) override { check(PQexec(conn_, sql.c_str())); }

  std::vector<Row> query(const std::string& sql, const Row& params) override {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    // texts owns the strings and values only points into them, so the pointers are taken in a
    // second loop, once texts has stopped growing. A null pointer is how libpq is told NULL.
    texts.reserve(params.size());
    for (const Value& v : params) texts.push_back(valueText(v));
    for (size_t i = 0; i < params.size(); ++i)
      values.push_back(std::holds_alternative<std::monostate>(params[i]) ? nullptr
                                                                         : texts[i].c_str());
    // No parameter types are given, so the server infers them from the statement. The final 0 asks
    // for results as text, which readRow() parses.
    PGresult* res = PQexecParams(conn_, postgresPlaceholders(sql).c_str(),
                                 static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0);
    // The result is kept because its rows are still to be read; on failure check() clears it
    // before throwing.
    check(res, /*keep=*/true);
    std::vector<Row> rows;
    for (int r = 0; r < PQntuples(res); ++r) rows.push_back(readRow(res, r));
    PQclear(res);
    return rows;
  }

  void copyRows(const std::string& table, const std::vector<std::string>& columns,
                const std::vector<Row>& rows) override {
    if (rows.empty()) return;
    std::string sql = "COPY " + table + " (";
    for (size_t c = 0; c < columns.size(); ++c) sql += (c ? ", " : "") + columns[c];
    PGresult* res = PQexec(conn_, (sql + ") FROM STDIN").c_str());
    if (PQresultStatus(res) != PGRES_COPY_IN) check(res);
    PQclear(res);
    std::string block;
    for (const Row& row : rows) {
      for (size_t c = 0; c < row.size(); ++c) {
        if (c) block += '\t';
        appendCopyValue(block, row[c]);
      }
      block += '\n';
      // Rows are sent in blocks of about 64 KB (1 << 16 is 65536 bytes), so the escaped text of a
      // large batch is never held whole.
      if (block.size() >= 1 << 16) sendCopy(block);
    }
    sendCopy(block);
    // A null message ends the copy normally. The results must then be read until there are none,
    // both because the connection accepts no new command before that and because a row the server
    // refuses is reported there.
    if (PQputCopyEnd(conn_, nullptr) != 1) fail();
    while ((res = PQgetResult(conn_)) != nullptr) check(res);
  }

  void begin() override { exec("BEGIN"); }
  void commit() override { exec("COMMIT"); }
  void rollback() noexcept override {
    // On a lost connection there is nothing to send, as the server drops the open transaction
    // itself. The result is cleared unchecked because this must not throw.
    if (PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
  }

 private:
  static std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }
  [[noreturn]] void fail() {
    throw DbError("the chain database failed: " + trimmed(PQerrorMessage(conn_)));
  }
  // Empties the block after sending, so the caller can go on filling the same string. An empty
  // block sends nothing.
  void sendCopy(std::string& block) {
    if (!block.empty() && PQputCopyData(conn_, block.data(), static_cast<int>(block.size())) != 1)
      fail();
    block.clear();
  }
  // Takes ownership of res: it is cleared on failure, and on success unless keep is set. A null
  // res, which libpq gives when it couldn't run the command at all, reads as a fatal error, and
  // the message then comes from the connection.
  void check(PGresult* res, bool keep = false) {
    const ExecStatusType s = PQresultStatus(res);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN) {
      const std::string why = res ? trimmed(PQresultErrorMessage(res)) : "";
      PQclear(res);
      throw DbError("the chain database failed: " +
                    (why.empty() ? trimmed(PQerrorMessage(conn_)) : why));
    }
    if (!keep) PQclear(res);
  }
  static Row readRow(PGresult* res, int r) {
    Row row;
    for (int c = 0; c < PQnfields(res); ++c) {
      if (PQgetisnull(res, r, c)) {
        row.emplace_back(std::monostate{});
        continue;
      }
      const char* text = PQgetvalue(res, r, c);
      // PostgreSQL gives the sum of an int8 column as numeric, so it arrives here as a double,
      // where SQLite gives an integer.
      switch (PQftype(res, c)) {
        case 20: case 21: case 23:  // int8, int2, int4
          row.emplace_back(std::int64_t{std::strtoll(text, nullptr, 10)});
          break;
        case 700: case 701: case 1700:  // float4, float8, numeric
          row.emplace_back(std::strtod(text, nullptr));
          break;
        default: row.emplace_back(std::string(text));
      }
    }
    return row;
  }

  PGconn* conn_ = nullptr;
};

}  // namespace

bool isSqliteDestination(const std::string& destination) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return destination.rfind(kSqlitePrefix, 0) == 0;
}

std::unique_ptr<ChainDb> openChainDb(const std::string& destination) {
  if (isSqliteDestination(destination)) {
    const std::string path = destination.substr(std::strlen(kSqlitePrefix));
    if (path.empty()) throw DbError("sqlite: needs the path of the chain database file");
    return std::make_unique<SqliteDb>(path);
  }
  return std::make_unique<PostgresDb>(destination);
}

std::string describeDestination(const std::string& destination) {
  if (isSqliteDestination(destination)) return destination;
  char* err = nullptr;
  // This only parses; nothing is contacted. A string that doesn't parse isn't repeated in the
  // answer, since it may hold a password.
  PQconninfoOption* opts = PQconninfoParse(destination.c_str(), &err);
  if (!opts) {
    PQfreemem(err);
    return "(a PostgreSQL connection string that does not read)";
  }
  std::string db, user, host, port;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    if (!o->val) continue;
    const std::string k = o->keyword;
    if (k == "dbname") db = o->val;
    if (k == "user") user = o->val;
    // The order of the options doesn't matter: a host replaces an earlier hostaddr, and a later
    // hostaddr doesn't replace a host. In the same way dbname wins over service.
    if (k == "host" || (k == "hostaddr" && host.empty())) host = o->val;
    if (k == "port") port = o->val;
    if (k == "service") db = db.empty() ? "service " + std::string(o->val) : db;
  }
  PQconninfoFree(opts);
  // "host=db1 port=5433 dbname=chain user=kv" gives "postgresql database chain as kv on db1:5433".
  // A port without a host isn't shown.
  std::string out = "postgresql database " + (db.empty() ? std::string("(default)") : db);
  if (!user.empty()) out += " as " + user;
  if (!host.empty()) out += " on " + host + (port.empty() ? "" : ":" + port);
  return out;
}

std::string valueText(const Value& v) {
  if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
  if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
  if (std::holds_alternative<double>(v)) {
    const double d = std::get<double>(v);
    // Infinity and NaN become "0", so the text is always a plain number.
    if (!std::isfinite(d)) return "0";
    char buf[32];
    // The shortest form of a double fits well within 32 characters. 2.0 comes out as "2", the same
    // text as the whole number 2.
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
  }
  return "";
}

double valueNumber(const Value& v) {
  if (std::holds_alternative<std::int64_t>(v))
    return static_cast<double>(std::get<std::int64_t>(v));
  if (std::holds_alternative<double>(v)) return std::get<double>(v);
  if (std::holds_alternative<std::string>(v)) {
    const std::string& s = std::get<std::string>(v);
    // When the text doesn't start with a number, from_chars leaves d alone and the answer is 0.
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
  }
  return 0;
}

}  // namespace kv::chain
