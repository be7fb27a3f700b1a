#include "common/btrieve.h"
#include "common/btrieve_errors.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "common/temp_dir_test_util.h"
#include "gtest/gtest.h"

namespace kv {
namespace {

using testing::TempDir;
namespace st = bt::status;
namespace op = bt::op;

// The test file: record of 12 bytes.
//   0..3  name   key 0, unique, text
//   4..5  group  key 1, duplicates, text
//   6..7  number key 2, unique, binary (2-byte little-endian)
//   8..11 tag    not a key
constexpr int kLen = 12;

bt::FileSpec testSpec() {
  bt::FileSpec fileSpec;
  fileSpec.recordLength = kLen;
  fileSpec.keys = {{1, 4, bt::kKeyModifiable},
                   {5, 2, bt::kKeyModifiable | bt::kKeyDuplicates},
                   {7, 2, bt::kKeyModifiable | bt::kKeyBinary}};
  return fileSpec;
}

std::string rec(const std::string& name, const std::string& group, int number,
                const std::string& tag) {
  std::string r = (name + "    ").substr(0, 4) + (group + "  ").substr(0, 2);
  r += static_cast<char>(number & 0xFF);
  r += static_cast<char>((number >> 8) & 0xFF);
  r += (tag + "    ").substr(0, 4);
  return r;
}
std::string tagOf(const std::string& record) {
  return record.substr(8, 4);
}
std::string num(int n) {
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
}

/// One position block on a record manager, with the calls written out.
struct Handle {
  explicit Handle(bt::RecordManager& manager) : rm(manager) {}

  bt::RecordManager& rm;
  std::string pos = std::string(bt::kPositionBlockSize, ' ');
  std::string data;  // record of the last successful get
  std::string key;   // key buffer after the last call

  int call(int code, std::string buffer, std::string keyBuffer, int keyNumber) {
    int length = static_cast<int>(buffer.size());
    int status = rm.call(code, pos, buffer, length, keyBuffer, keyNumber);
    key = keyBuffer;
    if (status == st::kOk && code >= op::kGetEqual && code <= op::kGetLast) data = buffer;
    if (status == st::kOk && code == op::kStat) data = buffer.substr(0, size_t(length));
    return status;
  }
  int create(const std::string& path, const bt::FileSpec& fileSpec, int mode = 0) {
    return call(op::kCreate, bt::encodeFileSpec(fileSpec), path, mode);
  }
  int open(const std::string& path, int mode = 0) { return call(op::kOpen, "", path, mode); }
  int close() { return call(op::kClose, "", "", 0); }
  int add(const std::string& r, int keyNumber = 0) { return call(op::kInsert, r, "", keyNumber); }
  int mod(const std::string& r, int keyNumber = 0) { return call(op::kUpdate, r, "", keyNumber); }
  int del() { return call(op::kDelete, "", "", 0); }
  int get(int code, int keyNumber, const std::string& k = "") {
    return call(code, std::string(4096, ' '), k.empty() ? std::string(8, ' ') : k, keyNumber);
  }
  /// Tags of every record in key order from get first (or last, backwards).
  std::string scan(int keyNumber, bool backwards = false) {
    std::string tags;
    int s = get(backwards ? op::kGetLast : op::kGetFirst, keyNumber);
    while (s == st::kOk) {
      tags += (tags.empty() ? "" : " ") + tagOf(data);
      s = get(backwards ? op::kGetPrevious : op::kGetNext, keyNumber);
    }
    EXPECT_EQ(s, st::kEndOfFile);
    return tags;
  }
};

class BtrieveTest : public ::testing::Test {
 protected:
  /// A test file at `name` holding `records`, opened on the returned handle.
  Handle& made(const std::vector<std::string>& records, const std::string& name = "TEST.DAT") {
    handles_.push_back(std::make_unique<Handle>(rm_));
    Handle& h = *handles_.back();
    EXPECT_EQ(h.create(dir_.file(name), testSpec()), st::kOk);
    EXPECT_EQ(h.open(dir_.file(name)), st::kOk);
    for (const std::string& r : records) EXPECT_EQ(h.add(r), st::kOk) << tagOf(r);
    return h;
  }

  TempDir dir_;
  bt::RecordManager rm_;
  std::vector<std::unique_ptr<Handle>> handles_;
};

// ---- Description and operation names -----------------------------------------------------

TEST(BtrieveSpec, EncodesWordsLittleEndianAndRoundTrips) {
  bt::FileSpec fileSpec;
  fileSpec.recordLength = 640;
  fileSpec.pageSize = 1024;
  fileSpec.keys = {{1, 7, 2}, {8, 30, 3}};
  const std::string bytes = bt::encodeFileSpec(fileSpec);
  EXPECT_EQ(bytes, std::string("\x80\x02\x00\x04\x02\x00\x00\x00"
                               "\x01\x00\x07\x00\x02\x00"
                               "\x08\x00\x1e\x00\x03\x00",
                               20));
  bt::FileSpec back;
  ASSERT_TRUE(bt::decodeFileSpec(bytes, &back));
  EXPECT_EQ(back, fileSpec);
  EXPECT_FALSE(bt::decodeFileSpec(bytes.substr(0, 19), &back));  // second key cut short
  EXPECT_FALSE(bt::decodeFileSpec("\x01\x00", &back));
}

TEST(BtrieveSpec, RefusesSpecificationsThatCannotHoldTheirKeys) {
  static const struct {
    int recordLength;
    std::vector<bt::KeySpec> keys;
    int status;
  } cases[] = {
      {31, {{1, 8, 2}, {9, 6, 3}}, st::kOk},
      {31, {{26, 6, 2}}, st::kOk},  // a key ending on the last byte
      {31, {{27, 6, 2}}, st::kInvalidKeyPosition},
      {31, {{0, 6, 2}}, st::kInvalidKeyPosition},
      {31, {{1, 0, 2}}, st::kInvalidKeyPosition},
      {31, {}, st::kInvalidKeyCount},
      {31, std::vector<bt::KeySpec>(25, {1, 1, 2}), st::kInvalidKeyCount},
      {0, {{1, 1, 2}}, st::kInvalidRecordLength},
      {65536, {{1, 1, 2}}, st::kInvalidRecordLength},
  };
  for (const auto& c : cases) {
    bt::FileSpec fileSpec;
    fileSpec.recordLength = c.recordLength;
    fileSpec.keys = c.keys;
    EXPECT_EQ(bt::checkFileSpec(fileSpec), c.status)
        << "record length " << c.recordLength << ", " << c.keys.size() << " keys";
  }
}

TEST(BtrieveNames, OperationNamesGiveTheirCodes) {
  static const struct {
    const char* name;
    int code;
    bool accelerated;
  } cases[] = {
      {"open", 0, false},    {"open speed", 0, true}, {"close", 1, false},
      {"add", 2, false},     {"mod", 3, false},       {"del", 4, false},
      {"get =", 5, false},   {"get next", 6, false},  {"get prev", 7, false},
      {"get >", 8, false},   {"get >=", 9, false},    {"get <", 10, false},
      {"get <=", 11, false}, {"get low", 12, false},  {"get high", 13, false},
      {"stat", 15, false},   {"begin", 19, false},    {"end", 20, false},
      {"abort", 21, false},  {"reset", 28, false},    {"get", -1, false},
      {"create", -1, false}, {"insert", -1, false},   {"", -1, false},
  };
  for (const auto& c : cases) {
    bool accelerated = !c.accelerated;
    EXPECT_EQ(operationCode(c.name, &accelerated), c.code) << '"' << c.name << '"';
    EXPECT_EQ(accelerated, c.accelerated) << '"' << c.name << '"';
  }
}

// ---- Key order and statuses ----------------------------------------------------------------

TEST_F(BtrieveTest, GetsFindRecordsInKeyOrder) {
  Handle& h =
      made({rec("MMMM", "B", 300, "t300"), rec("AAAA", "A", 2, "t2"), rec("ZZZZ", "B", 256, "t256"),
            rec("abcd", "A", 1, "t1"), rec("\x82xyz", "C", 65535, "tmax")});
  static const struct {
    int code;
    int keyNumber;
    std::string key;
    int status;
    const char* tag;  // of the record found
  } cases[] = {
      {op::kGetEqual, 0, "MMMM", st::kOk, "t300"},
      {op::kGetEqual, 0, "MMMN", st::kKeyNotFound, ""},
      {op::kGetEqual, 0, "mmmm", st::kKeyNotFound, ""},  // text keys are case-exact bytes
      {op::kGetGreaterOrEqual, 0, "MMMM", st::kOk, "t300"},
      {op::kGetGreaterOrEqual, 0, "MMMA", st::kOk, "t300"},
      {op::kGetGreaterOrEqual, 0, "0000", st::kOk, "t2"},
      {op::kGetGreaterOrEqual, 0, "ZZZZ", st::kOk, "t256"},
      {op::kGetGreaterOrEqual, 0, "[", st::kKeyBufferTooShort, ""},
      {op::kGetGreaterOrEqual, 0, "[   ", st::kOk, "t1"},    // lower case after '['
      {op::kGetGreaterOrEqual, 0, "zzzz", st::kOk, "tmax"},  // 0x82 after 'z'
      {op::kGetGreaterOrEqual, 0, "\xff   ", st::kEndOfFile, ""},
      {op::kGetGreater, 0, "MMMM", st::kOk, "t256"},
      {op::kGetGreater, 0, "\x82xyz", st::kEndOfFile, ""},
      {op::kGetLess, 0, "MMMM", st::kOk, "t2"},
      {op::kGetLess, 0, "AAAA", st::kEndOfFile, ""},
      {op::kGetLessOrEqual, 0, "MMMM", st::kOk, "t300"},
      {op::kGetLessOrEqual, 0, "MMMZ", st::kOk, "t300"},
      {op::kGetLessOrEqual, 0, "A   ", st::kEndOfFile, ""},
      {op::kGetFirst, 0, "", st::kOk, "t2"},
      {op::kGetLast, 0, "", st::kOk, "tmax"},
      // The binary key compares as a number: 1 < 2 < 256 < 300 < 65535.
      {op::kGetEqual, 2, num(256), st::kOk, "t256"},
      {op::kGetGreaterOrEqual, 2, num(3), st::kOk, "t256"},
      {op::kGetGreater, 2, num(256), st::kOk, "t300"},
      {op::kGetLess, 2, num(256), st::kOk, "t2"},
      {op::kGetFirst, 2, "", st::kOk, "t1"},
      {op::kGetLast, 2, "", st::kOk, "tmax"},
      {op::kGetEqual, 3, "MMMM", st::kInvalidKeyNumber, ""},
      {op::kGetEqual, -1, "MMMM", st::kInvalidKeyNumber, ""},
  };
  for (const auto& c : cases) {
    h.data.clear();
    EXPECT_EQ(h.get(c.code, c.keyNumber, c.key), c.status)
        << "operation " << c.code << " key " << c.keyNumber << " \"" << c.key << '"';
    if (c.status == st::kOk) {
      EXPECT_EQ(tagOf(h.data), (std::string(c.tag) + "    ").substr(0, 4))
          << "operation " << c.code << " key " << c.keyNumber << " \"" << c.key << '"';
      EXPECT_EQ(h.data.size(), size_t(kLen));
    }
  }
}

TEST_F(BtrieveTest, NextAndPreviousWalkTheKeyPath) {
  Handle& h = made({rec("MMMM", "B", 300, "t300"), rec("AAAA", "A", 2, "t2"),
                    rec("ZZZZ", "B", 256, "t256"), rec("abcd", "A", 1, "t1")});
  EXPECT_EQ(h.scan(0), "t2   t300 t256 t1  ");
  EXPECT_EQ(h.scan(0, true), "t1   t256 t300 t2  ");
  EXPECT_EQ(h.scan(2), "t1   t2   t256 t300");

  // The key buffer returns the found record's key; next continues from the record found.
  ASSERT_EQ(h.get(op::kGetGreaterOrEqual, 0, "B   "), st::kOk);
  EXPECT_EQ(h.key, "MMMM");
  ASSERT_EQ(h.get(op::kGetNext, 0), st::kOk);
  EXPECT_EQ(h.key, "ZZZZ");
  EXPECT_EQ(h.get(op::kGetNext, 2), st::kDifferentKeyNumber);
  ASSERT_EQ(h.get(op::kGetNext, 0), st::kOk);
  EXPECT_EQ(h.key, "abcd");
  EXPECT_EQ(h.get(op::kGetNext, 0), st::kEndOfFile);
  EXPECT_EQ(h.key, std::string(8, ' '));  // a failed get leaves the key buffer alone
  // ... and the position: previous from the last record found.
  ASSERT_EQ(h.get(op::kGetPrevious, 0), st::kOk);
  EXPECT_EQ(h.key, "ZZZZ");
}

TEST_F(BtrieveTest, StepsBeforeAnyGetHaveNoPosition) {
  Handle& h = made({});
  EXPECT_EQ(h.get(op::kGetNext, 0), st::kInvalidPositioning);
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kEndOfFile);  // empty file
  EXPECT_EQ(h.get(op::kGetEqual, 0, "AAAA"), st::kKeyNotFound);
  EXPECT_EQ(h.mod(rec("AAAA", "A", 1, "x")), st::kInvalidPositioning);
  EXPECT_EQ(h.del(), st::kInvalidPositioning);
}

TEST_F(BtrieveTest, DuplicatesComeBackInInsertionOrder) {
  Handle& h = made({rec("N1", "BB", 1, "b1"), rec("N2", "AA", 2, "a1"), rec("N3", "BB", 3, "b2"),
                    rec("N4", "AA", 4, "a2"), rec("N5", "AA", 5, "a3"), rec("N6", "CC", 6, "c1")});
  EXPECT_EQ(h.scan(1), "a1   a2   a3   b1   b2   c1  ");
  EXPECT_EQ(h.scan(1, true), "c1   b2   b1   a3   a2   a1  ");

  ASSERT_EQ(h.get(op::kGetEqual, 1, "BB"), st::kOk);
  EXPECT_EQ(tagOf(h.data), "b1  ");
  ASSERT_EQ(h.get(op::kGetNext, 1), st::kOk);
  EXPECT_EQ(tagOf(h.data), "b2  ");
  ASSERT_EQ(h.get(op::kGetGreater, 1, "AA"), st::kOk);
  EXPECT_EQ(tagOf(h.data), "b1  ");
  ASSERT_EQ(h.get(op::kGetLess, 1, "BB"), st::kOk);
  EXPECT_EQ(tagOf(h.data), "a3  ");  // the last of the lower duplicates
  ASSERT_EQ(h.get(op::kGetLessOrEqual, 1, "BB"), st::kOk);
  EXPECT_EQ(tagOf(h.data), "b1  ");  // the first of the equal ones
  ASSERT_EQ(h.get(op::kGetLast, 1), st::kOk);
  EXPECT_EQ(tagOf(h.data), "c1  ");

  // A record that moves into a group of duplicates joins it at the end; a change of a field
  // outside the key keeps its place.
  ASSERT_EQ(h.get(op::kGetEqual, 0, "N1  "), st::kOk);
  ASSERT_EQ(h.mod(rec("N1", "AA", 1, "b1a")), st::kOk);
  ASSERT_EQ(h.get(op::kGetEqual, 0, "N2  "), st::kOk);
  ASSERT_EQ(h.mod(rec("N2", "AA", 2, "a1x")), st::kOk);
  EXPECT_EQ(h.scan(1), "a1x  a2   a3   b1a  b2   c1  ");
  // A record added later goes after all of them.
  ASSERT_EQ(h.add(rec("N7", "AA", 7, "a4")), st::kOk);
  EXPECT_EQ(h.scan(1), "a1x  a2   a3   b1a  a4   b2   c1  ");
}

TEST_F(BtrieveTest, DuplicateUniqueKeyIsRefusedWithStatus5AndChangesNothing) {
  Handle& h = made({rec("AAAA", "A", 1, "one"), rec("BBBB", "A", 2, "two")});
  EXPECT_EQ(h.add(rec("AAAA", "B", 9, "new")), st::kDuplicateKey);  // key 0 taken
  EXPECT_EQ(h.add(rec("CCCC", "B", 2, "new")), st::kDuplicateKey);  // binary key 2 taken
  EXPECT_EQ(h.add(rec("CCCC", "A", 3, "ok")), st::kOk);             // key 1 allows duplicates
  EXPECT_EQ(h.scan(0), "one  two  ok  ");

  // An update onto a taken key leaves the record as it was.
  ASSERT_EQ(h.get(op::kGetEqual, 0, "BBBB"), st::kOk);
  EXPECT_EQ(h.mod(rec("AAAA", "A", 2, "chg")), st::kDuplicateKey);
  ASSERT_EQ(h.get(op::kGetEqual, 0, "BBBB"), st::kOk);
  EXPECT_EQ(h.data, rec("BBBB", "A", 2, "two"));
  EXPECT_EQ(h.scan(0), "one  two  ok  ");
}

TEST_F(BtrieveTest, UpdateAndDeleteWorkOnTheCurrentRecord) {
  Handle& h =
      made({rec("AAAA", "A", 1, "one"), rec("BBBB", "A", 2, "two"), rec("CCCC", "A", 3, "thr")});
  ASSERT_EQ(h.get(op::kGetEqual, 0, "BBBB"), st::kOk);
  ASSERT_EQ(h.mod(rec("BBBB", "A", 2, "TWO")), st::kOk);
  EXPECT_EQ(h.key, "BBBB");
  ASSERT_EQ(h.get(op::kGetEqual, 0, "BBBB"), st::kOk);
  EXPECT_EQ(h.data, rec("BBBB", "A", 2, "TWO"));

  // A key change moves the record; the position follows it.
  ASSERT_EQ(h.mod(rec("DDDD", "A", 2, "TWO")), st::kOk);
  EXPECT_EQ(h.get(op::kGetNext, 0), st::kEndOfFile);
  EXPECT_EQ(h.scan(0), "one  thr  TWO ");

  // Delete: the record is gone, next continues after its place, a second delete has nothing.
  ASSERT_EQ(h.get(op::kGetEqual, 0, "CCCC"), st::kOk);
  ASSERT_EQ(h.del(), st::kOk);
  EXPECT_EQ(h.del(), st::kInvalidPositioning);
  EXPECT_EQ(h.mod(rec("CCCC", "A", 3, "x")), st::kInvalidPositioning);
  ASSERT_EQ(h.get(op::kGetNext, 0), st::kOk);
  EXPECT_EQ(tagOf(h.data), "TWO ");
  ASSERT_EQ(h.get(op::kGetPrevious, 0), st::kOk);
  EXPECT_EQ(tagOf(h.data), "one ");
  EXPECT_EQ(h.get(op::kGetEqual, 0, "CCCC"), st::kKeyNotFound);
}

TEST_F(BtrieveTest, KeysNotDeclaredModifiableRefuseAChange) {
  bt::FileSpec fileSpec;
  fileSpec.recordLength = kLen;
  fileSpec.keys = {{1, 4, 0}};
  Handle h{rm_};
  ASSERT_EQ(h.create(dir_.file("FIXED"), fileSpec), st::kOk);
  ASSERT_EQ(h.open(dir_.file("FIXED")), st::kOk);
  ASSERT_EQ(h.add(rec("AAAA", "A", 1, "one")), st::kOk);
  EXPECT_EQ(h.mod(rec("AAAB", "A", 1, "one")), st::kKeyNotModifiable);
  EXPECT_EQ(h.mod(rec("AAAA", "B", 1, "ONE")), st::kOk);
}

TEST_F(BtrieveTest, BuffersAndBlocksOfTheWrongSizeAreRefused) {
  Handle& h = made({rec("AAAA", "A", 1, "one")});
  EXPECT_EQ(h.add(rec("BBBB", "A", 2, "two") + "x"), st::kDataBufferLength);
  EXPECT_EQ(h.add(rec("BBBB", "A", 2, "two").substr(0, 11)), st::kDataBufferLength);
  EXPECT_EQ(h.call(op::kGetFirst, std::string(11, ' '), "    ", 0), st::kDataBufferLength);
  EXPECT_EQ(h.add(rec("BBBB", "A", 2, "two"), 3), st::kInvalidKeyNumber);
  EXPECT_EQ(h.call(op::kGetFirst, std::string(kLen, ' '), "", 7), st::kInvalidKeyNumber);
  EXPECT_EQ(h.call(99, "", "", 0), st::kInvalidOperation);
  EXPECT_EQ(h.call(16, "", "", 0), st::kInvalidOperation);

  std::string shortBlock(127, ' '), data(kLen, ' '), key = "AAAA";
  int length = kLen;
  EXPECT_EQ(rm_.call(op::kGetEqual, shortBlock, data, length, key, 0), st::kPositionBlockLength);

  Handle unopened{rm_};
  EXPECT_EQ(unopened.get(op::kGetFirst, 0), st::kFileNotOpen);
  EXPECT_EQ(unopened.add(rec("BBBB", "A", 2, "two")), st::kFileNotOpen);
  EXPECT_EQ(unopened.close(), st::kFileNotOpen);
  EXPECT_EQ(h.close(), st::kOk);
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kFileNotOpen);  // the block is free after a close
  EXPECT_EQ(h.close(), st::kFileNotOpen);
}

// ---- Files: open, create, reopen -----------------------------------------------------------

TEST_F(BtrieveTest, OpenOfAMissingFileIs12UntilItIsCreated) {
  Handle h{rm_};
  const std::string path = dir_.file("apd110.001");
  EXPECT_EQ(h.open(path), st::kFileNotFound);
  EXPECT_FALSE(dir_.has("apd110.001"));
  EXPECT_EQ(h.open(dir_.file("nodir/apd110.001")), st::kFileNotFound);
  EXPECT_EQ(h.open(""), st::kInvalidFileName);
  ASSERT_EQ(h.create(path, testSpec()), st::kOk);
  EXPECT_EQ(dir_.listing(), "apd110.001");   // no temporary or journal left beside it
  ASSERT_EQ(h.open(path + "   "), st::kOk);  // trailing blanks of the name buffer are padding
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kEndOfFile);

  // Create without overwrite refuses an existing file; with overwrite it starts it empty.
  ASSERT_EQ(h.add(rec("AAAA", "A", 1, "one")), st::kOk);
  ASSERT_EQ(h.close(), st::kOk);
  EXPECT_EQ(h.create(path, testSpec(), -1), st::kFileExists);
  ASSERT_EQ(h.open(path), st::kOk);
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kOk);
  ASSERT_EQ(h.close(), st::kOk);
  ASSERT_EQ(h.create(path, testSpec(), 0), st::kOk);
  ASSERT_EQ(h.open(path), st::kOk);
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kEndOfFile);

  bt::FileSpec bad = testSpec();
  bad.keys[0].position = 12;
  EXPECT_EQ(h.create(dir_.file("BAD"), bad), st::kInvalidKeyPosition);
  EXPECT_FALSE(dir_.has("BAD"));
}

TEST_F(BtrieveTest, FilesAreFoundWhateverTheCaseOfTheirName) {
  Handle& h = made({rec("AAAA", "A", 1, "one")}, "APD100.001");
  ASSERT_EQ(h.close(), st::kOk);
  ASSERT_EQ(h.open(dir_.file("apd100.001")), st::kOk);
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kOk);
  ASSERT_EQ(h.close(), st::kOk);
  // Create of an existing file in another spelling replaces that file, it makes no second one.
  ASSERT_EQ(h.create(dir_.file("Apd100.001"), testSpec()), st::kOk);
  EXPECT_EQ(dir_.listing(), "APD100.001");
}

TEST_F(BtrieveTest, OpenRefusesFilesThatAreNotRecordFiles) {
  dir_.put("EMPTY", "");
  dir_.put("TEXT", "this is a vendor list, not a record file\n");
  Handle h{rm_};
  EXPECT_EQ(h.open(dir_.file("EMPTY")), st::kNotARecordFile);
  EXPECT_EQ(h.open(dir_.file("TEXT")), st::kNotARecordFile);
  EXPECT_EQ(h.open(dir_.path()), st::kFileNotFound);  // a directory
  EXPECT_EQ(rm_.openFiles(), 0);
}

// A healthy file that another program holds locked (here a writer in the middle of its
// transaction) is a file in use once the short wait is over, never "not a record file"; the
// same open succeeds once the lock is gone.
TEST_F(BtrieveTest, OpenOfALockedFileIsFileInUse) {
  rm_.setBusyWait(50);  // the test's own short wait instead of the programs' five seconds
  Handle& h = made({rec("A", "X", 1, "T1")});
  ASSERT_EQ(h.close(), st::kOk);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dir_.file("TEST.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Handle other{rm_};
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(other.open(dir_.file("TEST.DAT")), st::kFileInUse);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(rm_.openFiles(), 0);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(other.open(dir_.file("TEST.DAT")), st::kOk);
  EXPECT_EQ(other.get(op::kGetFirst, 0), st::kOk);
}

// A damaged file whose row holds a key column that is not the key of its own bytes (here
// written straight into the database) must not hand that record out as one of the other key:
// the get on that key says the file cannot be read (status 2). Sound rows, and the same row
// by a key whose column is sound, are still found.
TEST_F(BtrieveTest, ARowWhoseKeyIsNotItsRecordsIsRefusedAsUnreadable) {
  Handle& h = made({rec("AAAA", "X", 1, "T1"), rec("MMMM", "X", 2, "T2")});
  ASSERT_EQ(h.close(), st::kOk);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dir_.file("TEST.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET k0 = CAST('QQQQ' AS BLOB) WHERE k0 = "
                             "CAST('MMMM' AS BLOB)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(h.open(dir_.file("TEST.DAT")), st::kOk);
  EXPECT_EQ(h.get(op::kGetEqual, 0, "QQQQ"), st::kIoError);  // was the record of MMMM
  EXPECT_EQ(h.get(op::kGetEqual, 0, "MMMM"), st::kKeyNotFound);
  EXPECT_EQ(h.get(op::kGetLast, 0), st::kIoError);
  ASSERT_EQ(h.get(op::kGetEqual, 0, "AAAA"), st::kOk);
  EXPECT_EQ(tagOf(h.data), "T1  ");
  EXPECT_EQ(h.get(op::kGetNext, 0), st::kIoError);
  // By a key whose column is sound the row is whole.
  ASSERT_EQ(h.get(op::kGetEqual, 2, num(2)), st::kOk);
  EXPECT_EQ(tagOf(h.data), "T2  ");
}

TEST_F(BtrieveTest, ReopenAfterCloseFindsTheRecords) {
  const std::vector<std::string> records = {
      rec("MMMM", "B", 300, "t300"), rec("AAAA", "A", 2, "t2"), rec("ZZZZ", "B", 256, "t256")};
  {
    bt::RecordManager other;  // another program run
    Handle h{other};
    ASSERT_EQ(h.create(dir_.file("KEEP"), testSpec()), st::kOk);
    ASSERT_EQ(h.open(dir_.file("KEEP")), st::kOk);
    for (const auto& r : records) ASSERT_EQ(h.add(r), st::kOk);
    ASSERT_EQ(h.close(), st::kOk);
  }
  Handle h{rm_};
  ASSERT_EQ(h.open(dir_.file("KEEP")), st::kOk);
  EXPECT_EQ(h.scan(0), "t2   t300 t256");
  ASSERT_EQ(h.get(op::kGetEqual, 0, "ZZZZ"), st::kOk);
  EXPECT_EQ(h.data, records[2]);  // the bytes as written

  // The key description travels with the file: stat gives it back with the record count.
  ASSERT_EQ(h.call(op::kStat, std::string(64, ' '), "", 0), st::kOk);
  bt::FileSpec fileSpec;
  ASSERT_TRUE(bt::decodeFileSpec(h.data, &fileSpec));
  EXPECT_EQ(fileSpec, testSpec());
  EXPECT_EQ(h.data.substr(h.data.size() - 4), std::string("\x03\x00\x00\x00", 4));
}

TEST_F(BtrieveTest, TwoOpensOfOneFileKeepTheirOwnPositionsAndSeeEachOthersWrites) {
  Handle& a = made({rec("AAAA", "A", 1, "one"), rec("BBBB", "A", 2, "two")}, "SHARED");
  Handle b{rm_};
  ASSERT_EQ(b.open(dir_.file("SHARED")), st::kOk);
  ASSERT_EQ(a.get(op::kGetFirst, 0), st::kOk);
  ASSERT_EQ(b.get(op::kGetLast, 0), st::kOk);
  ASSERT_EQ(a.add(rec("CCCC", "A", 3, "thr")), st::kOk);
  ASSERT_EQ(b.get(op::kGetNext, 0), st::kOk);
  EXPECT_EQ(tagOf(b.data), "thr ");
  EXPECT_EQ(rm_.openFiles(), 2);
}

TEST_F(BtrieveTest, TransactionsCommitOrAbortTheirAddsTogether) {
  Handle& h = made({rec("AAAA", "A", 1, "one")});
  Handle tx{rm_};
  EXPECT_EQ(tx.call(op::kEndTransaction, "", "", 0), st::kNoTransaction);
  ASSERT_EQ(tx.call(op::kBeginTransaction, "", "", 0), st::kOk);
  EXPECT_EQ(tx.call(op::kBeginTransaction, "", "", 0), st::kTransactionActive);
  ASSERT_EQ(h.add(rec("BBBB", "A", 2, "two")), st::kOk);
  EXPECT_EQ(h.add(rec("BBBB", "A", 9, "dup")), st::kDuplicateKey);  // refused, rest stays
  ASSERT_EQ(h.add(rec("CCCC", "A", 3, "thr")), st::kOk);
  EXPECT_EQ(h.close(), st::kTransactionActive);
  ASSERT_EQ(tx.call(op::kAbortTransaction, "", "", 0), st::kOk);
  EXPECT_EQ(h.scan(0), "one ");

  ASSERT_EQ(tx.call(op::kBeginTransaction, "", "", 0), st::kOk);
  ASSERT_EQ(h.add(rec("BBBB", "A", 2, "two")), st::kOk);
  ASSERT_EQ(h.add(rec("CCCC", "A", 3, "thr")), st::kOk);
  ASSERT_EQ(tx.call(op::kEndTransaction, "", "", 0), st::kOk);
  ASSERT_EQ(h.close(), st::kOk);
  ASSERT_EQ(h.open(dir_.file("TEST.DAT")), st::kOk);
  EXPECT_EQ(h.scan(0), "one  two  thr ");
}

/// SQLite's own file layer with every removal of a journal noted while `recording`: whether
/// the folder was to be synced after it. Made the default once and left so for the process
/// (connections opened through it may outlive a test's scope); it only passes calls on.
struct JournalRemovals {
  static JournalRemovals& installed() {
    static JournalRemovals* removals = new JournalRemovals();
    return *removals;
  }
  bool recording = false;
  std::vector<bool> syncs;  // one per journal removed: folder synced after it

 private:
  JournalRemovals() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "kvtest-journal-removals";  // its own data (pAppData) stays the base's
    vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
      JournalRemovals* self = &installed();
      const std::string n = name;
      if (self->recording && n.size() > 8 && n.compare(n.size() - 8, 8, "-journal") == 0)
        self->syncs.push_back(syncDir != 0);
      return self->base_->xDelete(self->base_, name, syncDir);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};

// A commit is the removal of the file's journal: the folder is synced after it each time, a
// single add's commit and a transaction's, so that a power cut just after a commit (invoices
// already marked posted) cannot bring the journal back and undo it.
TEST_F(BtrieveTest, EveryCommitSyncsTheFolderAfterTheJournalIsRemoved) {
  JournalRemovals& removals = JournalRemovals::installed();
  Handle& h = made({rec("AAAA", "A", 1, "one")});
  removals.recording = true;  // the file's making is not a commit of this kind
  ASSERT_EQ(h.add(rec("BBBB", "A", 2, "two")), st::kOk);
  Handle tx{rm_};
  ASSERT_EQ(tx.call(op::kBeginTransaction, "", "", 0), st::kOk);
  ASSERT_EQ(h.add(rec("CCCC", "A", 3, "thr")), st::kOk);
  ASSERT_EQ(h.add(rec("DDDD", "A", 4, "fou")), st::kOk);
  ASSERT_EQ(tx.call(op::kEndTransaction, "", "", 0), st::kOk);
  removals.recording = false;
  EXPECT_EQ(removals.syncs, std::vector<bool>({true, true}));
}

/// The stored duplicate-order counter of a file, read beside the record manager.
int64_t storedSeq(const std::string& path) {
  sqlite3* db = nullptr;
  int64_t value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'seq'", -1, &q, nullptr);
    if (q != nullptr && sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return value;
}

// Records sharing a duplicate key come back in the order they got it, whether they were added
// one by one, inside a transaction that was ended or aborted, through two opens of the file,
// or after the file was closed and opened again; the file keeps the counter of every add and
// every key change it committed (one each), and none of an aborted transaction.
TEST_F(BtrieveTest, DuplicateOrderHoldsAcrossTransactionsOpensAndReopens) {
  const std::string path = dir_.file("TEST.DAT");
  Handle& a = made({rec("N1", "AA", 1, "a1")});
  Handle b{rm_};
  ASSERT_EQ(b.open(path), st::kOk);
  Handle tx{rm_};
  EXPECT_EQ(storedSeq(path), 1);

  ASSERT_EQ(b.add(rec("N2", "AA", 2, "a2")), st::kOk);  // the other open, its own commit
  ASSERT_EQ(a.add(rec("N3", "AA", 3, "a3")), st::kOk);
  EXPECT_EQ(storedSeq(path), 3);
  ASSERT_EQ(b.close(), st::kOk);  // a transaction takes every open file of the manager

  ASSERT_EQ(tx.call(op::kBeginTransaction, "", "", 0), st::kOk);
  ASSERT_EQ(a.add(rec("N4", "AA", 4, "x1")), st::kOk);
  ASSERT_EQ(a.add(rec("N5", "AA", 5, "x2")), st::kOk);
  ASSERT_EQ(tx.call(op::kAbortTransaction, "", "", 0), st::kOk);
  EXPECT_EQ(storedSeq(path), 3);

  ASSERT_EQ(tx.call(op::kBeginTransaction, "", "", 0), st::kOk);
  ASSERT_EQ(a.add(rec("N6", "AA", 6, "a4")), st::kOk);
  EXPECT_EQ(a.add(rec("N6", "AA", 9, "dup")), st::kDuplicateKey);  // refused, counted, kept out
  ASSERT_EQ(a.add(rec("N7", "AA", 7, "a5")), st::kOk);
  // A record moving into the group inside the transaction goes after the ones added in it.
  ASSERT_EQ(a.add(rec("N8", "BB", 8, "a6")), st::kOk);
  ASSERT_EQ(a.get(op::kGetEqual, 0, "N8  "), st::kOk);
  ASSERT_EQ(a.mod(rec("N8", "AA", 8, "a6")), st::kOk);
  ASSERT_EQ(tx.call(op::kEndTransaction, "", "", 0), st::kOk);
  EXPECT_EQ(storedSeq(path), 8);

  ASSERT_EQ(a.close(), st::kOk);
  bt::RecordManager next;  // the next program
  Handle c{next};
  ASSERT_EQ(c.open(path), st::kOk);
  ASSERT_EQ(c.add(rec("N9", "AA", 10, "a7")), st::kOk);
  EXPECT_EQ(c.scan(1), "a1   a2   a3   a4   a5   a6   a7  ");
  EXPECT_EQ(storedSeq(path), 9);
}

TEST_F(BtrieveTest, ReadOnlyOpenRefusesWrites) {
  Handle& h = made({rec("AAAA", "A", 1, "one")});
  ASSERT_EQ(h.close(), st::kOk);
  ASSERT_EQ(h.open(dir_.file("TEST.DAT"), -2), st::kOk);
  EXPECT_EQ(h.add(rec("BBBB", "A", 2, "two")), st::kAccessDenied);
  ASSERT_EQ(h.get(op::kGetFirst, 0), st::kOk);
  EXPECT_EQ(h.del(), st::kAccessDenied);
}

// A program killed in the middle of a stream of adds leaves a file that opens, passes SQLite's
// integrity check and holds whole records, each add either there or not.
TEST_F(BtrieveTest, KillDuringAddsLeavesWholeRecords) {
  const std::string path = dir_.file("APD100.001");
  {
    Handle h{rm_};
    ASSERT_EQ(h.create(path, testSpec()), st::kOk);
  }
  auto recordOf = [](int i) {
    char name[12];
    std::snprintf(name, sizeof name, "%04d", i % 10000);
    return rec(name, i % 2 ? "OD" : "EV", i, std::string(name).substr(0, 4));
  };
  int expected = 0;
  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(rm_.openFiles(), 0);  // the child starts without our connections
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      bt::RecordManager own;
      Handle h{own};
      if (h.open(path) != st::kOk) ::_exit(2);
      for (int i = expected;; ++i) {
        if (h.add(recordOf(i)) != st::kOk) ::_exit(3);
        if (::write(fds[1], "+", 1) != 1) ::_exit(4);
      }
    }
    ::close(fds[1]);
    int acknowledged = 0;
    char c;
    while (acknowledged < 40 && ::read(fds[0], &c, 1) == 1) ++acknowledged;
    ::usleep(static_cast<useconds_t>(1000 * round + 300));  // land somewhere inside an add
    ::kill(child, SIGKILL);
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    while (::read(fds[0], &c, 1) == 1) ++acknowledged;
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "child ended by itself with " << WEXITSTATUS(wstatus);
    ASSERT_GE(acknowledged, 40);

    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      sqlite3_stmt* check = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
      EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
      sqlite3_finalize(check);
      sqlite3_close(db);
    }
    Handle h{rm_};
    ASSERT_EQ(h.open(path), st::kOk);
    int n = 0;
    for (int s = h.get(op::kGetFirst, 2); s == st::kOk; s = h.get(op::kGetNext, 2), ++n) {
      ASSERT_EQ(h.data, recordOf(n)) << "record " << n;
    }
    // Every acknowledged add is there; at most the one in flight when the kill came is extra.
    EXPECT_GE(n, expected + acknowledged);
    EXPECT_LE(n, expected + acknowledged + 1);
    int odd = 0;
    for (int s = h.get(op::kGetEqual, 1, "OD"); s == st::kOk; s = h.get(op::kGetNext, 1)) {
      if (h.key != "OD") break;
      ++odd;
    }
    EXPECT_EQ(odd, n / 2);  // the duplicate key index holds the same records
    ASSERT_EQ(h.close(), st::kOk);
    expected = n;
  }
}

// A program killed inside a long transaction leaves a journal beside the file. Reopening rolls
// the file back; a new file created at the same name must not receive the old journal.
TEST_F(BtrieveTest, InterruptedTransactionIsRolledBackAndNotPlayedIntoANewFile) {
  const std::string path = dir_.file("GLD010.001");
  bt::FileSpec big;
  big.recordLength = 2000;
  big.keys = {{1, 6, bt::kKeyModifiable}};
  auto bigRecord = [](int i) {
    char account[12];
    std::snprintf(account, sizeof account, "%06d", i);
    return std::string(account) + std::string(1994, static_cast<char>('a' + i % 26));
  };
  {
    Handle h(rm_);
    ASSERT_EQ(h.create(path, big), st::kOk);
    ASSERT_EQ(h.open(path), st::kOk);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(h.add(bigRecord(i)), st::kOk);
    ASSERT_EQ(h.close(), st::kOk);
  }
  auto interrupt = [&] {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      bt::RecordManager own;
      Handle h(own);
      if (h.open(path) != st::kOk) ::_exit(2);
      if (h.call(op::kBeginTransaction, "", "", 0) != st::kOk) ::_exit(3);
      // Enough to spill the page cache: the journal is synced and the file itself written.
      for (int i = 100; i < 3100; ++i) {
        if (h.add(bigRecord(i)) != st::kOk) ::_exit(4);
      }
      if (h.get(op::kGetFirst, 0) != st::kOk) ::_exit(5);
      if (h.mod(std::string(6, '0') + std::string(1994, 'X')) != st::kOk) ::_exit(5);
      if (::write(fds[1], "+", 1) != 1) ::_exit(6);
      ::pause();
      ::_exit(7);
    }
    ::close(fds[1]);
    char c = 0;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    ASSERT_TRUE(dir_.has("GLD010.001-journal"));
  };

  interrupt();
  {
    Handle h(rm_);
    ASSERT_EQ(h.open(path), st::kOk);
    std::string accounts;
    for (int s = h.get(op::kGetFirst, 0); s == st::kOk; s = h.get(op::kGetNext, 0)) {
      EXPECT_EQ(h.data, bigRecord(std::stoi(h.key)));
      accounts += h.key + " ";
    }
    EXPECT_EQ(accounts, "000000 000001 000002 ");
    ASSERT_EQ(h.close(), st::kOk);
  }

  interrupt();
  Handle h(rm_);
  ASSERT_EQ(h.create(path, big), st::kOk);
  EXPECT_FALSE(dir_.has("GLD010.001-journal"));
  ASSERT_EQ(h.open(path), st::kOk);
  EXPECT_EQ(h.get(op::kGetFirst, 0), st::kEndOfFile);
  ASSERT_EQ(h.add(bigRecord(7)), st::kOk);
  ASSERT_EQ(h.get(op::kGetEqual, 0, "000007"), st::kOk);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

// ---- Slots and BtrieveCall -----------------------------------------------------------------

/// The payables files as the transfer declares them.
void declarePayables(Btrieve& b, const std::string& dir) {
  auto key = [](int position, int length, char dup) {
    return BtrieveKey{position, length, ' ', dup};
  };
  BtrieveSlot& vendor = b.slot(1);
  vendor.fileName = dir + "/APD010.001";
  vendor.recordLength = 640;
  vendor.keys = {key(1, 7, 'U'), key(8, 30, 'D'), key(165, 10, 'D'), key(337, 10, 'D')};
  BtrieveSlot& trans = b.slot(2);
  trans.fileName = dir + "/apd100.001";
  trans.recordLength = 126;
  trans.keys = {key(110, 7, 'U')};
  BtrieveSlot& detail = b.slot(3);
  detail.fileName = dir + "/apd110.001";
  detail.recordLength = 31;
  detail.keys = {key(1, 8, 'U'), key(9, 6, 'D')};
  BtrieveSlot& ledger = b.slot(4);
  ledger.fileName = dir + "/gld010.001";
  ledger.recordLength = 292;
  ledger.keys = {key(1, 6, 'U'), key(7, 7, 'D')};
}

TEST_F(BtrieveTest, OpenOfASlotCreatesTheMissingFileFromItsDeclaration) {
  Btrieve b(rm_);
  declarePayables(b, dir_.path());
  b.slot(5).fileName = dir_.file("kvdnum");
  b.slot(5).recordLength = 32;
  b.slot(5).keys = {BtrieveKey{1, 2, 'N', 'D'}};
  static const struct {
    int slot;
    bt::FileSpec fileSpec;
  } cases[] = {
      {1, {640, 1024, 0, {{1, 7, 2}, {8, 30, 3}, {165, 10, 3}, {337, 10, 3}}}},
      {2, {126, 1024, 0, {{110, 7, 2}}}},
      {3, {31, 1024, 0, {{1, 8, 2}, {9, 6, 3}}}},
      {4, {292, 1024, 0, {{1, 6, 2}, {7, 7, 3}}}},
      {5, {32, 1024, 0, {{1, 2, 7}}}},
  };
  for (const auto& c : cases) {
    b.setCurrent(c.slot);
    int code = -9;
    EXPECT_EQ(b.call("open", 1, &code), st::kOk) << "slot " << c.slot;
    EXPECT_EQ(code, op::kOpen);
    EXPECT_TRUE(b.currentSlot().open);
    EXPECT_EQ(b.call("stat", 1, &code), st::kOk) << "slot " << c.slot;
    EXPECT_EQ(code, op::kStat);
    bt::FileSpec fileSpec;
    ASSERT_TRUE(bt::decodeFileSpec(b.currentSlot().record, &fileSpec));
    EXPECT_EQ(fileSpec, c.fileSpec) << "slot " << c.slot;
    EXPECT_EQ(b.currentSlot().record.size(), size_t(c.fileSpec.recordLength));
  }
  EXPECT_EQ(dir_.listing(), "APD010.001 apd100.001 apd110.001 gld010.001 kvdnum");
  std::vector<int> closed = b.closeAll();
  EXPECT_EQ(closed, std::vector<int>(10, 0));
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(b.slot(n).open);
  EXPECT_EQ(rm_.openFiles(), 0);
}

TEST_F(BtrieveTest, BtrieveCallListsLedgerAccountsFromGetGreaterOrEqual) {
  Btrieve b(rm_);
  declarePayables(b, dir_.path());
  b.setCurrent(4);
  int status = -1, code = -1;
  std::string key;
  BtrieveCall(b, status, code, "open", 1, key);
  ASSERT_EQ(status, st::kOk);
  for (const char* account : {"5010  ", "1010  ", "4000  ", "000000"}) {
    std::string& r = b.currentSlot().record;
    r.assign(292, ' ');
    r.replace(0, 6, account);
    r.replace(7, 20, (std::string("Account ") + account + "            ").substr(0, 20));
    r.replace(29, 2, "00");
    BtrieveCall(b, status, code, "add", 1, key);
    ASSERT_EQ(status, st::kOk) << account;
    EXPECT_EQ(code, op::kInsert);
  }
  std::string listed;
  key = "000000";
  BtrieveCall(b, status, code, "get >=", 1, key);
  EXPECT_EQ(code, op::kGetGreaterOrEqual);
  while (status == st::kOk) {
    listed += b.currentSlot().record.substr(0, 6) + "|";
    EXPECT_EQ(key, b.currentSlot().record.substr(0, 6));
    BtrieveCall(b, status, code, "get next", 1, key);
  }
  EXPECT_EQ(status, st::kEndOfFile);
  EXPECT_EQ(code, op::kGetNext);
  EXPECT_EQ(listed, "000000|1010  |4000  |5010  |");

  key = "1010";  // a short key is filled out with blanks to the key's length
  BtrieveCall(b, status, code, "get =", 1, key);
  EXPECT_EQ(status, st::kOk);
  EXPECT_EQ(key, "1010  ");
  key = "9999";
  BtrieveCall(b, status, code, "get =", 1, key);
  EXPECT_EQ(status, st::kKeyNotFound);
  EXPECT_EQ(code, op::kGetEqual);

  BtrieveCall(b, status, code, "fetch", 1, key);
  EXPECT_EQ(status, st::kUnknownOperationName);
  EXPECT_EQ(code, -1);

  BtrieveCall(b, status, code, "close", 1, key);
  EXPECT_EQ(status, st::kOk);
  EXPECT_FALSE(b.currentSlot().open);
}

TEST_F(BtrieveTest, TransactionNumbersInUseAreFoundByTheirKey) {
  Btrieve b(rm_);
  declarePayables(b, dir_.path());
  b.setCurrent(2);
  ASSERT_EQ(b.open(), st::kOk);
  std::string& r = b.currentSlot().record;
  r.assign(126, ' ');
  r.replace(109, 7, "U    12");
  ASSERT_EQ(b.add(), st::kOk);
  EXPECT_EQ(b.add(), st::kDuplicateKey);
  EXPECT_EQ(b.lastOperation(), op::kInsert);
  std::string key = "U    12";
  EXPECT_EQ(b.getEqual(1, key), st::kOk);
  key = "P    12";
  EXPECT_EQ(b.getEqual(1, key), st::kKeyNotFound);
  key = "U    13";
  EXPECT_EQ(b.getEqual(1, key), st::kKeyNotFound);
  EXPECT_EQ(b.getEqual(2, key), st::kInvalidKeyNumber);
  EXPECT_EQ(b.lastOperation(), op::kGetEqual);
}

// Each named operation is the operation its name in the call by name stands for: the same
// records come back in the same order, and the same statuses.
TEST_F(BtrieveTest, NamedOperationsAnswerAsTheCallByName) {
  auto walk = [&](Btrieve& b, bool named) {
    std::string seen, key;
    b.setCurrent(3);
    EXPECT_EQ(named ? b.open() : b.call("open"), st::kOk);
    for (const char* line : {"00000012GRP-A ", "00000011GRP-B ", "00000013GRP-A "}) {
      b.currentSlot().record = (std::string(line) + std::string(31, ' ')).substr(0, 31);
      EXPECT_EQ(named ? b.add(2) : b.call("add", 2), st::kOk);
    }
    auto note = [&](int status) { seen += std::to_string(status) + ":" + key + "|"; };
    key = "GRP-A ";
    note(named ? b.getEqual(2, key) : b.call("get =", 2, key));
    note(named ? b.getNext(2, key) : b.call("get next", 2, key));
    note(named ? b.getNext(2, key) : b.call("get next", 2, key));
    note(named ? b.getLast(1, key) : b.call("get high", 1, key));
    note(named ? b.getPrevious(1, key) : b.call("get prev", 1, key));
    note(named ? b.erase() : b.call("del", 1));
    note(named ? b.getFirst(1, key) : b.call("get low", 1, key));
    key = "00000012";
    note(named ? b.getGreater(1, key) : b.call("get >", 1, key));
    key = "00000013";
    note(named ? b.getLess(1, key) : b.call("get <", 1, key));
    note(named ? b.getLessOrEqual(1, key) : b.call("get <=", 1, key));
    note(named ? b.getGreaterOrEqual(1, key) : b.call("get >=", 1, key));
    note(named ? b.beginTransaction() : b.call("begin"));
    note(named ? b.update(1) : b.call("mod", 1));
    note(named ? b.abortTransaction() : b.call("abort"));
    note(named ? b.endTransaction() : b.call("end"));
    note(named ? b.stat() : b.call("stat"));
    note(named ? b.close() : b.call("close"));
    note(named ? b.reset() : b.call("reset"));
    return seen;
  };
  Btrieve byName(rm_), named(rm_);
  declarePayables(byName, dir_.file("byname"));
  declarePayables(named, dir_.file("named"));
  std::filesystem::create_directories(dir_.file("byname"));
  std::filesystem::create_directories(dir_.file("named"));
  const std::string expected = walk(byName, false);
  EXPECT_EQ(walk(named, true), expected);
  EXPECT_EQ(expected,
            "0:GRP-A |0:GRP-A |0:GRP-B |0:00000013|0:00000012|0:00000012|0:00000011|0:00000013|"
            "0:00000011|0:00000011|0:00000011|0:00000011|0:00000011|0:00000011|39:00000011|"
            "0:00000011|0:00000011|0:00000011|");
}

TEST_F(BtrieveTest, ClosingTheSlotsAtTheEndOfARun) {
  {
    Btrieve b(rm_);
    declarePayables(b, dir_.path());
    for (int n = 1; n <= 3; ++n) {
      b.setCurrent(n);
      ASSERT_EQ(n == 3 ? b.open(true) : b.call("open speed"), st::kOk);
    }
    EXPECT_EQ(rm_.openFiles(), 3);
    b.setCurrent(2);
    EXPECT_EQ(b.call("reset"), st::kOk);  // closes every file of the record manager
    EXPECT_EQ(rm_.openFiles(), 0);
    EXPECT_FALSE(b.slot(1).open);
    b.setCurrent(1);
    ASSERT_EQ(b.call("open"), st::kOk);
  }
  EXPECT_EQ(rm_.openFiles(), 0);  // the slots close what is left open
  Btrieve b(rm_);
  EXPECT_THROW(b.slot(11), RunError);
  EXPECT_THROW(b.setCurrent(0), RunError);
}

// ---- Fatal status display ------------------------------------------------------------------

TEST_F(BtrieveTest, FatalStatusTextComesFromTheMessageFile) {
  const std::string errors = dir_.file("bterrors.dat");
  EXPECT_EQ(btrieveErrorText(4, errors), "Not Found");
  EXPECT_TRUE(dir_.has("bterrors.dat"));  // created empty on first use
  EXPECT_EQ(dir_.get("bterrors.dat"), "");

  dir_.put("bterrors.dat",
           "2,I/O error\r\n 4 , Key value not found  \r\n5,\"Duplicate, key\"\r\n"
           "12 File not found\r\n99,End of list\r\n20,After the end\r\n\x1a");
  static const struct {
    int status;
    const char* text;
  } cases[] = {
      {2, "I/O error"},  {4, "Key value not found"}, {5, "Duplicate, key"}, {12, "File not found"},
      {20, "Not Found"}, {99, "End of list"},        {3, "Not Found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(btrieveErrorText(c.status, errors), c.text) << "status " << c.status;
  }
  dir_.put("bterrors.dat", "4,Key value not found\n9");  // cut short: no text after 9
  EXPECT_EQ(btrieveErrorText(9, errors), "");
  EXPECT_EQ(btrieveErrorText(12, errors), "Not Found");
}

TEST_F(BtrieveTest, FatalStatusScreenShowsTextOperationAndStatus) {
  const std::string errors = dir_.file("BTERRORS.DAT");
  dir_.put("BTERRORS.DAT", "12,File not found\n");
  BtrieveFatalScreen s = btrieveFatalScreen(12, 0, dir_.file("bterrors.dat"));
  EXPECT_EQ(s.message, "File not found Operation= 0 Error= 12");
  EXPECT_EQ(s.messageRow, 10);
  EXPECT_EQ(s.prompt, "Press any key");
  EXPECT_EQ(s.promptRow, 12);
  EXPECT_EQ(s.promptColumn, 30);
  EXPECT_EQ(btrieveFatalScreen(999, -1, errors).message, "Not Found Operation=-1 Error= 999");

  Btrieve b(rm_);
  declarePayables(b, dir_.path());
  b.setCurrent(1);
  ASSERT_EQ(b.call("open"), st::kOk);
  std::vector<std::string> shown;
  btrieveFatalStatus(
      b, 5, 2,
      [&](const BtrieveFatalScreen& screen) {
        shown.push_back(screen.message);
        EXPECT_EQ(rm_.openFiles(), 1);  // files are closed after the key
      },
      errors);
  EXPECT_EQ(shown, std::vector<std::string>{"Not Found Operation= 2 Error= 5"});
  EXPECT_EQ(rm_.openFiles(), 0);
  EXPECT_FALSE(b.slot(1).open);
  EXPECT_STREQ(kBtrieveFatalNextProgram, "kv0000");
}

}  // namespace
}  // namespace kv
