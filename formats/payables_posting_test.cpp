#include "formats/payables_posting.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/numbers.h"
#include "common/thread_io_test_util.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::DataDir;

// Three invoices of two distribution lines each, for store 001 with company "001".
class PostingRun : public ::testing::Test {
 protected:
  // Groups of the tests' runs: smaller than the program's, so that a run of several stays
  // quick; the grouping does not depend on the size.
  static constexpr size_t kGroup = 50;

  void SetUp() override { writeInvoices(3); }

  void writeInvoices(long n) {
    common.AcctPath = dir.path() + "/";
    LayoutFile invoices = openInvoiceFile(currentInstallation());
    for (long r = 1; r <= n; ++r) {
      Invoice inv;
      inv.rec.setText(invoice_field::kStatus, "U");
      inv.rec.setText(invoice_field::kInvoiceDate, "120126");
      inv.rec.setText(invoice_field::kInvoiceNo, std::to_string(500 + r));
      inv.rec.setText(invoice_field::kVendorNo, "PYA");
      inv.rec.setNum(invoice_field::kTotal, 30.0 * r);
      inv.rec.setNum(invoice_field::kBucket1, 10.0 * r);
      inv.rec.setNum(invoice_field::kBucket1 + 1, 20.0 * r);
      inv.rec.setText(invoice_field::kTermsText, "");
      inv.rec.setText(invoice_field::kDueDate, "120126");
      invoices.write(r, inv.rec);
    }
    invoices.close();
  }

  static void openPackage(Btrieve& bt) {
    for (const Layout* l : {&apTransactionLayout(), &apDistributionLayout()}) {
      declarePayablesSlot(bt, currentInstallation(), *l, "001");
      bt.setCurrent(recordManagerSlot(*l));
      ASSERT_EQ(bt.call("open", 0), 0);
    }
  }

  static ApTransaction transaction(long no, const Invoice& inv) {
    ApTransactionValues v;
    v.transactionNo = no;
    v.invoiceNo = val(inv.invoiceNo());
    v.total = inv.total();
    v.invoiceDate = inv.invoiceDate();
    v.vendorCode = "PEL1000";
    v.storeNo = "001";
    v.dueDate = inv.dueDate();
    v.discountDate = "0";
    return ApTransaction::build(v);
  }

  /// A posting run as the transfer makes it: the journal's invoice first, then every invoice
  /// still "U", each under the next free number from 1000 (as `nextNumber` finds it).
  static void postAll(const std::function<void(PostingWrite)>& hook = {},
                      bool refusalsAllowed = false,
                      long (*nextNumber)(Btrieve&, long) = nextFreeTransactionNo) {
    Btrieve bt;
    openPackage(bt);
    LayoutFile invoices = openInvoiceFile(currentInstallation());
    InvoicePosting posting(currentInstallation(), bt, invoices, true, kGroup);
    posting.onWrite(hook);
    posting.recover();
    for (long r = 1; r <= invoiceCount(invoices); ++r) {
      Invoice inv(invoices.read(r));
      if (!inv.open()) continue;
      const long no = nextNumber(bt, 1000);
      std::vector<ApDistribution> lines;
      for (int b = 1; b <= 2; ++b)
        lines.push_back(ApDistribution::build(no, b, b == 1 ? "501001" : "502001", inv.bucket(b)));
      const PostingResult result = posting.post(r, inv, transaction(no, inv), lines);
      if (!refusalsAllowed) {
        ASSERT_TRUE(result.ok());
      }
    }
    posting.finish();
    invoices.close();
  }

  /// Every record of a package file, in the order of key 1.
  static std::vector<std::string> records(const Layout& layout) {
    std::unique_ptr<bt::File> f;
    EXPECT_EQ(bt::File::open(lombFileName(currentInstallation(), layout, "001"), true, &f), 0);
    std::vector<std::string> out;
    if (!f) return out;
    std::string rec, key;
    for (int st = f->get(bt::op::kGetFirst, 0, "", &rec, &key); st == 0;
         st = f->get(bt::op::kGetNext, 0, "", &rec, &key))
      out.push_back(rec);
    return out;
  }

  static std::string statuses() {
    LayoutFile invoices = openInvoiceFile(currentInstallation());
    std::string s;
    for (long r = 1; r <= invoiceCount(invoices); ++r) s += Invoice(invoices.read(r)).status();
    return s;
  }

  /// Each invoice number's transactions and lines in the package.
  static void expectEachInvoiceOnce(size_t n = 3) {
    std::map<std::string, int> headers;  // invoice number -> count
    std::map<std::string, std::string> numberOf;
    for (const std::string& r : records(apTransactionLayout())) {
      ++headers[r.substr(6, 10)];
      numberOf[r.substr(6, 10)] = r.substr(0, 6);
    }
    EXPECT_EQ(headers.size(), n);
    for (const auto& [invoice, count] : headers) EXPECT_EQ(count, 1) << invoice;
    std::map<std::string, int> lines;  // transaction number -> lines
    for (const std::string& r : records(apDistributionLayout())) ++lines[r.substr(0, 6)];
    EXPECT_EQ(lines.size(), n);
    for (const auto& [invoice, number] : numberOf) EXPECT_EQ(lines[number], 2) << invoice;
    EXPECT_EQ(statuses(), std::string(n, 'D'));
  }

  DataDir dir;
};

TEST_F(PostingRun, AWholeRunPostsEveryInvoiceOnceAndEmptiesTheJournal) {
  postAll();
  expectEachInvoiceOnce();
  const auto headers = records(apTransactionLayout());
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0].substr(0, 16), "  1000 501      ");
  EXPECT_EQ(headers[2].substr(0, 16), "  1002 503      ");
  const std::string journal = dir.get("KVDapjrn.001");
  EXPECT_EQ(journal, std::string(journal.size(), ' '));  // no invoice named
  EXPECT_EQ(journal.size() % 40, 0u);
}

// Invoice 3 of five was transferred before: the run's group is records 1, 2, 4 and 5. The
// invoice file afterwards differs from before in their status bytes only, and the journal
// named the four (in the order posted) before the end of the run blanked it.
TEST_F(PostingRun, TheMarksChangeOnlyTheStatusBytesOfThePostedInvoices) {
  writeInvoices(5);
  const size_t length = static_cast<size_t>(invoiceLayout().recordLength);
  std::string before = dir.get("KVDINVO.001");
  before[2 * length] = 'D';
  dir.put("KVDINVO.001", before);
  std::string journalAtCommit;
  postAll([&](PostingWrite w) {
    if (w == PostingWrite::kCommit) journalAtCommit = dir.get("KVDapjrn.001");
  });
  std::string expected = before;
  for (const size_t r : {0, 1, 3, 4}) expected[r * length] = 'D';
  EXPECT_EQ(dir.get("KVDINVO.001"), expected);
  const std::string pad(7, ' ');
  EXPECT_EQ(journalAtCommit, "       1  100002 501      PEL1000" + pad +
                                 "       2  100102 502      PEL1000" + pad +
                                 "       4  100202 504      PEL1000" + pad +
                                 "       5  100302 505      PEL1000" + pad);
  EXPECT_EQ(dir.get("KVDapjrn.001"), std::string(4 * 40, ' '));
}

// The journal a finished run leaves names nothing: the next run's recovery writes nothing (and
// syncs nothing), and the files stay byte for byte as they were.
TEST_F(PostingRun, ARecoveryOverAJournalThatNamesNothingWritesNothing) {
  postAll();
  const std::string invoicesBefore = dir.get("KVDINVO.001");
  const std::string journalBefore = dir.get("KVDapjrn.001");
  Btrieve bt;
  openPackage(bt);
  LayoutFile invoices = openInvoiceFile(currentInstallation());
  InvoicePosting posting(currentInstallation(), bt, invoices, true);
  const long writes = writeCalls();
  EXPECT_EQ(posting.recover(), Recovery::kNothing);
  EXPECT_EQ(writeCalls() - writes, 0);
  EXPECT_EQ(dir.get("KVDINVO.001"), invoicesBefore);
  EXPECT_EQ(dir.get("KVDapjrn.001"), journalBefore);
}

// A run killed after each of its writes, then run again: every invoice is in the package
// exactly once and marked "D".
TEST_F(PostingRun, ARunStoppedAfterAnyWriteIsFinishedByTheNextRun) {
  // How many writes a whole run makes (per invoice: journal, transaction, two lines; the
  // group's commit; the three "D" marks).
  int writes = 0;
  postAll([&](PostingWrite) { ++writes; });
  EXPECT_EQ(writes, 3 * 4 + 1 + 3);
  for (int stopAt = 1; stopAt <= writes; ++stopAt) {
    SCOPED_TRACE(stopAt);
    SetUp();  // the invoices as before the first run
    for (const Layout* l : {&apTransactionLayout(), &apDistributionLayout()})
      std::filesystem::remove(lombFileName(currentInstallation(), *l, "001"));
    std::filesystem::remove(dir.file("KVDapjrn.001"));
    const pid_t pid = fork();
    if (pid == 0) {
      int n = 0;
      postAll([&](PostingWrite) {
        if (++n == stopAt) _exit(0);  // the power goes off
      });
      _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the run ended before its write";
    postAll();
    expectEachInvoiceOnce();
  }
}

// Three groups; the run stopped in the second one, before and after its commit.
TEST_F(PostingRun, ARunOfSeveralGroupsStoppedInTheSecondIsFinishedByTheNextRun) {
  const long n = 2 * static_cast<long>(kGroup) + 20;
  const int perGroup = static_cast<int>(kGroup) * 5 + 1;  // + the commit
  for (const int stopAt : {perGroup + 10, perGroup + perGroup - 2, perGroup + perGroup + 3}) {
    SCOPED_TRACE(stopAt);
    writeInvoices(n);
    for (const Layout* l : {&apTransactionLayout(), &apDistributionLayout()})
      std::filesystem::remove(lombFileName(currentInstallation(), *l, "001"));
    std::filesystem::remove(dir.file("KVDapjrn.001"));
    const pid_t pid = fork();
    if (pid == 0) {
      int k = 0;
      postAll([&](PostingWrite) {
        if (++k == stopAt) _exit(0);
      });
      _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    postAll();
    expectEachInvoiceOnce(static_cast<size_t>(n));
  }
}

TEST_F(PostingRun, APartOfAPostingLeftInThePackageIsRemovedAndPostedAgain) {
  // The transaction file took invoice 1's record and one of its two lines; the journal still
  // names it and the invoice is "U".
  {
    Btrieve bt;
    openPackage(bt);
    LayoutFile invoices = openInvoiceFile(currentInstallation());
    Invoice inv(invoices.read(1));
    bt.setCurrent(payables_slot::kTransaction);
    putSlotRecord(bt.currentSlot(), transaction(1000, inv).rec);
    ASSERT_EQ(bt.call("add", 1), 0);
    bt.setCurrent(payables_slot::kDistribution);
    putSlotRecord(bt.currentSlot(), ApDistribution::build(1000, 1, "501001", 10).rec);
    ASSERT_EQ(bt.call("add", 1), 0);
    LayoutFile journal(postingJournalLayout());
    journal.open(currentInstallation());
    Record j(postingJournalLayout());
    j.setText(posting_journal::kInvoiceRecord, "1");
    j.setText(posting_journal::kTransactionNo, "1000");
    j.setNum(posting_journal::kLines, 2);
    j.setText(posting_journal::kInvoiceNo, transaction(1000, inv).invoiceNo());
    j.setText(posting_journal::kVendorCode, "PEL1000");
    journal.write(1, j);
    journal.close();
    InvoicePosting posting(currentInstallation(), bt, invoices, true);
    EXPECT_EQ(posting.recover(), Recovery::kUndone);
    EXPECT_EQ(records(apTransactionLayout()).size(), 0u);
    EXPECT_EQ(records(apDistributionLayout()).size(), 0u);
    EXPECT_EQ(statuses(), "UUU");
  }
  postAll();
  expectEachInvoiceOnce();
}

TEST_F(PostingRun, ATransactionOfThePackagesOwnUnderTheJournalsNumberIsLeftAlone) {
  Btrieve bt;
  openPackage(bt);
  LayoutFile invoices = openInvoiceFile(currentInstallation());
  Invoice other(invoices.read(2));
  bt.setCurrent(payables_slot::kTransaction);
  putSlotRecord(bt.currentSlot(), transaction(1000, other).rec);  // another invoice's number
  ASSERT_EQ(bt.call("add", 1), 0);
  LayoutFile journal(postingJournalLayout());
  journal.open(currentInstallation());
  Record j(postingJournalLayout());
  j.setText(posting_journal::kInvoiceRecord, "1");
  j.setText(posting_journal::kTransactionNo, "1000");
  j.setNum(posting_journal::kLines, 0);
  j.setText(posting_journal::kInvoiceNo, " 501");
  j.setText(posting_journal::kVendorCode, "PEL1000");
  journal.write(1, j);
  journal.close();
  InvoicePosting posting(currentInstallation(), bt, invoices, true);
  EXPECT_EQ(posting.recover(), Recovery::kNothing);
  EXPECT_EQ(records(apTransactionLayout()).size(), 1u);
  EXPECT_EQ(statuses(), "UUU");
}

TEST_F(PostingRun, ARefusedLineLeavesNothingOfTheInvoiceInThePackage) {
  Btrieve bt;
  openPackage(bt);
  // A line of transaction 1000 is there already (the package's own): line 1 is refused.
  bt.setCurrent(payables_slot::kDistribution);
  putSlotRecord(bt.currentSlot(), ApDistribution::build(1000, 1, "999999", 1).rec);
  ASSERT_EQ(bt.call("add", 1), 0);
  LayoutFile invoices = openInvoiceFile(currentInstallation());
  InvoicePosting posting(currentInstallation(), bt, invoices, true);
  Invoice inv(invoices.read(1));
  std::vector<ApDistribution> lines = {ApDistribution::build(1000, 1, "501001", 10),
                                       ApDistribution::build(1000, 2, "502001", 20)};
  const PostingResult result = posting.post(1, inv, transaction(1000, inv), lines);
  EXPECT_EQ(result.status, bt::status::kDuplicateKey);
  EXPECT_FALSE(result.transaction);
  EXPECT_EQ(result.line, 1);
  EXPECT_EQ(records(apTransactionLayout()).size(), 0u);
  EXPECT_EQ(records(apDistributionLayout()).size(), 1u);
  EXPECT_EQ(statuses(), "UUU");
  EXPECT_EQ(inv.status(), 'U');
}

// The free number as a search that does not see the package's distribution lines gives it: a
// line the package put under the number after the search (the transfer's own search passes
// over the numbers the lines hold).
long numberUnseenByTheLines(Btrieve& bt, long from) {
  bt.setCurrent(payables_slot::kTransaction);
  for (long n = from;; ++n) {
    std::string key = rightJustifiedNumber(static_cast<double>(n), 6);
    if (bt.call("get =", 2, key) != bt::status::kOk) return n;
  }
}

// The package refused the run's last invoice (a line of its own holds the number's line 1), and
// the run stopped right after the group's commit: the next run finds the journal naming only
// the invoices the package took, and leaves the package's own line where it is.
TEST_F(PostingRun, AStopAfterTheCommitLeavesTheLineThatRefusedAnInvoiceAlone) {
  {
    Btrieve bt;
    openPackage(bt);
    bt.setCurrent(payables_slot::kDistribution);
    putSlotRecord(bt.currentSlot(), ApDistribution::build(1002, 1, "999999", 1).rec);
    ASSERT_EQ(bt.call("add", 1), 0);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    postAll(
        [](PostingWrite w) {
          if (w == PostingWrite::kCommit) _exit(0);
        },
        true, numberUnseenByTheLines);
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string journal = dir.get("KVDapjrn.001");
  ASSERT_GE(journal.size(), 2u * 40);
  EXPECT_EQ(journal.size(), 2u * 40);  // invoices 1 and 2, the group the package took
  EXPECT_EQ(journal.substr(8, 6), "  1000");
  EXPECT_EQ(journal.substr(40 + 8, 6), "  1001");

  postAll({}, true, numberUnseenByTheLines);
  const std::vector<std::string> lines = records(apDistributionLayout());
  ASSERT_EQ(lines.size(), 5u);
  const std::vector<uint8_t> ownBytes = ApDistribution::build(1002, 1, "999999", 1).rec.bytes();
  const std::string own(ownBytes.begin(), ownBytes.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), own), 1);
  EXPECT_EQ(records(apTransactionLayout()).size(), 2u);
  EXPECT_EQ(statuses(), "DDU");
}

}  // namespace
}  // namespace kv
