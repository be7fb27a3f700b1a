// The record manager under the accounting package's payables and ledger files, and the call
// interface the payables transfer uses to reach it.
//
// Three layers, bottom up:
//   bt::File           one record-manager file = one SQLite database at the file's own path.
//                      Records are fixed-length blobs; every declared key is an indexed BLOB
//                      column holding the key bytes, so SQLite's memcmp order is the key order.
//   bt::RecordManager  the resident record manager: one call(op, position block, data buffer,
//                      key buffer, key number) that returns a status, as the programs expect it.
//   Btrieve            the ten file slots of a program (name, record length, keys, position
//                      block, record buffer) and BtrieveCall, which turns an operation name
//                      ("get =", "add", ...) into a call on the current slot.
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
#include <functional>
#include <map>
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
inline constexpr int kFileInUse = 85;              // another program holds the file locked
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
  /// of ours, kFileInUse when another program still holds it locked after the short wait. The
  /// key description comes from the file itself.
  static int open(const std::string& path, bool readOnly, std::unique_ptr<File>* out);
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

/// The resident record manager. A position block of 128 bytes identifies the open file it was
/// opened with; the manager keeps the open files, their connections and their positions.
class RecordManager {
 public:
  RecordManager() = default;
  ~RecordManager();
  RecordManager(const RecordManager&) = delete;
  RecordManager& operator=(const RecordManager&) = delete;

  /// The process's one record manager.
  static RecordManager& resident();

  /// One call. `positionBlock` must hold at least 128 bytes (else kPositionBlockLength).
  /// `data`/`dataLength`: the record for add/update (exactly the record length), the buffer for
  /// gets (at least the record length; on kOk `data` holds the record and `dataLength` its
  /// length), the encoded FileSpec for create, the stat block out for stat.
  /// `key`: the key bytes for =, >, >=, <, <=; on a successful get, add or update it receives
  /// the record's key. For open and create it holds the file name (trailing blanks and NULs
  /// ignored; '\' and a drive letter as everywhere, the name found case-insensitively).
  /// `keyNumber`: the key (0-based); for open the mode (-1 accelerated, -2 read-only, 0 normal),
  /// for create -1 = refuse to overwrite an existing file.
  /// Throws RunError 76 only for a file name on a drive letter that is not mapped.
  int call(int opCode, std::string& positionBlock, std::string& data, int& dataLength,
           std::string& key, int keyNumber);

  /// Closes every file (an open transaction is rolled back).
  void reset();
  int openFiles() const { return static_cast<int>(files_.size()); }

 private:
  File* fileOf(const std::string& positionBlock);
  int open(std::string& positionBlock, const std::string& name, int mode);
  int create(const std::string& data, int dataLength, const std::string& key, int keyNumber);
  int transaction(int opCode);
  // The operations on the open file of a position block, one per kind of call.
  int close(std::string& positionBlock);
  int write(File& file, int opCode, const std::string& data, int dataLength, std::string& key,
            int keyNumber);
  int get(File& file, int opCode, std::string& data, int& dataLength, std::string& key,
          int keyNumber);
  int stat(File& file, std::string& data, int& dataLength);

  std::map<uint32_t, std::unique_ptr<File>> files_;
  uint32_t nextHandle_ = 1;
  bool inTransaction_ = false;
};

}  // namespace bt

// ---- The program's file slots and BtrieveCall ----------------------------------------------

/// A key as a program declares it for a slot.
struct BtrieveKey {
  int position = 0;  // from 1
  int length = 0;
  char type = ' ';        // 'N' numeric (binary), anything else text
  char duplicates = 'U';  // 'D' duplicates allowed, 'U' unique
};

/// One of the ten file slots.
struct BtrieveSlot {
  std::string fileName;
  int recordLength = 0;
  std::vector<BtrieveKey> keys;
  std::string positionBlock = std::string(bt::kPositionBlockSize, ' ');
  bool open = false;
  std::string record;  // the record buffer; kept at recordLength bytes
};

/// The slots of a program and the record manager they talk to. Destroying it closes the slots
/// that are still open.
class Btrieve {
 public:
  static constexpr int kSlots = 10;

  explicit Btrieve(bt::RecordManager& manager = bt::RecordManager::resident());
  ~Btrieve();
  Btrieve(const Btrieve&) = delete;
  Btrieve& operator=(const Btrieve&) = delete;

  /// Slot n = 1..10 (RunError 5 otherwise).
  BtrieveSlot& slot(int n);
  /// Makes slot n current for the next calls.
  void setCurrent(int n);
  int current() const { return current_; }
  BtrieveSlot& currentSlot() { return slot(current_); }

  /// One call on the current slot; `key` is read for "get =", ">", ">=", "<", "<=" (padded with
  /// blanks / cut to the key's length) and receives the found record's key after a get.
  /// `code` receives the operation code (-1 for an unknown name, which returns 999).
  /// "open" creates a missing file from the slot's declaration and opens it again.
  int call(std::string_view operation, int keyNumber, std::string& key, int* code = nullptr);
  /// The same without a key of the caller's (gets other than the keyed ones, add, close...).
  int call(std::string_view operation, int keyNumber = 1, int* code = nullptr);

  /// "close" on every open slot 1..10; returns the status of each close (0 for slots not open).
  std::vector<int> closeAll();

  bt::RecordManager& manager() { return manager_; }

 private:
  bt::RecordManager& manager_;
  BtrieveSlot slots_[kSlots];
  int current_ = 1;
};

/// The operation code of an operation name: "open" 0 ("open" with "speed" in the name sets
/// *accelerated), "close" 1, "add" 2, "mod" 3, "del" 4; names with "get": "next" 6, "prev" 7,
/// "=" 5 (9 with ">", 11 with "<"), ">" 8, "<" 10, "low" 12, "high" 13; "stat" 15, "begin" 19,
/// "end" 20, "abort" 21, "reset" 28. -1 for any other name.
int operationCode(std::string_view name, bool* accelerated = nullptr);

/// The call as the payables programs write it: BtrieveCall(status, operation code, operation
/// name, key number, key) on the current slot of `bt`.
void BtrieveCall(Btrieve& bt, int& status, int& opCode, std::string_view name, int keyNumber,
                 std::string& key);

// ---- Fatal status display ------------------------------------------------------------------

/// The message file of record-manager statuses, in the working directory.
inline constexpr const char* kBtrieveErrorsFile = "bterrors.dat";
/// The program the fatal display hands control to, by name alone (without ProgPath).
inline constexpr const char* kBtrieveFatalNextProgram = "kv0000";

/// The text of `status` in the message file: the file is read as pairs number, text (fields
/// separated by commas or line ends, a field may be quoted) until the number equals the status;
/// a number 99 or the end of the file gives "Not Found". A missing file is created empty.
std::string btrieveErrorText(int status, const std::string& errorsFile = kBtrieveErrorsFile);

/// What the fatal status display shows on the cleared screen.
struct BtrieveFatalScreen {
  std::string message;  // row 10, centred as a title bar: text + " Operation=" + code + ...
  int messageRow = 10;
  std::string prompt = "Press any key";
  int promptRow = 12;
  int promptColumn = 30;
};

/// The screen for `status` after operation `opCode`: the message is the status text +
/// " Operation=" + code + " Error=" + status, numbers as the system prints them in text (a
/// leading blank, or "-"), e.g. "Not Found Operation= 0 Error= 2".
BtrieveFatalScreen btrieveFatalScreen(int status, int opCode,
                                      const std::string& errorsFile = kBtrieveErrorsFile);

/// The fatal status display: builds the screen, hands it to `showAndWait` (which clears the
/// screen, shows it and waits for a key), then closes every record-manager file of `bt`. The
/// caller then closes its other files and hands control to kBtrieveFatalNextProgram.
void btrieveFatalStatus(Btrieve& bt, int status, int opCode,
                        const std::function<void(const BtrieveFatalScreen&)>& showAndWait,
                        const std::string& errorsFile = kBtrieveErrorsFile);

}  // namespace kv
