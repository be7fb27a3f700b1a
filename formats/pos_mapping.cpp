/*
 * Turns the mapping's 128-byte records into MappingLine values and back, and builds from such
 * lines the lookup tables of a PosMapping. readMappingLines decodes the store's file record by
 * record with MappingLine::of; mappingOf then sorts the lines by kind into maps, sets and two
 * single fields. Names pass through mappingKey in both, so a look-up in the result needs a key
 * made the same way.
 */
#include "formats/pos_mapping.h"

#include <cctype>
#include <filesystem>

#include "formats/layout_file.h"

namespace kv {

const Layout& posMappingLayout() {
  static const Layout layout{"pos-mapping",
                             "KVDPOSM.",
                             NameRule::PerStore,
                             pos_mapping::kRecordLength,
                             fieldDefs(pos_mapping::kFields),
                             "Point-of-sale mapping: menu items, service types, payments, "
                             "discounts, categories, tax, tips, header aliases",
                             Fill::ZeroNumbers};
  return layout;
}

std::string mappingKey(std::string_view name) {
  const size_t a = name.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  const size_t b = name.find_last_not_of(" \t");
  // Both ends are inclusive, hence the + 1: "  Shake " gives a = 2, b = 6 and five characters.
  std::string key(name.substr(a, b - a + 1));
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

Record MappingLine::record() const {
  using namespace pos_mapping;
  Record r = emptyRecord(posMappingLayout());
  r.setText(kKind, std::string(1, kind));
  r.setText(kName, name);
  r.setNum(kAmountField, amountField);
  r.setText(kDriveThru, driveThru ? "Y" : " ");
  r.setText(kColumn, column);
  // Item and quantity fields alternate, so k = 1 writes kItem1 + 2 and kItem1 + 3. The second
  // bound keeps the index inside the four pairs of the record.
  for (size_t k = 0; k < parts.size() && k < static_cast<size_t>(kParts); ++k) {
    r.setNum(kItem1 + 2 * static_cast<int>(k), parts[k].first);
    r.setNum(kItem1 + 2 * static_cast<int>(k) + 1, parts[k].second);
  }
  return r;
}

MappingLine MappingLine::of(const Record& r) {
  using namespace pos_mapping;
  MappingLine m;
  m.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(r.text(kKind)[0])));
  m.name = mappingKey(r.text(kName));
  m.amountField = static_cast<int>(r.num(kAmountField));
  m.driveThru = mappingKey(r.text(kDriveThru)) == "Y";
  m.column = mappingKey(r.text(kColumn));
  for (int k = 0; k < kParts; ++k) {
    const int item = static_cast<int>(r.num(kItem1 + 2 * k));
    const float qty = static_cast<float>(r.num(kItem1 + 2 * k + 1));
    // Empty slots are skipped and later ones move up: a record holding (12, 1), (0, 0), (30, 0.5)
    // yields two parts.
    if (item >= 1 && qty != 0) m.parts.emplace_back(item, qty);
  }
  return m;
}

std::vector<MappingLine> readMappingLines(const Installation& inst) {
  std::vector<MappingLine> lines;
  std::error_code ec;
  // With the error code, a failed check gives false instead of throwing, so a missing file means
  // no lines.
  if (!std::filesystem::is_regular_file(layoutFileName(posMappingLayout(), inst), ec)) return lines;
  LayoutFile file = openLayoutFile(posMappingLayout(), inst);
  const long n = file.wholeRecords();
  for (long r = 1; r <= n; ++r) lines.push_back(MappingLine::of(file.read(r)));
  return lines;
}

PosMapping mappingOf(const std::vector<MappingLine>& lines) {
  PosMapping m;
  for (const MappingLine& line : lines) {
    MappingLine l = line;
    // Lines need not come from a record, so names are normalized again; a second pass changes
    // nothing.
    l.name = mappingKey(l.name);
    l.column = mappingKey(l.column);
    // This covers T and G lines too, although their names are not used as keys.
    if (l.name.empty()) continue;
    // Inserted before any mapping is examined, so a name without one still counts as listed.
    m.listed.insert({l.kind, l.name});
    // The first line of a name counts; a later one for the same name is left as it stands.
    switch (l.kind) {
      case 'I':
        // A line without parts takes no entry, which lets a later line of the same name supply
        // them.
        if (!l.parts.empty()) m.menuItems.emplace(l.name, l.parts);
        break;
      case 'S':
        if (l.driveThru) m.driveThru.insert(l.name);
        break;
      case 'P':
        m.payments.emplace(l.name, l.amountField);
        break;
      case 'D':
        m.discounts.emplace(l.name, l.amountField);
        break;
      case 'C':
        m.categories.emplace(l.name, l.amountField);
        break;
      case 'T':
        // Zero means not set yet, so amount fields 0, 13, 14 on successive lines leave 13.
        if (m.taxField == 0) m.taxField = l.amountField;
        break;
      case 'G':
        if (m.tipField == 0) m.tipField = l.amountField;
        break;
      case 'H':
        if (!l.column.empty()) m.aliases.emplace(l.name, l.column);
        break;
      default:
        break;
    }
  }
  return m;
}

bool looksLikeDiscount(const std::string& key) {
  // The search is case-sensitive and matches anywhere in the key, so keys must be upper-cased;
  // DISC also finds DISCOUNT.
  for (const char* word : {"DISC", "COMP", "PROMO", "COUPON"})
    if (key.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace kv
