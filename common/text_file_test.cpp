#include "common/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv {
namespace {

using kv::testing::TempDir;

TEST(TextFileAppend, CreatesAndAppendsCrLfLines) {
  TempDir t;
  appendLine(t.file("KVDELOG"), "KV0205 12-21-1989 10:00:00 error 53");
  appendLine(t.file("kvdelog"), "second");  // the same log in any spelling
  appendLine(t.file("KVDELOG"), "");
  EXPECT_EQ(t.get("KVDELOG"), "KV0205 12-21-1989 10:00:00 error 53\r\nsecond\r\n\r\n");
  EXPECT_EQ(t.listing(), "KVDELOG");
}

TEST(TextFileRead, LineEnds) {
  static struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // a last line without an ending
      {"\r\n\r\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},                  // a lone CR is part of the line
      {"\x1b\x0f\xb3\r\n", {"\x1b\x0f\xb3"}},  // printer codes and CP437 bytes unchanged
  };
  TempDir t;
  for (const auto& c : cases) {
    t.put("prtset1", c.bytes);
    EXPECT_EQ(readLines(t.file("PRTSET1")), c.lines) << c.bytes;
  }
}

TEST(TextFileRead, MissingFileIsFileNotFound) {
  TempDir t;
  try {
    readLines(t.file("prtset1"));
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kFileNotFound);
  }
  EXPECT_EQ(t.listing(), "");
}

// Both whole-file readers give the file's bytes, whatever its size says: an empty file, one of
// some hundred kilobytes, the system's own (size 0), and a pipe that delivers more than the first
// room in pieces (the bytes already read are kept as the room grows).
TEST(TextFileRead, WholeFileBytesAsTheFileHoldsThem) {
  TempDir t;
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
  t.put("empty", "");
  t.put("big", big);
  ASSERT_EQ(::mkfifo(t.file("pipe").c_str(), 0600), 0);
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "readFileBytes" : "readWholeFile");
    auto read = [own](const std::string& path) {
      return own ? std::string(readFileBytes(path).view()) : readWholeFile(path);
    };
    EXPECT_EQ(read(t.file("empty")), "");
    EXPECT_EQ(read(t.file("BIG")), big);
    const std::string status = read("/proc/self/status");
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
    std::thread writer([&] {
      std::ofstream out(t.file("pipe"), std::ios::binary);
      for (size_t at = 0; at < 105000; at += 7000) out << big.substr(at, 7000) << std::flush;
    });
    EXPECT_EQ(read(t.file("pipe")), big.substr(0, 105000));
    writer.join();
  }
  try {
    readFileBytes(t.file("missing"));
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kFileNotFound);
  }
}

TEST(TextWriterCommit, ReplacesTheWholeFileUnderItsRealSpelling) {
  TempDir t;
  t.put("TRANSFER.001", "old contents\r\n");
  ::chmod(t.file("TRANSFER.001").c_str(), 0640);
  {
    TextWriter w(t.file("Transfer.001"));
    w.writeLine("line 1");
    w.write("raw\xcd");
    w.writeLine("");
    EXPECT_EQ(t.get("TRANSFER.001"), "old contents\r\n");  // untouched until commit
    w.commit();
  }
  EXPECT_EQ(t.get("TRANSFER.001"), "line 1\r\nraw\xcd\r\n");
  EXPECT_EQ(t.listing(), "TRANSFER.001");  // no temporary file left, no second spelling
  struct stat st;
  ASSERT_EQ(::stat(t.file("TRANSFER.001").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(TextWriterCommit, WithoutCommitTheOldFileStays) {
  TempDir t;
  t.put("tables", "old\r\n");
  {
    TextWriter w(t.file("tables"));
    w.writeLine("half of the new file");
  }
  EXPECT_EQ(t.get("tables"), "old\r\n");
  EXPECT_EQ(t.listing(), "tables");
  {
    TextWriter w(t.file("tables"));
    w.writeLine("new");
    closeAllFiles();  // as the error handler does
    EXPECT_THROW(w.commit(), RunError);
  }
  EXPECT_EQ(t.get("tables"), "old\r\n");
  EXPECT_EQ(t.listing(), "tables");
}

TEST(TextWriterCommit, NewFileAndLargeContents) {
  TempDir t;
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
  writeWholeFile(t.file("laborsum.001"), big);
  EXPECT_EQ(t.get("laborsum.001"), big);
  EXPECT_EQ(readWholeFile(t.file("laborsum.001")), big);
  // A file whose size says nothing (the system's own) is read to its end all the same.
  const std::string status = readWholeFile("/proc/self/status");
  EXPECT_NE(status.find("\nPid:"), std::string::npos);
  EXPECT_EQ(status.back(), '\n');
  writeWholeFile(t.file("LABORSUM.001"), "short");
  EXPECT_EQ(t.get("laborsum.001"), "short");
  EXPECT_EQ(t.listing(), "laborsum.001");
  EXPECT_EQ(readWholeFile(t.file("Laborsum.001")), "short");
}

// Lines made in place in the pending bytes, over more than one 64 KB piece; a line whose making
// fails half-way leaves nothing of itself in the file.
TEST(TextWriterCommit, LinesMadeInPlaceAndALineThatFailsHalfWay) {
  TempDir t;
  std::string expected;
  {
    TextWriter w(t.file("Transfer.001"));
    for (int i = 0; i < 5000; ++i) {
      const std::string line = "\"ACCOUNT " + std::to_string(i) + "\", " + std::to_string(i) + " ";
      w.writeMade([&](std::string& bytes) { bytes += line + "\r\n"; });
      expected += line + "\r\n";
      if (i == 2500) {
        EXPECT_THROW(w.writeMade([](std::string& bytes) {
          bytes += "\"HALF A LINE";
          throw RunError(err::kOverflow, 0, "number cannot be printed");
        }),
                     RunError);
      }
    }
    w.commit();
  }
  EXPECT_GT(expected.size(), 64u * 1024);
  EXPECT_EQ(t.get("Transfer.001"), expected);
  EXPECT_EQ(t.listing(), "Transfer.001");
}

TEST(TextWriterErrors, MissingDirectory) {
  TempDir t;
  try {
    TextWriter w(t.file("nodir/tables"));
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kFileNotFound);
  }
  EXPECT_THROW(appendLine(t.file("nodir/KVDELOG"), "x"), RunError);
}

}  // namespace
}  // namespace kv
