// The order calculation on the largest installation: 999 inventory items, 2,000 sales items
// with a recipe each, 100 sub-recipes and 50 batch recipes, a 90-day span from the first day
// of the projection weeks (28 days of averages, then the history). BM_OrderInputRead reads
// every record of the files the order reads, through their layouts; BM_Order90Days runs the
// calculation from the beginning date to the order quantities written into the item file. The
// goal is an order in under three times the read.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "KV0204/order_quantity.h"
#include "KV0204/volumes.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "formats/inventory.h"
#include "formats/recipe_usage.h"
#include "formats/sales.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 999;
constexpr int kSalesItems = 2000;
constexpr int kSubRecipes = 100;
constexpr int kBatchRecipes = 50;
// This is also the longest span OrderProjection::projectVolumes accepts, so the benchmark times
// the program's upper limit.
constexpr int kSpan = 90;

// Binary mode keeps the record bytes exactly as built, and truncation replaces whatever a file of
// that name held.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string bytesOf(const kv::Record& r) {
  return std::string(r.bytes().begin(), r.bytes().end());
}

// Every byte starts as zero, so a builder below sets just the fields it needs and the rest of the
// record stays zero.
kv::Record zeros(const kv::Layout& layout) {
  return kv::Record(layout, std::vector<uint8_t>(static_cast<size_t>(layout.recordLength), 0));
}

// Lives for one benchmark: the constructor writes the data files into a temporary folder and
// points the global kv::common at it, and the destructor undoes both. Files must be opened through
// currentInstallation() while the object exists.
class Installation {
 public:
  Installation() {
    char templ[] = "/tmp/kvbench-XXXXXX";
    // mkdtemp writes the generated name over the X characters, so templ has to be a writable array
    // and not a pointer to a literal.
    if (::mkdtemp(templ) == nullptr) std::abort();
    dir_ = templ;
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    // The copy has to be taken before the two assignments below, because the destructor puts it
    // back as a whole.
    saved_ = kv::common;
    kv::common.DataPath = data.string() + "/";
    kv::common.StoreNo = "001";

    beginDay_ = kv::dates::dayNumber(2026, 12, 1);
    std::string proj, avg, hist;
    for (int r = 1; r <= 28; ++r) {
      kv::ProjectionDay d;
      // Record r holds the day beginDay_ + r - 1: record 1 is 1 December and record 28 is 28
      // December. The beginning date passed to the calculation is therefore in the file.
      d.setDate(beginDay_ + static_cast<float>(r - 1));
      proj += bytesOf(d.rec);
      kv::HourlyVolumes v;
      // Fifteen hours a day: dollars run from 108 to 122, 1,725 in total, and transactions from 28
      // to 42, 525 in total. Either volume measure would be above zero.
      for (int h = 8; h <= 22; ++h) v.setDollars(h, 100.0f + h), v.setTrans(h, 20 + h);
      avg += bytesOf(v.rec);
      // The history takes seven records, matching the seven values historyVolumes returns.
      if (r <= 7) hist += bytesOf(v.rec);
    }
    writeFile(data / "KVDPROJ.001", proj);
    writeFile(data / "KVDAVG.001", avg);
    writeFile(data / "KVDAYSTK.001", hist);

    std::string items;
    for (int k = 1; k <= kItems; ++k) {
      kv::InventoryItem it = kv::newBlankItem();
      it.rec.setText(kv::item_field::Description, "ITEM " + std::to_string(k));
      // The offset k % 3 picks one of three vendor slots, and the package size and purchase unit
      // below use the same offset so that they belong to that slot. Item 1 uses the second slot,
      // item 3 the first. With PYA on every item, calculateOrders works out figures for all 999.
      it.rec.setText(kv::item_field::VendorCode1 + k % 3, "PYA");
      it.rec.setNum(kv::item_field::PackageSize1 + k % 3, 12);
      it.rec.setText(kv::item_field::PurchaseUnit1 + k % 3, "CS");
      // Gives 1 to 16, never 0; item 16 gets 1 and item 17 gets 2.
      it.rec.setNum(kv::item_field::ServingsPerCount, 1 + k % 16);
      items += bytesOf(it.rec);
    }
    writeFile(data / "KVDINVT.001", items);

    std::string sales, recipes, subs, batches;
    for (int j = 1; j <= kSalesItems; ++j) {
      kv::Record s = zeros(kv::salesItemLayout());
      s.setNum(kv::sales_field::RecipeRecord, j);
      // The mix runs from 0.5 to 6.5, so no day is without sales. For j = 1 the seven values are
      // 1.5, 2.5, 3.5, 4.5, 5.5, 6.5 and 0.5.
      for (int d = 0; d < 7; ++d) s.setNum(kv::sales_field::Mix1 + d, 0.5 + (j + d) % 7);
      s.setText(kv::sales_field::ClassCode, std::string(1, static_cast<char>('A' + j % 4)));
      sales += bytesOf(s);
      kv::Record r = zeros(kv::recipeLayout());
      for (int e = 0; e < 20; ++e) {
        // Nineteen ingredients are inventory items from 1 to 999; the twentieth is negative and
        // names a sub-recipe from 1 to 100. Recipe 1 starts with item 8 and ends with -2,
        // sub-recipe 2.
        const int n = e == 19 ? -(1 + j % kSubRecipes) : 1 + (j * 7 + e * 13) % kItems;
        r.setNum(kv::recipe::kIngredient1 + e, n);
        r.setNum(kv::recipe::kQuantity1 + e, 250 + e * 10);
      }
      recipes += bytesOf(r);
    }
    for (int s = 1; s <= kSubRecipes; ++s) {
      kv::Record r = zeros(kv::subRecipeLayout());
      for (int e = 0; e < 20; ++e) {
        r.setNum(kv::recipe::kIngredient1 + e, 1 + (s * 11 + e) % kItems);
        r.setNum(kv::recipe::kQuantity1 + e, 500);
      }
      subs += bytesOf(r);
    }
    for (int b = 1; b <= kBatchRecipes; ++b) {
      kv::Record r = zeros(kv::batchRecipeLayout());
      // The produced items are 19, 38 and so on up to 950, all different and inside the item file.
      // Batches also feed each other: batch 1 uses items 24 to 43, among them item 38, which batch
      // 2 produces.
      r.setNum(kv::recipe::kProducedItem, b * 19);
      r.setNum(kv::recipe::kBatchYield, 10);
      for (int e = 0; e < 20; ++e) {
        r.setNum(kv::recipe::kIngredient1 + e, 1 + (b * 23 + e) % kItems);
        r.setNum(kv::recipe::kQuantity1 + e, 1500);
      }
      batches += bytesOf(r);
    }
    writeFile(data / "KVDITEM.001", sales);
    writeFile(data / "KVDRECP.001", recipes);
    writeFile(data / "KVDSRECP.001", subs);
    writeFile(data / "KVDBRECP.001", batches);
  }
  ~Installation() {
    // The global block stops naming the folder before the folder is deleted.
    kv::common = saved_;
    fs::remove_all(dir_);
  }
  float beginDay() const { return beginDay_; }

 private:
  fs::path dir_;
  kv::CommonBlock saved_;
  float beginDay_ = 0;
};

// Sums every field not encoded as TextLeft, which forces each number to be decoded and not just
// its bytes loaded. Records count from 1, and converting the count to long drops a part of a
// record at the end.
template <class File>
double readAll(File& file) {
  double sum = 0;
  const long n = static_cast<long>(file.count());
  for (long r = 1; r <= n; ++r) {
    const kv::Record rec = file.read(r);
    for (size_t f = 0; f < rec.layout().fields.size(); ++f)
      if (rec.layout().fields[f].enc != kv::Enc::TextLeft) sum += rec.num(static_cast<int>(f));
  }
  return sum;
}

void BM_OrderInputRead(benchmark::State& state) {
  // Built ahead of the loop, so writing the files is not timed; opening them inside the loop is.
  Installation inst;
  for (auto _ : state) {
    double sum = 0;
    for (const kv::Layout* l :
         {&kv::weeklyProjectionLayout(), &kv::averagesLayout(), &kv::volumeHistoryLayout(),
          &kv::salesItemLayout(), &kv::inventoryItemLayout(), &kv::recipeLayout(),
          &kv::subRecipeLayout(), &kv::batchRecipeLayout()}) {
      kv::LayoutFile f(*l);
      f.open(kv::currentInstallation());
      sum += readAll(f);
    }
    // Keeps the compiler from dropping the reads because nothing else uses the sum.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_OrderInputRead)->Unit(benchmark::kMillisecond);

void BM_Order90Days(benchmark::State& state) {
  Installation inst;
  for (auto _ : state) {
    kv::ProjectionFile projection = kv::openFile<kv::ProjectionDay>(kv::currentInstallation());
    const kv::BeginningRecord begin = kv::locateBeginningDate(projection, inst.beginDay());
    projection.close();
    kv::HistoryFile history = kv::openFile<kv::VolumeHistory>(kv::currentInstallation());
    const std::array<double, 7> hist = kv::historyVolumes(history, 'D');
    kv::AveragesFile averages = kv::openFile<kv::Averages>(kv::currentInstallation());
    const kv::SpanVolumes span =
        kv::spanVolumes(averages, hist, begin.avgBase, inst.beginDay(), kSpan, 'D');

    kv::LayoutFile salesFile(kv::salesItemLayout());
    salesFile.open(kv::currentInstallation());
    const std::vector<kv::SalesMixItem> mix = kv::readSalesMix(salesFile);
    const std::vector<float> sales = kv::projectedSales(mix, span, inst.beginDay(), "*");
    // Entry i is the recipe of mix[i]; addRecipes takes this list alongside the sales, so both
    // must keep the order of the mix.
    std::vector<int> recipeOf;
    for (const kv::SalesMixItem& m : mix) recipeOf.push_back(m.recipe);

    kv::RecipeFile recipes = kv::openFile<kv::Recipes>(kv::currentInstallation());
    kv::RecipeFile batches = kv::openFile<kv::BatchRecipes>(kv::currentInstallation());
    kv::RecipeFile subs = kv::openFile<kv::SubRecipes>(kv::currentInstallation());
    const kv::RecipeBook book = kv::readRecipeBook(recipes, batches, subs);
    kv::LayoutFile inventory(kv::inventoryItemLayout());
    inventory.open(kv::currentInstallation());
    const long items = inventory.wholeRecords();
    kv::RecipeUsage walk(book, items);
    walk.markBatchMade();
    std::vector<float> ratios;
    for (long k = 1; k <= items; ++k)
      ratios.push_back(kv::InventoryItem(inventory.read(k)).servingsPerCount());
    walk.setRatios(ratios);
    walk.addRecipes(sales, recipeOf);
    // Both stages run without a test here because the installation has sub-recipes and batch
    // recipes; projectUsage skips a stage whose list is empty.
    walk.addSubRecipes();
    walk.addBatchRecipes();
    // Writes straight into the item file, without the SaveSet the program uses, so no commit is
    // timed. Counts and on-order stock are not changed, so each iteration starts from the same
    // input and gives the same order.
    kv::calculateOrders(inventory, "PYA", walk.usage());
  }
}
BENCHMARK(BM_Order90Days)->Unit(benchmark::kMillisecond);

}  // namespace
