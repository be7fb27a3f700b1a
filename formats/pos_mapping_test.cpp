/*
 * Pins the byte layout of mapping records, the rules by which lines become a PosMapping, and the
 * layouts and date conversions of the import files. Records are checked against bytes assembled by
 * hand and then read back, so an error made alike in writing and reading still shows.
 */
#include "formats/pos_mapping.h"

#include <gtest/gtest.h>

#include "formats/financial.h"
#include "formats/format_test_util.h"
#include "formats/import_files.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::i16;
using testing::mbf;

TEST(PosMapping, ALinesBytes) {
  const MappingLine combo{'I', "Combo #1", 0, false, "", {{12, 1}, {30, 0.5f}}};
  // The two parts fill offsets 64 to 75. The unused slots at 76 and 82 must hold zero numbers
  // rather than blanks, and the last 40 bytes stay blank.
  EXPECT_EQ(testing::hexOf(testing::bytesOf(combo.record())),
            testing::hexOf(Bytes(128, ' ')
                               .put(0, "ICombo #1")
                               .put(41, i16(0) + " ")
                               .put(64, i16(12) + mbf(1) + i16(30) + mbf(0.5f) + i16(0) + mbf(0) +
                                            i16(0) + mbf(0))
                               .str()));
  const MappingLine back = MappingLine::of(combo.record());
  EXPECT_EQ(back.name, "COMBO #1");  // names are compared upper-cased
  // Exact comparison works because 1 and 0.5 are exact in binary floating point.
  EXPECT_EQ(back.parts, combo.parts);
  // Compares addresses, which holds because posMappingLayout returns the same static object on
  // each call.
  EXPECT_EQ(layoutForFile("KVDPOSM.001"), &posMappingLayout());
}

TEST(PosMapping, TheFirstLineOfANameCountsAndUnmappedLinesAreListed) {
  // "cash " and "CASH" share one key, so the first line's field 1 must win over 7. SHAKE has no
  // parts and must be listed yet absent from menuItems.
  const PosMapping m = mappingOf({
      {'P', "cash ", 1, false, "", {}},
      {'P', "CASH", 7, false, "", {}},
      {'I', "SHAKE", 0, false, "", {}},
      {'D', "COUPON", 14, false, "", {}},
      {'S', "DRIVE THRU", 0, true, "", {}},
      {'H', "ITEM NAME", 0, false, "MENU ITEM", {}},
      {'T', "TAX", 13, false, "", {}},
  });
  EXPECT_EQ(m.payments.at("CASH"), 1);
  EXPECT_FALSE(m.menuItems.count("SHAKE"));
  EXPECT_TRUE(m.isListed('I', "SHAKE"));
  EXPECT_TRUE(m.isDiscount("COUPON"));
  EXPECT_TRUE(m.driveThru.count("DRIVE THRU"));
  EXPECT_EQ(m.aliases.at("ITEM NAME"), "MENU ITEM");
  EXPECT_EQ(m.taxField, 13);
  for (const char* name : {"EMPLOYEE DISCOUNT", "MANAGER COMP", "PROMO BOGO", "COUPON $1"})
    EXPECT_TRUE(looksLikeDiscount(name)) << name;
  EXPECT_FALSE(looksLikeDiscount("GIFT CARD"));
}

TEST(ImportFiles, LayoutsAndTheirFiles) {
  EXPECT_EQ(layoutForFile("KVDIUSE.001"), &usageAddedLayout());
  EXPECT_EQ(layoutForFile("KVDFINY.001"), &financialArchiveLayout());
  EXPECT_EQ(layoutForFile("KVDFIN.001"), &dailyFinancialLayout());
  const UsageAdded u{20270105, 7, 2.5f};
  // Sixteen bytes: eight date digits, a two-byte item, a four-byte quantity and two zero bytes.
  EXPECT_EQ(testing::bytesOf(u.record()), "20270105" + i16(7) + mbf(2.5f) + std::string(2, '\0'));
  const UsageAdded back = UsageAdded::of(u.record());
  EXPECT_EQ(back.date, 20270105);
  EXPECT_EQ(back.item, 7);
  EXPECT_EQ(back.units, 2.5f);
  // Month 13 and day 99 are no date, and the result is 0, as for zero digits.
  EXPECT_EQ(dayOfDigits(20271399), 0);
  EXPECT_EQ(dayOfDigits(0), 0);
  // 2028 is a leap year, so February 29 must survive the round trip.
  EXPECT_EQ(dateDigits(dayOfDigits(20280229)), 20280229);
}

}  // namespace
}  // namespace kv
