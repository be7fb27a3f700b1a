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

}  // namespace
}  // namespace kvtest
