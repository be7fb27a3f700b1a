// The sales files of a store, both maintained outside the suite and only read here: the
// sales items ("KVDITEM." + StoreNo) and the daily register rings ("KVDRING." + StoreNo),
// in DataPath.
//
// Sales item record (200 bytes) is 52 fields in record order: the item's name (18) and menu
// price (single), then singles (4-byte MBF) and 2-byte integers as listed in the layout; those
// the suite reads are the
// recipe record (2-byte integer at 28), the product mix of weekday 1..7 (singles at 126..153:
// units sold per 100 units of day volume), the class code (1 at 154) and the seconds of work
// per unit at station 1..6 (2-byte integers at 155..166); 33 bytes not used.
//
// Register ring record (256 bytes): one day, 32 figures as 8-byte MBF doubles; figure 4 is the
// day's transactions, figure 28 its drive-through transactions.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "formats/field_list.h"
#include "formats/layout.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& salesItemLayout();
const Layout& registerRingLayout();

// ---- Sales items -----------------------------------------------------------------------------

namespace sales_field {
/// Field k (1..52) is called Field + k but for the fields the suite reads or sets up.
inline constexpr FieldRun kFields[] = {
    oneField("ItemName", 0, 18, Enc::TextLeft),
    oneField("Price", 18, 4, Enc::MbfSingle),
    oneField("Field3", 22, 2, Enc::Int16),
    oneField("Field4", 24, 4, Enc::MbfSingle),
    oneField("RecipeRecord", 28, 2, Enc::Int16),
    fieldRun("Field", 3, 30, 2, Enc::Int16, 6),
    fieldRun("Field", 2, 36, 4, Enc::MbfSingle, 9),
    fieldRun("Field", 3, 44, 2, Enc::Int16, 11),
    fieldRun("Field", 2, 50, 4, Enc::MbfSingle, 14),
    fieldRun("Field", 3, 58, 2, Enc::Int16, 16),
    fieldRun("Field", 2, 64, 4, Enc::MbfSingle, 19),
    fieldRun("Field", 3, 72, 2, Enc::Int16, 21),
    fieldRun("Field", 2, 78, 4, Enc::MbfSingle, 24),
    fieldRun("Field", 3, 86, 2, Enc::Int16, 26),
    fieldRun("Field", 5, 92, 4, Enc::MbfSingle, 29),
    fieldRun("Field", 3, 112, 2, Enc::Int16, 34),
    fieldRun("Field", 2, 118, 4, Enc::MbfSingle, 37),
    fieldRun("Mix", 7, 126, 4, Enc::MbfSingle),
    oneField("ClassCode", 154, 1, Enc::TextLeft),
    fieldRun("Seconds", 6, 155, 2, Enc::Int16),
    oneField("Unused167", 167, 33, Enc::Raw),
};
/// Field number k (1..52) is field index k - 1.
enum : int {
  ItemName = fieldIndex(kFields, "ItemName"),          // field 1: the menu item's name
  Price = fieldIndex(kFields, "Price"),                // field 2: its menu price
  RecipeRecord = fieldIndex(kFields, "RecipeRecord"),  // field 5
  Mix1 = fieldIndex(kFields, "Mix1"),                  // fields 39..45: Mix1 + d - 1
  ClassCode = fieldIndex(kFields, "ClassCode"),        // field 46
  Seconds1 = fieldIndex(kFields, "Seconds1"),          // fields 47..52: Seconds1 + k - 1
  Unused167 = fieldIndex(kFields, "Unused167"),
};
}  // namespace sales_field

struct SalesItem {
  static const Layout& layout() { return salesItemLayout(); }
  Record rec{salesItemLayout()};

  SalesItem() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit SalesItem(const Record& r) : rec(salesItemLayout(), r.bytes()) {}
  /// The same for a record read just for this: its bytes are taken over, not copied.
  explicit SalesItem(Record&& r) : rec(salesItemLayout(), std::move(r.bytes())) {}

  /// The menu item's name (18 characters, blank-padded) and menu price.
  std::string name() const { return rec.text(sales_field::ItemName); }
  float price() const { return static_cast<float>(rec.num(sales_field::Price)); }
  /// The item's record in the recipe file; 0 = no recipe.
  int recipeRecord() const { return static_cast<int>(rec.num(sales_field::RecipeRecord)); }
  /// Product mix of weekday d (1..7, 1 = Friday): units sold per 100 units of day volume.
  float mix(int weekday) const;
  /// The one-character class code.
  std::string classCode() const { return rec.text(sales_field::ClassCode); }
  /// Seconds of work per unit at station k (1..6); a field of two blanks (8224) counts 0.
  int seconds(int station) const;

  /// mix(d) of every weekday at [d - 1] and seconds(k) of every station at [k - 1], decoded in
  /// one pass: the batch runs read them for thousands of items.
  std::array<float, 7> mixes() const;
  std::array<int, 6> allSeconds() const;
};

/// Items of the open file: its whole records.
inline long salesItemCount(const LayoutFile& file) {
  return file.wholeRecords();
}

/// What the order projection takes from one sales item: its weekday mix, class code ("menu")
/// and recipe link.
struct SalesMixItem {
  std::array<float, 7> mix{};  // [weekday - 1], weekday 1 = Friday
  char menu = ' ';             // the class code the menu list selects by
  int recipe = 0;              // record in the recipe file; 0 = none
};

/// Every whole record of the open sales item file, read once in record order.
std::vector<SalesMixItem> readSalesMix(LayoutFile& file);

// ---- Register rings --------------------------------------------------------------------------

inline constexpr int kRingFigures = 32;
/// The days the drive-through ratio looks at: records 1..62.
inline constexpr long kRingDays = 62;

struct RingDay {
  static const Layout& layout() { return registerRingLayout(); }
  Record rec{registerRingLayout()};

  RingDay() = default;
  /// The bytes of `r` as a record of this layout (whatever layout `r` was read with).
  explicit RingDay(const Record& r) : rec(registerRingLayout(), r.bytes()) {}
  /// A record read just for this: its bytes are taken over, not copied.
  explicit RingDay(Record&& r) : rec(registerRingLayout(), std::move(r.bytes())) {}

  /// Figure f (1..32).
  double figure(int f) const;
  double transactions() const { return figure(4); }
  double driveThroughTransactions() const { return figure(28); }
};

/// Records 1..62 of the open file; the days with transactions of 1 or more are summed, and
/// the ratio is drive-through transactions / transactions, or 1 when no day counted. Days
/// beyond the end of the file read as zeros and count nothing. Sums in single precision.
float driveThroughRatio(LayoutFile& file);

}  // namespace kv
