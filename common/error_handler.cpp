#include "common/error_handler.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "common/clock.h"
#include "common/common_block.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/terminal/terminal.h"
#include "common/text_file.h"

namespace kv {

bool overflowIsNotError() {
  return programInfo().overflowIsNotError;
}


namespace {

// The error log every program appends to; it lives in the current directory, without a path,
// so that support finds the errors of every program of the installation in one place.
constexpr const char* kErrorLog = "KVDELOG";

constexpr const char* kLogFormat =
    "PROG \\      \\  ERROR  ###  LINE  #####  DATE  \\        \\  TIME  \\      \\";
constexpr const char* kLogFormatAbend =
    "PROG \\      \\  ABEND  ###  LINE  #####  DATE  \\        \\  TIME  \\      \\";

constexpr const char* kNotReady = "* * * P R I N T E R   N O T   R E A D Y * * *";
constexpr const char* kReadyOrExit = "PRESS <ENTER> WHEN READY OR [F1] TO EXIT THIS SECTION...";
constexpr const char* kConsultManual = "PLEASE CONSULT YOUR OPERATORS MANUAL";
constexpr const char* kForHelp = "FOR HELP...";
constexpr const char* kPressEnter = "PRESS <ENTER> TO CONTINUE...";

// The last row that line-by-line messages use; below it is the key line of the screen.
constexpr int kLastTextRow = 24;

// Prints whole lines one under another from row 1 of a cleared screen, as the handler's
// messages run down the screen: a line longer than 80 columns goes on over the next row, and
// once row 24 is passed rows 1-24 scroll up by one (row 25 stays as it is).
class LineOutput {
 public:
  void line(std::string_view text) {
    do {
      makeRoom();
      std::string_view part = text.substr(0, kCols);
      screen().printAt(row_, 1, part);
      text.remove_prefix(part.size());
      ++row_;
    } while (!text.empty());
    if (row_ <= kLastTextRow) screen().locate(row_, 1);
  }

 private:
  void makeRoom() {
    Screen& s = screen();
    while (row_ > kLastTextRow) {
      s.scrollTextUp();
      --row_;
    }
  }

  int row_ = 1;
};

// The system date (MM-DD-YYYY) and time (HH:MM:SS) of one reading of the clock, so that an
// error just before midnight is not stamped with the next day's date.
struct Stamp {
  std::string date;
  std::string time;
};

Stamp stampNow() {
  Stamp s;
  try {
    clock::DateTime t = clock::now();
    char date[16];
    char time[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", t.month, t.day, t.year);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    s.date = date;
    s.time = time;
  } catch (const RunError&) {
    // A clock that cannot be read (a malformed KV_CLOCK) must not hide the error being
    // reported: the date and time are left blank.
  }
  return s;
}

}  // namespace

std::string errorLogLine(const ProgramInfo& info, int number, int line, const std::string& date,
                         const std::string& time) {
  return printUsing(info.errorWord == ErrorWord::Abend ? kLogFormatAbend : kLogFormat,
                    {info.name, number, line, date, time});
}

std::string errorScreenLine(const ProgramInfo& info, int number, int line, const std::string& date,
                            const std::string& time) {
  return "PROG. " + info.name + (info.errorWord == ErrorWord::Abend ? " ABEND #" : " ERROR #") +
         plainPrint(static_cast<float>(number)) + " LINE#" + plainPrint(static_cast<float>(line)) +
         " TIME " + time + " DATE " + date;
}

void handleRunError(const RunError& error, const std::vector<std::string>& explanation) {
  const ProgramInfo& info = programInfo();
  const Stamp stamp = stampNow();

  // 1. The log line. An error while writing the log cannot itself be logged; the user still
  //    gets the message on the screen.
  std::string notLogged;
  try {
    appendLine(kErrorLog, errorLogLine(info, error.number(), error.line(), stamp.date, stamp.time));
  } catch (const RunError& e) {
    notLogged = "This error could not be written to the error log " + std::string(kErrorLog) +
                " (error " + std::to_string(e.number()) + "): note it down.";
  } catch (const std::exception&) {
    notLogged = "This error could not be written to the error log " + std::string(kErrorLog) +
                ": note it down.";
  }

  // 2, 3. The message.
  Screen& s = screen();
  normalColor();
  s.cls();
  LineOutput out;
  out.line(errorScreenLine(info, error.number(), error.line(), stamp.date, stamp.time));
  out.line("");
  if (!explanation.empty()) {
    for (const std::string& l : explanation) out.line(l);
    out.line("");
  }
  if (!notLogged.empty()) {
    out.line(notLogged);
    out.line("");
  }
  out.line(kPressEnter);

  // 4. Only Enter goes on; other keys are passed over without a beep.
  while (s.waitKey() != keys::Enter) {
  }
  closeAllFiles();
  s.cls();
  handOver("KV0000");
}

void printerNotReady(int number) {
  (void)number;  // the same prompt serves all three printer errors
  Screen& s = screen();
  const uint8_t programAttr = s.attr();
  normalColor();
  s.cls();
  LineOutput out;
  out.line(kNotReady);
  out.line("");
  out.line(kReadyOrExit);

  const std::string& exitKey = common.KeyExit.empty() ? keys::F1 : common.KeyExit;
  std::string key = s.pollKey();
  for (;;) {
    if (key == exitKey) {
      s.cls();
      closeAllFiles();
      handOver("KV0000");
    }
    if (key == keys::Enter) {
      s.cls();
      s.setAttr(programAttr);
      return;
    }
    if (!key.empty() && key == common.KeyHelp) {
      out.line("");
      out.line(kConsultManual);
      out.line(kForHelp);
    }
    // The help key, any other key and no key at all beep; waiting up to a second for the next
    // key keeps the beeping of an unattended prompt to about one a second.
    s.bell();
    key = s.terminal().waitKeyFor(s.image(), 1.0);
    dropHeldRecords();  // the files may have been changed while the prompt waited
  }
}

}  // namespace kv
