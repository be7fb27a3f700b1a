// The printer every report and form of the suite is printed on. Bytes go out as the programs
// give them: code page 437 text and the printer's own control codes (compressed print, form
// feed), nothing translated.
//
// Destination, from KV_PRINTER:
//   a file path     bytes appended to the file (created when missing)
//   a device path   a character device or a FIFO (/dev/lp0, /dev/usb/lp0, a spool FIFO)
//   "pdf:DIR"       each report drawn as its own PDF in the directory DIR, named by program,
//                   store and time ("KV0261-001-20261222-083000.pdf"), written at the
//                   report's end (a missing directory is a device timeout, a file that cannot
//                   be written a device fault)
//   "|command"      each report piped to `/bin/sh -c command` (for example "|lp -o raw"); the
//                   command's output is discarded, its exit status checked at the report's end
//   unset or empty  the spool file "print/PRINTER.PRN" under the current directory (the print/
//                   directory is made when missing; it is the suite's own spool)
// A report printed into a regular file gets its line in the spool index (spool_index.h).
// The destination is opened when a report begins and again at every retry after the
// not-ready prompt, and KV_PRINTER is read afresh each time: a user who points it at another
// printer before pressing Enter prints there.
//
// A report is held and written in large blocks, not line by line: its first bytes go out at
// once (a printer that is not there is found at the report's first line), then the bytes are
// written at every form feed (a page), whenever 64 KiB are held, at the report's end, before
// every key wait and pause (what the user could look at is on paper) and when the destination
// is closed. A device or a command takes each block as fast as it reads.
//
// A destination that fails is a printer error: 24 device timeout (the device or its directory
// is missing, or the device took nothing for the device timeout), 25 device fault (a FIFO
// without a reader, a broken pipe, a command that fails or cannot be run, any other I/O
// error), 27 out of paper (no space left, as on /dev/full). A printer error never unwinds the
// program: the not-ready prompt runs where the printing is, and after Enter the printing goes
// on exactly where the printer stopped taking bytes, so that no byte is lost or printed twice.
// For a command destination the command's run is the unit: a run that fails has printed
// nothing, and the retry pipes the whole report again to a new run. A command is written to
// as fast as it reads. The device timeout (10 seconds unless set) holds for every destination:
// a device or command that takes no bytes for that long, or a command that has not ended that
// long after the report's end, is a device timeout; the command is then ended (with whatever
// it started) before the not-ready prompt, so F1 there leaves at once.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "common/record_file.h"

namespace kv {

/// Where the printer's bytes go, as read from KV_PRINTER.
struct PrinterDestination {
  enum Kind { kFile, kCommand, kPdf };
  Kind kind = kFile;
  std::string target;      // the path (kFile: file or device; kPdf: the directory), or the
                           // shell command (kCommand)
  bool isDefault = false;  // the spool file "print/PRINTER.PRN" (KV_PRINTER unset or empty)
};

/// The destination KV_PRINTER names now.
PrinterDestination printerDestination();

/// What a viewer of the printed output finds at the printer's destination now.
struct PrinterSpool {
  enum State {
    kFile,      // a regular file: what was printed there can be read back
    kMissing,   // a file path where nothing has been printed yet
    kNotAFile,  // a device, a FIFO, a directory: printed bytes cannot be read back
    kCommand,   // "|command": the bytes went to a command
    kPdf,       // "pdf:DIR": every report is a PDF file in the directory `path`
  };
  State state = kMissing;
  std::string path;  // the resolved file or device path; the command for kCommand
};
PrinterSpool printerSpool();

/// Keeps the bytes of a report that could not be delivered (the user left at the not-ready
/// prompt after the program's files had changed) in the suite's own spool, "print/PRINTER.PRN"
/// under the current directory (made when missing), with its line in the spool index, so that
/// the viewer of printed reports shows it, under `title`. Returns the spool's path as the user
/// sees it, or "" when it cannot be written (the printer's destination is that very spool, or it
/// fails too).
std::string keepUndeliveredReport(std::string_view bytes, const std::string& title = "");
/// The suite's own spool file, "print/PRINTER.PRN" under the current directory, resolved.
std::string ownSpoolPath();

/// The printer error (24, 25 or 27) for an operating-system error met at the destination is
/// deviceErrorNumber (file_system.h).

class Printer : public OpenFile {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() override;

  /// Prints bytes as they stand. The first bytes of a report open the destination and go out
  /// at once; later bytes are held until the next block is written (see above). Where a block
  /// is written, a printer error runs the not-ready prompt and the call returns once the
  /// printer has taken the block (a command destination: once it is on its way to it). F1 in
  /// the prompt hands control to the main menu from there.
  void print(std::string_view bytes);
  /// `line` followed by CR LF, the end of a printed line.
  void printLine(std::string_view line = "");
  /// Prints the bytes `build(block)` adds to the end of `block`, the bytes held for the
  /// printer: a report's line made where it is held rather than made and then copied there.
  /// `build` returns whether they may hold a form feed. When `build` throws, what it added is
  /// taken back: nothing of it is printed.
  template <class Build>
  void printBuilt(Build&& build) {
    const size_t from = report_.size();
    bool pageEnds = false;
    try {
      pageEnds = build(report_);
    } catch (...) {
      report_.resize(from);
      throw;
    }
    if (report_.size() > from) held(pageEnds);
  }

  /// Writes every byte held so far to the destination (with the not-ready prompt on a printer
  /// error), so that what was printed is on paper before the program goes on.
  void flush();
  /// flush, when bytes are held and no printer error is being handled now: the screen calls it
  /// before every key wait and pause.
  void flushBeforeWait();
  /// Ends the report: flushes, closes the destination and, for a command, waits for it and
  /// checks its exit status (not zero: error 25, prompt, and the report is piped again).
  /// Every report ends with it, so that the next program finds the whole report.
  void endReport();

  /// Closes the destination without the prompt (all files closed after an error, or on F1 in
  /// the prompt): an open destination is given the bytes held for it once more, without the
  /// prompt; bytes the printer does not take are dropped; a command gets the end of its input
  /// and is waited for (at most the device timeout, then ended), its status not checked.
  void close() override;

  /// Seconds a device may take no bytes before that is a device timeout (error 24).
  void setDeviceTimeout(double seconds) { deviceTimeout_ = seconds; }

  /// Bytes of the current report not yet known to be printed: for a file or device the bytes
  /// it has not taken, for a command the whole report until the command has ended well.
  size_t pendingBytes() const { return report_.size(); }
  /// Bytes of the current report held and not yet written to the destination.
  size_t heldBytes() const { return report_.size() - sent_; }
  /// The last printer error met (24, 25, 27), 0 when none yet.
  int lastError() const { return lastError_; }
  /// Names the report being printed (or about to be) for the spool's index, where the viewer of
  /// printed reports lists it by that name. The name goes with the report's end.
  void setReportTitle(std::string title) { title_ = std::move(title); }

  /// The PDF file the last report of a "pdf:DIR" destination went to ("" when none yet).
  const std::string& lastPdf() const { return lastPdf_; }

 private:
  // Bytes held before a block is written, for a report with long pages or none.
  static constexpr size_t kBlockBytes = 64 * 1024;

  // Bytes have been added to the report: the report's first bytes go at once, then a page
  // (its form feed) or a full block.
  void held(bool pageEnds) {
    if (started_ && heldBytes() < kBlockBytes && !pageEnds) return;
    flush();
  }
  // One attempt: open when closed, send everything pending; returns 0 or a printer error.
  int trySend();
  int tryOpen();
  int tryFinish();
  int tryFinishPdf();
  void indexReport();
  void closeDestination(bool checkStatus, int* error);
  // Runs attempts, with the not-ready prompt after each failure, until `attempt` succeeds.
  template <class Attempt>
  void untilDone(Attempt attempt);

  PrinterDestination dest_;
  int fd_ = -1;
  pid_t child_ = -1;
  std::string report_;  // bytes of the current report not yet known to be printed
  size_t sent_ = 0;     // bytes of report_ written to the open destination
  bool started_ = false;   // the report's destination has been opened (its first bytes went)
  bool attempting_ = false;  // a block is being written, or its not-ready prompt is up
  double deviceTimeout_ = 10.0;
  int lastError_ = 0;
  std::string path_;       // the file or device path open now
  long reportStart_ = -1;  // size of the spool file when the report began (-1: not a file)
  std::string lastPdf_;
  std::string title_;      // the name of the report being printed, for the index
};

/// The printer of the running program.
Printer& printer();

/// For a program without a screen (a command-line tool, a nightly job): a printer that is not
/// ready raises its printer error (24, 25 or 27) as a RunError, with what the destination
/// said, instead of asking at the not-ready prompt. Off by default.
void setPrinterPromptless(bool promptless);

}  // namespace kv
