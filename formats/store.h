// The store control file "KVD050" (DataPath, shared by all stores): one 256-byte record per
// store of the installation, in no particular order. The main menu maintains it; the programs
// here only read it, and every byte they do not use is kept as read.
//
// Record is store number (3 bytes, "001"), 4 bytes, general-ledger user number (3),
// payables company number (3), 4 bytes, 4 bytes read by the ledger posting, 3 bytes,
// a date MMDDYY (6), 8 bytes, store name (30), three texts of the store look-up (30, 30, 10),
// first business hour as two digits (2), 3 bytes, twelve 2-byte integers (24), 89 bytes.
#pragma once

#include <optional>
#include <string>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& storeLayout();

namespace store_field {
inline constexpr FieldRun kFields[] = {
    oneField("StoreNo", 0, 3, Enc::TextLeft),
    oneField("Unused3", 3, 4, Enc::Raw),
    oneField("GlUserNo", 7, 3, Enc::TextLeft),
    oneField("PayablesCompany", 10, 3, Enc::TextLeft),
    oneField("Unused13", 13, 4, Enc::Raw),
    oneField("LedgerText17", 17, 4, Enc::TextLeft),
    oneField("Unused21", 21, 3, Enc::Raw),
    oneField("StoreDate", 24, 6, Enc::TextLeft),
    oneField("Unused30", 30, 8, Enc::Raw),
    oneField("StoreName", 38, 30, Enc::TextLeft),
    oneField("LookupText68", 68, 30, Enc::TextLeft),
    oneField("LookupText98", 98, 30, Enc::TextLeft),
    oneField("LookupText128", 128, 10, Enc::TextLeft),
    oneField("FirstHour", 138, 2, Enc::Digits),
    oneField("Unused140", 140, 3, Enc::Raw),
    fieldRun("Value", 12, 143, 2, Enc::Int16),
    oneField("Unused167", 167, 89, Enc::Raw),
};
enum : int {
  StoreNo = fieldIndex(kFields, "StoreNo"),
  Unused3 = fieldIndex(kFields, "Unused3"),
  GlUserNo = fieldIndex(kFields, "GlUserNo"),
  PayablesCompany = fieldIndex(kFields, "PayablesCompany"),
  Unused13 = fieldIndex(kFields, "Unused13"),
  LedgerText17 = fieldIndex(kFields, "LedgerText17"),
  Unused21 = fieldIndex(kFields, "Unused21"),
  StoreDate = fieldIndex(kFields, "StoreDate"),
  Unused30 = fieldIndex(kFields, "Unused30"),
  StoreName = fieldIndex(kFields, "StoreName"),
  LookupText68 = fieldIndex(kFields, "LookupText68"),
  LookupText98 = fieldIndex(kFields, "LookupText98"),
  LookupText128 = fieldIndex(kFields, "LookupText128"),
  FirstHour = fieldIndex(kFields, "FirstHour"),
  Unused140 = fieldIndex(kFields, "Unused140"),
  Value1 = fieldIndex(kFields, "Value1"),  // Value1 .. Value12: Value1 + (i - 1)
  Unused167 = fieldIndex(kFields, "Unused167"),
};
}  // namespace store_field

struct StoreRecord {
  static const Layout& layout() { return storeLayout(); }
  Record rec{storeLayout()};

  StoreRecord() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit StoreRecord(const Record& r) : rec(storeLayout(), r.bytes()) {}

  /// The three characters by which the store's files are named ("001").
  std::string storeNo() const { return rec.text(store_field::StoreNo); }
  /// The general-ledger user number: suffix of the ledger files of this store (3 characters).
  std::string glUserNo() const { return rec.text(store_field::GlUserNo); }
  /// The payables company number as stored (3 characters); see payablesCompanyCode().
  std::string payablesCompany() const { return rec.text(store_field::PayablesCompany); }
  /// The date field MMDDYY as stored.
  std::string storeDate() const { return rec.text(store_field::StoreDate); }
  /// The 30-character store name with its padding.
  std::string storeName() const { return rec.text(store_field::StoreName); }
  /// The two-character first business hour (0-23) as stored.
  std::string firstHour() const { return rec.text(store_field::FirstHour); }
  /// The first hour slot of the labor programs: the first business hour + 1, brought to a whole
  /// number; anything outside 1..24 (blanks, 24, letters) gives 1.
  int firstHourSlot() const;
  /// Item i (1..12) of the twelve 2-byte integers.
  int value(int i) const;
};

/// A store found in the store control file and its record number (from 1).
struct FoundStore {
  long recordNo;
  StoreRecord store;
};

/// Reads the open store control file from record 1 up to its record count; the first record
/// whose store number equals `storeNo` exactly wins. nullopt when no record holds it.
std::optional<FoundStore> findStore(LayoutFile& file, const std::string& storeNo);
/// The same over DataPath + "KVD050", opened (created when missing) and closed again.
std::optional<FoundStore> findStore(const Installation& inst, const std::string& storeNo);

/// The company code that names the accounting package's payables files of the store: the
/// store's payables company number, or `storeNo` when the store is not in the file or its
/// number reads as 0 (also empty).
std::string payablesCompanyCode(const std::optional<FoundStore>& found, const std::string& storeNo);

}  // namespace kv
