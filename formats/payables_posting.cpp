/*
 * Adds invoices to the payables files inside one record-manager transaction per group, and settles
 * what an earlier run left half done. post() opens the transaction when needed and collects the
 * accepted invoices in group_; commitGroup() writes and syncs the journal, ends the transaction
 * and then marks the invoices transferred. recover() reads the journal back and compares each
 * entry with the package files, so the order journal, commit, marks must stay as it is. A run
 * calls recover() before its first post() and finish() last, since finish() closes the journal.
 * The methods share the record manager's current slot, which each one selects before it uses a
 * file.
 */
#include "formats/payables_posting.h"

#include <algorithm>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

namespace {

namespace j = posting_journal;

constexpr int kTransactionNoKey = 2;  // the transaction file's key on the transaction number
constexpr int kLineKey = 1;           // the distribution file's key: number and line number

std::string lineKey(const std::string& transactionNo, int line) {
  return transactionNo + dates::zeroPadded(line, 2);
}

}  // namespace

const Layout& postingJournalLayout() {
  static const Layout layout{"posting-journal",
                             "KVDapjrn.",
                             NameRule::PerStore,
                             40,
                             fieldDefs(posting_journal::kFields),
                             "The payables transfer's posting journal: the invoice being posted "
                             "(record 1; blank when none)"};
  return layout;
}

InvoicePosting::InvoicePosting(const Installation& inst, Btrieve& bt, LayoutFile& invoices,
                               bool distributions, size_t groupSize)
    : bt_(bt),
      invoices_(invoices),
      distributions_(distributions),
      groupSize_(groupSize < 1 ? 1 : groupSize),
      journal_(postingJournalLayout()) {
  journal_.open(inst);
}

InvoicePosting::~InvoicePosting() {
  // The flag is cleared only once the transaction has been ended or aborted, so an exception
  // thrown on the way to the commit, such as from the journal write, is rolled back here too.
  if (!inTransaction_) return;
  bt_.setCurrent(payables_slot::kTransaction);
  bt_.abortTransaction();
}

int InvoicePosting::add(int slot, const Record& rec) {
  bt_.setCurrent(slot);
  putSlotRecord(bt_.currentSlot(), rec);
  return bt_.add(1);
}

void InvoicePosting::findPosted(const Record& journal, bool* header, int* lines) {
  const std::string number = journal.text(j::kTransactionNo);
  *header = false;
  bt_.setCurrent(payables_slot::kTransaction);
  std::string key = number;
  if (bt_.getEqual(kTransactionNoKey, key) == bt::status::kOk) {
    const ApTransaction t(slotRecord(bt_.currentSlot(), apTransactionLayout()));
    *header = t.invoiceNo() == journal.text(j::kInvoiceNo) &&
              t.rec.text(ap_transaction::kVendorCode) == journal.text(j::kVendorCode);
  }
  const int expected = static_cast<int>(journal.num(j::kLines));
  if (!distributions_) {
    // Without the distribution file open the lines cannot be looked at: the transaction
    // record alone tells whether the invoice went in.
    *lines = *header ? expected : 0;
    return;
  }
  *lines = 0;
  bt_.setCurrent(payables_slot::kDistribution);
  for (int i = 1; i <= expected; ++i) {
    std::string k = lineKey(number, i);
    if (bt_.getEqual(kLineKey, k) == bt::status::kOk) ++*lines;
  }
}

// Works in a transaction of its own, so the group's must be over before this is called. With
// `header` false the transaction file is not touched, because a record under that number is not
// the invoice's.
int InvoicePosting::removePosted(const Record& journal, bool header) {
  const std::string number = journal.text(j::kTransactionNo);
  bt_.setCurrent(payables_slot::kTransaction);
  int status = bt_.beginTransaction();
  if (status != bt::status::kOk) return status;
  if (header) {
    std::string key = number;
    status = bt_.getEqual(kTransactionNoKey, key);
    if (status == bt::status::kOk) status = bt_.erase();
  }
  if (distributions_) {
    bt_.setCurrent(payables_slot::kDistribution);
    const int expected = static_cast<int>(journal.num(j::kLines));
    for (int i = 1; status == bt::status::kOk && i <= expected; ++i) {
      std::string k = lineKey(number, i);
      const int found = bt_.getEqual(kLineKey, k);
      if (found == bt::status::kOk)
        status = bt_.erase();
      else if (found != bt::status::kKeyNotFound)
        status = found;
    }
  }
  if (status != bt::status::kOk) {
    bt_.abortTransaction();
    return status;
  }
  return bt_.endTransaction();
}

Recovery InvoicePosting::recoverEntry(const Record& journal) {
  const double r = journal.num(j::kInvoiceRecord);
  // The range is checked on the double, before the cast, because converting a value that does not
  // fit a long is undefined.
  if (r < 1 || r > static_cast<double>(invoiceCount(invoices_))) return Recovery::kNothing;
  const long recordNo = static_cast<long>(r);
  Invoice invoice(invoices_.read(recordNo));
  if (!invoice.open()) return Recovery::kNothing;
  bool header = false;
  int lines = 0;
  findPosted(journal, &header, &lines);
  if (header && lines == static_cast<int>(journal.num(j::kLines))) {
    invoice.markTransferred();
    // Not synced here: recover() syncs once after the last entry.
    invoices_.write(recordNo, invoice.rec);
    return Recovery::kCompleted;
  }
  if (!header && lines == 0) return Recovery::kNothing;
  if (int status = removePosted(journal, header); status != bt::status::kOk)
    throw RunError(err::kDeviceIoError, 0,
                   "the part posted of invoice record " + std::to_string(recordNo) +
                       " cannot be removed: status " + std::to_string(status));
  return Recovery::kUndone;
}

Recovery InvoicePosting::recover() {
  Recovery result = Recovery::kNothing;
  bool named = false;  // an entry that is not blank
  const long entries = journal_.wholeRecords();
  for (long e = 1; e <= entries; ++e) {
    const Record entry = journal_.read(e);
    const std::vector<uint8_t>& bytes = entry.bytes();
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == ' '; })) continue;
    named = true;
    const Recovery r = recoverEntry(entry);
    // The strongest finding wins, whatever the order of the entries: completed over undone over
    // nothing.
    if (r == Recovery::kCompleted || (r == Recovery::kUndone && result == Recovery::kNothing))
      result = r;
  }
  // A journal that names nothing (as every finished run leaves it) has nothing to settle: the
  // invoice file and the journal stay as they are, without a sync of either.
  if (!named) return result;
  // The marks must be on the disk before the journal is blanked. Otherwise a stop in between could
  // lose a mark with no entry left to restore it, and the next run would post that invoice a
  // second time.
  invoices_.recordFile().sync();
  emptyJournal();
  return result;
}

// Overwrites every entry with blanks and does not shorten the file: four entries become 160
// spaces. An empty journal gets one blank record.
void InvoicePosting::emptyJournal() {
  const long entries = std::max(journal_.wholeRecords(), 1L);
  journal_.writeRecords(
      1, std::vector<Record>(static_cast<size_t>(entries), Record(postingJournalLayout())));
  journal_.recordFile().sync();
}

// Stops at the first refusal and leaves what it has already added in the open transaction; the
// caller has to abort. The refused line is reported counting from 1.
int InvoicePosting::addInvoice(const ApTransaction& transaction,
                               const std::vector<ApDistribution>& lines, PostingResult* result) {
  result->status = add(payables_slot::kTransaction, transaction.rec);
  if (!result->ok()) {
    result->transaction = true;
    return result->status;
  }
  written(PostingWrite::kTransaction);
  for (size_t i = 0; i < lines.size(); ++i) {
    result->status = add(payables_slot::kDistribution, lines[i].rec);
    if (!result->ok()) {
      result->line = static_cast<int>(i + 1);
      return result->status;
    }
    written(PostingWrite::kDistribution);
  }
  return 0;
}

Record InvoicePosting::journalEntry(const Pending& p) {
  Record journal(postingJournalLayout());
  journal.setText(j::kInvoiceRecord, std::to_string(p.invoiceRecord));
  journal.setText(j::kTransactionNo, p.transaction.rec.text(ap_transaction::kTransactionNo));
  // Counts the lines kept in the group, so it is 0 when the distribution file is not in use.
  journal.setNum(j::kLines, static_cast<double>(p.lines.size()));
  journal.setText(j::kInvoiceNo, p.transaction.invoiceNo());
  journal.setText(j::kVendorCode, p.transaction.rec.text(ap_transaction::kVendorCode));
  return journal;
}

PostingResult InvoicePosting::post(long invoiceRecord, Invoice& invoice,
                                   const ApTransaction& transaction,
                                   const std::vector<ApDistribution>& allLines) {
  const std::vector<ApDistribution> lines =
      distributions_ ? allLines : std::vector<ApDistribution>{};
  PostingResult result;
  bt_.setCurrent(payables_slot::kTransaction);
  if (!inTransaction_) {
    result.status = bt_.beginTransaction();
    if (!result.ok()) {
      result.transaction = true;
      return result;
    }
    inTransaction_ = true;
  }
  if (addInvoice(transaction, lines, &result) != 0) {
    // The abort takes the group's earlier invoices with it: they go in again, unchanged.
    bt_.setCurrent(payables_slot::kTransaction);
    bt_.abortTransaction();
    inTransaction_ = false;
    if (!group_.empty()) {
      // A separate result, so that the caller still gets the refusal of the new invoice. If
      // invoices 1 and 2 are in the group and 3 is refused, 1 and 2 are added again and `result`
      // tells about 3.
      PostingResult again;
      if (bt_.beginTransaction() != bt::status::kOk)
        throw RunError(err::kDeviceIoError, 0, "the posting cannot start again");
      inTransaction_ = true;
      for (const Pending& p : group_)
        if (addInvoice(p.transaction, p.lines, &again) != 0)
          throw RunError(err::kDeviceIoError, 0,
                         "an invoice posted before cannot be added again: status " +
                             std::to_string(again.status));
    }
    return result;
  }
  // The group keeps copies: commitGroup() marks its own copy, and the caller's `invoice` stays as
  // it was.
  group_.push_back(Pending{invoiceRecord, invoice, transaction, lines});
  if (group_.size() >= groupSize_) result.status = commitGroup();
  return result;
}

int InvoicePosting::commitGroup() {
  if (!inTransaction_) return 0;
  // The group's journal in one write, on the disk before the package commits: until then the
  // package holds nothing of the group that a stop would not roll back.
  std::vector<Record> entries;
  entries.reserve(group_.size());
  for (const Pending& p : group_) entries.push_back(journalEntry(p));
  // A group shorter than the one before leaves old entries behind its own. Their invoices were
  // marked and synced before this write, so recoverEntry() passes over them.
  journal_.writeRecords(1, entries);
  for (size_t i = 0; i < entries.size(); ++i) written(PostingWrite::kJournal);
  journal_.recordFile().sync();
  bt_.setCurrent(payables_slot::kTransaction);
  const int status = bt_.endTransaction();
  // Cleared before the status is looked at, because recover() may begin a transaction of its own.
  inTransaction_ = false;
  if (status != bt::status::kOk) {
    // The files commit one after the other: some of them may hold their part already.
    recover();
    group_.clear();
    return status;
  }
  written(PostingWrite::kCommit);
  // The "D" marks, one write for each run of invoices that stand one after the other.
  std::vector<Record> marks;
  // Records 1, 2, 4 and 5 take two writes: two marks from record 1 and two from record 4.
  for (size_t first = 0; first < group_.size();) {
    size_t end = first;
    marks.clear();
    do {
      group_[end].invoice.markTransferred();
      marks.push_back(group_[end].invoice.rec);
      ++end;
    } while (end < group_.size() && group_[end].invoiceRecord == group_[end - 1].invoiceRecord + 1);
    invoices_.writeRecords(group_[first].invoiceRecord, marks);
    for (; first < end; ++first) written(PostingWrite::kInvoice);
  }
  invoices_.recordFile().sync();  // before the next group's journal overwrites this one's
  group_.clear();
  return 0;
}

// The journal is blanked even when no group is open or the commit failed; in the latter case
// commitGroup() has already run recover() on its entries.
int InvoicePosting::finish() {
  const int status = commitGroup();
  emptyJournal();
  journal_.close();
  return status;
}

}  // namespace kv
