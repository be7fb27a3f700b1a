#include "KV0230/store_copy.h"

#include <algorithm>
#include <fstream>

#include "common/numbers.h"
#include "common/save_set.h"
#include "common/text_file.h"
#include "formats/gl_transfer.h"
#include "formats/inventory.h"
#include "formats/labor.h"
#include "formats/prep.h"
#include "formats/projection.h"
#include "formats/recipe.h"
#include "formats/sales.h"
#include "formats/store.h"
#include "formats/store_params.h"
#include "formats/store_settings.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// The per-store files of the data folder that make up a store's set-up (the inventory items
// apart).
const std::vector<const Layout*>& setupLayouts() {
  static const std::vector<const Layout*> layouts = {
      &salesItemLayout(),      &recipeLayout(),          &batchRecipeLayout(),
      &subRecipeLayout(),      &prepTaskLayout(),        &fryerAveragesLayout(),
      &transferAccountLayout(), &systemDefinitionsLayout(), &fixedHoursLayout(),
      &storeSettingsLayout(),
  };
  return layouts;
}

Installation storeOf(const Installation& inst, const std::string& storeNo) {
  Installation other = inst;
  other.storeNo = storeNo;
  return other;
}

// The file's bytes into the save's empty copy of `to`; nothing when there is no such file.
bool copyBytes(SaveSet& save, const std::string& from, const std::string& to) {
  if (fileLength(from) < 0) return false;
  const std::string bytes = readWholeFile(from);
  std::ofstream out(save.stage(to, SaveSet::Start::kEmpty), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

bool isThreeDigits(const std::string& s) {
  return s.size() == 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string storeCopyRefusal(const Installation& inst, const std::string& from,
                             const std::string& to) {
  if (!isThreeDigits(to)) return "A store number is three digits";
  if (findStore(inst, to)) return "Store " + to + " is already on file";
  if (!findStore(inst, from)) return "Store " + from + " is not on file";
  return "";
}

void copyStoreSetup(const Installation& inst, const std::string& from, const std::string& to,
                    const std::string& name) {
  const Installation src = storeOf(inst, from);
  const Installation dst = storeOf(inst, to);
  SaveSet save;
  std::vector<const Layout*> copied;  // the layouts whose files were written, for dedup
  for (const Layout* layout : setupLayouts()) {
    const std::string target = layoutFileName(*layout, dst);
    if (std::any_of(copied.begin(), copied.end(), [&](const Layout* l) {
          return layoutFileName(*l, dst) == target;
        }))
      continue;  // the labor tables and the system definitions share one file
    if (copyBytes(save, layoutFileName(*layout, src), target)) copied.push_back(layout);
  }

  // The items, their inventory cycle started afresh: no counts, waste or orders of the old store.
  const std::string items = layoutFileName(inventoryItemLayout(), dst);
  if (copyBytes(save, layoutFileName(inventoryItemLayout(), src), items)) {
    auto file = openFile<InventoryItem>(save.stage(items));
    for (long k = 1; k <= file.wholeRecords(); ++k) {
      InventoryItem item = file.read(k);
      resetCycle(item);
      file.write(k, item);
    }
    file.close();
  }

  // The settings are the old store's but for what names the store itself.
  StoreSettings settings = readStoreSettings(src);
  settings.exportFolder.clear();
  settings.chainStoreCode.clear();
  {
    LayoutFile file(storeSettingsLayout());
    file.open(save.stage(layoutFileName(storeSettingsLayout(), dst)));
    file.write(1, storeSettingsRecord(settings));
    file.close();
  }

  // The new store's record: the old one's, with its number and name.
  auto stores = openStagedFile<StoreRecord>(save, inst);
  StoreRecord store = findStore(stores, from)->store;
  store.rec.setText(store_field::StoreNo, to);
  store.rec.setText(store_field::StoreName, name);
  stores.write(stores.wholeRecords() + 1, store);
  stores.close();

  StoreParamsFile params(storeParamsLayout());
  params.open(save.stage(layoutFileName(storeParamsLayout(), inst)));
  if (std::optional<StoreParams> p = findStoreParams(params, from)) {
    p->rec.setNum(store_params::kStoreNo, val(to));
    params.write(params.file().wholeRecords() + 1, *p);
  }
  params.close();
  save.commit();

  // The labor standards live in the program folder, not in the data folder: their own save,
  // after the store is there (a store without them reads as no standards, as a missing file
  // does everywhere).
  SaveSet standards;
  if (copyBytes(standards, layoutFileName(laborStandardsLayout(), src),
                layoutFileName(laborStandardsLayout(), dst)))
    standards.commit();
}

}  // namespace kv
