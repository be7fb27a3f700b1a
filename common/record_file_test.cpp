#include "common/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "common/run_error.h"
#include "common/temp_dir_test_util.h"
#include "common/text_file.h"
#include "common/thread_io_test_util.h"

namespace kv {
namespace {

using kv::testing::TempDir;

std::string text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

void setRecord(RecordFile& f, const std::string& bytes) {
  f.buffer().assign(bytes.begin(), bytes.end());
}

TEST(RecordFileOpen, CreatesAMissingFileEmpty) {
  TempDir t;
  RecordFile f;
  f.open(t.file("KVDNEW.001"), 380);
  EXPECT_TRUE(f.isOpen());
  EXPECT_TRUE(t.has("KVDNEW.001"));
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(f.buffer().size(), 380u);
  f.close();
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(t.get("KVDNEW.001"), "");
}

TEST(RecordFileCount, WholeAndPartialRecords) {
  static struct {
    size_t bytes;
    int length;
    double count;
  } cases[] = {
      {0, 380, 0}, {760, 380, 2}, {950, 380, 2.5}, {1, 380, 1.0 / 380}, {10, 1, 10}, {7, 2, 3.5},
  };
  TempDir t;
  for (const auto& c : cases) {
    t.put("F", std::string(c.bytes, 'x'));
    RecordFile f;
    f.open(t.file("F"), c.length);
    EXPECT_DOUBLE_EQ(f.count(), c.count) << c.bytes << " bytes of " << c.length;
  }
}

TEST(RecordFileOpen, FindsTheFileInAnyCaseAndKeepsNewSpelling) {
  TempDir t;
  t.put("KVDPREP.001", "ABCDEF");
  RecordFile f;
  f.open(t.file("KVDprep.001"), 3);
  EXPECT_EQ(f.path(), t.file("KVDPREP.001"));
  EXPECT_EQ(f.count(), 2);
  f.read(2);
  EXPECT_EQ(text(f.buffer()), "DEF");
  f.open(t.file("KVDhist.001"), 3);  // reopening closes the first file
  EXPECT_EQ(t.listing(), "KVDPREP.001 KVDhist.001");
}

TEST(RecordFileReadWrite, RecordsAtTheirOffsets) {
  TempDir t;
  RecordFile f;
  f.open(t.file("F"), 4);
  setRecord(f, "AAAA");
  f.write(1);  // count + 1 extends
  setRecord(f, "BBBB");
  f.write(2);
  EXPECT_EQ(f.count(), 2);
  setRecord(f, "bb");  // short buffer: blank-padded
  f.write(2);
  setRecord(f, "CCCCCC");  // long buffer: cut
  f.write(3);
  EXPECT_EQ(t.get("F"), "AAAAbb  CCCC");
  f.read(1);
  EXPECT_EQ(text(f.buffer()), "AAAA");
  f.read(3);
  EXPECT_EQ(text(f.buffer()), "CCCC");
}

TEST(RecordFileWrite, GapBeyondTheEndIsFilledWithBlankRecords) {
  TempDir t;
  RecordFile f;
  f.open(t.file("F"), 3);
  setRecord(f, "XYZ");
  f.write(3);
  EXPECT_EQ(f.count(), 3);
  EXPECT_EQ(t.get("F"), "      XYZ");
  t.put("G", "ABCDE");  // ends in a partial record
  f.open(t.file("G"), 3);
  EXPECT_EQ(text(f.buffer()), "   ");  // opening starts with a blank buffer
  setRecord(f, "XYZ");
  f.write(4);  // the partial record stays as it is; the gap after it is blank
  EXPECT_EQ(t.get("G"), std::string("ABCDE    XYZ"));
}

TEST(RecordFileRead, PastTheEndAndPartialRecordsReadAsBlanks) {
  TempDir t;
  t.put("F", std::string("ABCDE\0", 6).substr(0, 5));
  RecordFile f;
  f.open(t.file("F"), 4);
  f.read(2);  // "E" then three blanks
  EXPECT_EQ(text(f.buffer()), "E   ");
  f.read(3);
  EXPECT_EQ(text(f.buffer()), "    ");
  f.read(1000);
  EXPECT_EQ(text(f.buffer()), "    ");
  EXPECT_EQ(t.get("F"), "ABCDE");  // reading never changes the file
}

TEST(RecordFileReadWrite, BytesPassThroughUnchanged) {
  TempDir t;
  RecordFile f;
  f.open(t.file("F"), 4);
  const std::string bytes("\x00\xff\r\n", 4);
  setRecord(f, bytes);
  f.write(1);
  f.read(1);
  EXPECT_EQ(text(f.buffer()), bytes);
  EXPECT_EQ(t.get("F"), bytes);
}

TEST(RecordFileReadWrite, AWriteIsSeenByAnotherOpenOfTheSameFile) {
  TempDir t;
  RecordFile writer, reader;
  writer.open(t.file("KVDPROJ.001"), 2);
  reader.open(t.file("kvdproj.001"), 2);
  setRecord(writer, "12");
  writer.write(1);
  EXPECT_EQ(reader.count(), 1);
  reader.read(1);
  EXPECT_EQ(text(reader.buffer()), "12");
  setRecord(writer, "34");
  writer.write(1);
  reader.read(1);
  EXPECT_EQ(text(reader.buffer()), "34");
}

// The file's bytes as a string of records of `length` bytes, read through `f` one by one and cut
// to what count() says the file holds.
std::string readThrough(RecordFile& f) {
  const double bytes = f.count() * f.recordLength();
  std::string out;
  for (long n = 1; (n - 1) * f.recordLength() < bytes; ++n) {
    f.read(n);
    out += text(f.buffer());
  }
  out.resize(static_cast<size_t>(bytes + 0.5));
  return out;
}

TEST(RecordFileReadWrite, OpensOfOneFileSeeEachOthersWritesAcrossBlocks) {
  // Records of 7 and 3 bytes over a file of more than 64 KiB, so records straddle the blocks
  // read ahead; every write through one open is seen at once through the other.
  TempDir t;
  std::string expected;
  for (int i = 0; i < 69993; ++i) expected += static_cast<char>('A' + i % 26);
  t.put("KVDITEM.001", expected);
  RecordFile seven, three;
  seven.open(t.file("KVDITEM.001"), 7);
  three.open(t.file("kvditem.001"), 3);
  EXPECT_EQ(readThrough(seven), expected);
  EXPECT_EQ(readThrough(three), expected);
  struct Write {
    RecordFile* through;
    long n;
    const char* bytes;
  };
  const Write writes[] = {
      {&seven, 9363, "0123456"},  // bytes 65534 .. 65540: across the first block's end
      {&three, 1, "xyz"},
      {&three, 23332, "END"},      // the file's end: count + 1
      {&seven, 10003, "GROWING"},  // beyond the end: a gap of blanks, then the record
      {&three, 23340, "ppp"},      // inside the record just written
  };
  for (const Write& w : writes) {
    setRecord(*w.through, w.bytes);
    w.through->write(w.n);
    const size_t at = static_cast<size_t>(w.n - 1) * w.through->recordLength();
    if (expected.size() < at) expected.resize(at, ' ');
    expected.replace(at, std::min(expected.size() - at, std::strlen(w.bytes)), w.bytes);
    EXPECT_EQ(t.get("KVDITEM.001"), expected) << w.n;
    EXPECT_DOUBLE_EQ(seven.count(), expected.size() / 7.0) << w.n;
    EXPECT_DOUBLE_EQ(three.count(), expected.size() / 3.0) << w.n;
    EXPECT_EQ(readThrough(seven), expected) << w.n;
    EXPECT_EQ(readThrough(three), expected) << w.n;
  }
}

TEST(RecordFileRead, AFileChangedElsewhereIsReadAfreshAfterAWait) {
  // Another program (here: the test writing the file itself) grows, shrinks or rewrites the
  // file while this one waits for a key; the next reads and counts show the file as it is.
  static const struct {
    const char* name;
    std::string after;
  } cases[] = {
      {"grown", "ABCDEFGHIJKL" + std::string(70000, 'z') + "tail"},
      {"shrunk to a partial record", "ABCDE"},
      {"rewritten", "abcdefghijkl"},
      {"emptied", ""},
  };
  for (const auto& c : cases) {
    TempDir t;
    t.put("KVDPROJ.001", "ABCDEFGHIJKL");
    RecordFile f;
    f.open(t.file("KVDPROJ.001"), 4);
    EXPECT_EQ(readThrough(f), "ABCDEFGHIJKL") << c.name;
    t.put("KVDPROJ.001", c.after);
    dropHeldRecords();
    EXPECT_DOUBLE_EQ(f.count(), c.after.size() / 4.0) << c.name;
    EXPECT_EQ(readThrough(f), c.after) << c.name;
    f.read(4);  // beyond the end of all but the grown file: blanks
    EXPECT_EQ(text(f.buffer()), c.after.size() > 12 ? c.after.substr(12, 4) : "    ") << c.name;
  }
}

TEST(RecordFileWrite, AGapStartsWhereTheFileEndsNowNotWhereItEndedWhenRead) {
  // The file grew elsewhere after it was read: a write beyond the end fills blanks after what
  // was added, never over it.
  TempDir t;
  t.put("KVDAVG.001", "AAAA");
  RecordFile f;
  f.open(t.file("KVDAVG.001"), 4);
  EXPECT_EQ(readThrough(f), "AAAA");
  t.put("KVDAVG.001", "AAAABBBB");
  setRecord(f, "DDDD");
  f.write(4);
  EXPECT_EQ(t.get("KVDAVG.001"), "AAAABBBB    DDDD");
  EXPECT_EQ(f.count(), 4);
  EXPECT_EQ(readThrough(f), "AAAABBBB    DDDD");
}

TEST(RecordFileRead, TextAppendedInPlaceAndAFreshOpenAreSeenAtOnce) {
  TempDir t;
  t.put("KVDHIST", "AAAA");
  RecordFile f;
  f.open(t.file("KVDHIST"), 4);
  EXPECT_EQ(readThrough(f), "AAAA");
  appendText(t.file("KVDHIST"), "BBBBCC");
  EXPECT_DOUBLE_EQ(f.count(), 2.5);
  EXPECT_EQ(readThrough(f), "AAAABBBBCC");
  // Opening again reads the file as it is, whatever was held of it.
  t.put("KVDHIST", "QQQQ");
  f.open(t.file("KVDHIST"), 4);
  EXPECT_EQ(readThrough(f), "QQQQ");
}

TEST(RecordFileRead, ReadingAFileInOrderTakesAFewReadsNotOnePerRecord) {
  TempDir t;
  std::string bytes;
  for (int n = 1; n <= 999; ++n) bytes += std::string(379, static_cast<char>('A' + n % 26)) + "\n";
  t.put("KVDINVT.001", bytes);
  RecordFile f;
  f.open(t.file("KVDINVT.001"), 380);
  std::string seen;
  const long before = readCalls();
  for (long n = 1; n <= f.count(); ++n) {
    f.read(n);
    seen += text(f.buffer());
  }
  const long reads = readCalls() - before;
  ASSERT_GE(before, 0);
  EXPECT_EQ(seen, bytes);
  // 371 KiB in blocks of 64 KiB: six reads, and a few of the counter's and sanitizers' own.
  EXPECT_LE(reads, 12);
}

TEST(RecordFileErrors, BadCallsAndOsFailures) {
  TempDir t;
  ::mkdir(t.file("dir").c_str(), 0777);
  auto errorOf = [](auto&& f) {
    try {
      f();
    } catch (const RunError& e) {
      return e.number();
    }
    return 0;
  };
  RecordFile f;
  EXPECT_EQ(errorOf([&] { f.open(t.file("F"), 0); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { f.read(1); }), err::kBadFileMode);  // not open
  EXPECT_EQ(errorOf([&] { f.open(t.file("nodir/F"), 1); }), err::kFileNotFound);
  EXPECT_EQ(errorOf([&] { f.open(t.file("dir"), 1); }), err::kDeviceIoError);
  f.open(t.file("F"), 2);
  EXPECT_EQ(errorOf([&] { f.read(0); }), err::kBadRecordNumber);
  EXPECT_EQ(errorOf([&] { f.write(-1); }), err::kBadRecordNumber);
  EXPECT_EQ(t.get("F"), "");
}

TEST(RecordFileExistence, LeavesNothingBehindAndPresentFilesUnchanged) {
  TempDir t;
  t.put("KV0PYAOR.EXE", "MZ");
  t.put("EMPTY", "");
  static struct {
    const char* name;
    bool exists;
    const char* listing;  // directory afterwards
  } cases[] = {
      {"kv0pyaor.exe", true, "EMPTY KV0PYAOR.EXE"},
      {"KV0PYAOR.EXE", true, "EMPTY KV0PYAOR.EXE"},
      {"missing", false, "EMPTY KV0PYAOR.EXE"},
      {"EMPTY", false, "KV0PYAOR.EXE"},  // an empty file counts as absent and is removed
      {"nodir/x", false, "KV0PYAOR.EXE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recordFileExists(t.file(c.name)), c.exists) << c.name;
    EXPECT_EQ(t.listing(), c.listing) << c.name;
  }
  EXPECT_EQ(t.get("KV0PYAOR.EXE"), "MZ");
}

TEST(RecordFileRegistry, CloseAllFilesClosesEveryOpenFile) {
  TempDir t;
  RecordFile a, b, c;
  a.open(t.file("A"), 1);
  b.open(t.file("B"), 1);
  RecordFile moved = std::move(c);
  moved.open(t.file("C"), 1);
  closeAllFiles();
  EXPECT_FALSE(a.isOpen());
  EXPECT_FALSE(b.isOpen());
  EXPECT_FALSE(moved.isOpen());
  a.open(t.file("A"), 1);  // a closed file can be opened again
  setRecord(a, "x");
  a.write(1);
  EXPECT_EQ(t.get("A"), "x");
  {
    RecordFile scoped;
    scoped.open(t.file("D"), 1);
  }
  closeAllFiles();  // a destroyed file is no longer in the registry
  EXPECT_FALSE(a.isOpen());
}

}  // namespace
}  // namespace kv
