// The company file "KVD010" (DataPath, shared by all stores): settings of the whole
// installation, kept outside the suite. Only record 1 is used.
//
// Record (256 bytes) is company name (30), 111 bytes, order projection mode flag (1: "P" =
// projection mode, anything else = order mode), 114 bytes.
#pragma once

#include <string>

#include "common/installation.h"
#include "formats/field_list.h"
#include "formats/layout.h"

namespace kv {

const Layout& companyLayout();

namespace company_field {
inline constexpr FieldRun kFields[] = {
    oneField("CompanyName", 0, 30, Enc::TextLeft),
    oneField("Unused30", 30, 111, Enc::Raw),
    oneField("ModeFlag", 141, 1, Enc::TextLeft),
    oneField("Unused142", 142, 114, Enc::Raw),
};
enum : int {
  CompanyName = fieldIndex(kFields, "CompanyName"),
  Unused30 = fieldIndex(kFields, "Unused30"),
  ModeFlag = fieldIndex(kFields, "ModeFlag"),
  Unused142 = fieldIndex(kFields, "Unused142"),
};
}  // namespace company_field

struct CompanyRecord {
  static const Layout& layout() { return companyLayout(); }
  Record rec{companyLayout()};

  CompanyRecord() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit CompanyRecord(const Record& r) : rec(companyLayout(), r.bytes()) {}

  /// The company name without its trailing blanks ("" for a missing file).
  std::string companyName() const;
  /// The one-character mode flag as stored.
  std::string modeFlag() const { return rec.text(company_field::ModeFlag); }
  /// The inventory order projection only reports (no order) when the flag is "P".
  bool projectionMode() const { return modeFlag() == "P"; }
};

/// Record 1 of DataPath + "KVD010", opened (created when missing) and closed again; a missing
/// record reads as blanks.
CompanyRecord readCompany(const Installation& inst);

}  // namespace kv
