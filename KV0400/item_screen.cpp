// The item screen: one inventory item as a form of its field table, shown after every move and
// every change, and the update that takes the fields one after another.
#include <algorithm>

#include "KV0400/inventory_maintenance.h"
#include "KV0400/item_fields.h"
#include "common/browser.h"
#include "common/common_block.h"
#include "common/field_entry.h"
#include "common/print_using.h"
#include "common/run_error.h"
#include "common/screen.h"

namespace kv {

namespace {

const std::string kCommandLine =
    " [A]dd   [D]elete   [S]earch    [N]ext    [P]revious    [U]pdate    [F1] EXIT  ";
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

bool isVendorCode(const TableField& f) {
  return f.field >= item_field::VendorCode1 && f.field < item_field::VendorCode1 + 3;
}

}  // namespace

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
  screen().printAt(12, 48, std::string(30, '\xC4'));  // code 196, a thin line
  int row = 13;
  for (const char* label : kVendorLabels) screen().printAt(row++, 1, label);
}

void InventoryMaintenance::showItem() {
  setCurrentLine(310);
  screen().printAt(3, 1, printUsing("[POSITION NUMBER ####]", {currentItem_}), reverseAttr());
  normalColor();
  for (const TableField& f : fields_) showField(f);
  screen().locate(20, 1);
  screen().cursorOn(false);
  screen().print(std::string(79, '\xCD'));  // code 205, a double line
  showCommandLine();
}

void InventoryMaintenance::showCommandLine() {
  screen().printAt(21, 1, kCommandLine, reverseAttr());
  normalColor();
}

void InventoryMaintenance::showField(const TableField& f) {
  screen().printAt(f.row, f.valueCol(), tableFieldText(f, item_.rec));
}

bool InventoryMaintenance::acceptEntry(const TableField& f, const std::string& typed) {
  const int index = static_cast<int>(&f - fields_.data());
  if (index == kPostingIntervalEntry && typed != "P" && typed != "D" && typed != "W") {
    entryErrorBox();
    return false;
  }
  // A category is one of the 26 letters of the category file, or none (a blank).
  if (index == kCategoryEntry && typed != " " && categoryRecord(typed[0]) == 0) {
    entryErrorBox();
    return false;
  }
  switch (checkTableEntry(f, typed)) {
    case EntryCheck::Ok:
      return true;
    case EntryCheck::NotANumber:
      entryErrorBox();
      return false;
    case EntryCheck::TooLarge:
      entryErrorBox("Number too large");
      return false;
  }
  return false;
}

InventoryMaintenance::EditEnd InventoryMaintenance::editField(const TableField& f) {
  for (;;) {
    setCurrentLine(340);
    entry.EntryPrompt = f.prompt;
    entry.EntryPos = f.position();
    entry.EntryMax = f.entryMax();
    entry.EntryNoExit = 0;
    fieldEntry();
    if (entryIsExit()) {
      showField(f);
      return EditEnd::Exit;
    }
    const EditEnd end = entry.EntryBack == 1 ? EditEnd::Back : EditEnd::Next;
    std::string typed = entry.Entry;
    if (isVendorCode(f) && typed.find('?') != std::string::npos) {
      typed = vendorLookup().substr(0, 3);
      if (typed.empty()) continue;  // nothing chosen: the same field again
      entry.Entry = typed;
    }
    if (typed.empty()) {
      showField(f);
      return end;
    }
    if (!acceptEntry(f, typed)) continue;
    storeTableEntry(f, typed, item_.rec);
    showField(f);
    return end;
  }
}

std::string InventoryMaintenance::vendorLookup() {
  setCurrentLine(350);
  if (list_ != List::Vendors) {
    blinkColor();
    screen().printAt(23, 1, "Loading Vendor table. Please Stand by...");
    normalColor();
    screen().show();
    browser.BrowseList = padBrowseList(vendorLookupLines(vendors_), 10);
    list_ = List::Vendors;
    browser.BrowseFirst = 0;
    browser.BrowseStart = 0;
    screen().printAt(23, 1, std::string(49, ' '));
  }
  browser.BrowseCount = static_cast<int>(browser.BrowseList.size());
  browser.BrowseTop = 3;
  browser.BrowseLeft = 40;
  browser.BrowseRows = 10;
  browser.BrowseWidth = 30;
  browse();
  return browser.BrowseChoice;
}

void InventoryMaintenance::updateAllFields() {
  setCurrentLine(330);
  screen().printAt(21, 1, kUpdateLine, reverseAttr());
  normalColor();
  size_t i = 0;
  while (i < fields_.size()) {
    const EditEnd end = editField(fields_[i]);
    if (end == EditEnd::Exit) break;
    if (end == EditEnd::Back) {
      if (i > 0) --i;
    } else {
      ++i;
    }
  }
  writeCurrentItem();
}

void InventoryMaintenance::writeCurrentItem() {
  setCurrentLine(360);
  items_.write(currentItem_, item_.rec);
}

void InventoryMaintenance::readCurrentItem() {
  item_ = InventoryItem(items_.read(currentItem_));
}

}  // namespace kv
