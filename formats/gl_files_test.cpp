/*
 * Pins the byte layout of the general-ledger files by writing through the record types and
 * comparing raw slices with expected text. Layout tests check field offsets first, entry tests
 * then fill a record with a marker character so that a byte changed by mistake shows up, and file
 * tests run the same setters through real files in a temporary directory. File names come from the
 * global common.AcctPath through currentInstallation(), so a test that needs names sets that path
 * before it asks for one. Refused values are checked by the error number they raise.
 */
#include "formats/gl_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::expectFields;
using testing::mbf;
using testing::ScopedEnv;
using testing::slice;

// Both conditions of the cut are covered. A path with no separator after DATA, or with DATABASE in
// its place, comes back unchanged, and the case and separators of the part that is kept are not
// altered.
TEST(LombProgDir, TheCompanyControlFileSitsAboveTheDataDirectory) {
  static const struct {
    const char* acctPath;
    const char* progDir;
  } cases[] = {
      {"C:\\LOMBRUN\\DATA\\", "C:\\LOMBRUN\\"},
      {"D:\\ACCT\\", "D:\\ACCT\\"},
      {"c:\\lombrun\\data\\", "c:\\lombrun\\"},
      {"/srv/LOMBRUN/DATA/", "/srv/LOMBRUN/"},
      {"/srv/lombrun/data/", "/srv/lombrun/"},
      {"E:\\X\\LOMBRUN\\DATA\\CO1\\", "E:\\X\\LOMBRUN\\"},
      {"C:\\DATA\\LOMBRUN\\DATA\\", "C:\\"},  // the first "\DATA\" of the path
      {"C:\\LOMBRUN\\DATA", "C:\\LOMBRUN\\DATA"},
      {"C:\\LOMBRUN\\DATABASE\\", "C:\\LOMBRUN\\DATABASE\\"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lombProgDir(c.acctPath), c.progDir) << c.acctPath;
}

TEST(GlFileNames, FromTheAccountingDirectory) {
  DataDir d;
  std::filesystem::create_directories(d.file("LOMBRUN/DATA"));
  // Drive C: is mapped to the temporary directory, so a DOS path in AcctPath resolves to files
  // below d.
  ScopedEnv drive("KV_DRIVE_C", d.path());
  common.AcctPath = "C:\\LOMBRUN\\DATA\\";
  EXPECT_EQ(glCompanyControlFileName(currentInstallation()), d.file("LOMBRUN/GLW000"));
  EXPECT_EQ(glUserControlFileName(currentInstallation(), "007"), d.file("LOMBRUN/DATA/GLD000.007"));
  EXPECT_EQ(glBatchHeaderFileName(currentInstallation(), "01"), d.file("LOMBRUN/DATA/GLW100.T01"));
  EXPECT_EQ(glBatchDetailFileName(currentInstallation(), "01"), d.file("LOMBRUN/DATA/GLW101.T01"));
  // Without the LOMBRUN and DATA directories in the path nothing is cut off, so the company
  // control file now lands beside the other ledger files.
  common.AcctPath = d.path() + "/ACCT/";
  EXPECT_EQ(glCompanyControlFileName(currentInstallation()), d.file("ACCT/GLW000"));
  // The user number becomes part of a file name, so one holding path characters must be refused
  // rather than lead to another directory.
  EXPECT_EQ(errorNumberOf([] { glUserControlFileName(currentInstallation(), "../"); }),
            err::kBadFileName);
  EXPECT_EQ(glCompanyRecordNo("01"), 1);
  EXPECT_EQ(glCompanyRecordNo("12"), 12);
}

TEST(GlControlLayouts, FieldTablesAndAccessors) {
  EXPECT_STREQ(glCompanyControlLayout().baseName, "GLW000");
  EXPECT_STREQ(glUserControlLayout().baseName, "GLD000.");
  for (const Layout* l : {&glCompanyControlLayout(), &glUserControlLayout()}) {
    EXPECT_EQ(l->recordLength, 256) << l->name;
    EXPECT_EQ(l->rule, NameRule::Accounting) << l->name;
  }
  expectFields(glCompanyControlLayout(),
               {{"lastUser", 13, 3, Enc::TextLeft}, {"unposted", 18, 1, Enc::TextLeft}});
  expectFields(glUserControlLayout(), {
                                          {"period", 6, 3, Enc::TextRight},
                                          {"lastBatch", 9, 4, Enc::TextRight},
                                          {"userNo", 13, 3, Enc::TextLeft},
                                          {"unposted", 18, 1, Enc::TextLeft},
                                      });
  // The '#' filler stands for the package's own bytes: after the setters run, the gaps at 0..5,
  // 16..17 and 19 must still hold it.
  GlUserControl u(Bytes(256, '#').put(6, "  5").put(9, "  17").put(13, "007").put(18, "0").record(
      glUserControlLayout()));
  EXPECT_EQ(u.period(), 5);
  EXPECT_EQ(u.lastBatch(), 17);
  EXPECT_EQ(u.userNo(), "007");
  EXPECT_EQ(u.unposted(), '0');
  u.setUnposted('1');
  u.setUserNo("012");
  EXPECT_EQ(slice(u.rec, 0, 20), "######  5  17012##1#");

  GlCompanyControl c(Bytes(256, '#').put(18, "1").record(glCompanyControlLayout()));
  EXPECT_EQ(c.unposted(), '1');
  c.setUnposted('0');
  c.setLastUser("007");
  EXPECT_EQ(slice(c.rec, 0, 20), "#############007##0#");
}

TEST(GlControlFiles, AMissingUserControlFileReadsAsBlanks) {
  DataDir d;
  common.AcctPath = d.path() + "/";
  // Opening creates the missing file, still without a record 1. Reading that record gives blanks,
  // so the flag is ' ' and neither '0' nor '1'; code testing the flag has to cope with that third
  // value.
  GlUserControlFile file = openFile<GlUserControl>(glUserControlFileName(currentInstallation(), "007"));
  EXPECT_TRUE(d.has("GLD000.007"));
  const GlUserControl u = file.read(1);
  EXPECT_EQ(u.period(), 0);  // batch period 1 and batch number 1 follow
  EXPECT_EQ(u.lastBatch(), 0);
  EXPECT_EQ(u.unposted(), ' ');
  GlCompanyControlFile company = openFile<GlCompanyControl>(glCompanyControlFileName(currentInstallation()));
  EXPECT_TRUE(d.has("GLW000"));
  EXPECT_EQ(company.read(glCompanyRecordNo("01")).unposted(), ' ');
}

// The last entry shows the stride: entry 6 starts at 42 x 5 = 210 and its spare field ends at 251,
// leaving four bytes outside the entries.
TEST(GlBatchHeaderLayout, FieldTable) {
  const Layout& l = glBatchHeaderLayout();
  EXPECT_STREQ(l.baseName, "GLW100.T");
  EXPECT_EQ(l.recordLength, 256);
  ASSERT_EQ(l.fields.size(), 6u * gl_header::kEntryFields);
  expectFields(l, {
                      {"batchNo1", 0, 4, Enc::TextRight},
                      {"description1", 4, 20, Enc::TextLeft},
                      {"dateMmDdYy1", 24, 6, Enc::TextLeft},
                      {"dateMmDd1", 30, 4, Enc::TextLeft},
                      {"period1", 34, 3, Enc::TextRight},
                      {"status1", 37, 1, Enc::TextLeft},
                      {"code1", 38, 2, Enc::TextLeft},
                      {"spare1", 40, 2, Enc::TextLeft},
                      {"batchNo2", 42, 4, Enc::TextRight},
                      {"batchNo6", 210, 4, Enc::TextRight},
                      {"spare6", 250, 2, Enc::TextLeft},
                  });
  // Ties the generated names to the index arithmetic: status3 is (3 - 1) x 8 + 5 = 21.
  EXPECT_EQ(l.fieldIndex("status3"), gl_header::field(3, gl_header::kStatus));
}

TEST(GlBatchDetailLayout, FieldTable) {
  const Layout& l = glBatchDetailLayout();
  EXPECT_STREQ(l.baseName, "GLW101.T");
  EXPECT_EQ(l.recordLength, 256);
  ASSERT_EQ(l.fields.size(), 13u * gl_detail::kEntryFields);
  expectFields(l, {
                      {"batchNo1", 0, 4, Enc::TextRight},
                      {"account1", 4, 4, Enc::MbfSingle},
                      {"side1", 8, 1, Enc::TextLeft},
                      {"cents1", 9, 10, Enc::TextLeft},
                      {"batchNo2", 19, 4, Enc::TextRight},
                      {"batchNo13", 228, 4, Enc::TextRight},
                      {"cents13", 237, 10, Enc::TextLeft},
                  });
  // Here an entry has four fields, so cents7 is (7 - 1) x 4 + 3 = 27.
  EXPECT_EQ(l.fieldIndex("cents7"), gl_detail::field(7, gl_detail::kCents));
}

const std::string kEmptyHeader = "9999" + std::string(20, ' ') + "000000" + "0000" + "999E03  ";
const std::string kEmptyDetail = "9999" + mbf(999999) + "D" + "0000000000";

TEST(GlBatchHeader, EmptyAndWrittenEntries) {
  GlBatchHeaderRecord r(Bytes(256, 'q').record(glBatchHeaderLayout()));
  r.setEmpty(2);
  EXPECT_EQ(slice(r.rec, 42, 42), kEmptyHeader);
  EXPECT_EQ(slice(r.rec, 0, 42), std::string(42, 'q'));
  // Entry 2 was emptied first, so its code "03" and blank spare survive under the new header.
  // Entry 1 below is written without that step and keeps "qqqq" there, which is why a work file
  // has to be emptied before a batch goes in.
  r.setHeader(2, {18, "01 12/01/89-12/21/89", "122289", "1222", 5});
  EXPECT_EQ(slice(r.rec, 42, 42),
            std::string("  18") + "01 12/01/89-12/21/89" + "122289" + "1222" + "  5" + "T03  ");
  EXPECT_EQ(r.entryText(2, gl_header::kBatchNo), "  18");
  EXPECT_EQ(r.entryText(2, gl_header::kStatus), "T");
  r.setHeader(1, {1, "01 Totals-", "010226", "0102", 12});
  EXPECT_EQ(slice(r.rec, 0, 42),
            std::string("   1") + "01 Totals-          " + "010226" + "0102" + " 12" + "Tqqqq");
  // 10000 needs five characters where the field has four; the period 1000 below needs four where
  // there are three.
  EXPECT_EQ(errorNumberOf([&] { r.setHeader(1, {10000, "", "", "", 1}); }), err::kOverflow);
  EXPECT_EQ(errorNumberOf([&] { r.setHeader(1, {1, "", "", "", 1000}); }), err::kOverflow);
  EXPECT_EQ(errorNumberOf([&] { r.setEmpty(7); }), err::kIllegalFunctionCall);
}

TEST(GlBatchDetail, EmptyAndWrittenEntries) {
  GlBatchDetailRecord r(Bytes(256, 'q').record(glBatchDetailLayout()));
  for (int k = 1; k <= 13; ++k) r.setEmpty(k);
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slice(r.rec, 19 * (k - 1), 19), kEmptyDetail) << k;
  // Thirteen entries of 19 bytes end at 247, and the nine bytes after them must stay as they were.
  EXPECT_EQ(slice(r.rec, 247, 9), std::string(9, 'q'));
  EXPECT_EQ(r.account(13), 999999.0f);
  r.setDetail(2, {18, 101000, 'C', glWholeCents(123.45 * 100)});
  EXPECT_EQ(slice(r.rec, 19, 19), "  18" + mbf(101000) + "C" + " 12345    ");
  EXPECT_EQ(r.entryText(2, gl_detail::kCents), " 12345    ");
  EXPECT_EQ(r.account(2), 101000.0f);
  // The largest amount that fits: nine digits and the leading blank fill all ten characters. A
  // tenth digit, as in the last check, makes eleven.
  r.setDetail(3, {18, 1010, 'D', 999999999});
  EXPECT_EQ(r.entryText(3, gl_detail::kCents), " 999999999");
  EXPECT_EQ(errorNumberOf([&] { r.setDetail(3, {18, 1010, 'D', 1234567890}); }), err::kOverflow);
}

// The rounding goes up unless the fraction is about a tenth or less: 12344.2 gives 12345.1 and so
// 12345, while 12344.1 gives 12344.99999998 and stays at 12344.
TEST(GlBatchDetail, WholeCentsAndNumberTexts) {
  static const struct {
    double cents, whole;
  } cases[] = {
      {12345, 12345}, {12344.99, 12345}, {12344.2, 12345}, {12344.1, 12344},
      {2000, 2000},   {0.5, 1},          {0.05, 0},        {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(glWholeCents(c.cents), c.whole) << c.cents;
  EXPECT_EQ(glNumberText(18), "18");
  // A negative number has its sign where the blank would be, so nothing may be dropped from it.
  EXPECT_EQ(glNumberText(-4), "-4");
  EXPECT_EQ(glCentsText(12345), " 12345");
}

TEST(GlWorkFiles, EmptyingWritesTenRecordsAndKeepsThePackagesBytes) {
  DataDir d;
  common.AcctPath = d.path() + "/";
  // The files start shorter than ten records, one and three long, so that both rewritten and newly
  // added records are checked.
  d.put("GLW100.T01", std::string(256, 'q'));
  d.put("GLW101.T01", std::string(3 * 256, 'q'));
  GlBatchHeaderFile header = openFile<GlBatchHeaderRecord>(glBatchHeaderFileName(currentInstallation(), "01"));
  GlBatchDetailFile detail = openFile<GlBatchDetailRecord>(glBatchDetailFileName(currentInstallation(), "01"));
  emptyBatchHeaderFile(header);
  emptyBatchDetailFile(detail);
  // Both files are still open here, so the emptied records must already have reached the disk.
  const std::string h = d.get("GLW100.T01");
  const std::string t = d.get("GLW101.T01");
  ASSERT_EQ(h.size(), 10u * 256);
  ASSERT_EQ(t.size(), 10u * 256);
  for (int r = 0; r < 10; ++r) {
    const std::string rec = h.substr(static_cast<size_t>(r) * 256, 256);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(rec.substr(42u * k, 42), kEmptyHeader) << r << k;
    // r counts from 0. Only record 1 existed, so it keeps its "qqqq"; the records past the old end
    // were read as blanks and are written back with blanks in those bytes.
    EXPECT_EQ(rec.substr(252), r == 0 ? "qqqq" : "    ") << r;
    const std::string det = t.substr(static_cast<size_t>(r) * 256, 256);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(det.substr(19u * k, 19), kEmptyDetail) << r << k;
    EXPECT_EQ(det.substr(247), r < 3 ? std::string(9, 'q') : std::string(9, ' ')) << r;
  }
}

}  // namespace
}  // namespace kv
