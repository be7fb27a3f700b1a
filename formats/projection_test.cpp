/*
 * Checks the projection, averages, history and fryer records at byte level as well as through
 * their accessors. Reading tests build a record from bytes at fixed offsets, and writing tests
 * compare slices of the changed record with the expected encoding. File tests create a DataDir
 * first and put any prepared content there before opening the file, then look at the raw contents
 * or at records read back. Boundary values such as the first and last hour, or an index just
 * outside the range, recur throughout.
 */
#include "formats/projection.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::expectFields;
using testing::i16;
using testing::mbf;
using testing::slice;

// ---- Weekly projection ----------------------------------------------------------------------

TEST(WeeklyProjectionLayout, FieldTable) {
  const Layout& l = weeklyProjectionLayout();
  EXPECT_EQ(l.recordLength, 180);
  EXPECT_STREQ(l.baseName, "KVDPROJ.");
  EXPECT_EQ(l.rule, NameRule::PerStore);
  ASSERT_EQ(static_cast<int>(l.fields.size()), projection::kFieldCount);
  // The first, second and last entry of a run fix its start, step and length: hourSales24 at 16 +
  // 4 x 23 = 108, hourLabor24 at 112 + 2 x 23 = 158.
  expectFields(l, {
                      {"month", 0, 2, Enc::Digits},
                      {"day", 2, 2, Enc::Digits},
                      {"year", 4, 2, Enc::Digits},
                      {"avg", 6, 4, Enc::MbfSingle},
                      {"proj", 10, 4, Enc::MbfSingle},
                      {"mgr", 14, 2, Enc::Int16},
                      {"hourSales1", 16, 4, Enc::MbfSingle},
                      {"hourSales2", 20, 4, Enc::MbfSingle},
                      {"hourSales24", 108, 4, Enc::MbfSingle},
                      {"hourLabor1", 112, 2, Enc::Int16},
                      {"hourLabor2", 114, 2, Enc::Int16},
                      {"hourLabor24", 158, 2, Enc::Int16},
                  });
  EXPECT_EQ(l.fieldIndex("hourSales5"), projection::kHourSales1 + 4);
  EXPECT_EQ(l.fieldIndex("hourLabor5"), projection::kHourLabor1 + 4);
}

TEST(ProjectionDay, ReadsAHandBuiltRecord) {
  // Hours 1 and 24 are filled at both ends of their runs, and text is put in the unused tail to
  // show that it disturbs no field.
  const ProjectionDay d(Bytes(180, '\0')
                            .put(0, "07")
                            .put(2, "04")
                            .put(4, "89")
                            .put(6, mbf(1234.5f))
                            .put(10, mbf(1300))
                            .put(14, i16(6))
                            .put(16, mbf(12.25f))
                            .put(108, mbf(99))
                            .put(112, i16(250))
                            .put(158, i16(-3))
                            .put(160, "NOT USED BY THE WEEK")
                            .record(weeklyProjectionLayout()));
  EXPECT_EQ(d.month(), 7);
  EXPECT_EQ(d.day(), 4);
  EXPECT_EQ(d.year(), 89);
  EXPECT_TRUE(d.defined());
  EXPECT_EQ(d.dayNumber(), dates::dayNumber(1989, 7, 4));
  EXPECT_EQ(d.avg(), 1234.5f);
  EXPECT_EQ(d.proj(), 1300.0f);
  EXPECT_EQ(d.mgr(), 6);
  EXPECT_EQ(d.hourSales(1), 12.25f);
  EXPECT_EQ(d.hourSales(24), 99.0f);
  EXPECT_EQ(d.hourLabor(1), 250);
  // Labor is read as a signed 16-bit number, so a negative value survives.
  EXPECT_EQ(d.hourLabor(24), -3);
  EXPECT_EQ(d.dateText(false), "07/04/89");
  EXPECT_EQ(d.dateText(true), "04-07-89");
  EXPECT_EQ(errorNumberOf([&] { d.hourSales(25); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([&] { d.hourLabor(0); }), err::kIllegalFunctionCall);
}

TEST(ProjectionDay, WritesTwoDigitDateFieldsAndKeepsTheOtherBytes) {
  // Filling the record with 'z' makes a write outside the intended field visible.
  ProjectionDay d(Bytes(180, 'z').record(weeklyProjectionLayout()));
  d.setDate(7, 4, 89);
  EXPECT_EQ(slice(d.rec, 0, 6), "070489");
  d.setDate(dates::dayNumber(2026, 1, 2));  // years after 1999 keep their two digits
  // January 2 also proves the zero fill: without it the text would be shorter and the year would
  // shift.
  EXPECT_EQ(slice(d.rec, 0, 6), "010226");
  EXPECT_EQ(d.dayNumber(), dates::dayNumber(2026, 1, 2));
  d.setAvg(500);
  d.setProj(612.5f);
  d.setMgr(2.5);  // nearest whole number, halves to even
  EXPECT_EQ(slice(d.rec, 6, 4), mbf(500));
  EXPECT_EQ(slice(d.rec, 10, 4), mbf(612.5f));
  EXPECT_EQ(slice(d.rec, 14, 2), i16(2));
  d.setMgr(3.5);
  EXPECT_EQ(d.mgr(), 4);
  d.setHourSales(3, 40.5f);
  d.setHourLabor(24, 125.4);
  // Hour 3 lies at 16 + 4 x 2 = 24. The labor value 125.4 set above is stored as 125.
  EXPECT_EQ(slice(d.rec, 24, 4), mbf(40.5f));
  EXPECT_EQ(slice(d.rec, 158, 2), i16(125));
  // The bytes of the other hours and of the unused tail are as they were.
  EXPECT_EQ(slice(d.rec, 16, 8), "zzzzzzzz");
  // Bytes 160..179 belong to no field, so no setter may touch them.
  EXPECT_EQ(slice(d.rec, 160, 20), std::string(20, 'z'));
  EXPECT_EQ(errorNumberOf([&] { d.setDate(7, 4, 100); }), err::kIllegalFunctionCall);
}

TEST(ProjectionDay, UndefinedDays) {
  // The last row shows partial digits: " 7" and " 4" read as 7 and 4 and make a valid date, while
  // the day text ".4" rounds down to 0 and makes the date undefined.
  static const struct {
    const char* date;  // the six bytes of month, day, year
    bool defined;
  } cases[] = {
      {"070489", true},  {"123199", true},        {"010101", true},
      {"      ", false}, {"\0\0\0\0\0\0", false}, {"070400", false},  // year 00
      {"000489", false}, {"070089", false},       {"130489", false},  // month 13
      {"073289", false}, {" 7 489", true},        {"07.489", false},
  };
  for (const auto& c : cases) {
    // The length 6 is given explicitly because one case consists of zero bytes, where a plain C
    // string would end at once.
    const ProjectionDay d(
        Bytes(180, '\0').put(0, std::string(c.date, 6)).record(weeklyProjectionLayout()));
    EXPECT_EQ(d.defined(), c.defined) << testing::hexOf(std::string(c.date, 6));
    if (!c.defined) {
      EXPECT_EQ(d.dayNumber(), 0) << testing::hexOf(std::string(c.date, 6));
    }
  }
}

TEST(ProjectionDay, TwoDigitYearsGoThroughTheYearWindow) {
  // 84 and 83 lie on either side of the window's edge: 84 is the earliest year, 1984, and 83 the
  // latest, 2083.
  static const struct {
    const char* yy;
    int year;
  } cases[] = {{"84", 1984}, {"99", 1999}, {"01", 2001}, {"26", 2026}, {"83", 2083}};
  for (const auto& c : cases) {
    const ProjectionDay d(
        Bytes(180, '\0').put(0, "1221").put(4, c.yy).record(weeklyProjectionLayout()));
    EXPECT_EQ(d.dayNumber(), dates::dayNumber(c.year, 12, 21)) << c.yy;
  }
}

TEST(ProjectionFile, AMissingFileReadsAsTwentyEightUndefinedZeroDays) {
  DataDir d;
  ProjectionFile file = openFile<ProjectionDay>(currentInstallation());
  // Opening is enough to create the file, yet it holds no records; the reads below go past its end
  // and give zero records.
  EXPECT_TRUE(d.has("KVDPROJ.001"));
  EXPECT_EQ(file.count(), 0);
  for (long r = 1; r <= projection::kRecords; ++r) {
    const ProjectionDay day = file.read(r);
    EXPECT_FALSE(day.defined()) << r;
    EXPECT_EQ(day.avg(), 0) << r;
    EXPECT_EQ(day.proj(), 0) << r;
    EXPECT_EQ(day.mgr(), 0) << r;
  }
}

TEST(ProjectionFile, RecordNumbersOfWeeksAndLines) {
  EXPECT_EQ(projectionRecordNo(1, 1), 1);
  EXPECT_EQ(projectionRecordNo(2, 1), 8);
  EXPECT_EQ(projectionRecordNo(4, 1), 22);
  EXPECT_EQ(projectionRecordNo(4, 7), 28);
  EXPECT_EQ(errorNumberOf([] { projectionRecordNo(5, 1); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([] { projectionRecordNo(1, 8); }), err::kIllegalFunctionCall);
}

// Fills record r with the character r places after '@', so record 1 is all 'A' and record 8 all
// 'H'. Since a record is one repeated character, a misplaced or partly copied record shows up. The
// bytes are not real dates, which does not matter to a shift that copies without looking at
// fields.
std::string numberedRecords(int records, int length) {
  std::string bytes;
  for (int r = 1; r <= records; ++r)
    bytes += std::string(static_cast<size_t>(length), char('@' + r));
  return bytes;
}

TEST(ProjectionFile, NewWeekShiftMovesRecords8To28DownAWeek) {
  DataDir d;
  d.put("KVDPROJ.001", numberedRecords(28, 180));
  ProjectionFile file = openFile<ProjectionDay>(currentInstallation());
  shiftProjectionWeeks(file);
  const std::string bytes = d.get("KVDPROJ.001");
  ASSERT_EQ(bytes.size(), 28u * 180);
  for (int r = 1; r <= 28; ++r) {
    // Record 1 must now hold the 'H' of record 8, while record 22 still has its own 'V', because
    // the shift leaves week 4 in place.
    const char expected = char('@' + (r <= 21 ? r + 7 : r));
    EXPECT_EQ(bytes.substr(static_cast<size_t>(r - 1) * 180, 180), std::string(180, expected))
        << "record " << r;
  }
}

TEST(ProjectionFile, FindsTheLastRecordOfADate) {
  DataDir d;
  ProjectionFile file = openFile<ProjectionDay>(currentInstallation());
  auto put = [&](long r, int m, int dd, int yy) {
    ProjectionDay day;
    day.setDate(m, dd, yy);
    file.write(r, day);
  };
  // Gives each record its own date, January 1 to 28 of 1990, before two of them are replaced by
  // the same date.
  for (long r = 1; r <= 28; ++r) put(r, 1, static_cast<int>(r), 90);
  put(20, 7, 4, 26);
  // Record 9 is written after record 20, so the expected 20 shows that the record number decides
  // and not the order of writing.
  put(9, 7, 4, 26);
  EXPECT_EQ(findProjectionRecord(file, 7, 4, 2026), 20);
  EXPECT_EQ((findProjectionRecord(file, 7, 4, 2026) - 1) / 7, 2);  // week index, 0-based
  EXPECT_EQ(findProjectionRecord(file, 1, 3, 1990), 3);
  // Only the year differs from the search above, and that is enough for no match.
  EXPECT_EQ(findProjectionRecord(file, 1, 3, 1991), 0);
  EXPECT_EQ(findProjectionRecord(file, 7, 4, 1926), 20);  // the two-digit year is compared
}

// ---- Averages and volume history ------------------------------------------------------------

TEST(AveragesLayout, FieldTables) {
  // Both layouts go through the same checks because HourlyVolumes uses one set of field indexes
  // for either file.
  for (const Layout* l : {&averagesLayout(), &volumeHistoryLayout()}) {
    EXPECT_EQ(l->recordLength, 256) << l->name;
    EXPECT_EQ(l->rule, NameRule::PerStore) << l->name;
    ASSERT_EQ(static_cast<int>(l->fields.size()), averages::kFieldCount) << l->name;
    expectFields(*l, {
                         {"dollars1", 0, 4, Enc::MbfSingle},
                         {"trans1", 4, 2, Enc::Int16},
                         {"dollars2", 6, 4, Enc::MbfSingle},
                         {"trans2", 10, 2, Enc::Int16},
                         {"dollars24", 138, 4, Enc::MbfSingle},
                         {"trans24", 142, 2, Enc::Int16},
                     });
    EXPECT_EQ(l->fieldIndex("dollars7"), averages::dollarsField(7));
    EXPECT_EQ(l->fieldIndex("trans7"), averages::transField(7));
  }
  EXPECT_STREQ(averagesLayout().baseName, "KVDAVG.");
  EXPECT_STREQ(volumeHistoryLayout().baseName, "KVDAYSTK.");
}

// Three filled hours give totals that are easy to follow: 100 + 50.5 + 9.5 = 160 dollars and 20 +
// 10 + 2 = 32 transactions, hence an average check of 5. These values are exact in binary, so the
// tests can compare with plain equality.
HourlyVolumes handBuiltDay() {
  Bytes b(256, '\0');
  b.put(0, mbf(100)).put(4, i16(20));      // hour 1
  b.put(6, mbf(50.5f)).put(10, i16(10));   // hour 2
  b.put(138, mbf(9.5f)).put(142, i16(2));  // hour 24
  // A nonzero tail shows that the totals ignore it and, in the history test, that a copy takes all
  // 256 bytes.
  b.put(144, std::string(112, 'u'));
  return HourlyVolumes(b.record(averagesLayout()));
}

TEST(HourlyVolumes, HoursAndDerivedTotals) {
  const HourlyVolumes v = handBuiltDay();
  EXPECT_EQ(v.dollars(1), 100.0f);
  EXPECT_EQ(v.trans(1), 20);
  EXPECT_EQ(v.dollars(2), 50.5f);
  EXPECT_EQ(v.trans(24), 2);
  EXPECT_EQ(v.dollars(3), 0.0f);
  EXPECT_EQ(v.dayDollars(), 160.0);
  EXPECT_EQ(v.dayTrans(), 32.0);
  EXPECT_EQ(v.dayDollarsSingle(), 160.0f);
  EXPECT_EQ(v.averageCheck(), 5.0f);
  EXPECT_EQ(v.dayVolume('T'), 32.0);
  EXPECT_EQ(v.dayVolume('D'), 160.0);
  EXPECT_EQ(v.dayVolume(' '), 160.0);  // anything but "T" is dollars
  EXPECT_EQ(v.dayVolumeSingle('T'), 32.0f);
  EXPECT_EQ(errorNumberOf([&] { v.trans(25); }), err::kIllegalFunctionCall);
}

TEST(HourlyVolumes, SingleAndDoubleTotalsRoundDifferently) {
  HourlyVolumes v;
  v.setDollars(1, 16777216.0f);  // 2^24: adding 1 in single precision is lost
  v.setDollars(2, 1);
  // The two ones must be in separate hours: each is lost when added alone, whereas a single 2
  // would give 16777218 in single precision too.
  v.setDollars(3, 1);
  EXPECT_EQ(v.dayDollars(), 16777218.0);
  EXPECT_EQ(v.dayDollarsSingle(), 16777216.0f);
}

TEST(HourlyVolumes, ZeroTransactionsGiveAZeroAverageCheck) {
  HourlyVolumes v;
  v.setDollars(5, 120);
  EXPECT_EQ(v.averageCheck(), 0.0f);
  EXPECT_EQ(v.dayVolume('T'), 0.0);  // a day with dollars but no transactions
  EXPECT_EQ(v.dayVolume('D'), 120.0);
}

TEST(HourlyVolumes, TransactionsAreStoredAsWholeNumbers) {
  HourlyVolumes v;
  // The halves tell rounding to even from the other rules: 2.5 goes down to 2 and 3.5 up to 4,
  // while -1.5 goes to -2.
  static const struct {
    double value;
    int stored;
  } cases[] = {{2.5, 2}, {3.5, 4}, {29.6, 30}, {0.4, 0}, {-1.5, -2}};
  for (const auto& c : cases) {
    v.setTrans(6, c.value);
    // Hour 6 starts at 6 x 5 = 30, with its transactions 4 bytes further on.
    EXPECT_EQ(slice(v.rec, 34, 2), i16(c.stored)) << c.value;
  }
  v.setDollars(6, -0.0001f);
  EXPECT_EQ(slice(v.rec, 30, 4), "\x17\xB7\xD1\x73");
}

TEST(AveragesFile, AMissingFileReadsAsZeroDays) {
  DataDir d;
  AveragesFile file = openFile<Averages>(currentInstallation());
  for (long r = 1; r <= averages::kRecords; ++r) {
    const HourlyVolumes v = file.read(r);
    EXPECT_EQ(v.dayDollars(), 0) << r;
    EXPECT_EQ(v.dayTrans(), 0) << r;
    EXPECT_EQ(v.averageCheck(), 0) << r;
  }
}

TEST(AveragesFile, RecordsFollowTheWeekdayNotTheLine) {
  // Tests the formula at both ends and in the middle: week 2, weekday 4 is 7 + 4 = 11.
  EXPECT_EQ(averagesRecordNo(1, 1), 1);   // Friday of week 1
  EXPECT_EQ(averagesRecordNo(2, 4), 11);  // Monday of week 2, whatever line it is on
  EXPECT_EQ(averagesRecordNo(4, 7), 28);
  EXPECT_EQ(errorNumberOf([] { averagesRecordNo(1, 0); }), err::kIllegalFunctionCall);
}

TEST(AveragesFile, NewWeekShiftsAndCopiesTheHistoryWhole) {
  DataDir d;
  d.put("KVDAVG.001", numberedRecords(28, 256));
  std::string history;
  // History uses lower-case letters and the averages characters from 'A' to just past 'Z', so the
  // source of every record in the result can be told.
  for (int r = 1; r <= 7; ++r) history += std::string(256, char('a' + r - 1));
  d.put("KVDAYSTK.001", history);
  AveragesFile averages = openFile<Averages>(currentInstallation());
  HistoryFile hist = openFile<VolumeHistory>(currentInstallation());
  // With these two calls swapped, the history would be shifted into records 15..21 as well and the
  // old week 4 would be gone.
  shiftAverageWeeks(averages);
  copyHistoryIntoNewWeek(hist, averages);
  const std::string bytes = d.get("KVDAVG.001");
  ASSERT_EQ(bytes.size(), 28u * 256);
  for (int r = 1; r <= 28; ++r) {
    // Record 1 should hold 'H', from old record 8, and record 22 should hold 'a', from history
    // record 1.
    const char expected = r <= 21 ? char('@' + r + 7) : char('a' + r - 22);
    EXPECT_EQ(bytes.substr(static_cast<size_t>(r - 1) * 256, 256), std::string(256, expected))
        << "record " << r;
  }
  EXPECT_EQ(d.get("KVDAYSTK.001"), history);
}

TEST(AveragesFile, NewWeekFromAMissingHistoryIsZeros) {
  DataDir d;
  AveragesFile averages = openFile<Averages>(currentInstallation());
  HistoryFile hist = openFile<VolumeHistory>(currentInstallation());
  shiftAverageWeeks(averages);
  copyHistoryIntoNewWeek(hist, averages);
  // Although neither file had a record, the averages file ends at its full 28 records, all zero.
  EXPECT_EQ(d.get("KVDAVG.001"), std::string(28 * 256, '\0'));
}

TEST(HistoryFile, UpdateCopiesOneAveragesRecordAndTotalsFollow) {
  DataDir d;
  AveragesFile averages = openFile<Averages>(currentInstallation());
  HistoryFile hist = openFile<VolumeHistory>(currentInstallation());
  const HourlyVolumes day = handBuiltDay();
  // Only record 11 is filled, so a copy from a wrong week or weekday would leave the history total
  // at 0.
  averages.write(averagesRecordNo(2, 4), day);
  std::array<double, 7> before = historyTotals(hist, 'D');
  for (double t : before) EXPECT_EQ(t, 0);
  copyAveragesIntoHistory(averages, 2, 4, hist);
  // Compares the whole record, including the 'u' bytes that no field covers.
  EXPECT_EQ(slice(hist.read(4).rec, 0, 256), bytesOf(day.rec));
  EXPECT_EQ(hist.count(), 4);  // records 1..3 completed with zero records
  const std::array<double, 7> dollars = historyTotals(hist, 'D');
  const std::array<double, 7> trans = historyTotals(hist, 'T');
  for (int w = 1; w <= 7; ++w) {
    // Weekday 4 is array index 3; the other six days have to stay at zero.
    EXPECT_EQ(dollars[static_cast<size_t>(w - 1)], w == 4 ? 160.0 : 0.0) << w;
    EXPECT_EQ(trans[static_cast<size_t>(w - 1)], w == 4 ? 32.0 : 0.0) << w;
  }
}

// ---- Fryer averages -------------------------------------------------------------------------

TEST(FryerAveragesLayout, FieldTableAndFactors) {
  const Layout& l = fryerAveragesLayout();
  EXPECT_EQ(l.recordLength, 80);
  EXPECT_STREQ(l.baseName, "KVDFDAVG.");
  // Three named fields and a run of 17, numbered from factor4, make the 20 factors; the last
  // starts at 4 x 19 = 76.
  ASSERT_EQ(static_cast<int>(l.fields.size()), 20);
  expectFields(l, {
                      {"original", 0, 4, Enc::MbfSingle},
                      {"crispy", 4, 4, Enc::MbfSingle},
                      {"halfEach", 8, 4, Enc::MbfSingle},
                      {"factor4", 12, 4, Enc::MbfSingle},
                      {"factor20", 76, 4, Enc::MbfSingle},
                  });
  const FryerSlot s(
      Bytes(80, '\0').put(0, mbf(2)).put(4, mbf(0.25f)).put(8, mbf(1)).put(76, mbf(7)).record(l));
  EXPECT_EQ(s.factor(1), 2.0f);
  EXPECT_EQ(s.factor(2), 0.25f);
  EXPECT_EQ(s.factor(3), 1.0f);
  EXPECT_EQ(s.factor(4), 0.0f);
  EXPECT_EQ(s.factor(20), 7.0f);
  EXPECT_EQ(errorNumberOf([&] { s.factor(21); }), err::kIllegalFunctionCall);
}

TEST(FryerAverages, SlotLabelsAndHours) {
  // Label and hour index differ for odd slots: slot 19 is labelled 09:30 but takes hour index (19
  // + 1) / 2 = 10, the same as slot 20, labelled 10:00. Slots 1 and 48 check that the index stays
  // within 1..24.
  static const struct {
    int slot, hour, minutes, hourIndex;
  } cases[] = {
      {1, 0, 30, 1},   {2, 1, 0, 1},     {19, 9, 30, 10},
      {20, 10, 0, 10}, {47, 23, 30, 24}, {48, 24, 0, 24},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fryer::slotHour(c.slot), c.hour) << c.slot;
    EXPECT_EQ(fryer::slotMinutes(c.slot), c.minutes) << c.slot;
    EXPECT_EQ(fryer::slotHourIndex(c.slot), c.hourIndex) << c.slot;
  }
}

TEST(FryerFile, AMissingFileReadsAsZeros) {
  DataDir d;
  FryerFile file = openFile<FryerSlot>(currentInstallation());
  for (long k = 1; k <= fryer::kSlots; ++k)
    for (int i = 1; i <= fryer::kFactors; ++i) EXPECT_EQ(file.read(k).factor(i), 0.0f);
}

}  // namespace
}  // namespace kv
