#include "tools/kvdemo/demo_counts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/dates.h"
#include "formats/count_close.h"
#include "formats/invoice.h"
#include "formats/receiving.h"
#include "formats/typed_file.h"

namespace kv::demo {

namespace {

// A week of an item as the inventory was written: beginning, usage, received, finished waste,
// ending count.
struct Week {
  float begin, usage, received, waste, end;
};

Week weekOf(const InventoryItem& item, int block) {
  return {item.countValue(block, CountRole::BeginCount), item.countValue(block, CountRole::Usage),
          item.countValue(block, CountRole::Received),
          item.countValue(block, CountRole::FinishedWaste), item.countValue(block, CountRole::EndCount)};
}

float rounded(double x) {
  return static_cast<float>(std::round(x * 100) / 100);
}

class DemoCounts {
 public:
  DemoCounts(const Installation& inst, float today, uint64_t seed)
      : inst_(inst), today_(today), seed_(seed) {}

  void make() {
    items_ = readAllItems(inst_);
    for (const InventoryItem& item : items_) {
      lastWeek_.push_back(weekOf(item, 2));
      thisWeek_.push_back(weekOf(item, 1));
    }
    placeInvoiceDeliveries();
    // The opening count, two weeks ago: the beginning of last week.
    const InventoryItem blank = newBlankItem();
    for (size_t i = 0; i < items_.size(); ++i) {
      std::copy_n(blank.rec.bytes().begin() + kCountBlocksOffset, kCountBlocksLength,
                  items_[i].rec.bytes().begin() + kCountBlocksOffset);
      items_[i].setCountValue(1, CountRole::EndCount, std::max(0.0f, lastWeek_[i].begin));
    }
    writeItems();
    closeCount(inst_, dates::mmddyyText(today_ - 14), true);

    // Last week: deliveries, sales, waste and a few transfers with the other store, counted.
    items_ = readAllItems(inst_);
    for (size_t i = 0; i < items_.size(); ++i) period(i, lastWeek_[i], today_ - 13, true);
    writeItems();
    writeMovements();
    closeCount(inst_, dates::mmddyyText(today_ - 7), true);

    // The days since: the open period, no count begun yet.
    items_ = readAllItems(inst_);
    for (size_t i = 0; i < items_.size(); ++i) period(i, thisWeek_[i], today_ - 6, false);
    writeItems();
    writeMovements();
  }

 private:
  // The invoices' deliveries went into last week's place as the inventory stood: each is taken
  // out again and counted in the week of its invoice date, as part of that week's deliveries
  // (a week whose invoices bring more gets the more, and so does the stock counted at its end).
  // Deliveries before the opening count are in what that count found.
  void placeInvoiceDeliveries() {
    LayoutFile invoices = openInvoiceFile(inst_);
    ReceivingFile lines = openFile<ReceivingLine>(inst_);
    const size_t n = items_.size();
    std::vector<float> all(n, 0), last(n, 0), open(n, 0);
    for (long r = 1; r <= lines.file().wholeRecords(); ++r) {
      const ReceivingLine line = lines.read(r);
      const long k = line.itemNo();
      if (k < 1 || static_cast<size_t>(k) > n || line.slot() < 1 || line.slot() > 3) continue;
      const auto i = static_cast<size_t>(k - 1);
      const float pack = items_[i].packageSize(line.slot());
      const float units = line.quantity() * (pack > 0 ? pack : 1);
      const std::string date = Invoice(invoices.read(line.invoiceRecord())).invoiceDate();  // MMDDYY
      const float day = dates::mmddyyDayNumber(date.substr(0, 2) + "/" + date.substr(2, 2) + "/" +
                                               date.substr(4, 2));
      all[i] += units;
      if (day > today_ - 7) {
        open[i] += units;
      } else if (day > today_ - 14) {
        last[i] += units;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      lastWeek_[i].received -= all[i];
      for (auto [week, units] : {std::pair{&lastWeek_[i], last[i]}, std::pair{&thisWeek_[i], open[i]}}) {
        const float extra = std::max(0.0f, units - week->received);
        week->received += extra;
        if (week->end >= 0) week->end += extra;
      }
    }
  }

  // The movements of one period of item i from its first day `from`; a counted period also
  // gets its ending count, moved by the waste and transfers the week's figures did not hold.
  void period(size_t i, const Week& w, float from, bool counted) {
    InventoryItem& item = items_[i];
    const long k = static_cast<long>(i) + 1;
    item.setCountValue(2, CountRole::Usage, w.usage);
    item.setCountValue(2, CountRole::Received, w.received);
    float moved = 0;
    auto entry = [&](char kind, float day, float qty, const char* reason) {
      if (qty <= 0) return;
      const CountRole role = movementKind(kind)->role;
      item.setCountValue(2, role, item.countValue(2, role) + qty);
      moves_.push_back(makeMovement(k, kind, dates::mmddyyText(day), qty, reason));
      moved += role == CountRole::TransferIn ? qty : -qty;
    };
    const uint64_t mix = (seed_ >> 3) + static_cast<uint64_t>(k);
    entry('F', from + static_cast<float>(mix % 5), w.waste, "PAST HOLDING TIME");
    if (mix % 5 == 0) entry('R', from + 2, rounded(w.usage * 0.01), "DROPPED IN PREP");
    if (mix % 9 == 0) entry('O', from + 3, rounded(w.usage * 0.05), "LENT TO STORE 002");
    if (mix % 11 == 0) entry('I', from + 4, rounded(w.usage * 0.04), "FROM STORE 002");
    if (counted) {
      const float end = w.end >= 0 ? w.end : w.begin + w.received - w.usage - w.waste;
      item.setCountValue(1, CountRole::EndCount, std::max(0.0f, rounded(end + moved + w.waste)));
    }
  }

  void writeItems() {
    auto file = openTypedFile<InventoryItem>(inventoryItemLayout(), inst_);
    file.writeRecords(1, items_);
  }

  void writeMovements() {
    auto file = openTypedFile<Movement>(movementLayout(), inst_);
    file.writeRecords(file.file().wholeRecords() + 1, moves_);
    moves_.clear();
  }

  Installation inst_;
  float today_;
  uint64_t seed_;
  std::vector<InventoryItem> items_;
  std::vector<Week> lastWeek_, thisWeek_;
  std::vector<Movement> moves_;
};

}  // namespace

void writeDemoCounts(const Installation& inst, float today, uint64_t seed) {
  DemoCounts(inst, today, seed).make();
}

}  // namespace kv::demo
