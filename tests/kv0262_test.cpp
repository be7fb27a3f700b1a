// The accounts-payable transfer end to end: the menu and its exit, the review and the transfer
// runs (printer bytes, the records added to the package's files, the invoice file's marks,
// the next transaction number), the failures of the package's files, the transfer accounts
// and the payment terms.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/btrieve.h"
#include "common/numbers.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/layout.h"
#include "formats/payables.h"
#include "formats/store.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

std::string L(const std::string& s = "") {
  return s + "\r\n";
}
std::string rjust(const std::string& s, size_t n) {
  return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
}
std::string ljust(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string sp(size_t n) {
  return std::string(n, ' ');
}
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
/// `n` cells of a screen line (UTF-8, one glyph per cell) from column `col` (from 1).
std::string cells(const std::string& line, int col, int n) {
  std::string out;
  int c = 1;
  for (size_t i = 0; i < line.size();) {
    size_t len = 1;
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    if (c >= col && c < col + n) out += line.substr(i, len);
    i += len;
    ++c;
  }
  return out;
}
std::string bytesOf(const kv::Record& r) {
  return std::string(r.bytes().begin(), r.bytes().end());
}

// ---- Fixtures ------------------------------------------------------------------------------

struct InvoiceSpec {
  char status;
  const char* date;
  const char* number;
  const char* vendor;
  double total;
  std::vector<std::pair<int, double>> buckets;
  const char* terms;
};

void writeInvoices(Scenario& s, const std::vector<InvoiceSpec>& invoices,
                   const std::string& store = "001") {
  std::string file;
  for (const InvoiceSpec& i : invoices) {
    kv::Record r(kv::invoiceLayout(), std::vector<uint8_t>(200, 0));
    namespace f = kv::invoice_field;
    r.setText(f::kStatus, std::string(1, i.status));
    r.setText(f::kInvoiceDate, i.date);
    r.setText(f::kInvoiceNo, i.number);
    r.setText(f::kVendorNo, i.vendor);
    r.setNum(f::kTotal, i.total);
    for (const auto& [b, amount] : i.buckets) r.setNum(f::kBucket1 + b - 1, amount);
    r.setText(f::kTermsText, i.terms);
    r.setText(f::kDueDate, "000000");
    file += bytesOf(r);
  }
  writeFile(s.data("KVDINVO." + store), file);
}

/// A record-manager file of `layout` for company `company` holding `records`.
void writeLombFile(Scenario& s, const kv::Layout& layout, const std::string& company,
                   const std::vector<kv::Record>& records) {
  const std::string path = s.acct(std::string(layout.baseName) + company).string();
  ASSERT_EQ(kv::bt::File::create(path, kv::recordManagerFileSpec(layout), true), 0);
  std::unique_ptr<kv::bt::File> f;
  ASSERT_EQ(kv::bt::File::open(path, false, &f), 0);
  for (const kv::Record& r : records) ASSERT_EQ(f->insert(bytesOf(r), 0), 0);
}

/// Every record of a package file, in the order of key 1.
std::vector<std::string> lombRecords(const Scenario& s, const kv::Layout& layout,
                                     const std::string& company = "001") {
  std::unique_ptr<kv::bt::File> f;
  std::vector<std::string> out;
  if (kv::bt::File::open(s.acct(std::string(layout.baseName) + company).string(), true, &f) != 0)
    return out;
  std::string rec, key;
  for (int st = f->get(kv::bt::op::kGetFirst, 0, "", &rec, &key); st == 0;
       st = f->get(kv::bt::op::kGetNext, 0, "", &rec, &key))
    out.push_back(rec);
  return out;
}

kv::Record apVendor(const std::string& code, char terms) {
  kv::Record r(kv::apVendorLayout());
  r.setText(kv::ap_vendor::kVendorCode, code);
  r.setText(kv::ap_vendor::kVendorName, code + " FOODS");
  r.setText(kv::ap_vendor::kDefaultTerms, std::string(1, terms));
  return r;
}

kv::Record glAccount(const std::string& account, const std::string& description,
                     const std::string& department) {
  kv::Record r(kv::glAccountLayout());
  r.setText(kv::gl_account::kAccount, account);
  r.setText(kv::gl_account::kDescription, description);
  r.setText(kv::gl_account::kDepartment, department);
  return r;
}

std::string termsRecord(char code, const std::string& description, const std::string& percent,
                        const std::string& dueDays, const std::string& discountDays) {
  kv::Record r(kv::apTermsLayout());
  r.setText(kv::ap_terms::kTermsCode, std::string(1, code));
  r.setText(kv::ap_terms::kDescription, description);
  r.setText(kv::ap_terms::kDiscountPercent, percent);
  r.setText(kv::ap_terms::kDueDays, dueDays);
  r.setText(kv::ap_terms::kUnread29, discountDays);
  return bytesOf(r);
}

std::string controlRecord(const std::string& distribution, const std::string& next,
                          const std::string& filter) {
  std::string r = std::string(160, 'c') + distribution + rjust(next, 6) + std::string(18, 'k') +
                  filter + std::string(198, 'k');
  return r;
}

const char* const kAccountList =
    "501001\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n"
    "511001\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n"
    "000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n519001\r\n"
    "000000\r\n000000\r\n000000\r\n000000\r\n000000\r\n";

/// Store 001 (absent from the store control file: company code "001"), three vendors of the
/// store (one unknown to the package), the package's vendors, accounts, terms and control
/// record, the transfer account list and the invoices of `invoices`.
void standardFixture(Scenario& s, const std::vector<InvoiceSpec>& invoices,
                     const std::string& distribution = "Y", const std::string& store = "001") {
  std::string vendors;
  for (const auto& [code, lomb] : std::vector<std::pair<std::string, std::string>>{
           {"PYA", "PEL1000"}, {"MDC", "MEA1000"}, {"XXX", "XXX9999"}}) {
    kv::VendorRecord v;
    v.rec.setText(kv::vendor_field::VendorName, code + " VENDOR");
    v.rec.setText(kv::vendor_field::VendorCode, code);
    v.rec.setText(kv::vendor_field::PayablesVendorNo, lomb);
    vendors += bytesOf(v.rec);
  }
  writeFile(s.data("KVDVEND"), vendors);
  writeLombFile(s, kv::apVendorLayout(), store,
                {apVendor("PEL1000", 'A'), apVendor("MEA1000", 'C')});
  writeLombFile(s, kv::glAccountLayout(), store,
                {glAccount("501001", "POULTRY PURCHASES", "01"),
                 glAccount("511001", "PAPER & PACKAGING", "01"),
                 glAccount("519001", "PURCHASE TAX", "01"),
                 glAccount("201000", "ACCOUNTS PAYABLE", "00")});
  writeFile(s.acct("apd005." + store), controlRecord(distribution, "1000", "N"));
  writeFile(s.acct("APD020." + store), termsRecord('A', "NET 30", " 0", "30", "  ") +
                                           termsRecord('B', "NET 10", " 0", "10", "  ") +
                                           termsRecord('C', "2% 10 NET 30", " 2", "30", "10"));
  writeFile(s.data("KVDapacc." + store), kAccountList);
  writeInvoices(s, invoices, store);
}

// The small invoice file of the report and posting scenarios.
const std::vector<InvoiceSpec> kInvoices = {
    // The vendor's default terms C: 2 % of 150.00.
    {'U', "121526", "458812", "MDC", 150.00, {{1, 150.00}}, ""},
    // Three lines beside the first three header lines; "Term C" over the vendor's A.
    {'U', "121626", "1187734", "PYA", 19.99, {{1, 10.00}, {10, 5.00}, {27, 4.99}}, "Term C"},
    // A credit memo whose number reads as 0: it carries the current transaction number.
    {'U', "121726", "CM-2231", "PYA", -45.10, {{10, -45.10}}, ""},
    {'D', "120126", "400001", "PYA", 99.00, {{1, 99.00}}, ""},  // transferred before
    {'U', "121726", "777", "ZZZ", 5.00, {{1, 5.00}}, ""},       // not a vendor of the package
    // "Terms 30": the sixth character is a blank, which is terms A.
    {'U', "121826", "00123", "PYA", 12.00, {{1, 12.00}}, "Terms 30"},
};

// ---- Expected printer lines ------------------------------------------------------------------

std::string heading(const std::string& mode, int page) {
  return L("REPORT  KV0RPAP         KVT ACCOUNTS PAYABLE TRANSFER      STORE 001 PAGE " +
           ljust(std::string(5 - std::to_string(page).size(), '0') + std::to_string(page), 6)) +
         L("DATE 12-22-2026      " + mode + "               TIME 10:00") + L() +
         L("REF #                                   ACCT ACCOUNT DESCRIPTION   DIST. AMOUNT");
}
const std::string kReviewMode = " ACCOUNTS PAYABLE TRANSFER REVIEW";
const std::string kPostingMode = "ACCOUNTS PAYABLE TRANSFER POSTING";

std::string dist(const std::string& account, const std::string& description,
                 const std::string& amount) {
  return " " + ljust(account, 7) + ljust(description, 22) + " " + rjust(amount, 11);
}

struct Block {
  std::string number, invoice, date, vendor, terms, due, discount, total;
  std::vector<std::string> beside;  // up to five, "" for none
  std::vector<std::string> below;
  std::vector<std::string> notes;
  std::string side = "DEBIT ";  // "CREDIT" for a credit memo
};

std::string block(const Block& b) {
  std::vector<std::string> header = {
      rjust(b.number, 6) + " INV: " + ljust(b.invoice, 10) + " C/D: " + b.side + "   ",
      "       PO#: " + sp(9) + " DATE: " + ljust(b.date, 9),
      "       VEN: " + ljust(b.vendor, 8) + sp(17),
      "       DEP: 01      Terms: " + b.terms + sp(9),
      "       DUE: " + ljust(b.due, 9) + sp(16),
  };
  std::string out = L("------ ------------------------------ ------ -------------------- -------------");
  for (size_t k = 0; k < 5; ++k) out += L(header[k] + (k < b.beside.size() ? b.beside[k] : ""));
  for (const std::string& l : b.below) out += L(sp(37) + l);
  out += L();
  out += L("       DISCOUNT:    " + rjust(b.discount, 8) + " PARTIAL PAID:           0.00  TOTAL:     " +
           rjust(b.total, 9));
  for (const std::string& n : b.notes) out += L("       *** " + n);
  return out;
}

const std::string kPoultry = "POULTRY PURCHASES";

std::string reportOf(const std::string& mode, const std::vector<std::string>& numbers,
                     const std::string& creditInvoice) {
  return heading(mode, 1) +
         block({numbers[0], " 458812", "12/15/26", "MEA1000", "C", "01/14/27", "3.00", "150.00",
                {dist("501001", kPoultry, "150.00")}, {}, {}}) +
         block({numbers[1], " 1187734", "12/16/26", "PEL1000", "C", "01/15/27", "0.40", "19.99",
                {dist("501001", kPoultry, "10.00"), dist("511001", "PAPER & PACKAGING", "5.00"),
                 dist("519001", "PURCHASE TAX", "4.99")},
                {}, {}}) +
         // The credit memo goes as a credit, its lines of its own side beside the header.
         block({numbers[2], creditInvoice, "12/17/26", "PEL1000", "A", "01/16/27", "0.00",
                "-45.10", {dist("511001", "PAPER & PACKAGING", "-45.10")}, {}, {}, "CREDIT"}) +
         block({numbers[3], " 123", "12/18/26", "PEL1000", "A", "01/17/27", "0.00", "12.00",
                {dist("501001", kPoultry, "12.00")}, {}, {}}) +
         "\x0C";
}

// ---- Expected package records ----------------------------------------------------------------

std::string transactionRecord(const std::string& number, const std::string& invoice, char side,
                              const std::string& date, const std::string& vendor, char terms,
                              const std::string& due, const std::string& cents,
                              const std::string& discountCents, const std::string& discountDate) {
  return rjust(number, 6) + ljust(invoice, 10) + side + sp(10) + date + vendor + sp(7) + sp(6) +
         "01" + terms + due + rjust(cents, 10) + rjust(discountCents, 10) + "U" + rjust("0", 10) +
         rjust("0", 10) + rjust("0", 6) + "U" + std::string(1, '\0') + "0" + "0     " +
         discountDate + "N" + "\x01";
}

std::string distributionRecord(const std::string& number, const std::string& line,
                               const std::string& account, const std::string& cents) {
  return rjust(number, 6) + line + "L" + account + rjust(cents, 10) + sp(6);
}

std::string invoiceStatuses(const Scenario& s) {
  const std::string file = readFile(s.data("KVDINVO.001"));
  std::string out;
  for (size_t at = 0; at + 200 <= file.size(); at += 200) out += file[at];
  return out;
}

int waitCount(const std::string& screens) {
  int n = 0;
  for (size_t at = 0; (at = screens.find("=== wait ", at)) != std::string::npos; ++at) ++n;
  return n;
}

std::vector<std::string> waitScreen(const Scenario& s, int n) {
  const std::string all = s.screens();
  const std::string mark = "=== wait " + std::to_string(n) + " ===\n";
  const size_t at = all.find(mark);
  if (at == std::string::npos) return {};
  std::vector<std::string> lines = Scenario::lines(all.substr(at + mark.size()));
  lines.resize(25);
  return lines;
}

const std::string kReview = "<Down><Enter>";
const std::string kTransfer = "<Down><Down><Enter>";
const std::string kSetup = "<Down><Down><Down><Enter>";
const std::string kTerms = "<Down><Down><Down><Down><Enter>";

// ---- Frame and menu ----------------------------------------------------------------------------

TEST(KV0262Frame, MenuAndTheWaitBoxAtExit) {
  Scenario s;
  standardFixture(s, kInvoices);
  s.common.KeyExit = "";
  s.common.ReturnProg = "elsewhere";
  // The key script ends at the menu: the screen files hold it as it waits for a key.
  ASSERT_EQ(s.run("KV0262", ""), 3);
  const std::vector<std::string> menu = s.screen();
  expectScreen(s.finalScreen(), "golden/kv0262_menu");
  ASSERT_EQ(menu.size(), 25u);
  // Centred in 79 columns: CINT(39 - 15) blanks, the text, CINT(40 - 15) blanks.
  EXPECT_EQ(menu[0], sp(24) + "KVT Accounts Payable Interface" + sp(26));
  EXPECT_EQ(menu[23], sp(30) + "Press [F1] to exit" + sp(32));
  EXPECT_EQ(s.attr(1, 1), 0x71);  // ColorBg on ColorFg
  EXPECT_EQ(s.attr(1, 79), 0x71);
  EXPECT_EQ(s.attr(24, 31), 0x71);
  // Style 5: the lines from row 8, column 40 (CINT(40 - 1 / 2)), in a double frame.
  EXPECT_EQ(menu[6], sp(38) + "╔" + repeat("═", 26) + "╗" + sp(14));
  const char* lines[] = {" ", "  Account Payable Review", " Account Payable Transfer",
                         " Setup Transfer Accounts", "   View Payable Terms", "      Exit to menu"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(menu[7 + i], sp(38) + "║" + ljust(lines[i], 26) + "║" + sp(14)) << i;
  EXPECT_EQ(menu[13], sp(38) + "╚" + repeat("═", 26) + "╝" + sp(14));

  ASSERT_EQ(s.run("KV0262", "<F1>"), 0);
  // F1 chose the exit: the wait box on row 23 after the line feed, control to the main menu.
  EXPECT_EQ(s.next(), "kv0000");
  EXPECT_EQ(s.row(23), "│◄-Wait-►│" + sp(70));
  EXPECT_EQ(s.row(24), sp(80));
  EXPECT_EQ(s.attr(23, 1), 0x1F);  // ColorFg + 8 on ColorBg
  EXPECT_EQ(s.attr(23, 2), 0x9F);  // ColorFg + 24: bright and blinking
  EXPECT_EQ(s.attr(23, 10), 0x1F);
  // Its own start order: KeyExit and ReturnProg set before anything else.
  EXPECT_EQ(s.after.KeyExit, std::string("\0;", 2));
  EXPECT_EQ(s.after.ReturnProg, "kv0000");
  EXPECT_EQ(s.after.ProgRev, "6.0:001 DIF2(256)");
  EXPECT_EQ(s.printer(), "");
}

TEST(KV0262Frame, TheSetupEntryDoesNothingWithoutLedgerDistribution) {
  Scenario s;
  standardFixture(s, kInvoices, "N");
  ASSERT_EQ(s.run("KV0262", kSetup + "<F1>"), 0);
  // Four keys in the menu, then the menu again as it was first shown.
  EXPECT_EQ(waitCount(s.screens()), 5);
  EXPECT_EQ(waitScreen(s, 5), waitScreen(s, 1));
  EXPECT_EQ(s.next(), "kv0000");
}

// ---- The review and transfer runs ----------------------------------------------------------------

TEST(KV0262Run, ReviewPrintsEveryOpenInvoiceAndPostsNothing) {
  Scenario s;
  standardFixture(s, kInvoices);
  const std::string invoicesBefore = readFile(s.data("KVDINVO.001"));
  const std::string controlBefore = readFile(s.acct("apd005.001"));
  ASSERT_EQ(s.run("KV0262", kReview + "<F1>"), 0);

  // Nothing is added in a review, so every invoice shows the same transaction number.
  EXPECT_EQ(s.printer(), reportOf(kReviewMode, {"1000", "1000", "1000", "1000"}, " 1000"));
  const std::string index = readFile(s.dir / "printer.IDX");  // named for the printed reports
  EXPECT_EQ(index.substr(index.find(" KV0262 ")), " KV0262 001 2026-12-22 10:00:00 Payables transfer review\r\n");
  EXPECT_EQ(readFile(s.data("KVDINVO.001")), invoicesBefore);
  EXPECT_EQ(readFile(s.acct("apd005.001")), controlBefore);
  EXPECT_TRUE(lombRecords(s, kv::apTransactionLayout()).empty());
  EXPECT_TRUE(lombRecords(s, kv::apDistributionLayout()).empty());
  EXPECT_EQ(s.next(), "kv0000");
}

// The review asks the package for the first free number once and shows it on every invoice:
// here the numbers from the control's on are taken already, and every invoice shows the first
// one after them.
TEST(KV0262Run, ReviewShowsTheFirstFreeNumberPastTheTakenOnes) {
  Scenario s;
  standardFixture(s, kInvoices);
  const std::string invoicesBefore = readFile(s.data("KVDINVO.001"));
  const std::string controlBefore = readFile(s.acct("apd005.001"));
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);
  writeFile(s.data("KVDINVO.001"), invoicesBefore);
  writeFile(s.acct("apd005.001"), controlBefore);
  for (const char* f : {"printer.prn", "printer.IDX"}) std::filesystem::remove(s.dir / f);
  ASSERT_EQ(s.run("KV0262", kReview + "<F1>"), 0);
  EXPECT_EQ(s.printer(), reportOf(kReviewMode, {"1004", "1004", "1004", "1004"}, " 1004"));
}

TEST(KV0262Run, TransferPostsTheInvoicesMarksThemAndAdvancesTheNumber) {
  Scenario s;
  standardFixture(s, kInvoices);
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);

  // The credit memo carries the number current before its own was searched: 1001.
  EXPECT_EQ(s.printer(), reportOf(kPostingMode, {"1000", "1001", "1002", "1003"}, " 1001"));
  EXPECT_EQ(lombRecords(s, kv::apTransactionLayout()),
            (std::vector<std::string>{
                transactionRecord("1000", " 458812", 'D', "121526", "MEA1000", 'C', "011427",
                                  "15000", "300", "122526"),
                // 2 % of 19.99 is 0.3998: 39 cents.
                transactionRecord("1001", " 1187734", 'D', "121626", "PEL1000", 'C', "011527",
                                  "1999", "39", "122626"),
                transactionRecord("1002", " 1001", 'C', "121726", "PEL1000", 'A', "011627", "4510",
                                  "0", "121726"),
                transactionRecord("1003", " 123", 'D', "121826", "PEL1000", 'A', "011727", "1200",
                                  "0", "121826"),
            }));
  EXPECT_EQ(lombRecords(s, kv::apDistributionLayout()),
            (std::vector<std::string>{
                distributionRecord("1000", "01", "501001", "15000"),
                distributionRecord("1001", "01", "501001", "1000"),
                distributionRecord("1001", "02", "511001", "500"),
                distributionRecord("1001", "03", "519001", "499"),
                distributionRecord("1002", "01", "511001", "4510"),
                distributionRecord("1003", "01", "501001", "1200"),
            }));
  EXPECT_EQ(invoiceStatuses(s), "DDDDUD");
  // The next free number after the last one used, right-justified at offset 161; the
  // package's other bytes as they were.
  EXPECT_EQ(readFile(s.acct("apd005.001")), controlRecord("Y", "1004", "N"));
  const std::string journal = readFile(s.data("KVDapjrn.001"));
  EXPECT_EQ(journal, sp(journal.size()));  // no invoice left in flight
  EXPECT_EQ(journal.size(), 4u * 40);        // the four invoices of the run's one group

  // A second transfer finds nothing open: no report, nothing added, and it says so.
  ASSERT_EQ(s.run("KV0262", kTransfer + "<Enter><F1>"), 0);
  const int said = s.firstWaitWith(12, sp(19) + "No open invoices to transfer" + sp(33));
  EXPECT_GT(said, 0);
  EXPECT_EQ(s.waitScreen(said)[9], sp(28) + "│◄-Processing Invoices-►│" + sp(27));
  EXPECT_EQ(s.printer(), reportOf(kPostingMode, {"1000", "1001", "1002", "1003"}, " 1001"));
  EXPECT_EQ(lombRecords(s, kv::apTransactionLayout()).size(), 4u);
}

// A number the package holds for a record of its own ("P" and the number in key 1) right after
// one the run has just posted is passed over: the next invoices go on past it.
TEST(KV0262Run, APackageRecordOnTheNextNumberIsPassedOverWhilePosting) {
  Scenario s;
  standardFixture(s, kInvoices);
  kv::Record own(kv::apTransactionLayout());
  own.setText(kv::ap_transaction::kTransactionNo, "  pkg1");
  const std::string key = "P  1001";
  std::copy(key.begin(), key.end(), own.bytes().begin() + 109);
  writeLombFile(s, kv::apTransactionLayout(), "001", {own});
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);

  // The credit memo carries the number current before its own was searched: 1002.
  EXPECT_EQ(s.printer(), reportOf(kPostingMode, {"1000", "1002", "1003", "1004"}, " 1002"));
  std::vector<std::string> numbers;
  for (const std::string& r : lombRecords(s, kv::apTransactionLayout()))
    numbers.push_back(r.substr(0, 6));
  // In the order of key 1: the package's "P" before the transfer's "U" marks.
  EXPECT_EQ(numbers, (std::vector<std::string>{"  pkg1", "  1000", "  1002", "  1003", "  1004"}));
  EXPECT_EQ(readFile(s.acct("apd005.001")), controlRecord("Y", "1005", "N"));
}

// A number one of the package's distribution lines holds (here line 02 of 1001) is passed over
// by every invoice: before, the invoice given it was refused, and so was every later one that
// picked the same number.
TEST(KV0262Run, ANumberAPackageLineHoldsIsPassedOver) {
  Scenario s;
  standardFixture(s, kInvoices);
  kv::Record taken(kv::apDistributionLayout());
  taken.setText(kv::ap_distribution::kTransactionNo, "  1001");
  taken.setText(kv::ap_distribution::kLineNo, "02");
  taken.setText(kv::ap_distribution::kAccount, "999999");
  writeLombFile(s, kv::apDistributionLayout(), "001", {taken});
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);

  EXPECT_EQ(invoiceStatuses(s), "DDDDUD");
  std::vector<std::string> numbers;
  for (const std::string& r : lombRecords(s, kv::apTransactionLayout()))
    numbers.push_back(r.substr(0, 6));
  EXPECT_EQ(numbers, (std::vector<std::string>{"  1000", "  1002", "  1003", "  1004"}));
  // The package's line, then the run's six: nothing refused.
  EXPECT_EQ(lombRecords(s, kv::apDistributionLayout()).size(), 7u);
  EXPECT_EQ(s.printer().find("NOT TRANSFERRED"), std::string::npos);
  EXPECT_EQ(readFile(s.acct("apd005.001")), controlRecord("Y", "1005", "N"));
}

TEST(KV0262Run, TheStandByScreenWhileTheInvoicesAreWorkedThrough) {
  Scenario s;
  standardFixture(s, {{'D', "121526", "458812", "MDC", 150.00, {{1, 150.00}}, ""}});
  // No invoice is open: the script ends at the key wait of the notice that says so, on the
  // stand-by screen, and the screen files hold it.
  ASSERT_EQ(s.run("KV0262", kReview), 3);
  // CINT(39 - 14.5) = 24 blanks before the title.
  EXPECT_EQ(s.row(1), sp(24) + "KVT Accounts Payable Transfer" + sp(27));
  EXPECT_EQ(s.row(2), sp(80));  // "All file open" blanked
  EXPECT_EQ(s.row(10), sp(28) + "│◄-Processing Invoices-►│" + sp(27));
  EXPECT_EQ(s.row(24), sp(80));
  EXPECT_EQ(s.attr(1, 1), 0x71);
  EXPECT_EQ(s.attr(24, 79), 0x71);
  EXPECT_EQ(s.attr(24, 80), 0x17);  // the bar is 79 wide
  EXPECT_EQ(s.attr(10, 24), 0x1F);  // five blanks and the frame: ColorFg + 8
  EXPECT_EQ(s.attr(10, 29), 0x1F);
  EXPECT_EQ(s.attr(10, 30), 0x9F);  // the message: ColorFg + 24, bright and blinking
  EXPECT_EQ(s.attr(10, 52), 0x9F);
  EXPECT_EQ(s.attr(10, 53), 0x1F);
  EXPECT_EQ(s.attr(10, 58), 0x1F);
  EXPECT_EQ(s.attr(10, 59), 0x17);
  EXPECT_EQ(s.row(12), sp(19) + "No open invoices to transfer" + sp(33));
  EXPECT_EQ(s.printer().find("TRANSFER REVIEW"), std::string::npos);  // nothing printed
}

TEST(KV0262Run, AnInvoiceLeftInFlightByAStoppedRunIsFinishedNotPostedAgain) {
  Scenario s;
  standardFixture(s, kInvoices);
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);
  // As if the power had gone off after the package took invoice 1 and before its "D".
  std::string invoices = readFile(s.data("KVDINVO.001"));
  invoices[0] = 'U';
  writeFile(s.data("KVDINVO.001"), invoices);
  writeFile(s.data("KVDapjrn.001"),
            rjust("1", 8) + rjust("1000", 6) + "01" + ljust(" 458812", 10) + "MEA1000" + sp(7));
  const std::string report = s.printer();
  ASSERT_EQ(s.run("KV0262", kTransfer + "<Enter><F1>"), 0);
  EXPECT_EQ(invoiceStatuses(s), "DDDDUD");
  EXPECT_EQ(lombRecords(s, kv::apTransactionLayout()).size(), 4u);
  EXPECT_EQ(lombRecords(s, kv::apDistributionLayout()).size(), 6u);
  EXPECT_EQ(s.printer(), report);  // nothing else was open: no report
  const std::string journal = readFile(s.data("KVDapjrn.001"));
  EXPECT_EQ(journal, sp(journal.size()));
}

TEST(KV0262Run, InvoicesThatCannotGoToThePackageAreNamedOnTheReport) {
  Scenario s;
  standardFixture(s, {
                         // Bucket B has no transfer account.
                         {'U', "121526", "1", "PYA", 7.00, {{1, 5.00}, {2, 2.00}}, ""},
                         // Ten digits of cents hold at most 99999999.99.
                         {'U', "121526", "2", "PYA", 123456789.0f, {{1, 123456789.0f}}, ""},
                         {'U', "12/15/", "3", "PYA", 1.00, {{1, 1.00}}, ""},
                         // A terms code the terms file has no record for.
                         {'U', "121526", "4", "PYA", 1.00, {{1, 1.00}}, "Term E"},
                     });
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);
  const std::string report = s.printer();
  for (const char* note : {"       *** NOT TRANSFERRED: CATEGORY B HAS NO TRANSFER ACCOUNT\r\n",
                           "       *** NOT TRANSFERRED: THE TOTAL IS TOO LARGE FOR LOMB\r\n",
                           "       *** NOT TRANSFERRED: THE INVOICE DATE IS NOT A DATE\r\n",
                           "       *** NO LOMB TERMS FOR CODE E: NO DISCOUNT\r\n"})
    EXPECT_NE(report.find(note), std::string::npos) << note;
  EXPECT_EQ(invoiceStatuses(s), "UUUD");
  const auto headers = lombRecords(s, kv::apTransactionLayout());
  ASSERT_EQ(headers.size(), 1u);
  // No terms record: no discount, the invoice's own due date, discount date "0".
  EXPECT_EQ(headers[0], transactionRecord("1000", " 4", 'D', "121526", "PEL1000", 'E', "121526",
                                          "100", "0", "0     "));
}

// A distribution line whose cents take eleven digits under a total that fits: the review and
// the transfer both name the invoice, and the transfer leaves it open and posts the next one
// under the same number.
TEST(KV0262Run, ALineTooLargeForItsFieldIsNamedInTheReviewAndTheTransfer) {
  for (const bool transfer : {false, true}) {
    SCOPED_TRACE(transfer ? "transfer" : "review");
    Scenario s;
    standardFixture(s, {{'U', "121526", "1", "PYA", 5.00, {{1, 100000000.0}}, ""},
                        {'U', "121526", "2", "PYA", 5.00, {{1, 5.00}}, ""}});
    ASSERT_EQ(s.run("KV0262", (transfer ? kTransfer : kReview) + "<F1>"), 0);
    EXPECT_EQ(s.printer(),
              heading(transfer ? kPostingMode : kReviewMode, 1) +
                  block({"1000", " 1", "12/15/26", "PEL1000", "A", "01/14/27", "0.00", "5.00",
                         {dist("501001", kPoultry, "%100000000.00")}, {},
                         {"NOT TRANSFERRED: A NUMBER DOES NOT FIT ITS LOMB FIELD"}}) +
                  block({"1000", " 2", "12/15/26", "PEL1000", "A", "01/14/27", "0.00", "5.00",
                         {dist("501001", kPoultry, "5.00")}, {}, {}}) +
                  "\x0C");
    EXPECT_EQ(invoiceStatuses(s), transfer ? "UD" : "UU");
    EXPECT_EQ(lombRecords(s, kv::apTransactionLayout()).size(), transfer ? 1u : 0u);
    EXPECT_EQ(lombRecords(s, kv::apDistributionLayout()),
              transfer ? std::vector<std::string>{distributionRecord("1000", "01", "501001", "500")}
                       : std::vector<std::string>{});
  }
}

TEST(KV0262Run, AStoreOfAHundredOrMoreIsNotPostedUnderAnotherStoresDepartment) {
  Scenario s;
  s.common.StoreNo = "101";
  standardFixture(s, {{'U', "121526", "1", "PYA", 5.00, {{1, 5.00}}, ""}}, "Y", "101");
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);
  EXPECT_NE(s.printer().find("       DEP: 01      Terms: A"), std::string::npos);
  EXPECT_NE(s.printer().find(
                "       *** NOT TRANSFERRED: STORE 101 DOES NOT FIT THE 2-DIGIT DEPARTMENT\r\n"),
            std::string::npos);
  EXPECT_TRUE(lombRecords(s, kv::apTransactionLayout(), "101").empty());
}

TEST(KV0262Run, WithoutLedgerDistributionTheCategoryNamesAreUsed) {
  Scenario s;
  standardFixture(s, {kInvoices[1]}, "N");
  ASSERT_EQ(s.run("KV0262", kTransfer + "<F1>"), 0);
  // An empty category file gets its 26 blank names first.
  EXPECT_EQ(readFile(s.data("KVD410")), sp(26 * 30));
  EXPECT_EQ(s.printer(),
            heading(kPostingMode, 1) +
                block({"1000", " 1187734", "12/16/26", "PEL1000", "C", "01/15/27", "0.40", "19.99",
                       {dist("CAT A", "", "10.00"), dist("CAT J", "", "5.00"),
                        dist("TAX", "Tax", "4.99")},
                       {}, {}}) +
                "\x0C");
  EXPECT_EQ(lombRecords(s, kv::apTransactionLayout()).size(), 1u);
  // Nothing is distributed: the distribution and ledger files are not even opened.
  EXPECT_FALSE(std::filesystem::exists(s.acct("apd110.001")));
  EXPECT_EQ(invoiceStatuses(s), "D");
}

TEST(KV0262Run, PagesBreakByTheLinesEachInvoiceTakes) {
  Scenario s;
  // Eight lines (the sixth negative) count 8, each single line 5: after seven singles the
  // page holds 10 + 8 + 35 = 53, so an invoice of three lines no longer fits 55 (had the
  // eight counted 5, it would).
  std::vector<InvoiceSpec> invoices = {{'U', "121526", "1", "PYA", 8.00,
                                        {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, -1}, {7, 1},
                                         {8, 4}},
                                        ""}};
  for (int i = 2; i <= 8; ++i) invoices.push_back({'U', "121526", "9", "PYA", 1, {{1, 1}}, ""});
  invoices.push_back({'U', "121526", "3", "PYA", 3, {{1, 1}, {2, 1}, {3, 1}}, ""});
  standardFixture(s, invoices, "N");
  ASSERT_EQ(s.run("KV0262", kReview + "<F1>"), 0);
  const std::string report = s.printer();
  // Lines 6 to 8 below the header lines, the negative one too.
  EXPECT_NE(report.find(L("       DUE: 01/14/27" + sp(17) + dist("CAT E", "", "1.00")) +
                        L(sp(37) + dist("CAT F", "", "-1.00")) +
                        L(sp(37) + dist("CAT G", "", "1.00")) +
                        L(sp(37) + dist("CAT H", "", "4.00")) + L()),
            std::string::npos);
  const size_t page2 = report.find("\x0C" "REPORT");
  ASSERT_NE(page2, std::string::npos);
  EXPECT_EQ(report.substr(page2 + 1, 81),
            "REPORT  KV0RPAP         KVT ACCOUNTS PAYABLE TRANSFER      STORE 001 PAGE 00002 \r");
  size_t blocks = 0;
  for (const std::string& line : Scenario::lines(report.substr(0, page2)))
    blocks += line.rfind("------ ------------------------------", 0) == 0;
  EXPECT_EQ(blocks, 8u);
  EXPECT_EQ(report.back(), '\x0C');
}

TEST(KV0262Run, AVendorTheManagerMappedButThePackageLacksEndsTheRun) {
  Scenario s;
  standardFixture(s, {{'U', "121526", "1", "XXX", 5.00, {{1, 5.00}}, ""}, kInvoices[0]});
  ASSERT_EQ(s.run("KV0262", kTransfer + "<Esc><F1>"), 0);
  const std::vector<std::string> box = waitScreen(s, 4);
  // The data-entry error box: the bracketed code and status from column CINT(49 / 2) = 24,
  // the message centred from column 23.
  EXPECT_EQ(cells(box[12], 24, 31), "Data entry error [ XXX9999 4 ] ");
  EXPECT_EQ(cells(box[13], 23, 34), "LOMB Vendor Code for XXX not found");
  // This invoice and every one after it wait for a later run.
  EXPECT_EQ(invoiceStatuses(s), "UU");
  EXPECT_TRUE(lombRecords(s, kv::apTransactionLayout()).empty());
  EXPECT_EQ(s.printer(), "");
}

TEST(KV0262Run, ADamagedPackageFileEndsInTheFatalStatusDisplay) {
  Scenario s;
  standardFixture(s, kInvoices);
  writeFile(s.acct("APD010.001"), std::string(2048, 'x'));  // not a record-manager file
  ASSERT_EQ(s.run("KV0262", kTransfer + "<Enter><Enter>"), 0);
  const std::vector<std::string> failure = waitScreen(s, 4);
  EXPECT_EQ(failure[9], sp(9 + 26) + "Can not Access Vendor file" + sp(19));
  EXPECT_EQ(failure[10], sp(80));
  EXPECT_EQ(failure[12], sp(26) + "Run Aborted press any key" + sp(29));
  const std::vector<std::string> fatal = waitScreen(s, 5);
  const std::string message = "Not Found Operation= 0 Error= 30";
  EXPECT_EQ(fatal[9], sp(23) + message + sp(25));
  EXPECT_EQ(fatal[11], sp(29) + "Press any key" + sp(38));
  EXPECT_EQ(s.next(), "kv0000");
  EXPECT_EQ(invoiceStatuses(s), "UUUDUU");
}

// ---- Transfer accounts ---------------------------------------------------------------------------

TEST(KV0262Accounts, ABucketsAccountTypedOrPickedGoesToTheList) {
  Scenario s;
  standardFixture(s, kInvoices);
  // Bucket A: 1010, then Enter keeps it. Bucket B: "?" and the account list left without a
  // choice, then "0": unchanged. Esc leaves the bucket list.
  ASSERT_EQ(s.run("KV0262", kSetup + "S" + "<Enter>" + "1010<Enter><Enter>" + "<Down><Enter>" +
                                "?<Esc>0<Enter>" + "<Esc><F1>"),
            0);
  std::string want = kAccountList;
  want.replace(0, 6, "1010  ");
  EXPECT_EQ(readFile(s.data("KVDapacc.001")), want);
  EXPECT_EQ(s.next(), "kv0000");
  // The account list showed the ledger's accounts.
  EXPECT_NE(s.screens().find("201000 ACCOUNTS PAYABLE"), std::string::npos);
  EXPECT_NE(s.screens().find("Category A"), std::string::npos);
}

// Each list keeps its own place: after an account is picked from the "?" list, the bucket
// list comes back where it was left, all 18 rows filled.
TEST(KV0262Accounts, TheBucketListComesBackWholeAfterTheAccountList) {
  Scenario s;
  standardFixture(s, kInvoices);
  // A page down the bucket list (bucket 19 on the bar), its account picked from the list,
  // Enter keeps it; the script ends at the bucket list shown again.
  ASSERT_EQ(s.run("KV0262", kSetup + "S" + "<PgDn><Enter>" + "?<Enter>" + "<Enter>"), 3);
  const std::vector<std::string> list = s.screen();
  ASSERT_EQ(list.size(), 25u);
  // Interior rows 4-21, columns 25-54: buckets 11 (K) to 28 (Miscellaneous # 1).
  for (int b = 11; b <= 26; ++b)
    EXPECT_EQ(cells(list[static_cast<size_t>(b - 8)], 25, 11),
              std::string("Category ") + static_cast<char>('A' + b - 1) + " ")
        << b;
  EXPECT_EQ(cells(list[19], 25, 30), ljust("Tax", 30));
  EXPECT_EQ(cells(list[20], 25, 30), ljust("Miscellaneous # 1", 30));
  EXPECT_EQ(s.attr(12, 25), 0x70);  // the bar on bucket 19 (S)
  EXPECT_EQ(cells(list[11], 25, 10), "Category S");
}

TEST(KV0262Accounts, AllHandsOverToTheAccountProgramAndBack) {
  Scenario s;
  standardFixture(s, kInvoices);
  ASSERT_EQ(s.run("KV0262", kSetup + "a"), 0);
  EXPECT_EQ(s.next(), "accts");
  EXPECT_EQ(s.after.ReturnProg, "kv0262");
  EXPECT_EQ(s.row(23), "│◄-Wait-►│" + sp(70));
}

// ---- Payment terms ---------------------------------------------------------------------------------

TEST(KV0262Terms, TheTermsAreCopiedOverTheOldCopyAndListed) {
  Scenario s;
  standardFixture(s, kInvoices);
  const std::string old = std::string(5 * 40, 'o');
  writeFile(s.data("KVDTerm.001"), old);
  ASSERT_EQ(s.run("KV0262", kTerms + "<Esc>" + kTerms + "<Esc><F1>"), 0);
  const std::string terms = readFile(s.acct("APD020.001"));
  const std::string copy = readFile(s.data("KVDTerm.001"));
  ASSERT_EQ(copy.size(), 200u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(copy.substr(r * 40, 32), terms.substr(r * 32, 32)) << r;
    EXPECT_EQ(copy.substr(r * 40 + 32, 8), std::string(8, 'o')) << r;
  }
  EXPECT_EQ(copy.substr(120), std::string(80, 'o'));
  // The list in its window from row 4, column 21; the bar on the first term.
  const std::vector<std::string> list = waitScreen(s, 6);  // after the menu's five keys
  EXPECT_EQ(cells(list[11], 21, 30), ljust("Term A NET 30", 30));
  EXPECT_EQ(cells(list[12], 21, 30), ljust("Term B NET 10", 30));
  EXPECT_EQ(cells(list[13], 21, 30), ljust("Term C 2% 10 NET 30", 30));
  EXPECT_EQ(cells(list[10], 21, 30), sp(30));  // the eight empty lines before the first
  // The second time the list built the first time is shown, the same.
  EXPECT_EQ(waitScreen(s, 12), list);
}

TEST(KV0262Terms, AnEmptyTermsFileBeeps) {
  Scenario s;
  standardFixture(s, kInvoices);
  writeFile(s.acct("APD020.001"), std::string(20, 'x'));  // less than one record
  ASSERT_EQ(s.run("KV0262", kTerms + "<F1>"), 0);
  EXPECT_EQ(s.sounds(), "bell\n");
  EXPECT_FALSE(std::filesystem::exists(s.data("KVDTerm.001")));
  EXPECT_EQ(waitCount(s.screens()), 6);  // the menu's five keys, then the menu again
}

// Eight bytes of a page of the package's transaction file damaged (the database finds itself
// malformed; kvfile show refuses the file): the posting is refused before anything is added,
// with status 2 on the record manager's status screen, and no invoice is marked.
TEST(KV0262Run, ADamagedPackageFileIsRefusedBeforeAnythingIsPosted) {
  Scenario s;
  standardFixture(s, kInvoices);
  // The package's own transactions fill some pages; one of them is damaged.
  std::vector<kv::Record> own;
  for (int n = 1; n <= 400; ++n) {
    kv::Record r(kv::apTransactionLayout());
    r.setText(kv::ap_transaction::kTransactionNo, rjust(std::to_string(n), 6));
    own.push_back(r);
  }
  writeLombFile(s, kv::apTransactionLayout(), "001", own);
  const fs::path file = s.acct("apd100.001");
  std::string bytes = readFile(file);
  const size_t pageSize = 256u * static_cast<uint8_t>(bytes[16]) + static_cast<uint8_t>(bytes[17]);
  ASSERT_GT(bytes.size(), 12 * pageSize);
  // A page a third of the way in holds the package's oldest transactions: its cell pointers go.
  const size_t page = bytes.size() / pageSize / 3;
  bytes.replace(page * pageSize + 8, 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
  writeFile(file, bytes);
  const std::string invoicesBefore = invoiceStatuses(s);

  ASSERT_EQ(s.run("KV0262", kTransfer + "<Enter><Enter>"), 0) << s.stderrText();
  EXPECT_EQ(s.next(), "kv0000");
  EXPECT_EQ(invoiceStatuses(s), invoicesBefore);
  EXPECT_EQ(readFile(file), bytes);
  EXPECT_EQ(s.printer(), "");
  const int damaged = s.firstWaitWith(10, "Payables Transaction file is damaged");
  ASSERT_GT(damaged, 0) << s.screens();
  EXPECT_NE(s.waitScreen(damaged + 1)[9].find("Operation= 0 Error= 2"), std::string::npos)
      << s.screens();
}

}  // namespace
}  // namespace kvtest
