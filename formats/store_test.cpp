/*
 * Checks the store control layout, the values derived from a record, the search by store number
 * and the choice of the payables code. storeBytes builds the sample record that most of these
 * tests use, either in memory or written to a KVD050 file. The tests of single fields start from a
 * default StoreRecord and set just the field in question. The last test reads and rewrites a
 * record to show that no byte changes.
 */
#include "formats/store.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::i16;

TEST(StoreLayout, FieldTable) {
  // Value1 and Value12 stand for the whole run: twelve 2-byte items from 143 put the last at 143 +
  // 22 = 165, and the next field starts at 167.
  testing::expectFields(storeLayout(), {
                                           {"StoreNo", 0, 3, Enc::TextLeft},
                                           {"GlUserNo", 7, 3, Enc::TextLeft},
                                           {"PayablesCompany", 10, 3, Enc::TextLeft},
                                           {"LedgerText17", 17, 4, Enc::TextLeft},
                                           {"StoreDate", 24, 6, Enc::TextLeft},
                                           {"StoreName", 38, 30, Enc::TextLeft},
                                           {"LookupText68", 68, 30, Enc::TextLeft},
                                           {"LookupText98", 98, 30, Enc::TextLeft},
                                           {"LookupText128", 128, 10, Enc::TextLeft},
                                           {"FirstHour", 138, 2, Enc::Digits},
                                           {"Value1", 143, 2, Enc::Int16},
                                           {"Value12", 165, 2, Enc::Int16},
                                           {"Unused167", 167, 89, Enc::Raw},
                                       });
  EXPECT_EQ(storeLayout().recordLength, 256);
  EXPECT_STREQ(storeLayout().baseName, "KVD050");
}

// Each field set here gets its own recognizable value, so an accessor that reads the wrong place
// returns something else.
Bytes storeBytes(const std::string& no, const std::string& name) {
  Bytes b(256, '#');  // bytes the suite does not use stay as they are
  b.put(0, no).put(7, "GL7").put(10, "002").put(24, "122189");
  b.put(38, testing::Bytes(30).put(0, name).str()).put(138, "05");
  // Item 1 becomes -1200 and item 12 becomes -100. The values all differ and are all negative,
  // which tests both the item offset and the sign.
  for (int i = 1; i <= 12; ++i) b.put(143 + 2 * (i - 1), i16(100 * i - 1300));
  return b;
}

TEST(StoreRecord, AccessorsReadTheirBytes) {
  const StoreRecord s(storeBytes("007", "MAIN ST").record(storeLayout()));
  EXPECT_EQ(s.storeNo(), "007");
  EXPECT_EQ(s.glUserNo(), "GL7");
  EXPECT_EQ(s.payablesCompany(), "002");
  EXPECT_EQ(s.storeDate(), "122189");
  // The accessor keeps the padding: 7 characters of name and 23 blanks make 30.
  EXPECT_EQ(s.storeName(), "MAIN ST" + std::string(23, ' '));
  EXPECT_EQ(s.firstHour(), "05");
  EXPECT_EQ(s.firstHourSlot(), 6);
  EXPECT_EQ(s.value(1), -1200);
  EXPECT_EQ(s.value(12), -100);
  // Item 13 must be refused, because its index would fall past the run of twelve.
  EXPECT_EQ(testing::errorNumberOf([&] { s.value(13); }), err::kIllegalFunctionCall);
}

// Both limits are covered: "23" reaches slot 24, "24" would be 25 and "-1" would be 0, and these
// last two become 1. A blank on either side of a digit does not change its value.
TEST(StoreRecord, FirstHourSlot) {
  static const struct {
    const char* field;
    int slot;
  } cases[] = {
      {"05", 6}, {"00", 1},  {"23", 24}, {"24", 1}, {"  ", 1}, {"AB", 1},
      {"-1", 1}, {" 9", 10}, {"7 ", 8},  {"99", 1}, {"-0", 1},
  };
  for (const auto& c : cases) {
    StoreRecord s;
    s.rec.setText(store_field::FirstHour, c.field);
    EXPECT_EQ(s.firstHourSlot(), c.slot) << "'" << c.field << "'";
  }
}

TEST(FindStore, FirstRecordWithTheExactNumberWins) {
  DataDir dir;
  // Store 007 is held twice, by records 2 and 3, so the record number and the name both tell which
  // one was taken.
  dir.put("KVD050", storeBytes("001", "ONE").str() + storeBytes("007", "FIRST SEVEN").str() +
                        storeBytes("007", "SECOND SEVEN").str());
  auto found = findStore(currentInstallation(), "007");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->recordNo, 2);
  EXPECT_EQ(rtrim(found->store.storeName()), "FIRST SEVEN");
  // These would equal 7 as numbers or after trimming, apart from "008" and the empty text, but the
  // search compares the stored three characters exactly.
  for (const char* missing : {"7", "07", "008", "007 ", ""})
    EXPECT_FALSE(findStore(currentInstallation(), missing)) << missing;
}

TEST(FindStore, AMissingFileHoldsNoStore) {
  DataDir dir;
  EXPECT_FALSE(findStore(currentInstallation(), "001"));
}

// The stored code is kept as text when its leading part reads as a number other than 0: "12A"
// stays whole, while "A12" reads as 0 and gives way to the store number.
TEST(PayablesCompanyCode, StoreNumberWhenTheStoreOrItsNumberIsMissing) {
  static const struct {
    const char* stored;
    const char* code;
  } cases[] = {{"002", "002"}, {"12A", "12A"}, {"A12", "001"},
               {"   ", "001"}, {"000", "001"}, {"0  ", "001"}};
  for (const auto& c : cases) {
    StoreRecord s;
    s.rec.setText(store_field::PayablesCompany, c.stored);
    EXPECT_EQ(payablesCompanyCode(FoundStore{1, s}, "001"), c.code) << c.stored;
  }
  EXPECT_EQ(payablesCompanyCode(std::nullopt, "001"), "001");
}

TEST(StoreRecord, WritingBackKeepsEveryByte) {
  DataDir dir;
  const std::string bytes = storeBytes("001", "ONE").str();
  dir.put("KVD050", bytes);
  LayoutFile f(storeLayout());
  f.open(currentInstallation());
  StoreRecord s(f.read(1));
  // Writes back the record as read, including the '#' bytes that no accessor touches; a conversion
  // of unused fields would change the file.
  f.write(1, s.rec);
  f.close();
  EXPECT_EQ(dir.get("KVD050"), bytes);
}

}  // namespace
}  // namespace kv
