/*
 * Checks the invoice record byte by byte and the rules for its amounts. Record tests build 200
 * bytes, wrap them in an Invoice and compare what the accessors read or what a change leaves
 * behind. The file test puts such records on disk and edits one through LayoutFile. The amount
 * tests need no record: they take cents through text and singles and back.
 */
#include "formats/invoice.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/text_file.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::mbf;

TEST(InvoiceLayout, FieldTable) {
  std::vector<testing::FieldCase> cases = {
      {"status", 0, 1, Enc::TextLeft},      {"invoiceDate", 1, 6, Enc::TextLeft},
      {"invoiceNo", 7, 10, Enc::TextLeft},  {"vendorNo", 17, 3, Enc::TextLeft},
      {"total", 20, 4, Enc::MbfSingle},     {"bucket1", 24, 4, Enc::MbfSingle},
      {"bucket26", 124, 4, Enc::MbfSingle}, {"bucket27", 128, 4, Enc::MbfSingle},
      {"bucket32", 148, 4, Enc::MbfSingle}, {"termsText", 152, 40, Enc::TextLeft},
      {"dueDate", 192, 6, Enc::TextLeft},   {"unused198", 198, 2, Enc::Raw},
  };
  testing::expectFields(invoiceLayout(), cases);
  // Five fields before the buckets, 32 buckets and three fields after them make 40.
  EXPECT_EQ(invoiceLayout().fields.size(), 40u);
  EXPECT_EQ(invoiceLayout().fieldIndex("bucket27"), invoice_field::kBucket1 + 26);
  EXPECT_EQ(invoiceLayout().fieldIndex("termsText"), invoice_field::kTermsText);
  EXPECT_EQ(invoiceLayout().fieldIndex("unused198"), invoice_field::kUnused198);
}

// Builds a record whose bytes outside the given values are '#', so a read at a wrong offset shows.
// Bucket k holds k + 0.25, a different and exactly stored value for each: bucket 27 at 20 + 4 x 27
// = 128 holds 27.25. The terms are blank-padded to 40, but a short `due` leaves '#' in its field.
Bytes invoiceBytes(const std::string& status, const std::string& terms, const std::string& due) {
  Bytes b(200, '#');
  b.put(0, status).put(1, "122189").put(7, "00123     ").put(17, "007").put(20, mbf(-45.1f));
  for (int k = 1; k <= 32; ++k) b.put(20 + 4 * k, mbf(static_cast<float>(k) + 0.25f));
  b.put(152, Bytes(40).put(0, terms).str()).put(192, due);
  return b;
}

TEST(Invoice, AccessorsReadTheirBytes) {
  const Invoice inv(invoiceBytes("U", "Term B 2% 10 NET 30", "011990").record(invoiceLayout()));
  EXPECT_EQ(inv.status(), 'U');
  EXPECT_EQ(inv.invoiceDate(), "122189");
  EXPECT_EQ(inv.invoiceNo(), "00123     ");
  EXPECT_EQ(inv.vendorNo(), "007");
  EXPECT_EQ(inv.total(), -45.1f);
  EXPECT_EQ(inv.bucket(1), 1.25f);
  EXPECT_EQ(inv.bucket(kTaxBucket), 27.25f);  // the tax amount at 128
  EXPECT_EQ(inv.bucket(32), 32.25f);          // miscellaneous 5 at 148
  const std::array<float, kInvoiceBuckets> all = inv.buckets();
  for (int b = 1; b <= kInvoiceBuckets; ++b) EXPECT_EQ(all[b - 1], inv.bucket(b)) << b;
  EXPECT_EQ(inv.termsText(), "Term B 2% 10 NET 30" + std::string(21, ' '));
  EXPECT_EQ(inv.termsTextView(), inv.termsText());
  EXPECT_EQ(inv.dueDate(), "011990");
  // The nearest numbers outside 1..32; without the range check they would index the total and the
  // terms text.
  for (int b : {0, 33})
    EXPECT_EQ(errorNumberOf([&] { inv.bucket(b); }), err::kIllegalFunctionCall) << b;
}

TEST(Invoice, OnlyStatusUIsStillToBeTransferred) {
  static const struct {
    const char* status;
    bool open;
  } cases[] = {{"U", true}, {"D", false}, {" ", false}, {"u", false}, {"X", false}};
  for (const auto& c : cases) {
    Invoice inv(invoiceBytes(c.status, "", "").record(invoiceLayout()));
    EXPECT_EQ(inv.open(), c.open) << c.status;
    inv.markTransferred();
    EXPECT_FALSE(inv.open());
    EXPECT_EQ(bytesOf(inv.rec), invoiceBytes("D", "", "").str());  // only the status changes
  }
}

// nullopt means the text does not begin with "Term"; a blank code means it does but has a blank in
// sixth place, as "Term" gets from its padding.
TEST(Invoice, TermsCodeIsTheSixthCharacterOfATermText) {
  static const struct {
    const char* text;
    std::optional<char> code;
  } cases[] = {
      {"Term B 2% 10 NET 30", 'B'},
      {"Term C", 'C'},
      {"Terms 30", ' '},
      {"Term", ' '},
      {"TERM B", std::nullopt},
      {"term B", std::nullopt},
      {" Term B", std::nullopt},
      {"", std::nullopt},
      {"Ter B", std::nullopt},
  };
  for (const auto& c : cases) {
    const Invoice inv(invoiceBytes("U", c.text, "").record(invoiceLayout()));
    EXPECT_EQ(inv.termsCode(), c.code) << "'" << c.text << "'";
  }
}

// The fallback depends on the numeric value, not on a date check: "AB1290" reads as 0 because it
// starts with a letter, while "  1290" reads as 1290 and is kept with its blanks.
TEST(Invoice, ADueDateReadingAsZeroMeansTheInvoiceDate) {
  static const struct {
    const char* due;
    const char* effective;
  } cases[] = {{"011990", "011990"},
               {"000000", "122189"},
               {"      ", "122189"},
               {"AB1290", "122189"},
               {"  1290", "  1290"}};
  for (const auto& c : cases) {
    const Invoice inv(invoiceBytes("U", "", c.due).record(invoiceLayout()));
    EXPECT_EQ(inv.effectiveDueDate(), c.effective) << "'" << c.due << "'";
  }
}

TEST(Invoice, BucketLetters) {
  EXPECT_EQ(bucketLetter(1), 'A');
  EXPECT_EQ(bucketLetter(26), 'Z');
  for (int b : {0, kTaxBucket})
    EXPECT_EQ(errorNumberOf([&] { bucketLetter(b); }), err::kIllegalFunctionCall) << b;
}

TEST(InvoiceFile, CreatedWhenMissingAndCountedInWholeRecords) {
  DataDir dir;
  {
    LayoutFile file = openInvoiceFile(currentInstallation());
    EXPECT_EQ(invoiceCount(file), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.file("KVDINVO.001")));
  // 450 bytes are two records of 200 and a partial one of 50, which the count leaves out. The
  // first LayoutFile is out of scope before its file is replaced.
  dir.put("KVDINVO.001",
          invoiceBytes("U", "", "").str() + invoiceBytes("D", "", "").str() + std::string(50, 'x'));
  LayoutFile file = openInvoiceFile(currentInstallation());
  EXPECT_EQ(invoiceCount(file), 2);
  Invoice first(file.read(1));
  first.markTransferred();
  file.write(1, first.rec);
  file.close();
  // Record 2 and the 50 trailing bytes must come through the write of record 1 unchanged.
  EXPECT_EQ(
      readWholeFile(dir.file("KVDINVO.001")),
      invoiceBytes("D", "", "").str() + invoiceBytes("D", "", "").str() + std::string(50, 'x'));
}


// An empty optional marks refused input: "1O.00" holds a letter O, and "1234567890" has ten whole
// digits where nine are the limit.
TEST(InvoiceAmounts, TypedAmountsInWholeCents) {
  const struct {
    const char* typed;
    std::optional<long> cents;
  } cases[] = {
      {"125", 12500},   {"12.5", 1250},   {"-45.10", -4510}, {".99", 99},   {"0", 0},
      {"7.", 700},      {"-0.01", -1},    {"12.345", {}},    {"1O.00", {}}, {"", {}},
      {"-", {}},        {".", {}},        {"1.2.3", {}},     {"--5", {}},   {"5-", {}},
      {"1234567890", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCents(c.typed), c.cents) << c.typed;
  for (long cents : {0L, 5L, -4510L, 13107199L})
    EXPECT_EQ(parseCents(centsText(cents)), cents) << centsText(cents);
  EXPECT_EQ(centsText(-5), "-0.05");
  // What a damaged record's amount reads as: bounded, never an overflow.
  EXPECT_EQ(centsOfStored(-1.7e38f), -900000000000000000L / 100);
  EXPECT_EQ(centsText(centsOfStored(std::numeric_limits<float>::infinity())), "0.00");
}

TEST(InvoiceAmounts, WhatASingleHoldsToTheCent) {
  // Up to 131,071.99 every cent reads back; beyond, a single's step is wider than a cent.
  for (long cents : {1L, 1999L, -4510L, 6553599L, 13107199L, -13107199L})
    EXPECT_TRUE(singleHoldsCents(cents)) << cents;
  long refused = 0;
  // From 131,072.00 to 131,072.99 singles are 1/64 dollar apart, so 64 of them stand for 100 cent
  // amounts and at least 36 cannot read back.
  for (long cents = 13107200; cents < 13107300; ++cents) refused += !singleHoldsCents(cents);
  EXPECT_GT(refused, 0);
  // 999,999.99 is stored as 1,000,000.00, the nearest single where the steps are 1/16 dollar.
  EXPECT_FALSE(singleHoldsCents(99999999));
}

TEST(Invoice, NewRecordHoldsWhatTheSettersWrite) {
  Invoice inv = newInvoice();
  inv.setStatus(kOpenInvoice);
  inv.setInvoiceDate("121526");
  inv.setInvoiceNo("458812");
  inv.setVendorNo("MDC");
  inv.setTotalCents(-4510);
  inv.setBucketCents(kTaxBucket, -4510);
  inv.setTermsText("Term C 2% 10 NET 30");
  inv.setDueDate("");
  Bytes want(200, ' ');
  want.put(0, "U121526458812    MDC").put(20, mbf(-45.1f));
  for (int k = 1; k <= 32; ++k) want.put(20 + 4 * k, mbf(0));
  want.put(128, mbf(-45.1f)).put(152, "Term C 2% 10 NET 30");
  EXPECT_EQ(bytesOf(inv.rec), want.str());
  // The empty due date was stored as blanks, which read as 0, so the invoice date stands in.
  EXPECT_EQ(inv.effectiveDueDate(), "121526");
}

}  // namespace
}  // namespace kv
