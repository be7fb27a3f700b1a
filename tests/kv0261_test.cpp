// The general-ledger transfer posting end to end: the transfer report with its balance test,
// the journal batch in the accounting package's work files, the unposted-batch question, the
// failure screens and the end of job.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "formats/financial.h"
#include "formats/gl_files.h"
#include "formats/layout.h"
#include "formats/store.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

// ---- Expected printer lines ------------------------------------------------------------------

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

std::string heading(const std::string& mode, int page) {
  return L("12-22-2026    KVT General Ledger Transfer " + ljust(mode, 7) + "    Store: 001  Page " +
           rjust(std::to_string(page), 2)) +
         L() + L();
}
std::string sectionTop(const std::string& date) {
  return L("    KVT Transfer for " + date) +
         L("    Acct # Description                                Debits   Credits") + L();
}
std::string reportLine(const std::string& account, const std::string& description,
                       const std::string& debit, const std::string& credit) {
  return L(rjust(account, 10) + " " + ljust(description, 17) + sp(23) + rjust(debit, 9) + " " +
           rjust(credit, 9));
}
std::string sectionEnd(const std::string& debits, const std::string& credits) {
  return L(std::string(70, '-')) +
         L("Totals" + sp(45) + rjust(debits, 9) + " " + rjust(credits, 9)) +
         L(sp(51) + "========= =========") + L();
}
const std::string kWarning =
    L("************ Warning Not In Balence.  No Posting Allowed *************") + L();
std::string batchLine(const std::string& account, const std::string& amount, char side) {
  return L("   18  " + rjust(account, 7) + "   " + rjust(amount, 10) + "   " + side);
}

// ---- Fixtures ------------------------------------------------------------------------------

std::string bytesOf(const kv::Record& r) {
  return std::string(r.bytes().begin(), r.bytes().end());
}

/// Store control file: one record per (store number, ledger user number).
void writeStores(Scenario& s, const std::vector<std::pair<std::string, std::string>>& stores) {
  std::string file;
  for (const auto& [no, glUser] : stores) {
    kv::StoreRecord r;
    r.rec.setText(kv::store_field::StoreNo, no);
    r.rec.setText(kv::store_field::GlUserNo, glUser);
    r.rec.setText(kv::store_field::StoreName, "MAIN ST");
    file += bytesOf(r.rec);
  }
  writeFile(s.data("KVD050"), file);
}

std::string transferHeader(const std::string& date) {
  return "\"*\",\"" + date + "\",\"001\"\r\n";
}
/// An account line as the extract writes it; `amount` is the number's text ("150", "-20").
std::string transferLine(const std::string& description, const std::string& side,
                         const std::string& account, const std::string& amount) {
  return "\"" + ljust(description, 20) + "\",\"" + side + "\",\"" + ljust(account, 10) + "\"," +
         (amount[0] == '-' ? "" : " ") + amount + " \r\n";
}

/// Two days and the totals, in balance: the second day's over/short is a credit of -20.00,
/// which the report shows as a debit.
std::string balancedTransfer() {
  std::string t;
  t += transferHeader("12/01/26");
  t += transferLine("CASH SALES", "C", "401000", "150");
  t += transferLine("CASH DEPOSIT", "D", "101000", "150");
  t += transferLine("OVER SHORT", "C", "409000", "0");
  t += transferLine("MEMO", "X", "999000", "5");  // neither side: printed with both columns 0
  t += transferHeader("12/02/26");
  t += transferLine("CASH SALES", "C", "401000", "200.5");
  t += transferLine("CASH DEPOSIT", "D", "101000", "180.5");
  t += transferLine("OVER SHORT", "C", "409000", "-20");
  t += transferHeader("Totals");
  t += transferLine("CASH SALES", "C", "401000", "350.5");
  t += transferLine("CASH DEPOSIT", "D", "101000", "330.5");
  t += transferLine("OVER SHORT", "C", "409000", "-20");
  return t;
}

std::string balancedReport(const std::string& mode) {
  return heading(mode, 1) + sectionTop("12/01/26") +
         reportLine("401000", "CASH SALES", "0.00", "-150.00") +
         reportLine("101000", "CASH DEPOSIT", "150.00", "0.00") +
         reportLine("999000", "MEMO", "0.00", "0.00") + sectionEnd("150.00", "-150.00") +
         sectionTop("12/02/26") + reportLine("401000", "CASH SALES", "0.00", "-200.50") +
         reportLine("101000", "CASH DEPOSIT", "180.50", "0.00") +
         reportLine("409000", "OVER SHORT", "20.00", "0.00") + sectionEnd("200.50", "-200.50") +
         sectionTop("Totals") + reportLine("401000", "CASH SALES", "0.00", "-350.50") +
         reportLine("101000", "CASH DEPOSIT", "330.50", "0.00") +
         reportLine("409000", "OVER SHORT", "20.00", "0.00") + sectionEnd("350.50", "-350.50");
}

// The accounting package's own bytes around the fields the posting uses, so that the tests
// see them kept.
const std::string kOldHeaderRecord = std::string(252, 'h') + "LOMB";
const std::string kOldDetailRecord = std::string(247, 'd') + "LOMBLOMBL";

/// The package's ledger files for company "01" and ledger user "005": the company control
/// file with the given unposted flag, the user control file at period 5 after batch 17, and
/// work files still holding an old batch.
void writeLomb(Scenario& s, const std::string& companyFlag) {
  kv::Record company(kv::glCompanyControlLayout(),
                     std::vector<uint8_t>(256, static_cast<uint8_t>('c')));
  company.setText(kv::gl_company::kLastUser, "003");
  company.setText(kv::gl_company::kUnposted, companyFlag);
  writeFile(s.acct("GLW000"), bytesOf(company));
  kv::Record user(kv::glUserControlLayout(), std::vector<uint8_t>(256, static_cast<uint8_t>('u')));
  user.setText(kv::gl_user::kPeriod, "5");
  user.setText(kv::gl_user::kLastBatch, "17");
  user.setText(kv::gl_user::kUserNo, "005");
  user.setText(kv::gl_user::kUnposted, "0");
  writeFile(s.acct("GLD000.005"), bytesOf(user));
  std::string header, detail;
  for (int r = 0; r < 10; ++r) header += kOldHeaderRecord, detail += kOldDetailRecord;
  writeFile(s.acct("GLW100.T01"), header);
  writeFile(s.acct("GLW101.T01"), detail);
}

/// The installation every posting test starts from: store 001 with ledger user 005.
void standardFixture(Scenario& s, const std::string& transfer,
                     const std::string& companyFlag = "0") {
  writeStores(s, {{"002", "007"}, {"001", "005"}});
  writeFile(s.data("Transfer.001"), transfer);
  writeLomb(s, companyFlag);
}

std::string mbf(float x) {
  uint8_t b[4];
  kv::encodeMbfSingle(x, b);
  return std::string(reinterpret_cast<char*>(b), 4);
}

const std::string kEmptyHeaderEntry =
    "9999" + sp(20) + "000000" + "0000" + "999" + "E" + "03" + sp(2);
const std::string kEmptyDetailEntry = std::string("9999") + "\xF0\x23\x74\x94" + "D" + "0000000000";

std::string headerEntry(const std::string& description) {
  return "  18" + ljust(description, 20) + "122226" + "1222" + "  6" + "T" + "03" + sp(2);
}
std::string detailEntry(float account, char side, const std::string& cents) {
  return "  18" + mbf(account) + side + ljust(cents, 10);
}

std::string record(const std::string& file, int n) {
  return file.substr((n - 1) * 256, 256);
}

/// The four files of the package, to compare before and after a run.
std::vector<std::string> lombFiles(const Scenario& s) {
  return {readFile(s.acct("GLW000")), readFile(s.acct("GLD000.005")),
          readFile(s.acct("GLW100.T01")), readFile(s.acct("GLW101.T01"))};
}

int waitCount(const std::string& screens) {
  int n = 0;
  for (size_t at = 0; (at = screens.find("=== wait ", at)) != std::string::npos; ++at) ++n;
  return n;
}

// The end-of-job screen: the text scrolled away by the line feed after the frame, the frame
// on row 23 with the blinking wait mark inside it.
void expectEndOfJob(const Scenario& s) {
  EXPECT_EQ(s.next(), "KV0000");
  EXPECT_EQ(s.row(1), sp(80));
  EXPECT_EQ(s.row(23), "│◄-Wait-►│" + sp(70));
  EXPECT_EQ(s.row(24), sp(80));
  EXPECT_EQ(s.attr(23, 1), 0x1F);  // ColorFg + 8 on ColorBg
  EXPECT_EQ(s.attr(23, 2), 0x9F);  // ColorFg + 24: bright and blinking
  EXPECT_EQ(s.attr(23, 9), 0x9F);
  EXPECT_EQ(s.attr(23, 10), 0x1F);
  EXPECT_EQ(s.attr(23, 11), 0x17);
  EXPECT_EQ(s.after.EntryCode, "01");
}

// ---- Report ----------------------------------------------------------------------------------

TEST(KV0261Report, BalancedTransferInReviewModeLeavesThePackageAlone) {
  Scenario s;
  s.common.MenuFunc = 0;
  s.common.EntryCode = "07";
  s.common.StoreName = "  001-KEPT AS GIVEN";
  s.common.StoreRec = 9;
  writeStores(s, {{"001", "005"}});
  writeFile(s.data("Transfer.001"), balancedTransfer());
  ASSERT_EQ(s.run("KV0261", ""), 0);

  EXPECT_EQ(s.printer(), balancedReport("Review"));
  // The spool's index names the report for the list of printed reports.
  const std::string index = readFile(s.dir / "printer.IDX");
  EXPECT_EQ(index.substr(index.find("2026-12-22")), "2026-12-22 10:00:00 Ledger transfer review\r\n");
  // One line spelled out in full, as the printer shows it.
  EXPECT_NE(s.printer().find(
                "    401000 CASH SALES                                   0.00   -150.00\r\n"),
            std::string::npos);
  EXPECT_EQ(s.printer().find('\x0C'), std::string::npos);  // no form feed at the report's end
  // Nothing read, nothing made: the folder holds only the session's lock.
  for (const auto& e : std::filesystem::directory_iterator(s.dir / "acct"))
    EXPECT_EQ(e.path().filename(), "KVDLOCK");
  EXPECT_EQ(s.screens(), "");                              // in balance: no wait at all
  expectEndOfJob(s);
  EXPECT_EQ(s.after.StoreName, "  001-KEPT AS GIVEN");
  EXPECT_EQ(s.after.StoreNo, "001");
  EXPECT_EQ(s.after.StoreRec, 9);
}

TEST(KV0261Report, UnbalancedTransfer) {
  // Day 1 is a cent short on the credit side, day 2 a cent short on the debit side: both
  // warn. The totals differ only by what floating-point sums leave over and pass, so the
  // batch is posted: the last section decides.
  std::string days;
  days += transferHeader("12/01/26");
  days += transferLine("CASH DEPOSIT", "D", "101000", "150.01");
  days += transferLine("CASH SALES", "C", "401000", "150");
  days += transferHeader("12/02/26");
  days += transferLine("CASH DEPOSIT", "D", "101000", ".1");
  days += transferLine("CHARGE SALES", "D", "102000", ".2");
  days += transferLine("CASH SALES", "C", "401000", ".31");
  const auto dayPart = [](const std::string& mode) {
    return heading(mode, 1) + sectionTop("12/01/26") +
           reportLine("101000", "CASH DEPOSIT", "150.01", "0.00") +
           reportLine("401000", "CASH SALES", "0.00", "-150.00") + sectionEnd("150.01", "-150.00") +
           kWarning + sectionTop("12/02/26") +
           reportLine("101000", "CASH DEPOSIT", "0.10", "0.00") +
           reportLine("102000", "CHARGE SALES", "0.20", "0.00") +
           reportLine("401000", "CASH SALES", "0.00", "-0.31") + sectionEnd("0.30", "-0.31") +
           kWarning + sectionTop("Totals") +
           reportLine("101000", "CASH DEPOSIT", "150.11", "0.00") +
           reportLine("102000", "CHARGE SALES", "0.20", "0.00");
  };
  {
    Scenario s;
    s.common.MenuFunc = 1;
    standardFixture(s, days + transferHeader("Totals") +
                           transferLine("CASH DEPOSIT", "D", "101000", "150.11") +
                           transferLine("CHARGE SALES", "D", "102000", ".2") +
                           transferLine("CASH SALES", "C", "401000", "150.31"));
    ASSERT_EQ(s.run("KV0261", ""), 0);
    EXPECT_EQ(s.printer(),
              dayPart("Posting") + reportLine("401000", "CASH SALES", "0.00", "-150.31") +
                  sectionEnd("150.31", "-150.31") + L() + L("01 12/01/26-12/02/26") +
                  batchLine("1010.00", "150.11", 'D') + batchLine("1020.00", "0.20", 'D') +
                  batchLine("4010.00", "150.31", 'C') + "\x0C");
    EXPECT_EQ(s.screens(), "");
    EXPECT_EQ(record(readFile(s.acct("GLW101.T01")), 1).substr(0, 3 * 19),
              detailEntry(101000, 'D', " 15011") + detailEntry(102000, 'D', " 20") +
                  detailEntry(401000, 'C', " 15031"));
  }
  // The same days with totals a cent apart: the warning after the totals stops the posting,
  // and both modes show the out-of-balance message for five seconds.
  for (float mode : {0.0f, 1.0f}) {
    const std::string modeText = mode == 1 ? "Posting" : "Review";
    Scenario s;
    s.common.MenuFunc = mode;
    standardFixture(s, days + transferHeader("Totals") +
                           transferLine("CASH DEPOSIT", "D", "101000", "150.11") +
                           transferLine("CHARGE SALES", "D", "102000", ".2") +
                           transferLine("CASH SALES", "C", "401000", "150.3"));
    const auto before = lombFiles(s);
    ASSERT_EQ(s.run("KV0261", ""), 0);
    EXPECT_EQ(s.printer(), dayPart(modeText) +
                               reportLine("401000", "CASH SALES", "0.00", "-150.30") +
                               sectionEnd("150.31", "-150.30") + kWarning)
        << modeText;
    EXPECT_EQ(waitCount(s.screens()), 1) << modeText;
    const auto shown = s.waitScreen(1);
    EXPECT_EQ(shown[0], sp(26) + "KVT General Ledger Transfer" + sp(27)) << modeText;
    // Written over the wait screen, the message covers its frame up to column 44.
    EXPECT_EQ(shown[9], sp(9) + "An Out Of Balence error has occured" + "File-►│" + sp(29))
        << modeText;
    EXPECT_EQ(shown[11], sp(19) + "  No Posting can occur" + sp(39)) << modeText;
    EXPECT_EQ(lombFiles(s), before) << modeText;  // nothing posted
    expectEndOfJob(s);
  }
}

TEST(KV0261Report, PageBreakAfterAFortyLineSection) {
  std::string t = transferHeader("12/01/26");
  std::string day = heading("Review", 1) + sectionTop("12/01/26");
  std::string totals = sectionTop("Totals");
  std::string totalsLines;
  for (int i = 1; i <= 39; ++i) {
    const std::string account = std::to_string(200000 + i * 100);
    const std::string line = transferLine("EXPENSE " + std::to_string(i), "D", account, "10");
    t += line;
    totalsLines += line;
    day += reportLine(account, "EXPENSE " + std::to_string(i), "10.00", "0.00");
    totals += reportLine(account, "EXPENSE " + std::to_string(i), "10.00", "0.00");
  }
  t += transferLine("CASH", "C", "101000", "390");
  day += reportLine("101000", "CASH", "0.00", "-390.00") + sectionEnd("390.00", "-390.00");
  totals += reportLine("101000", "CASH", "0.00", "-390.00") + sectionEnd("390.00", "-390.00");
  t += transferHeader("Totals") + totalsLines + transferLine("CASH", "C", "101000", "390");

  Scenario s;
  writeStores(s, {{"001", "005"}});
  writeFile(s.data("Transfer.001"), t);
  ASSERT_EQ(s.run("KV0261", ""), 0);
  // 5 heading lines + 40 account lines + 6 = 51, and 51 + 40 > 55: the totals start page 2.
  EXPECT_EQ(s.printer(), day + "\x0C" + heading("Review", 2) + totals);
}

TEST(KV0261Report, PageBreakEstimateCountsPrintedLinesAndTheWarning) {
  // One day of `lines` printed lines and a zero line, then the totals. After the day the page
  // holds 5 heading lines + the printed lines + 6, and 2 more with the warning; the totals
  // start a new page when that plus the largest section (the day's printed lines) is above 55.
  static const struct {
    int lines;
    bool balanced;
    bool newPage;
  } cases[] = {
      {22, true, false},   // 22 + 33 = 55: still room
      {22, false, true},   // 22 + 35 = 57
      {21, false, false},  // 21 + 34 = 55
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.lines) + (c.balanced ? " balanced" : " unbalanced");
    std::string t = transferHeader("12/01/26");
    for (int i = 1; i < c.lines; ++i)
      t += transferLine("EXPENSE", "D", std::to_string(200000 + i), "10");
    t += transferLine("NOTHING TODAY", "D", "300000", "0");  // not printed, not counted
    const std::string credit = std::to_string(10 * (c.lines - 1)) + (c.balanced ? "" : ".05");
    t += transferLine("CASH", "C", "101000", credit);
    t += transferHeader("Totals") + transferLine("CASH", "D", "101000", "0");

    Scenario s;
    writeStores(s, {{"001", "005"}});
    writeFile(s.data("Transfer.001"), t);
    ASSERT_EQ(s.run("KV0261", ""), 0) << name;
    const std::string printed = s.printer();
    const std::string debits = std::to_string(10 * (c.lines - 1)) + ".00";
    const std::string credits =
        "-" + std::to_string(10 * (c.lines - 1)) + (c.balanced ? ".00" : ".05");
    const std::string tail = reportLine("101000", "CASH", "0.00", credits) +
                             sectionEnd(debits, credits) + (c.balanced ? "" : kWarning) +
                             (c.newPage ? "\x0C" + heading("Review", 2) : "") +
                             sectionTop("Totals") + sectionEnd("0.00", "0.00");
    ASSERT_GE(printed.size(), tail.size()) << name;
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail) << name;
    EXPECT_EQ(printed.find('\x0C') != std::string::npos, c.newPage) << name;
    EXPECT_EQ(printed.find("NOTHING TODAY"), std::string::npos) << name;
  }
}

// ---- Posting ---------------------------------------------------------------------------------

TEST(KV0261Posting, BalancedTransferBecomesOneBatch) {
  Scenario s;
  s.common.MenuFunc = 1;
  standardFixture(s, balancedTransfer());
  ASSERT_EQ(s.run("KV0261", ""), 0);

  EXPECT_EQ(s.printer(), balancedReport("Posting") + L() + L("01 12/01/26-12/02/26") +
                             batchLine("4010.00", "350.50", 'C') +
                             batchLine("1010.00", "330.50", 'D') +
                             batchLine("4090.00", "20.00", 'D') + "\x0C");
  EXPECT_EQ(L("   18  4010.00       350.50   C"), batchLine("4010.00", "350.50", 'C'));

  const std::string header = readFile(s.acct("GLW100.T01"));
  ASSERT_EQ(header.size(), 2560u);
  std::string emptyHeaderRecord;
  for (int k = 0; k < 6; ++k) emptyHeaderRecord += kEmptyHeaderEntry;
  emptyHeaderRecord += "LOMB";
  EXPECT_EQ(record(header, 1), headerEntry("01 12/01/26-12/02/26") + emptyHeaderRecord.substr(42));
  for (int r = 2; r <= 10; ++r) EXPECT_EQ(record(header, r), emptyHeaderRecord) << r;

  const std::string detail = readFile(s.acct("GLW101.T01"));
  ASSERT_EQ(detail.size(), 2560u);
  EXPECT_EQ(mbf(401000), std::string("\x00\xCD\x43\x93", 4));
  std::string emptyDetailRecord;
  for (int k = 0; k < 13; ++k) emptyDetailRecord += kEmptyDetailEntry;
  emptyDetailRecord += "LOMBLOMBL";
  EXPECT_EQ(record(detail, 1), detailEntry(401000, 'C', " 35050") +
                                   detailEntry(101000, 'D', " 33050") +
                                   detailEntry(409000, 'D', " 2000") +  // the -20.00 credit
                                   emptyDetailRecord.substr(3 * 19));
  for (int r = 2; r <= 10; ++r) EXPECT_EQ(record(detail, r), emptyDetailRecord) << r;

  // Both control files say a batch of user 005 waits; the last batch number stays 17.
  const std::string user = readFile(s.acct("GLD000.005"));
  EXPECT_EQ(user,
            std::string(6, 'u') + "  5" + "  17" + "005" + "uu" + "1" + std::string(237, 'u'));
  const std::string company = readFile(s.acct("GLW000"));
  EXPECT_EQ(company, std::string(13, 'c') + "005" + "cc" + "1" + std::string(237, 'c'));
  expectEndOfJob(s);
}

// The store's financial days 11/30/26 .. 12/03/26, none marked as posted yet.
std::string financialDays() {
  std::string bytes;
  for (int d = 0; d < 4; ++d) {
    kv::Record r(kv::dailyFinancialLayout(), std::vector<uint8_t>(430, 0));
    kv::FinancialDay day(r);
    if (d == 0)
      day.setDate(2026, 11, 30);
    else
      day.setDate(2026, 12, d);
    day.setTransferMark(' ');
    bytes += bytesOf(day.rec);
  }
  return bytes;
}

// The days of a transfer count as posted only once their batch is written: a posting marks the
// days the transfer file lists, a review or a refused posting leaves every mark as it was.
TEST(KV0261Posting, OnlyAPostedBatchMarksItsDays) {
  const size_t kMark = 420;  // the transfer mark's offset in a day's record
  static const struct {
    const char* name;
    float menuFunc;
    std::string companyFlag;  // "1": a batch waits, and the answer below refuses to go on
    std::string keys;
    std::vector<int> marked;  // records of the file marked "P" afterwards
  } cases[] = {
      {"posting", 1, "0", "", {2, 3}},
      {"review", 0, "0", "", {}},
      {"unposted batch waiting, N", 1, "1", "N", {}},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.MenuFunc = c.menuFunc;
    standardFixture(s, balancedTransfer(), c.companyFlag);
    writeFile(s.data("KVDFIN.001"), financialDays());
    std::string expected = financialDays();
    for (int r : c.marked) expected[(r - 1) * 430 + kMark] = 'P';
    s.run("KV0261", c.keys);
    EXPECT_EQ(readFile(s.data("KVDFIN.001")) == expected, true) << c.name;
  }
}

TEST(KV0261Posting, EightyFiveLinesFillSevenDetailRecords) {
  // A file holding only the totals section: 84 debits of 123.45, a zero line, one credit.
  std::string t = transferHeader("Totals");
  std::vector<std::string> expectedEntries, expectedLines;
  for (int i = 1; i <= 84; ++i) {
    const int account = 100000 + i * 100;
    t += transferLine("ACCOUNT " + std::to_string(i), "D", std::to_string(account), "123.45");
    expectedEntries.push_back(detailEntry(static_cast<float>(account), 'D', " 12345"));
    expectedLines.push_back(batchLine(std::to_string(1000 + i) + ".00", "123.45", 'D'));
    if (i == 40) t += transferLine("NOTHING TODAY", "D", "300000", "0");
  }
  t += transferLine("CASH", "C", "990000", "10369.8");
  expectedEntries.push_back(detailEntry(990000, 'C', " 1036980"));
  expectedLines.push_back(batchLine("9900.00", "10,369.80", 'C'));

  Scenario s;
  s.common.MenuFunc = 1;
  standardFixture(s, t);
  ASSERT_EQ(s.run("KV0261", ""), 0);

  const std::string printed = s.printer();
  std::string batch = L() + L("01 Totals-");
  for (const auto& l : expectedLines) batch += l;
  batch += "\x0C";
  ASSERT_GE(printed.size(), batch.size());
  EXPECT_EQ(printed.substr(printed.size() - batch.size()), batch);
  EXPECT_EQ(printed.find("NOTHING TODAY"), std::string::npos);

  const std::string header = readFile(s.acct("GLW100.T01"));
  EXPECT_EQ(record(header, 1).substr(0, 42), headerEntry("01 Totals-"));

  const std::string detail = readFile(s.acct("GLW101.T01"));
  ASSERT_EQ(detail.size(), 2560u);
  for (int r = 1; r <= 10; ++r) {
    const std::string rec = record(detail, r);
    for (int k = 1; k <= 13; ++k) {
      const size_t i = static_cast<size_t>((r - 1) * 13 + k - 1);
      const std::string want = i < expectedEntries.size() ? expectedEntries[i] : kEmptyDetailEntry;
      EXPECT_EQ(rec.substr((k - 1) * 19, 19), want) << "record " << r << " entry " << k;
    }
    EXPECT_EQ(rec.substr(247), "LOMBLOMBL") << r;
  }
  EXPECT_EQ(record(detail, 1).substr(9, 10), " 12345    ");
  EXPECT_EQ(record(detail, 1).substr(0, 4), "  18");
}

// Fifteen days of sales and the totals: a report long enough that the printer file passes
// every other file the run writes before the batch listing begins.
std::string fortnightTransfer() {
  std::string t;
  for (int day = 1; day <= 15; ++day) {
    t += transferHeader("12/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "/26");
    for (int i = 0; i < 20; ++i) {
      t += transferLine("CASH SALES", "C", "401000", "100");
      t += transferLine("CASH DEPOSIT", "D", "101000", "100");
    }
  }
  t += transferHeader("Totals");
  t += transferLine("CASH SALES", "C", "401000", "30000");
  t += transferLine("CASH DEPOSIT", "D", "101000", "30000");
  return t;
}

// A printer that fails in the batch listing (the printer file may grow no further, whether the
// file-size signal is left to the program or ignored: a printer fault, then F1): the work
// files hold the whole batch and both control files flag it, exactly as after a run without a
// fault, and the listing the printer did not take is kept for the viewer of printed reports.
TEST(KV0261Posting, PrinterFaultDuringTheBatchListingLeavesTheBatchWholeAndKeepsTheListing) {
  Scenario clean;
  clean.common.MenuFunc = 1;
  standardFixture(clean, fortnightTransfer());
  ASSERT_EQ(clean.run("KV0261", ""), 0);
  const std::string printed = clean.printer();
  const size_t listing = printed.rfind("\r\n\r\n01 12/01/26-12/15/26\r\n");
  ASSERT_NE(listing, std::string::npos);
  const rlim_t limit = listing + 2 + 5;  // the blank line and part of the batch header line
  for (const auto& other : std::filesystem::directory_iterator(clean.dir)) {
    if (other.is_regular_file() && other.path().filename() != "printer.prn") {
      ASSERT_LT(other.file_size(), limit / 2) << other.path();
    }
  }

  for (const auto disposition : {SIG_DFL, SIG_IGN}) {
    SCOPED_TRACE(disposition == SIG_DFL ? "the program's own handling" : "ignored");
    Scenario s;
    s.common.MenuFunc = 1;
    standardFixture(s, fortnightTransfer());
    s.inChild = [&] {
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      signal(SIGXFSZ, disposition);
    };
    ASSERT_EQ(s.run("KV0261", "<F1><Enter>"), 0) << s.stderrText();
    EXPECT_EQ(s.next(), "KV0000");
    EXPECT_NE(s.screens().find("* * * P R I N T E R   N O T   R E A D Y * * *"),
              std::string::npos);
    // The posting stands; the listing the printer did not take is kept for the viewer.
    const int told = s.firstWaitWith(10, "The batch is posted, but its listing was not");
    ASSERT_GT(told, 0) << s.screens();
    EXPECT_EQ(s.waitScreen(told)[11],
              pad("         It is kept in print/PRINTER.PRN: View printed reports"));
    const std::string kept = readFile(s.dir / "print" / "PRINTER.PRN");
    EXPECT_EQ(kept, printed.substr(listing + 2));
    const std::string index = readFile(s.dir / "print" / "PRINTER.IDX");
    EXPECT_NE(index.find(" KV0261 001 "), std::string::npos) << index;
    EXPECT_NE(index.find("Ledger batch listing"), std::string::npos) << index;
    EXPECT_EQ(s.printer(), printed.substr(0, limit));
    EXPECT_EQ(lombFiles(s), lombFiles(clean));
  }
}

TEST(KV0261Posting, PackageWithoutItsFilesGetsBatchOneOfPeriodOne) {
  // The package's data under LOMBRUN\DATA\ puts its company control file one folder up. None
  // of its files exist yet: the blank company flag asks the question, the blank user control
  // file gives batch 1 of period 1. The first of two records of the store gives its ledger user.
  Scenario s;
  s.common.MenuFunc = 1;
  s.common.AcctPath = (s.dir / "acct" / "LOMBRUN" / "DATA").string() + "/";
  std::filesystem::create_directories(s.dir / "acct" / "LOMBRUN" / "DATA");
  writeStores(s, {{"001", "005"}, {"001", "009"}});
  writeFile(s.data("Transfer.001"),
            transferHeader("Totals") +
                transferLine("CASH SALES FRONT COUNTER", "C", "401000-A", "12.5") +
                transferLine("CASH", "D", "101000", "12.5"));
  ASSERT_EQ(s.run("KV0261", "Y"), 0);
  EXPECT_EQ(waitCount(s.screens()), 1);  // the question

  // The description cut to 17 characters, the account the leading number of its text.
  EXPECT_NE(s.printer().find(L("    401000 CASH SALES FRONT " + sp(23) + "     0.00    -12.50")),
            std::string::npos);
  const std::string tail = sectionEnd("12.50", "-12.50") + L() + L("01 Totals-") +
                           L("    1  4010.00        12.50   C") +
                           L("    1  1010.00        12.50   D") + "\x0C";
  ASSERT_GE(s.printer().size(), tail.size());
  EXPECT_EQ(s.printer().substr(s.printer().size() - tail.size()), tail);

  const std::string flagged = sp(13) + "005" + sp(2) + "1" + sp(237);
  EXPECT_EQ(readFile(s.acct("LOMBRUN/GLW000")), flagged);
  EXPECT_EQ(readFile(s.acct("LOMBRUN/DATA/GLD000.005")), flagged);
  EXPECT_FALSE(std::filesystem::exists(s.acct("LOMBRUN/DATA/GLD000.009")));
  EXPECT_FALSE(std::filesystem::exists(s.acct("LOMBRUN/DATA/GLW000")));

  const std::string header = readFile(s.acct("LOMBRUN/DATA/GLW100.T01"));
  ASSERT_EQ(header.size(), 2560u);
  std::string emptyHeaderRecord;
  for (int k = 0; k < 6; ++k) emptyHeaderRecord += kEmptyHeaderEntry;
  emptyHeaderRecord += sp(4);
  EXPECT_EQ(record(header, 1), "   1" + ljust("01 Totals-", 20) + "122226" + "1222" + "  1" + "T" +
                                   "03" + sp(2) + emptyHeaderRecord.substr(42));
  for (int r = 2; r <= 10; ++r) EXPECT_EQ(record(header, r), emptyHeaderRecord) << r;

  const std::string detail = readFile(s.acct("LOMBRUN/DATA/GLW101.T01"));
  ASSERT_EQ(detail.size(), 2560u);
  std::string emptyDetailRecord;
  for (int k = 0; k < 13; ++k) emptyDetailRecord += kEmptyDetailEntry;
  emptyDetailRecord += sp(9);
  EXPECT_EQ(record(detail, 1), "   1" + mbf(401000) + "C" + ljust(" 1250", 10) + "   1" +
                                   mbf(101000) + "D" + ljust(" 1250", 10) +
                                   emptyDetailRecord.substr(2 * 19));
  for (int r = 2; r <= 10; ++r) EXPECT_EQ(record(detail, r), emptyDetailRecord) << r;
  expectEndOfJob(s);
}

TEST(KV0261Posting, TheTenWorkRecordsHoldAtMost130Lines) {
  static const struct {
    int lines;  // non-zero totals lines: debits of 1.00 and one credit for their sum
    bool posted;
  } cases[] = {{130, true}, {131, false}};
  for (const auto& c : cases) {
    std::string t = transferHeader("Totals");
    for (int i = 1; i < c.lines; ++i)
      t += transferLine("ACCOUNT", "D", std::to_string(100000 + i), "1");
    t += transferLine("CASH", "C", "990000", std::to_string(c.lines - 1));
    Scenario s;
    s.common.MenuFunc = 1;
    standardFixture(s, t);
    const auto before = lombFiles(s);
    ASSERT_EQ(s.run("KV0261", "<Enter>"), 0) << c.lines;
    EXPECT_EQ(s.next(), "KV0000");
    if (c.posted) {
      const std::string detail = readFile(s.acct("GLW101.T01"));
      ASSERT_EQ(detail.size(), 2560u);  // all ten records full, no eleventh
      EXPECT_EQ(record(detail, 10).substr(12 * 19, 19), detailEntry(990000, 'C', " 12900"));
      EXPECT_EQ(record(detail, 10).substr(11 * 19, 19), detailEntry(100129, 'D', " 100"));
      EXPECT_EQ(readFile(s.dir / "KVDELOG"), "");
    } else {
      // Refused before anything is written; the report is on paper.
      EXPECT_EQ(lombFiles(s), before);
      EXPECT_EQ(readFile(s.dir / "KVDELOG"),
                "PROG KV0261    ERROR    9  LINE    500  DATE  12-22-2026  TIME  10:00:00\r\n");
      EXPECT_NE(s.printer().find("    KVT Transfer for Totals"), std::string::npos);
    }
  }
}

TEST(KV0261Posting, ABatchNumberOrPeriodThatDoesNotFitIsRefusedBeforeAnythingIsWritten) {
  static const struct {
    const char* period;
    const char* lastBatch;
  } cases[] = {{"5", "9999"}, {"999", "17"}};
  for (const auto& c : cases) {
    Scenario s;
    s.common.MenuFunc = 1;
    standardFixture(s, balancedTransfer());
    kv::Record user(kv::glUserControlLayout(),
                    std::vector<uint8_t>(256, static_cast<uint8_t>('u')));
    user.setText(kv::gl_user::kPeriod, c.period);
    user.setText(kv::gl_user::kLastBatch, c.lastBatch);
    user.setText(kv::gl_user::kUserNo, "005");
    user.setText(kv::gl_user::kUnposted, "0");
    writeFile(s.acct("GLD000.005"), bytesOf(user));
    const auto before = lombFiles(s);
    ASSERT_EQ(s.run("KV0261", "<Enter>"), 0) << c.lastBatch;
    EXPECT_EQ(s.next(), "KV0000");
    EXPECT_EQ(lombFiles(s), before) << c.lastBatch;
    EXPECT_EQ(readFile(s.dir / "KVDELOG"),
              "PROG KV0261    ERROR    6  LINE    500  DATE  12-22-2026  TIME  10:00:00\r\n");
  }
}

TEST(KV0261Posting, UnpostedBatchQuestion) {
  static const struct {
    const char* flag;  // the company control file's unposted flag before the run
    const char* keys;
    int questions;  // times the question is asked
    bool posted;
  } cases[] = {
      {"1", "N", 1, false},
      {" ", "n", 1, false},             // a flag that is not "0" counts as a batch waiting
      {"1", "X<F1><Enter>y", 4, true},  // only Y or N; F1 and an empty answer ask again
      {"0", "", 0, true},               // no batch waiting: no question
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.MenuFunc = 1;
    standardFixture(s, balancedTransfer(), c.flag);
    const auto before = lombFiles(s);
    ASSERT_EQ(s.run("KV0261", c.keys), 0) << c.keys;
    EXPECT_EQ(waitCount(s.screens()), c.questions) << c.keys;
    for (int q = 1; q <= c.questions; ++q) {
      const auto shown = s.waitScreen(q);
      EXPECT_EQ(shown[0], " UNPOSTED TRANSACTIONS ON DISK - CONTINUE? Y=YES, N=NO " + sp(25))
          << c.keys << " question " << q;
      for (int r = 2; r <= 25; ++r) EXPECT_EQ(shown[r - 1], sp(80)) << c.keys << " row " << r;
    }
    if (c.posted) {
      EXPECT_EQ(s.printer().substr(0, balancedReport("Posting").size()), balancedReport("Posting"))
          << c.keys;
      EXPECT_EQ(readFile(s.acct("GLW000"))[18], '1') << c.keys;
      EXPECT_EQ(readFile(s.acct("GLD000.005"))[18], '1') << c.keys;
      EXPECT_EQ(record(readFile(s.acct("GLW100.T01")), 1).substr(0, 42),
                headerEntry("01 12/01/26-12/02/26"))
          << c.keys;
    } else {
      EXPECT_EQ(s.printer(), "") << c.keys;  // no report
      EXPECT_EQ(lombFiles(s), before) << c.keys;
    }
    expectEndOfJob(s);
  }
}

TEST(KV0261Posting, YesClearsTheFlagEvenWhenTheTotalsDoNotBalance) {
  std::string t = transferHeader("Totals");
  t += transferLine("CASH SALES", "C", "401000", "100");
  t += transferLine("CASH DEPOSIT", "D", "101000", "99.99");
  Scenario s;
  s.common.MenuFunc = 1;
  standardFixture(s, t, "1");
  auto expected = lombFiles(s);
  expected[0][18] = '0';
  ASSERT_EQ(s.run("KV0261", "Y"), 0);
  EXPECT_EQ(lombFiles(s), expected);  // only the flag changed; no batch
  EXPECT_NE(s.printer().find(kWarning), std::string::npos);
  EXPECT_EQ(waitCount(s.screens()), 2);  // the question, then the five-second wait
}

// ---- Failures --------------------------------------------------------------------------------

TEST(KV0261Failures, StoreLedgerUserAndTransferFile) {
  // Row 10 of the transfer-file failure: the wait message, and the reason right after it.
  const std::string notValid = sp(24) + "│◄-Loading Transfer File-►Transfer File Not Valid" + sp(7);
  static const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stores;  // empty: no store control file
    const char* transfer;                                     // nullptr: no transfer file
    std::string row10;                                        // "" for the transfer file rows
    std::string row12;
  } cases[] = {
      {"no store file",
       {},
       "",
       "This Store Not Found in the store control file",
       "      Run Aborted"},
      {"store number as another text",
       {{" 01", "005"}, {"01 ", "005"}},
       "",
       "This Store Not Found in the store control file",
       "      Run Aborted"},
      {"ledger user 000",
       {{"001", "000"}},
       "",
       "No GL User Number has been assigned for Store # 001",
       "      Run Aborted"},
      {"ledger user blank",
       {{"001", "   "}},
       "",
       "No GL User Number has been assigned for Store # 001",
       "      Run Aborted"},
      {"no transfer file", {{"001", "005"}}, nullptr, "", ""},
      {"nine bytes", {{"001", "005"}}, "\"*\",\"T\"\r\n", "", ""},
  };
  for (float mode : {0.0f, 1.0f}) {
    for (const auto& c : cases) {
      const std::string name = std::string(c.name) + (mode == 1 ? " (posting)" : " (review)");
      Scenario s;
      s.common.MenuFunc = mode;
      if (!c.stores.empty()) writeStores(s, c.stores);
      if (c.transfer) writeFile(s.data("Transfer.001"), c.transfer);
      writeLomb(s, "0");
      const auto before = lombFiles(s);
      ASSERT_EQ(s.run("KV0261", ""), 0) << name;
      EXPECT_EQ(waitCount(s.screens()), 1) << name;  // the five-second wait
      const auto shown = s.waitScreen(1);
      if (c.row10.empty()) {
        EXPECT_EQ(shown[9], notValid) << name;
        EXPECT_EQ(shown[0], sp(26) + "KVT General Ledger Transfer" + sp(27)) << name;
        EXPECT_EQ(shown[23], sp(80)) << name;
      } else {
        // A cleared screen with the reason.
        for (int r = 1; r <= 25; ++r) {
          const std::string want = r == 10   ? ljust(sp(9) + c.row10, 80)
                                   : r == 12 ? ljust(sp(19) + c.row12, 80)
                                             : sp(80);
          EXPECT_EQ(shown[r - 1], want) << name << " row " << r;
        }
      }
      EXPECT_EQ(s.printer(), "") << name;
      EXPECT_EQ(lombFiles(s), before) << name;
      if (!c.transfer) {
        EXPECT_EQ(readFile(s.data("Transfer.001")), "") << name;  // made empty
      }
      expectEndOfJob(s);
    }
  }
}

// A transfer file cut short before its totals section (a full disk, a copy by hand) is refused
// in both modes: nothing printed, nothing posted, no day marked.
TEST(KV0261Failures, ATransferFileWithoutItsTotalsIsRefused) {
  const std::string whole = balancedTransfer();
  const std::string cut = whole.substr(0, whole.find(transferHeader("Totals")));
  for (float mode : {0.0f, 1.0f}) {
    Scenario s;
    s.common.MenuFunc = mode;
    standardFixture(s, cut);
    writeFile(s.data("KVDFIN.001"), financialDays());
    const auto before = lombFiles(s);
    ASSERT_EQ(s.run("KV0261", ""), 0) << mode;
    const auto shown = s.waitScreen(1);
    ASSERT_EQ(shown.size(), 25u) << mode;
    EXPECT_EQ(shown[9], sp(24) + "│◄-Loading Transfer File-►Transfer File Not Valid" + sp(7))
        << mode;
    EXPECT_EQ(shown[11],
              ljust(sp(9) + "The transfer file ends without its totals: nothing is posted", 80))
        << mode;
    EXPECT_EQ(s.printer(), "") << mode;
    EXPECT_EQ(lombFiles(s), before) << mode;
    EXPECT_EQ(readFile(s.data("KVDFIN.001")), financialDays()) << mode;
    expectEndOfJob(s);
  }
}

TEST(KV0261Failures, TransferFileNotInItsFormatGoesToTheErrorHandler) {
  static const struct {
    const char* name;
    std::string transfer;
    const char* error;
  } cases[] = {
      {"header without its store", "\"*\",\"12/01/26\"\r\n" + transferLine("CASH", "D", "1", "5"),
       " 62"},
      {"amount not a number", transferHeader("Totals") + "\"CASH\",\"D\",\"101000\",ABC\r\n",
       " 13"},
      {"account line first", transferLine("CASH", "D", "101000", "5") + transferHeader("Totals"),
       " 62"},
      {"ten bytes are read", "\"*\",\"To\"\r\n", " 62"},
      {"blank lines only", sp(20) + "\r\n" + sp(20) + "\r\n", " 62"},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.common.MenuFunc = 1;
    standardFixture(s, c.transfer);
    const auto before = lombFiles(s);
    ASSERT_EQ(s.run("KV0261", "<Enter>"), 0) << c.name;
    EXPECT_EQ(readFile(s.dir / "KVDELOG"),
              "PROG KV0261    ERROR  " + std::string(c.error) +
                  "  LINE    400  DATE  12-22-2026  TIME  10:00:00\r\n")
        << c.name;
    EXPECT_EQ(s.next(), "KV0000") << c.name;
    EXPECT_EQ(s.printer(), "") << c.name;
    // The unposted check has read the company control file; nothing was written.
    EXPECT_EQ(lombFiles(s), before) << c.name;
  }
}

// The package's folder and the data folder: each file's name and bytes. An empty file counts as
// no file, as everywhere in the suite (opening a missing file creates it empty). The session
// lock's file says who ran, and is left out.
std::map<std::string, std::string> postingFiles(const Scenario& s) {
  std::map<std::string, std::string> files;
  for (const char* folder : {"acct", "data"})
    for (const auto& e : std::filesystem::directory_iterator(s.dir / folder))
      if (e.file_size() > 0 && e.path().filename() != "KVDLOCK")
        files[std::string(folder) + "/" + e.path().filename().string()] = readFile(e.path());
  return files;
}

// Stopped at the first write that takes a file past each limit in turn (a full disk: the write
// fails with error 61), the posting leaves the work files, both control flags and the days'
// marks all as they were or all as after a whole posting, once the next program has opened the
// files. The ledger user's
// control file is missing, so the old in-place posting grows it when it sets the flag.
TEST(KV0261Posting, APostingStoppedByAFullDiskLeavesTheOldFilesOrTheWholeBatch) {
  const std::map<std::string, std::string> quiet = {
      {"KV_SCREEN", ""}, {"KV_ATTR", ""}, {"KV_SCREENS", ""}, {"KV_PRINTER", "/dev/null"}};
  auto setUp = [](Scenario& s) {
    s.common.MenuFunc = 1;
    standardFixture(s, balancedTransfer());
    std::filesystem::remove(s.acct("GLD000.005"));
    writeFile(s.data("KVDFIN.001"), financialDays());
  };
  Scenario clean;
  setUp(clean);
  const auto before = postingFiles(clean);
  ASSERT_EQ(clean.run("KV0261", "", quiet), 0);
  const auto after = postingFiles(clean);
  ASSERT_NE(before.at("data/KVDFIN.001"), after.at("data/KVDFIN.001"));  // days marked

  int stopped = 0, old = 0;
  for (rlim_t limit = 0; limit <= 3000; limit += 128) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    Scenario s;
    setUp(s);
    s.inChild = [limit] {
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      signal(SIGXFSZ, SIG_DFL);
    };
    EXPECT_LT(s.run("KV0261", "", quiet), 128);
    stopped += postingFiles(s) != after;
    s.inChild = nullptr;
    // The next program settles the posting when it starts; the review mode writes nothing.
    s.common.MenuFunc = 0;
    s.run("KV0261", "", quiet);
    const auto files = postingFiles(s);
    EXPECT_TRUE(files == before || files == after);
    old += files == before;
  }
  EXPECT_GT(stopped, 3);
  EXPECT_GT(old, 3);
}

// A posting hands over with its save finished: handed on by name or with the main menu started
// in its place, it leaves the batch, both flags and the days' marks, and nothing of the save (no
// copy, list or pointer) in the accounting or data folder. Killed while the batch listing
// prints, after the save is committed, it leaves the marked list behind; the next program's
// start puts the same files in place and removes it.
TEST(KV0261Posting, APostingHandsOverWithItsSaveFinishedAndNothingLeftBesideIt) {
  auto setUp = [](Scenario& s) {
    s.common.MenuFunc = 1;
    standardFixture(s, fortnightTransfer());
    writeFile(s.data("KVDFIN.001"), financialDays());
  };
  auto beside = [](const std::map<std::string, std::string>& files) {
    std::string names;
    for (const auto& [name, bytes] : files)
      if (name.find("/.") != std::string::npos) names += " " + name;
    return names;
  };
  Scenario clean;
  setUp(clean);
  const auto before = postingFiles(clean);
  ASSERT_EQ(clean.run("KV0261", ""), 0) << clean.stderrText();
  const auto posted = postingFiles(clean);
  EXPECT_EQ(clean.next(), "KV0000");
  EXPECT_EQ(beside(posted), "");
  ASSERT_NE(posted.at("acct/GLW101.T01"), before.at("acct/GLW101.T01"));
  ASSERT_NE(posted.at("data/KVDFIN.001"), before.at("data/KVDFIN.001"));

  {
    SCOPED_TRACE("hand-over by exec");
    Scenario s;
    setUp(s);
    // The main menu started in its place ends on F1.
    ASSERT_EQ(s.run("KV0261", "<F1>", {{"KV_NEXT", ""}}), 0) << s.stderrText();
    EXPECT_EQ(postingFiles(s), posted);
  }
  {
    SCOPED_TRACE("killed during the batch listing");
    Scenario s;
    setUp(s);
    // The transfer report goes to the command; the listing, a report of its own after the
    // save, finds the command ending the program.
    const std::string marker = (s.dir / "first-report-taken").string();
    const std::string command = "|if test -e '" + marker + "'; then kill -9 $PPID; fi; touch '" +
                                marker + "'; cat >/dev/null";
    ASSERT_EQ(s.run("KV0261", "", {{"KV_PRINTER", command}}), 128 + SIGKILL);
    const auto killed = postingFiles(s);
    EXPECT_NE(beside(killed), "");
    EXPECT_EQ(killed.at("acct/GLW101.T01"), posted.at("acct/GLW101.T01"));
    // The review mode writes nothing of its own.
    s.common.MenuFunc = 0;
    ASSERT_EQ(s.run("KV0261", ""), 0) << s.stderrText();
    EXPECT_EQ(postingFiles(s), posted);
  }
}

}  // namespace
}  // namespace kvtest

