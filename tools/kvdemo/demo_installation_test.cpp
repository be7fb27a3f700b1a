#include "tools/kvdemo/demo_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "common/common_block.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/pos_export.h"
#include "common/temp_dir_test_util.h"
#include "formats/financial.h"
#include "formats/gl_files.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/payables.h"
#include "formats/projection.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "tools/kvfile/layout_io.h"

namespace kv::demo {
namespace {

namespace fs = std::filesystem;
using kv::testing::ScopedEnv;
using kv::testing::TempDir;

constexpr const char* kClock = "2026-03-18 09:30:00";  // a Wednesday

std::string bytesOfFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Every file under `dir`, relative path -> bytes.
std::map<std::string, std::string> filesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = bytesOfFile(e.path());
  }
  return files;
}

/// One installation made with the clock pinned, for all the tests of the suite, and the common
/// block pointed at it (DataPath, AcctPath) while a test reads it back through the layouts.
class DemoInstallationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    ScopedEnv clock("KV_CLOCK", kClock);
    std::string why;
    ASSERT_TRUE(makeDemoInstallation(dir(), "/opt/kvt/bin/", &why)) << why;
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  static std::string dir() { return root_->file("demo"); }

  void SetUp() override {
    saved_ = common;
    common.DataPath = dir() + "/data/";
    common.AcctPath = dir() + "/acct/";
  }
  void TearDown() override { common = saved_; }

  static TempDir* root_;
  CommonBlock saved_;
};

TempDir* DemoInstallationTest::root_ = nullptr;

TEST_F(DemoInstallationTest, HoldsEveryFileTheProgramsRead) {
  // The files each program opens on first start, and the accounting package's. All hold data
  // except the printer spool, which starts empty.
  std::vector<std::string> files = {
      "COMMON.BLK",  "print/PRINTER.PRN", "bterrors.dat",    "data/KVD050",     "data/KVD010",
      "data/KVDPCT", "data/KVDVEND",      "data/KVD410",     "data/prtset1",    "data/prtrset1",
      "acct/GLW000", "acct/GLD000.101",   "acct/GLD000.102", "acct/GLW100.T01", "acct/GLW101.T01",
  };
  for (const char* store : {"001", "002"}) {
    const std::string s = store;
    for (const char* base :
         {"KVDAYSTK.", "KVDAVG.", "KVDPROJ.", "KVDEMP.", "KVDFIXED.", "KVDITEM.", "KVDRECP.",
          "KVDSRECP.", "KVDBRECP.", "KVDINVT.", "KVDprep.", "KVDRING.", "KVDFDAVG.", "KVDFIN.",
          "KVDDFINA.", "KVDINVO.", "KVDRECV.", "KVDTerm.", "KVDapacc.", "KVDSET.", "KVDCHIST.",
          "KVDMOVE.", "KVDPOSM."})
      files.push_back("data/" + std::string(base) + s);
    // Eight weeks of the store's point-of-sale exports, three files a day.
    const float today = dates::dayNumber(2026, 3, 18);  // kClock
    for (int back = 1; back <= 56; ++back) {
      const float day = today - static_cast<float>(back);
      const int y = dates::yearOf(day), doy = dates::dayOfYear(day);
      const int m = dates::monthOf(doy, y);
      for (auto file : {pos::ExportFile::kSales, pos::ExportFile::kPayments, pos::ExportFile::kDetails})
        files.push_back("pos/" + s + "/" +
                        pos::exportFileName(file, s, y, m, dates::dayOfMonth(doy, m, y)));
    }
    for (const char* base : {"APD010.", "apd100.", "apd110.", "gld010.", "apd005.", "APD020."})
      files.push_back("acct/" + std::string(base) + s);
    files.push_back("labstd." + s);
  }
  const auto present = filesUnder(dir());
  for (const std::string& f : files) {
    auto it = present.find(f);
    ASSERT_NE(it, present.end()) << f;
    if (f == "print/PRINTER.PRN") {
      EXPECT_TRUE(it->second.empty());
    } else {
      EXPECT_FALSE(it->second.empty()) << f;
    }
  }
  EXPECT_EQ(present.size(), files.size()) << "files beyond the table";
  // Nothing is left of the directory the installation was built in.
  for (const auto& e : fs::directory_iterator(root_->path()))
    EXPECT_EQ(e.path().filename(), "demo") << e.path();

  CommonBlock cb;
  cb.load(dir() + "/COMMON.BLK");
  EXPECT_EQ(cb.MenuStarted, 2);
  EXPECT_EQ(cb.DataPath, dir() + "/data/");
  EXPECT_EQ(cb.AcctPath, dir() + "/acct/");
  EXPECT_EQ(cb.ProgPath, "/opt/kvt/bin/");
  EXPECT_EQ(cb.KeyExit, std::string("\0;", 2));
  EXPECT_EQ(cb.KeyHelp, std::string("\0<", 2));
  EXPECT_EQ(cb.StoreNo, "001");
  EXPECT_EQ(cb.StoreName, "  001-MAPLE AVENUE");
  EXPECT_EQ(cb.StoreRec, 1);
  EXPECT_EQ(cb.OptionFlags, "     ");
  EXPECT_EQ(cb.PrinterCodes.size(), 6u);
  EXPECT_NE(cb.ColorFg, cb.ColorBg);
}

TEST_F(DemoInstallationTest, SameClockSameBytesAndExistingDirectoryRefused) {
  {
    ScopedEnv clock("KV_CLOCK", kClock);
    const std::string again = root_->file("again");
    std::string why;
    ASSERT_TRUE(makeDemoInstallation(again, "/opt/kvt/bin/", &why)) << why;
    auto first = filesUnder(dir()), second = filesUnder(again);
    // The common block names its own directory; everything else is the same bytes.
    EXPECT_EQ(first.erase("COMMON.BLK"), 1u);
    EXPECT_EQ(second.erase("COMMON.BLK"), 1u);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name;
    fs::remove_all(again);
  }
  // An existing directory, empty or not, or a file of that name is never written into.
  TempDir empty;
  const std::string file = root_->file("a-file");
  std::ofstream(file) << "x";
  for (const std::string& existing : {empty.path(), dir(), file}) {
    const bool isDirectory = fs::is_directory(existing);
    const auto before = isDirectory ? filesUnder(existing) : std::map<std::string, std::string>{};
    std::string why;
    EXPECT_FALSE(makeDemoInstallation(existing, "/opt/kvt/bin/", &why)) << existing;
    EXPECT_NE(why.find(existing), std::string::npos) << why;
    EXPECT_NE(why.find("already exists"), std::string::npos) << why;
    if (isDirectory) {
      EXPECT_EQ(filesUnder(existing), before);
    }
  }
  EXPECT_EQ(bytesOfFile(file), "x");
  fs::remove(file);
}

TEST_F(DemoInstallationTest, StoresHaveLedgerUsersPayrollDaysAndHistory) {
  const float today = dates::dayNumber(2026, 3, 18);
  for (const char* storeNo : {"001", "002"}) {
    SCOPED_TRACE(storeNo);
    common.StoreNo = storeNo;
    // The ledger posting finds the store and a ledger user whose control file names it.
    const auto found = findStore(currentInstallation(), storeNo);
    ASSERT_TRUE(found.has_value());
    const std::string user = found->store.glUserNo();
    EXPECT_GT(val(user), 0);
    GlUserControlFile control = openFile<GlUserControl>(glUserControlFileName(currentInstallation(), user));
    EXPECT_EQ(control.read(1).userNo(), user);
    EXPECT_EQ(control.read(1).unposted(), '0');
    control.close();

    // The projection update has its payroll day, the history a positive total every weekday,
    // and weeks 3 and 4 begin on the payroll day, week 3 being the current week.
    const auto payroll = payrollDay(currentInstallation(), storeNo);
    ASSERT_TRUE(payroll.has_value());
    LayoutFile emp(systemDefinitionsLayout());
    emp.open(layoutFileName(systemDefinitionsLayout(), currentInstallation()));
    const char measure = readDefinitions(emp).volumeMeasure()[0];
    emp.close();
    HistoryFile history = openFile<VolumeHistory>(currentInstallation());
    for (double total : historyTotals(history, measure)) EXPECT_GT(total, 0);
    history.close();
    ProjectionFile projection = openFile<ProjectionDay>(currentInstallation());
    EXPECT_FALSE(projection.read(projectionRecordNo(1, 1)).defined());
    const float week3 = projection.read(projectionRecordNo(3, 1)).dayNumber();
    const float week4 = projection.read(projectionRecordNo(4, 1)).dayNumber();
    EXPECT_EQ(dates::weekday(week3), *payroll);
    EXPECT_LE(week3, today);
    EXPECT_GT(week3 + 7, today);
    EXPECT_EQ(week4, week3 + 7);
    projection.close();
  }
  // Store 001 begins its weeks on Monday, store 002 on Friday.
  EXPECT_EQ(payrollDay(currentInstallation(), "001"), 4);
  EXPECT_EQ(payrollDay(currentInstallation(), "002"), 1);
}

TEST_F(DemoInstallationTest, FinancialDaysLeadToABalancedTransfer) {
  common.StoreNo = "001";
  const float today = dates::dayNumber(2026, 3, 18);
  FinancialFile fin = openFile<FinancialDay>(currentInstallation());
  TransferAccountFile defs = openFile<TransferAccountDef>(currentInstallation());
  const auto accounts = transferredAccounts(defs);
  defs.close();
  ASSERT_FALSE(accounts.empty());
  ASSERT_GE(fin.count(), 225);  // the status search looks at record 225 first

  long current = 0;
  int lastPeriod = 0, unmarked = 0, marked = 0;
  char lastStatus = 0;
  for (long n = 1; n <= static_cast<long>(fin.count()); ++n) {
    const FinancialDay day = fin.read(n);
    ASSERT_EQ(day.dayNumber(), fin.read(1).dayNumber() + static_cast<float>(n - 1)) << n;
    // Statuses and periods ascend along the file, as the binary searches need.
    EXPECT_GE(day.dayStatus(), lastStatus) << n;
    EXPECT_GE(day.period(), lastPeriod) << n;
    lastStatus = day.dayStatus();
    lastPeriod = day.period();
    if (day.dayStatus() == 'A') {
      EXPECT_EQ(current, 0) << "a second current day at " << n;
      current = n;
    }
    if (day.dayNumber() > today) continue;
    (day.transferMark() == 'P' ? marked : unmarked)++;
    // Every trading day's transferred debits and credits balance to the cent.
    double debits = 0, credits = 0, sales = 0;
    for (const TransferAccount& a : accounts) {
      const double amount = roundToCents(day.amount(a.field));
      (a.side == "D" ? debits : credits) += amount;
      if (a.side == "C") sales += amount;
    }
    EXPECT_LT(std::abs(debits - credits), 0.005) << n;
    EXPECT_GT(sales, 1000) << n;
  }
  ASSERT_GT(current, 0);
  EXPECT_EQ(fin.read(current).dayNumber(), today);
  // The previous period exists before the current one, and part of the days are posted.
  EXPECT_GE(fin.read(current).period(), 3);
  EXPECT_GT(marked, 0);
  EXPECT_GT(unmarked, 1);
  fin.close();
}

TEST_F(DemoInstallationTest, PayablesAccountsAndVendorsAreKnownToTheLedger) {
  for (const char* storeNo : {"001", "002"}) {
    SCOPED_TRACE(storeNo);
    common.StoreNo = storeNo;
    const std::string company =
        payablesCompanyCode(findStore(currentInstallation(), storeNo), storeNo);
    std::set<std::string> ledger;
    for (const Record& r :
         layout_io::readFile(glAccountLayout(),
                             lombFileName(currentInstallation(), glAccountLayout(), company))
             .records)
      ledger.insert(GlAccount(r).account());
    int mapped = 0;
    for (const std::string& account : readTransferAccountList(currentInstallation())) {
      if (account == kNoTransferAccount) continue;
      ++mapped;
      EXPECT_TRUE(ledger.count(account)) << account;
    }
    EXPECT_GE(mapped, 12);
    EXPECT_TRUE(readApControl(currentInstallation(), company).ledgerDistribution());
    EXPECT_GT(readApControl(currentInstallation(), company).nextTransactionNo(), 0);

    std::set<std::string> lombVendors;
    for (const Record& r :
         layout_io::readFile(apVendorLayout(),
                             lombFileName(currentInstallation(), apVendorLayout(), company))
             .records)
      lombVendors.insert(ApVendor(r).vendorCode());
    LayoutFile vendors(vendorLayout());
    vendors.open(layoutFileName(vendorLayout(), currentInstallation()));
    bool pya = false;
    for (long n = 1; n <= vendors.wholeRecords(); ++n) {
      const VendorRecord v(vendors.read(n));
      pya = pya || v.code() == "PYA";
      EXPECT_TRUE(lombVendors.count(v.payablesVendorNo())) << v.code();
    }
    vendors.close();
    EXPECT_TRUE(pya);

    LayoutFile invoices = openInvoiceFile(currentInstallation());
    int open = 0;
    for (long n = 1; n <= invoiceCount(invoices); ++n) open += Invoice(invoices.read(n)).open();
    invoices.close();
    EXPECT_GE(open, 5);

    // The terms hold their whole day counts and percents: "2% 10 NET 30" is 2 %, due in 30
    // days, discount within 10.
    LayoutFile terms = openApTermsFile(currentInstallation(), company);
    const auto c = readApTerms(terms, termsRecordOf('C'));
    terms.close();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->description(), "2% 10 NET 30        ");
    EXPECT_EQ(c->rec.text(ap_terms::kDiscountPercent), " 2");
    EXPECT_EQ(c->rec.text(ap_terms::kDueDays), "30");
    EXPECT_EQ(c->rec.text(ap_terms::kUnread29), "10");
  }
}

TEST_F(DemoInstallationTest, KvfileKnowsEveryFileByItsNameAndLoadsItsCsvBackUnchanged) {
  // Every file of the installation is a record file whose layout its name gives, or one of the
  // text files kvfile names as such. Shown as CSV and loaded into a new file, a record file
  // comes back byte for byte, a record-manager file with the same records in key order.
  namespace io = layout_io;
  TempDir copies;
  for (const auto& [name, bytes] : filesUnder(dir())) {
    const Layout* layout = layoutForFile(name);
    if (layout == nullptr) {
      EXPECT_NE(io::textFileKind(name), "") << name << ": neither a layout nor a text file";
      continue;
    }
    EXPECT_EQ(io::textFileKind(name), "") << name;
    const io::FileRecords shown = io::readFile(*layout, dir() + "/" + name);
    EXPECT_EQ(shown.warning, "") << name;
    EXPECT_FALSE(shown.records.empty()) << name;
    const std::string copy = copies.file(fs::path(name).filename().string());
    const io::LoadResult loaded = io::loadFile(*layout, copy, io::formatCsv(*layout, shown.records),
                                               false, io::recordManagerSpec(*layout));
    ASSERT_TRUE(loaded.ok()) << name << ": " << loaded.error;
    EXPECT_EQ(loaded.written, static_cast<long>(shown.records.size())) << name;
    if (layout->rule == NameRule::RecordManager) {
      EXPECT_EQ(io::formatCsv(*layout, io::readFile(*layout, copy).records),
                io::formatCsv(*layout, shown.records))
          << name;
    } else {
      EXPECT_EQ(bytesOfFile(copy), bytes) << name;
    }
  }
  // The labor tables file holds the system definitions in record 3: kvfile names that layout.
  const Layout* labor = layoutForFile("KVDEMP.001");
  ASSERT_NE(labor, nullptr);
  EXPECT_EQ(io::sharingLayouts(*labor), std::vector<const Layout*>{&systemDefinitionsLayout()});
}

}  // namespace
}  // namespace kv::demo
