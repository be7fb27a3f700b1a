// Posting one invoice into the accounting package so that a run stopped anywhere (power cut,
// kill) leaves nothing posted twice and nothing lost: the next posting run finishes or undoes
// the one invoice that was in flight, and every invoice ends up in the package exactly once.
//
// Invoices are posted in groups of up to kGroupSize (a test may give fewer). The writes of a
// group, in their order:
//   1. per invoice, in the group's one record-manager transaction, its transaction record and
//      distribution lines;
//   2. the journal, one entry per invoice of the group naming the invoice record, its
//      transaction number, its number of distribution lines, its invoice number and vendor
//      code, in one write; it is synced to the disk, and the record-manager transaction ends
//      (commits);
//   3. the group's invoices are marked "D" in the invoice file (one write for each run of
//      records that follow one another; synced).
// The next group overwrites the journal from its first entry; the end of the run empties it. A
// posting run that starts with the journal naming an invoice still "U" looks into the package:
//   - the transaction and all its lines are there: the posting was complete, and the invoice
//     is marked "D" now;
//   - only part of them is there (the package's files commit one after the other): that part
//     is removed, and the run posts the invoice again;
//   - nothing is there: the run posts the invoice again.
// A transaction record counts as the invoice's only when it carries the journal's invoice
// number and vendor code, so a record of the package's own is never touched.
//
// Journal "KVDapjrn." + StoreNo in DataPath, one record of 40 bytes per invoice of the group:
// invoice record number (8, right), transaction number (6, right), distribution lines (2, zero
// filled), invoice number as in the transaction record (10), vendor code (7), 7 bytes blank. A
// blank record (or none) names no invoice; an entry whose invoice is "D" is passed over. Only
// the invoices of the group are named: one the package refused is never in the journal, so a
// record of the package's own that refused it is never taken for a part of its posting.
#pragma once

#include <functional>
#include <vector>

#include "common/btrieve.h"
#include "formats/field_list.h"
#include "formats/invoice.h"
#include "formats/layout.h"
#include "formats/layout_file.h"
#include "formats/payables.h"

namespace kv {

const Layout& postingJournalLayout();

namespace posting_journal {
inline constexpr FieldRun kFields[] = {
    oneField("invoiceRecord", 0, 8, Enc::TextRight),
    oneField("transactionNo", 8, 6, Enc::TextRight),
    oneField("lines", 14, 2, Enc::Digits),
    oneField("invoiceNo", 16, 10, Enc::TextLeft),
    oneField("vendorCode", 26, 7, Enc::TextLeft),
    oneField("unused33", 33, 7, Enc::TextLeft),
};
enum Field : int {
  kInvoiceRecord = fieldIndex(kFields, "invoiceRecord"),
  kTransactionNo = fieldIndex(kFields, "transactionNo"),
  kLines = fieldIndex(kFields, "lines"),
  kInvoiceNo = fieldIndex(kFields, "invoiceNo"),
  kVendorCode = fieldIndex(kFields, "vendorCode"),
  kUnused33 = fieldIndex(kFields, "unused33"),
};
}

/// The writes of a posting, for a test that stops a run after each of them: per invoice its
/// transaction and distribution lines, then for the group one journal entry and, after the
/// commit, one "D" mark per invoice (entries and marks are told after the write holding them).
enum class PostingWrite { kJournal, kTransaction, kDistribution, kCommit, kInvoice };

/// What recover() found for the invoice the journal named.
enum class Recovery {
  kNothing,    // no invoice in flight, or it was marked "D", or nothing of it was posted
  kCompleted,  // its posting was complete: the invoice is now marked "D"
  kUndone,     // part of its posting was removed: it is still "U" and is posted again
};

/// Outcome of post().
struct PostingResult {
  int status = 0;              // 0: posted and marked "D"; else the record manager's status
  bool transaction = false;    // the status refused the transaction record ("add")
  int line = 0;                // ... else this distribution line (0: the end of the transaction)
  bool ok() const { return status == 0; }
};

class InvoicePosting {
 public:
  /// Invoices committed to the package together: one record-manager transaction, one sync of
  /// the journal and one of the invoice file for the group. The syncs (about a dozen a group,
  /// a few ms each) would be most of a posting's time, so a group is large: the 10,000 open
  /// invoices of the largest store go in one. The group's changed package pages are held in
  /// memory until its commit (the record manager's cache has room for them), and the journal
  /// holds 40 bytes per invoice of the largest group. A run stopped in a group loses none of
  /// it; the next run posts the group's invoices again.
  static constexpr size_t kGroupSize = 10000;
  /// One group for the whole run, committed only by finish(): for a run whose report must be
  /// delivered before anything of it is committed (the transfer prints each invoice's number
  /// and refusal, so it posts them first and commits once the report is out).
  static constexpr size_t kWholeRun = static_cast<size_t>(-1);

  /// `bt` has the transaction slot open and, when `distributions`, the distribution slot;
  /// `invoices` is the open invoice file. The journal of `inst` is opened here (created when
  /// missing). `groupSize` invoices make a group (tests of several groups take fewer).
  InvoicePosting(const Installation& inst, Btrieve& bt, LayoutFile& invoices, bool distributions,
                 size_t groupSize = kGroupSize);

  /// A group not committed by finish() (the run left at the printer prompt, an error) is
  /// rolled back: nothing of it is in the package and its invoices stay "U".
  ~InvoicePosting();
  InvoicePosting(const InvoicePosting&) = delete;
  InvoicePosting& operator=(const InvoicePosting&) = delete;

  /// Called after each write (tests).
  void onWrite(std::function<void(PostingWrite)> hook) { hook_ = std::move(hook); }

  /// Finishes or undoes the invoices that the journal names (see the top of this file), then
  /// syncs the invoice file and empties the journal; a journal that names nothing is left
  /// alone.
  Recovery recover();

  /// Posts invoice record `invoiceRecord` into the open group: its transaction record and
  /// distribution lines inside the group's record-manager transaction (its journal entry is
  /// written with the group's, before the commit).
  /// A status other than 0 on an "add" aborts the transaction and adds the group's earlier
  /// invoices again: nothing of this invoice is in the package and it stays "U". The group is
  /// committed, and its invoices marked "D", when it is full and by finish(); a status other
  /// than 0 on that commit is returned (the invoices are then finished or undone as recover()
  /// does).
  PostingResult post(long invoiceRecord, Invoice& invoice, const ApTransaction& transaction,
                     const std::vector<ApDistribution>& lines);

  /// Commits the open group, empties the journal (the end of a posting run) and closes it;
  /// returns the commit's status.
  int finish();

 private:
  struct Pending {
    long invoiceRecord;
    Invoice invoice;
    ApTransaction transaction;
    std::vector<ApDistribution> lines;
  };
  /// The journal entry of an invoice of the group.
  static Record journalEntry(const Pending& p);

  void written(PostingWrite w) {
    if (hook_) hook_(w);
  }
  int add(int slot, const Record& rec);
  int addInvoice(const ApTransaction& transaction, const std::vector<ApDistribution>& lines,
                 PostingResult* result);
  int commitGroup();
  Recovery recoverEntry(const Record& journal);
  void emptyJournal();
  /// The number of the journal's distribution lines present, and whether the transaction
  /// record is there and the invoice's.
  void findPosted(const Record& journal, bool* header, int* lines);
  int removePosted(const Record& journal, bool header);

  Btrieve& bt_;
  LayoutFile& invoices_;
  bool distributions_;
  size_t groupSize_;
  LayoutFile journal_;
  std::function<void(PostingWrite)> hook_;
  std::vector<Pending> group_;
  bool inTransaction_ = false;
};

}  // namespace kv
