// The category screen: the names of the 26 inventory categories A-Z in two boxed columns,
// typed one after another and written to the shared category file when the manager leaves.
#include "KV0400/inventory_maintenance.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/form.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"

namespace kv {

namespace {

const std::string kHeading = "Cat          Category name            ";
using namespace cp437;
const std::string kBarText(1, cp437::kBar);
const std::string kTopBorder = kTableTopLeft + std::string(2, kDoubleLine) + kTableTopTee +
                               std::string(33, kDoubleLine) + kTableTopRight;
const std::string kBlankBoxLine = kBarText + "  " + kBarText + std::string(33, ' ') + kBarText;
// The letter, then the 30 characters of its name.
const std::string kBoxLine =
    kBarText + "! " + kBarText + " \\                            \\  " + kBarText;
const std::string kBottomBorder = kTableBottomLeft + std::string(2, kDoubleLine) + kTableBottomTee +
                                  std::string(33, kDoubleLine) + kTableBottomRight;

std::string twice(const std::string& s) {
  return s + " " + s;
}

std::string letter(int k) {
  return std::string(1, static_cast<char>(64 + k));
}

// The name field of category c: the left box holds A-M, the right one N-Z.
Field nameField(int c) {
  return c <= 13 ? Field{c + 4, 6, "", 30} : Field{c - 9, 45, "", 30};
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
  file.open(currentInstallation());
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
  // The names are typed one category after another, round from Z to A and back from A to Z;
  // an empty answer keeps a name. F1 ends the typing.
  std::vector<FormField> form;
  for (int c = 1; c <= kCategoryCount; ++c) {
    const Field field = nameField(c);
    form.push_back({field, [&names, c, field](const Answer& a) {
                      if (a.typed()) names[c - 1] = fit(a.text, 30);
                      screen().printAt(field.row, field.col, names[c - 1]);
                      if (a.exit()) return FormStep::leave();
                      if (a.back()) return FormStep::goTo(c == 1 ? kCategoryCount - 1 : c - 2);
                      return FormStep::goTo(c == kCategoryCount ? 0 : c);
                    }});
  }
  runForm(form);

  setCurrentLine(530);
  // The 26 names are one save: a kill on the way leaves all the old names or all the new ones.
  const std::string path = file.recordFile().path();
  file.close();
  SaveSet save;
  LayoutFile staged(categoryLayout());
  staged.open(save.stage(path));
  writeCategoryNames(staged, names);
  staged.close();
  save.commit();
}

}  // namespace kv
