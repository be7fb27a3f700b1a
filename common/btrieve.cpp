/*
 * Turns operation names and typed methods into numbered record manager calls on one of ten file
 * slots. Named calls go through operationCode first, while the typed methods pass a fixed code;
 * both end in run, which works on the current slot. There the slot's record buffer and a key
 * buffer are sized, handed to the manager with the slot's position block, and the outcome is
 * copied back to the caller's key and the slot's open flag. A slot needs its file name, record
 * length and keys filled in before it is opened, because a missing file is created from them.
 */
#include "common/btrieve.h"

#include <algorithm>

#include "common/run_error.h"

namespace kv {

// Matches by case-sensitive substring, so the order of the tests decides when a name contains
// several parts. Names with "get" are settled in the first block and never reach the later tests.
int operationCode(std::string_view name, bool* accelerated) {
  auto has = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
  if (accelerated != nullptr) *accelerated = false;
  if (has("get")) {
    if (has("next")) return bt::op::kGetNext;
    if (has("prev")) return bt::op::kGetPrevious;
    // The equal sign is tested before the bare comparisons: "get >=" must give 9, and testing ">"
    // first would give 8.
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
  // Called only for its range check: a bad number throws here, before current_ changes.
  slot(n);
  current_ = n;
}

// Calls the manager directly instead of going through run, so the current slot and lastOperation_
// stay as they were. A slot whose close fails keeps its open flag, and a later closeAll tries it
// again.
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
  // Recorded before the unknown-name return, so lastOperation also reports -1 for a name that
  // never reached the manager.
  lastOperation_ = opCode;
  if (opCode < 0) return bt::status::kUnknownOperationName;
  return run(opCode, keyNumber, key, accelerated);
}

int Btrieve::createSlotFile(BtrieveSlot& s) {
  bt::FileSpec fileSpec;
  fileSpec.recordLength = s.recordLength;
  fileSpec.pageSize = 1024;
  fileSpec.fileFlags = 0;
  // Any duplicates letter but 'D' gives a unique key and any type but 'N' a text key; {8, 30, ' ',
  // 'D'} becomes modifiable with duplicates.
  for (const BtrieveKey& k : s.keys) {
    fileSpec.keys.push_back(bt::KeySpec{k.position, k.length,
                                        bt::kKeyModifiable |
                                            (k.duplicates == 'D' ? bt::kKeyDuplicates : 0) |
                                            (k.type == 'N' ? bt::kKeyBinary : 0)});
  }
  std::string specBytes = bt::encodeFileSpec(fileSpec);
  int specLength = static_cast<int>(specBytes.size());
  std::string name = s.fileName;
  return manager_.call(bt::op::kCreate, s.positionBlock, specBytes, specLength, name, 0);
}

// The file name travels in the key buffer, and the key number carries the mode: -1 for
// accelerated, 0 for normal.
int Btrieve::openSlot(BtrieveSlot& s, bool accelerated) {
  int length = s.recordLength;
  std::string name = s.fileName;
  int result =
      manager_.call(bt::op::kOpen, s.positionBlock, s.record, length, name, accelerated ? -1 : 0);
  if (result == bt::status::kFileNotFound) {
    // A missing file is made from the slot's declaration, then opened again.
    result = createSlotFile(s);
    if (result == bt::status::kOk) {
      // The first open was handed this buffer, so it is filled again from the slot.
      name = s.fileName;
      result = manager_.call(bt::op::kOpen, s.positionBlock, s.record, length, name,
                             accelerated ? -1 : 0);
    }
  }
  // A failure of the create or of the last open tried leaves the slot marked not open, and
  // closeAll then passes over it.
  s.open = result == bt::status::kOk;
  return result;
}

int Btrieve::run(int opCode, int keyNumber, std::string& key, bool accelerated) {
  lastOperation_ = opCode;
  BtrieveSlot& s = currentSlot();
  // Callers may assign a record of any length; it is padded with blanks or cut to recordLength,
  // and a negative length counts as zero.
  s.record.resize(static_cast<size_t>(std::max(s.recordLength, 0)), ' ');
  if (opCode == bt::op::kOpen) return openSlot(s, accelerated);

  int length = s.recordLength;
  // Callers count keys from 1, the manager from 0. A number outside the declared keys gives an
  // empty key buffer.
  const int kn = keyNumber - 1;
  const size_t keyLength =
      (kn >= 0 && static_cast<size_t>(kn) < s.keys.size())
          ? static_cast<size_t>(std::max(s.keys[static_cast<size_t>(kn)].length, 0))
          : 0;
  // Relies on codes 8 to 11 being the four comparisons. Next, previous, first and last start from
  // a blank buffer and ignore what the caller's key holds.
  const bool keyed = opCode == bt::op::kGetEqual ||
                     (opCode >= bt::op::kGetGreater && opCode <= bt::op::kGetLessOrEqual);
  std::string keyBuffer = keyed ? key : std::string();
  // With a key length of 7, "V12" is sent as "V12" and four blanks.
  keyBuffer.resize(keyLength, ' ');

  int result = manager_.call(opCode, s.positionBlock, s.record, length, keyBuffer, kn);
  const bool isGet = opCode >= bt::op::kGetEqual && opCode <= bt::op::kGetLast;
  // A get that fails leaves the caller's key untouched.
  if (isGet && result == bt::status::kOk) key = keyBuffer;
  if (opCode == bt::op::kClose && result == bt::status::kOk) s.open = false;
  // Reset reaches beyond the current slot, so all ten flags are cleared.
  if (opCode == bt::op::kReset) {
    for (BtrieveSlot& other : slots_) other.open = false;
  }
  s.record.resize(static_cast<size_t>(std::max(s.recordLength, 0)), ' ');
  return result;
}

namespace {
// The key buffer of an operation that reads none of the caller's.
int withoutKey(Btrieve& b, int opCode, int keyNumber) {
  std::string key;
  return b.run(opCode, keyNumber, key);
}
}  // namespace

// The key number 1 has no effect here, since run hands opens to openSlot without it.
int Btrieve::open(bool accelerated) {
  std::string key;
  return run(bt::op::kOpen, 1, key, accelerated);
}
int Btrieve::close() {
  return withoutKey(*this, bt::op::kClose, 1);
}
int Btrieve::add(int keyNumber) {
  return withoutKey(*this, bt::op::kInsert, keyNumber);
}
int Btrieve::update(int keyNumber) {
  return withoutKey(*this, bt::op::kUpdate, keyNumber);
}
int Btrieve::erase() {
  return withoutKey(*this, bt::op::kDelete, 1);
}
int Btrieve::getEqual(int keyNumber, std::string& key) {
  return run(bt::op::kGetEqual, keyNumber, key);
}
int Btrieve::getGreater(int keyNumber, std::string& key) {
  return run(bt::op::kGetGreater, keyNumber, key);
}
int Btrieve::getGreaterOrEqual(int keyNumber, std::string& key) {
  return run(bt::op::kGetGreaterOrEqual, keyNumber, key);
}
int Btrieve::getLess(int keyNumber, std::string& key) {
  return run(bt::op::kGetLess, keyNumber, key);
}
int Btrieve::getLessOrEqual(int keyNumber, std::string& key) {
  return run(bt::op::kGetLessOrEqual, keyNumber, key);
}
int Btrieve::getNext(int keyNumber, std::string& key) {
  return run(bt::op::kGetNext, keyNumber, key);
}
int Btrieve::getPrevious(int keyNumber, std::string& key) {
  return run(bt::op::kGetPrevious, keyNumber, key);
}
int Btrieve::getFirst(int keyNumber, std::string& key) {
  return run(bt::op::kGetFirst, keyNumber, key);
}
int Btrieve::getLast(int keyNumber, std::string& key) {
  return run(bt::op::kGetLast, keyNumber, key);
}
// The result replaces whatever record the current slot's buffer held.
int Btrieve::stat() {
  return withoutKey(*this, bt::op::kStat, 1);
}
int Btrieve::beginTransaction() {
  return withoutKey(*this, bt::op::kBeginTransaction, 1);
}
int Btrieve::endTransaction() {
  return withoutKey(*this, bt::op::kEndTransaction, 1);
}
int Btrieve::abortTransaction() {
  return withoutKey(*this, bt::op::kAbortTransaction, 1);
}
int Btrieve::reset() {
  return withoutKey(*this, bt::op::kReset, 1);
}

void BtrieveCall(Btrieve& bt, int& status, int& opCode, std::string_view name, int keyNumber,
                 std::string& key) {
  status = bt.call(name, keyNumber, key, &opCode);
}

}  // namespace kv
