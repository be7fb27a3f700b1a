#include "common/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"
#include "common/fake_terminal_test_util.h"
#include "common/program.h"
#include "common/run_error.h"
#include "common/report.h"
#include "common/spool_index.h"
#include "common/temp_dir_test_util.h"
#include "common/thread_io_test_util.h"

namespace kv {
namespace {

using testing::attachFakeTerminal;
using testing::FakeTerminal;
using testing::fullRow;
using testing::rowText;
using testing::ScopedCwd;
using testing::ScopedEnv;
using testing::TempDir;

// Every code page 437 byte, control codes included: the printer passes them all as they are.
std::string everyByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// The sanitizers of the test build make a few write calls of their own (memory probes), so
// counts are checked with that much room.
constexpr long kProbeWrites = 3;

// A report of `pages` pages of 60 numbered lines, each page ended by a form feed.
std::string pagedReport(int pages) {
  std::string report;
  for (int p = 1; p <= pages; ++p) {
    for (int l = 1; l <= 60; ++l)
      report += "PAGE " + std::to_string(p) + " LINE " + std::to_string(l) + " OF THE DAY\r\n";
    report += "\f";
  }
  return report;
}

// Printer files stop growing at `bytes` (a disk quota, a full spool) while one is held: a write
// past it fails instead of raising SIGXFSZ. lift() lets them grow again, as the manager does by
// making room before answering the prompt; the end of the scope puts everything back.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, saved_.rlim_max};
    ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    lift();
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }
  void lift() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
};

// Prints a report line by line (as a program does) on `printer`.
void printByLines(Printer& printer, const std::string& report) {
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find_first_of("\n\f", at) + 1;
    printer.print(report.substr(at, end - at));
    at = end;
  }
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_testing::forgetProgram();  // the spool names no program: none is running
    common = CommonBlock();
    common.KeyExit = keys::F1;
    common.KeyHelp = keys::F2;
    terminal = &attachFakeTerminal();
  }
  void TearDown() override {
    printer.close();
    common = CommonBlock();
  }
  bool promptShown(size_t wait) const {
    return wait < terminal->waits.size() &&
           rowText(terminal->waits[wait], 1) ==
               fullRow("* * * P R I N T E R   N O T   R E A D Y * * *");
  }

  // Runs `print` with the printer file `name` of `dir` held at `cut` bytes; Enter at the
  // not-ready prompt makes room again. Returns the file as it stood at the prompt.
  template <class Print>
  std::string printHeldAt(rlim_t cut, const std::string& name, Print&& print) {
    std::string atPrompt;
    FileSizeLimit limit(cut);
    EXPECT_TRUE(limit.ok());
    terminal->key(keys::Enter, [&] {
      atPrompt = dir.get(name);
      limit.lift();
    });
    print();
    return atPrompt;
  }

  TempDir dir;
  FakeTerminal* terminal = nullptr;
  Printer printer;
};

TEST(PrinterDestination, FromKvPrinter) {
  struct Case {
    std::optional<std::string> env;
    PrinterDestination::Kind kind;
    const char* target;
    bool isDefault;
  } cases[] = {
      {std::nullopt, PrinterDestination::kFile, "print/PRINTER.PRN", true},
      {"", PrinterDestination::kFile, "print/PRINTER.PRN", true},
      {"/srv/spool/lpt1.prn", PrinterDestination::kFile, "/srv/spool/lpt1.prn", false},
      {"/dev/usb/lp0", PrinterDestination::kFile, "/dev/usb/lp0", false},
      {"|lp -o raw", PrinterDestination::kCommand, "lp -o raw", false},
  };
  for (const Case& c : cases) {
    ScopedEnv env("KV_PRINTER", c.env);
    PrinterDestination d = printerDestination();
    EXPECT_EQ(d.kind, c.kind) << c.env.value_or("(unset)");
    EXPECT_EQ(d.target, c.target) << c.env.value_or("(unset)");
    EXPECT_EQ(d.isDefault, c.isDefault) << c.env.value_or("(unset)");
  }
}

// What the main menu's viewer of printed reports finds behind each kind of destination.
TEST(PrinterSpool, TellsAFileFromWhatCannotBeReadBack) {
  TempDir dir;
  dir.put("lpt1.prn", "REPORT\f");
  ASSERT_EQ(mkfifo(dir.file("lpt.fifo").c_str(), 0600), 0);
  struct Case {
    std::optional<std::string> env;
    PrinterSpool::State state;
    std::string path;
  } cases[] = {
      {dir.file("lpt1.prn"), PrinterSpool::kFile, dir.file("lpt1.prn")},
      {dir.file("LPT1.PRN"), PrinterSpool::kFile, dir.file("lpt1.prn")},  // found in any case
      {dir.file("none.prn"), PrinterSpool::kMissing, dir.file("none.prn")},
      {dir.file("no/dir.prn"), PrinterSpool::kMissing, dir.file("no/dir.prn")},
      {dir.file("lpt.fifo"), PrinterSpool::kNotAFile, dir.file("lpt.fifo")},
      {dir.path(), PrinterSpool::kNotAFile, dir.path()},
      {"/dev/null", PrinterSpool::kNotAFile, "/dev/null"},
      {"/dev/usb/lp9", PrinterSpool::kNotAFile, "/dev/usb/lp9"},  // a device not plugged in
      {"|lp -o raw", PrinterSpool::kCommand, "lp -o raw"},
  };
  for (const Case& c : cases) {
    ScopedEnv env("KV_PRINTER", c.env);
    PrinterSpool spool = printerSpool();
    EXPECT_EQ(spool.state, c.state) << *c.env;
    EXPECT_EQ(spool.path, c.path) << *c.env;
  }
  ScopedCwd cwd(dir.path());
  ScopedEnv env("KV_PRINTER", std::nullopt);
  EXPECT_EQ(printerSpool().state, PrinterSpool::kMissing);
  EXPECT_EQ(printerSpool().path, "print/PRINTER.PRN");
}

TEST_F(PrinterTest, PdfDestinationFilesEachReportByStoreAndTime) {
  ScopedEnv env("KV_PRINTER", "pdf:" + dir.path());
  ScopedEnv clock("KV_CLOCK", "2026-12-22 08:30:05");
  common.StoreNo = "0/1";  // never a path: only its letters and digits name the file
  EXPECT_EQ(printerSpool().state, PrinterSpool::kPdf);
  printer.printLine("LABOR SUMMARY");
  printer.print("\f");
  EXPECT_EQ(dir.listing(), "");  // drawn at the report's end, not before
  printer.endReport();
  printer.printLine("LABOR SUMMARY");
  printer.endReport();
  printer.print("");  // printer codes alone draw no page and file nothing
  printer.endReport();
  EXPECT_EQ(dir.listing(), "KVT-01-20261222-083005-2.pdf KVT-01-20261222-083005.pdf");
  EXPECT_EQ(printer.lastPdf(), dir.file("KVT-01-20261222-083005-2.pdf"));
  EXPECT_EQ(dir.get("KVT-01-20261222-083005.pdf").substr(0, 5), "%PDF-");
  EXPECT_TRUE(terminal->waits.empty());
}

// A PDF folder that is not there yet is made with the first report, folders above it too,
// instead of the printer being not ready.
TEST_F(PrinterTest, PdfDestinationMakesItsFolder) {
  ScopedEnv env("KV_PRINTER", "pdf:" + dir.file("reports/2026"));
  ScopedEnv clock("KV_CLOCK", "2026-12-22 08:30:05");
  common.StoreNo = "001";
  printer.printLine("LABOR SUMMARY");
  printer.endReport();
  EXPECT_EQ(dir.get("reports/2026/KVT-001-20261222-083005.pdf").substr(0, 5), "%PDF-");
  EXPECT_TRUE(terminal->waits.empty());
}

TEST_F(PrinterTest, SpoolFileKeepsAnIndexOfItsReports) {
  dir.put("lpt1.prn", "OLDER\r\n");  // printed before the index was kept
  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  ScopedEnv clock("KV_CLOCK", "2026-12-22 08:30:05");
  common.StoreNo = "001";
  printer.setReportTitle("Ledger transfer\r\nreview");  // a title stays on its index line
  printer.printLine("FIRST");
  printer.endReport();
  printer.print("SECOND\f");  // a report without a title
  printer.endReport();
  EXPECT_EQ(dir.get("lpt1.IDX"),
            "7 7 ? 001 2026-12-22 08:30:05 Ledger transferreview\r\n"
            "14 7 ? 001 2026-12-22 08:30:05\r\n");
  const auto reports = spooledReports(dir.file("lpt1.prn"), 21);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].program, "?");
  EXPECT_EQ(reports[0].length, 7);
  EXPECT_EQ(reports[2].offset, 14);
  EXPECT_EQ(reports[2].printedAt, "2026-12-22 08:30:05");
  EXPECT_EQ(reports[1].title, "Ledger transferreview");
  EXPECT_EQ(reports[2].title, "");
}

TEST(SpooledReports, DamagedOrStaleIndexLinesLeaveEveryByteCovered) {
  TempDir dir;
  dir.put("s.IDX",
          "0 10 KV0261 001 2026-12-22 08:00:00\r\n"
          "garbage\r\n"
          "5 10 KV0205 001 2026-12-22 08:01:00\r\n"      // overlaps the first
          "20 10 KV0204 001 2026-12-22 08:02:00\r\n"     // leaves 10..19 uncovered
          "30 500 KV0213 001 2026-12-22 08:03:00\r\n");  // past the spool's end
  const auto reports = spooledReports(dir.file("s.prn"), 40);
  struct Expected {
    long offset, length;
    const char* program;
  } expected[] = {{0, 10, "KV0261"}, {10, 10, "?"}, {20, 10, "KV0204"}, {30, 10, "?"}};
  ASSERT_EQ(reports.size(), std::size(expected));
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].offset, expected[i].offset) << i;
    EXPECT_EQ(reports[i].length, expected[i].length) << i;
    EXPECT_EQ(reports[i].program, expected[i].program) << i;
  }
  EXPECT_EQ(spoolIndexPath("print/PRINTER.PRN"), "print/PRINTER.IDX");
  EXPECT_EQ(spoolIndexPath("/srv/v1.2/lpt"), "/srv/v1.2/lpt.IDX");
}

TEST_F(PrinterTest, FileGetsTheBytesAppendedRaw) {
  dir.put("lpt1.prn", "EARLIER REPORT\r\n\f");
  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  printer.print(everyByte());
  printer.printLine("LINE ONE");
  printer.printLine();
  printer.endReport();
  printer.print(
      "\x1b\x0f"
      "SECOND REPORT\f");
  printer.endReport();
  EXPECT_EQ(dir.get("lpt1.prn"), "EARLIER REPORT\r\n\f" + everyByte() +
                                     "LINE ONE\r\n\r\n\x1b\x0f"
                                     "SECOND REPORT\f");
  EXPECT_TRUE(terminal->waits.empty());
  EXPECT_EQ(printer.pendingBytes(), 0u);
}

TEST_F(PrinterTest, DefaultIsTheSpoolFileUnderTheCurrentDirectory) {
  ScopedCwd cwd(dir.path());
  ScopedEnv env("KV_PRINTER", std::nullopt);
  printer.printLine("SPOOLED");
  printer.endReport();
  EXPECT_EQ(dir.get("print/PRINTER.PRN"), "SPOOLED\r\n");
}

TEST_F(PrinterTest, OutOfPaperPromptsThenPrintsOnceWhereThePrinterNowIs) {
  ScopedEnv env("KV_PRINTER", "/dev/full");
  const std::string fixed = dir.file("fixed.prn");
  terminal->key(keys::Enter, [&] { setenv("KV_PRINTER", fixed.c_str(), 1); });

  printer.print("\x1b\x0f");
  printer.printLine("LABOR PROJECTION");
  printer.print("\f");
  printer.endReport();

  EXPECT_EQ(printer.lastError(), err::kOutOfPaper);
  ASSERT_EQ(terminal->waits.size(), 1u);
  const ScreenImage& prompt = terminal->waits[0];
  EXPECT_EQ(rowText(prompt, 1), fullRow("* * * P R I N T E R   N O T   R E A D Y * * *"));
  EXPECT_EQ(rowText(prompt, 2), fullRow(""));
  EXPECT_EQ(rowText(prompt, 3),
            fullRow("PRESS <ENTER> WHEN READY OR [F1] TO EXIT THIS SECTION..."));
  EXPECT_EQ(terminal->count("bell"), 1);
  EXPECT_EQ(dir.get("fixed.prn"), "\x1b\x0fLABOR PROJECTION\r\n\f");
}

TEST_F(PrinterTest, MissingDirectoryIsADeviceTimeoutUntilItIsThere) {
  ScopedEnv env("KV_PRINTER", dir.file("spool/lpt1.prn"));
  terminal->key("x");  // not ready yet: beeps and waits on
  terminal->key(keys::Enter, [&] { mkdir(dir.file("spool").c_str(), 0755); });
  printer.printLine("ORDER");
  printer.endReport();
  EXPECT_EQ(printer.lastError(), err::kDeviceTimeout);
  EXPECT_TRUE(promptShown(0));
  EXPECT_EQ(dir.get("spool/lpt1.prn"), "ORDER\r\n");
}

// A printer device that is not there (unplugged) is a device timeout; no file is made in its
// place under /dev, and the retry prints where KV_PRINTER points now.
TEST_F(PrinterTest, MissingDeviceIsADeviceTimeoutAndIsNotCreated) {
  const std::string device = "/dev/kvt-unplugged-lp9";
  ASSERT_FALSE(std::filesystem::exists(device));
  ScopedEnv env("KV_PRINTER", device);
  const std::string fixed = dir.file("fixed.prn");
  bool createdBeforeRetry = true;
  terminal->key(keys::Enter, [&] {
    createdBeforeRetry = std::filesystem::exists(device);
    setenv("KV_PRINTER", fixed.c_str(), 1);
  });
  printer.printLine("DAY PAGE");
  printer.endReport();
  std::error_code ec;
  std::filesystem::remove(device, ec);  // in case it was made after all
  EXPECT_EQ(printer.lastError(), err::kDeviceTimeout);
  EXPECT_TRUE(promptShown(0));
  EXPECT_FALSE(createdBeforeRetry);
  EXPECT_EQ(dir.get("fixed.prn"), "DAY PAGE\r\n");
}

TEST_F(PrinterTest, CommandGetsTheReport) {
  ScopedEnv env("KV_PRINTER", "|cat > '" + dir.file("piped.prn") + "'");
  printer.print(everyByte());
  printer.printLine("END");
  printer.endReport();
  EXPECT_EQ(dir.get("piped.prn"), everyByte() + "END\r\n");
  EXPECT_TRUE(terminal->waits.empty());
}

TEST_F(PrinterTest, FailingCommandIsADeviceFaultAndTheRetryPipesTheWholeReport) {
  ScopedEnv env("KV_PRINTER", "|cat > '" + dir.file("first.prn") + "'; exit 3");
  const std::string second = "|cat > '" + dir.file("second.prn") + "'";
  terminal->key(keys::Enter, [&] { setenv("KV_PRINTER", second.c_str(), 1); });
  printer.printLine("PAGE 1");
  printer.printLine("PAGE 2");
  printer.endReport();
  EXPECT_EQ(printer.lastError(), err::kDeviceFault);
  EXPECT_TRUE(promptShown(0));
  EXPECT_EQ(dir.get("second.prn"), "PAGE 1\r\nPAGE 2\r\n");
  EXPECT_EQ(printer.pendingBytes(), 0u);
}

TEST_F(PrinterTest, CommandThatDoesNotExistPromptsAndF1LeavesWithFilesClosed) {
  ScopedEnv env("KV_PRINTER", "|kv-no-such-printer-command-here");
  RecordFile data;
  data.open(dir.file("KVD050"), 256);
  terminal->key(keys::F1);
  try {
    printer.printLine("NEVER PRINTED");
    printer.endReport();
    ADD_FAILURE() << "F1 did not leave";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.target, "KV0000");
  }
  EXPECT_EQ(printer.lastError(), err::kDeviceFault);
  EXPECT_TRUE(promptShown(0));
  EXPECT_FALSE(data.isOpen());
  EXPECT_EQ(printer.pendingBytes(), 0u);  // closed with the other files
}

TEST_F(PrinterTest, FifoWithoutAReaderIsADeviceFault) {
  const std::string fifo = dir.file("lpt.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ScopedEnv env("KV_PRINTER", fifo);
  int reader = -1;
  terminal->key(keys::Enter, [&] { reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); });
  printer.printLine("FIFO LINE");
  EXPECT_EQ(printer.lastError(), err::kDeviceFault);
  ASSERT_GE(reader, 0);
  char buf[64];
  ssize_t n = read(reader, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "FIFO LINE\r\n");
  printer.endReport();
  close(reader);
}

// A command that never reads or never ends (a spooler that hangs) gets the device timeout: the
// not-ready prompt, F1 leaves, and the command is ended. Both a report small enough for the pipe
// (the wait for the command's end) and one larger than it (the writes) are covered.
TEST_F(PrinterTest, CommandThatHangsTimesOutIsEndedAndF1Leaves) {
  for (const size_t size : {size_t{20}, size_t{300000}}) {
    SCOPED_TRACE(size);
    const std::string pidFile = dir.file("sleep.pid");
    ScopedEnv env("KV_PRINTER", "|echo $$ > '" + pidFile + "'; exec sleep 40");
    printer.setDeviceTimeout(0.3);
    terminal->waits.clear();
    terminal->key(keys::F1);
    const auto start = std::chrono::steady_clock::now();
    try {
      printer.print(std::string(size, 'X'));
      printer.endReport();
      ADD_FAILURE() << "F1 did not leave";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.target, "KV0000");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(printer.lastError(), err::kDeviceTimeout);
    EXPECT_TRUE(promptShown(0));
    const pid_t sleeper = static_cast<pid_t>(std::stol(dir.get("sleep.pid")));
    EXPECT_NE(kill(sleeper, 0), 0);  // ended and reaped
  }
}

// After the timeout Enter prints the whole report once at the destination now named.
TEST_F(PrinterTest, CommandThatHangsThenEnterPipesTheWholeReportAgain) {
  ScopedEnv env("KV_PRINTER", "|sleep 40");
  printer.setDeviceTimeout(0.3);
  const std::string good = "|cat > '" + dir.file("good.prn") + "'";
  terminal->key(keys::Enter, [&] { setenv("KV_PRINTER", good.c_str(), 1); });
  printer.printLine("PAGE 1");
  printer.endReport();
  EXPECT_EQ(printer.lastError(), err::kDeviceTimeout);
  EXPECT_TRUE(promptShown(0));
  EXPECT_EQ(dir.get("good.prn"), "PAGE 1\r\n");
}

// A device that stops taking bytes part-way through a report: every retry goes on exactly at
// the first byte the device did not take, so the whole report arrives once.
TEST_F(PrinterTest, DeviceTimeoutPartWayResumesWithoutLosingOrDoublingBytes) {
  const std::string fifo = dir.file("slow.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ScopedEnv env("KV_PRINTER", fifo);
  printer.setDeviceTimeout(0.05);

  std::string received;
  auto drain = [&] {
    char buf[8192];
    for (;;) {
      ssize_t n = read(reader, buf, sizeof buf);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
    }
  };
  for (int i = 0; i < 40; ++i) terminal->key(keys::Enter, drain);

  std::string report;
  for (int i = 0; i < 10000; ++i) report += "LINE " + std::to_string(i) + " OF THE DAY PAGE\r\n";
  ASSERT_GT(report.size(), 3 * 65536u);  // more than the FIFO holds at once
  for (size_t at = 0; at < report.size(); at += 40000) printer.print(report.substr(at, 40000));
  printer.endReport();
  drain();
  close(reader);

  EXPECT_EQ(printer.lastError(), err::kDeviceTimeout);
  EXPECT_TRUE(promptShown(0));
  EXPECT_EQ(received.size(), report.size());
  EXPECT_TRUE(received == report);
}

TEST_F(PrinterTest, CloseDropsWhatThePrinterDidNotTake) {
  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  printer.printLine("HALF A REPORT");
  closeAllFiles();  // an error elsewhere: the frame closes every file
  EXPECT_EQ(printer.pendingBytes(), 0u);
  EXPECT_EQ(dir.get("lpt1.prn"), "HALF A REPORT\r\n");  // what was printed stays printed
}

// A report is written by pages, not by lines: its first line at once (a printer that is off
// is found there), then one write at every form feed, to a file, a FIFO and a command alike.
TEST_F(PrinterTest, AReportIsWrittenOncePerPage) {
  ASSERT_GE(writeCalls(), 0) << "no write count for this thread";
  const std::string fifo = dir.file("lpt.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string report = pagedReport(3);
  ASSERT_LT(report.size(), 60000u);  // the FIFO holds it all
  struct Case {
    std::string destination;
    std::string file;  // where the bytes are read back ("" for the FIFO)
  } cases[] = {
      {dir.file("lpt1.prn"), "lpt1.prn"},
      {fifo, ""},
      {"|cat > '" + dir.file("piped.prn") + "'", "piped.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    ScopedEnv env("KV_PRINTER", c.destination);
    const long before = writeCalls();
    printByLines(printer, report);
    const long writes = writeCalls() - before;  // the first line, then the three pages
    EXPECT_GE(writes, 4);
    EXPECT_LE(writes, 4 + kProbeWrites);
    printer.endReport();
    std::string printed;
    if (c.file.empty()) {
      char buf[65536];
      const ssize_t n = read(reader, buf, sizeof buf);
      printed.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    } else {
      printed = dir.get(c.file);
    }
    EXPECT_TRUE(printed == report);
  }
  close(reader);
  EXPECT_TRUE(terminal->waits.empty());
}

// A page longer than a block, and a report without form feeds, go out in blocks of 64 KiB.
TEST_F(PrinterTest, ALongPageIsWrittenInBlocks) {
  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  std::string report;
  for (int l = 0; l < 20000; ++l) report += "LINE " + std::to_string(l) + " OF ONE LONG PAGE\r\n";
  const long before = writeCalls();
  printByLines(printer, report);
  const long writes = writeCalls() - before;  // the first line, then a block per 64 KiB
  EXPECT_GE(writes, static_cast<long>(report.size() / 65536));
  EXPECT_LE(writes, static_cast<long>(report.size() / 65536 + 1) + kProbeWrites);
  printer.endReport();
  EXPECT_TRUE(dir.get("lpt1.prn") == report);
}

// The file stops growing in the middle of a page (a disk quota, a full spool): the not-ready
// prompt comes where that page is written, and after Enter the report goes on at the first
// byte the file did not take. Every byte arrives once.
TEST_F(PrinterTest, AFileThatStopsInMidReportGetsEveryByteOnce) {
  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  const std::string report = pagedReport(4);
  const rlim_t cut = report.size() / 2 + 17;  // in the middle of page 3
  const std::string atPrompt = printHeldAt(cut, "lpt1.prn", [&] {
    printByLines(printer, report);
    printer.endReport();
  });

  EXPECT_EQ(printer.lastError(), err::kOutOfPaper);  // no more room, as on a full disk
  EXPECT_TRUE(promptShown(0));
  EXPECT_EQ(terminal->waits.size(), 1u);
  EXPECT_EQ(atPrompt.size(), cut);
  EXPECT_TRUE(dir.get("lpt1.prn") == report);
  EXPECT_EQ(printer.pendingBytes(), 0u);
}

// The report writer makes its lines where the printer holds them: the report is written once
// per page, and a file that stops in the middle of a page still gets every byte once after the
// prompt.
TEST_F(PrinterTest, AReportsLinesAreWrittenByPagesAndOnceThroughThePrompt) {
  std::string expected;
  for (int p = 1; p <= 4; ++p) {
    for (int l = 1; l <= 60; ++l)
      expected += "PAGE " + std::to_string(p) + (l < 10 ? " LINE  " : " LINE ") +
                  std::to_string(l) + " OF THE DAY\r\n";
    expected += "\f";
  }
  auto printPages = [](Report& report) {
    for (int p = 1; p <= 4; ++p) {
      for (int l = 1; l <= 60; ++l) report.lineUsing("PAGE # LINE ## OF THE DAY", {p, l});
      report.formFeed();
    }
  };
  {
    ScopedEnv env("KV_PRINTER", dir.file("lpt0.prn"));
    Report report{printer};
    const long before = writeCalls();
    printPages(report);
    const long writes = writeCalls() - before;  // the first line, then the four pages
    report.end();
    EXPECT_GE(writes, 5);
    EXPECT_LE(writes, 5 + kProbeWrites);
    EXPECT_TRUE(dir.get("lpt0.prn") == expected);
  }

  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  const rlim_t cut = expected.size() / 2 + 17;  // in the middle of page 3
  const std::string atPrompt = printHeldAt(cut, "lpt1.prn", [&] {
    Report report{printer};
    printPages(report);
    report.end();
  });

  EXPECT_TRUE(promptShown(0));
  EXPECT_EQ(terminal->waits.size(), 1u);
  EXPECT_EQ(atPrompt.size(), cut);
  EXPECT_TRUE(dir.get("lpt1.prn") == expected);
  EXPECT_EQ(printer.pendingBytes(), 0u);
}

// Bytes held for the page being printed are on paper whenever the program waits for a key,
// and an error elsewhere (every file closed) still prints what the report had printed.
TEST_F(PrinterTest, HeldBytesArePrintedAtAKeyWaitAndWhenFilesAreClosed) {
  ScopedEnv env("KV_PRINTER", dir.file("lpt1.prn"));
  Printer& programs = kv::printer();
  std::string atWait;
  terminal->key("x", [&] { atWait = dir.get("lpt1.prn"); });
  programs.printLine("HEADING");
  programs.printLine("LINE 1");
  EXPECT_EQ(dir.get("lpt1.prn"), "HEADING\r\n");  // held: the page is not done
  screen().waitKey();
  EXPECT_EQ(atWait, "HEADING\r\nLINE 1\r\n");
  programs.printLine("LINE 2");
  closeAllFiles();
  EXPECT_EQ(dir.get("lpt1.prn"), "HEADING\r\nLINE 1\r\nLINE 2\r\n");
  EXPECT_EQ(programs.pendingBytes(), 0u);
}

// A command that reads nothing and ends (its pipe broken) is a device fault, not the end of the
// program. The printer handles the broken pipe with a handler of its own rather than by
// ignoring the signal, so that the programs a hand-over starts begin with its default.
TEST_F(PrinterTest, ACommandThatStopsReadingIsADeviceFaultAndTheSignalStaysDefaultForOthers) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &before), 0);
  ScopedEnv env("KV_PRINTER", "|exit 0");
  const std::string good = "|cat > '" + dir.file("good.prn") + "'";
  terminal->key(keys::Enter, [&] { setenv("KV_PRINTER", good.c_str(), 1); });
  const std::string report(300000, 'X');
  printer.print(report);
  printer.endReport();
  EXPECT_EQ(printer.lastError(), err::kDeviceFault);
  EXPECT_TRUE(promptShown(0));
  EXPECT_TRUE(dir.get("good.prn") == report);
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &now), 0);
  // (A test run started with the signal ignored keeps it so: the printer leaves it.)
  if (before.sa_handler != SIG_IGN) {
    EXPECT_NE(now.sa_handler, SIG_IGN);
  }
}

}  // namespace
}  // namespace kv
