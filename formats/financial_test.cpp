/*
 * Checks the daily financial layout, the accessors of a day, the file of days and the transfer
 * account definitions against records whose bytes are laid down by offset, so that a wrong offset
 * or encoding cannot cancel itself out between a setter and its getter. Several cases share one
 * hand-built day. The file cases construct a DataDir first, which selects store 001 in the common
 * block, then put bytes under the store's file name, and only then open the file through
 * currentInstallation().
 */
#include "formats/financial.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "formats/format_test_util.h"
#include "formats/gl_transfer.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::dbl;
using testing::errorNumberOf;
using testing::expectFields;
using testing::i16;
using testing::mbf;
using testing::slice;

TEST(DailyFinancialLayout, FieldTable) {
  const Layout& l = dailyFinancialLayout();
  EXPECT_STREQ(l.baseName, "KVDFIN.");
  EXPECT_EQ(l.rule, NameRule::PerStore);
  EXPECT_EQ(l.recordLength, 430);
  // 85 amounts from the two runs plus 14 single fields make 99.
  ASSERT_EQ(static_cast<int>(l.fields.size()), financial::kFieldCount);
  // The rows sit where the packing changes: amount10 ends at 72 + 8 = 80, where the 4-byte
  // amount11 begins, and amount85 ends at 376 + 4 = 380, where field86 begins.
  expectFields(l, {
                      {"amount1", 0, 8, Enc::MbfDouble},    {"amount2", 8, 8, Enc::MbfDouble},
                      {"amount10", 72, 8, Enc::MbfDouble},  {"amount11", 80, 4, Enc::MbfSingle},
                      {"amount12", 84, 4, Enc::MbfSingle},  {"amount85", 376, 4, Enc::MbfSingle},
                      {"field86", 380, 1, Enc::TextLeft},   {"field87", 381, 1, Enc::TextLeft},
                      {"field88", 382, 1, Enc::TextLeft},   {"field89", 383, 10, Enc::TextLeft},
                      {"field90", 393, 10, Enc::TextLeft},  {"date", 403, 8, Enc::Digits},
                      {"period", 411, 2, Enc::Int16},       {"week", 413, 2, Enc::Int16},
                      {"field94", 415, 3, Enc::TextLeft},   {"field95", 418, 1, Enc::TextLeft},
                      {"DayStatus", 419, 1, Enc::TextLeft}, {"TransferMark", 420, 1, Enc::TextLeft},
                      {"field98", 421, 1, Enc::TextLeft},   {"field99", 422, 1, Enc::TextLeft},
                  });
  // The run-time lookup by name must agree with the enum constants, which the accessors of
  // FinancialDay use.
  EXPECT_EQ(l.fieldIndex("date"), financial::kDate);
  EXPECT_EQ(l.fieldIndex("DayStatus"), financial::kDayStatus);
  EXPECT_EQ(l.fieldIndex("TransferMark"), financial::kTransferMark);
}

// Values stand at the edges of each run of amounts: the first and last double (0 and 72), the
// first and last single (80 and 376). The text at 423 fills the 7 bytes that no field covers, so a
// setter that spills over or drops them is noticed. The zero fill makes the other amounts read as
// 0.0.
FinancialDay handBuiltDay() {
  return FinancialDay(Bytes(430, '\0')
                          .put(0, dbl(1234.56))
                          .put(72, dbl(12.345))
                          .put(80, mbf(12.345f))
                          .put(376, mbf(-20))
                          .put(403, "19891221")
                          .put(411, i16(12))
                          .put(413, i16(51))
                          .put(419, "A")
                          .put(420, " ")
                          .put(423, "KEEPME!")
                          .record(dailyFinancialLayout()));
}

TEST(FinancialDay, ReadsAHandBuiltRecord) {
  const FinancialDay d = handBuiltDay();
  EXPECT_EQ(d.amount(1), 1234.56);
  EXPECT_EQ(d.amount(10), 12.345);
  EXPECT_EQ(d.amount(11), static_cast<double>(12.345f));  // a single, widened
  EXPECT_EQ(d.amount(85), -20.0);
  EXPECT_EQ(d.amount(2), 0.0);
  EXPECT_TRUE(d.hasDate());
  EXPECT_EQ(d.year(), 1989);
  EXPECT_EQ(d.month(), 12);
  EXPECT_EQ(d.day(), 21);
  // A float holds whole numbers exactly up to 16777216, so day numbers of this size can be
  // compared for equality.
  EXPECT_EQ(d.dayNumber(), 726837);
  EXPECT_EQ(d.period(), 12);
  EXPECT_EQ(d.week(), 51);
  EXPECT_EQ(d.dayStatus(), 'A');
  EXPECT_EQ(d.transferMark(), ' ');
  // Numbers outside 1..85 must raise an error and not reach a neighbour: amount 86 would otherwise
  // land on field86.
  EXPECT_EQ(errorNumberOf([&] { d.amount(0); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([&] { d.amount(86); }), err::kIllegalFunctionCall);
}

TEST(FinancialDay, TheSameValueRoundsByItsFieldWidth) {
  // 12.345 in a double field rounds down to 12.34; in a single field it is 12.3450003 and
  // rounds up to 12.35.
  const FinancialDay d = handBuiltDay();
  EXPECT_EQ(numTextDouble(roundToCents(d.amount(10))), " 12.34");
  EXPECT_EQ(numTextDouble(roundToCents(d.amount(11))), " 12.35");
}

TEST(FinancialDay, SettersStoreByFieldWidthAndKeepOtherBytes) {
  FinancialDay d = handBuiltDay();
  d.setAmount(10, 0.1);
  // The same 0.1 is narrowed to a single here, so the stored bytes must equal those of 0.1f, while
  // field 10 keeps the full double.
  d.setAmount(11, 0.1);
  EXPECT_EQ(slice(d.rec, 72, 8), dbl(0.1));
  EXPECT_EQ(slice(d.rec, 80, 4), mbf(0.1f));
  d.setTransferMark('P');
  EXPECT_EQ(slice(d.rec, 420, 1), "P");
  // Month 3 and day 7 need their leading zeros, or the date would not fill its eight digits.
  d.setDate(2026, 3, 7);
  EXPECT_EQ(slice(d.rec, 403, 8), "20260307");
  // DayStatus lies between the date and the mark just written, and the tail lies past both;
  // neither may change.
  EXPECT_EQ(slice(d.rec, 419, 1), "A");
  EXPECT_EQ(slice(d.rec, 423, 7), "KEEPME!");
}

// The first three fields hold no number other than 0, so there is no date at all. The other three
// are nonzero numbers, so hasDate() is true, yet month 0, month 13 with day 0, and year 0 still
// give day number 0. A true hasDate() therefore does not promise a usable day number.
TEST(FinancialDay, DatesThatAreNoFullDate) {
  static const struct {
    const char* field;
    bool hasDate;
  } cases[] = {
      {"00000000", false}, {"        ", false}, {"\0\0\0\0\0\0\0\0", false},
      {"19890021", true},  {"19891300", true},  {"00001221", true},
  };
  for (const auto& c : cases) {
    // The length 8 is passed because one case consists of NUL bytes, which would otherwise end the
    // string at once.
    const FinancialDay d(
        Bytes(430, '\0').put(403, std::string(c.field, 8)).record(dailyFinancialLayout()));
    EXPECT_EQ(d.hasDate(), c.hasDate) << testing::hexOf(std::string(c.field, 8));
    EXPECT_EQ(d.dayNumber(), 0) << testing::hexOf(std::string(c.field, 8));
  }
}

TEST(FinancialFile, DayToRecordAndRecordsPastTheEnd) {
  DataDir d;
  d.put("KVDFIN.001", bytesOf(handBuiltDay().rec));
  FinancialFile file = openFile<FinancialDay>(currentInstallation());
  // Record 1 sets the base, 12/21/1989. January 1, 1990 is 11 days later, so its record is 11 + 1
  // = 12. The day before the base gives 0, which is no record number, so a caller has to test for
  // it.
  const float base = file.read(1).dayNumber();
  EXPECT_EQ(financialRecordNo(base, base), 1);
  EXPECT_EQ(financialRecordNo(dates::dayNumber(1990, 1, 1), base), 12);
  EXPECT_EQ(financialRecordNo(base - 1, base), 0);
  // The file holds a single record; reading far past it must give an empty day and not an error.
  const FinancialDay past = file.read(450);
  EXPECT_FALSE(past.hasDate());
  for (int i = 1; i <= financial::kAmounts; ++i) EXPECT_EQ(past.amount(i), 0.0) << i;
}

TEST(FinancialFile, MarkingADayRewritesOnlyItsMark) {
  DataDir d;
  const std::string original = bytesOf(handBuiltDay().rec);
  d.put("KVDFIN.001", original);
  FinancialFile file = openFile<FinancialDay>(currentInstallation());
  FinancialDay day = file.read(1);
  day.setTransferMark('P');
  file.write(1, day);
  // Comparing the whole file, and not just the mark, also shows that its length stayed the same
  // and that the amounts came back byte for byte.
  std::string expected = original;
  expected[420] = 'P';
  EXPECT_EQ(d.get("KVDFIN.001"), expected);
}

TEST(FinancialFile, PeriodKeys) {
  static const struct {
    double period;
    const char* key;
  } cases[] = {{0, " 0"}, {1, " 1"}, {4, " 4"}, {12, "12"}, {99, "99"}};
  for (const auto& c : cases) EXPECT_EQ(periodKey(c.period), c.key) << c.period;
  // The keys of the periods ascend as texts across the whole range (right-justified, so
  // " 9" sorts before "10"), which is what the extract's search along the file relies on.
  for (int p = 0; p < 99; ++p) EXPECT_LT(periodKey(p), periodKey(p + 1)) << p;
  // A key with something appended must still sort before the next period's key: " 4.5" is below "
  // 5" by its digit, and " 9.5" is below "10" because a blank sorts before "1".
  EXPECT_LT(periodKey(4) + ".5", periodKey(5));
  EXPECT_LT(periodKey(9) + ".5", periodKey(10));
}

TEST(TransferAccountLayout, FieldTableAndAccessors) {
  const Layout& l = transferAccountLayout();
  EXPECT_STREQ(l.baseName, "KVDDFINA.");
  EXPECT_EQ(l.recordLength, 42);
  ASSERT_EQ(l.fields.size(), 5u);
  // The five fields end at 32 + 4 = 36, so the last 6 of the 42 bytes belong to no field.
  expectFields(l, {
                      {"description", 0, 20, Enc::TextLeft},
                      {"transferFlag", 20, 1, Enc::TextLeft},
                      {"side", 21, 1, Enc::TextLeft},
                      {"account", 22, 10, Enc::TextLeft},
                      {"unused32", 32, 4, Enc::TextLeft},
                  });
  const TransferAccountDef a(
      Bytes(42, ' ').put(0, "CASH SALES").put(20, "Y").put(21, "C").put(22, "4010-00").record(l));
  EXPECT_EQ(a.description(), "CASH SALES          ");
  EXPECT_TRUE(a.transferred());
  EXPECT_EQ(a.side(), "C");
  EXPECT_EQ(a.accountText(), "4010-00   ");
  // The number stops at the dash: "4010-00" gives 4010, and the part after the dash is seen only
  // in accountText().
  EXPECT_EQ(a.accountNumber(), 4010);
}

TEST(TransferAccounts, OnlyCapitalYTransfersInRecordOrder) {
  DataDir d;
  std::string file;
  // Records 1 and 5 alone carry the capital "Y"; the small "y" in record 2 must not count.
  const char* flags[] = {"Y", "y", "N", " ", "Y"};
  for (int r = 0; r < 5; ++r)
    file += Bytes(42, ' ')
                .put(0, "ACCOUNT " + std::to_string(r + 1))
                .put(20, flags[r])
                .put(21, r % 2 ? "C" : "D")
                .put(22, std::to_string(1000 + r))
                .str();
  d.put("KVDDFINA.001", file);
  TransferAccountFile defs = openFile<TransferAccountDef>(currentInstallation());
  const std::vector<TransferAccount> accounts = transferredAccounts(defs);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].description, "ACCOUNT 1           ");
  EXPECT_EQ(accounts[0].side, "D");
  EXPECT_EQ(accounts[0].account, "1000      ");
  EXPECT_EQ(accounts[0].field, 1);
  // The second account found comes from record 5, and its field keeps that 5, not its place in the
  // list.
  EXPECT_EQ(accounts[1].field, 5);
  EXPECT_EQ(accounts[1].account, "1004      ");
}

}  // namespace
}  // namespace kv
