/*
 * Exercises the field table against a small layout of its own: typed text is checked, stored,
 * compared byte by byte and shown again. Further tests cover refused entries, numbers too wide for
 * their mask and the screen arithmetic of TableField. The last test leaves the field table and
 * writes item and vendor files to check the lookup lines built from them.
 */
#include "formats/field_table.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"
#include "formats/inventory.h"

namespace kv {
namespace {

using testing::hexOf;
using testing::mbf;

// A layout with one field of each kind a field table stores into.
const Layout& testLayout() {
  // The fields lie end to end, 5 + 4 + 2 + 8 + 8 + 5 = 32 bytes, so a field added or widened here
  // must change the record length and the later offsets too. The cases below refer to fields by
  // their index in this list.
  static const Layout layout{"fieldtable",
                             "TEST",
                             NameRule::Shared,
                             32,
                             {
                                 {"Text", 0, 5, Enc::TextLeft},
                                 {"Single", 5, 4, Enc::MbfSingle},
                                 {"Int", 9, 2, Enc::Int16},
                                 {"Double", 11, 8, Enc::MbfDouble},
                                 {"NumText", 19, 8, Enc::TextLeft},
                                 {"Wide", 27, 5, Enc::TextLeft},
                             },
                             ""};
  return layout;
}

// Row, column and prompt are fixed because checking, storing and showing never read them.
TableField field(int index, FieldType type, int width, int decimals = 0, std::string format = "") {
  return {index, 4, 1, "Prompt ", type, width, decimals, std::move(format)};
}

TEST(FieldTable, StoreAndShowByType) {
  // The values are chosen around rounding. As a single, 12.345 lies just above the half and shows
  // as 12.35; as a double, 1.005 lies just below it and shows as 1.00. The integer 2.5 goes to the
  // even neighbour, 2.
  static const struct {
    int index;
    FieldType type;
    int width, decimals;
    const char* format;
    const char* entry;
    std::string bytes;  // the field's bytes after the store
    const char* shown;
  } cases[] = {
      {0, FieldType::Text, 5, 0, "", "AB", "AB   ", "AB   "},
      {0, FieldType::RightText, 5, 0, "", "AB", "   AB", "   AB"},
      {1, FieldType::Single, 6, 2, "####.##", "12.345", mbf(12.345f), "  12.35"},
      {1, FieldType::Single, 6, 2, "####.##", "-5", mbf(-5), "  -5.00"},
      {2, FieldType::Integer, 3, 0, "###", "2.5", std::string("\x02\x00", 2), "  2"},
      {3, FieldType::Double, 8, 2, "#####.##", "1.005", testing::dbl(1.005), "    1.00"},
      {4, FieldType::NumberText, 8, 2, "###.##", "7.5", "     7.5", "  7.50"},
      // A single in a wider text field: its four bytes, then a blank.
      {5, FieldType::Single, 4, 0, "####", "3", mbf(3) + " ", "   3"},
  };
  for (const auto& c : cases) {
    const TableField f = field(c.index, c.type, c.width, c.decimals, c.format);
    // A new record for each case keeps bytes stored by an earlier case in the same field from
    // passing for this one's.
    Record rec(testLayout());
    // A refused entry must not reach the store, so this is an ASSERT; it ends the whole test, not
    // just this case.
    ASSERT_EQ(checkTableEntry(f, c.entry), EntryCheck::Ok) << c.entry;
    storeTableEntry(f, c.entry, rec);
    const FieldDef& def = testLayout().fields[static_cast<size_t>(c.index)];
    const std::string stored(rec.bytes().begin() + def.offset,
                             rec.bytes().begin() + def.offset + def.width);
    EXPECT_EQ(hexOf(stored), hexOf(c.bytes)) << c.entry;
    EXPECT_EQ(tableFieldText(f, rec), c.shown) << c.entry;
  }
}

TEST(FieldTable, EntriesANumberFieldRefuses) {
  const TableField price = field(1, FieldType::Single, 6, 2, "####.##");
  const TableField count = field(2, FieldType::Integer, 5, 0, "#####");
  // Each entry meets two different limits. The price mask has seven places and the minus sign
  // takes one, so -999.99 fits but -9999.00 does not. The count mask has room for the five digits
  // of 32768, so that refusal comes from the 16-bit range; 9999.995 rounds to 10000 there and
  // fits.
  static const struct {
    const char* entry;
    EntryCheck price, count;
  } cases[] = {
      {"12", EntryCheck::Ok, EntryCheck::Ok},
      {" 12 ", EntryCheck::Ok, EntryCheck::Ok},
      {"+.5", EntryCheck::Ok, EntryCheck::Ok},
      {"12X", EntryCheck::NotANumber, EntryCheck::NotANumber},
      {"A", EntryCheck::NotANumber, EntryCheck::NotANumber},
      {"1.2.3", EntryCheck::NotANumber, EntryCheck::NotANumber},
      {"1E5", EntryCheck::NotANumber, EntryCheck::NotANumber},
      {".", EntryCheck::NotANumber, EntryCheck::NotANumber},
      {"-", EntryCheck::NotANumber, EntryCheck::NotANumber},
      {"9999.99", EntryCheck::Ok, EntryCheck::Ok},
      {"9999.995", EntryCheck::TooLarge, EntryCheck::Ok},
      {"32767", EntryCheck::TooLarge, EntryCheck::Ok},
      {"32768", EntryCheck::TooLarge, EntryCheck::TooLarge},
      {"-999.99", EntryCheck::Ok, EntryCheck::Ok},
      {"-9999", EntryCheck::TooLarge, EntryCheck::Ok},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checkTableEntry(price, c.entry), c.price) << c.entry;
    EXPECT_EQ(checkTableEntry(count, c.entry), c.count) << c.entry;
  }
  // Text types return Ok before the entry is read as a number.
  EXPECT_EQ(checkTableEntry(field(0, FieldType::Text, 5), "12X"), EntryCheck::Ok);
}

TEST(FieldTable, OverflowShowsTheValueInFull) {
  const TableField price = field(1, FieldType::Single, 6, 2, "####.##");
  Record rec(testLayout());
  // Setting the number directly bypasses checkTableEntry, which would refuse it for this mask.
  rec.setNum(1, 12345.67f);
  EXPECT_EQ(tableFieldText(price, rec), "%12345.67");
  rec.setNum(1, 1e30);  // a damaged record: every digit of the single
  EXPECT_EQ(tableFieldText(price, rec), "%1000000015047466219876688855040.00");
  rec.setNum(1, 9999.99f);
  EXPECT_EQ(tableFieldText(price, rec), "9999.99");
}

TEST(FieldTable, PositionsOfPromptValueAndEntry) {
  // The prompt starts at column 58 + 1 and is four blanks long, so the value starts at 58 + 1 + 4
  // = 63.
  const TableField f{0, 13, 58, "    ", FieldType::Text, 3, 0, ""};
  EXPECT_EQ(f.position(), 13 * 80 + 58);
  EXPECT_EQ(f.valueCol(), 63);
  EXPECT_EQ(f.entryMax(), 3);
  EXPECT_EQ(field(1, FieldType::Single, 6, 2).entryMax(), 7);
  EXPECT_EQ(field(1, FieldType::Single, 6, 1).entryMax(), 6);
}

TEST(LookupLines, ItemAndVendorLinesFromTheirFiles) {
  // Declared before the two files, so it is destroyed after them.
  testing::DataDir dir;
  LayoutFile items(inventoryItemLayout());
  items.open(dir.file("KVDINVT.001"));
  InventoryItem item = newBlankItem();
  item.rec.setText(item_field::Description, "CHICKEN 8PC CUT");
  items.write(1, item.rec);
  items.write(2, newBlankItem().rec);
  // An item line is the record number in three digits, three blanks and the description padded to
  // 18 characters. The blank item in record 2 still gets its line.
  EXPECT_EQ(itemLookupLines(items), (std::vector<std::string>{"001   CHICKEN 8PC CUT   ",
                                                              "002   " + std::string(18, ' ')}));
  // The number comes from the argument: no record 999 was written.
  EXPECT_EQ(itemLookupLine(999, item), "999   CHICKEN 8PC CUT   ");

  LayoutFile vendors(vendorLayout());
  vendors.open(dir.file("KVDVEND"));
  EXPECT_TRUE(vendorLookupLines(vendors).empty());
  VendorRecord v;
  v.rec.setText(vendor_field::VendorName, "SUNRISE BAKERY");
  v.rec.setText(vendor_field::VendorCode, "BKY");
  vendors.write(1, v.rec);
  // A vendor line begins with the code stored in the record, not with the record number, and pads
  // the name to 20 characters.
  EXPECT_EQ(vendorLookupLines(vendors), std::vector<std::string>{"BKY   SUNRISE BAKERY      "});
}

}  // namespace
}  // namespace kv
