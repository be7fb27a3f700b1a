// A program's view of the record manager: the ten file slots of a program (name, record length,
// keys, position block, record buffer), the operations on the current slot by name
// (open, getEqual, add, ...), and the call by operation name ("get =", "add", ...) that the
// payables programs write, over the resident record manager (record_manager.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/record_manager.h"

namespace kv {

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

  // The operations on the current slot, each returning the record manager's status. Key
  // numbers count from 1 (the slot's first declared key). A keyed get reads `key` (padded with
  // blanks / cut to the key's length); every get that finds a record puts its key there.

  /// Opens the slot's file; a missing file is made from the slot's declaration and opened
  /// again. `accelerated` opens it without the wait for each write to reach the disk.
  int open(bool accelerated = false);
  int close();
  /// The record buffer added as a new record / written over the current record ("mod") /
  /// the current record deleted ("del").
  int add(int keyNumber = 1);
  int update(int keyNumber = 1);
  int erase();
  int getEqual(int keyNumber, std::string& key);
  int getGreater(int keyNumber, std::string& key);
  int getGreaterOrEqual(int keyNumber, std::string& key);
  int getLess(int keyNumber, std::string& key);
  int getLessOrEqual(int keyNumber, std::string& key);
  int getNext(int keyNumber, std::string& key);
  int getPrevious(int keyNumber, std::string& key);
  /// The first ("low") / last ("high") record in the order of the key.
  int getFirst(int keyNumber, std::string& key);
  int getLast(int keyNumber, std::string& key);
  /// The file's description and record count into the record buffer.
  int stat();
  /// A transaction over every open file: its writes are kept or dropped together.
  int beginTransaction();
  int endTransaction();
  int abortTransaction();
  /// Every file of the record manager closed.
  int reset();

  /// One operation by its code (bt::op) on the current slot: what the named operations and the
  /// call by name carry out.
  int run(int opCode, int keyNumber, std::string& key, bool accelerated = false);

  /// The call by operation name (operationCode); an unknown name returns 999 and does nothing.
  /// `code` receives the operation code (-1 for an unknown name).
  int call(std::string_view operation, int keyNumber, std::string& key, int* code = nullptr);
  /// The same without a key of the caller's.
  int call(std::string_view operation, int keyNumber = 1, int* code = nullptr);

  /// "close" on every open slot 1..10; returns the status of each close (0 for slots not open).
  std::vector<int> closeAll();

  /// The code of the last operation asked for (-1 after an unknown name): what the fatal
  /// status display names.
  int lastOperation() const { return lastOperation_; }

  bt::RecordManager& manager() { return manager_; }

 private:
  int openSlot(BtrieveSlot& s, bool accelerated);
  int createSlotFile(BtrieveSlot& s);

  bt::RecordManager& manager_;
  BtrieveSlot slots_[kSlots];
  int current_ = 1;
  int lastOperation_ = -1;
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

}  // namespace kv
