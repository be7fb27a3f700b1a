/*
 * Runs receive() and takeBack() on an item built in memory and checks the item's record, the line
 * and the error thrown. chicken() and cases() belong together: both use slot 2 with its 40
 * counting units a case, so a delivery of 2 cases takes received from 12 to 92. Only the last test
 * writes a lines file, after setting up a DataDir.
 */
#include "formats/receiving.h"

#include <gtest/gtest.h>

#include "common/installation.h"
#include "common/run_error.h"
#include "formats/format_test_util.h"
#include "formats/invoice.h"

namespace kv {
namespace {

using testing::bytesOf;
using testing::errorNumberOf;

// Chicken breast: slot 2 is a case of 40 LB at 52.00, 3 cases on order, category B; the current
// period holds 12 LB received already.
InventoryItem chicken() {
  InventoryItem item = newBlankItem();
  item.rec.setText(item_field::Description, "CHICKEN BREAST");
  // The slot fields are numbered from slot 1, so + 1 is slot 2.
  item.rec.setText(item_field::VendorCode1 + 1, "MDC");
  item.rec.setNum(item_field::PurchasePrice1 + 1, 52.0);
  item.rec.setNum(item_field::PackageSize1 + 1, 40.0);
  item.rec.setText(item_field::Category, "B");
  item.setOnOrder(3);
  // Starting from 12 and not 0 shows that a delivery adds to this place and doesn't overwrite it.
  item.setCountValue(kCurrentCountBlock, CountRole::Received, 12);
  return item;
}

Delivery cases(float quantity, float price) {
  Delivery d;
  d.invoiceRecord = 7;
  d.invoiceNo = "458812";
  d.vendorNo = "MDC";
  d.invoiceDate = "121526";
  d.itemNo = 4;
  d.slot = 2;
  d.quantity = quantity;
  d.price = price;
  d.amountCents = deliveryCents(quantity, price);
  d.bucket = 2;
  return d;
}

TEST(ReceivingLayout, FieldsAndRecordLength) {
  std::vector<testing::FieldCase> fields = {
      {"status", 0, 1, Enc::TextLeft},          {"invoiceRecord", 1, 6, Enc::Digits},
      {"itemNo", 20, 3, Enc::Digits},           {"slot", 23, 1, Enc::Digits},
      {"countingUnits", 36, 4, Enc::MbfSingle}, {"priceBefore", 56, 4, Enc::MbfSingle},
      {"receivedDate", 60, 6, Enc::TextLeft},   {"periodMark", 68, 40, Enc::Raw},
      {"unused108", 108, 12, Enc::Raw},
  };
  testing::expectFields(receivingLayout(), fields);
  EXPECT_EQ(receivingLayout().recordLength, 120);
  // Compares addresses: the lookup by file name has to return the one shared layout object.
  EXPECT_EQ(layoutForFile("KVDRECV.001"), &receivingLayout());
}

TEST(Receiving, DeliveryGoesIntoStockAndComesBackOutExactly) {
  const struct {
    float quantity, price, onOrderBefore;
    float receivedAfter, onOrderAfter;
  } table[] = {
      {2, 52.5f, 3, 92, 1},   // part of what was ordered
      {5, 52.5f, 3, 212, 0},  // more than was ordered: on order stops at 0
      {2, 52.0f, 0, 92, 0},   // nothing on order, the price unchanged
      {1, 52.5f, -2, 52, -2}, // a damaged negative on-order is left alone
  };
  // A slot without its counting units per case counts one a case.
  {
    InventoryItem item = chicken();
    item.rec.setNum(item_field::PackageSize1 + 1, 0);
    receive(item, cases(3, 52));
    // 12 before + 3 cases x 1 = 15; multiplying by the stored 0 would leave 12.
    EXPECT_EQ(item.countValue(kCurrentCountBlock, CountRole::Received), 15);
  }
  for (const auto& c : table) {
    InventoryItem item = chicken();
    item.setOnOrder(c.onOrderBefore);
    // Copied after the row's on-order is set, so the byte comparison below covers that value too.
    const InventoryItem before = item;
    ReceivingLine line = receive(item, cases(c.quantity, c.price));
    EXPECT_EQ(item.countValue(kCurrentCountBlock, CountRole::Received), c.receivedAfter);
    EXPECT_EQ(item.onOrder(), c.onOrderAfter);
    EXPECT_EQ(item.purchasePrice(2), c.price);
    // In the second row this is 3 and not the 5 delivered, as the on-order stopped at 0.
    EXPECT_EQ(line.onOrderLowered(), c.onOrderBefore - c.onOrderAfter);
    EXPECT_EQ(line.priceBefore(), 52.0f);
    EXPECT_TRUE(line.inStock());
    EXPECT_FALSE(periodClosed(item, line));
    takeBack(item, line);
    EXPECT_EQ(bytesOf(item.rec), bytesOf(before.rec)) << c.quantity << " at " << c.price;
    EXPECT_FALSE(line.inStock());
  }
}

TEST(Receiving, TakingBackAfterOtherChangesUndoesOnlyTheLine) {
  InventoryItem item = chicken();
  // Leaves received at 92, on-order at 1 and the price at 52.5. The values set next all differ
  // from these, so takeBack() works by amounts: 100 - 80 = 20 and 4 + 2 = 6.
  ReceivingLine line = receive(item, cases(2, 52.5f));
  // Another delivery, an order and a new price since: only this line's part goes.
  item.setCountValue(kCurrentCountBlock, CountRole::Received, 100);
  item.setOnOrder(4);
  item.rec.setNum(item_field::PurchasePrice1 + 1, 53.0);
  takeBack(item, line);
  EXPECT_EQ(item.countValue(kCurrentCountBlock, CountRole::Received), 20);
  EXPECT_EQ(item.onOrder(), 6);
  EXPECT_EQ(item.purchasePrice(2), 53.0f);  // not the line's price any more: kept
}

TEST(Receiving, AClosedCountKeepsItsDeliveries) {
  InventoryItem item = chicken();
  ReceivingLine line = receive(item, cases(2, 52.5f));
  // Movements of the period do not close it; a close moves the blocks down.
  item.setCountValue(kCurrentCountBlock, CountRole::Usage, 30);
  EXPECT_FALSE(periodClosed(item, line));
  InventoryItem closed = item;
  // The current block is copied down before its beginning count becomes 61, so the previous block
  // gets the old count. The mark covers both places.
  for (CountRole role : {CountRole::BeginCount, CountRole::Received, CountRole::Usage})
    closed.setCountValue(3, role, item.countValue(2, role));
  closed.setCountValue(2, CountRole::BeginCount, 61);
  EXPECT_TRUE(periodClosed(closed, line));
  EXPECT_EQ(errorNumberOf([&] { takeBack(closed, line); }), err::kIllegalFunctionCall);
}

TEST(Receiving, BucketOfTheItemsCategory) {
  InventoryItem item = chicken();
  EXPECT_EQ(deliveryBucket(item), 2);
  item.rec.setText(item_field::Category, " ");
  EXPECT_EQ(deliveryBucket(item), kFirstMiscBucket);
  // 19.99 isn't exact in a single: the product is just under 5997 cents and rounds up to it.
  EXPECT_EQ(deliveryCents(3, 19.99f), 5997);
  // Exactly 12.5 cents: lround takes a half away from zero.
  EXPECT_EQ(deliveryCents(0.5f, 0.25f), 13);
}

TEST(Receiving, LastReceivedSlotOfEachItem) {
  // Declared before the file, so it is destroyed after it.
  testing::DataDir dir;
  ReceivingFile file = openFile<ReceivingLine>(currentInstallation());
  const struct {
    long item;
    int slot;
    bool takenBack;
  } lines[] = {{2, 1, false}, {2, 3, false}, {1, 2, false}, {1, 3, true}, {9, 1, false}};
  long r = 0;
  for (const auto& l : lines) {
    InventoryItem item = chicken();
    Delivery d = cases(1, 52);
    d.itemNo = l.item;
    d.slot = l.slot;
    ReceivingLine line = receive(item, d);
    if (l.takenBack) takeBack(item, line);
    file.write(++r, line);
  }
  // Item 2 has slot 1 and then slot 3, so 3 wins. Item 1 keeps slot 2 because its later line was
  // taken back, item 3 has no line, and item 9 is beyond the 3 asked for.
  EXPECT_EQ(lastReceivedSlots(file, 3), (std::vector<int>{2, 3, 0}));
}

}  // namespace
}  // namespace kv
