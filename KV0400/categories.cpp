// The category screen: the names of the 26 inventory categories A-Z in two boxed columns,
// typed one after another and written to the shared category file when the manager leaves.
#include "KV0400/inventory_maintenance.h"
#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

const std::string kHeading = "Cat          Category name            ";
const std::string kTopBorder =
    "\xD5" + std::string(2, '\xCD') + "\xD1" + std::string(33, '\xCD') + "\xB8";
const std::string kBlankBoxLine = "\xB3  \xB3" + std::string(33, ' ') + "\xB3";
const std::string kBoxLine = "\xB3! \xB3 \\                            \\  \xB3";
const std::string kBottomBorder =
    "\xD4" + std::string(2, '\xCD') + "\xCF" + std::string(33, '\xCD') + "\xBE";

std::string twice(const std::string& s) {
  return s + " " + s;
}

std::string letter(int k) {
  return std::string(1, static_cast<char>(64 + k));
}

// Screen position number of category c's name: the left box holds A-M, the right one N-Z.
int namePosition(int c) {
  return c <= 13 ? 80 * (c + 4) + 6 - 1 : 80 * (c - 9) + 45 - 1;
}

}  // namespace

void InventoryMaintenance::categoryScreen() {
  setCurrentLine(500);
  paintTitle(titleBar("Maintain Inventory Categories"));
  screen().printAt(2, 1, twice(kHeading));
  screen().printAt(3, 1, twice(kTopBorder));
  screen().printAt(4, 1, twice(kBlankBoxLine));

  setCurrentLine(510);
  LayoutFile file(categoryLayout());
  file.open();
  prepareCategoryFile(file, CategoryCreate::AtMostOneRecord);
  CategoryNames names = readCategoryNames(file);

  for (int k = 1; k <= 13; ++k) {
    screen().printAt(k + 4, 1,
                     printUsing(kBoxLine + " " + kBoxLine,
                                {letter(k), names[k - 1], letter(k + 13), names[k + 12]}));
  }
  screen().printAt(18, 1, twice(kBottomBorder));
  screen().printAt(22, 1, titleBar("Press [F1] to exit when update is completed"), reverseAttr());
  normalColor();

  setCurrentLine(520);
  int c = 1;
  for (;;) {
    if (c < 1) c = 26;
    if (c > 26) c = 1;
    entry.EntryNoExit = 0;
    askField(namePosition(c), "", 30);
    const bool exit = entryIsExit();
    if (!exit && entry.EntryBack == 0 && !entry.Entry.empty()) names[c - 1] = fit(entry.Entry, 30);
    screen().locateP(namePosition(c));
    screen().print(names[c - 1]);
    if (exit) break;
    c += entry.EntryBack == 1 ? -1 : 1;
  }

  setCurrentLine(530);
  writeCategoryNames(file, names);
  file.close();
}

}  // namespace kv
