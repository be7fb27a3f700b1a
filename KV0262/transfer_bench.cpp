// The payables transfer at the size of a busy installation: a posting run of 10,000 invoices
// (three distribution lines each) into a package that already holds 100,000 transactions. The
// whole program runs as the main menu starts it (script backend, printer to a file); each
// iteration starts from the same files, copied in outside the timing.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/btrieve.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/payables.h"
#include "tests/bench_run.h"

namespace {

namespace fs = std::filesystem;

// Run size. The size check and the last-record offset in run() follow kInvoices; the control
// record's next number has to stay at kTransactions + 1.
constexpr int kInvoices = 10000;
constexpr int kTransactions = 100000;

// Replaces the whole file. Binary mode keeps the fixed-length records and the CR LF pairs byte for
// byte.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string bytesOf(const kv::Record& r) {
  return std::string(r.bytes().begin(), r.bytes().end());
}

// A record-manager file of `layout` for company 001 holding `records`, added in one
// transaction.
void writeLomb(const fs::path& acct, const kv::Layout& layout,
               const std::vector<kv::Record>& records) {
  // The name is the layout's base name plus the company number, which is how reset() can find the
  // seed files by their fixed names.
  const std::string path = (acct / (std::string(layout.baseName) + "001")).string();
  kv::bt::File::create(path, kv::recordManagerFileSpec(layout), true);
  std::unique_ptr<kv::bt::File> f;
  kv::bt::File::open(path, false, &f);
  // One begin and commit around the loop spares a transaction per record, which matters for the
  // 100,000 seeded ones.
  f->begin();
  for (const kv::Record& r : records) f->insert(bytesOf(r), 0);
  f->commit();
}

// Owns a temporary installation directory for the life of the benchmark. The constructor builds it
// once; reset() must come before each run(), because a posting run changes its files.
class PayablesInstallation {
 public:
  PayablesInstallation() {
    // A writable array, since mkdtemp puts the generated name into it.
    char tmpl[] = "/tmp/kvbench262.XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "acct");
    fs::create_directories(dir_ / "seed");
    // Files that a run changes are built in seed and copied by reset(); those it only reads go
    // straight to data and acct.
    const fs::path seed = dir_ / "seed";

    // Links the two vendor codes: invoices carry the store's PYA, while the package knows the
    // vendor as PEL1000.
    kv::VendorRecord v;
    v.rec.setText(kv::vendor_field::VendorName, "PELHAM YARDS FOODS");
    v.rec.setText(kv::vendor_field::VendorCode, "PYA");
    v.rec.setText(kv::vendor_field::PayablesVendorNo, "PEL1000");
    writeBytes(dir_ / "data" / "KVDVEND", bytesOf(v.rec));

    kv::Record vendor(kv::apVendorLayout());
    vendor.setText(kv::ap_vendor::kVendorCode, "PEL1000");
    // Code C has to be among the terms records written below.
    vendor.setText(kv::ap_vendor::kDefaultTerms, "C");
    writeLomb(dir_ / "acct", kv::apVendorLayout(), {vendor});
    std::vector<kv::Record> accounts;
    for (const char* a : {"501001", "511001", "519001"}) {
      kv::Record r(kv::glAccountLayout());
      r.setText(kv::gl_account::kAccount, a);
      r.setText(kv::gl_account::kDescription, std::string("ACCOUNT ") + a);
      r.setText(kv::gl_account::kDepartment, "01");
      accounts.push_back(r);
    }
    writeLomb(dir_ / "acct", kv::glAccountLayout(), accounts);
    std::string list;
    // One line per bucket, 1 to 32. The accounts stand at buckets 1, 10 and 27, the same three
    // that the invoices fill.
    for (int b = 1; b <= 32; ++b)
      list += std::string(b == 1    ? "501001"
                          : b == 10 ? "511001"
                          : b == 27 ? "519001"
                                    : "000000") +
              "\r\n";
    writeBytes(dir_ / "data" / "KVDapacc.001", list);
    std::string terms;
    for (const char code : {'A', 'B', 'C'}) {
      kv::Record r(kv::apTermsLayout());
      r.setText(kv::ap_terms::kTermsCode, std::string(1, code));
      r.setText(kv::ap_terms::kDescription, "2% 10 NET 30");
      r.setText(kv::ap_terms::kDiscountPercent, "2");
      r.setText(kv::ap_terms::kDueDays, "30");
      r.setText(kv::ap_terms::kUnread29, "10");
      terms += bytesOf(r);
    }
    writeBytes(dir_ / "acct" / "APD020.001", terms);
    std::string control(384, ' ');
    control[160] = 'Y';
    // Six digits holding kTransactions + 1, so new postings are numbered after the seeded
    // transactions.
    control.replace(161, 6, "100001");
    writeBytes(seed / "apd005.001", control);

    // The package's transactions so far, and their lines.
    std::vector<kv::Record> transactions, lines;
    for (long n = 1; n <= kTransactions; ++n) {
      kv::ApTransactionValues t;
      t.transactionNo = n;
      t.invoiceNo = static_cast<double>(n);
      t.total = 100.00;
      t.invoiceDate = "110126";
      t.vendorCode = "PEL1000";
      t.storeNo = "001";
      t.termsCode = 'C';
      t.dueDate = "120126";
      t.discount = 2.00;
      t.discountDate = "111126";
      transactions.push_back(kv::ApTransaction::build(t).rec);
      // One distribution line for the full 100.00, so each seeded transaction balances.
      lines.push_back(kv::ApDistribution::build(n, 1, "501001", 100.00).rec);
    }
    writeLomb(seed, kv::apTransactionLayout(), transactions);
    writeLomb(seed, kv::apDistributionLayout(), lines);

    std::string invoices;
    for (int i = 1; i <= kInvoices; ++i) {
      // Starts from 200 zero bytes, the record length that run() counts with.
      kv::Record r(kv::invoiceLayout(), std::vector<uint8_t>(200, 0));
      namespace f = kv::invoice_field;
      r.setText(f::kStatus, "U");
      r.setText(f::kInvoiceDate, "121526");
      // Numbers 500001 to 510000, clear of the seeded invoice numbers 1 to 100000.
      r.setText(f::kInvoiceNo, std::to_string(500000 + i));
      r.setText(f::kVendorNo, "PYA");
      r.setNum(f::kTotal, 19.99);
      // Buckets 1, 10 and 27 (offsets 0, 9 and 26) add up to the total: 10.00 + 5.00 + 4.99 =
      // 19.99.
      r.setNum(f::kBucket1, 10.00);
      r.setNum(f::kBucket1 + 9, 5.00);
      r.setNum(f::kBucket1 + 26, 4.99);
      r.setText(f::kTermsText, "");
      r.setText(f::kDueDate, "000000");
      invoices += bytesOf(r);
    }
    writeBytes(seed / "KVDINVO.001", invoices);

    // Kept in memory so that reset() can put the same common block back before each run.
    common_ = kvbench::installedCommonBlock(dir_);
    // From the blank first menu entry, two steps down reach the transfer; F1 leaves the menu once
    // the run is over.
    writeBytes(dir_ / "keys.txt", "<Down><Down><Enter><F1>");
  }
  ~PayablesInstallation() { fs::remove_all(dir_); }

  /// The files a posting run changes, as before the first run.
  void reset() {
    // Without this option copy_file would fail from the second reset on, when the targets exist.
    const auto copy = fs::copy_options::overwrite_existing;
    for (const char* f : {"apd100.001", "apd110.001", "apd005.001"})
      fs::copy_file(dir_ / "seed" / f, dir_ / "acct" / f, copy);
    fs::copy_file(dir_ / "seed" / "KVDINVO.001", dir_ / "data" / "KVDINVO.001", copy);
    // Removing a file that is not there is no error, so the first reset passes too.
    fs::remove(dir_ / "data" / "KVDapjrn.001");
    fs::remove(dir_ / "printer.prn");
    writeBytes(dir_ / "COMMON.BLK", common_);
  }

  /// One posting run; false when it did not end with the hand-over.
  bool run() {
    // Exit status alone is not enough: the invoice file must still be 200 x 10,000 = 2,000,000
    // bytes, with a D at offset 1,999,800, the first byte of the last record.
    const int status = kvbench::runInstalled(dir_, "KV0262");
    const std::string invoices = [&] {
      std::ifstream in(dir_ / "data" / "KVDINVO.001", std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // Every invoice posted: the last one is marked.
    return status == 0 && invoices.size() == 200u * kInvoices &&
           invoices[200u * (kInvoices - 1)] == 'D';
  }

 private:
  fs::path dir_;
  std::string common_;
};

void BM_PayablesPosting_10000InvoicesInto100000Transactions(benchmark::State& state) {
  PayablesInstallation install;
  // Building the installation stays outside the timing; the text is for a run() that returns
  // false.
  kvbench::timeRuns(
      state, [&] { install.reset(); }, [&] { return install.run(); },
      "KV0262 did not post every invoice (is it built?)");
}

// Fixed at one iteration instead of a count chosen by the library, and measured in wall-clock
// time.
BENCHMARK(BM_PayablesPosting_10000InvoicesInto100000Transactions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
