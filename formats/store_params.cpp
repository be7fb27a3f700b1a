/*
 * Finds a store's parameter record and turns its digit into a payroll weekday. payrollDay opens
 * the file, searches it through findStoreParams, and range-checks the decoded day.
 */
#include "formats/store_params.h"

#include "common/numbers.h"

namespace kv {

const Layout& storeParamsLayout() {
  static const Layout layout{"store-params",
                             "KVDPCT",
                             NameRule::Shared,
                             store_params::kRecordLength,
                             fieldDefs(store_params::kFields),
                             "Store parameters: one record per store, in any order"};
  return layout;
}

int payrollDecodeDay(double digit) {
  // Digit 6 gives 7, while 7 gives 8 and wraps to 1.
  int day = static_cast<int>(digit) + 1;
  return day == 8 ? 1 : day;
}

int StoreParams::payrollDecodeDay() const {
  // The kv:: is needed: inside the class the member of the same name hides the free function.
  return kv::payrollDecodeDay(rec.num(store_params::kPayrollDigit));
}

std::optional<StoreParams> findStoreParams(StoreParamsFile& file, const std::string& storeNo) {
  const double wanted = val(storeNo);
  const double count = file.count();
  for (long r = 1; r <= count; ++r) {
    StoreParams params = file.read(r);
    if (params.storeNumber() == wanted) return params;
  }
  return std::nullopt;
}

std::optional<int> payrollDay(const Installation& inst, const std::string& storeNo) {
  StoreParamsFile file = openFile<StoreParams>(inst);
  const std::optional<StoreParams> params = findStoreParams(file, storeNo);
  if (!params) return std::nullopt;
  const int day = params->payrollDecodeDay();
  // Digit 8 decodes to 9 and ends here as not set.
  if (day < 1 || day > 7) return std::nullopt;
  return day;
}

}  // namespace kv
