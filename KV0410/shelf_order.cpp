// The shelf order: the place of each item of a category on the count sheet, so that the sheet
// and the count entry walk the store room in the order its shelves stand.
#include "KV0410/paged_grid.h"
#include "KV0410/stock_count.h"
#include "common/common_block.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

constexpr int kPositionCol = 30;

// Unplaced items show three blanks, as wide as the number, so that printing them over an old
// position wipes it out.
std::string positionText(int p) {
  return p > 0 ? printUsing("###", {static_cast<float>(p)}) : "   ";
}

// Each place is read before it is changed, so that whatever else its record holds is written back
// with it. The commit comes last, after all places are written and the file is closed.
void saveShelfOrder(const std::vector<std::pair<long, int>>& changed) {
  SaveSet save;
  auto file = openStagedFile<ShelfPlace>(save, currentInstallation());
  for (const auto& [k, p] : changed) {
    ShelfPlace place = file.read(k);
    place.setPosition(p);
    file.write(k, place);
  }
  file.close();
  save.commit();
}

}  // namespace

// The typed positions are kept in a working copy while shelf_ stays as it was read. The comparison
// at the end relies on that, and the rows do not move while the manager types.
void StockCount::shelfOrder() {
  setCurrentLine(700);
  paintFrame("Shelf Order - Store:" + common.StoreNo);
  const char letter = askCategory(20);
  if (letter == ' ') return;
  const std::vector<SheetGroup> groups = groupsOf({CountScope::kCategory, letter});
  if (groups.empty()) {
    notice("No items in this category");
    return;
  }
  const SheetGroup& group = groups.front();
  std::vector<int> positions;
  // Here the index is the line on the screen, while shelf_ goes by item number: a first line with
  // item 12 takes its position from shelf_[11].
  for (const auto& [k, item] : group.items) positions.push_back(shelf_[static_cast<size_t>(k - 1)]);
  PagedGrid g;
  g.count = static_cast<int>(positions.size());
  g.pageRows = 16;
  // Sixteen lines from row 6 end at row 21, which leaves row 22 for the question about saving and
  // rows 23 and 24 for the help.
  g.firstRow = 6;
  g.columns = {{kPositionCol, 3, true}};
  g.paint = [&](int page, int pages) {
    paintFrame("Shelf Order - Store:" + common.StoreNo);
    screen().printAt(3, 2, group.title);
    screen().printAt(3, 66, printUsing("Page ## of ##", {page + 1, pages}));
    screen().printAt(4, 1, "Item Description           Shelf");
    screen().printAt(5, 1, std::string(34, '-'));
    for (int i = page * g.pageRows; i < std::min(g.count, (page + 1) * g.pageRows); ++i) {
      const auto& [k, item] = group.items[static_cast<size_t>(i)];
      screen().printAt(g.row(i), 1, printUsing("####", {static_cast<float>(k)}) + " " +
                                        item.description());
      screen().printAt(g.row(i), kPositionCol, positionText(positions[static_cast<size_t>(i)]));
    }
    screen().printAt(23, 2, "Shelf positions 1-999 set the order of the count sheet; 0 unplaces");
    screen().printAt(24, 2, "Enter: next   Up: back   F1: leave");
  };
  g.take = [&](int index, int, const Answer& a) {
    if (a.exit()) return FormStep::leave();
    if (a.back()) return FormStep::previous();
    // An answer with nothing typed keeps the position and moves on.
    if (a.typed()) {
      const double v = val(a.text);
      // The range is tested first, so that only a value that fits is converted to int. 2.5 becomes
      // 2, differs from itself and is refused.
      if (v < 0 || v > 999 || v != static_cast<int>(v)) {
        refuse(a, "A shelf position is a whole number 0-999");
        return FormStep::again();
      }
      positions[static_cast<size_t>(index)] = static_cast<int>(v);
    }
    screen().printAt(g.row(index), kPositionCol, positionText(positions[static_cast<size_t>(index)]));
    return FormStep::next();
  };
  const bool finished = runPagedGrid(g);
  // Passing the last line saves without a question. Leaving earlier asks, and no answer counts as
  // No and drops everything typed.
  if (!finished) {
    const auto keep = askYesNo(Field{22, 2, "Save the shelf positions (Y/N)? ", 1, true});
    if (!keep || !*keep) return;
  }
  std::vector<std::pair<long, int>> changed;
  // Only positions that differ from those read are saved; without a difference no file is opened.
  for (size_t i = 0; i < positions.size(); ++i)
    if (positions[i] != shelf_[static_cast<size_t>(group.items[i].first - 1)])
      changed.push_back({group.items[i].first, positions[i]});
  if (!changed.empty()) saveShelfOrder(changed);
}

}  // namespace kv
