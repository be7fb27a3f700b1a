// The record screens of the files kept by number or by code: the stores, the company, the
// store parameters, the vendors, the menu items and the prep tasks. Each is a table of the
// fields the manager keeps; every other byte of a record stays as the file holds it.
#include <algorithm>
#include <cctype>
#include <memory>

#include "KV0230/setup_files.h"
#include "KV0230/store_setup.h"
#include "common/common_block.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/screen.h"
#include "common/text_file.h"
#include "formats/company.h"
#include "formats/inventory.h"
#include "formats/prep.h"
#include "formats/sales.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "formats/store_settings.h"

namespace kv {

namespace {

// Friday has index 0. The payroll note looks a name up by decoded day minus 1, and the prep usage
// rates add the same index to PrepUsage1, so the order must match the order of those fields.
constexpr const char* kWeekdays[] = {"Friday", "Saturday", "Sunday", "Monday",
                                     "Tuesday", "Wednesday", "Thursday"};

EditField text(int row, const char* prompt, int field, int width) {
  return {.row = row, .col = 3, .prompt = prompt, .field = field, .width = width};
}

EditField number(int row, const char* prompt, int field, int width, double low, double high,
                 const char* mask) {
  return {.row = row,
          .col = 3,
          .prompt = prompt,
          .field = field,
          .width = width,
          .kind = EditKind::kNumber,
          .low = low,
          .high = high,
          .mask = mask};
}

// low keeps its default of 0, so 0 is within range; where some values in between make no sense,
// the screen needs a refusal too.
EditField digits(int row, const char* prompt, int field, int width, double high) {
  return {.row = row,
          .col = 3,
          .prompt = prompt,
          .field = field,
          .width = width,
          .kind = EditKind::kDigits,
          .high = high};
}

// A code that names files or is compared exactly: letters and digits only.
bool plainCode(const std::string& code) {
  // Trailing blanks are the field's padding and are cut first: "AB " passes, while "A B" and an
  // all-blank code fail. The parameter is unsigned because isalnum is undefined for a negative
  // char.
  const std::string t = rtrim(code);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) {
    return std::isalnum(c) != 0;
  });
}

// Another record of `path` whose `field` holds the same text as record n's.
bool heldElsewhere(const Layout& layout, const std::string& path, int field, long n,
                   const Record& rec) {
  LayoutFile file(layout);
  file.open(path);
  // Skipping record n lets a record be saved again under its own code. A new record comes with n =
  // 0, which no r equals, so the whole file is searched.
  for (long r = 1; r <= file.wholeRecords(); ++r)
    if (r != n && file.read(r).text(field) == rec.text(field)) return true;
  return false;
}

// The look-up of an inventory item: its number as typed.
std::function<std::optional<std::string>()> itemLookUp(const Installation& inst) {
  // The installation is captured by copy because the returned function outlives this call. The
  // list is read when the look-up runs, so it shows the items then on file.
  return [inst] { return chooseFromList(itemLines(inst), 3); };
}

}  // namespace

FamilyScreen storesScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "STORES OF THE INSTALLATION";
  f.what = "store";
  f.layout = &storeLayout();
  f.path = layoutFileName(storeLayout(), inst);
  using namespace store_field;
  // The store number is kept with leading zeros, 7 as "007"; the duplicate check and the
  // comparison with common.StoreNo work on text and depend on that one spelling.
  f.fields = {
      digits(4, "Store number           : ", StoreNo, 3, 999),
      text(5, "Store name             : ", StoreName, 30),
      text(6, "Address                : ", LookupText68, 30),
      text(7, "City, state, ZIP       : ", LookupText98, 30),
      text(8, "Telephone              : ", LookupText128, 10),
      digits(9, "Opening date (MMDDYY)  : ", StoreDate, 6, 999999),
      number(10, "First business hour    : ", FirstHour, 2, 0, 23, "##"),
      digits(11, "Ledger company number  : ", GlUserNo, 3, 999),
      digits(12, "Payables company number: ", PayablesCompany, 3, 999),
  };
  f.heading = " No   Store name";
  f.listWidth = 40;
  // A blank store number gives an empty line, which keeps the record out of the list.
  f.listLine = [](long, const Record& r) {
    const StoreRecord s(r);
    return rtrim(s.storeNo()).empty() ? std::string() : " " + s.storeNo() + "  " + s.storeName();
  };
  f.newRecord = [] {
    // Sets the adjacent fields Value1 to Value1 + 11 to 0, so that none of them is left with the
    // layout's fill.
    Record r(storeLayout());
    for (int i = 0; i < 12; ++i) r.setNum(Value1 + i, 0);
    return r;
  };
  f.deletion = DeleteRule::kRemove;  // stores are found by number, never by record
  // Refuses only the store selected in the common block, matched by its number as text; removing
  // it would leave the selection without a record.
  f.inUse = [](long, const Record& r) {
    return StoreRecord(r).storeNo() == common.StoreNo
               ? std::string("the store in use: change the store first")
               : std::string();
  };
  f.refusal = [path = f.path](long n, const Record& r) {
    if (heldElsewhere(storeLayout(), path, StoreNo, n, r))
      return "Store " + StoreRecord(r).storeNo() + " is already on file";
    return std::string();
  };
  return f;
}

// heading, listLine and newRecord stay unset: the screen describes a file of one record, the kind
// editOneRecord handles. Deletion is switched off explicitly because the default rule is kBlank.
FamilyScreen companyScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "COMPANY";
  f.what = "company settings";
  f.layout = &companyLayout();
  f.path = layoutFileName(companyLayout(), inst);
  f.fields = {
      text(4, "Company name                  : ", company_field::CompanyName, 30),
      {.row = 6,
       .col = 3,
       .prompt = "Order projection mode (P/O)   : ",
       .field = company_field::ModeFlag,
       .width = 1,
       .kind = EditKind::kLetters,
       .letters = "PO",
       .note = [](const Record& r) {
         return r.text(company_field::ModeFlag) == "P" ? std::string("projection only")
                                                        : std::string("orders");
       }},
  };
  f.deletion = DeleteRule::kNone;
  return f;
}

FamilyScreen storeParamsScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "STORE PARAMETERS";
  f.what = "store's parameters";
  f.layout = &storeParamsLayout();
  f.path = layoutFileName(storeParamsLayout(), inst);
  // Shared by the field's note and the list line, so both name the same day. The stored digit goes
  // through payrollDecodeDay first; a result of 1 reads as Friday, 7 as Thursday, and the range
  // test keeps other results from indexing outside kWeekdays.
  auto weekdayOf = [](const Record& r) {
    const int d = payrollDecodeDay(r.num(store_params::kPayrollDigit));
    return d >= 1 && d <= 7 ? std::string(kWeekdays[d - 1]) : std::string("not set");
  };
  f.fields = {
      digits(4, "Store number                  : ", store_params::kStoreNo, 3, 999),
      {.row = 6,
       .col = 3,
       .prompt = "Payroll week starts (0-7)     : ",
       .field = store_params::kPayrollDigit,
       .width = 1,
       .kind = EditKind::kDigits,
       .high = 7,
       .note = weekdayOf},
  };
  f.heading = " Store  Payroll week starts";
  f.listWidth = 36;
  f.listLine = [weekdayOf](long, const Record& r) {
    return " " + r.text(store_params::kStoreNo) + "    " + weekdayOf(r);
  };
  f.newRecord = [] { return Record(storeParamsLayout()); };
  f.deletion = DeleteRule::kRemove;
  // Keeps one record per store; the path is copied in because f is a local of this function.
  f.refusal = [path = f.path](long n, const Record& r) {
    if (heldElsewhere(storeParamsLayout(), path, store_params::kStoreNo, n, r))
      return "Store " + r.text(store_params::kStoreNo) + " already has its parameters";
    return std::string();
  };
  return f;
}

FamilyScreen vendorsScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "VENDORS";
  f.what = "vendor";
  f.layout = &vendorLayout();
  f.path = layoutFileName(vendorLayout(), inst);
  using namespace vendor_field;
  f.fields = {
      text(4, "Vendor code            : ", VendorCode, 3),
      text(5, "Vendor name            : ", VendorName, 20),
      text(6, "Address                : ", Address, 30),
      text(7, "City, state, ZIP       : ", CityStateZip, 30),
      text(8, "Contact                : ", Contact, 20),
      text(9, "Payables vendor number : ", PayablesVendorNo, 7),
  };
  f.heading = " Code  Vendor name";
  f.listWidth = 30;
  f.listLine = [](long, const Record& r) {
    const VendorRecord v(r);
    return rtrim(v.code()).empty() ? std::string() : " " + v.code() + "   " + v.name();
  };
  f.newRecord = [] { return Record(vendorLayout()); };
  f.deletion = DeleteRule::kRemove;  // items name their vendors by code
  // Items refer to a vendor by code, not by record number, so the item file of each listed store
  // has to be searched. The first item carrying the code ends the search and is named in the
  // answer, as in "item 12 TOMATOES of store 003".
  f.inUse = [inst](long, const Record& r) {
    const std::string code = VendorRecord(r).code();
    for (const std::string& store : storeNumbers(inst)) {
      const Installation other = storeInstallation(inst, store);
      // A store without an item file supplies nothing; looking must not make it one.
      if (fileLength(layoutFileName(inventoryItemLayout(), other)) < 0) continue;
      LayoutFile items = openLayoutFile(inventoryItemLayout(), other);
      for (long k = 1; k <= items.wholeRecords(); ++k) {
        const InventoryItem item(items.read(k));
        if (item.vendorPosition(code) > 0)
          return "item " + std::to_string(k) + " " + rtrim(item.description()) + " of store " +
                 store;
      }
    }
    return std::string();
  };
  // The form of the code is tested first, so an empty code gets that message and no duplicate
  // search.
  f.refusal = [path = f.path](long n, const Record& r) {
    if (!plainCode(r.text(VendorCode))) return std::string("A vendor code is letters and digits");
    if (heldElsewhere(vendorLayout(), path, VendorCode, n, r))
      return "Vendor " + rtrim(r.text(VendorCode)) + " is already on file";
    return std::string();
  };
  return f;
}

FamilyScreen salesItemsScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "MENU ITEMS OF STORE #" + inst.storeNo;
  f.what = "menu item";
  f.layout = &salesItemLayout();
  f.path = layoutFileName(salesItemLayout(), inst);
  using namespace sales_field;
  EditField recipe = number(6, "Recipe        : ", sales_field::RecipeRecord, 4, 0, 32767, "####");
  // The lines of recipeLines open with a three-digit number, and the key width of 3 cuts it out:
  // choosing the line of recipe 12 answers "012", which the field takes as 12.
  recipe.lookUp = [inst] { return chooseFromList(recipeLines(inst), 3, 50); };
  recipe.note = [inst](const Record& r) {
    const long n = static_cast<long>(r.num(sales_field::RecipeRecord));
    return n == 0 ? std::string("(none)") : recipeName(inst, n);
  };
  f.fields = {
      text(4, "Name          : ", ItemName, 18),
      number(5, "Price         : ", Price, 7, 0, 9999.99, "####.##"),
      recipe,
      text(7, "Class code    : ", ClassCode, 1),
  };
  static const char* const kMixPrompts[] = {"Mix Friday    : ", "Mix Saturday  : ", "Mix Sunday    : ",
                                            "Mix Monday    : ", "Mix Tuesday   : ", "Mix Wednesday : ",
                                            "Mix Thursday  : "};
  // Prompt d belongs to field Mix1 + d on row 9 + d: Monday, d = 3, is Mix1 + 3 on row 12.
  for (int d = 0; d < 7; ++d)
    f.fields.push_back(number(9 + d, kMixPrompts[d], Mix1 + d, 7, 0, 9999.99, "####.##"));
  static const char* const kSecondPrompts[] = {"Seconds, station 1 : ", "Seconds, station 2 : ",
                                               "Seconds, station 3 : ", "Seconds, station 4 : ",
                                               "Seconds, station 5 : ", "Seconds, station 6 : "};
  // The seconds share rows 9 to 14 with the mixes, hence column 42. Being appended last, they are
  // asked after the whole left column.
  for (int k = 0; k < 6; ++k) {
    EditField s = number(9 + k, kSecondPrompts[k], Seconds1 + k, 5, 0, 32767, "#####");
    s.col = 42;
    f.fields.push_back(s);
  }
  f.heading = " No   Menu item              Price";
  f.listWidth = 40;
  // A record is hidden only when name, price and recipe are all empty, as blankFields leaves them;
  // an item with a price but no name stays listed and can still be picked.
  f.listLine = [](long n, const Record& r) {
    const SalesItem s(r);
    if (rtrim(s.name()).empty() && s.price() == 0 && s.recipeRecord() == 0) return std::string();
    return printUsing(" ###  ", {static_cast<double>(n)}) + s.name() + "  " +
           printUsing("####.##", {static_cast<double>(s.price())});
  };
  f.newRecord = [] {
    Record r(salesItemLayout());
    blankFields(r);
    return r;
  };
  f.blank = blankFields;  // the record stays: nothing is renumbered
  // The cost is worked out again from the store's files at each painting, so it follows the recipe
  // number the record holds at that moment.
  f.showMore = [inst](long, const Record& r) {
    const SalesItem s(r);
    const RecipeBook book = readBook(inst);
    const RecipeCosts costs = storeCosts(inst, book);
    const float cost = costs.recipeCost(s.recipeRecord());
    std::string line = "Food cost " + printUsing("###.##", {static_cast<double>(cost)});
    // Avoids dividing by a price of 0, where the cost stands alone. A cost of 1.50 at a price of
    // 6.00 gives 100 x 1.50 / 6.00 = 25.0 %.
    if (s.price() > 0)
      line += printUsing("  = ###.# % of the price", {100.0 * cost / s.price()});
    screen().printAt(5, 36, line);
    screen().printAt(8, 3, "Product mix: sold per 100 of the day's volume");
  };
  return f;
}

FamilyScreen prepTasksScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "PREP TASKS OF STORE #" + inst.storeNo;
  f.what = "prep task";
  f.layout = &prepTaskLayout();
  f.path = layoutFileName(prepTaskLayout(), inst);
  using namespace prep_field;
  EditField item = number(4, "Inventory item     : ", ItemRecord, 3, 1, 999, "###");
  item.lookUp = itemLookUp(inst);
  item.note = [inst](const Record& r) {
    const std::string name = itemName(inst, static_cast<long>(r.num(ItemRecord)));
    return name.empty() ? std::string("(not on file)") : name;
  };
  f.fields = {
      item,
      text(5, "Task name          : ", TaskName, 20),
      number(6, "Units per batch    : ", BatchSize, 5, 0, 32767, "#####"),
      number(7, "Hours per batch    : ", BatchHours, 5, 0, 99.99, "##.##"),
  };
  f.heading = " Item  Task name             Batch";
  f.listWidth = 40;
  f.listLine = [](long, const Record& r) {
    const PrepTask t(r);
    return printUsing(" ###   ", {static_cast<double>(t.itemRecord())}) + t.taskName() +
           printUsing("  #####", {static_cast<double>(t.batchSize())});
  };
  f.newRecord = [] {
    Record r(prepTaskLayout());
    blankFields(r);
    return r;
  };
  f.deletion = DeleteRule::kRemove;  // the prep schedule reads every task; none is referred to
  f.maxRecords = 30;                 // the prep schedule's limit
  // itemName is empty both for a number outside the file and for an item with a blank description,
  // so neither can carry a task.
  f.refusal = [inst](long, const Record& r) {
    if (itemName(inst, static_cast<long>(r.num(ItemRecord))).empty())
      return std::string("The inventory item is not on file");
    return std::string();
  };

  // The usage rates of the task's item per weekday live in the item's own record.
  auto rates = std::make_shared<InventoryItem>();
  // rates is one item record that the functions below share: loadItem fills it, editMore changes
  // it and alsoSave writes it back. The shared pointers keep it alive after this function returns
  // and let copies of those functions work on the same record.
  auto rateFields = std::make_shared<std::vector<EditField>>();
  // These fields index the item's layout, not the task's, so they may be shown or edited only
  // against rates->rec.
  for (int d = 0; d < 7; ++d) {
    EditField e = number(10 + d, "", item_field::PrepUsage1 + d, 8, 0, 99999.99, "#####.##");
    // Width 34 lines up the colons: the opening words take 24 characters and Wednesday, the
    // longest day, 9 more, 33 in all.
    e.prompt = fit(std::string("Used per 100 of volume, ") + kWeekdays[d], 34) + ": ";
    rateFields->push_back(e);
  }
  // Reads the item afresh and tells whether its number is within the file. If not, rates becomes
  // an empty item, so no figures linger from an earlier task.
  auto loadItem = [inst, rates](const Record& r) {
    const long k = static_cast<long>(r.num(ItemRecord));
    LayoutFile items = openLayoutFile(inventoryItemLayout(), inst);
    *rates = k >= 1 && k <= items.wholeRecords() ? InventoryItem(items.read(k)) : InventoryItem();
    return k >= 1 && k <= items.wholeRecords();
  };
  // Painting reloads rates from the file and drops what was typed into it, so this must not run
  // between editMore and alsoSave.
  f.showMore = [loadItem, rates, rateFields](long, const Record& r) {
    if (loadItem(r)) showFields(*rateFields, rates->rec);
  };
  // Has to follow the task's own fields, since the item number typed there decides whose rates are
  // loaded.
  f.editMore = [loadItem, rates, rateFields](long, Record& r) {
    if (!loadItem(r)) return true;  // refused as not on file
    showFields(*rateFields, rates->rec);
    return editFields(*rateFields, rates->rec);
  };
  // Writes the whole item record, not just the seven rates, so rates must still hold the item r
  // names, as editMore left it. Opening the file through the save set makes task and item change
  // together. A number outside the file writes nothing.
  f.alsoSave = [inst, rates](SaveSet& save, long, const Record& r) {
    const long k = static_cast<long>(r.num(ItemRecord));
    LayoutFile items = openStagedLayoutFile(save, inventoryItemLayout(), inst);
    if (k >= 1 && k <= items.wholeRecords()) items.write(k, rates->rec);
  };
  return f;
}

FamilyScreen settingsScreen(const Installation& inst) {
  FamilyScreen f;
  f.title = "SETTINGS OF STORE #" + inst.storeNo;
  f.what = "settings";
  f.layout = &storeSettingsLayout();
  f.path = layoutFileName(storeSettingsLayout(), inst);
  using namespace store_settings;
  // The prompt is empty because showMore paints the label on the row above, which leaves this row
  // to the 64 characters.
  EditField folder = text(5, "", kExportFolder, 64);
  EditField calendar = number(8, "Fiscal calendar (13 or 12)          : ", kFiscalPeriods, 2, 12, 13, "##");
  calendar.note = [](const Record& r) {
    return r.num(kFiscalPeriods) == 12 ? std::string("4-4-5 weeks a quarter")
                                       : std::string("13 periods of 4 weeks");
  };
  EditField yearStart = digits(9, "First day of the fiscal year        : ", kFiscalYearStart, 8, 99991231);
  yearStart.note = [](const Record& r) {
    return r.num(kFiscalYearStart) == 0 ? std::string("YYYYMMDD; 0 = January 1") : std::string("YYYYMMDD");
  };
  f.fields = {
      folder,
      number(7, "Hour the business day starts (0-23) : ", kDayStartHour, 2, 0, 23, "##"),
      calendar,
      yearStart,
      number(10, "Weeks of the history recomputation  : ", kHistoryWeeks, 2, 1, 52, "##"),
      number(11, "Count tolerance, percent            : ", kCountTolerance, 3, 0, 999, "###"),
      text(12, "Store code in the chain             : ", kChainStoreCode, 12),
      number(13, "Nightly import wait, seconds        : ", kNightlyWait, 5, 0, 32767, "#####"),
  };
  // Starts from the values readStoreSettings returns for the store instead of the layout's fill.
  f.newRecord = [inst] { return storeSettingsRecord(readStoreSettings(inst)); };
  f.deletion = DeleteRule::kNone;
  f.showMore = [](long, const Record&) {
    screen().printAt(4, 3, "Folder where the point of sale leaves its sales exports:");
  };
  // Catches what the field's range lets through. 20241301 / 100 is 202413, whose last two digits
  // give month 13, so it is refused; 20240401 gives month 4 and day 1 and passes. 0 is accepted
  // and stands for January 1.
  f.refusal = [](long, const Record& r) {
    const long day = static_cast<long>(r.num(kFiscalYearStart));
    const long month = day / 100 % 100, date = day % 100;
    if (day != 0 && (day < 19840101 || month < 1 || month > 12 || date < 1 || date > 31))
      return std::string("The first day of the fiscal year is a date YYYYMMDD, or 0");
    return std::string();
  };
  return f;
}

}  // namespace kv
