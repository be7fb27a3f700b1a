/*
 * Checks the store parameter layout, the decoding of the payroll digit and the search for a
 * store's record. The file tests write KVDPCT through a DataDir and read it back through
 * currentInstallation().
 */
#include "formats/store_params.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;
using testing::expectFields;

// The '#' filler makes a field read from a wrong offset show up as a wrong value.
std::string paramsRecord(const std::string& storeNo, const std::string& digit) {
  return Bytes(128, '#').put(35, storeNo).put(59, digit).str();
}

TEST(StoreParamsLayout, FieldTable) {
  const Layout& l = storeParamsLayout();
  EXPECT_STREQ(l.baseName, "KVDPCT");
  EXPECT_EQ(l.rule, NameRule::Shared);
  EXPECT_EQ(l.recordLength, 128);
  ASSERT_EQ(l.fields.size(), 2u);
  expectFields(l, {{"storeNo", 35, 3, Enc::Digits}, {"payrollDigit", 59, 1, Enc::Digits}});
  const StoreParams p(Bytes(128, '#').put(35, "012").put(59, "6").record(l));
  EXPECT_EQ(p.storeNumber(), 12);
  EXPECT_EQ(p.payrollDecodeDay(), 7);
}

TEST(StoreParams, PayrollDecodeDayOfADigit) {
  static const struct {
    const char* digit;
    int day;
  } cases[] = {
      {"0", 1}, {"1", 2}, {"3", 4}, {"5", 6}, {"6", 7}, {"7", 1}, {"8", 9}, {"9", 10}, {" ", 1},
  };
  for (const auto& c : cases) {
    // The store number stays blank here, since decoding looks at the digit alone.
    const StoreParams p(Bytes(128, ' ').put(59, c.digit).record(storeParamsLayout()));
    EXPECT_EQ(p.payrollDecodeDay(), c.day) << "digit '" << c.digit << "'";
  }
}

TEST(StoreParams, TheFirstRecordOfTheStoreByNumberWins) {
  DataDir d;
  // Store 1 appears twice: its first digit 3 gives day 4, while the later 5 would give 6.
  d.put("KVDPCT", paramsRecord("002", "1") + paramsRecord("001", "3") + paramsRecord("001", "5"));
  EXPECT_EQ(payrollDay(currentInstallation(), "001"),
            4);  // Monday, from the first record of store 1
  EXPECT_EQ(payrollDay(currentInstallation(), "002"), 2);
  EXPECT_EQ(payrollDay(currentInstallation(), "003"), std::nullopt);
}

TEST(StoreParams, StoreNumbersAreComparedAsNumbers) {
  static const char* kFields[] = {"  1", "001", "1  ", " 01"};
  for (const char* field : kFields) {
    DataDir d;
    // The record of store 7 comes first and would give day 3, so a result of 7 shows that the
    // second record was matched.
    d.put("KVDPCT", paramsRecord("007", "2") + paramsRecord(field, "6"));
    EXPECT_EQ(payrollDay(currentInstallation(), "001"), 7) << "'" << field << "'";
    EXPECT_EQ(payrollDay(currentInstallation(), "1"), 7) << "'" << field << "'";
  }
}

TEST(StoreParams, NotSetWithoutARecordOrOutsideTheWeek) {
  {
    DataDir d;  // no file at all
    EXPECT_EQ(payrollDay(currentInstallation(), "001"), std::nullopt);
  }
  {
    DataDir d;
    d.put("KVDPCT", paramsRecord("001", "8"));  // 9 is no weekday
    EXPECT_EQ(payrollDay(currentInstallation(), "001"), std::nullopt);
  }
  {
    DataDir d;  // a partial record after the last whole one is not read
    // The file is 228 bytes long: one whole record and 100 bytes of the next. Both fields of store
    // 1, at 35 and 59, lie within those 100 bytes, so only the whole-record count keeps the store
    // from being found.
    d.put("KVDPCT", paramsRecord("002", "1") + paramsRecord("001", "3").substr(0, 100));
    StoreParamsFile file = openFile<StoreParams>(currentInstallation());
    EXPECT_EQ(findStoreParams(file, "001").has_value(), false);
  }
}

}  // namespace
}  // namespace kv
