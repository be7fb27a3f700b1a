#include "formats/payables_posting.h"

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
                             {
                                 {"invoiceRecord", 0, 8, Enc::TextRight},
                                 {"transactionNo", 8, 6, Enc::TextRight},
                                 {"lines", 14, 2, Enc::Digits},
                                 {"invoiceNo", 16, 10, Enc::TextLeft},
                                 {"vendorCode", 26, 7, Enc::TextLeft},
                                 {"unused33", 33, 7, Enc::TextLeft},
                             },
                             "The payables transfer's posting journal: the invoice being posted "
                             "(record 1; blank when none)"};
  return layout;
}

InvoicePosting::InvoicePosting(const Installation& inst, Btrieve& bt, LayoutFile& invoices,
                               bool distributions)
    : bt_(bt), invoices_(invoices), distributions_(distributions), journal_(postingJournalLayout()) {
  journal_.open(inst);
}

void InvoicePosting::writeJournal(const Record& rec) {
  journal_.write(1, rec);
  journal_.recordFile().sync();
}

int InvoicePosting::add(int slot, const Record& rec) {
  bt_.setCurrent(slot);
  putSlotRecord(bt_.currentSlot(), rec);
  return bt_.call("add", 1);
}

void InvoicePosting::markPosted(long invoiceRecord, Invoice& invoice) {
  invoice.markTransferred();
  invoices_.write(invoiceRecord, invoice.rec);
  invoices_.recordFile().sync();
}

void InvoicePosting::findPosted(const Record& journal, bool* header, int* lines) {
  const std::string number = journal.text(j::kTransactionNo);
  *header = false;
  bt_.setCurrent(payables_slot::kTransaction);
  std::string key = number;
  if (bt_.call("get =", kTransactionNoKey, key) == bt::status::kOk) {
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
    if (bt_.call("get =", kLineKey, k) == bt::status::kOk) ++*lines;
  }
}

int InvoicePosting::removePosted(const Record& journal, bool header) {
  const std::string number = journal.text(j::kTransactionNo);
  bt_.setCurrent(payables_slot::kTransaction);
  int status = bt_.call("begin", 1);
  if (status != bt::status::kOk) return status;
  if (header) {
    std::string key = number;
    status = bt_.call("get =", kTransactionNoKey, key);
    if (status == bt::status::kOk) status = bt_.call("del", kTransactionNoKey);
  }
  if (distributions_) {
    bt_.setCurrent(payables_slot::kDistribution);
    const int expected = static_cast<int>(journal.num(j::kLines));
    for (int i = 1; status == bt::status::kOk && i <= expected; ++i) {
      std::string k = lineKey(number, i);
      const int found = bt_.call("get =", kLineKey, k);
      if (found == bt::status::kOk)
        status = bt_.call("del", kLineKey);
      else if (found != bt::status::kKeyNotFound)
        status = found;
    }
  }
  if (status != bt::status::kOk) {
    bt_.call("abort", 1);
    return status;
  }
  return bt_.call("end", 1);
}

Recovery InvoicePosting::recover() {
  const Record journal = journal_.read(1);
  const double r = journal.num(j::kInvoiceRecord);
  Recovery result = Recovery::kNothing;
  if (r >= 1 && r <= static_cast<double>(invoiceCount(invoices_))) {
    const long recordNo = static_cast<long>(r);
    Invoice invoice(invoices_.read(recordNo));
    if (invoice.open()) {
      bool header = false;
      int lines = 0;
      findPosted(journal, &header, &lines);
      if (header && lines == static_cast<int>(journal.num(j::kLines))) {
        markPosted(recordNo, invoice);
        result = Recovery::kCompleted;
      } else if (header || lines > 0) {
        if (int status = removePosted(journal, header); status != bt::status::kOk)
          throw RunError(err::kDeviceIoError, 0,
                         "the part posted of invoice record " + std::to_string(recordNo) +
                             " cannot be removed: status " + std::to_string(status));
        result = Recovery::kUndone;
      }
    }
  }
  writeJournal(Record(postingJournalLayout()));
  return result;
}

PostingResult InvoicePosting::post(long invoiceRecord, Invoice& invoice,
                                   const ApTransaction& transaction,
                                   const std::vector<ApDistribution>& lines) {
  const size_t lineCount = distributions_ ? lines.size() : 0;
  Record journal(postingJournalLayout());
  journal.setText(j::kInvoiceRecord, std::to_string(invoiceRecord));
  journal.setText(j::kTransactionNo, transaction.rec.text(ap_transaction::kTransactionNo));
  journal.setNum(j::kLines, static_cast<double>(lineCount));
  journal.setText(j::kInvoiceNo, transaction.invoiceNo());
  journal.setText(j::kVendorCode, transaction.rec.text(ap_transaction::kVendorCode));
  writeJournal(journal);
  written(PostingWrite::kJournal);

  bt_.setCurrent(payables_slot::kTransaction);
  PostingResult result;
  result.status = bt_.call("begin", 1);
  if (!result.ok()) {
    result.transaction = true;
    return result;
  }
  result.status = add(payables_slot::kTransaction, transaction.rec);
  if (!result.ok()) {
    result.transaction = true;
    bt_.call("abort", 1);
    return result;
  }
  written(PostingWrite::kTransaction);
  for (size_t i = 0; i < lineCount; ++i) {
    result.status = add(payables_slot::kDistribution, lines[i].rec);
    if (!result.ok()) {
      result.line = static_cast<int>(i + 1);
      bt_.call("abort", 1);
      return result;
    }
    written(PostingWrite::kDistribution);
  }
  result.status = bt_.call("end", 1);
  if (!result.ok()) {
    // The files commit one after the other: one of them may hold its part already.
    if (recover() == Recovery::kCompleted) result.status = 0;
    return result;
  }
  written(PostingWrite::kCommit);
  markPosted(invoiceRecord, invoice);
  written(PostingWrite::kInvoice);
  return result;
}

void InvoicePosting::finish() {
  writeJournal(Record(postingJournalLayout()));
  journal_.close();
}

}  // namespace kv
