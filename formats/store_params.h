// Store parameter file "KVDPCT" (shared by all stores): settings kept per store by other parts
// of the product. The suite takes one from it, the payroll decode day, the weekday on which the
// store's payroll week and so every new projection week begins.
//
// 128-byte records, one per store, in any order:
//   not used (35) store number (3, digits) not used (21) payroll decode day digit (1, "0".."7")
//   not used (68)
#pragma once

#include <optional>
#include <string>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/typed_file.h"

namespace kv {

namespace store_params {
inline constexpr int kRecordLength = 128;
inline constexpr FieldRun kFields[] = {
    oneField("storeNo", 35, 3, Enc::Digits),
    oneField("payrollDigit", 59, 1, Enc::Digits),
};
/// Field indexes of the store parameter layout.
enum Field : int {
  kStoreNo = fieldIndex(kFields, "storeNo"),
  kPayrollDigit = fieldIndex(kFields, "payrollDigit"),
};
}  // namespace store_params

const Layout& storeParamsLayout();

/// The payroll decode weekday of a digit: digit + 1, where 8 becomes 1, so "0" and "7" both
/// mean Friday (weekday 1 = Friday .. 7 = Thursday). Other digits give values outside 1..7.
int payrollDecodeDay(double digit);

struct StoreParams {
  static const Layout& layout() { return storeParamsLayout(); }
  Record rec;
  explicit StoreParams(Record r) : rec(std::move(r)) {}

  /// The store number field as a number ("  1", "001" and "1  " all read as 1).
  double storeNumber() const { return rec.num(store_params::kStoreNo); }
  /// The payroll decode day of the record's digit (payrollDecodeDay).
  int payrollDecodeDay() const;
};

using StoreParamsFile = TypedFile<StoreParams>;

/// The store's record: the first of records 1 .. count whose store number equals `storeNo`
/// as numbers; later records of the same store are ignored. nullopt when none matches.
std::optional<StoreParams> findStoreParams(StoreParamsFile& file, const std::string& storeNo);

/// The store's payroll decode weekday 1..7 from the store parameter file; nullopt when the
/// store has no record or the result lies outside 1..7 ("not set").
std::optional<int> payrollDay(const Installation& inst, const std::string& storeNo);

}  // namespace kv
