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

// Menu line 2 (Enter an invoice) is where the bar starts.
const std::string kEnterInvoice = "<Enter>";

TEST(KV0240Explore, Screens) {
  Install s;
  EXPECT_EQ(s.enter(kEnterInvoice + "MDC458812<Enter><Enter><Enter><Enter><Enter>150.00<Enter>100<Enter>50<Enter><F1>S<F1><F1>"), 0);
  for (const auto& r : s.screen()) std::cerr << r << "\n";
  std::cerr << s.file("KVDINVO.001").size() << "[" << s.file("KVDINVO.001") << "]\n";
  EXPECT_EQ(s.enter("<Down><Enter><Enter>"), 3);
  for (const auto& r : s.screen()) std::cerr << r << "\n";
}

}  // namespace
}  // namespace kvtest
