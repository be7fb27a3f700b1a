/*
 * Runs the write and read loops, and the record and text files above them, on real files in a
 * temporary directory while a TroubledFileSystem interrupts calls, cuts them short or fails them.
 * Constructing that object puts it in place and its destructor takes it out, so its scope bounds
 * the trouble. The tests change its fields between steps and read its call log to see how the work
 * was split. The last test checks the two errno tables without a file.
 */
#include "common/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/file_system_test_util.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"
#include "common/text_file.h"

namespace kv {
namespace {

using testing::TempDir;
using testing::TroubledFileSystem;

class FileSystemTest : public ::testing::Test {
 protected:
  TempDir dir;
  int openForWriting(const std::string& name, int flags = 0) {
    return ::open(dir.file(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, 0666);
  }
};

TEST_F(FileSystemTest, WritesAndReadsGoOnWhenCutShortOrInterrupted) {
  const std::string bytes = "0123456789ABCDEFGHIJ";
  TroubledFileSystem fs;
  fs.mostPerCall = 7;
  fs.interruptions = 2;
  const int fd = openForWriting("F");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(writeAll(fd, bytes.data(), bytes.size(), 5), 0);
  // 20 bytes at no more than 7 a call go out as 7 + 7 + 6, at offsets 5, 12 and 19; an interrupted
  // call moves nothing, so the offset stays.
  const std::vector<std::string> writes = {"interrupted", "interrupted", "write 7", "write 7",
                                           "write 6"};
  EXPECT_EQ(fs.calls, writes);
  EXPECT_EQ(dir.get("F"), std::string(5, '\0') + bytes);

  fs.calls.clear();
  fs.mostPerCall = 9;
  fs.interruptions = 1;
  // Longer than the 22 bytes left after offset 3 (the file has 25), so only a read of 0 can end
  // the loop.
  std::string back(30, '.');
  size_t got = 0;
  EXPECT_EQ(readAll(fd, back.data(), back.size(), 3, got), 0);
  EXPECT_EQ(got, 22u);  // to the end of the file, in three reads and the one that finds it
  EXPECT_EQ(back.substr(0, got), std::string(2, '\0') + bytes);
  const std::vector<std::string> reads = {"interrupted", "read 9", "read 9", "read 4", "read 0"};
  EXPECT_EQ(fs.calls, reads);
  ::close(fd);
}

TEST_F(FileSystemTest, ADiskThatFillsUpStopsTheWriteWithItsError) {
  TroubledFileSystem fs;
  fs.roomLeft = 4;
  const int fd = openForWriting("F", O_APPEND);
  // The first call takes 4 bytes and uses up the room, the second gets ENOSPC; what was written
  // stays in the file.
  EXPECT_EQ(writeAll(fd, "ABCDEFGH", 8, -1), ENOSPC);
  EXPECT_EQ(dir.get("F"), "ABCD");
  try {
    writeAllOrRaise(fd, "XY", -1, "F");
    ADD_FAILURE() << "no error raised";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kDiskFull);
    EXPECT_NE(std::string(e.what()).find("cannot write F"), std::string::npos) << e.what();
  }
  ::close(fd);
}

// The suite's files are written, read and synced through the interface.
TEST_F(FileSystemTest, RecordAndTextFilesGoThroughIt) {
  TroubledFileSystem fs;
  fs.mostPerCall = 3;
  fs.interruptions = 1;
  RecordFile file;
  file.open(dir.file("KVDREC"), 8);
  file.buffer().assign({'R', 'E', 'C', 'O', 'R', 'D', ' ', '1'});
  file.write(2);
  file.sync();
  // Record 2 of length 8 starts at byte 8, and the skipped record 1 must read as spaces, not the
  // zero bytes a plain gap leaves.
  EXPECT_EQ(dir.get("KVDREC"), std::string(8, ' ') + "RECORD 1");
  appendText(dir.file("KVDELOG"), "LOG LINE\r\n");
  EXPECT_EQ(dir.get("KVDELOG"), "LOG LINE\r\n");
  EXPECT_EQ(readWholeFile(dir.file("KVDELOG")), "LOG LINE\r\n");

  fs.syncError = EIO;
  try {
    file.sync();
    ADD_FAILURE() << "no error raised";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kDeviceIoError);
  }
  // Cleared so that the full disk is the only trouble left for the next write.
  fs.syncError = 0;
  fs.roomLeft = 0;
  try {
    file.write(3);
    ADD_FAILURE() << "no error raised";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kDiskFull);
  }
  file.close();
}

TEST(FileErrorNumber, OperatingSystemErrorsToTheSuitesErrors) {
  static const struct {
    int errnum;
    int file, device;
  } cases[] = {
      {ENOENT, 53, 24},    {ENOTDIR, 76, 24}, {EACCES, 70, 25}, {EPERM, 70, 25},
      {EROFS, 70, 25},     {ENOSPC, 61, 27},  {EDQUOT, 61, 27}, {ENAMETOOLONG, 52, 25},
      {EINVAL, 52, 25},    {EIO, 57, 25},     {ENODEV, 57, 24}, {EAGAIN, 57, 24},
      {ETIMEDOUT, 57, 24}, {ENXIO, 57, 25},   {EPIPE, 57, 25},  {EISDIR, 57, 25},
      {EFBIG, 61, 27},  // the size limit the process runs under: as a full disk
  };
  // Each errno goes through both tables, as they part ways: ENODEV is 57 for a file but 24 for a
  // device.
  for (const auto& c : cases) {
    EXPECT_EQ(fileErrorNumber(c.errnum), c.file) << c.errnum;
    EXPECT_EQ(deviceErrorNumber(c.errnum), c.device) << c.errnum;
  }
}

}  // namespace
}  // namespace kv
