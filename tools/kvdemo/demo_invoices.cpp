/*
 * Turns a fixed table of deliveries into invoice records and the stock movements behind them. Each
 * table line reads its item, prices it from the vendor's slot, passes it through receive(), and
 * writes back the changed item and a new receiving line. The amounts collect by bucket and in a
 * total, and the invoice record is written after its lines are done.
 */
#include "tools/kvdemo/demo_invoices.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/layout_file.h"
#include "formats/receiving.h"
#include "tools/kvdemo/demo_data.h"

namespace kv::demo {

namespace {

struct Delivered {
  Inv item;
  float quantity;  // purchase units of the vendor's slot, before the store's scale
};

struct DemoDelivery {
  int daysAgo;
  const char* vendor;
  long number;
  const char* terms;
  std::vector<Delivered> lines;
};

// clang-format off
const DemoDelivery kDeliveries[] = {
    {19, "MDC", 457960, "Term C 2% 10 NET 30", {{kChickenCut, 6}, {kTenders, 3}, {kWings, 2}}},
    {17, "PYA", 1186902, "", {{kOrigBreading, 2}, {kSeasoning, 1}, {kShortening, 3}}},
    {12, "MDC", 458395, "Term C 2% 10 NET 30", {{kChickenCut, 7}, {kTenders, 3}, {kFillet, 2}}},
    {10, "PYA", 1187311, "", {{kOrigBreading, 2}, {kCrispyBreading, 1}, {kShortening, 3}}},
    {5, "MDC", 459177, "Term C 2% 10 NET 30", {{kChickenCut, 6}, {kTenders, 4}, {kWings, 2}}},
    {3, "PYA", 1188102, "", {{kOrigBreading, 2}, {kSeasoning, 1}, {kShortening, 2}}},
};
// clang-format on

}  // namespace

void writeReceivedInvoices(const Installation& inst, const std::function<std::string(int)>& dateOf,
                           double scale) {
  LayoutFile invoices = openInvoiceFile(inst);
  ReceivingFile lines = openFile<ReceivingLine>(inst);
  TypedFile<InventoryItem> items = openFile<InventoryItem>(inst);
  // The second store's invoices carry numbers of their own.
  const long offset = inst.storeNo == "001" ? 0 : 311;
  for (const DemoDelivery& d : kDeliveries) {
    // Taken before the lines are entered, because each receiving line stores the number of an
    // invoice record that is written only at the end of this pass.
    const long recordNo = invoiceCount(invoices) + 1;
    const std::string date = dateOf(d.daysAgo);
    const std::string number = std::to_string(d.number + offset);
    Invoice inv = newInvoice();
    inv.setStatus(d.daysAgo > 7 ? kTransferredInvoice : kOpenInvoice);
    inv.setInvoiceDate(date);
    inv.setInvoiceNo(number);
    inv.setVendorNo(d.vendor);
    inv.setTermsText(d.terms);
    inv.setDueDate("");
    // Buckets count from 1, so the vector has one extra element and the bucket number serves as
    // the index.
    std::vector<long> buckets(kInvoiceBuckets + 1, 0);
    long total = 0;
    for (const Delivered& l : d.lines) {
      // Read afresh for each line, since an earlier delivery may already have changed the same
      // item.
      InventoryItem item = items.read(l.item);
      const int slot = vendorSlotOfPosition(item.vendorPosition(d.vendor));
      // Whole units, at least one: 3 at scale 0.5 gives 1.5 and becomes 2, while 1 at scale 0.4
      // would round to 0 and is raised to 1.
      const float quantity = std::max(1.0f, std::round(l.quantity * static_cast<float>(scale)));
      Delivery delivery;
      delivery.invoiceRecord = recordNo;
      delivery.invoiceNo = number;
      delivery.vendorNo = d.vendor;
      delivery.invoiceDate = date;
      delivery.itemNo = l.item;
      delivery.slot = slot;
      delivery.quantity = quantity;
      delivery.price = item.purchasePrice(slot);
      delivery.amountCents = deliveryCents(quantity, delivery.price);
      delivery.bucket = deliveryBucket(item);
      const ReceivingLine line = receive(item, delivery);
      // receive() changes the item in memory, so without this write the next delivery would start
      // from the old stock.
      items.write(l.item, item);
      lines.write(lines.file().wholeRecords() + 1, line);
      buckets[static_cast<size_t>(delivery.bucket)] += delivery.amountCents;
      total += delivery.amountCents;
    }
    for (int b = 1; b <= kInvoiceBuckets; ++b) inv.setBucketCents(b, buckets[static_cast<size_t>(b)]);
    inv.setTotalCents(total);
    invoices.write(recordNo, inv.rec);
  }
  items.close();
  lines.close();
  invoices.close();
}

}  // namespace kv::demo
