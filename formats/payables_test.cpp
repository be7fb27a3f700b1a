/*
 * Checks the payables records byte by byte: where fields lie, which keys the record-manager files
 * declare, how numbers become text, and what reading and writing do to the files on disk. Records
 * are built from a known filler with a few bytes set, or by the build methods, and then compared
 * as raw bytes or through their accessors. The file tests share a fixture that points AcctPath at
 * a fresh directory. A second fixture, derived from it, opens the transaction file in its slot. A
 * record-manager slot has to be declared, made current and opened, in that order, before records
 * can be added. Refused input is checked by the error number it raises.
 */
#include "formats/payables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/common_block.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "formats/format_test_util.h"
#include "formats/invoice.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::slice;

// The static vector is built on the first call and returned by reference. It mixes three naming
// rules: four record-manager files, two accounting files and two per-store files.
const std::vector<const Layout*>& ourLayouts() {
  static const std::vector<const Layout*> layouts = {
      &apVendorLayout(),  &apTransactionLayout(), &apDistributionLayout(), &glAccountLayout(),
      &apControlLayout(), &apTermsLayout(),       &termsCopyLayout(),      &invoiceLayout(),
  };
  return layouts;
}

// ---- Layout tables ----------------------------------------------------------------------------

// Registered, so the check over every layout and kvfile both see them.
TEST(PayablesLayouts, AreRegisteredAndFoundByName) {
  // Compares pointers, not contents: findLayout must hand back the one registered object, because
  // other code tells layouts apart by address.
  for (const Layout* l : ourLayouts()) EXPECT_EQ(findLayout(l->name), l) << l->name;
}

// Each row gives name, offset counted from 0, length and encoding. Bytes that no row covers have
// no field, such as 37 to 163 of the vendor record.
TEST(PayablesLayouts, FieldTables) {
  testing::expectFields(apVendorLayout(), {
                                              {"vendorCode", 0, 7, Enc::TextLeft},
                                              {"vendorName", 7, 30, Enc::TextLeft},
                                              {"altKey3", 164, 10, Enc::TextLeft},
                                              {"altKey4", 336, 10, Enc::TextLeft},
                                              {"defaultTerms", 381, 1, Enc::TextLeft},
                                          });
  // These rows meet end to end: each offset is the previous offset plus its length, and the last
  // ends at 125 + 1 = 126, the record length. A changed length therefore shifts every field after
  // it.
  testing::expectFields(apTransactionLayout(), {
                                                   {"transactionNo", 0, 6, Enc::TextRight},
                                                   {"invoiceNo", 6, 10, Enc::TextLeft},
                                                   {"debitCredit", 16, 1, Enc::TextLeft},
                                                   {"blank17", 17, 10, Enc::TextLeft},
                                                   {"invoiceDate", 27, 6, Enc::TextLeft},
                                                   {"vendorCode", 33, 7, Enc::TextLeft},
                                                   {"blank40", 40, 7, Enc::TextLeft},
                                                   {"blank47", 47, 6, Enc::TextLeft},
                                                   {"department", 53, 2, Enc::Digits},
                                                   {"termsCode", 55, 1, Enc::TextLeft},
                                                   {"dueDate", 56, 6, Enc::TextLeft},
                                                   {"totalCents", 62, 10, Enc::TextRight},
                                                   {"discountCents", 72, 10, Enc::TextRight},
                                                   {"openMark", 82, 1, Enc::TextLeft},
                                                   {"partialPaidCents", 83, 10, Enc::TextRight},
                                                   {"amount93", 93, 10, Enc::TextRight},
                                                   {"number103", 103, 6, Enc::TextRight},
                                                   {"status", 109, 1, Enc::TextLeft},
                                                   {"code110", 110, 1, Enc::Raw},
                                                   {"char111", 111, 1, Enc::TextLeft},
                                                   {"text112", 112, 6, Enc::TextLeft},
                                                   {"discountDate", 118, 6, Enc::TextLeft},
                                                   {"flag124", 124, 1, Enc::TextLeft},
                                                   {"code125", 125, 1, Enc::Raw},
                                               });
  testing::expectFields(apDistributionLayout(), {
                                                    {"transactionNo", 0, 6, Enc::TextRight},
                                                    {"lineNo", 6, 2, Enc::Digits},
                                                    {"lineMark", 8, 1, Enc::TextLeft},
                                                    {"account", 9, 6, Enc::TextLeft},
                                                    {"amountCents", 15, 10, Enc::TextRight},
                                                    {"notWritten", 25, 6, Enc::Raw},
                                                });
  // Byte 6, between account and description, belongs to no field here, yet the file's second key
  // starts on it (position 7 counted from 1).
  testing::expectFields(glAccountLayout(), {
                                               {"account", 0, 6, Enc::TextLeft},
                                               {"description", 7, 20, Enc::TextLeft},
                                               {"department", 29, 2, Enc::TextLeft},
                                           });
  testing::expectFields(apControlLayout(), {
                                               {"text1", 0, 40, Enc::TextLeft},
                                               {"text4", 120, 40, Enc::TextLeft},
                                               {"ledgerDistribution", 160, 1, Enc::TextLeft},
                                               {"nextTransactionNo", 161, 6, Enc::TextRight},
                                               {"departmentFilter", 185, 1, Enc::TextLeft},
                                           });
  // The package's terms record (32 bytes) and its copy (40 bytes) share one field table, so a
  // terms record can be written over the start of a copy record and read with the same offsets.
  // The last field ends at byte 30, inside both lengths.
  for (const Layout* terms : {&apTermsLayout(), &termsCopyLayout()}) {
    testing::expectFields(*terms, {
                                      {"termsCode", 0, 1, Enc::TextLeft},
                                      {"description", 1, 20, Enc::TextLeft},
                                      {"discountPercent", 21, 2, Enc::TextRight},
                                      {"dueDays", 27, 2, Enc::TextRight},
                                      {"unread29", 29, 2, Enc::TextLeft},
                                  });
  }
}

// File names are matched to layouts without regard to case: "apd010.001" finds the base "APD010.".
// The invoice row also shows that a directory in front of the name is ignored.
TEST(PayablesLayouts, NamesLengthsAndRules) {
  static const struct {
    const Layout* layout;
    const char* base;
    int length;
    NameRule rule;
    const char* fileName;  // a file of the layout, as found by its name
  } cases[] = {
      {&apVendorLayout(), "APD010.", 640, NameRule::RecordManager, "apd010.001"},
      {&apTransactionLayout(), "apd100.", 126, NameRule::RecordManager, "APD100.002"},
      {&apDistributionLayout(), "apd110.", 31, NameRule::RecordManager, "apd110.001"},
      {&glAccountLayout(), "gld010.", 292, NameRule::RecordManager, "GLD010.001"},
      {&apControlLayout(), "apd005.", 384, NameRule::Accounting, "APD005.001"},
      {&apTermsLayout(), "APD020.", 32, NameRule::Accounting, "APD020.001"},
      {&termsCopyLayout(), "KVDTerm.", 40, NameRule::PerStore, "KVDTERM.001"},
      {&invoiceLayout(), "KVDINVO.", 200, NameRule::PerStore, "/data/KVDinvo.003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout->name);
    EXPECT_STREQ(c.layout->baseName, c.base);
    EXPECT_EQ(c.layout->recordLength, c.length);
    EXPECT_EQ(c.layout->rule, c.rule);
    // The lookup goes by file name and the next one by layout name; both must end at the same
    // object.
    EXPECT_EQ(layoutForFile(c.fileName), c.layout);
    EXPECT_EQ(findLayout(c.layout->name), c.layout);
  }
}

// The '#' filler makes a wrong offset visible: an accessor that read outside its field would
// return '#' characters. Text comes back with its padding, so "ACME" is seven characters long.
TEST(PayablesRecords, VendorAndLedgerAccountFieldsFromTheirBytes) {
  const ApVendor v(Bytes(640, '#').put(0, "ACME   ").put(381, "C").record(apVendorLayout()));
  EXPECT_EQ(v.vendorCode(), "ACME   ");
  EXPECT_EQ(v.defaultTermsCode(), 'C');
  static const struct {
    const char* department;
    bool companyWide;
  } cases[] = {{"00", true}, {"01", false}, {"0 ", false}, {"  ", false}};
  // An account is company-wide when its department is exactly "00". "0 " and two blanks are not
  // taken as zero.
  for (const auto& c : cases) {
    const GlAccount a(Bytes(292, '#')
                          .put(0, "101000")
                          .put(7, Bytes(20).put(0, "CASH IN BANK").str())
                          .put(29, c.department)
                          .record(glAccountLayout()));
    EXPECT_EQ(a.account(), "101000");
    EXPECT_EQ(a.description(), "CASH IN BANK        ");
    EXPECT_EQ(a.department(), c.department);
    EXPECT_EQ(a.companyWide(), c.companyWide) << "'" << c.department << "'";
  }
}

// ---- Record-manager declarations ------------------------------------------------------------

struct KeyCase {
  // Position counts from 1, unlike the layout offsets: offset = position - 1. The vendor key at
  // 165 is thus the field altKey3 at offset 164.
  int position, length;
  // 'U' for a key whose values must be unique, 'D' for one that accepts duplicates.
  char duplicates;
};

// Key 1 of the transaction file starts at position 110 and runs 7 bytes, offsets 109 to 115: the
// status byte and the six bytes after it, across several fields. Key 2 is the transaction number,
// and its 'U' is what makes a second record with the same number fail. Key order matters, since
// the number lookups depend on both.
TEST(PayablesKeys, EachRecordManagerFileDeclaresItsKeys) {
  static const struct {
    const Layout* layout;
    int slot;
    std::vector<KeyCase> keys;
  } cases[] = {
      {&apVendorLayout(), 1, {{1, 7, 'U'}, {8, 30, 'D'}, {165, 10, 'D'}, {337, 10, 'D'}}},
      {&apTransactionLayout(), 2, {{110, 7, 'D'}, {1, 6, 'U'}}},
      {&apDistributionLayout(), 3, {{1, 8, 'U'}, {9, 6, 'D'}}},
      {&glAccountLayout(), 4, {{1, 6, 'U'}, {7, 7, 'D'}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout->name);
    EXPECT_EQ(recordManagerSlot(*c.layout), c.slot);
    const std::vector<BtrieveKey>* keys = recordManagerKeys(*c.layout);
    // Both checks stop the test on failure, because the loop below dereferences the pointer and
    // indexes the expected keys by the actual count.
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), c.keys.size());
    for (size_t k = 0; k < keys->size(); ++k) {
      EXPECT_EQ((*keys)[k].position, c.keys[k].position) << "key " << k + 1;
      EXPECT_EQ((*keys)[k].length, c.keys[k].length) << "key " << k + 1;
      EXPECT_EQ((*keys)[k].duplicates, c.keys[k].duplicates) << "key " << k + 1;
      EXPECT_NE((*keys)[k].type, 'N') << "key " << k + 1;
      // The key must end inside the record: for the vendor's last key 337 - 1 + 10 = 346, within
      // 640.
      EXPECT_LE((*keys)[k].position - 1 + (*keys)[k].length, c.layout->recordLength);
    }
  }
}

// Runs over all registered layouts, not just the payables ones, so a layout added with the
// record-manager rule but without keys or a slot fails here. A null key list and slot 0 are the
// answers for the other rules, while asking for a file specification raises an error.
TEST(PayablesKeys, OnlyRecordManagerLayoutsHaveKeys) {
  for (const Layout* l : allLayouts()) {
    SCOPED_TRACE(l->name);
    const bool recordManager = l->rule == NameRule::RecordManager;
    EXPECT_EQ(recordManagerKeys(*l) != nullptr, recordManager);
    EXPECT_EQ(recordManagerSlot(*l) != 0, recordManager);
    if (!recordManager) {
      EXPECT_EQ(errorNumberOf([&] { recordManagerFileSpec(*l); }), err::kIllegalFunctionCall);
    }
  }
}

// Gives a test its own data directory with an empty acct directory for the package's files, so
// that per-store files and package files stay apart.
class PayablesFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // AcctPath ends in a slash, as the expected names show: the path, then the base name and the
    // company code. It is set before any name is formed from currentInstallation().
    common.AcctPath = dir.path() + "/acct/";
    // Opening a slot creates its file but is given no directory to make, so the directory is made
    // beforehand.
    std::filesystem::create_directory(dir.file("acct"));
  }
  DataDir dir;  // DataPath = the directory, StoreNo "001"; put back at the end
};

// The base name keeps the case its layout declares, "APD010." but "apd100.", and the company code
// follows unchanged, letters included.
TEST_F(PayablesFilesTest, PackageFilesAreNamedInAcctPathWithTheCompanyCode) {
  EXPECT_EQ(lombFileName(currentInstallation(), apVendorLayout(), "001"),
            dir.path() + "/acct/APD010.001");
  EXPECT_EQ(lombFileName(currentInstallation(), apTransactionLayout(), "AB1"),
            dir.path() + "/acct/apd100.AB1");
  EXPECT_EQ(lombFileName(currentInstallation(), apTermsLayout(), "002"),
            dir.path() + "/acct/APD020.002");
  // The code becomes part of a path, so separators, dots alone and an empty code are refused with
  // an error; none of them may yield a name outside AcctPath or one without an extension.
  for (const char* refused : {"../x", "a/b", "a\\b", "..", ""})
    EXPECT_EQ(
        errorNumberOf([&] { lombFileName(currentInstallation(), apVendorLayout(), refused); }),
        err::kBadFileName)
        << refused;
}

TEST_F(PayablesFilesTest, SlotOpenCreatesTheFileWithTheDeclaredSpecification) {
  bt::RecordManager rm;
  Btrieve bt(rm);
  for (const Layout* l :
       {&apVendorLayout(), &apTransactionLayout(), &apDistributionLayout(), &glAccountLayout()}) {
    SCOPED_TRACE(l->name);
    // Declaring fills in the slot's file name, record length and a record buffer of blanks as long
    // as the record. It does not open anything, which is why these can be checked before the call
    // to open.
    declarePayablesSlot(bt, currentInstallation(), *l, "001");
    const int n = recordManagerSlot(*l);
    EXPECT_EQ(bt.slot(n).fileName, lombFileName(currentInstallation(), *l, "001"));
    EXPECT_EQ(bt.slot(n).recordLength, l->recordLength);
    EXPECT_EQ(bt.slot(n).record, std::string(static_cast<size_t>(l->recordLength), ' '));
    // call works on the current slot, so the slot has to be selected first; otherwise the previous
    // layout's slot would be opened again.
    bt.setCurrent(n);
    ASSERT_EQ(bt.call("open"), bt::status::kOk);
    std::unique_ptr<bt::File> file;
    // Opens the same file directly, past the slot, so the specification compared below is the one
    // stored in the file and not the one held in memory.
    ASSERT_EQ(bt::File::open(lombFileName(currentInstallation(), *l, "001"), true, &file),
              bt::status::kOk);
    EXPECT_EQ(file->fileSpec(), recordManagerFileSpec(*l));
    EXPECT_EQ(file->fileSpec().pageSize, 1024);
    // Key 1 must be modifiable: its first byte is the record's status in the transaction file, a
    // value that can change after the record is added.
    EXPECT_EQ(file->fileSpec().keys[0].flags & bt::kKeyModifiable, bt::kKeyModifiable);
  }
  // Ten zeros come back although four slots were opened: closeAll reports a status for the
  // unopened slots too.
  EXPECT_EQ(bt.closeAll(), std::vector<int>(10, 0));
  // The terms file is not a record-manager file and has no slot, so declaring one is an illegal
  // call.
  EXPECT_EQ(errorNumberOf(
                [&] { declarePayablesSlot(bt, currentInstallation(), apTermsLayout(), "001"); }),
            err::kIllegalFunctionCall);
}

// ---- Number texts ---------------------------------------------------------------------------

TEST(PayablesNumbers, RightJustifiedNumbersAreDigitsWithoutSign) {
  // The sign is dropped, so -4510 and 4510 give the same text and the caller has to record the
  // side elsewhere. Minus zero gives a plain 0, and a fraction is kept as it stands: 12.5 in width
  // 6 is "  12.5".
  static const struct {
    double n;
    int width;
    const char* text;
  } cases[] = {
      {100, 6, "   100"},       {999999, 6, "999999"},     {0, 10, "         0"},
      {4510, 10, "      4510"}, {-4510, 10, "      4510"}, {1, 1, "1"},
      {-0.0, 3, "  0"},           {123456789012345, 15, "123456789012345"},
      {1e15, 16, "1000000000000000"}, {12.5, 6, "  12.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(rightJustifiedNumber(c.n, c.width), c.text) << c.n;
  // A number too long for its width raises an overflow and is not cut, since cut digits would be
  // another valid number. Even 0 needs one character, so width 0 is refused.
  EXPECT_EQ(errorNumberOf([] { rightJustifiedNumber(1000000, 6); }), err::kOverflow);
  EXPECT_EQ(errorNumberOf([] { rightJustifiedNumber(10, 1); }), err::kOverflow);
  EXPECT_EQ(errorNumberOf([] { rightJustifiedNumber(123456789012345, 14); }), err::kOverflow);
  EXPECT_EQ(errorNumberOf([] { rightJustifiedNumber(0, 0); }), err::kOverflow);
  // Every whole number is the digits it prints as, blanks in front.
  for (double n = 1; n < 1e16; n = n * 7 + 3) {
    std::string digits = numTextDouble(n);
    // Number text carries a blank in the sign's place; it is removed to leave the bare digits. The
    // negative number passed next checks the dropped sign at the same time.
    digits.erase(0, digits.find_first_not_of(' '));
    EXPECT_EQ(rightJustifiedNumber(-n, 16), std::string(16 - digits.size(), ' ') + digits) << n;
  }
}

TEST(PayablesNumbers, TransactionInUseKeys) {
  // These are key 1 values: a status letter followed by the number right-justified in six, seven
  // bytes in all. The padding must match the stored bytes exactly or the lookup misses the record.
  EXPECT_EQ(transactionInUseKeys(12), (std::vector<std::string>{"U    12", "P    12"}));
  EXPECT_EQ(transactionInUseKeys(999999), (std::vector<std::string>{"U999999", "P999999"}));
}

// ---- Transaction and distribution records -------------------------------------------------

ApTransactionValues sampleValues() {
  // A valid invoice that the tests change one value at a time. Amounts are in dollars here and
  // become cents in the record: 150.00 is stored as 15000.
  ApTransactionValues v;
  v.transactionNo = 100;
  v.invoiceNo = 123;
  v.total = 150.00;
  v.invoiceDate = "122189";
  v.vendorCode = "ACME";
  v.storeNo = "001";
  v.termsCode = 'B';
  v.dueDate = "011990";
  v.discount = 3.00;
  v.discountDate = "122189";
  return v;
}

TEST(ApTransaction, BuildSetsEveryByteOfTheRecord) {
  const ApTransaction t = ApTransaction::build(sampleValues());
  // Bytes not put below stay blank: 17 to 26 and 40 to 52. The invoice number's text starts with a
  // blank, the sign's place, and is left-justified. Status "U" at 109 is followed by a zero byte
  // and constant text, so key 1 comes out the same for each record built with these constants,
  // whatever its number.
  Bytes expected(126);
  expected.put(0, "   100")
      .put(6, " 123      ")
      .put(16, "D")
      .put(27, "122189")
      .put(33, "ACME   ")
      .put(53, "01")
      .put(55, "B")
      .put(56, "011990")
      .put(62, "     15000")
      .put(72, "       300")
      .put(82, "U")
      .put(83, "         0")
      .put(93, "         0")
      .put(103, "     0")
      .put(109, "U")
      .put(110, std::string(1, '\0'))
      .put(111, "0")
      .put(112, "0     ")
      .put(118, "122189")
      .put(124, "N")
      .put(125, "\x01");
  // Compared as hex so that a difference in the bytes 0 and 1 at 110 and 125 can be read in the
  // failure message.
  EXPECT_EQ(testing::hexOf(bytesOf(t.rec)), testing::hexOf(expected.str()));
  EXPECT_EQ(t.transactionNo(), 100);
  EXPECT_EQ(t.debitCredit(), 'D');
  EXPECT_EQ(t.termsCode(), 'B');
  EXPECT_EQ(t.totalCents(), 15000);
  EXPECT_EQ(t.discountCents(), 300);
}

TEST(ApTransaction, AmountsSideDepartmentAndInvoiceNumber) {
  // The cents are cut, not rounded, but a product that is whole apart from binary error must
  // survive the cut: 1.15 x 100 comes out just under 115 and still has to give 115, while 39.98
  // gives 39. A total of zero counts as a debit. In the last row the sign's blank takes one of the
  // ten characters, so the tenth digit of the invoice number is dropped.
  static const struct {
    double total, discount;
    const char* storeNo;
    double invoiceNo;
    const char* side;
    const char* totalCents;
    const char* discountCents;
    const char* department;
    const char* invoiceText;
  } cases[] = {
      // A credit invoice: "C" and the magnitude of its cents.
      {-45.10, 0, "001", 123, "C", "      4510", "         0", "01", " 123      "},
      {0, 0, "012", 5, "D", "         0", "         0", "12", " 5        "},
      // 2 % of 19.99 is 0.3998: fractions of a cent are dropped.
      {19.99, 19.99 * 2 / 100, "001", 7, "D", "      1999", "        39", "01", " 7        "},
      {1.15, 0, "099", 0, "D", "       115", "         0", "99", " 0        "},
      {12345678.9, 0, "023", 1234567890, "D", "1234567890", "         0", "23", " 123456789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    ApTransactionValues v = sampleValues();
    v.total = c.total;
    v.discount = c.discount;
    v.storeNo = c.storeNo;
    v.invoiceNo = c.invoiceNo;
    const ApTransaction t = ApTransaction::build(v);
    EXPECT_EQ(slice(t.rec, 16, 1), c.side);
    EXPECT_EQ(slice(t.rec, 62, 10), c.totalCents);
    EXPECT_EQ(slice(t.rec, 72, 10), c.discountCents);
    EXPECT_EQ(slice(t.rec, 53, 2), c.department);
    EXPECT_EQ(slice(t.rec, 6, 10), c.invoiceText);
  }
}

// Each refusal comes from a single bad value, because the sample is taken afresh before the next
// one is set. Without that, the too-long transaction number would make the later cases pass for
// the wrong reason.
TEST(ApTransaction, NumbersThatDoNotFitAreRefused) {
  ApTransactionValues v = sampleValues();
  v.transactionNo = 1000000;
  EXPECT_EQ(errorNumberOf([&] { ApTransaction::build(v); }), err::kOverflow);
  // A store of 100 or more would share its last two digits with another store's department.
  for (const char* storeNo : {"100", "123", "-1"}) {
    v = sampleValues();
    v.storeNo = storeNo;
    EXPECT_EQ(errorNumberOf([&] { ApTransaction::build(v); }), err::kOverflow) << storeNo;
  }
  v = sampleValues();
  // 123456789.00 is 12345678900 cents, one digit more than the ten-character field holds.
  v.total = 123456789.00;  // 11 digits of cents
  EXPECT_EQ(errorNumberOf([&] { ApTransaction::build(v); }), err::kOverflow);
}

TEST(ApDistribution, BuildWritesTheLineAndLeavesTheLastSixBytesBlank) {
  // The line falls into "   100", "03", "L", "1010  ", "      1234" and six blanks. The line
  // number is padded with a zero, the transaction number with blanks, and the amount loses its
  // sign.
  const ApDistribution d = ApDistribution::build(100, 3, "1010", -12.34);
  EXPECT_EQ(bytesOf(d.rec), "   10003L1010        1234      ");
  EXPECT_EQ(d.account(), "1010  ");
  EXPECT_EQ(slice(ApDistribution::build(7, 12, "501000", 0.05).rec, 0, 25),
            "     712L501000         5");
  // Amounts of whole cents whose x 100 is not exactly whole in binary.
  EXPECT_EQ(slice(ApDistribution::build(7, 1, "501000", 4.65).rec, 15, 10), "       465");
  EXPECT_EQ(slice(ApDistribution::build(7, 1, "501000", -1234.57).rec, 15, 10), "    123457");
  // The line number has two digits and starts at 1, so 0 and 100 lie just outside the range.
  for (int line : {0, 100})
    EXPECT_EQ(errorNumberOf([&] { ApDistribution::build(1, line, "1", 1); }),
              err::kIllegalFunctionCall);
}

// ---- Transaction numbers in use -------------------------------------------------------------

class TransactionNumbersTest : public PayablesFilesTest {
 protected:
  void SetUp() override {
    // The base part goes first: it sets AcctPath and makes the directory that the slot's file name
    // and the open below rely on.
    PayablesFilesTest::SetUp();
    declarePayablesSlot(bt, currentInstallation(), apTransactionLayout(), "001");
    bt.setCurrent(payables_slot::kTransaction);
    ASSERT_EQ(bt.call("open"), bt::status::kOk);
  }
  // Copies the record into the slot's buffer and adds it from there. The slot is made current on
  // each call, so a test may use other slots in between. The status is returned for the test to
  // judge, as a duplicate is an expected answer.
  int add(const Record& rec) {
    bt.setCurrent(payables_slot::kTransaction);
    putSlotRecord(bt.currentSlot(), rec);
    return bt.call("add");
  }
  int addTransaction(long n) {
    ApTransactionValues v = sampleValues();
    v.transactionNo = n;
    return add(ApTransaction::build(v).rec);
  }
  /// A record as the package keeps it itself: status and number at the start of key 1.
  int addPackageRecord(char status, const std::string& number) {
    // Starts from a built record and then overwrites what the lookups use. `number` must be
    // exactly six characters: it fills offsets 110 to 115, the rest of key 1 after the status, and
    // a shorter one would leave bytes of the built record in the key.
    Record r = ApTransaction::build(sampleValues()).rec;
    // The transaction number key is unique, so each record gets its own text, "pkg1", "pkg2" and
    // so on. As these are not numbers, a lookup by transaction number cannot find the record, and
    // a hit has to come from key 1.
    r.setText(ap_transaction::kTransactionNo, "pkg" + std::to_string(++packageRecords));
    std::copy(number.begin(), number.end(), r.bytes().begin() + 110);
    r.bytes()[109] = static_cast<uint8_t>(status);
    return add(r);
  }
  // Declared before bt, which is constructed with it: members are built in this order and
  // destroyed in reverse, so the manager outlives its user.
  bt::RecordManager rm;
  Btrieve bt{rm};
  int packageRecords = 0;
};

TEST_F(TransactionNumbersTest, TheTransfersOwnRecordsAreAddedAndFoundByTheirNumber) {
  // Every record the transfer adds has the same key 1 bytes; a file made here takes them all.
  ASSERT_EQ(addTransaction(5), bt::status::kOk);
  ASSERT_EQ(addTransaction(6), bt::status::kOk);
  ASSERT_EQ(addTransaction(8), bt::status::kOk);
  // Key 1 would accept the record, being the same for all of them; the refusal comes from the
  // unique number key.
  EXPECT_EQ(addTransaction(6), bt::status::kDuplicateKey);  // a number is used once
  EXPECT_TRUE(transactionNoInUse(bt, 5));
  EXPECT_FALSE(transactionNoInUse(bt, 7));
  // The search starts at `from` and goes up past used numbers: from 5 it skips 5 and 6 and stops
  // at 7. A start below 1 or beyond six digits begins again at 1, so 1000000 gives 1. A start that
  // is itself free is returned as it is.
  static const struct {
    long from, free;
  } cases[] = {{5, 7}, {7, 7}, {8, 9}, {0, 1}, {-3, 1}, {1000000, 1}, {4, 4}};
  for (const auto& c : cases) EXPECT_EQ(nextFreeTransactionNo(bt, c.from), c.free) << c.from;
  // The lookups leave the transaction slot current, so a caller can add the record right after
  // them.
  EXPECT_EQ(bt.current(), payables_slot::kTransaction);
}

TEST_F(TransactionNumbersTest, NumbersThePackageHoldsAsOpenOrPostedAreInUse) {
  ASSERT_EQ(addPackageRecord('U', "    20"), bt::status::kOk);
  ASSERT_EQ(addPackageRecord('P', "    21"), bt::status::kOk);
  // Status X is neither of the two letters looked up, so 22 counts as free and the search from 20
  // passes 20 and 21 and ends there.
  ASSERT_EQ(addPackageRecord('X', "    22"), bt::status::kOk);
  EXPECT_TRUE(transactionNoInUse(bt, 20));
  EXPECT_TRUE(transactionNoInUse(bt, 21));
  EXPECT_FALSE(transactionNoInUse(bt, 22));
  EXPECT_EQ(nextFreeTransactionNo(bt, 20), 22);
}

TEST_F(TransactionNumbersTest, AFileWithoutTheNumberKeyAnswersByKeyOneAlone) {
  // The fixture has opened company 001's file in this slot; it is closed before the slot is
  // declared for another file.
  bt.closeAll();
  const std::string name = dir.file("acct/apd100.002");
  bt::FileSpec fileSpec = recordManagerFileSpec(apTransactionLayout());
  // Keeps key 1 and drops the transaction number key, giving a file that can be searched by status
  // and number alone.
  fileSpec.keys.resize(1);
  ASSERT_EQ(bt::File::create(name, fileSpec, false), bt::status::kOk);
  declarePayablesSlot(bt, currentInstallation(), apTransactionLayout(), "002");
  bt.setCurrent(payables_slot::kTransaction);
  ASSERT_EQ(bt.call("open"), bt::status::kOk);
  ASSERT_EQ(addTransaction(5), bt::status::kOk);
  ASSERT_EQ(addPackageRecord('U', "     6"), bt::status::kOk);
  // The record for 5 is in the file, but its key 1 holds constants and not its number, so without
  // the number key it cannot be found. Record 6 carries "U     6" in key 1 and is.
  EXPECT_FALSE(transactionNoInUse(bt, 5));
  EXPECT_TRUE(transactionNoInUse(bt, 6));
  EXPECT_EQ(nextFreeTransactionNo(bt, 6), 7);
}

// ---- Control, terms and terms copy ----------------------------------------------------------

TEST_F(PayablesFilesTest, AMissingControlFileReadsAsNoFlagsAndNumberZero) {
  const ApControl c = readApControl(currentInstallation(), "001");
  EXPECT_FALSE(c.ledgerDistribution());
  EXPECT_FALSE(c.departmentFilter());
  EXPECT_EQ(c.nextTransactionNo(), 0);
  // Reading a missing control file leaves a file behind, under the layout's lower-case base name.
  EXPECT_TRUE(std::filesystem::exists(dir.file("acct/apd005.001")));
}

TEST_F(PayablesFilesTest, ControlFlagsAndTheNextNumberRewrittenInPlace) {
  Bytes rec(384, '#');
  rec.put(160, "Y").put(161, "   123").put(185, "Y");
  // The second record of '*' and the '#' filler are there to be left alone: the whole-file
  // comparison below allows six changed bytes, 161 to 166.
  dir.put("acct/APD005.001", rec.str() + std::string(384, '*'));
  ApControl c = readApControl(currentInstallation(), "001");
  EXPECT_TRUE(c.ledgerDistribution());
  EXPECT_TRUE(c.departmentFilter());
  EXPECT_EQ(c.nextTransactionNo(), 123);
  c.setNextTransactionNo(4567);
  writeApControl(currentInstallation(), "001", c);
  rec.put(161, "  4567");
  EXPECT_EQ(readWholeFile(dir.file("acct/APD005.001")), rec.str() + std::string(384, '*'));
  // A flag is set by a capital "Y" and nothing else; a small y counts as not set.
  for (const char* flag : {"y", "N", " ", "1"}) {
    ApControl other(Bytes(384).put(160, flag).put(185, flag).record(apControlLayout()));
    EXPECT_FALSE(other.ledgerDistribution()) << flag;
    EXPECT_FALSE(other.departmentFilter()) << flag;
  }
}

// A 32-byte terms record with '#' in the bytes it does not set, 23 to 26 and 29 to 31. Percent and
// days must be two characters each to fill their fields; the description is padded to 20.
std::string termsBytes(char code, const std::string& description, const std::string& percent,
                       const std::string& days) {
  return Bytes(32, '#')
      .put(0, std::string(1, code))
      .put(1, Bytes(20).put(0, description).str())
      .put(21, percent)
      .put(27, days)
      .str();
}

TEST_F(PayablesFilesTest, TermsRecordsAreReadByCodeWithinTheFile) {
  // Three whole records and nine bytes of a fourth, so record 4 starts inside the file but is
  // incomplete and must read as not found.
  dir.put("acct/APD020.001", termsBytes('A', "NET 30", " 0", "30") +
                                 termsBytes('B', "2% 10 NET 30", " 2", "30") +
                                 termsBytes('C', "NET 10", "  ", "10") + "C partial");
  LayoutFile terms = openApTermsFile(currentInstallation(), "001");
  static const struct {
    char code;
    long record;
    bool found;
  } cases[] = {{'A', 1, true},  {'B', 2, true},    {'C', 3, true},  {'D', 4, false},
               {'@', 0, false}, {' ', -32, false}, {'a', 33, false}};
  for (const auto& c : cases) {
    // The record number is the code's distance from '@': 'A' is 65 - 64 = 1, a blank is 32 - 64 =
    // -32, and 'a' is 97 - 64 = 33. Numbers of 0 or less and those past the end give no record,
    // not an error.
    EXPECT_EQ(termsRecordOf(c.code), c.record) << c.code;
    EXPECT_EQ(readApTerms(terms, termsRecordOf(c.code)).has_value(), c.found) << c.code;
  }
  const ApTerms b = *readApTerms(terms, 2);
  EXPECT_EQ(b.termsCode(), 'B');
  EXPECT_EQ(b.description(), "2% 10 NET 30        ");
  EXPECT_EQ(b.discountPercent(), 2);
  EXPECT_EQ(b.dueDays(), 30);
  // A blank percent reads as 0, so terms without a discount need no digit there.
  EXPECT_EQ(readApTerms(terms, 3)->discountPercent(), 0);
}

TEST_F(PayablesFilesTest, TheTermsCopyTakesTheFirst32BytesOfEachRecord) {
  // An older, longer copy: its bytes 32..39 and its records beyond 3 stay as they were.
  std::string old;
  // A copy record is 40 bytes: 32 of one digit, then "tail", the record number and "xyz", which
  // make up the 8 bytes that must survive.
  for (int r = 1; r <= 5; ++r)
    old += std::string(32, char('0' + r)) + "tail" + std::to_string(r) + "xyz";
  dir.put("KVDTerm.001", old);
  const std::string terms[] = {termsBytes('A', "NET 30", " 0", "30"),
                               termsBytes('B', "2% 10", " 2", "30"),
                               termsBytes('C', "NET 10", " 0", "10")};
  LayoutFile copy = openTermsCopy(currentInstallation());
  for (long r = 1; r <= 3; ++r)
    writeTermsCopy(copy, r, ApTerms(Bytes(32).put(0, terms[r - 1]).record(apTermsLayout())));
  // Closed before the file is read back, so that the comparison sees all that was written.
  copy.close();
  std::string expected;
  for (int r = 1; r <= 3; ++r) expected += terms[r - 1] + "tail" + std::to_string(r) + "xyz";
  // 120 is 3 x 40, the start of the fourth record: the rest of the old file is expected unchanged.
  expected += old.substr(120);
  EXPECT_EQ(readWholeFile(dir.file("KVDTerm.001")), expected);

  // A new copy: the bytes after the terms are blanks.
  std::filesystem::remove(dir.file("KVDTerm.001"));
  LayoutFile fresh = openTermsCopy(currentInstallation());
  writeTermsCopy(fresh, 1, ApTerms(Bytes(32).put(0, terms[0]).record(apTermsLayout())));
  fresh.close();
  EXPECT_EQ(readWholeFile(dir.file("KVDTerm.001")), terms[0] + std::string(8, ' '));
}

// ---- Transfer account list ------------------------------------------------------------------

std::string listOf(const std::vector<std::string>& lines) {
  // Ends each line with CR LF, so a six-character account takes 8 bytes and the full list of 32
  // takes 256.
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST_F(PayablesFilesTest, AMissingOrShortAccountListIsRewrittenWithNoAccounts) {
  const std::string blankList = listOf(std::vector<std::string>(32, "000000"));
  ASSERT_EQ(blankList.size(), 256u);
  // Missing, empty, and one byte short of 250 (31 lines of 8 bytes and a line of 1).
  const std::string shortList = listOf(std::vector<std::string>(31, "101000")) + std::string("1");
  ASSERT_EQ(shortList.size(), 249u);
  // An empty optional stands for no file at all, as distinct from a file of no bytes.
  for (const std::optional<std::string>& before :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>(shortList)}) {
    // The read in the previous round wrote a full list, so it is removed first; otherwise the
    // missing-file case could not be set up.
    std::filesystem::remove(dir.file("KVDapacc.001"));
    if (before) dir.put("KVDapacc.001", *before);
    // The read both returns the zero accounts and replaces the file. The 31 valid accounts of the
    // short list are not kept: below 250 bytes the list counts as absent.
    EXPECT_EQ(readTransferAccountList(currentInstallation()),
              std::vector<std::string>(32, "000000"));
    EXPECT_EQ(readWholeFile(dir.file("KVDapacc.001")), blankList);
  }
}

TEST_F(PayablesFilesTest, AccountListLinesAreSixCharacterAccounts) {
  std::vector<std::string> lines(32, "000000");
  lines[0] = "101000";
  lines[26] = "2200";         // a short line is the account text padded
  lines[31] = "50100099999";  // a long one is cut to the account's six characters
  // A line after the 32nd is ignored, so the result stays at 32 entries.
  dir.put("KVDapacc.001", listOf(lines) + "extra line\r\n");
  std::vector<std::string> accounts = readTransferAccountList(currentInstallation());
  ASSERT_EQ(accounts.size(), 32u);
  EXPECT_EQ(accounts[0], "101000");
  EXPECT_EQ(accounts[1], "000000");
  EXPECT_EQ(accounts[26], "2200  ");
  EXPECT_EQ(accounts[31], "501000");

  // 250 bytes or more in fewer than 32 lines: the missing buckets have no account.
  dir.put("KVDapacc.001", listOf(std::vector<std::string>(20, std::string(12, '1'))) + "\r\n");
  accounts = readTransferAccountList(currentInstallation());
  EXPECT_EQ(accounts[19], "111111");
  EXPECT_EQ(accounts[20], "      ");
  EXPECT_EQ(accounts[21], "000000");
}

TEST_F(PayablesFilesTest, TheAccountListIsRewrittenWholeInBucketOrder) {
  std::vector<std::string> accounts(32, "000000");
  accounts[0] = "1010";  // an entry of 1010 is the text 1010 and two blanks
  accounts[27] = "610000";
  writeTransferAccountList(currentInstallation(), accounts);
  std::vector<std::string> lines(32, "000000");
  lines[0] = "1010  ";
  lines[27] = "610000";
  EXPECT_EQ(readWholeFile(dir.file("KVDapacc.001")), listOf(lines));
  EXPECT_EQ(readTransferAccountList(currentInstallation())[0], "1010  ");
  // A list that is not 32 entries long is refused before the file is touched; the last check finds
  // the earlier contents still in place.
  EXPECT_EQ(errorNumberOf([] {
              writeTransferAccountList(currentInstallation(), std::vector<std::string>(31, "1"));
            }),
            err::kIllegalFunctionCall);
  EXPECT_EQ(readWholeFile(dir.file("KVDapacc.001")), listOf(lines));
}

}  // namespace
}  // namespace kv
