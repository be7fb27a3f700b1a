// The readers of the file families over whole files: any bytes in place of a labor tables,
// fixed hours, labor standards, category, inventory, vendor, sales item, register ring,
// payment terms, transfer account, invoice, recipe or labor summary file (the first byte picks
// which) are read as the programs read them: figures, lookup lines, the recipe walk. A damaged
// file may stop with a RunError (the error handler's clear error); nothing else is allowed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/invoice.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/payables.h"
#include "formats/prep.h"
#include "formats/recipe.h"
#include "formats/recipe_usage.h"
#include "formats/sales.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::string scratch(const char* what) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/kvfuzz-fr-" + std::to_string(getpid()) + "-" +
         what;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

kv::LayoutFile openWith(const kv::Layout& layout, const std::string& path,
                        const std::string& bytes) {
  writeFile(path, bytes);
  kv::LayoutFile file(layout);
  file.open(path);
  return file;
}

void readFamily(uint8_t which, const std::string& bytes) {
  using namespace kv;
  const std::string path = scratch("a");
  switch (which % 12) {
    case 0: {
      LayoutFile f = openWith(laborTableLayout(), path, bytes);
      for (long n = 1; n <= 12; ++n) (void)readLaborTable(f, n);
      (void)readDefinitions(f);
      break;
    }
    case 1: {
      LayoutFile f = openWith(fixedHoursLayout(), path, bytes);
      for (long n = 1; n <= 16; ++n) (void)readHoursRecord(f, n);
      (void)hasTrainingRecords(f);
      (void)weeklyFixedHours(f);
      break;
    }
    case 2: {
      LayoutFile f = openWith(laborStandardsLayout(), path, bytes);
      (void)readLaborStandards(f);
      break;
    }
    case 3: {
      LayoutFile f = openWith(categoryLayout(), path, bytes);
      (void)readCategoryNames(f);
      break;
    }
    case 4: {
      LayoutFile f = openWith(inventoryItemLayout(), path, bytes);
      (void)itemLookupLines(f);
      break;
    }
    case 5: {
      LayoutFile f = openWith(vendorLayout(), path, bytes);
      (void)vendorLookupLines(f);
      (void)findVendor(f, "SYSCO");
      break;
    }
    case 6: {
      LayoutFile f = openWith(salesItemLayout(), path, bytes);
      (void)readSalesMix(f);
      break;
    }
    case 7: {
      LayoutFile f = openWith(registerRingLayout(), path, bytes);
      (void)driveThroughRatio(f);
      break;
    }
    case 8: {
      LayoutFile f = openWith(apTermsLayout(), path, bytes);
      for (long r = 1; r <= 27; ++r) (void)readApTerms(f, r);
      break;
    }
    case 9: {
      writeFile(path, bytes);
      TransferAccountFile f(transferAccountLayout());
      f.open(path);
      (void)transferredAccounts(f);
      break;
    }
    case 10: {
      writeFile(path, bytes);
      (void)readLaborSummary(path, "12-21-1989");
      break;
    }
    case 11: {
      // The recipe walk over three files cut from the input: recipes, sub-recipes, batch
      // recipes, each from a length byte.
      size_t at = 0;
      std::string part[3];
      for (std::string& p : part) {
        const size_t n = at < bytes.size() ? static_cast<uint8_t>(bytes[at++]) * 4u : 0;
        p = bytes.substr(std::min(at, bytes.size()), n);
        at += p.size();
      }
      RecipeFile recipes(recipeLayout()), subs(subRecipeLayout()), batches(batchRecipeLayout());
      writeFile(path, part[0]);
      recipes.open(path);
      const std::string subPath = scratch("b"), batchPath = scratch("c");
      writeFile(subPath, part[1]);
      subs.open(subPath);
      writeFile(batchPath, part[2]);
      batches.open(batchPath);
      const RecipeBook book = readRecipeBook(recipes, batches, subs);
      const long inventoryCount = 40;
      std::vector<float> itemSales(30, 2.5f);
      std::vector<int> recipeOf(30);
      for (int j = 0; j < 30; ++j) recipeOf[static_cast<size_t>(j)] = j - 2;
      RecipeUsage usage(book, inventoryCount);
      usage.markBatchMade();
      usage.setRatios(std::vector<float>(inventoryCount, 1.0f));
      usage.addRecipes(itemSales, recipeOf);
      usage.addSubRecipes();
      usage.addBatchRecipes();
      fuzz::check(usage.usage().size() == static_cast<size_t>(inventoryCount),
                  "a usage for every inventory item");
      (void)recipeProblems(book, recipeOf, inventoryCount);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  try {
    readFamily(data[0], std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const kv::RunError&) {
    // A clear error of the program frame: allowed for a damaged file.
  }
  return 0;
}
