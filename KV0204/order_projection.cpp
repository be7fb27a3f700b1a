// KV0204, the inventory order projection: the calculation from the beginning date to the
// order quantities, and the printed projection and order.
//
// Step labels (the LINE of an error-log line):
//   300  beginning date in the weekly projection file
//   310  notice: days on the volume history
//   320  volume measure from the system definitions
//   330  volume history
//   340  volume averages of the span
//   400  sales item and inventory files
//   410  sales mix
//   420  projected sales
//   500  batch-made items
//   510  ingredient ratios
//   520  usage from recipes
//   530  usage from sub-recipes
//   540  usage from batch recipes
//   600  order quantities
//   820  order file
//   830  printing
//   840  store name
#include "KV0204/order_projection.h"

#include <cmath>

#include "KV0204/order_quantity.h"
#include "KV0204/order_report.h"
#include "KV0204/volumes.h"
#include "common/clock.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/printer.h"
#include "common/program.h"
#include "common/run_error.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "formats/labor.h"
#include "formats/recipe_usage.h"
#include "formats/sales.h"
#include "formats/store.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

constexpr int kMaxSpanDays = 90;

// historyNotice prints exactly four lines from this list or the next one, so both must keep four
// entries.
const char* const kEmptyFileNotice[] = {
    "  There are no projection  averages on file for this  store.  If you",
    "would like to make modifications to the projected volumes, exit this",
    "function.  If you do not make  modifications the system will use the",
    "volume history as a basis for running this projection...",
};
const char* const kNotInRangeNotice[] = {
    "  There are no projection averages on file for the date range selected.",
    "If you would like to make modifications to the projected volumes, exit",
    "this function.   If you do not make  modifications the system will use",
    "the volume history for the days that do not have averages...",
};

// A file that ends in part of a record: the part is not used.
bool endsInPart(double count) {
  // The count is in records and may have a fraction: 12.0 gives false, 12.4 gives true.
  return count > std::floor(count);
}

using dates::twoDigits;

}  // namespace

// The steps hand results on through members, so their order is fixed: avgBase_ leads to
// dayVolume_, that to itemSales_ and recipeOf_, and those to usage_, which the last step turns
// into orders in the item file.
void OrderProjection::calculate() {
  paintScreen();
  locateBeginningDate();
  paintScreen();
  projectVolumes();
  paintScreen();
  projectItemSales();
  projectUsage();
  calculateOrderQuantities();
}

void OrderProjection::locateBeginningDate() {
  setCurrentLine(300);
  status("Locating beginning date in averages file...");
  ProjectionFile projection = openFile<ProjectionDay>(currentInstallation());
  // A file holding less than one whole record counts as empty.
  if (projection.count() < 1) {
    avgBase_ = kNoAveragesRecord;
    historyNotice(true);
    return;
  }
  // The kv:: is needed, because the member function of the same name hides the free one here.
  const BeginningRecord found = kv::locateBeginningDate(projection, beginDay_);
  // Taken over even when the date was not found, since spanVolumes needs a base in either case.
  avgBase_ = found.avgBase;
  if (!found.found) {
    noAveragesForRange_ = true;
    historyNotice(false);
  }
}

void OrderProjection::historyNotice(bool emptyFile) {
  // Replaces the caller's step label, so a caller that goes on to more work has to set its own
  // again, as projectVolumes does with 320.
  setCurrentLine(310);
  for (int i = 0; i < 4; ++i)
    screen().printAt(2 + i, 1, emptyFile ? kEmptyFileNotice[i] : kNotInRangeNotice[i]);
  // leave() does not return, so coming back from this function means the user chose to continue.
  if (Menu{{"Continue with projection", "   Exit this function"}, 5}.choose() == 2) leave();
}

void OrderProjection::projectVolumes() {
  setCurrentLine(320);
  status("Getting orientation...");
  {
    auto definitions = openFile<SystemDefinitions>(currentInstallation());
    if (definitions.count() <= 0) fatalStop("Volume orientation not defined...");
    // The history and the averages are both read with this one letter, which keeps them in the
    // same measure when a span mixes days from the two.
    volumeBasis_ = readDefinitions(definitions).volumeIsTransactions() ? 'T' : 'D';
  }

  setCurrentLine(330);
  status("Loading volume history...");
  std::array<double, 7> history{};
  {
    HistoryFile file = openFile<VolumeHistory>(currentInstallation());
    if (file.count() <= 0) fatalStop("Volume history not defined...");
    history = historyVolumes(file, volumeBasis_);
  }

  setCurrentLine(340);
  status("Loading volume averages...");
  const int span = spanDays();
  // A span of 90 days passes and 91 stops, before any averages are read.
  if (span > kMaxSpanDays) fatalStop("Cannot project more the 90 days...");
  SpanVolumes volumes;
  {
    AveragesFile averages = openFile<Averages>(currentInstallation());
    volumes = spanVolumes(averages, history, avgBase_, beginDay_, span, volumeBasis_);
  }
  // Without any volume there is nothing to project sales from, so the run ends here and does not
  // write an order of zeros.
  if (volumes.total <= 0) fatalStop("No volumes on file...");
  // Moves just the day list; usedHistory, read next, is unaffected.
  dayVolume_ = std::move(volumes.day);
  // The flag may already be set by locateBeginningDate, so it is only ever raised here and one
  // test below covers both cases.
  if (volumes.usedHistory) noAveragesForRange_ = true;
  if (noAveragesForRange_) historyNotice(false);
}

void OrderProjection::projectItemSales() {
  setCurrentLine(400);
  status("Opening system files...");
  auto sales = openFile<SalesItem>(currentInstallation());
  if (salesItemCount(sales) < 1) fatalStop("Sales items have not been defined...");
  {
    // Opened only to check that there is at least one whole item; projectUsage opens the file
    // again for its own reading.
    auto inventory = openFile<InventoryItem>(currentInstallation());
    if (inventory.wholeRecords() < 1) fatalStop("Inventory has not been defined...");
  }

  setCurrentLine(410);
  status("Loading average sales figures...");
  const std::vector<SalesMixItem> mix = readSalesMix(sales);
  sales.close();
  // Cleared first so that a repeated calculation does not append to the old list. Entry i must
  // stay the recipe of itemSales_[i], as addRecipes takes the two together.
  recipeOf_.clear();
  for (const SalesMixItem& m : mix) recipeOf_.push_back(m.recipe);

  setCurrentLine(420);
  status("Calculating projected sales...");
  // Only the day list is filled in; total and usedHistory were already dealt with in
  // projectVolumes.
  SpanVolumes span;
  span.day = dayVolume_;
  itemSales_ = projectedSales(mix, span, beginDay_, menuList_);
}

void OrderProjection::projectUsage() {
  RecipeFile recipes = openFile<Recipes>(currentInstallation());
  RecipeFile batches = openFile<BatchRecipes>(currentInstallation());
  RecipeFile subs = openFile<SubRecipes>(currentInstallation());
  const RecipeBook book = readRecipeBook(recipes, batches, subs);
  recipes.close();
  batches.close();
  subs.close();

  auto inventory = openFile<InventoryItem>(currentInstallation());
  // Whole records only, so a part of a record at the end of the file gets neither a ratio nor
  // usage.
  const long items = inventory.wholeRecords();
  RecipeUsage walk(book, items);

  setCurrentLine(500);
  status("Locating batch recipes...");
  // The calls on walk keep one order: batch marks, ratios, recipes, sub-recipes, batch recipes.
  // The usage is taken out only after the last of them.
  walk.markBatchMade();

  setCurrentLine(510);
  status("Building Ingredient ratio tables...");
  std::vector<float> ratios;
  ratios.reserve(static_cast<size_t>(items));
  // Item k goes to ratios[k - 1], the same numbering that calculateOrders uses for the usage.
  for (long k = 1; k <= items; ++k)
    ratios.push_back(InventoryItem(inventory.read(k)).servingsPerCount());
  inventory.close();
  walk.setRatios(std::move(ratios));

  setCurrentLine(520);
  status("Calculating Inventory usage from recipes...");
  walk.addRecipes(itemSales_, recipeOf_);
  // With no sub-recipes the step label and status are skipped too, so the log and screen name only
  // stages that ran.
  if (!book.subRecipes.empty()) {
    setCurrentLine(530);
    status("Calculating Inventory usage from sub-recipes...");
    walk.addSubRecipes();
  }
  if (!book.batchRecipes.empty()) {
    setCurrentLine(540);
    status("Calculating Inventory usage from batch-recipes...");
    walk.addBatchRecipes();
  }
  usage_ = walk.usage();
}

void OrderProjection::calculateOrderQuantities() {
  setCurrentLine(600);
  status("Calculating " + modeText() + "...");
  // Every item's order figures are one save: a kill on the way leaves the old figures in all
  // the items, not the new ones in some.
  SaveSet save;
  // Opened through the save, so the writes of calculateOrders go to its staged copy and the real
  // item file keeps its old figures until the commit.
  LayoutFile inventory = openStagedLayoutFile(save, inventoryItemLayout(), currentInstallation());
  calculateOrders(inventory, vendorCode_, usage_);
  // Closed before the commit so that the copy is finished when it takes the place of the old file.
  inventory.close();
  // Its list goes later: its folder is synced along with the next save or the common block.
  save.commit(SaveSet::Tidy::kLater);
}

// Reads everything from the files and uses no member that calculate() fills, so it also works when
// an order is printed without a calculation in this run.
std::vector<std::string> OrderProjection::dataNotes() {
  auto sales = openFile<SalesItem>(currentInstallation());
  std::vector<int> recipeOf;
  for (const SalesMixItem& m : readSalesMix(sales)) recipeOf.push_back(m.recipe);
  const bool salesCut = endsInPart(sales.count());
  sales.close();
  auto inventory = openFile<InventoryItem>(currentInstallation());
  const long items = inventory.wholeRecords();
  const bool inventoryCut = endsInPart(inventory.count());
  inventory.close();

  RecipeFile recipes = openFile<Recipes>(currentInstallation());
  RecipeFile batches = openFile<BatchRecipes>(currentInstallation());
  RecipeFile subs = openFile<SubRecipes>(currentInstallation());
  std::vector<std::string> notes =
      recipeProblems(readRecipeBook(recipes, batches, subs), recipeOf, items);
  if (salesCut) notes.push_back("Sales item file ends in part of a record, not used");
  if (inventoryCut) notes.push_back("Inventory item file ends in part of a record, not used");
  return notes;
}

namespace {

// Besides its arguments it uses the system date and common.StoreName, which is why printProjection
// looks up the store name before calling it.
OrderHeading headingOf(bool orderMode, bool dayFirst, const int begin[3], const int end[3],
                       int addDays, const std::string& code, const VendorRecord& v) {
  OrderHeading h;
  h.orderMode = orderMode;
  h.dayFirst = dayFirst;
  h.processDate = dates::displayDate(clock::systemDateText(), common.OptionFlags);
  h.storeName = common.StoreName;
  for (int i = 0; i < 3; ++i) {
    h.begin[i] = twoDigits(begin[i]);
    h.end[i] = twoDigits(end[i]);
  }
  h.addDays = addDays;
  h.vendorCode = code;
  h.vendorName = v.name();
  h.address = v.address();
  h.cityStateZip = v.cityStateZip();
  h.contact = v.contact();
  return h;
}

}  // namespace

void OrderProjection::printProjection() {
  setCurrentLine(840);
  // When the store is not found, the name already in the common block stays.
  if (const std::optional<FoundStore> store = findStore(currentInstallation(), common.StoreNo))
    common.StoreName = cutAtDoubleBlank(store->store.storeName());
  const std::vector<std::string> notes = dataNotes();
  setCurrentLine(830);
  status("Printing...");
  printOrderReport(headingOf(false, dayFirst_, begin_, end_, addDays_, vendorCode_, vendor_),
                   readOrderFigures(), notes);
  common.ReviewStatus = "";
}

// Takes the figures from the item file and not from usage_, so the report shows what is saved
// there at the time of printing.
OrderFigures OrderProjection::readOrderFigures() {
  auto inventory = openFile<InventoryItem>(currentInstallation());
  OrderFigures figures = orderFigures(vendorCode_, inventory);
  inventory.close();
  return figures;
}

void OrderProjection::printOrder() {
  const std::vector<std::string> notes = dataNotes();
  // Read once and used twice: the same figures are printed and then saved, so the saved order
  // matches the paper.
  const OrderFigures figures = readOrderFigures();
  setCurrentLine(820);
  // The program file is looked for only when the vendor is PYA; for any other vendor the interface
  // is inactive.
  const bool interfaceActive = vendorCode_ == "PYA" && programFileFound("kv0pyaor.exe");
  // Only the choice is made before printing; saveOrder acts on it afterwards.
  const OrderFileChoice orderFile =
      chooseOrderFile(vendorCode_, twoDigits(begin_[0]), twoDigits(begin_[1]), interfaceActive);
  setCurrentLine(830);
  status("Printing...");
  // The order is delivered before anything of it is saved: F1 at the printer prompt leaves
  // the order file and the on-order stock as they were, and the order can be printed again.
  printOrderReport(headingOf(true, dayFirst_, begin_, end_, addDays_, vendorCode_, vendor_),
                   figures, notes);
  // Set again because printing changed the label to 830, and an error while saving should be
  // logged under the order file.
  setCurrentLine(820);
  // The beginning date goes in as one number, year, month, day: month 3, day 7 of 2026 gives
  // 20260000 + 300 + 7 = 20260307.
  saveOrder(figures, orderFile, !interfaceActive, vendorCode_,
            dates::fullYear(begin_[2]) * 10000L + begin_[0] * 100L + begin_[1]);
}

}  // namespace kv
