/*
 * Dispatches each operation code to an open file and keeps the link between a caller's position
 * block and that file. `call` checks the block's size, serves open, create, reset and the
 * transaction operations without a file lookup, and for the rest finds the file through the handle
 * in the block's first eight bytes. One transaction flag spans the open files: beginning starts a
 * transaction on each of them, a file opened meanwhile joins, and closing is refused until it
 * ends.
 */
#include "common/record_manager.h"

#include <algorithm>
#include <iterator>

#include "common/paths.h"

namespace kv {
namespace bt {

namespace {

// The mark of a position block the record manager filled in, before the open file's handle.
constexpr char kBlockTag[4] = {'K', 'V', 'B', 'T'};

/// A file name as it stands in a key buffer: trailing blanks and NULs are padding.
std::string nameOf(const std::string& key) {
  // The cut at the first NUL comes before the blanks are trimmed, so "ORDERS", two blanks, a NUL
  // and leftover bytes give "ORDERS". With no NUL, `end` is npos and the whole buffer is taken.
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
  // Low byte first into bytes 4 to 7: handle 258 is stored as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i)
    block[static_cast<size_t>(4 + i)] = static_cast<char>(handle >> (8 * i));
}

uint32_t readHandle(const std::string& block) {
  // 0 stands for "no file": `open` never issues it, so looking it up in `files_` finds nothing.
  if (!std::equal(std::begin(kBlockTag), std::end(kBlockTag), block.begin())) return 0;
  uint32_t h = 0;
  for (int i = 0; i < 4; ++i) {
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // set all the higher bits of the handle.
    h |= static_cast<uint32_t>(static_cast<unsigned char>(block[static_cast<size_t>(4 + i)]))
         << (8 * i);
  }
  return h;
}

void clearHandle(std::string& block) {
  // Blanking the mark along with the handle makes the block read as 0 from now on.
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
    // Happens before the new open is tried, so if that fails the block is left with no file at
    // all.
    files_.erase(old);
    clearHandle(positionBlock);
  }
  std::unique_ptr<File> file;
  int result = File::open(resolvedPath(name), mode == -2, &file, busyWaitMs_);
  if (result != status::kOk) return result;
  // A file opened inside a transaction must join it, or its writes would commit one by one. If it
  // cannot, `file` closes it on return and the block gets no handle.
  if (inTransaction_) {
    result = file->begin();
    if (result != status::kOk) return result;
  }
  uint32_t handle = nextHandle_++;
  // Skips 0 when the 32-bit counter wraps, since `readHandle` returns 0 for an unmarked block.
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
        // All or nothing: the files that had already begun are rolled back, and `inTransaction_`
        // is still false.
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
  // Cleared first, so the manager is out of the transaction even when a file below fails to
  // commit.
  inTransaction_ = false;
  int result = status::kOk;
  for (auto& [handle, file] : files_) {
    if (!file->inTransaction()) continue;
    int r = opCode == op::kEndTransaction ? file->commit() : file->rollback();
    // Keeps the first failure as the status, while the loop still ends the transaction on the
    // remaining files.
    if (result == status::kOk) result = r;
  }
  return result;
}

// Blocks that still carry a handle are not touched. `nextHandle_` keeps counting, so their old
// numbers do not match the files opened next and they get kFileNotOpen.
void RecordManager::reset() {
  files_.clear();  // closing a connection rolls back what it had not committed
  inTransaction_ = false;
}

int RecordManager::create(const std::string& data, int dataLength, const std::string& key,
                          int keyNumber) {
  // The sign is tested before the cast, which would turn a negative length into a huge one.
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
  // Only a kOk result proves `keyNumber` valid, because the file checks it; indexing `keys`
  // earlier could run out of range.
  if (result == status::kOk) {
    // The key buffer comes back holding the written record's value of the key used.
    const KeySpec& k = file.fileSpec().keys[static_cast<size_t>(keyNumber)];
    // Positions count from 1: position 5 with length 4 takes bytes 4 to 7, in record order even
    // for a binary key.
    key = std::string(
        record.substr(static_cast<size_t>(k.position - 1), static_cast<size_t>(k.length)));
  }
  return result;
}

int RecordManager::get(File& file, int opCode, std::string& data, int& dataLength, std::string& key,
                       int keyNumber) {
  const int recordLength = file.fileSpec().recordLength;
  // Refused before the file is asked, so a buffer that is too short does not move the position.
  if (dataLength < recordLength) return status::kDataBufferLength;
  std::string record, keyOut;
  // Reads into locals, so a failed get leaves the caller's data, length and key as they were.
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
  // The description takes 8 bytes plus 6 per key and the count 4, so a file with two keys needs a
  // buffer of 24.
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
    // Tested before the file lookup, so an operation outside the range gets this status even when
    // the block has no open file.
    return status::kInvalidOperation;
  }
  File* file = fileOf(positionBlock);
  if (file == nullptr) return status::kFileNotOpen;
  switch (opCode) {
    case op::kClose:
      // Takes the block instead of `file`, because it destroys the file and blanks the handle.
      return close(positionBlock);
    case op::kInsert:
    case op::kUpdate:
      return write(*file, opCode, data, dataLength, key, keyNumber);
    case op::kDelete:
      // Acts on the current record, so no buffer or key number is used; a following next or
      // previous still starts from the deleted record's place.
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
}  // namespace kv
