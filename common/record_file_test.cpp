#include "common/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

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
