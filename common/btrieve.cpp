#include "common/btrieve.h"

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
constexpr char kBlockTag[4] = {'K', 'V', 'B', 'T'};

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
    case SQLITE_BUSY:  // another program holds the file locked: the one status of a lock
    case SQLITE_LOCKED:
      return status::kFileInUse;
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

int File::create(const std::string& path, const FileSpec& fileSpec, bool overwrite) {
  int check = checkFileSpec(fileSpec);
  if (check != status::kOk) return check;
  if (path.empty()) return status::kInvalidFileName;
  if (exists(path) && !overwrite) return status::kFileExists;

  // Build the database under a temporary name beside the file, then rename it into place.
  const std::string temp = path + ".kvbt-" + std::to_string(::getpid()) + "-new";
  ::unlink(temp.c_str());
  ::unlink((temp + "-journal").c_str());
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
    // Table and column names are ours; the numbers come from the checked description.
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
    schema += ");" + indexes;
    rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
  }
  if (result == status::kOk) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT INTO meta(name, value) VALUES(?1, ?2)", -1, &st, nullptr);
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
    if (rc != SQLITE_OK && rc != SQLITE_DONE) fail(rc);
  }
  if (sqlite3_close(db) != SQLITE_OK && result == status::kOk) result = status::kCreateError;

  if (result == status::kOk) {
    // A journal left at the file's name by a crashed writer of an earlier file would be played
    // back into the new one: remove it before the new file takes the name.
    ::unlink((path + "-journal").c_str());
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    if (::rename(temp.c_str(), path.c_str()) != 0) result = status::kCreateError;
    syncDirectory(directoryOf(path));
  }
  if (result != status::kOk) {
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
  }
  return result;
}

int File::open(const std::string& path, bool readOnly, std::unique_ptr<File>* out) {
  bool regular = false;
  if (path.empty()) return status::kInvalidFileName;
  if (!exists(path, &regular) || !regular) return status::kFileNotFound;

  auto st = std::make_unique<State>();
  st->path = path;
  st->readOnly = readOnly;
  startSqlite();
  int rc = sqlite3_open_v2(sqliteName(path).c_str(), &st->db,
                           openFlags(readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE),
                           nullptr);
  if (rc != SQLITE_OK)
    return (rc & 0xFF) == SQLITE_CANTOPEN ? status::kFileNotFound : status::kIoError;
  sqlite3_extended_result_codes(st->db, 1);
  sqlite3_busy_timeout(st->db, 5000);
  // A commit is the removal of the file's journal. Its folder is synced after that removal, so
  // that a power cut just after a commit cannot bring the journal back and undo the change: the
  // payables transfer marks its invoices posted once a group is committed.
  if (!readOnly) sqlite3_exec(st->db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
  // Room for the pages a large transaction changes (the payables transfer's groups), so that
  // they stay in memory until its commit writes each of them once: a full cache spills them
  // half-way, which syncs the file's journal and writes pages that later adds change again.
  // Only what is used is taken.
  if (!readOnly) sqlite3_exec(st->db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);

  // The file describes itself: format tag and key description from the meta table.
  // A file another program holds locked past the wait is a healthy file in use, not a file of
  // another kind: the user must not be invited to replace it.
  auto inUse = [](int code) {
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
  };
  sqlite3_stmt* meta = nullptr;
  rc = sqlite3_prepare_v2(st->db, "SELECT value FROM meta WHERE name = ?1", -1, &meta, nullptr);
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
            decodeFileSpec(specBytes, &st->fileSpec) && checkFileSpec(st->fileSpec) == status::kOk;
  sqlite3_finalize(meta);
  if (busy) return status::kFileInUse;
  if (!ok) return status::kNotARecordFile;

  const size_t keys = st->fileSpec.keys.size();
  st->hasDuplicates = std::any_of(st->fileSpec.keys.begin(), st->fileSpec.keys.end(), isDuplicates);
  st->queries.assign(keys * State::kQueryCount, nullptr);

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
  if (st->prepare(&st->insert, insertSql) == nullptr ||
      st->prepare(&st->update, updateSql) == nullptr ||
      st->prepare(&st->byId, byIdSql) == nullptr ||
      st->prepare(&st->erase, "DELETE FROM records WHERE id = ?1") == nullptr ||
      st->prepare(&st->count, "SELECT count(*) FROM records") == nullptr) {
    return status::kNotARecordFile;
  }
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

  auto keyedQuery = [&](State::Query q, State::Found* f) {
    sqlite3_stmt* st = s.query(key, q);
    if (st == nullptr) return status::kIoError;
    sqlite3_bind_blob(st, 1, col.data(), static_cast<int>(col.size()), SQLITE_STATIC);
    const int found = s.fetch(st, f);
    // A damaged index can hand back a row of another key: never the record asked for.
    if (found == status::kOk && q == State::kEq && f->column != col) return status::kIoError;
    return found;
  };
  auto plainQuery = [&](State::Query q, State::Found* f) {
    sqlite3_stmt* st = s.query(key, q);
    if (st == nullptr) return status::kIoError;
    return s.fetch(st, f);
  };
  auto stepQuery = [&](State::Query q, State::Found* f) {
    sqlite3_stmt* st = s.query(key, q);
    if (st == nullptr) return status::kIoError;
    sqlite3_bind_blob(st, 1, s.posColumn.data(), static_cast<int>(s.posColumn.size()),
                      SQLITE_STATIC);
    if (s.duplicates(key)) sqlite3_bind_int64(st, 2, s.posSeq);
    return s.fetch(st, f);
  };

  State::Found f;
  int result = status::kInvalidOperation;
  switch (opCode) {
    case op::kGetEqual:
      result = keyedQuery(State::kEq, &f);
      if (result == status::kEndOfFile) result = status::kKeyNotFound;
      break;
    case op::kGetGreater:
      result = keyedQuery(State::kGt, &f);
      break;
    case op::kGetGreaterOrEqual:
      result = keyedQuery(State::kGe, &f);
      break;
    case op::kGetLess:
      result = keyedQuery(State::kLt, &f);
      break;
    case op::kGetLessOrEqual:
      // The first record with the key when there is one, else the last one below it.
      result = keyedQuery(State::kEq, &f);
      if (result == status::kEndOfFile) result = keyedQuery(State::kLt, &f);
      break;
    case op::kGetFirst:
      result = plainQuery(State::kFirst, &f);
      break;
    case op::kGetLast:
      result = plainQuery(State::kLast, &f);
      break;
    case op::kGetNext:
      result = stepQuery(State::kNext, &f);
      break;
    case op::kGetPrevious:
      result = stepQuery(State::kPrev, &f);
      break;
    default:
      break;
  }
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

// ---- RecordManager ------------------------------------------------------------------------

namespace {

/// A file name as it stands in a key buffer: trailing blanks and NULs are padding.
std::string nameOf(const std::string& key) {
  size_t end = key.find('\0');
  std::string name = key.substr(0, end);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string resolvedPath(const std::string& name) {
  return paths::resolve(paths::toPosix(name));
}

void writeHandle(std::string& block, uint32_t handle) {
  std::copy(std::begin(kBlockTag), std::end(kBlockTag), block.begin());
  for (int i = 0; i < 4; ++i)
    block[static_cast<size_t>(4 + i)] = static_cast<char>(handle >> (8 * i));
}

uint32_t readHandle(const std::string& block) {
  if (!std::equal(std::begin(kBlockTag), std::end(kBlockTag), block.begin())) return 0;
  uint32_t h = 0;
  for (int i = 0; i < 4; ++i) {
    h |= static_cast<uint32_t>(static_cast<unsigned char>(block[static_cast<size_t>(4 + i)]))
         << (8 * i);
  }
  return h;
}

void clearHandle(std::string& block) {
  std::fill(block.begin(), block.begin() + 8, ' ');
}

}  // namespace

RecordManager::~RecordManager() {
  reset();
}

RecordManager& RecordManager::resident() {
  static RecordManager manager;
  return manager;
}

File* RecordManager::fileOf(const std::string& positionBlock) {
  auto it = files_.find(readHandle(positionBlock));
  return it == files_.end() ? nullptr : it->second.get();
}

int RecordManager::open(std::string& positionBlock, const std::string& name, int mode) {
  if (name.empty()) return status::kInvalidFileName;
  uint32_t old = readHandle(positionBlock);
  if (files_.count(old) != 0) {
    // The block is reused for another open: the file it held is closed first.
    if (inTransaction_) return status::kTransactionActive;
    files_.erase(old);
    clearHandle(positionBlock);
  }
  std::unique_ptr<File> file;
  int result = File::open(resolvedPath(name), mode == -2, &file);
  if (result != status::kOk) return result;
  if (inTransaction_) {
    result = file->begin();
    if (result != status::kOk) return result;
  }
  uint32_t handle = nextHandle_++;
  if (nextHandle_ == 0) nextHandle_ = 1;
  files_[handle] = std::move(file);
  writeHandle(positionBlock, handle);
  return status::kOk;
}

int RecordManager::transaction(int opCode) {
  if (opCode == op::kBeginTransaction) {
    if (inTransaction_) return status::kTransactionActive;
    for (auto& [handle, file] : files_) {
      int result = file->begin();
      if (result != status::kOk) {
        for (auto& [h, f] : files_) {
          if (f->inTransaction()) f->rollback();
        }
        return result;
      }
    }
    inTransaction_ = true;
    return status::kOk;
  }
  if (!inTransaction_) return status::kNoTransaction;
  inTransaction_ = false;
  int result = status::kOk;
  for (auto& [handle, file] : files_) {
    if (!file->inTransaction()) continue;
    int r = opCode == op::kEndTransaction ? file->commit() : file->rollback();
    if (result == status::kOk) result = r;
  }
  return result;
}

void RecordManager::reset() {
  files_.clear();  // closing a connection rolls back what it had not committed
  inTransaction_ = false;
}

int RecordManager::create(const std::string& data, int dataLength, const std::string& key,
                          int keyNumber) {
  if (dataLength < 0 || static_cast<size_t>(dataLength) > data.size()) {
    return status::kDataBufferLength;
  }
  FileSpec fileSpec;
  if (!decodeFileSpec(std::string_view(data).substr(0, static_cast<size_t>(dataLength)),
                      &fileSpec)) {
    return status::kDataBufferLength;
  }
  const std::string name = nameOf(key);
  if (name.empty()) return status::kInvalidFileName;
  return File::create(resolvedPath(name), fileSpec, keyNumber != -1);
}

int RecordManager::close(std::string& positionBlock) {
  if (inTransaction_) return status::kTransactionActive;
  files_.erase(readHandle(positionBlock));
  clearHandle(positionBlock);
  return status::kOk;
}

int RecordManager::write(File& file, int opCode, const std::string& data, int dataLength,
                         std::string& key, int keyNumber) {
  if (dataLength != file.fileSpec().recordLength || data.size() < static_cast<size_t>(dataLength)) {
    return status::kDataBufferLength;
  }
  std::string_view record = std::string_view(data).substr(0, static_cast<size_t>(dataLength));
  int result =
      opCode == op::kInsert ? file.insert(record, keyNumber) : file.update(record, keyNumber);
  if (result == status::kOk) {
    // The key buffer comes back holding the written record's value of the key used.
    const KeySpec& k = file.fileSpec().keys[static_cast<size_t>(keyNumber)];
    key = std::string(
        record.substr(static_cast<size_t>(k.position - 1), static_cast<size_t>(k.length)));
  }
  return result;
}

int RecordManager::get(File& file, int opCode, std::string& data, int& dataLength, std::string& key,
                       int keyNumber) {
  const int recordLength = file.fileSpec().recordLength;
  if (dataLength < recordLength) return status::kDataBufferLength;
  std::string record, keyOut;
  int result = file.get(opCode, keyNumber, key, &record, &keyOut);
  if (result == status::kOk) {
    data = std::move(record);
    dataLength = recordLength;
    key = std::move(keyOut);
  }
  return result;
}

int RecordManager::stat(File& file, std::string& data, int& dataLength) {
  // The file's description followed by its record count (32-bit little-endian).
  int64_t n = 0;
  int result = file.count(&n);
  if (result != status::kOk) return result;
  std::string block = encodeFileSpec(file.fileSpec());
  for (int i = 0; i < 4; ++i) block += static_cast<char>((n >> (8 * i)) & 0xFF);
  if (dataLength < static_cast<int>(block.size())) return status::kDataBufferLength;
  data = block;
  dataLength = static_cast<int>(block.size());
  return status::kOk;
}

int RecordManager::call(int opCode, std::string& positionBlock, std::string& data, int& dataLength,
                        std::string& key, int keyNumber) {
  if (positionBlock.size() < static_cast<size_t>(kPositionBlockSize)) {
    return status::kPositionBlockLength;
  }
  // The calls that need no open file.
  switch (opCode) {
    case op::kOpen:
      return open(positionBlock, nameOf(key), keyNumber);
    case op::kCreate:
      return create(data, dataLength, key, keyNumber);
    case op::kReset:
      reset();
      clearHandle(positionBlock);
      return status::kOk;
    case op::kBeginTransaction:
    case op::kEndTransaction:
    case op::kAbortTransaction:
      return transaction(opCode);
    default:
      break;
  }
  // Every other known operation works on the open file of the position block.
  if (opCode < op::kClose || opCode > op::kStat || opCode == op::kCreate) {
    return status::kInvalidOperation;
  }
  File* file = fileOf(positionBlock);
  if (file == nullptr) return status::kFileNotOpen;
  switch (opCode) {
    case op::kClose:
      return close(positionBlock);
    case op::kInsert:
    case op::kUpdate:
      return write(*file, opCode, data, dataLength, key, keyNumber);
    case op::kDelete:
      return file->erase();
    case op::kGetEqual:
    case op::kGetNext:
    case op::kGetPrevious:
    case op::kGetGreater:
    case op::kGetGreaterOrEqual:
    case op::kGetLess:
    case op::kGetLessOrEqual:
    case op::kGetFirst:
    case op::kGetLast:
      return get(*file, opCode, data, dataLength, key, keyNumber);
    case op::kStat:
      return stat(*file, data, dataLength);
    default:
      return status::kInvalidOperation;
  }
}

}  // namespace bt

// ---- Slots and BtrieveCall -----------------------------------------------------------------

int operationCode(std::string_view name, bool* accelerated) {
  auto has = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
  if (accelerated != nullptr) *accelerated = false;
  if (has("get")) {
    if (has("next")) return bt::op::kGetNext;
    if (has("prev")) return bt::op::kGetPrevious;
    if (has("=")) {
      if (has(">")) return bt::op::kGetGreaterOrEqual;
      if (has("<")) return bt::op::kGetLessOrEqual;
      return bt::op::kGetEqual;
    }
    if (has(">")) return bt::op::kGetGreater;
    if (has("<")) return bt::op::kGetLess;
    if (has("low")) return bt::op::kGetFirst;
    if (has("high")) return bt::op::kGetLast;
    return -1;
  }
  if (has("open")) {
    if (accelerated != nullptr) *accelerated = has("speed");
    return bt::op::kOpen;
  }
  if (has("close")) return bt::op::kClose;
  if (has("add")) return bt::op::kInsert;
  if (has("mod")) return bt::op::kUpdate;
  if (has("del")) return bt::op::kDelete;
  if (has("stat")) return bt::op::kStat;
  if (has("begin")) return bt::op::kBeginTransaction;
  if (has("end")) return bt::op::kEndTransaction;
  if (has("abort")) return bt::op::kAbortTransaction;
  if (has("reset")) return bt::op::kReset;
  return -1;
}

Btrieve::Btrieve(bt::RecordManager& manager) : manager_(manager) {}

Btrieve::~Btrieve() {
  closeAll();
}

BtrieveSlot& Btrieve::slot(int n) {
  if (n < 1 || n > kSlots) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   "record manager slot " + std::to_string(n) + " is not 1 to 10");
  }
  return slots_[n - 1];
}

void Btrieve::setCurrent(int n) {
  slot(n);
  current_ = n;
}

std::vector<int> Btrieve::closeAll() {
  std::vector<int> statuses(kSlots, bt::status::kOk);
  for (int n = 1; n <= kSlots; ++n) {
    BtrieveSlot& s = slots_[n - 1];
    if (!s.open) continue;
    std::string data, key;
    int length = 0;
    statuses[static_cast<size_t>(n - 1)] =
        manager_.call(bt::op::kClose, s.positionBlock, data, length, key, 0);
    if (statuses[static_cast<size_t>(n - 1)] == bt::status::kOk) s.open = false;
  }
  return statuses;
}

int Btrieve::call(std::string_view operation, int keyNumber, int* code) {
  std::string key;
  return call(operation, keyNumber, key, code);
}

int Btrieve::call(std::string_view operation, int keyNumber, std::string& key, int* code) {
  bool accelerated = false;
  const int opCode = operationCode(operation, &accelerated);
  if (code != nullptr) *code = opCode;
  if (opCode < 0) return bt::status::kUnknownOperationName;

  BtrieveSlot& s = currentSlot();
  s.record.resize(static_cast<size_t>(std::max(s.recordLength, 0)), ' ');
  int length = s.recordLength;

  if (opCode == bt::op::kOpen) {
    std::string name = s.fileName;
    int result =
        manager_.call(bt::op::kOpen, s.positionBlock, s.record, length, name, accelerated ? -1 : 0);
    if (result == bt::status::kFileNotFound) {
      // A missing file is made from the slot's declaration, then opened again.
      bt::FileSpec fileSpec;
      fileSpec.recordLength = s.recordLength;
      fileSpec.pageSize = 1024;
      fileSpec.fileFlags = 0;
      for (const BtrieveKey& k : s.keys) {
        fileSpec.keys.push_back(bt::KeySpec{k.position, k.length,
                                            bt::kKeyModifiable |
                                                (k.duplicates == 'D' ? bt::kKeyDuplicates : 0) |
                                                (k.type == 'N' ? bt::kKeyBinary : 0)});
      }
      std::string specBytes = bt::encodeFileSpec(fileSpec);
      int specLength = static_cast<int>(specBytes.size());
      name = s.fileName;
      result = manager_.call(bt::op::kCreate, s.positionBlock, specBytes, specLength, name, 0);
      if (result == bt::status::kOk) {
        name = s.fileName;
        result = manager_.call(bt::op::kOpen, s.positionBlock, s.record, length, name,
                               accelerated ? -1 : 0);
      }
    }
    s.open = result == bt::status::kOk;
    return result;
  }

  const int kn = keyNumber - 1;
  const size_t keyLength =
      (kn >= 0 && static_cast<size_t>(kn) < s.keys.size())
          ? static_cast<size_t>(std::max(s.keys[static_cast<size_t>(kn)].length, 0))
          : 0;
  const bool keyed = opCode == bt::op::kGetEqual ||
                     (opCode >= bt::op::kGetGreater && opCode <= bt::op::kGetLessOrEqual);
  std::string keyBuffer = keyed ? key : std::string();
  keyBuffer.resize(keyLength, ' ');

  int result = manager_.call(opCode, s.positionBlock, s.record, length, keyBuffer, kn);
  const bool isGet = opCode >= bt::op::kGetEqual && opCode <= bt::op::kGetLast;
  if (isGet && result == bt::status::kOk) key = keyBuffer;
  if (opCode == bt::op::kClose && result == bt::status::kOk) s.open = false;
  if (opCode == bt::op::kReset) {
    for (BtrieveSlot& other : slots_) other.open = false;
  }
  s.record.resize(static_cast<size_t>(std::max(s.recordLength, 0)), ' ');
  return result;
}

void BtrieveCall(Btrieve& bt, int& status, int& opCode, std::string_view name, int keyNumber,
                 std::string& key) {
  status = bt.call(name, keyNumber, key, &opCode);
}

// ---- Fatal status display ------------------------------------------------------------------

namespace {

/// Reads the message file's fields the way the old data-file input did: numbers end at a blank,
/// comma or line end; texts at a comma or line end, or run between quotes.
class FieldReader {
 public:
  explicit FieldReader(std::string text) : t_(std::move(text)) {
    size_t eof = t_.find('\x1a');  // end-of-file mark of files written on a PC
    if (eof != std::string::npos) t_.resize(eof);
  }

  bool number(double* value) {
    while (i_ < t_.size() && isBlankOrEnd(t_[i_])) ++i_;
    if (i_ >= t_.size()) return false;
    size_t start = i_;
    while (i_ < t_.size() && t_[i_] != ',' && !isBlankOrEnd(t_[i_])) ++i_;
    *value = std::strtod(t_.substr(start, i_ - start).c_str(), nullptr);
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    endField();
    return true;
  }

  bool text(std::string* value) {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    if (i_ >= t_.size()) return false;
    value->clear();
    if (t_[i_] == '"') {
      size_t close = t_.find('"', i_ + 1);
      if (close == std::string::npos) close = t_.size();
      *value = t_.substr(i_ + 1, close - i_ - 1);
      i_ = close + 1;
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\r' && t_[i_] != '\n') ++i_;
    } else {
      size_t start = i_;
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\r' && t_[i_] != '\n') ++i_;
      *value = t_.substr(start, i_ - start);
      while (!value->empty() && (value->back() == ' ' || value->back() == '\t')) value->pop_back();
    }
    endField();
    return true;
  }

 private:
  static bool isBlankOrEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void endField() {
    if (i_ >= t_.size()) return;
    if (t_[i_] == ',') {
      ++i_;
    } else if (t_[i_] == '\r') {
      ++i_;
      if (i_ < t_.size() && t_[i_] == '\n') ++i_;
    } else if (t_[i_] == '\n') {
      ++i_;
    }
  }
  std::string t_;
  size_t i_ = 0;
};

/// A whole number as the system writes it in a text: a leading blank, or the minus sign.
std::string numberText(int n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace

std::string btrieveErrorText(int status, const std::string& errorsFile) {
  const std::string path = paths::resolve(paths::toPosix(errorsFile));
  if (!bt::exists(path)) {
    std::ofstream create(path, std::ios::binary);  // the file is made empty the first time
  }
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FieldReader reader(std::move(content));
  double number = 0;
  std::string text;
  while (reader.number(&number)) {
    if (!reader.text(&text)) text.clear();
    if (number == status) return text;
    if (number == 99) break;
  }
  // Also at the end of the file: an empty or short message file must not stop the display.
  return "Not Found";
}

BtrieveFatalScreen btrieveFatalScreen(int status, int opCode, const std::string& errorsFile) {
  BtrieveFatalScreen screen;
  screen.message = btrieveErrorText(status, errorsFile) + " Operation=" + numberText(opCode) +
                   " Error=" + numberText(status);
  return screen;
}

void btrieveFatalStatus(Btrieve& bt, int status, int opCode,
                        const std::function<void(const BtrieveFatalScreen&)>& showAndWait,
                        const std::string& errorsFile) {
  const BtrieveFatalScreen screen = btrieveFatalScreen(status, opCode, errorsFile);
  if (showAndWait) showAndWait(screen);
  bt.closeAll();
}

}  // namespace kv
