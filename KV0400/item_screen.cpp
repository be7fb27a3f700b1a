// The item screen: one inventory item as a form of its field table, shown after every move and
// every change, and the update that takes the fields one after another.
#include "KV0400/inventory_maintenance.h"
#include "KV0400/item_fields.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/cp437.h"
#include "common/form.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

const std::string kCommandLine =
    " [A]dd   [D]elete   [S]earch    [N]ext    [P]revious    [U]pdate    [F1] EXIT  ";
// The trailing blanks wipe the rest of the command line, which shares row 21.
const std::string kUpdateLine =
    "Press [F1] when update completed...                                            ";
const std::string kVendorHeading = " Vendor 1  Vendor 2  Vendor 3 ";
const char* const kVendorLabels[] = {
    " Vendor code..................................",
    " Stock number.................................",
    " Purchase unit descriptor.....................",
    " Purchase price...............................",
    " Number of counting units in a purchase unit..",
};

// The three vendor code fields have consecutive numbers. They are the fields where a "?" opens the
// vendor lookup.
bool isVendorCode(const TableField& f) {
  return f.field >= item_field::VendorCode1 && f.field < item_field::VendorCode1 + 3;
}

}  // namespace

// The frame goes first because showItem paints just the values and the lines below them.
// commandKeys then holds control until the exit key is pressed.
void InventoryMaintenance::itemScreen() {
  paintItemFrame();
  showItem();
  commandKeys();
}

void InventoryMaintenance::paintItemFrame() {
  setCurrentLine(300);
  paintTitle(titleBar("  Inventory Maintenance  -  Store : " + common.StoreName));
  for (const TableField& f : fields_) {
    screen().locateP(f.position());
    screen().print(f.prompt);
  }
  screen().printAt(11, 48, kVendorHeading, reverseAttr());
  screen().printAt(12, 48, std::string(30, cp437::kLine));
  // Rows 13 to 17 must match the vendor rows of the field table, whose own prompts are blank or
  // empty.
  int row = 13;
  for (const char* label : kVendorLabels) screen().printAt(row++, 1, label);
}

// Paints from item_ in memory, not from the file, so a caller that moves to another item must call
// readCurrentItem first.
void InventoryMaintenance::showItem() {
  setCurrentLine(310);
  screen().printAt(3, 1, printUsing("[POSITION NUMBER ####]", {currentItem_}), reverseAttr());
  normalColor();
  for (const TableField& f : fields_) showField(f);
  screen().locate(20, 1);
  screen().cursorOn(false);
  screen().print(std::string(79, cp437::kDoubleLine));
  showCommandLine();
}

void InventoryMaintenance::showCommandLine() {
  screen().printAt(21, 1, kCommandLine, reverseAttr());
  normalColor();
}

void InventoryMaintenance::showField(const TableField& f) {
  screen().printAt(f.row, f.valueCol(), tableFieldText(f, item_.rec));
}

bool InventoryMaintenance::acceptEntry(const TableField& f, const Answer& answer) {
  // The entry's index comes from its address, so f must refer to an element of fields_ itself; a
  // copy would give a meaningless index.
  const int index = static_cast<int>(&f - fields_.data());
  const std::string& typed = answer.text;
  if (index == kPostingIntervalEntry && typed != "P" && typed != "D" && typed != "W") {
    refuse(answer);
    return false;
  }
  // A category is one of the 26 letters of the category file, or none (a blank).
  if (index == kCategoryEntry && typed != " " && categoryRecord(typed[0]) == 0) {
    refuse(answer);
    return false;
  }
  switch (checkTableEntry(f, typed)) {
    case EntryCheck::Ok:
      return true;
    case EntryCheck::NotANumber:
      refuse(answer);
      return false;
    case EntryCheck::TooLarge:
      refuse(answer, "Number too large");
      return false;
  }
  return false;
}

// The order of the tests matters: leaving and going back come before any check, and the lookup
// replaces the "?" before the answer is checked, so a chosen code passes the same tests as a typed
// one.
FormStep InventoryMaintenance::takeField(const TableField& f, Answer answer) {
  setCurrentLine(340);
  if (answer.exit() || answer.back()) {
    showField(f);
    return usualStep(answer);
  }
  if (isVendorCode(f) && answer.text.find('?') != std::string::npos) {
    // The code is the first three characters of the chosen list line.
    answer.text = vendorLookup().substr(0, 3);
    if (answer.text.empty()) {  // nothing chosen: the same field again, over its own code
      showField(f);
      return FormStep::again();
    }
  }
  if (answer.text.empty()) {
    showField(f);
    return FormStep::next();
  }
  if (!acceptEntry(f, answer)) {
    showField(f);  // the field is asked again over the value it still holds
    return FormStep::again();
  }
  // Changes item_ in memory; the file gets it when updateAllFields ends.
  storeTableEntry(f, answer.text, item_.rec);
  showField(f);
  return FormStep::next();
}

std::string InventoryMaintenance::vendorLookup() {
  setCurrentLine(350);
  itemList_.forget();
  vendorList_.loadOnce({"Loading Vendor table. Please Stand by..."},
                       [this] { return vendorLookupLines(vendors_); });
  return vendorList_.choose().line;
}

// Runs the whole table as one form, then writes the record once, even when no field was changed.
void InventoryMaintenance::updateAllFields() {
  setCurrentLine(330);
  screen().printAt(21, 1, kUpdateLine, reverseAttr());
  normalColor();
  std::vector<FormField> form;
  form.reserve(fields_.size());
  for (const TableField& f : fields_) {
    Field field{f.row, f.col + 1, f.prompt, f.entryMax()};
    field.lookUp = isVendorCode(f);
    // The handler keeps a reference to the table entry, so fields_ must not be resized while the
    // form runs.
    form.push_back({field, [this, &f](const Answer& a) { return takeField(f, a); }});
  }
  // F1 ends the update at once; the record is written with what was changed so far.
  runForm(form, FirstFieldBack::kStay);
  writeCurrentItem();
}

// Writes item_ under currentItem_, so the two must belong together: changing the number without
// reading first would put the old item's data over another record.
void InventoryMaintenance::writeCurrentItem() {
  setCurrentLine(360);
  items_.write(currentItem_, item_.rec);
}

// Replaces item_ as a whole; changes not yet written are lost.
void InventoryMaintenance::readCurrentItem() {
  item_ = InventoryItem(items_.read(currentItem_));
}

}  // namespace kv
