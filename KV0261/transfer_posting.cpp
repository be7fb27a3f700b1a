// General-ledger transfer posting.
//
// Step numbers (line labels of the error log):
//   100  start: company number, saved store, mode
//   200  store control look-up for the ledger user number
//   210  store or ledger user failure screens
//   300  unposted-batch check: company control file
//   310  unposted question
//   320  user control file: period and last batch number
//   400  transfer file loaded
//   410  page heading
//   420  section header
//   430  account line
//   440  section end and balance test
//   450  out-of-balance message
//   500  journal batch: work files emptied
//   530  batch detail entries
//   520  batch header entry
//   510  both control files flagged unposted
//   550  the transferred days marked as posted
//   540  the batch listing, end of the printout
//   900  end of job
#include "KV0261/transfer_posting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "KV0261/wait_screen.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "common/stand_by.h"
#include "common/typed_entry.h"
#include "formats/financial.h"
#include "formats/gl_files.h"
#include "formats/store.h"

namespace kv {

namespace {

// Subscript out of range: more journal lines than the emptied work records hold.
constexpr int kSubscriptOutOfRange = 9;

// The largest section the report expects on a page before it starts a new one.
constexpr int kPageLines = 55;

// The balance test allows what floating-point sums leave over, never a whole cent: the
// threshold is the single-precision 0.01, which lies just below one cent.
const double kBalanceTolerance = static_cast<double>(0.01f);

const char* const kColumnHeader =
    "    Acct # Description                                Debits   Credits";
const char* const kAccountFormat =
    "########## \\               \\                       ######.## ######.##";
const char* const kTotalsFormat =
    "Totals                                             ######.## ######.##";
const char* const kTotalsRule =
    "                                                   ========= =========";
const char* const kHeadingFormat =
    "\\        \\    KVT General Ledger Transfer \\     \\    Store: \\ \\  Page ##";
const char* const kBatchLineFormat = "#####  ####.##   ###,###.##   !";
const char* const kNotInBalance =
    "************ Warning Not In Balence.  No Posting Allowed *************";

// Characters from..from+n-1 (1-based) of a text, as much of them as it has.
std::string mid(const std::string& text, size_t from, size_t n) {
  return from - 1 < text.size() ? text.substr(from - 1, n) : "";
}

}  // namespace

void KV0261::run() {
  setCurrentLine(100);
  normalColor();
  screen().cls();
  // The ledger company number travels on in the common block.
  common.EntryCode = "01";
  company_ = common.EntryCode;
  savedStoreName_ = common.StoreName;
  savedStoreNo_ = common.StoreNo;
  savedStoreRec_ = common.StoreRec;
  posting_ = common.MenuFunc == 1;
  modeText_ = posting_ ? "Posting" : "Review";
  report_.setTitle(posting_ ? "Ledger transfer posting" : "Ledger transfer review");

  if (!findGlUser()) endOfJob();
  if (posting_ && !checkUnposted()) endOfJob();
  if (!printReport()) endOfJob();
  if (posting_ && !outOfBalance_) {
    // The report is delivered whole before the batch is written (a print command has ended
    // well, the PDF is written): F1 in the not-ready prompt leaves nothing posted.
    report_.end();
    postBatch();
    printBatchListing();
    endOfJob();
  }
  report_.end();
  if (outOfBalance_) {
    setCurrentLine(450);
    screen().printAt(10, 10, "An Out Of Balence error has occured");
    screen().printAt(12, 20, "  No Posting can occur");
    fiveSecondWait();
  }
  endOfJob();
}

// ---- Frame and checks -----------------------------------------------------------------------

void KV0261::fiveSecondWait() {
  screen().pause(5.0);
}

void KV0261::showFailure(const std::string& reason, const std::string& outcome) {
  setCurrentLine(210);
  normalColor();
  screen().cls();
  screen().printAt(10, 10, reason);
  screen().printAt(12, 20, outcome);
  fiveSecondWait();
}

bool KV0261::findGlUser() {
  setCurrentLine(200);
  showStandBy(kPostingWaitScreen, kPostingLoadingStores);
  const auto found = findStore(currentInstallation(), common.StoreNo);
  if (!found) {
    showFailure("This Store Not Found in the store control file", "      Run Aborted");
    return false;
  }
  glUserNo_ = found->store.glUserNo();
  if (val(glUserNo_) == 0) {
    showFailure("No GL User Number has been assigned for Store # " + common.StoreNo,
                "      Run Aborted");
    return false;
  }
  return true;
}

bool KV0261::checkUnposted() {
  setCurrentLine(300);
  showStandBy(kPostingWaitScreen, kPostingCheckingUnposted);
  GlCompanyControlFile control = openFile<GlCompanyControl>(glCompanyControlFileName(currentInstallation()));
  const long recordNo = glCompanyRecordNo(company_);
  GlCompanyControl record = control.read(recordNo);
  if (record.unposted() != '0') {
    // A batch is still waiting in the work files: posting now would overwrite it.
    setCurrentLine(310);
    for (;;) {
      normalColor();
      screen().cls();
      // Any other answer, F1 too, only asks again on a cleared screen.
      const Answer a = enter(
          {.row = 1, .col = 2, .prompt = "UNPOSTED TRANSACTIONS ON DISK - CONTINUE? Y=YES, N=NO "});
      if (a.text == "N") {
        closeAllFiles();
        return false;
      }
      if (a.text == "Y") break;
    }
    record.setUnposted('0');
    control.write(recordNo, record);
  }
  control.close();

  setCurrentLine(320);
  GlUserControlFile user = openFile<GlUserControl>(glUserControlFileName(currentInstallation(), glUserNo_));
  const GlUserControl userRecord = user.read(1);
  batchPeriod_ = userRecord.period() + 1;
  lastBatch_ = userRecord.lastBatch();
  user.close();
  return true;
}

void KV0261::endOfJob() {
  setCurrentLine(900);
  closeAllFiles();
  normalColor();
  screen().cls();
  screen().printAt(1, 1, "END OF JOB - G/L XFER");
  exitWaitMarkScrolled();
  screen().show();
  closeAllFiles();
  common.StoreName = savedStoreName_;
  common.StoreNo = savedStoreNo_;
  common.StoreRec = savedStoreRec_;
  handOver("KV0000");
}

// ---- The transfer report --------------------------------------------------------------------

bool KV0261::printReport() {
  setCurrentLine(400);
  showStandBy(kPostingWaitScreen, kPostingLoadingTransfer);
  const auto sections = loadTransferFile(transferFileName(currentInstallation()));
  if (!sections) {
    screen().print("Transfer File Not Valid");
    fiveSecondWait();
    return false;
  }
  if (sections->empty())
    throw RunError(err::kInputPastEnd, 400, "the transfer file holds no section");
  // A file cut short (a full disk, a copy by hand) has lost its totals, which are what is
  // posted: it is refused before anything is printed, posted or marked.
  if (!(*sections)[sections->size() - 1].isTotals()) {
    screen().print("Transfer File Not Valid");
    screen().printAt(12, 10, "The transfer file ends without its totals: nothing is posted");
    fiveSecondWait();
    return false;
  }
  report_.setHeading([this](Report&) { pageHeading(); });
  bool first = true;
  for (const TransferSection& section : *sections) {
    sectionHeader(section, first);
    first = false;
    for (size_t i = 0; i < section.lines.size(); ++i) accountLine(section.lines[i], i);
  }
  sectionEnd();
  return true;
}

void KV0261::pageHeading() {
  setCurrentLine(410);
  report_.setLineCount(5);
  report_.lineUsing(kHeadingFormat,
                    {clock::systemDateText(), modeText_, common.StoreNo, report_.page()});
  report_.blankLines(2);
}

void KV0261::sectionHeader(const TransferSection& section, bool first) {
  if (first) {
    report_.startPage();
    firstDate_ = section.date;
  } else {
    sectionEnd();
  }
  setCurrentLine(420);
  if (section.date == "Totals") {
    inTotals_ = true;
  } else {
    lastDate_ = section.date;
    transferredDates_.push_back(section.date);
  }
  // The largest section so far is the estimate of how much room the next one needs.
  if (report_.breakUnlessFits(largestSection_, kPageLines)) setCurrentLine(420);
  report_.line("    KVT Transfer for " + section.date);
  report_.line(kColumnHeader);
  debitTotal_ = 0;
  creditTotal_ = 0;
  sectionLines_ = 0;
  report_.line();
}

void KV0261::accountLine(const TransferLine& line, size_t index) {
  setCurrentLine(430);
  const double account = accountNumber(line.account, index);
  std::string_view side = line.side;
  double amount = line.amount;
  double debit = 0;
  double credit = 0;
  // Credits are carried as negative numbers; a negative amount changes the line's side, so
  // that after this the amount is never negative.
  if (side == "C") {
    if (amount < 0) {
      side = "D";
      amount = -amount;
    } else {
      credit = -amount;
      creditTotal_ += credit;
    }
  }
  if (side == "D") {
    if (amount < 0) {
      side = "C";
      credit = amount;
      creditTotal_ += credit;
      amount = -amount;
    } else {
      debit = amount;
      debitTotal_ += debit;
    }
  }
  if (amount != 0) {
    report_.lineUsing(kAccountFormat, {account, line.description, debit, credit});
    ++sectionLines_;
    largestSection_ = std::max(largestSection_, sectionLines_);
  }
  // Zero lines of the totals are kept too; the posting passes over them.
  if (inTotals_) totals_.push_back({std::string(side), amount * 100, static_cast<float>(account)});
}

double KV0261::accountNumber(std::string_view text, size_t index) {
  // Every day of a transfer lists the same accounts in the same order: the number read for
  // the line in the same place of the day before serves when its text is the same.
  if (index >= accountNumbers_.size()) accountNumbers_.resize(index + 1);
  KnownAccount& known = accountNumbers_[index];
  if (!known.read || known.text != text) {
    known.text = text;
    known.number = val(text);
    known.read = true;
  }
  return known.number;
}

void KV0261::sectionEnd() {
  setCurrentLine(440);
  report_.line(std::string(70, '-'));
  report_.lineUsing(kTotalsFormat, {debitTotal_, creditTotal_});
  report_.line(kTotalsRule);
  report_.line();
  report_.count(sectionLines_ + 6);
  // Every section decides the flag anew; the totals section, which comes last, decides
  // whether the batch may be posted.
  if (std::fabs(debitTotal_ + creditTotal_) > kBalanceTolerance) {
    outOfBalance_ = true;
    report_.line(kNotInBalance);
    report_.line();
    report_.count(2);
  } else {
    outOfBalance_ = false;
  }
}

// ---- The journal batch ----------------------------------------------------------------------

void KV0261::postBatch() {
  setCurrentLine(500);
  showStandBy(kPostingWaitScreen, kPostingTransferringTotals);
  refuseBatchThatDoesNotFit();
  // The work files, both control flags and the days' posted marks are one save: a fault, F1 in
  // the not-ready prompt or a kill before it is committed leaves every file as it was, after it
  // the whole batch is flagged and its days are marked. Within the save the details still go
  // in first, then the header, the flags and the marks. The batch listing is printed after the
  // save, so that a printer fault there finds the batch whole.
  // The save is whole once its commit mark is on the disk: a power cut after that, before the
  // folders hold the renames, leaves the marked list, which the next program's start finishes.
  // So the last folder sync and the list's removal are left to the hand-over, which does them
  // beside the common block's write.
  SaveSet save;
  const Installation inst = currentInstallation();
  GlBatchHeaderFile header = openStagedFile<GlBatchHeaderRecord>(save, glBatchHeaderFileName(inst, company_));
  emptyBatchHeaderFile(header);
  GlBatchDetailFile detail = openStagedFile<GlBatchDetailRecord>(save, glBatchDetailFileName(inst, company_));
  emptyBatchDetailFile(detail);
  const double batchNo = lastBatch_ + 1;
  const std::vector<std::string> listing = writeBatchDetails(detail, batchNo);
  const std::string description = writeBatchHeader(header, batchNo);
  flagBatchUnposted(save);
  markTransferredDays(save);
  save.commit(SaveSet::Tidy::kLater);
  listing_.clear();
  listing_.push_back("");
  listing_.push_back(description);
  listing_.insert(listing_.end(), listing.begin(), listing.end());
}

void KV0261::printBatchListing() {
  // The batch is posted: a printer that fails now cannot take it back. F1 in the not-ready
  // prompt keeps the listing in the suite's own spool, where the viewer of printed reports
  // shows it, and says so before the main menu comes back.
  setCurrentLine(540);
  const std::string title = "Ledger batch listing";
  try {
    report_.setTitle(title);
    for (const std::string& line : listing_) report_.line(line);
    report_.formFeed();
    report_.end();
  } catch (const ProgramEnd&) {
    std::string bytes;
    for (const std::string& line : listing_) bytes += line + "\r\n";
    const std::string kept = keepUndeliveredReport(bytes + "\f", title);
    normalColor();
    screen().cls();
    screen().printAt(10, 10, "The batch is posted, but its listing was not delivered.");
    screen().printAt(12, 10,
                     kept.empty() ? "It could not be kept either: the batch header is " +
                                        listing_[1]
                                  : "It is kept in " + kept + ": View printed reports");
    screen().printAt(14, 10, "Press any key");
    screen().waitKey();
    throw;
  }
}

void KV0261::markTransferredDays(SaveSet& save) {
  // Only now that the batch is in the ledger's work files do the days of the transfer count as
  // posted: the mark keeps the next transfer from proposing them again. A transfer that is not
  // posted (refused, out of balance, stopped) leaves every mark as it was.
  setCurrentLine(550);
  FinancialFile days =
      openStagedFile<FinancialDay>(save, currentInstallation());
  const float baseDay = days.read(1).dayNumber();
  if (baseDay == 0) {
    days.close();
    return;
  }
  // The marked days by record number: a day named twice is marked once.
  std::map<long, FinancialDay> marked;
  for (const std::string& date : transferredDates_) {
    // "MM/DD/YY", as the extract wrote the day's section.
    if (date.size() != 8 || date[2] != '/' || date[5] != '/') continue;
    const int month = std::atoi(date.substr(0, 2).c_str());
    const int day = std::atoi(date.substr(3, 2).c_str());
    const int year = dates::fullYear(std::atoi(date.substr(6, 2).c_str()));
    if (month < 1 || month > 12 || day < 1 || day > 31) continue;
    const long n = financialRecordNo(dates::dayNumber(year, month, day), baseDay);
    if (n < 1 || n > static_cast<long>(days.count()) || marked.count(n) != 0) continue;
    FinancialDay record = days.read(n);
    record.setTransferMark('P');
    marked.emplace(n, std::move(record));
  }
  // Days that follow one another go into the staged copy in one write each run of them: the
  // copy's bytes are those of one write a day.
  std::vector<FinancialDay> run;
  long first = 0;
  for (auto& [n, record] : marked) {
    if (!run.empty() && n != first + static_cast<long>(run.size())) {
      days.writeRecords(first, run);
      run.clear();
    }
    if (run.empty()) first = n;
    run.push_back(std::move(record));
  }
  days.writeRecords(first, run);
  days.close();
}

void KV0261::refuseBatchThatDoesNotFit() const {
  // The work files hold ten detail records; refuse, before anything is written, a batch
  // that would not fit in them rather than leave lines where the package does not look.
  const auto journalLines = std::count_if(
      totals_.begin(), totals_.end(), [](const TotalsLine& t) { return std::fabs(t.cents) >= 1; });
  if (journalLines > gl_files::kWorkRecords * gl_files::kDetailEntries)
    throw RunError(kSubscriptOutOfRange, 500,
                   std::to_string(journalLines) + " journal lines do not fit the work file");
  // The batch number goes into 4 characters and the period into 3: a batch after "9999" or a
  // period after 999 is refused here, before the work files are emptied and flagged.
  if (glNumberText(lastBatch_ + 1).size() > 4 || glNumberText(batchPeriod_).size() > 3)
    throw RunError(err::kOverflow, 500, "the batch number or period does not fit the work file");
}

void KV0261::flagBatchUnposted(SaveSet& save) {
  // Both control files say a batch is waiting, and which ledger user sent it.
  setCurrentLine(510);
  const Installation inst = currentInstallation();
  GlUserControlFile user = openStagedFile<GlUserControl>(save, glUserControlFileName(inst, glUserNo_));
  GlUserControl userRecord = user.read(1);
  userRecord.setUnposted('1');
  userRecord.setUserNo(glUserNo_);
  user.write(1, userRecord);
  user.close();
  GlCompanyControlFile control = openStagedFile<GlCompanyControl>(save, glCompanyControlFileName(inst));
  const long companyRecordNo = glCompanyRecordNo(company_);
  GlCompanyControl companyRecord = control.read(companyRecordNo);
  companyRecord.setUnposted('1');
  companyRecord.setLastUser(glUserNo_);
  control.write(companyRecordNo, companyRecord);
  control.close();
}

std::string KV0261::writeBatchHeader(GlBatchHeaderFile& header, double batchNo) {
  setCurrentLine(520);
  const std::string description = mid(common.StoreNo, 2, 2) + " " + firstDate_ + "-" + lastDate_;
  const std::string today = clock::systemDateText();  // MM-DD-YYYY
  const std::string mmddyy = today.substr(0, 2) + today.substr(3, 2) + today.substr(8, 2);
  GlBatchHeaderRecord headerRecord = header.read(1);
  headerRecord.setHeader(1, {batchNo, description, mmddyy, mmddyy.substr(0, 4), batchPeriod_});
  header.write(1, headerRecord);
  header.close();
  return description;
}

std::vector<std::string> KV0261::writeBatchDetails(GlBatchDetailFile& detail, double batchNo) {
  setCurrentLine(530);
  std::vector<std::string> listing;
  long recordNo = 1;
  int index = 0;
  GlBatchDetailRecord detailRecord = detail.read(recordNo);
  for (const TotalsLine& line : totals_) {
    if (std::fabs(line.cents) < 1) continue;  // nothing to post below one cent
    const char side = line.side.empty() ? ' ' : line.side[0];
    detailRecord.setDetail(index + 1, {batchNo, line.account, side, glWholeCents(line.cents)});
    listing.push_back(printUsing(kBatchLineFormat,
                                 {batchNo, line.account / 100.0f, line.cents / 100, line.side}));
    ++index;
    if (index > gl_files::kDetailEntries - 1) {
      // The record is full: write it and start the next one empty. A full last work
      // record ends the batch (the check above left no line for an eleventh).
      detail.write(recordNo, detailRecord);
      if (recordNo < gl_files::kWorkRecords) {
        ++recordNo;
        index = 0;
        detailRecord = detail.read(recordNo);
        for (int k = 1; k <= gl_files::kDetailEntries; ++k) detailRecord.setEmpty(k);
        detail.write(recordNo, detailRecord);
      }
    }
  }
  detail.write(recordNo, detailRecord);
  detail.close();
  return listing;
}

}  // namespace kv
