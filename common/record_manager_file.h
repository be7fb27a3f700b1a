// The record manager's files: one record-manager file is one SQLite database at the file's own
// path, holding fixed-length records and their keys. The statuses and operation codes of the
// record manager's call are declared here too, since the file's operations answer with them.
//
// Database layout (one file per record-manager file):
//   meta(name TEXT PRIMARY KEY, value)   'format' = "KVT record file 1",
//                                        'fileSpec'   = encodeFileSpec() of the creating call,
//                                        'seq'    = counter that orders duplicates (counted in
//                                                   memory in a transaction, stored at its commit).
//   records(id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB,  k0 BLOB, s0 INTEGER, k1, s1, ...)
//     k<i> = the bytes of key i (a binary key's bytes reversed, so that a little-endian unsigned
//     number compares by value), s<i> = order among duplicates (0 for a unique key).
//     Unique key: UNIQUE INDEX on k<i>; duplicates: INDEX on (k<i>, s<i>), so duplicates come back
//     in the order they got their key value (insertion order; an update that changes the key
//     puts the record after the existing duplicates).
// The rollback journal (journal_mode DELETE, synchronous EXTRA) makes every add, update and
// delete one transaction: a crash leaves the file as before or after it. A connection that may
// write keeps up to 32 MiB of pages, so a large transaction's changed pages wait in memory for
// its commit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace bt {

/// Statuses returned by the record manager.
namespace status {
inline constexpr int kOk = 0;
inline constexpr int kInvalidOperation = 1;    // operation code not known
inline constexpr int kIoError = 2;             // the database could not be read or written
inline constexpr int kFileNotOpen = 3;         // the position block names no open file
inline constexpr int kKeyNotFound = 4;         // "get =" found no record with the key
inline constexpr int kDuplicateKey = 5;        // add/update would repeat a unique key
inline constexpr int kInvalidKeyNumber = 6;    // key number outside the file's keys
inline constexpr int kDifferentKeyNumber = 7;  // next/previous on another key than the last get
inline constexpr int kInvalidPositioning = 8;  // no current record (update, delete, next, prev)
inline constexpr int kEndOfFile = 9;           // no record beyond the position / in the range
inline constexpr int kKeyNotModifiable = 10;   // update changes a key declared not modifiable
inline constexpr int kInvalidFileName = 11;    // empty file name
inline constexpr int kFileNotFound = 12;       // "open" of a file that does not exist
inline constexpr int kDiskFull = 18;           // no room to write
inline constexpr int kNotLoaded = 20;          // record manager not loaded (never: it is built in)
inline constexpr int kKeyBufferTooShort = 21;  // key buffer shorter than the key
inline constexpr int kDataBufferLength = 22;   // data buffer length wrong for the record length
inline constexpr int kPositionBlockLength = 23;    // position block shorter than 128 bytes
inline constexpr int kInvalidRecordLength = 24;    // create: record length outside 1..65535
inline constexpr int kCreateError = 25;            // create: the database could not be made
inline constexpr int kInvalidKeyCount = 26;        // create: no key, or more than kMaxKeys
inline constexpr int kInvalidKeyPosition = 27;     // create: a key outside the record
inline constexpr int kNotARecordFile = 30;         // the file is not one of our record files
inline constexpr int kTransactionActive = 37;      // begin inside a transaction; close inside one
inline constexpr int kNoTransaction = 39;          // end/abort without a begin
inline constexpr int kAccessDenied = 46;           // write on a file opened read-only
inline constexpr int kFileExists = 59;             // create without overwrite of an existing file
inline constexpr int kFileInUse = 85;              // open: another program holds the file locked
                                                   // (after the record manager's short wait)
inline constexpr int kUnknownOperationName = 999;  // BtrieveCall: operation name not known
}  // namespace status

/// Operation codes of the call.
namespace op {
inline constexpr int kOpen = 0;
inline constexpr int kClose = 1;
inline constexpr int kInsert = 2;  // "add"
inline constexpr int kUpdate = 3;  // "mod": the current record
inline constexpr int kDelete = 4;  // "del": the current record
inline constexpr int kGetEqual = 5;
inline constexpr int kGetNext = 6;
inline constexpr int kGetPrevious = 7;
inline constexpr int kGetGreater = 8;
inline constexpr int kGetGreaterOrEqual = 9;
inline constexpr int kGetLess = 10;
inline constexpr int kGetLessOrEqual = 11;
inline constexpr int kGetFirst = 12;  // "low"
inline constexpr int kGetLast = 13;   // "high"
inline constexpr int kCreate = 14;
inline constexpr int kStat = 15;
inline constexpr int kBeginTransaction = 19;
inline constexpr int kEndTransaction = 20;
inline constexpr int kAbortTransaction = 21;
inline constexpr int kReset = 28;
}  // namespace op

/// Key flags of a key description.
inline constexpr int kKeyDuplicates = 1;  // several records may share the key value
inline constexpr int kKeyModifiable = 2;  // "mod" may change the key value
inline constexpr int kKeyBinary = 4;      // unsigned little-endian number, compared by value
inline constexpr int kMaxKeys = 24;
inline constexpr int kMaxRecordLength = 65535;
inline constexpr int kPositionBlockSize = 128;
/// How long a call waits for a file another program holds locked before it answers "in use".
inline constexpr int kBusyWaitMs = 5000;

struct KeySpec {
  int position = 1;  // first byte of the key in the record, counted from 1
  int length = 1;
  int flags = 0;  // kKeyDuplicates | kKeyModifiable | kKeyBinary
  bool operator==(const KeySpec&) const = default;
};

struct FileSpec {
  int recordLength = 0;
  int pageSize = 1024;  // kept for "stat"; SQLite's own page size is used
  int fileFlags = 0;
  std::vector<KeySpec> keys;
  bool operator==(const FileSpec&) const = default;
};

/// The data buffer of "create" (and the start of "stat"): 16-bit little-endian words record
/// length, page size, key count, file flags, then per key position, length, flags.
std::string encodeFileSpec(const FileSpec& fileSpec);
/// False when `bytes` is too short for its key count or a word is out of range.
bool decodeFileSpec(std::string_view bytes, FileSpec* fileSpec);
/// kOk or the create status that refuses the description (24, 26, 27).
int checkFileSpec(const FileSpec& fileSpec);

/// One open record-manager file: a database connection with its prepared statements and the
/// current position. Not copyable; closing = destroying.
class File {
 public:
  /// Makes a new, empty file at `path` (taken as given: the caller resolves it). An existing
  /// file is replaced when `overwrite`, else kFileExists. The database is built under a
  /// temporary name and renamed into place, so a crash never leaves half a file.
  static int create(const std::string& path, const FileSpec& fileSpec, bool overwrite);
  /// Opens the file at `path`: kFileNotFound when missing, kNotARecordFile when it is not one
  /// of ours, kFileInUse when another program still holds it locked after waiting `busyWaitMs`
  /// at each step that finds it locked. The key description comes from the file itself.
  static int open(const std::string& path, bool readOnly, std::unique_ptr<File>* out,
                  int busyWaitMs = kBusyWaitMs);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const FileSpec& fileSpec() const;
  const std::string& path() const;

  /// Adds a record of exactly the record length; becomes the current record on key `key`.
  /// kDuplicateKey when a unique key value is taken (the file is unchanged).
  int insert(std::string_view record, int key);
  /// Replaces the current record; the position follows it on key `key`.
  int update(std::string_view record, int key);
  /// Deletes the current record; "get next"/"get previous" continue from where it stood.
  int erase();
  /// A get operation (op::kGetEqual .. op::kGetLast) on key `key`. `keyValue` is the key's raw
  /// bytes (used for =, >, >=, <, <=; at least the key length). On kOk `record` and `keyOut`
  /// (the found record's key bytes) are filled and the record becomes current; on any other
  /// status the position is unchanged.
  int get(int opCode, int key, std::string_view keyValue, std::string* record, std::string* keyOut);
  /// Number of records.
  int count(int64_t* n);

  /// Explicit transaction over several calls: while one is open, add/update/delete do not
  /// commit on their own.
  int begin();
  int commit();
  int rollback();
  bool inTransaction() const;

 private:
  struct State;
  explicit File(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace bt
}  // namespace kv
