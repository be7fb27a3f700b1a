// The store's mapping of its point-of-sale exports onto the back office's files, kept with the
// store's data and edited on the mapping screen or as CSV through kvfile (a whole menu at
// once). One line per name the exports use:
//   I  a menu item (its name or number) -> up to four sales items, each with its quantity (a
//      combo or a meal stands for several)
//   S  a service type; "Y" in drive-through marks the drive-through's
//   P  a payment type (a tender: cash, a card, a gift card redeemed, paid-outs, over and short)
//   D  a discount, promo or comp name: it lowers the day's net sales
//   C  a sales category
//   T  the tax, G the tips (one line each)
//      P, D, C, T and G lines send their day totals to an amount field 1..85 of the daily
//      financial file (0: not mapped)
//   H  a header alias: a column the point of sale names otherwise -> the standard column name
// Mapping "KVDPOSM." + store, 128-byte records:
//   kind (1) name (40, text) amount field (2, integer) drive-through (1, "Y") column (20, text)
//   sales item k = 1..4 (2, integer, at 64 + 6 (k - 1)) and its quantity (4, MBF single, after
//   it) not used (40)
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/installation.h"
#include "formats/field_list.h"
#include "formats/layout.h"

namespace kv {

namespace pos_mapping {
inline constexpr int kRecordLength = 128;
inline constexpr int kParts = 4;
inline constexpr FieldRun kFields[] = {
    oneField("kind", 0, 1, Enc::TextLeft),
    oneField("name", 1, 40, Enc::TextLeft),
    oneField("amountField", 41, 2, Enc::Int16),
    oneField("driveThru", 43, 1, Enc::TextLeft),
    oneField("column", 44, 20, Enc::TextLeft),
    oneField("item1", 64, 2, Enc::Int16),
    oneField("qty1", 66, 4, Enc::MbfSingle),
    oneField("item2", 70, 2, Enc::Int16),
    oneField("qty2", 72, 4, Enc::MbfSingle),
    oneField("item3", 76, 2, Enc::Int16),
    oneField("qty3", 78, 4, Enc::MbfSingle),
    oneField("item4", 82, 2, Enc::Int16),
    oneField("qty4", 84, 4, Enc::MbfSingle),
};
enum Field : int {
  kKind = fieldIndex(kFields, "kind"),
  kName = fieldIndex(kFields, "name"),
  kAmountField = fieldIndex(kFields, "amountField"),
  kDriveThru = fieldIndex(kFields, "driveThru"),
  kColumn = fieldIndex(kFields, "column"),
  kItem1 = fieldIndex(kFields, "item1"),  // part k: kItem1 + 2 (k - 1), its quantity after it
};
}  // namespace pos_mapping

const Layout& posMappingLayout();

/// A name as the mapping compares it: blanks around it dropped, letters upper-cased.
std::string mappingKey(std::string_view name);

/// One line of the mapping.
struct MappingLine {
  char kind = 'I';
  std::string name;
  int amountField = 0;
  bool driveThru = false;
  std::string column;
  std::vector<std::pair<int, float>> parts;  // sales item record, quantity

  Record record() const;
  static MappingLine of(const Record& rec);
};

/// The store's mapping as the import uses it; names by mappingKey.
struct PosMapping {
  std::map<std::string, std::vector<std::pair<int, float>>> menuItems;  // mapped ones only
  std::set<std::string> driveThru;
  std::map<std::string, int> payments, discounts, categories;  // amount field, 0 = none
  int taxField = 0, tipField = 0;
  std::map<std::string, std::string> aliases;  // header key -> standard column key
  std::set<std::pair<char, std::string>> listed;  // every line's kind and name key

  bool isListed(char kind, const std::string& key) const { return listed.count({kind, key}) > 0; }
  bool isDiscount(const std::string& key) const { return discounts.count(key) > 0; }
};

/// The mapping file's whole records (the file need not exist).
std::vector<MappingLine> readMappingLines(const Installation& inst);
PosMapping mappingOf(const std::vector<MappingLine>& lines);

/// Whether a payment type reads as a discount for the starter mapping: its name holds
/// DISCOUNT, DISC, COMP, PROMO or COUPON.
bool looksLikeDiscount(const std::string& key);

}  // namespace kv
