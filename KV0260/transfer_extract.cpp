// KV0260, the general-ledger transfer extract.
//
// Step labels (the LINE of an error-log line):
//   100  start: stand-by screen "-Checking Dates-"
//   200  date search: record 1 and BaseDay
//   210  status search for the current day ("A")
//   220  search for the first day of the previous period
//   300  default dates: first day not yet posted, current day
//   310  every day up to today already transferred
//   400  date entry screen
//   410  beginning date
//   420  ending date
//   500  extraction: stand-by screen "-Processing Totals-"
//   510  account table from the transfer account definitions
//   520  transfer file created
//   530  one day of the range read and its amounts rounded
//   540  the day's section written (the posting marks the day once the batch is written)
//   550  totals section, transfer file put in place
//   600  hand-over to the transfer posting
#include "KV0260/transfer_extract.h"

#include <algorithm>

#include "KV0260/record_search.h"
#include "KV0260/wait_screen.h"
#include "common/common_block.h"
#include "common/date_entry.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/screen.h"
#include "formats/gl_transfer.h"

namespace kv {

namespace {

const std::string kBeginPrompt = "Enter Beginning Date for Transfer";
const std::string kEndPrompt = "Enter Ending Date for Transfer   ";
const std::string kInvalidEntry = "Invalid entry...";
const std::string kNoCurrentDay = "The daily financial file has no current day";

// Two-digit years of an entered date are taken from 1986 on (through the two-digit-year window).
constexpr int kEarliestEntryYear = 1986;

}  // namespace

void KV0260::run() {
  setCurrentLine(100);
  normalColor();
  screen().cls();
  showStandBy(kTransferWaitScreen, "-Checking Dates-");

  searchDates();

  closeAllFiles();
  normalColor();
  screen().cls();
  file1_.open(currentInstallation());

  if (!findDefaultDates()) allDaysTransferred();
  enterDates();
  extractTransfer();

  setCurrentLine(600);
  closeAllFiles();
  handOver("kv0261");
}

// ---- Checking dates -----------------------------------------------------------------------

void KV0260::searchDates() {
  setCurrentLine(200);
  FinancialFile days = openFile<FinancialDay>(currentInstallation());
  const FinancialDay first = days.read(1);
  // A file whose first record holds no date has no days to search: BaseDay, the current day and
  // the previous period's start stay 0.
  if (!first.hasDate() || first.dayNumber() == 0) {
    days.close();
    return;
  }
  BaseDay = first.dayNumber();

  // The current day is the record marked "A"; the status bytes ascend along the file.
  setCurrentLine(210);
  const long current =
      runRecordSearch("A", [&](long n) { return std::string(1, days.read(n).dayStatus()); });
  const FinancialDay currentDay = days.read(current);
  CurrentDay = currentDay.dayNumber();
  CurrentPeriod = currentDay.period();

  // The previous period starts in the record after the last one of the period before it: the
  // target of period p - 2 followed by ".5" sorts between the keys of p - 2 and p - 1.
  setCurrentLine(220);
  long candidate = 1;
  if (CurrentPeriod != 1) {
    const std::string target = periodKey(CurrentPeriod - 2) + ".5";
    auto keyOf = [&](long n) { return periodKey(days.read(n).period()); };
    const long ended = runRecordSearch(target, keyOf);
    // When even record 1 sorts above the target, no record of period p - 2 is in the file and
    // the previous period begins in record 1 itself, not in the record after it.
    candidate = (ended == 1 && keyOf(1) > target) ? 1 : ended + 1;
  }
  const FinancialDay start = days.read(candidate);
  if (start.period() == CurrentPeriod - 1) PrevPeriodStart = start.dayNumber();
  days.close();
}

// ---- Default dates and date entry ---------------------------------------------------------

bool KV0260::findDefaultDates() {
  setCurrentLine(300);
  // The proposal begins with the first day, from the previous period's start to the current
  // day, that no posting run has marked yet. Without a usable start (no dated record 1, no
  // previous period in the file) the days are looked at from record 1.
  long first = 1;
  if (BaseDay > 0 && PrevPeriodStart > 0)
    first = std::max(1L, financialRecordNo(PrevPeriodStart, BaseDay));
  const long last = financialRecordNo(CurrentDay, BaseDay);
  long taken = 0;
  for (long d = first; d <= last; ++d) {
    if (file1_.read(d).transferMark() != 'P') {
      taken = d;
      break;
    }
  }
  // Every day up to today already posted: the review looks at the whole stretch again.
  const bool open = taken > 0 || last < first;
  if (taken == 0) taken = first;
  BeginText = dateText(recordDay(file1_.read(taken), taken));
  EndText = dateText(CurrentDay);
  return open;
}

void KV0260::allDaysTransferred() {
  // Proposing the stretch again would post it a second time; the manager is told instead, and
  // a posting run ends with nothing written.
  setCurrentLine(310);
  normalColor();
  screen().cls();
  paintTransferBar(1, "KVT General Ledger Transfer");
  screen().printAt(10, 10, "Every day up to today has been transferred to the ledger.");
  const bool posting = common.MenuFunc == 1;
  screen().printAt(12, 10, posting ? "Nothing is left to post." : "The review shows them again.");
  screen().pause(5.0);
  if (posting) leaveToMainMenu();
}

void KV0260::enterDates() {
  setCurrentLine(400);
  normalColor();
  screen().cls();
  paintTransferBar(1, "KVT General Ledger Transfer");
  paintTransferBar(24, "Press [F1] to exit");
  normalColor();
  screen().printAt(10, 10, kBeginPrompt + " " + BeginText);
  screen().printAt(12, 10, kEndPrompt + " " + EndText);

  setCurrentLine(410);
  BeginText = editDate(kBeginPrompt, 10, 10, BeginText);
  BeginDay = dayOfText(BeginText);
  setCurrentLine(420);
  EndText = editDate(kEndPrompt, 12, 10, EndText);
  EndDay = dayOfText(EndText);
}

// Edits one date in three two-character fields after the prompt: month, day, year, or day,
// month, year when the store shows dates day first. An empty part keeps the date proposed.
// Returns the date as MM/DD/YY.
std::string KV0260::editDate(const std::string& prompt, int row, int col, std::string dateText) {
  const bool dayFirst = dates::dayFirstDates(common.OptionFlags);
  const EnteredDate date = enterDate({
      .row = row,
      .col = col,
      .prompt = prompt + " ",
      .dayFirst = dayFirst,
      .earliestYear = kEarliestEntryYear,
      .preset = dateText,
      // Stepping back from the first part of the month-first form is the way out of the
      // program; the day-first form's first part is simply asked again.
      .firstBack = dayFirst ? FirstPartBack::kStay : FirstPartBack::kLeave,
      .error = kInvalidEntry,
      // A date before the first day of the file would make the extract read records that do
      // not exist: the date is entered again.
      .accept = [this](const EnteredDate& d) { return BaseDay == 0 || d.dayNumber() >= BaseDay; },
      // Without a current day the proposal is no date: the manager is told why it is refused.
      .refusedDateError = CurrentDay == 0 ? kNoCurrentDay : "",
  });
  if (!date.taken()) leaveToMainMenu();
  return date.text;
}

void KV0260::leaveToMainMenu() {
  closeAllFiles();
  handOver("kv0000");
}

// ---- Extraction ---------------------------------------------------------------------------

void KV0260::extractTransfer() {
  setCurrentLine(500);
  normalColor();
  screen().cls();
  showStandBy(kTransferWaitScreen, "-Processing Totals-");

  setCurrentLine(510);
  buildAccountTable();

  setCurrentLine(520);
  TransferFileWriter out(transferFileName(currentInstallation()));
  screen().locate(12, 1);

  const long first = financialRecordNo(BeginDay, BaseDay);
  const long last = financialRecordNo(EndDay, BaseDay);
  for (long d = first; d <= last; ++d) {
    setCurrentLine(530);
    FinancialDay day = file1_.read(d);
    bool hasAmounts = false;
    for (Account& a : accounts_) {
      a.dayAmount = day.amount(a.def.field);
      if (a.dayAmount != 0) {
        hasAmounts = true;
        a.dayAmount = roundToCents(a.dayAmount);
        a.total += a.dayAmount;
      }
    }
    if (!hasAmounts) continue;

    setCurrentLine(540);
    out.header(dateText(recordDay(day, d)), common.StoreNo);
    for (const Account& a : accounts_) out.account(a.fields, a.dayAmount);
  }

  setCurrentLine(550);
  out.header("Totals", common.StoreNo);
  for (const Account& a : accounts_) out.account(a.fields, a.total);
  out.commit();
}

void KV0260::buildAccountTable() {
  TransferAccountFile defs = openFile<TransferAccountDef>(currentInstallation());
  accounts_.clear();
  for (const TransferAccount& def : transferredAccounts(defs))
    accounts_.push_back({def, transferAccountFields(def.description, def.side, def.account)});
  defs.close();
}

// ---- Dates of the file --------------------------------------------------------------------

float KV0260::recordDay(const FinancialDay& day, long n) const {
  const float own = day.dayNumber();
  if (own != 0) return own;
  return BaseDay == 0 ? 0 : BaseDay + static_cast<float>(n - 1);
}

std::string KV0260::dateText(float dayNumber) {
  return dayNumber == 0 ? "00/00/00" : transferDateText(dayNumber);
}

float KV0260::dayOfText(const std::string& text) {
  const int month = static_cast<int>(val(text.substr(0, 2)));
  const int day = static_cast<int>(val(text.substr(3, 2)));
  const int year = static_cast<int>(val(text.substr(6, 2)));
  return dates::dayNumber(dates::fullYear(year), month, day);
}

}  // namespace kv
