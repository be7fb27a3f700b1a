/*
 * Checks the stored bytes of labor tables, system definitions, fixed and training hours and labor
 * standards, together with the rules computed from them. Record cases lay out raw bytes and read
 * them through the typed accessors, or write through the accessors and compare bytes, so a shifted
 * field and a wrong conversion both show. File cases start with a DataDir, put bytes under the
 * store's file name and check what reading, creating or writing leaves there. Where a case opens a
 * LayoutFile and then compares the file's bytes, it closes the LayoutFile first.
 */
#include "formats/labor.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataDir;
using testing::errorNumberOf;
using testing::i16;
using testing::mbf;
using testing::slice;

// ---- Labor tables and system definitions -----------------------------------------------------

TEST(LaborTableLayout, FieldTable) {
  // A row takes 14 bytes, its limit and six staff counts of 2 bytes each. Row r therefore starts
  // at 14 x (r - 1): row 22 at 294, and station 3 of row 2 at 14 + 6 = 20.
  testing::expectFields(laborTableLayout(), {
                                                {"RowLimit1", 0, 2, Enc::Int16},
                                                {"Staff1_1", 2, 2, Enc::Int16},
                                                {"Staff1_6", 12, 2, Enc::Int16},
                                                {"RowLimit2", 14, 2, Enc::Int16},
                                                {"Staff2_3", 20, 2, Enc::Int16},
                                                {"RowLimit22", 294, 2, Enc::Int16},
                                                {"Staff22_6", 306, 2, Enc::Int16},
                                            });
  EXPECT_EQ(laborTableLayout().recordLength, 308);
  EXPECT_EQ(laborTableLayout().fields.size(), 22u * 7);
}

TEST(SystemDefinitionsLayout, FieldTable) {
  // Only the ranges of tables A and C are stored; table B has none because it takes the hours left
  // over. The unused tail brings the record to 308 bytes, the length of a labor table, since both
  // kinds of record share one file.
  testing::expectFields(systemDefinitionsLayout(), {
                                                       {"WorkStationCount", 0, 2, Enc::Int16},
                                                       {"WorkStationName1", 2, 20, Enc::TextLeft},
                                                       {"WorkStationName6", 102, 20, Enc::TextLeft},
                                                       {"TableABegin", 122, 2, Enc::Int16},
                                                       {"TableAEnd", 124, 2, Enc::Int16},
                                                       {"VolumeMeasure", 126, 1, Enc::TextLeft},
                                                       {"CrewRate", 127, 4, Enc::MbfSingle},
                                                       {"TableCBegin", 131, 2, Enc::Int16},
                                                       {"TableCEnd", 133, 2, Enc::Int16},
                                                       {"FixedHoursLimit", 135, 4, Enc::MbfSingle},
                                                       {"Unused139", 139, 169, Enc::Raw},
                                                   });
  EXPECT_EQ(systemDefinitionsLayout().recordLength, 308);
}

TEST(LaborTable, RowsAndStationsFromTheirBytes) {
  Bytes b(308, '\0');
  for (int r = 1; r <= 22; ++r) {
    b.put(14 * (r - 1), i16(10 * r));
    // Each count spells out its own row and station, 2006 being row 20, station 6, so a mixed-up
    // index cannot read the expected number.
    for (int k = 1; k <= 6; ++k) b.put(14 * (r - 1) + 2 * k, i16(100 * r + k));
  }
  LaborTable t(b.record(laborTableLayout()));
  EXPECT_EQ(t.rowLimit(1), 10);
  EXPECT_EQ(t.rowLimit(22), 220);
  EXPECT_EQ(t.staff(1, 1), 101);
  EXPECT_EQ(t.staff(20, 6), 2006);
  // A tie goes to the even neighbour, which is why 7.5 goes up and 2.5 goes down. Two ties are
  // needed to tell this from rounding halves up, which would give 3 for the second.
  t.setRowLimit(5, 7.5);  // whole numbers through CINT: 7.5 -> 8
  t.setStaff(5, 2, 2.5);  // 2.5 -> 2
  // Row 5 starts at 14 x 4 = 56, and its station 2 lies 2 x 2 bytes further, at 60.
  EXPECT_EQ(slice(t.rec, 56, 2), i16(8));
  EXPECT_EQ(slice(t.rec, 60, 2), i16(2));
  // Rows and stations count from 1; the pairs step just outside each end, row 0 and 23, station 0
  // and 7.
  for (auto bad : {std::pair{0, 1}, std::pair{23, 1}, std::pair{1, 0}, std::pair{1, 7}})
    EXPECT_EQ(errorNumberOf([&] { t.staff(bad.first, bad.second); }), err::kIllegalFunctionCall)
        << bad.first << "," << bad.second;
  EXPECT_EQ(bytesOf(zeroLaborTable().rec), std::string(308, '\0'));
}

TEST(LaborTable, RecordNumbers) {
  EXPECT_EQ(laborTableRecord(LaborTableId::A), 1);
  EXPECT_EQ(laborTableRecord(LaborTableId::B), 2);
  // Table C skips to 4 because the definitions sit in record 3. The tables of the weekdays follow
  // at 4 + d.
  EXPECT_EQ(laborTableRecord(LaborTableId::C), 4);
  EXPECT_EQ(dayTableRecord(1), 5);
  EXPECT_EQ(dayTableRecord(7), 11);
  EXPECT_EQ(kDefinitionsRecord, 3);
}

// The '*' fill makes a field read from the wrong offset stand out, where zeros or blanks might
// pass. The names block is blank apart from the first three names, so station 6 reads as 20
// blanks.
Bytes definitionsBytes() {
  Bytes b(308, '*');
  b.put(0, i16(3)).put(2, Bytes(120).put(0, "GRILL").put(20, "FRONT").put(40, "DRIVE").str());
  // Both singles, 4.25 and 120.5, are exact in binary, so the tests can compare them for equality.
  b.put(122, i16(6)).put(124, i16(10)).put(126, "T").put(127, mbf(4.25f));
  b.put(131, i16(9)).put(133, i16(12)).put(135, mbf(120.5f));
  return b;
}

TEST(SystemDefinitions, FieldsFromTheirBytes) {
  const SystemDefinitions d(definitionsBytes().record(systemDefinitionsLayout()));
  EXPECT_EQ(d.workStationCount(), 3);
  EXPECT_EQ(d.workStationName(1), "GRILL" + std::string(15, ' '));
  EXPECT_EQ(d.workStationName(3), "DRIVE" + std::string(15, ' '));
  EXPECT_EQ(d.workStationName(6), std::string(20, ' '));
  EXPECT_EQ(d.tableABegin(), 6);
  EXPECT_EQ(d.tableAEnd(), 10);
  EXPECT_EQ(d.tableCBegin(), 9);
  EXPECT_EQ(d.tableCEnd(), 12);
  EXPECT_EQ(d.volumeMeasure(), "T");
  EXPECT_TRUE(d.volumeIsTransactions());
  EXPECT_EQ(d.crewRate(), 4.25f);
  EXPECT_EQ(d.fixedHoursLimit(), 120.5f);
}

// The comparison is exact, so a lower-case "t" means dollars. tableRow in labor_staffing.cpp is
// stricter: it compares volumes with row limits for "T" and "D" alone, and any other measure
// leaves the limits uncompared.
TEST(SystemDefinitions, EveryVolumeMeasureButTIsDollars) {
  for (const char* m : {"T", "D", "t", " ", "X"}) {
    SystemDefinitions d = emptyDefinitions();
    d.rec.setText(sysdef_field::VolumeMeasure, m);
    EXPECT_EQ(d.volumeIsTransactions(), std::string(m) == "T") << m;
  }
}

TEST(SystemDefinitions, TableOfAnHour) {
  // A covers 6..10, C covers 9..12: C wins where both hold the hour, B takes the rest.
  const SystemDefinitions d(definitionsBytes().record(systemDefinitionsLayout()));
  // The hours sit on the edges of the ranges, which include both their ends: 5 and 6 around the
  // start of A, 8 and 9 where C takes over from A, 12 and 13 around the end of C.
  static const struct {
    int hour;
    LaborTableId table;
  } cases[] = {{1, LaborTableId::B},  {5, LaborTableId::B},  {6, LaborTableId::A},
               {8, LaborTableId::A},  {9, LaborTableId::C},  {10, LaborTableId::C},
               {12, LaborTableId::C}, {13, LaborTableId::B}, {24, LaborTableId::B}};
  for (const auto& c : cases) EXPECT_EQ(d.tableForHour(c.hour), c.table) << "hour " << c.hour;
  // Empty definitions (all ranges 0..0) put every hour into table B.
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(emptyDefinitions().tableForHour(h), LaborTableId::B);
}

TEST(LaborTablesFile, ANewStoreGetsZeroTablesAndEmptyDefinitions) {
  DataDir dir;
  LayoutFile f(laborTableLayout());
  f.open(currentInstallation());
  EXPECT_TRUE(createLaborTables(f));
  // Tables A, B and C plus the definitions; the weekday tables from record 5 on are not made here.
  EXPECT_EQ(f.count(), 4);
  for (long n : {1, 2, 4}) EXPECT_EQ(bytesOf(f.read(n)), std::string(308, '\0')) << n;
  // Checked apart from the tables because empty definitions are not all zeros: their text fields
  // hold blanks.
  const SystemDefinitions d = readDefinitions(f);
  EXPECT_EQ(d.workStationCount(), 0);
  EXPECT_EQ(d.workStationName(1), std::string(20, ' '));
  EXPECT_EQ(d.volumeMeasure(), " ");
  EXPECT_EQ(d.crewRate(), 0);
  EXPECT_EQ(d.fixedHoursLimit(), 0);
  // A file that holds a record is left alone.
  LaborTable t = readLaborTable(f, 1);
  // A non-zero limit marks the record, so a second creation that overwrote it would show up as 0.
  t.setRowLimit(1, 10);
  f.write(1, t.rec);
  EXPECT_FALSE(createLaborTables(f));
  EXPECT_EQ(readLaborTable(f, 1).rowLimit(1), 10);
  f.close();
  // Writing record 1 again replaced it in place, so the file still has four records.
  EXPECT_EQ(dir.get("KVDEMP.001").size(), 4u * 308);
}

TEST(LaborTablesFile, RecordsBeyondTheEndReadAsZeros) {
  DataDir dir;
  dir.put("KVDEMP.001", std::string(308, '\0'));  // table A only
  LayoutFile f(laborTableLayout());
  f.open(currentInstallation());
  // Record 3 does not exist in this file, yet the read gives zero numbers instead of an error. The
  // same holds below for record 4 and for record 11, the last weekday table.
  const SystemDefinitions d = readDefinitions(f);
  EXPECT_EQ(d.workStationCount(), 0);
  EXPECT_EQ(d.tableCEnd(), 0);
  EXPECT_EQ(d.crewRate(), 0);
  EXPECT_EQ(readLaborTable(f, 4).rowLimit(1), 0);
  EXPECT_EQ(readLaborTable(f, 11).staff(22, 6), 0);
  // Reading past the end must not lengthen the file.
  EXPECT_EQ(f.count(), 1);
}

TEST(LaborTablesFile, AComputedTableCompletesTheRecordsBeforeIt) {
  DataDir dir;
  // The letter fill is no valid table; it only shows whether record 1 survives the write.
  dir.put("KVDEMP.001", std::string(308, 'A'));  // table A only
  LayoutFile f(laborTableLayout());
  f.open(currentInstallation());
  LaborTable t = zeroLaborTable();
  t.setRowLimit(1, 1);
  // Record 5 goes into a file of one record, so records 2 to 4 have to be filled in on the way.
  // The gap is not uniform: 2 and 4 become zero tables, while 3 must become empty definitions with
  // blank texts.
  writeLaborTable(f, 5, t);
  f.close();
  const std::string file = dir.get("KVDEMP.001");
  ASSERT_EQ(file.size(), 5u * 308);
  EXPECT_EQ(file.substr(0, 308), std::string(308, 'A'));  // kept
  EXPECT_EQ(file.substr(308, 308), std::string(308, '\0'));
  EXPECT_EQ(file.substr(2 * 308, 308), bytesOf(emptyDefinitions().rec));
  EXPECT_EQ(file.substr(3 * 308, 308), std::string(308, '\0'));
  // The limit 1 is stored low byte first. The explicit length of 2 keeps the zero byte, at which a
  // plain C string would end.
  EXPECT_EQ(file.substr(4 * 308, 2), std::string("\x01\0", 2));
}

// ---- Fixed and training hours ----------------------------------------------------------------

TEST(FixedHoursLayout, FieldTable) {
  testing::expectFields(fixedHoursLayout(), {
                                                {"StartHour1", 0, 2, Enc::Int16},
                                                {"StartMinute1", 2, 2, Enc::Int16},
                                                {"HoursRequired1", 4, 2, Enc::Int16},
                                                {"MinutesRequired1", 6, 2, Enc::Int16},
                                                {"People1", 8, 4, Enc::MbfSingle},
                                                {"JobDescription1", 12, 18, Enc::TextLeft},
                                                {"EmployeeName1", 30, 10, Enc::TextLeft},
                                                {"StartHour2", 40, 2, Enc::Int16},
                                                {"StartHour20", 760, 2, Enc::Int16},
                                                {"EmployeeName20", 790, 10, Enc::TextLeft},
                                            });
  EXPECT_EQ(fixedHoursLayout().recordLength, 800);
  EXPECT_EQ(fixedHoursLayout().fields.size(), 140u);
  // Records 1 to 7 are the weekdays' fixed hours, 8 counts for all days, and training follows at 8
  // + d, up to 15.
  EXPECT_EQ(fixedHoursRecord(1), 1);
  EXPECT_EQ(kAllDaysRecord, 8);
  EXPECT_EQ(trainingHoursRecord(1), 9);
  EXPECT_EQ(trainingHoursRecord(7), 15);
}

// Builds one stored line: four integers and a single fill bytes 0 to 11, the job 12 to 29 and the
// name 30 to 39. The texts are cut to their widths so that a long job cannot run into the name,
// and shorter ones keep the blank fill behind them.
std::string lineBytes(int sh, int sm, int h, int m, float people, const std::string& job,
                      const std::string& name) {
  return Bytes(40)
      .put(0, i16(sh) + i16(sm) + i16(h) + i16(m) + mbf(people))
      .put(12, job.substr(0, 18))
      .put(30, name.substr(0, 10))
      .str();
}

TEST(HoursRecord, LinesFromTheirBytes) {
  Bytes b(800);
  b.put(0, lineBytes(5, 30, 2, 15, 2, "OPEN STORE", ""));
  b.put(760, lineBytes(23, 45, 1, 0, 1, "(PL)CHICKEN", "PAT SMITH"));
  HoursRecord rec(b.record(fixedHoursLayout()));
  const HoursLine l1 = rec.line(1);
  EXPECT_EQ(l1.startHour, 5);
  EXPECT_EQ(l1.startMinute, 30);
  EXPECT_EQ(l1.hoursRequired, 2);
  EXPECT_EQ(l1.minutesRequired, 15);
  EXPECT_EQ(l1.people, 2);
  EXPECT_EQ(l1.jobDescription, "OPEN STORE" + std::string(8, ' '));
  // Nine letters in a field of ten: the stored trailing blank is part of what is read.
  EXPECT_EQ(rec.line(20).employeeName, "PAT SMITH ");
  EXPECT_TRUE(rec.line(20).isPrepLine());
  EXPECT_EQ(errorNumberOf([&] { rec.line(21); }), err::kIllegalFunctionCall);
  // A line written back gives the same bytes.
  rec.setLine(2, l1);
  EXPECT_EQ(slice(rec.rec, 40, 40), slice(rec.rec, 0, 40));
  rec.clearLine(1);
  // A cleared line has zeros in its 12 number bytes and blanks in its 28 text bytes, so it is
  // neither all zeros nor all blanks.
  EXPECT_EQ(slice(rec.rec, 0, 40), std::string(12, '\0') + std::string(28, ' '));
}

// A line's people read alone are what the whole line reads, on every line of a record with
// people on some lines, none and blanks on others.
TEST(HoursRecord, PeopleOfALineReadAlone) {
  // The lines not filled here keep blanks in their people field too, so the comparison also covers
  // bytes that are not a stored zero.
  Bytes b(800);
  b.put(0, lineBytes(5, 30, 2, 15, 2, "OPEN STORE", ""));
  b.put(80, lineBytes(6, 0, 1, 0, 0.5f, "PREP", ""));
  b.put(760, lineBytes(23, 45, 1, 0, 1, "(PL)CHICKEN", "PAT SMITH"));
  const HoursRecord rec(b.record(fixedHoursLayout()));
  for (int n = 1; n <= kHoursLines; ++n) EXPECT_EQ(rec.people(n), rec.line(n).people) << n;
  EXPECT_EQ(rec.people(3), 0.5f);
  EXPECT_EQ(errorNumberOf([&] { rec.people(21); }), err::kIllegalFunctionCall);
}

// hours() ignores people, labor() multiplies by them as stored, and laborWholePeople() rounds them
// first, ties to even. 2 hours 30 minutes is 2 + 30 / 60 = 2.5, times 3 people 7.5.
TEST(HoursLine, LaborRules) {
  static const struct {
    int hours, minutes;
    float people;
    float expectHours, expectLabor, expectWhole;
  } cases[] = {
      {2, 30, 3, 2.5f, 7.5f, 7.5f},     // training counts 2.5 hours whatever the people
      {1, 0, 2, 1, 2, 2},               //
      {0, 45, 1, 0.75f, 0.75f, 0.75f},  //
      {1, 0, 2.5f, 1, 2.5f, 2},         // the projection rounds 2.5 people to 2
      {1, 0, 1.5f, 1, 1.5f, 2},         // and 1.5 to 2
      {0, 0, 5, 0, 0, 0},               // an empty line counts nothing
  };
  for (const auto& c : cases) {
    HoursLine l;
    l.hoursRequired = c.hours;
    l.minutesRequired = c.minutes;
    l.people = c.people;
    EXPECT_EQ(l.hours(), c.expectHours) << c.hours << ":" << c.minutes;
    EXPECT_EQ(l.labor(), c.expectLabor) << c.hours << ":" << c.minutes << " x " << c.people;
    EXPECT_EQ(l.laborWholePeople(), c.expectWhole) << c.hours << ":" << c.minutes;
    // Emptiness depends on the time alone: the last case has 5 people but no hours or minutes and
    // is empty.
    EXPECT_EQ(l.isEmpty(), c.hours == 0 && c.minutes == 0);
  }
}

// The marker counts anywhere in the job text, but it needs its parentheses and capitals.
TEST(HoursLine, PrepLines) {
  static const struct {
    const char* job;
    bool prep;
  } cases[] = {{"(PL)CHICKEN", true},
               {"CUT (PL) ONIONS", true},
               {"(pl)CHICKEN", false},
               {"PL CHICKEN", false},
               {"", false}};
  for (const auto& c : cases) {
    HoursLine l;
    l.jobDescription = c.job;
    EXPECT_EQ(l.isPrepLine(), c.prep) << c.job;
  }
  HoursRecord rec = emptyHoursRecord();
  rec.setLine(3, prepLaborLine(6, 15, 1, 45, "BREADED CHICKEN STRIPS"));
  EXPECT_EQ(slice(rec.rec, 80, 40), i16(6) + i16(15) + i16(1) + i16(45) + mbf(1) +
                                        "(PL)BREADED CHICKE" + std::string(10, ' '));
}

TEST(HoursRecord, RecordSums) {
  HoursRecord rec = emptyHoursRecord();
  HoursLine a;
  a.hoursRequired = 1;
  a.people = 2;
  rec.setLine(1, a);
  HoursLine b;
  b.hoursRequired = 2;
  b.minutesRequired = 30;
  b.people = 1.5f;
  rec.setLine(20, b);
  EXPECT_EQ(rec.hours(), 3.5f);
  EXPECT_EQ(rec.labor(), 2 + 3.75f);
  EXPECT_EQ(rec.laborWholePeople(), 2 + 5.0f);
}

TEST(HoursFile, CreatedWhenItHoldsSevenRecordsOrFewer) {
  // One cleared record of 800 bytes, spelled out by hand so that the expected file does not depend
  // on the code under test.
  const std::string cleared = [] {
    std::string r;
    for (int n = 0; n < 20; ++n) r += std::string(12, '\0') + std::string(28, ' ');
    return r;
  }();
  static const struct {
    size_t bytes;
    bool cleared;
  } cases[] = {{0, true}, {800, true}, {7 * 800, true}, {7 * 800 + 400, false}, {8 * 800, false}};
  // The limit lies between 7 x 800 bytes and half a record more: a file with a partial eighth
  // record is already left alone. The 'x' fill tells old contents from new.
  for (const auto& c : cases) {
    DataDir dir;
    dir.put("KVDFIXED.001", std::string(c.bytes, 'x'));
    LayoutFile f(fixedHoursLayout());
    f.open(currentInstallation());
    EXPECT_EQ(createHoursFile(f), c.cleared) << c.bytes;
    f.close();
    std::string all;
    // Creation writes all 15 records, training included, and drops whatever the shorter file held.
    for (int n = 0; n < 15; ++n) all += cleared;
    EXPECT_EQ(dir.get("KVDFIXED.001"), c.cleared ? all : std::string(c.bytes, 'x')) << c.bytes;
  }
}

TEST(HoursFile, AnEightRecordFileReadsEmptyTrainingRecords) {
  DataDir dir;
  std::string eight;
  for (int n = 0; n < 8; ++n) eight += std::string(800, ' ');  // blanks read as 8224 hours
  dir.put("KVDFIXED.001", eight);
  LayoutFile f(fixedHoursLayout());
  f.open(currentInstallation());
  EXPECT_FALSE(createHoursFile(f));
  // Eight records end with the all-days one, so the file has no training part, yet it is long
  // enough not to be created anew.
  EXPECT_FALSE(hasTrainingRecords(f));
  for (int d = 1; d <= 7; ++d) {
    // If the blanks were read as numbers the hours would be large; 0 shows that an empty record
    // stands in for the missing one.
    const HoursRecord training = readHoursRecord(f, trainingHoursRecord(d));
    EXPECT_EQ(training.hours(), 0) << d;
    EXPECT_EQ(training.line(1).jobDescription, std::string(18, ' '));
  }
}

TEST(HoursFile, ZeroTrainingHoursKeepsTheFixedRecords) {
  DataDir dir;
  std::string file;
  for (int n = 1; n <= 15; ++n)
    file += Bytes(800).put(0, lineBytes(8, 0, n, 0, 1, "TASK", "NAME")).str();
  dir.put("KVDFIXED.001", file);
  LayoutFile f(fixedHoursLayout());
  f.open(currentInstallation());
  ASSERT_TRUE(hasTrainingRecords(f));
  zeroTrainingHours(f);
  for (long n = 1; n <= 8; ++n) EXPECT_EQ(readHoursRecord(f, n).line(1).hoursRequired, n);
  // The training records are replaced by complete empty records, blank texts included, not just
  // set to 0 hours.
  for (long n = 9; n <= 15; ++n)
    EXPECT_EQ(bytesOf(f.read(n)), bytesOf(emptyHoursRecord().rec)) << n;
  EXPECT_EQ(f.count(), 15);
}

TEST(HoursFile, WeeklyFixedHoursCountsAllDaysSevenTimes) {
  DataDir dir;
  LayoutFile f(fixedHoursLayout());
  f.open(currentInstallation());
  // Makes the empty records first, so that only the lines written below contribute to the weekly
  // sum.
  createHoursFile(f);
  HoursRecord all = emptyHoursRecord();
  HoursLine l;
  l.hoursRequired = 1;
  l.people = 2;
  all.setLine(1, l);
  f.write(kAllDaysRecord, all.rec);
  // 1 hour x 2 people = 2, counted on seven days.
  EXPECT_EQ(weeklyFixedHours(f), 14);
  HoursRecord friday = emptyHoursRecord();
  l.minutesRequired = 30;
  friday.setLine(5, l);
  f.write(fixedHoursRecord(1), friday.rec);
  f.write(trainingHoursRecord(1), friday.rec);  // training hours are not fixed hours
  // Friday's line adds 1.5 hours x 2 people = 3 to the 14. Had the training record counted as
  // well, the sum would be 20.
  EXPECT_EQ(weeklyFixedHours(f), 17);
  EXPECT_EQ(weeklyFactor(8), 7);
  EXPECT_EQ(weeklyFactor(3), 1);
}

// ---- Labor standards -------------------------------------------------------------------------

TEST(LaborStandardsLayout, FieldTable) {
  // The first field has two meanings: in record 1 it is the efficiency, in the records after it
  // the kind of a station.
  testing::expectFields(laborStandardsLayout(), {
                                                    {"EfficiencyOrKind", 0, 4, Enc::MbfSingle},
                                                    {"StationSeconds", 4, 4, Enc::MbfSingle},
                                                    {"LeastPeople", 8, 4, Enc::MbfSingle},
                                                });
  EXPECT_EQ(laborStandardsLayout().recordLength, 12);
  EXPECT_EQ(laborStandardsLayout().rule, NameRule::CurrentDir);
}

std::string standardsRecord(float a, float b, float c) {
  return mbf(a) + mbf(b) + mbf(c);
}

TEST(LaborStandards, AMissingFileReadsAsNoStandards) {
  DataDir dir;
  const LaborStandards s = readLaborStandards(currentInstallation());
  EXPECT_EQ(s.efficiency, 1);
  // Stations are numbered from 1 here, which leaves 0 to mean that there is no drive-through.
  EXPECT_EQ(s.driveThroughStation(), 0);
  for (const auto& st : s.stations) {
    EXPECT_EQ(st.kind, 0);
    EXPECT_EQ(st.seconds, 0);
    EXPECT_EQ(st.leastPeople, 0);
  }
  // Reading leaves an empty file behind where there was none, unlike readEarnedLabor, which tests
  // for its files first.
  EXPECT_TRUE(dir.has("labstd.001"));  // the file lives in the current directory
  EXPECT_EQ(dir.get("labstd.001"), "");
}

TEST(LaborStandards, StationsAndEfficiency) {
  static const struct {
    // A stored efficiency of 0 is read as 1, the same as with no file; other values pass
    // unchanged, below 1 as well as above.
    float efficiency, expect;
  } cases[] = {{0, 1}, {1, 1}, {1.25f, 1.25f}, {0.8f, 0.8f}};
  for (const auto& c : cases) {
    DataDir dir;
    // The two 9s fill the fields of record 1 that no station uses. stations[i] comes from record i
    // + 2, so the six records here reach stations[4] and leave stations[5] without one.
    dir.put("labstd.001", standardsRecord(c.efficiency, 9, 9) + standardsRecord(0, 5, 1) +
                              standardsRecord(2, 3, 0) + standardsRecord(1, 120, 1) +
                              standardsRecord(0, 0, 0) + standardsRecord(1, 60, 2));
    const LaborStandards s = readLaborStandards(currentInstallation());
    EXPECT_EQ(s.efficiency, c.expect) << c.efficiency;
    EXPECT_EQ(s.stations[0].seconds, 5);
    EXPECT_EQ(s.stations[0].leastPeople, 1);
    EXPECT_EQ(s.stations[2].kind, 1);
    EXPECT_EQ(s.stations[2].seconds, 120);
    EXPECT_EQ(s.stations[4].leastPeople, 2);
    EXPECT_EQ(s.stations[5].kind, 0);  // record 7 is beyond the end: zeros
    // Kind 2 is an ordinary station; the first of the two kind-1 stations is the drive-through.
    EXPECT_EQ(s.driveThroughStation(), 3);
  }
}

// The store number becomes the file's extension, so one with path parts could name a file in
// another directory; it raises an error instead of giving a name.
TEST(LaborStandards, FileNameRefusesAStoreNumberLeavingTheDirectory) {
  DataDir dir;
  EXPECT_EQ(laborStandardsFileName(currentInstallation()), "labstd.001");
  common.StoreNo = "../1";
  EXPECT_EQ(errorNumberOf([] { laborStandardsFileName(currentInstallation()); }),
            err::kBadFileName);
}

}  // namespace
}  // namespace kv
