/*
 * Finds a store in the store control file and turns its stored text into values the programs can
 * use. One findStore opens the file, hands it to the other for a scan from record 1, and closes it
 * again. The optional result can go straight into payablesCompanyCode, which also accepts "not
 * found".
 */
#include "formats/store.h"

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

const Layout& storeLayout() {
  static const Layout layout{"store",
                             "KVD050",
                             NameRule::Shared,
                             256,
                             fieldDefs(store_field::kFields),
                             "Store control: one record per store"};
  return layout;
}

int StoreRecord::firstHourSlot() const {
  // The labor programs keep the slot in a whole-number variable, so VAL + 1 is rounded (CINT).
  const int slot = cint(val(firstHour()) + 1);
  // "23" gives slot 24; "24" gives 25 and falls back to 1.
  return slot < 1 || slot > 24 ? 1 : slot;
}

int StoreRecord::value(int i) const {
  if (i < 1 || i > 12) throw RunError(err::kIllegalFunctionCall, 0, "store value index");
  // The twelve indexes are consecutive: i = 12 reads Value1 + 11, at byte 143 + 22 = 165.
  return static_cast<int>(rec.num(store_field::Value1 + i - 1));
}

std::optional<FoundStore> findStore(LayoutFile& file, const std::string& storeNo) {
  for (long n = 1; n <= file.count(); ++n) {
    StoreRecord store(file.read(n));
    // Compared as text, so "7" does not find "007".
    if (store.storeNo() == storeNo) return FoundStore{n, std::move(store)};
  }
  return std::nullopt;
}

std::optional<FoundStore> findStore(const Installation& inst, const std::string& storeNo) {
  LayoutFile file = openLayoutFile(storeLayout(), inst);
  auto found = findStore(file, storeNo);
  file.close();
  return found;
}

std::string payablesCompanyCode(const std::optional<FoundStore>& found,
                                const std::string& storeNo) {
  if (!found) return storeNo;
  std::string code = found->store.payablesCompany();
  // "12A" reads as 12 and is returned whole.
  return val(code) == 0 ? storeNo : code;
}

}  // namespace kv
