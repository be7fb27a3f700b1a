#include "formats/store.h"

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

const Layout& storeLayout() {
  static const Layout layout = [] {
    Layout l{"store", "KVD050", NameRule::Shared, 256, {}, "Store control: one record per store"};
    l.fields = {
        {"StoreNo", 0, 3, Enc::TextLeft},
        {"Unused3", 3, 4, Enc::Raw},
        {"GlUserNo", 7, 3, Enc::TextLeft},
        {"PayablesCompany", 10, 3, Enc::TextLeft},
        {"Unused13", 13, 4, Enc::Raw},
        {"LedgerText17", 17, 4, Enc::TextLeft},
        {"Unused21", 21, 3, Enc::Raw},
        {"StoreDate", 24, 6, Enc::TextLeft},
        {"Unused30", 30, 8, Enc::Raw},
        {"StoreName", 38, 30, Enc::TextLeft},
        {"LookupText68", 68, 30, Enc::TextLeft},
        {"LookupText98", 98, 30, Enc::TextLeft},
        {"LookupText128", 128, 10, Enc::TextLeft},
        {"FirstHour", 138, 2, Enc::Digits},
        {"Unused140", 140, 3, Enc::Raw},
    };
    for (int i = 1; i <= 12; ++i)
      l.fields.push_back({keptName("Value" + std::to_string(i)), 143 + 2 * (i - 1), 2, Enc::Int16});
    l.fields.push_back({"Unused167", 167, 89, Enc::Raw});
    return l;
  }();
  return layout;
}

int StoreRecord::firstHourSlot() const {
  // The labor programs keep the slot in a whole-number variable, so VAL + 1 is rounded (CINT).
  const int slot = cint(val(firstHour()) + 1);
  return slot < 1 || slot > 24 ? 1 : slot;
}

int StoreRecord::value(int i) const {
  if (i < 1 || i > 12) throw RunError(err::kIllegalFunctionCall, 0, "store value index");
  return static_cast<int>(rec.num(store_field::Value1 + i - 1));
}

std::optional<FoundStore> findStore(LayoutFile& file, const std::string& storeNo) {
  for (long n = 1; n <= file.count(); ++n) {
    StoreRecord store(file.read(n));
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
  return val(code) == 0 ? storeNo : code;
}

}  // namespace kv
