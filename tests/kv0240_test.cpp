// Vendor invoice entry end to end: the invoice screen and its distribution grid, the record
// bytes it writes (an invoice and a credit memo), the refusals, the invoice list with its change
// and delete, receiving into stock and taking it back, the register, and the round trip through
// the payables transfer's review and posting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/btrieve.h"
#include "common/cp437.h"
#include "common/numbers.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/payables.h"
#include "formats/receiving.h"
#include "tests/scenario.h"

namespace kvtest {
namespace {

[[maybe_unused]] std::string mbf(float x) {
  uint8_t b[4];
  kv::encodeMbfSingle(x, b);
  return std::string(reinterpret_cast<const char*>(b), 4);
}
std::string text(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string bytesOf(const kv::Record& r) {
  return std::string(r.bytes().begin(), r.bytes().end());
}

// ---- Fixture ---------------------------------------------------------------------------------

std::string vendorRecord(const std::string& code, const std::string& name, const std::string& ap) {
  kv::VendorRecord v;
  v.rec.setText(kv::vendor_field::VendorName, name);
  v.rec.setText(kv::vendor_field::VendorCode, code);
  v.rec.setText(kv::vendor_field::PayablesVendorNo, ap);
  return bytesOf(v.rec);
}

// Item 1 chicken from MDC (slot 1, a case of 40 LB at 52.00, 3 on order, category B); item 2
// napkins from PYA and MDC (slot 2: a case of 12 PK at 18.50, category J); item 3 buns from PYA
// only.
std::string itemFile() {
  auto item = [](const std::string& name, std::vector<std::tuple<std::string, float, float, std::string>> slots,
                 const std::string& category, float onOrder) {
    kv::InventoryItem i = kv::newBlankItem();
    i.rec.setText(kv::item_field::Description, name);
    for (size_t s = 0; s < slots.size(); ++s) {
      const int k = static_cast<int>(s);
      i.rec.setText(kv::item_field::VendorCode1 + k, std::get<0>(slots[s]));
      i.rec.setNum(kv::item_field::PurchasePrice1 + k, std::get<1>(slots[s]));
      i.rec.setNum(kv::item_field::PackageSize1 + k, std::get<2>(slots[s]));
      i.rec.setText(kv::item_field::PurchaseUnit1 + k, std::get<3>(slots[s]));
    }
    i.rec.setText(kv::item_field::CountingUnit, "LB");
    i.rec.setText(kv::item_field::Category, category);
    i.setOnOrder(onOrder);
    i.setCountValue(2, kv::CountRole::Received, 10);
    return bytesOf(i.rec);
  };
  return item("CHICKEN BREAST", {{"MDC", 52.0f, 40, "CS"}}, "B", 3) +
         item("NAPKINS", {{"PYA", 18.0f, 12, "CS"}, {"MDC", 18.5f, 12, "CS"}}, "J", 0) +
         item("BUNS", {{"PYA", 9.0f, 8, "BX"}}, "C", 1);
}

void writeLombFile(Scenario& s, const kv::Layout& layout, const std::vector<kv::Record>& records) {
  const std::string path = s.acct(std::string(layout.baseName) + "001").string();
  ASSERT_EQ(kv::bt::File::create(path, kv::recordManagerFileSpec(layout), true), 0);
  std::unique_ptr<kv::bt::File> f;
  ASSERT_EQ(kv::bt::File::open(path, false, &f), 0);
  for (const kv::Record& r : records) ASSERT_EQ(f->insert(bytesOf(r), 0), 0);
}

kv::Record apVendor(const std::string& code, char terms) {
  kv::Record r(kv::apVendorLayout());
  r.setText(kv::ap_vendor::kVendorCode, code);
  r.setText(kv::ap_vendor::kVendorName, code + " FOODS");
  r.setText(kv::ap_vendor::kDefaultTerms, std::string(1, terms));
  return r;
}

std::string termsRecord(char code, const std::string& description, const std::string& percent,
                        const std::string& dueDays) {
  kv::Record r(kv::apTermsLayout());
  r.setText(kv::ap_terms::kTermsCode, std::string(1, code));
  r.setText(kv::ap_terms::kDescription, description);
  r.setText(kv::ap_terms::kDiscountPercent, percent);
  r.setText(kv::ap_terms::kDueDays, dueDays);
  return bytesOf(r);
}

struct Install : Scenario {
  Install() {
    writeFile(data("KVDVEND"), vendorRecord("MDC", "MEADOWCREST POULTRY", "MEA1000") +
                                   vendorRecord("PYA", "PELHAM YARDS FOODS", "PEL1000") +
                                   vendorRecord("BKY", "SUNRISE BAKERY", ""));
    std::string categories;
    for (const char* name : {"POULTRY", "MEAT", "BREAD", "", "", "", "", "", "", "PAPER"})
      categories += text(name, 30);
    writeFile(data("KVD410"), categories + std::string(16 * 30, ' '));
    writeFile(data("KVDINVT.001"), itemFile());
    writeLombFile(*this, kv::apVendorLayout(), {apVendor("MEA1000", 'C'), apVendor("PEL1000", 'A')});
    writeFile(acct("APD020.001"), termsRecord('A', "NET 30", " 0", "30") +
                                      termsRecord('B', "NET 10", " 0", "10") +
                                      termsRecord('C', "2% 10 NET 30", " 2", "30"));
  }
  std::string file(const std::string& name) const { return readFile(data(name)); }
  std::string invoice(int n) const { return file("KVDINVO.001").substr((n - 1) * 200, 200); }
  kv::InventoryItem item(int n) const {
    const std::string f = file("KVDINVT.001");
    return kv::InventoryItem(kv::Record(kv::inventoryItemLayout(),
                                        std::vector<uint8_t>(f.begin() + (n - 1) * 380,
                                                             f.begin() + n * 380)));
  }
  int enter(const std::string& keys) { return run("KV0240", keys); }
};

// Menu line 2 (Enter an invoice) is where the bar starts; Down once is the list, twice the
// register.
const std::string kEnterInvoice = "<Enter>";
const std::string kList = "<Down><Enter>";
const std::string kRegister = "<Down><Down><Enter>";
// Leaving: F1 on an empty invoice screen, then F1 in the menu.
const std::string kLeave = "<F1><F1>";

// MDC's invoice 458812 of 12/15/26 under the vendor's terms C (30 days), 150.00 as 100.00 of
// poultry and 50.00 of meat; the grid left with F1 and the invoice saved.
const std::string kInvoiceKeys = "MDC458812<Enter>121526<Enter>150.00<Enter>100<Enter>50<Enter><F1>S";
// PYA's credit memo CM-2231 (warned about: not a number) of 12/17/26 without terms, due
// 12/31/26, -45.10 of paper (bucket J, ten cells down the grid).
const std::string kCreditKeys =
    "PYACM-2231<Enter><Esc>121726" "0" "123126" "-45.10<Enter>" + std::string() +
    "<Down><Down><Down><Down><Down><Down><Down><Down><Down>-45.10<Enter><F1>S";

/// Whether any screen of the run showed `text`.
bool shown(const Scenario& s, const std::string& text) {
  return s.screens().find(text) != std::string::npos;
}

std::string bucketsWith(std::vector<std::pair<int, float>> amounts) {
  std::string b;
  for (int k = 1; k <= 32; ++k) {
    float x = 0;
    for (const auto& [bucket, amount] : amounts)
      if (bucket == k) x = amount;
    b += mbf(x);
  }
  return b;
}

// ---- The invoice screen --------------------------------------------------------------------

TEST(KV0240Screen, InvoiceScreenAndAGridThatDoesNotAddUp) {
  Install s;
  // The header, then 100.00 of the 150.00 distributed: the grid waits on bucket B.
  EXPECT_EQ(s.enter(kEnterInvoice + "MDC458812<Enter>121526<Enter>150.00<Enter>100<Enter>"), 3);
  expectScreen(s.finalScreen(), "golden/kv0240_invoice");
  // Saving it shows the difference and goes back to the grid; F1 there and at the command
  // line asks before leaving, and nothing is written.
  EXPECT_EQ(s.enter(kEnterInvoice + "MDC458812<Enter>121526<Enter>150.00<Enter>100<Enter><F1>S"), 3);
  expectScreen(s.finalScreen(), "golden/kv0240_difference");
  EXPECT_EQ(s.enter(kEnterInvoice + "MDC458812<Enter>121526<Enter>150.00<Enter>100<Enter><F1>S" +
                    "<Esc><F1><F1>Y" + kLeave),
            0);
  EXPECT_TRUE(shown(s, "Leave without saving (Y/N) ?"));
  EXPECT_EQ(s.file("KVDINVO.001"), "");
}

TEST(KV0240Record, InvoiceAndCreditMemoBytesAsTheTransferReadsThem) {
  Install s;
  ASSERT_EQ(s.enter(kEnterInvoice + kInvoiceKeys + kCreditKeys + kLeave), 0);
  EXPECT_TRUE(shown(s, "NOT A NUMBER: THE TRANSFER GIVES IT A NUMBER OF ITS OWN"));
  // The due date 30 days on from the terms; the two bytes not used stay blank.
  const std::string invoice = "U121526" + text("458812", 10) + "MDC" +
                              std::string("\x00\x00\x16\x88", 4) +  // 150.00
                              std::string("\x00\x00\x48\x87", 4) +  // 100.00 of category A
                              std::string("\x00\x00\x48\x86", 4) +  // 50.00 of category B
                              bucketsWith({}).substr(8) + text("Term C 2% 10 NET 30", 40) +
                              "011427" + "  ";
  EXPECT_EQ(s.invoice(1), invoice);
  const std::string credit = "U121726" + text("CM-2231", 10) + "PYA" + mbf(-45.10f) +
                             bucketsWith({{10, -45.10f}}) + text("", 40) + "123126" + "  ";
  EXPECT_EQ(s.invoice(2), credit);
  EXPECT_EQ(s.file("KVDINVO.001").size(), 400u);
  EXPECT_EQ(s.file("KVDRECV.001"), "");  // nothing received
}

TEST(KV0240Refusals, WhatTheScreenRefuses) {
  const struct {
    const char* what;
    std::string keys;
    const char* message;
  } cases[] = {
      {"unknown vendor", "ZZZ<Esc><F1>", "VENDOR NOT ON FILE"},
      {"same number as the vendor's first invoice", "MDC00458812<Enter><Esc><F1>Y",
       "ALREADY ENTERED FOR THIS VENDOR ON 12/15/26"},
      {"more than a single holds to the cent", "MDC1<Enter>121526<Enter>131072.01<Enter><Esc><F1>Y",
       "TOO LARGE TO BE KEPT TO THE CENT"},
      {"letters in an amount", "MDC1<Enter>121526<Enter>12A<Enter><Esc><F1>Y", "Invalid selection"},
      {"a negative amount on an invoice", "MDC1<Enter>121526<Enter>10<Enter>-10<Enter><Esc><F1><F1>Y",
       "A NEGATIVE AMOUNT GOES ON A CREDIT MEMO"},
      {"a distribution that does not add up", "MDC1<Enter>121526<Enter>10<Enter>9.99<Enter><F1>S<Esc><F1><F1>Y",
       "THE DISTRIBUTION DOES NOT ADD UP TO THE TOTAL"},
      // A warning only: the invoice goes on.
      {"a vendor without a payables number", "BKY<Esc>7<Enter>121526<Enter><Enter><Enter><Enter>5<Enter>5<Enter><F1>S",
       "NO PAYABLES NUMBER: THE TRANSFER SKIPS THIS VENDOR"},
  };
  for (const auto& c : cases) {
    Install s;
    ASSERT_EQ(s.enter(kEnterInvoice + kInvoiceKeys + kLeave), 0);
    const std::string before = s.file("KVDINVO.001");
    EXPECT_EQ(s.enter(kEnterInvoice + c.keys + kLeave), 0) << c.what;
    EXPECT_TRUE(shown(s, c.message)) << c.what;
    if (std::string(c.what).starts_with("a vendor without"))
      EXPECT_EQ(s.invoice(2).substr(0, 20), "U121526" + text("7", 10) + "BKY") << c.what;
    else
      EXPECT_EQ(s.file("KVDINVO.001"), before) << c.what;
  }
}

// ---- The round trip through the payables transfer ------------------------------------------

std::string rjust(const std::string& s, size_t n) {
  return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
}

// The package's control record: no ledger distribution (the category names are used), next
// transaction number 1000.
std::string controlRecord() {
  return std::string(160, 'c') + "N" + rjust("1000", 6) + std::string(18, 'k') + "N" +
         std::string(198, 'k');
}

std::vector<std::string> transactions(const Scenario& s) {
  std::unique_ptr<kv::bt::File> f;
  std::vector<std::string> out;
  if (kv::bt::File::open(s.acct("apd100.001").string(), true, &f) != 0) return out;
  std::string rec, key;
  for (int st = f->get(kv::bt::op::kGetFirst, 0, "", &rec, &key); st == 0;
       st = f->get(kv::bt::op::kGetNext, 0, "", &rec, &key))
    out.push_back(rec);
  return out;
}

TEST(KV0240RoundTrip, WhatTheScreenWritesTheTransferReviewsAndPostsAsIs) {
  Install s;
  writeFile(s.acct("apd005.001"), controlRecord());
  ASSERT_EQ(s.enter(kEnterInvoice + kInvoiceKeys + kCreditKeys + kLeave), 0);
  const std::string entered = s.file("KVDINVO.001");

  // The review prints both; the credit memo as a credit, its paper line beside its header.
  ASSERT_EQ(s.run("KV0262", "<Down><Enter><F1>"), 0);
  const std::string review = s.printer();
  auto dist = [](const std::string& account, const std::string& description, const std::string& amount) {
    return " " + text(account, 7) + text(description, 22) + " " + rjust(amount, 11);
  };
  EXPECT_NE(review.find("  1000 INV:  458812    C/D: DEBIT    " + dist("CAT A", "POULTRY", "100.00") + "\r\n"),
            std::string::npos) << review;
  EXPECT_NE(review.find("       PO#:           DATE: 12/15/26 " + dist("CAT B", "MEAT", "50.00") + "\r\n"),
            std::string::npos);
  EXPECT_NE(review.find("       DUE: 01/14/27                 \r\n"), std::string::npos);
  // The credit memo's number is not a number: it goes under the transaction number.
  EXPECT_NE(review.find("  1000 INV:  1000      C/D: CREDIT   " + dist("CAT J", "PAPER", "-45.10") + "\r\n"),
            std::string::npos);
  EXPECT_NE(review.find("       DEP: 01      Terms: A         \r\n"), std::string::npos);
  // Without terms of its own the transfer takes the vendor's (A, 30 days) and their due date.
  EXPECT_NE(review.find("       DUE: 01/16/27                 \r\n"), std::string::npos);
  EXPECT_EQ(s.file("KVDINVO.001"), entered);  // a review writes nothing

  // The posting: the invoice a debit of 15000 cents, the credit memo a credit of 4510; both
  // marked transferred, nothing else of their records changed.
  ASSERT_EQ(s.run("KV0262", "<Down><Down><Enter><F1>"), 0);
  const std::vector<std::string> posted = transactions(s);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].substr(0, 17), "  1000 458812   D");
  EXPECT_EQ(posted[0].substr(55, 17), "C011427     15000");  // terms C, due 30 days on
  EXPECT_EQ(posted[1].substr(0, 17), "  1001 1000     C");
  EXPECT_EQ(posted[1].substr(55, 17), "A011627      4510");
  std::string marked = entered;
  marked[0] = marked[200] = 'D';
  EXPECT_EQ(s.file("KVDINVO.001"), marked);
}

// ---- The invoice list -----------------------------------------------------------------------

TEST(KV0240List, NewestFirstChangedOrDeletedWhileOpenTransferredOnlyShown) {
  Install s;
  ASSERT_EQ(s.enter(kEnterInvoice + kInvoiceKeys + kCreditKeys + kLeave), 0);
  std::string file = s.file("KVDINVO.001");
  file[200] = 'D';  // the credit memo has been transferred
  writeFile(s.data("KVDINVO.001"), file);
  EXPECT_EQ(s.enter(kList), 3);
  expectScreen(s.finalScreen(), "golden/kv0240_list");

  // The invoice, found by the list's search (by number), is changed: 90.00 of poultry and
  // 60.00 of meat; the list comes back where it was left, and the transferred credit memo
  // above it is only shown.
  ASSERT_EQ(s.enter(kList + "?45881<Enter><Enter>C" + "D90<Enter>60<Enter><F1>S" +
                    "<Up><Enter><Enter>" + "<F1>" + kLeave),
            0);
  EXPECT_TRUE(shown(s, "Transferred to the payables package: shown only.  Press any key"));
  std::string changed = file;
  changed.replace(24, 8, mbf(90) + mbf(60));
  EXPECT_EQ(s.file("KVDINVO.001"), changed);

  // Deleted (found by its date): marked so that the transfer passes over it; the transferred
  // one cannot be.
  ASSERT_EQ(s.enter(kList + "?12/15<Enter><Enter>DY" + "<F1>" + kLeave), 0);
  changed[0] = 'X';
  EXPECT_EQ(s.file("KVDINVO.001"), changed);
  ASSERT_EQ(s.enter(kList + "<Enter>D<F1>" + kLeave), 0);
  EXPECT_EQ(s.file("KVDINVO.001"), changed);
  EXPECT_TRUE(shown(s, "X deleted"));
}

// ---- Receiving into stock ---------------------------------------------------------------------

float received(const kv::InventoryItem& i) { return i.countValue(2, kv::CountRole::Received); }

TEST(KV0240Receiving, AddsToStockAndAChangeOrDeleteTakesBackExactlyWhatItAdded) {
  Install s;
  const std::string items = s.file("KVDINVT.001");
  // Two cases of chicken at a new price of 52.50 and one case of napkins (MDC is the napkins'
  // second vendor) at its price: 105.00 of meat, 18.50 of paper.
  ASSERT_EQ(s.enter(kEnterInvoice + "MDC458812<Enter>121526<Enter>123.50<Enter><F1>R" +
                    "1<Enter>2<Enter>52.50<Enter>2<Enter>1<Enter><Enter><Enter>S" + kLeave),
            0);
  EXPECT_TRUE(shown(s, "  1   1 CHICKEN BREAST     CS      2.00      52.50     105.00  was   52.00"));
  {
    const kv::InventoryItem chicken = s.item(1), napkins = s.item(2);
    EXPECT_EQ(received(chicken), 90);  // 10 + 2 cases of 40 LB
    EXPECT_EQ(chicken.onOrder(), 1);
    EXPECT_EQ(chicken.purchasePrice(1), 52.5f);
    EXPECT_EQ(received(napkins), 22);
    EXPECT_EQ(napkins.onOrder(), 0);  // nothing was on order: it stays at 0
    EXPECT_EQ(napkins.purchasePrice(2), 18.5f);
    EXPECT_EQ(s.item(3).rec.bytes(), kv::InventoryItem(kv::Record(kv::inventoryItemLayout(),
        std::vector<uint8_t>(items.begin() + 760, items.end()))).rec.bytes());
  }
  EXPECT_EQ(s.invoice(1).substr(24, 4 * 10), bucketsWith({{2, 105.00f}, {10, 18.50f}}).substr(0, 40));
  EXPECT_EQ(s.file("KVDRECV.001").size(), 240u);

  // One case of chicken instead of two: the new total 71.00 typed in the header.
  ASSERT_EQ(s.enter(kList + "<Enter>C" + "R<Enter>1<Enter><Enter><Enter><Enter><Enter><Enter>" +
                    "H<Enter><Enter><Enter><Enter><Enter>71.00<Enter>S<F1>" + kLeave),
            0);
  EXPECT_EQ(received(s.item(1)), 50);
  EXPECT_EQ(s.item(1).onOrder(), 2);
  EXPECT_EQ(received(s.item(2)), 22);
  const std::string lines = s.file("KVDRECV.001");
  ASSERT_EQ(lines.size(), 480u);
  EXPECT_EQ(std::string() + lines[0] + lines[120] + lines[240] + lines[360], "XXRR");

  // Deleted: every item as it was before the invoice, byte for byte.
  ASSERT_EQ(s.enter(kList + "<Enter>DY<F1>" + kLeave), 0);
  EXPECT_EQ(s.file("KVDINVT.001"), items);
  EXPECT_EQ(std::string() + s.file("KVDRECV.001")[240] + s.file("KVDRECV.001")[360], "XX");
}

TEST(KV0240Receiving, StartsFromAnOrderOfTheVendor) {
  Install s;
  // The order of 12/21 for MDC: 3 cases of chicken; the buns' line is not MDC's.
  writeFile(s.data("AMDC1221.P01"),
            "S00001 CHICKEN BREAST     CS   52.00    3   1\r\nS00003 BUNS               BX    9.00    2   3\r\n");
  ASSERT_EQ(s.enter(kEnterInvoice + "MDC458812<Enter>121526<Enter>156.00<Enter><F1>R" + "Y<Enter>" +
                    "<F1>S" + kLeave),
            0);
  EXPECT_TRUE(shown(s, "Order of 12/21  AMDC1221.P01"));
  EXPECT_EQ(received(s.item(1)), 130);  // 10 + 3 cases of 40
  EXPECT_EQ(s.item(1).onOrder(), 0);
  EXPECT_EQ(received(s.item(3)), 10);
}

// ---- The register -----------------------------------------------------------------------------

TEST(KV0240Register, InvoicesOfTheDaysWithTheirDistributionAndTotals) {
  Install s;
  ASSERT_EQ(s.enter(kEnterInvoice + kInvoiceKeys + kCreditKeys + kLeave), 0);
  ASSERT_EQ(s.enter(kRegister + "121526" + "121726" + kLeave.substr(4)), 0);
  auto L = [](const std::string& line) { return line + "\r\n"; };
  const std::string expected =
      L("REPORT  KV0240          KVT VENDOR INVOICE REGISTER             STORE 001 PAGE 00001") +
      L("DATE 12-22-2026   INVOICES FROM 12/15/26 TO 12/17/26         TIME 10:00") + L("") +
      L("S VEN VENDOR NAME      INVOICE #  INV DATE DUE DATE T      TOTAL") +
      L("- --- ---------------- ---------- -------- -------- - ----------") +
      L("U MDC MEADOWCREST POUL 458812     12/15/26 01/14/27 C     150.00") +
      L("        A POULTRY                    100.00") + L("        B MEAT                        50.00") + L("") +
      L("U PYA PELHAM YARDS FOO CM-2231    12/17/26 12/31/26       -45.10 CREDIT MEMO") +
      L("        J PAPER                      -45.10") + L("") + L("TOTALS BY CATEGORY") +
      L("        A POULTRY                    100.00") + L("        B MEAT                        50.00") +
      L("        J PAPER                      -45.10") + L("") + L("TOTALS BY VENDOR") +
      L("  MDC MEADOWCREST POULTRY    1 INVOICES     150.00") +
      L("  PYA PELHAM YARDS FOODS     1 INVOICES     -45.10") + L("") +
      L("  ALL VENDORS                2 INVOICES     104.90") + "\x0C";
  EXPECT_EQ(s.printer(), expected);
}

TEST(KV0240Register, APageHoldsItsInvoicesAndTheTotalsThatFit) {
  Install s;
  std::string keys = kEnterInvoice;
  for (int n = 1; n <= 9; ++n)
    keys += "MDC10" + std::to_string(n) + "<Enter>121526<Enter>10<Enter>10<Enter><F1>S";
  ASSERT_EQ(s.enter(keys + kLeave), 0);
  ASSERT_EQ(s.enter(kRegister + "121526" + "121526" + "<F1>"), 0);
  // Nine invoices of three lines and the totals: one page.
  EXPECT_EQ(s.printer().find("PAGE 00002"), std::string::npos) << s.printer();
  EXPECT_NE(s.printer().find("  ALL VENDORS                9 INVOICES      90.00\r\n\x0C"),
            std::string::npos);
}

}  // namespace
}  // namespace kvtest
