// Count entry: the count being taken typed in, category by category, in shelf order. Each
// item's count goes into block 1's ending count; a line left empty keeps what it holds (the
// missing-count marker while the item has not been counted), so that a typed 0 stays a count.
#include <cmath>

#include "KV0410/paged_grid.h"
#include "KV0410/stock_count.h"
#include "common/common_block.h"
#include "common/grid.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "formats/count_close.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// Item lines fill rows 8 to 21. Row 22 holds the uncounted total, 23 the messages and 24 the key
// help, so a longer page would run into them.
constexpr int kFirstRow = 8;
constexpr int kPageRows = 14;
constexpr int kPurchaseCol = 25;
constexpr int kCountCol = 36;
constexpr int kTotalCol = 49;
constexpr int kExpectedCol = 60;
constexpr int kCheckCol = 71;

struct EntryLine {
  long itemNo;
  InventoryItem item;
  float count;              // what block 1 will hold: a count, or the missing-count marker
  bool changed = false;
  // NaN is unequal to every number, so the first far-off count is always shown for a second look.
  float lookedAt = NAN;     // the count last shown for a second look
  std::string purchase{}, loose{};
};

// Counting in purchase units needs both a unit name and a size above 0, since the size is the
// factor that turns them into counting units.
bool packaged(const InventoryItem& item) {
  return item.purchaseUnit(1).find_first_not_of(' ') != std::string::npos &&
         item.packageSize(1) > 0;
}

std::string totalText(float count) {
  return count >= 0 ? quantityText(count) : "uncounted";
}

// Builds the row as one string; each resize pads or cuts it to the column before the next part.
// The 6 and 8 blanks of the entry cells, plus one, come before the unit names.
void paintLine(int row, const EntryLine& e) {
  std::string line = printUsing("####", {static_cast<float>(e.itemNo)}) + " " + e.item.description();
  line.resize(kPurchaseCol - 1, ' ');
  line += "      " + std::string(" ") + (packaged(e.item) ? e.item.purchaseUnit(1) : "  ");
  line.resize(kCountCol - 1, ' ');
  line += "         " + e.item.countingUnit();
  line.resize(kTotalCol - 1, ' ');
  line += totalText(e.count);
  line.resize(kExpectedCol - 1, ' ');
  // An item never counted before has no expected stock to show.
  if (hasBeginning(e.item)) line += quantityText(expectedStock(e.item));
  line.resize(80, ' ');
  screen().printAt(row, 1, line);
}

void paintHeads(const std::string& title, int page, int pages) {
  screen().printAt(3, 2, title);
  screen().printAt(3, 66, printUsing("Page ## of ##", {page, pages}));
  screen().printAt(5, kPurchaseCol, "Purchase");
  screen().printAt(5, kCountCol, "Counting");
  screen().printAt(5, kTotalCol + 4, "Total");
  screen().printAt(5, kExpectedCol + 1, "Expected");
  screen().printAt(6, 1, "Item Description");
  screen().printAt(6, kPurchaseCol, "units");
  screen().printAt(6, kCountCol, "units");
  screen().printAt(6, kTotalCol + 4, "count");
  screen().printAt(6, kExpectedCol + 4, "stock");
  screen().printAt(7, 1, std::string(79, '-'));
  screen().printAt(24, 2, "Enter: next   Up: back   F1: leave the category");
}

// Counts from the lines in memory, so counts typed but not yet saved are already included.
void showUncounted(const std::vector<EntryLine>& lines) {
  long open = 0;
  for (const EntryLine& e : lines)
    if (e.count < 0) ++open;
  std::string text = "Not counted yet in this category: " + std::to_string(open) +
                     " of " + std::to_string(lines.size()) + " items";
  text.resize(78, ' ');
  screen().printAt(22, 2, text);
}

// Padding to 78 lets a short text wipe a longer one; an empty text clears the row.
void message(const std::string& text) {
  std::string t = text;
  t.resize(78, ' ');
  brightColor();
  screen().printAt(23, 2, t);
  normalColor();
}

// Reads each changed item again from the staged file and sets just its ending count, so the copies
// held since the category was opened do not overwrite other fields.
void saveCounts(const std::vector<EntryLine>& lines) {
  setCurrentLine(310);
  // The category's counts go in together: a kill on the way leaves none of them or all.
  SaveSet save;
  auto file = openStagedFile<InventoryItem>(save, currentInstallation());
  for (const EntryLine& e : lines) {
    if (!e.changed) continue;
    InventoryItem item = file.read(e.itemNo);
    item.setCountValue(1, CountRole::EndCount, e.count);
    file.write(e.itemNo, item);
  }
  file.close();
  save.commit();
}

}  // namespace

// The items are loaded first because both the order and the groups are built from items_.
std::vector<SheetGroup> StockCount::groupsOf(const CountScope& scope) {
  loadItems();
  LayoutFile categoryFile = openLayoutFile(categoryLayout(), currentInstallation());
  const CategoryNames names = readCategoryNames(categoryFile);
  categoryFile.close();
  return sheetGroups(countOrder(items_, shelf_, scope), items_, names);
}

void StockCount::enterCounts() {
  setCurrentLine(300);
  paintFrame("Count Entry - Store:" + common.StoreNo);
  CountScope scope;
  if (!chooseScope(scope)) return;
  const std::vector<SheetGroup> groups = groupsOf(scope);
  if (groups.empty()) notice("No items to count in this choice");
  // Leaving one category ends the whole entry; the categories completed before it are already
  // saved.
  for (const SheetGroup& g : groups)
    if (!enterCategory(g)) return;
}

// Returns true when the grid was worked through and saved, false when it was left, whether or not
// the counts were then kept.
bool StockCount::enterCategory(const SheetGroup& group) {
  std::vector<EntryLine> lines;
  for (const auto& [k, item] : group.items)
    lines.push_back({k, item, item.countValue(1, CountRole::EndCount), false, NAN, "", ""});
  PagedGrid g;
  g.count = static_cast<int>(lines.size());
  g.pageRows = kPageRows;
  g.firstRow = kFirstRow;
  g.columns = {{kPurchaseCol, 6, true}, {kCountCol, 8, true}};
  g.paint = [&](int page, int pages) {
    paintFrame("Count Entry - Store:" + common.StoreNo);
    paintHeads(group.title, page + 1, pages);
    for (int i = page * kPageRows; i < std::min(g.count, (page + 1) * kPageRows); ++i)
      paintLine(g.row(i), lines[static_cast<size_t>(i)]);
    showUncounted(lines);
  };
  g.take = [&](int index, int cell, const Answer& a) {
    EntryLine& e = lines[static_cast<size_t>(index)];
    if (a.exit()) return FormStep::leave();
    if (a.back()) return FormStep::previous();
    // Cell 0 takes purchase units, cell 1 loose counting units. An empty answer passes even for an
    // item without a package.
    const bool noPackage = cell == 0 && !packaged(e.item);
    if (a.typed() && (val(a.text) < 0 || noPackage)) {
      refuse(a, noPackage ? "This item has no purchase unit: count it in " + e.item.countingUnit()
                          : "A count cannot be below 0");
      return FormStep::again();
    }
    // The purchase quantity is just kept here; the total is worked out when the loose cell is
    // answered.
    if (cell == 0) {
      e.purchase = a.text;
      return FormStep::next();
    }
    e.loose = a.text;
    if (!e.purchase.empty() || !e.loose.empty()) {
      // With a package size of 12, 2 purchase units and 5 loose give 2 * 12 + 5 = 29. When both
      // cells are empty this is skipped and the line stays unchanged.
      e.count = static_cast<float>(val(e.purchase) * e.item.packageSize(1) + val(e.loose));
      e.changed = true;
    }
    screen().printAt(g.row(index), kTotalCol, totalText(e.count));
    showUncounted(lines);
    // A far-off 40 is marked and asked again from cell 0. If the total is still 40 it equals
    // lookedAt and passes; a different far-off total is marked again.
    if (e.count >= 0 && needsSecondLook(e.count, e.item, tolerance_) && e.lookedAt != e.count) {
      // Shown once for a second look, never refused: the shelf may really hold that much.
      e.lookedAt = e.count;
      screen().printAt(g.row(index), kCheckCol, "CHECK");
      message("Far from the expected stock: Enter twice keeps the count, or type it again");
      return FormStep::goTo(0);
    }
    message("");
    return FormStep::next();
  };
  if (runPagedGrid(g)) {
    saveCounts(lines);
    return true;
  }
  // The question uses the message row, so that row is cleared first.
  message("");
  const auto keep = askYesNo(Field{23, 2, "Save the counts typed in this category (Y/N)? ", 1, true});
  // No answer counts like N: the typed counts are dropped and the file stays as it was.
  if (keep && *keep) saveCounts(lines);
  return false;
}

}  // namespace kv
