#include "common/record_manager_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/paths.h"
#include "common/run_error.h"

namespace kv {
namespace bt {

namespace {

constexpr const char* kFormat = "KVT record file 1";

void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

int get16(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

bool isDuplicates(const KeySpec& k) {
  return (k.flags & kKeyDuplicates) != 0;
}

/// The indexed column of a key: its bytes as they stand, or reversed for a binary key so that a
/// little-endian unsigned number compares by value under memcmp.
std::string toColumn(const KeySpec& k, std::string_view raw) {
  std::string col(raw.substr(0, static_cast<size_t>(k.length)));
  if (k.flags & kKeyBinary) std::reverse(col.begin(), col.end());
  return col;
}

bool exists(const std::string& path, bool* regular = nullptr) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if (regular != nullptr) *regular = S_ISREG(st.st_mode);
  return true;
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

/// Once per process, before the first connection: SQLite's count of its own memory use takes a
/// global lock around every allocation and nothing here reads it. Fails harmlessly (and is
/// left as it is) when SQLite was started already.
void startSqlite() {
  static const bool started = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return sqlite3_initialize() == SQLITE_OK;
  }();
  (void)started;
}

/// How a connection is opened: each is used by one thread only (a program's record manager),
/// so SQLite's lock around every call on it is not needed.
int openFlags(int mode) {
  return mode | SQLITE_OPEN_NOMUTEX;
}

/// Status for a failed SQLite call.
int statusOf(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
      return status::kDuplicateKey;  // the only constraints are the unique keys
    case SQLITE_FULL:
      return status::kDiskFull;
    case SQLITE_READONLY:
      return status::kAccessDenied;
    default:
      return status::kIoError;
  }
}

std::string keyColumnName(char prefix, int key) {
  return prefix + std::to_string(key);
}

/// The name handed to SQLite: a relative path gets "./" in front, so that a file called
/// ":memory:" or "file:..." is that file and not an in-memory database or a URI.
std::string sqliteName(const std::string& path) {
  return (!path.empty() && path[0] == '/') ? path : "./" + path;
}

}  // namespace

// ---- File description ------------------------------------------------------------------

std::string encodeFileSpec(const FileSpec& fileSpec) {
  std::string out;
  put16(out, fileSpec.recordLength);
  put16(out, fileSpec.pageSize);
  put16(out, static_cast<int>(fileSpec.keys.size()));
  put16(out, fileSpec.fileFlags);
  for (const KeySpec& k : fileSpec.keys) {
    put16(out, k.position);
    put16(out, k.length);
    put16(out, k.flags);
  }
  return out;
}

bool decodeFileSpec(std::string_view bytes, FileSpec* fileSpec) {
  if (bytes.size() < 8) return false;
  FileSpec s;
  s.recordLength = get16(bytes, 0);
  s.pageSize = get16(bytes, 2);
  int keys = get16(bytes, 4);
  s.fileFlags = get16(bytes, 6);
  if (bytes.size() < 8 + 6 * static_cast<size_t>(keys)) return false;
  for (int i = 0; i < keys; ++i) {
    size_t at = 8 + 6 * static_cast<size_t>(i);
    s.keys.push_back(KeySpec{get16(bytes, at), get16(bytes, at + 2), get16(bytes, at + 4)});
  }
  *fileSpec = s;
  return true;
}

int checkFileSpec(const FileSpec& fileSpec) {
  if (fileSpec.recordLength < 1 || fileSpec.recordLength > kMaxRecordLength) {
    return status::kInvalidRecordLength;
  }
  if (fileSpec.keys.empty() || fileSpec.keys.size() > static_cast<size_t>(kMaxKeys)) {
    return status::kInvalidKeyCount;
  }
  for (const KeySpec& k : fileSpec.keys) {
    if (k.position < 1 || k.length < 1 || k.position - 1 + k.length > fileSpec.recordLength) {
      return status::kInvalidKeyPosition;
    }
  }
  return status::kOk;
}

// ---- File --------------------------------------------------------------------------------

struct File::State {
  enum Query { kEq, kGe, kGt, kLt, kFirst, kLast, kNext, kPrev, kQueryCount };
  struct Found {
    int64_t id = 0;
    std::string data;
    std::string column;  // k<key> of the row
    int64_t seq = 0;     // s<key> of the row
  };

  sqlite3* db = nullptr;
  std::string path;
  FileSpec fileSpec;
  bool readOnly = false;
  bool hasDuplicates = false;
  bool inTransaction = false;

  std::vector<sqlite3_stmt*> queries;  // kQueryCount per key, prepared on first use
  // An add's key columns and duplicate orders, kept from add to add so that their room is made
  // once per connection.
  std::vector<std::string> insertColumns;
  std::vector<int64_t> insertSeqs;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* byId = nullptr;
  sqlite3_stmt* seqRead = nullptr;
  sqlite3_stmt* seqWrite = nullptr;
  sqlite3_stmt* count = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  // The duplicate-order counter ('seq' of meta) while a write transaction holds the file: read
  // at its first use, counted here, written back once just before the commit. Only the
  // transaction's holder can write the file, so nobody else moves the stored value meanwhile.
  bool seqHeld = false;
  bool seqChanged = false;
  int64_t seqValue = 0;

  // The position: key path of the last successful get/add/update, that key's column and
  // duplicate order there, and the current record (0 once it has been deleted).
  bool positioned = false;
  int posKey = 0;
  std::string posColumn;
  int64_t posSeq = 0;
  int64_t currentId = 0;

  ~State() {
    for (sqlite3_stmt* st : queries) sqlite3_finalize(st);
    for (sqlite3_stmt* st :
         {insert, update, erase, byId, seqRead, seqWrite, count, begin, commit, rollback}) {
      sqlite3_finalize(st);
    }
    if (db != nullptr) sqlite3_close_v2(db);  // an open transaction is rolled back
  }

  // The steps of an open: the connection, the file's own description, the write statements.
  int connect(int busyWaitMs);
  int readDescription();
  int prepareWrites();
  /// The row a get operation (op::kGetEqual .. op::kGetLast) finds on key `key`; `col` is the
  /// column value of the caller's key for the keyed gets.
  int find(int opCode, int key, const std::string& col, Found* f);
  int keyedQuery(int key, Query q, const std::string& col, Found* f);
  int plainQuery(int key, Query q, Found* f);
  int stepQuery(int key, Query q, Found* f);

  bool duplicates(int key) const { return isDuplicates(fileSpec.keys[static_cast<size_t>(key)]); }

  sqlite3_stmt* prepare(sqlite3_stmt** slot, const std::string& sql) {
    if (*slot == nullptr) {
      sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    }
    return *slot;
  }

  /// The statement of a get on one key. The SQL text is made from our own column numbers only;
  /// every key value is bound.
  sqlite3_stmt* query(int key, Query q) {
    sqlite3_stmt** slot = &queries[static_cast<size_t>(key * kQueryCount + q)];
    if (*slot != nullptr) return *slot;
    const std::string k = keyColumnName('k', key);
    const std::string s = keyColumnName('s', key);
    const bool dup = duplicates(key);
    const std::string up = dup ? k + ", " + s : k;
    const std::string down = dup ? k + " DESC, " + s + " DESC" : k + " DESC";
    std::string sql = "SELECT id, data, " + k + ", " + s + " FROM records";
    switch (q) {
      case kEq:
        sql += " WHERE " + k + " = ?1 ORDER BY " + up;
        break;
      case kGe:
        sql += " WHERE " + k + " >= ?1 ORDER BY " + up;
        break;
      case kGt:
        sql += " WHERE " + k + " > ?1 ORDER BY " + up;
        break;
      case kLt:
        sql += " WHERE " + k + " < ?1 ORDER BY " + down;
        break;
      case kFirst:
        sql += " ORDER BY " + up;
        break;
      case kLast:
        sql += " ORDER BY " + down;
        break;
      case kNext:
        sql += dup ? " WHERE (" + up + ") > (?1, ?2) ORDER BY " + up
                   : " WHERE " + k + " > ?1 ORDER BY " + up;
        break;
      case kPrev:
        sql += dup ? " WHERE (" + up + ") < (?1, ?2) ORDER BY " + down
                   : " WHERE " + k + " < ?1 ORDER BY " + down;
        break;
      default:
        break;
    }
    sql += " LIMIT 1";
    return prepare(slot, sql);
  }

  /// Runs a prepared SELECT of query(): kOk with the row, kEndOfFile with none.
  int fetch(sqlite3_stmt* st, Found* found) {
    int rc = sqlite3_step(st);
    int result = status::kOk;
    if (rc == SQLITE_ROW) {
      found->id = sqlite3_column_int64(st, 0);
      const void* data = sqlite3_column_blob(st, 1);
      found->data.assign(static_cast<const char*>(data),
                         static_cast<size_t>(sqlite3_column_bytes(st, 1)));
      const void* col = sqlite3_column_blob(st, 2);
      found->column.assign(static_cast<const char*>(col),
                           static_cast<size_t>(sqlite3_column_bytes(st, 2)));
      found->seq = sqlite3_column_int64(st, 3);
      if (found->data.size() != static_cast<size_t>(fileSpec.recordLength))
        result = status::kIoError;
    } else if (rc == SQLITE_DONE) {
      result = status::kEndOfFile;
    } else {
      result = failed(rc);
    }
    sqlite3_reset(st);  // ends the read, so nothing stays locked between calls
    sqlite3_clear_bindings(st);
    return result;
  }

  /// Runs a statement that returns no row.
  int run(sqlite3_stmt* st) {
    if (st == nullptr) return status::kIoError;
    int rc = sqlite3_step(st);
    int result = (rc == SQLITE_DONE || rc == SQLITE_ROW) ? status::kOk : failed(rc);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return result;
  }

  int failed(int rc) {
    // A disk-full or I/O failure can roll the whole explicit transaction back.
    if (inTransaction && sqlite3_get_autocommit(db)) inTransaction = false;
    if (sqlite3_get_autocommit(db)) dropSeq();
    return statusOf(rc);
  }

  /// Forgets the counted value (the transaction ended or was rolled back).
  void dropSeq() {
    seqHeld = false;
    seqChanged = false;
  }

  /// Writes the counted value into meta, inside the transaction about to commit.
  int storeSeq() {
    if (!seqChanged) return status::kOk;
    if (sqlite3_get_autocommit(db)) {
      // The transaction is gone already (rolled back by a failure): nothing to write into.
      dropSeq();
      return status::kOk;
    }
    sqlite3_stmt* st = prepare(&seqWrite, "UPDATE meta SET value = ?1 WHERE name = 'seq'");
    if (st == nullptr) return status::kIoError;
    sqlite3_bind_int64(st, 1, seqValue);
    int result = run(st);
    if (result == status::kOk && sqlite3_changes(db) != 1) result = status::kIoError;
    if (result == status::kOk) seqChanged = false;
    return result;
  }

  /// Commits the open transaction with the counter written first; rolls back on a failure.
  int commitWrites() {
    int result = storeSeq();
    if (result == status::kOk) result = run(prepare(&commit, "COMMIT"));
    if (result != status::kOk && !sqlite3_get_autocommit(db)) {
      run(prepare(&rollback, "ROLLBACK"));
    }
    dropSeq();
    return result;
  }

  /// Starts the transaction of one add/update/delete (nothing inside an explicit one).
  int writeBegin() {
    if (readOnly) return status::kAccessDenied;
    if (inTransaction) return status::kOk;
    return run(prepare(&begin, "BEGIN IMMEDIATE"));
  }

  /// Commits the write when it succeeded, else rolls it back; returns the final status.
  int writeEnd(int result) {
    if (inTransaction) return result;
    if (result == status::kOk) return commitWrites();
    if (!sqlite3_get_autocommit(db)) run(prepare(&rollback, "ROLLBACK"));
    dropSeq();
    return result;
  }

  /// The next value of the duplicate-order counter; called inside a write transaction only.
  int nextSeq(int64_t* value) {
    if (!seqHeld) {
      sqlite3_stmt* st = prepare(&seqRead, "SELECT value FROM meta WHERE name = 'seq'");
      if (st == nullptr) return status::kIoError;
      int rc = sqlite3_step(st);
      int result = status::kOk;
      if (rc == SQLITE_ROW) {
        seqValue = sqlite3_column_int64(st, 0);
      } else {
        result = rc == SQLITE_DONE ? status::kIoError : failed(rc);
      }
      sqlite3_reset(st);
      if (result != status::kOk) return result;
      seqHeld = true;
    }
    *value = ++seqValue;
    seqChanged = true;
    return status::kOk;
  }

  std::string column(std::string_view record, int key) const {
    const KeySpec& k = fileSpec.keys[static_cast<size_t>(key)];
    return toColumn(k, record.substr(static_cast<size_t>(k.position - 1)));
  }

  /// column() into `out`, reusing its room.
  void columnInto(std::string_view record, int key, std::string* out) const {
    const KeySpec& k = fileSpec.keys[static_cast<size_t>(key)];
    out->assign(record.substr(static_cast<size_t>(k.position - 1), static_cast<size_t>(k.length)));
    if (k.flags & kKeyBinary) std::reverse(out->begin(), out->end());
  }

  std::string rawKey(std::string_view record, int key) const {
    const KeySpec& k = fileSpec.keys[static_cast<size_t>(key)];
    return std::string(
        record.substr(static_cast<size_t>(k.position - 1), static_cast<size_t>(k.length)));
  }

  void setPosition(int key, int64_t id, std::string_view col, int64_t s) {
    positioned = true;
    posKey = key;
    posColumn.assign(col);  // into the room it had
    posSeq = s;
    currentId = id;
  }

  bool validKey(int key) const { return key >= 0 && key < static_cast<int>(fileSpec.keys.size()); }

  /// Binds data and every key column (with its order value) from ?1 on; the strings must live
  /// until the statement has run.
  void bindRecord(sqlite3_stmt* st, std::string_view data, const std::vector<std::string>& cols,
                  const std::vector<int64_t>& seqs) {
    sqlite3_bind_blob(st, 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    for (size_t i = 0; i < cols.size(); ++i) {
      sqlite3_bind_blob(st, static_cast<int>(2 + 2 * i), cols[i].data(),
                        static_cast<int>(cols[i].size()), SQLITE_STATIC);
      sqlite3_bind_int64(st, static_cast<int>(3 + 2 * i), seqs[i]);
    }
  }
};

File::File(std::unique_ptr<State> state) : s_(std::move(state)) {}
File::~File() = default;

const FileSpec& File::fileSpec() const {
  return s_->fileSpec;
}
const std::string& File::path() const {
  return s_->path;
}
bool File::inTransaction() const {
  return s_->inTransaction;
}

namespace {

/// The tables and key indexes of a new file. Table and column names are ours; the numbers come
/// from the checked description.
std::string schemaSql(const FileSpec& fileSpec) {
  std::string schema =
      "BEGIN;"
      "CREATE TABLE meta(name TEXT PRIMARY KEY, value);"
      "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB NOT NULL";
  std::string indexes;
  for (size_t i = 0; i < fileSpec.keys.size(); ++i) {
    const std::string k = keyColumnName('k', static_cast<int>(i));
    const std::string s = keyColumnName('s', static_cast<int>(i));
    schema += ", " + k + " BLOB NOT NULL, " + s + " INTEGER NOT NULL";
    indexes += isDuplicates(fileSpec.keys[i])
                   ? "CREATE INDEX key" + std::to_string(i) + " ON records(" + k + ", " + s + ");"
                   : "CREATE UNIQUE INDEX key" + std::to_string(i) + " ON records(" + k + ");";
  }
  return schema + ");" + indexes;
}

/// The meta rows of a new file (format tag, key description, duplicate counter) and the commit
/// of the schema's transaction; SQLite's result code.
int writeMeta(sqlite3* db, const FileSpec& fileSpec) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "INSERT INTO meta(name, value) VALUES(?1, ?2)", -1, &st, nullptr);
  const std::string specBytes = encodeFileSpec(fileSpec);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, "format", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, kFormat, -1, SQLITE_STATIC);
    rc = sqlite3_step(st);
    sqlite3_reset(st);
  }
  if (rc == SQLITE_DONE) {
    sqlite3_bind_text(st, 1, "fileSpec", -1, SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, specBytes.data(), static_cast<int>(specBytes.size()), SQLITE_STATIC);
    rc = sqlite3_step(st);
    sqlite3_reset(st);
  }
  if (rc == SQLITE_DONE) {
    sqlite3_bind_text(st, 1, "seq", -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, 0);
    rc = sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return rc;
}

/// A new, empty database at `temp`: kOk, kDiskFull or kCreateError.
int buildDatabase(const std::string& temp, const FileSpec& fileSpec) {
  startSqlite();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(sqliteName(temp).c_str(), &db,
                           openFlags(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), nullptr);
  int result = status::kOk;
  auto fail = [&](int code) {
    result = (code & 0xFF) == SQLITE_FULL ? status::kDiskFull : status::kCreateError;
  };
  if (rc != SQLITE_OK) fail(rc);
  if (result == status::kOk) {
    rc = sqlite3_exec(db, schemaSql(fileSpec).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
  }
  if (result == status::kOk) {
    rc = writeMeta(db, fileSpec);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) fail(rc);
  }
  if (sqlite3_close(db) != SQLITE_OK && result == status::kOk) result = status::kCreateError;
  return result;
}

/// The built database renamed over `path`, its folder synced.
int moveIntoPlace(const std::string& temp, const std::string& path) {
  // A journal left at the file's name by a crashed writer of an earlier file would be played
  // back into the new one: remove it before the new file takes the name.
  ::unlink((path + "-journal").c_str());
  ::unlink((path + "-wal").c_str());
  ::unlink((path + "-shm").c_str());
  const int result = ::rename(temp.c_str(), path.c_str()) != 0 ? status::kCreateError : status::kOk;
  syncDirectory(directoryOf(path));
  return result;
}

}  // namespace

int File::create(const std::string& path, const FileSpec& fileSpec, bool overwrite) {
  int check = checkFileSpec(fileSpec);
  if (check != status::kOk) return check;
  if (path.empty()) return status::kInvalidFileName;
  if (exists(path) && !overwrite) return status::kFileExists;

  // Build the database under a temporary name beside the file, then rename it into place.
  const std::string temp = path + ".kvbt-" + std::to_string(::getpid()) + "-new";
  ::unlink(temp.c_str());
  ::unlink((temp + "-journal").c_str());
  int result = buildDatabase(temp, fileSpec);
  if (result == status::kOk) result = moveIntoPlace(temp, path);
  if (result != status::kOk) {
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
  }
  return result;
}

namespace {

/// A file another program holds locked past the wait: a healthy file in use, not a file of
/// another kind (the user must not be invited to replace it).
bool inUse(int code) {
  return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

}  // namespace

int File::State::connect(int busyWaitMs) {
  startSqlite();
  int rc =
      sqlite3_open_v2(sqliteName(path).c_str(), &db,
                      openFlags(readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE), nullptr);
  if (rc != SQLITE_OK)
    return (rc & 0xFF) == SQLITE_CANTOPEN ? status::kFileNotFound : status::kIoError;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyWaitMs);
  // A commit is the removal of the file's journal. Its folder is synced after that removal, so
  // that a power cut just after a commit cannot bring the journal back and undo the change: the
  // payables transfer marks its invoices posted once a group is committed.
  if (!readOnly) sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
  // Room for the pages a large transaction changes (the payables transfer's groups), so that
  // they stay in memory until its commit writes each of them once: a full cache spills them
  // half-way, which syncs the file's journal and writes pages that later adds change again.
  // Only what is used is taken.
  if (!readOnly) sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
  return status::kOk;
}

int File::State::readDescription() {
  // The file describes itself: format tag and key description from the meta table.
  sqlite3_stmt* meta = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &meta, nullptr);
  if (rc != SQLITE_OK) return inUse(rc) ? status::kFileInUse : status::kNotARecordFile;
  bool busy = false;
  auto read = [&](const char* name, std::string* value) {
    sqlite3_bind_text(meta, 1, name, -1, SQLITE_STATIC);
    const int step = sqlite3_step(meta);
    if (inUse(step)) busy = true;
    bool found = step == SQLITE_ROW;
    if (found) {
      const void* v = sqlite3_column_blob(meta, 0);
      value->assign(static_cast<const char*>(v),
                    static_cast<size_t>(sqlite3_column_bytes(meta, 0)));
    }
    sqlite3_reset(meta);
    return found;
  };
  std::string format, specBytes;
  bool ok = read("format", &format) && format == kFormat && read("fileSpec", &specBytes) &&
            decodeFileSpec(specBytes, &fileSpec) && checkFileSpec(fileSpec) == status::kOk;
  sqlite3_finalize(meta);
  if (busy) return status::kFileInUse;
  return ok ? status::kOk : status::kNotARecordFile;
}

int File::State::prepareWrites() {
  const size_t keys = fileSpec.keys.size();
  hasDuplicates = std::any_of(fileSpec.keys.begin(), fileSpec.keys.end(), isDuplicates);
  queries.assign(keys * kQueryCount, nullptr);

  std::string insertSql = "INSERT INTO records(data";
  std::string values = "?1";
  std::string updateSql = "UPDATE records SET data = ?1";
  std::string byIdSql = "SELECT data";
  for (size_t i = 0; i < keys; ++i) {
    const std::string k = keyColumnName('k', static_cast<int>(i));
    const std::string s = keyColumnName('s', static_cast<int>(i));
    const std::string pk = "?" + std::to_string(2 + 2 * i);
    const std::string ps = "?" + std::to_string(3 + 2 * i);
    insertSql += ", " + k + ", " + s;
    values += ", " + pk + ", " + ps;
    updateSql += ", " + k + " = " + pk + ", " + s + " = " + ps;
    byIdSql += ", " + s;
  }
  insertSql += ") VALUES(" + values + ")";
  updateSql += " WHERE id = ?" + std::to_string(2 + 2 * keys);
  byIdSql += " FROM records WHERE id = ?1";
  if (prepare(&insert, insertSql) == nullptr || prepare(&update, updateSql) == nullptr ||
      prepare(&byId, byIdSql) == nullptr ||
      prepare(&erase, "DELETE FROM records WHERE id = ?1") == nullptr ||
      prepare(&count, "SELECT count(*) FROM records") == nullptr) {
    return status::kNotARecordFile;
  }
  return status::kOk;
}

int File::open(const std::string& path, bool readOnly, std::unique_ptr<File>* out, int busyWaitMs) {
  bool regular = false;
  if (path.empty()) return status::kInvalidFileName;
  if (!exists(path, &regular) || !regular) return status::kFileNotFound;

  auto st = std::make_unique<State>();
  st->path = path;
  st->readOnly = readOnly;
  int result = st->connect(busyWaitMs);
  if (result == status::kOk) result = st->readDescription();
  if (result == status::kOk) result = st->prepareWrites();
  if (result != status::kOk) return result;
  out->reset(new File(std::move(st)));
  return status::kOk;
}

int File::insert(std::string_view record, int key) {
  State& s = *s_;
  if (!s.validKey(key)) return status::kInvalidKeyNumber;
  if (record.size() != static_cast<size_t>(s.fileSpec.recordLength))
    return status::kDataBufferLength;
  int result = s.writeBegin();
  if (result != status::kOk) return result;

  int64_t seq = 0;
  if (s.hasDuplicates) result = s.nextSeq(&seq);
  // The key columns are built in the connection's own room (kept from add to add); the record
  // is bound where the caller holds it, which lasts until the statement has run.
  std::vector<std::string>& cols = s.insertColumns;
  std::vector<int64_t>& seqs = s.insertSeqs;
  const size_t keys = s.fileSpec.keys.size();
  cols.resize(keys);
  seqs.resize(keys);
  for (size_t i = 0; i < keys; ++i) {
    s.columnInto(record, static_cast<int>(i), &cols[i]);
    seqs[i] = s.duplicates(static_cast<int>(i)) ? seq : 0;
  }
  int64_t id = 0;
  if (result == status::kOk) {
    s.bindRecord(s.insert, record, cols, seqs);
    result = s.run(s.insert);
    id = sqlite3_last_insert_rowid(s.db);
  }
  result = s.writeEnd(result);
  if (result == status::kOk) {
    s.setPosition(key, id, cols[static_cast<size_t>(key)], seqs[static_cast<size_t>(key)]);
  }
  return result;
}

int File::update(std::string_view record, int key) {
  State& s = *s_;
  if (!s.validKey(key)) return status::kInvalidKeyNumber;
  if (record.size() != static_cast<size_t>(s.fileSpec.recordLength))
    return status::kDataBufferLength;
  if (s.currentId == 0) return status::kInvalidPositioning;
  int result = s.writeBegin();
  if (result != status::kOk) return result;

  const size_t keys = s.fileSpec.keys.size();
  std::string old;
  std::vector<int64_t> seqs(keys, 0);
  sqlite3_bind_int64(s.byId, 1, s.currentId);
  int rc = sqlite3_step(s.byId);
  if (rc == SQLITE_ROW) {
    old.assign(static_cast<const char*>(sqlite3_column_blob(s.byId, 0)),
               static_cast<size_t>(sqlite3_column_bytes(s.byId, 0)));
    for (size_t i = 0; i < keys; ++i) {
      seqs[i] = sqlite3_column_int64(s.byId, static_cast<int>(1 + i));
    }
  } else {
    result = rc == SQLITE_DONE ? status::kInvalidPositioning : s.failed(rc);
  }
  sqlite3_reset(s.byId);
  sqlite3_clear_bindings(s.byId);
  if (result == status::kOk && old.size() != static_cast<size_t>(s.fileSpec.recordLength)) {
    result = status::kIoError;
  }

  const std::string data(record);
  std::vector<std::string> cols;
  int64_t newSeq = 0;
  for (size_t i = 0; i < keys && result == status::kOk; ++i) {
    const int k = static_cast<int>(i);
    cols.push_back(s.column(data, k));
    if (cols[i] == s.column(old, k)) continue;
    if (!(s.fileSpec.keys[i].flags & kKeyModifiable)) {
      result = status::kKeyNotModifiable;
    } else if (s.duplicates(k)) {
      // A record that takes a new duplicate value comes after the records that hold it.
      if (newSeq == 0) result = s.nextSeq(&newSeq);
      seqs[i] = newSeq;
    }
  }
  if (result == status::kOk) {
    s.bindRecord(s.update, data, cols, seqs);
    sqlite3_bind_int64(s.update, static_cast<int>(2 + 2 * keys), s.currentId);
    result = s.run(s.update);
  }
  result = s.writeEnd(result);
  if (result == status::kOk) {
    s.setPosition(key, s.currentId, cols[static_cast<size_t>(key)], seqs[static_cast<size_t>(key)]);
  }
  return result;
}

int File::erase() {
  State& s = *s_;
  if (s.currentId == 0) return status::kInvalidPositioning;
  int result = s.writeBegin();
  if (result != status::kOk) return result;
  sqlite3_bind_int64(s.erase, 1, s.currentId);
  result = s.run(s.erase);
  if (result == status::kOk && sqlite3_changes(s.db) == 0) result = status::kInvalidPositioning;
  result = s.writeEnd(result);
  if (result == status::kOk) s.currentId = 0;  // key path and place stay for next/previous
  return result;
}

int File::State::keyedQuery(int key, Query q, const std::string& col, Found* f) {
  sqlite3_stmt* st = query(key, q);
  if (st == nullptr) return status::kIoError;
  sqlite3_bind_blob(st, 1, col.data(), static_cast<int>(col.size()), SQLITE_STATIC);
  const int found = fetch(st, f);
  // A damaged index can hand back a row of another key: never the record asked for.
  if (found == status::kOk && q == kEq && f->column != col) return status::kIoError;
  return found;
}

int File::State::plainQuery(int key, Query q, Found* f) {
  sqlite3_stmt* st = query(key, q);
  if (st == nullptr) return status::kIoError;
  return fetch(st, f);
}

int File::State::stepQuery(int key, Query q, Found* f) {
  sqlite3_stmt* st = query(key, q);
  if (st == nullptr) return status::kIoError;
  sqlite3_bind_blob(st, 1, posColumn.data(), static_cast<int>(posColumn.size()), SQLITE_STATIC);
  if (duplicates(key)) sqlite3_bind_int64(st, 2, posSeq);
  return fetch(st, f);
}

int File::State::find(int opCode, int key, const std::string& col, Found* f) {
  switch (opCode) {
    case op::kGetEqual: {
      const int result = keyedQuery(key, kEq, col, f);
      return result == status::kEndOfFile ? status::kKeyNotFound : result;
    }
    case op::kGetGreater:
      return keyedQuery(key, kGt, col, f);
    case op::kGetGreaterOrEqual:
      return keyedQuery(key, kGe, col, f);
    case op::kGetLess:
      return keyedQuery(key, kLt, col, f);
    case op::kGetLessOrEqual: {
      // The first record with the key when there is one, else the last one below it.
      const int result = keyedQuery(key, kEq, col, f);
      return result == status::kEndOfFile ? keyedQuery(key, kLt, col, f) : result;
    }
    case op::kGetFirst:
      return plainQuery(key, kFirst, f);
    case op::kGetLast:
      return plainQuery(key, kLast, f);
    case op::kGetNext:
      return stepQuery(key, kNext, f);
    case op::kGetPrevious:
      return stepQuery(key, kPrev, f);
    default:
      return status::kInvalidOperation;
  }
}

int File::get(int opCode, int key, std::string_view keyValue, std::string* record,
              std::string* keyOut) {
  State& s = *s_;
  if (!s.validKey(key)) return status::kInvalidKeyNumber;
  const KeySpec& fileSpec = s.fileSpec.keys[static_cast<size_t>(key)];
  const bool keyed =
      opCode == op::kGetEqual || (opCode >= op::kGetGreater && opCode <= op::kGetLessOrEqual);
  std::string col;
  if (keyed) {
    if (keyValue.size() < static_cast<size_t>(fileSpec.length)) return status::kKeyBufferTooShort;
    col = toColumn(fileSpec, keyValue);
  }
  if (opCode == op::kGetNext || opCode == op::kGetPrevious) {
    if (!s.positioned) return status::kInvalidPositioning;
    if (key != s.posKey) return status::kDifferentKeyNumber;
  }
  State::Found f;
  const int result = s.find(opCode, key, col, &f);
  if (result != status::kOk) return result;
  // A row whose key column is not the key its own bytes give comes from a damaged file: it
  // would be taken for a record of another key, so it is refused as unreadable.
  if (s.column(f.data, key) != f.column) return status::kIoError;
  *keyOut = s.rawKey(f.data, key);
  *record = std::move(f.data);
  s.setPosition(key, f.id, f.column, f.seq);
  return status::kOk;
}

int File::count(int64_t* n) {
  State& s = *s_;
  int rc = sqlite3_step(s.count);
  int result = status::kOk;
  if (rc == SQLITE_ROW) {
    *n = sqlite3_column_int64(s.count, 0);
  } else {
    result = s.failed(rc);
  }
  sqlite3_reset(s.count);
  return result;
}

int File::begin() {
  State& s = *s_;
  if (s.inTransaction) return status::kTransactionActive;
  int result = s.run(s.prepare(&s.begin, s.readOnly ? "BEGIN" : "BEGIN IMMEDIATE"));
  if (result == status::kOk) s.inTransaction = true;
  return result;
}

int File::commit() {
  State& s = *s_;
  if (!s.inTransaction) return status::kNoTransaction;
  s.inTransaction = false;
  return s.commitWrites();
}

int File::rollback() {
  State& s = *s_;
  if (!s.inTransaction) return status::kNoTransaction;
  s.inTransaction = false;
  s.dropSeq();
  if (sqlite3_get_autocommit(s.db)) return status::kOk;
  return s.run(s.prepare(&s.rollback, "ROLLBACK"));
}

}  // namespace bt
}  // namespace kv
