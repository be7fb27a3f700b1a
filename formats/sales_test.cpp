/*
 * Checks the two sales layouts against byte positions written out by hand, and the getters against
 * records built byte by byte. The bulk decoders are compared with the single getters, which ties
 * the two ways of reading together. Tests of the item count and the drive-through ratio put real
 * files in a data directory, because partial records, short files and missing files are what they
 * are about.
 */
#include "formats/sales.h"

#include <gtest/gtest.h>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::DataDir;
using testing::dbl;
using testing::errorNumberOf;
using testing::i16;
using testing::mbf;

TEST(SalesItemLayout, AllFiftyTwoFieldsInRecordOrder) {
  // Field k: offset and encoding in record order; S = single, I = integer, T = text.
  static const struct {
    // A group is a run of fields of one type: first and last field number, then the offset of the
    // first. Fields 6 to 8, for example, are integers at 30, 32 and 34.
    int first, last, offset;
    char type;
  } groups[] = {
      {1, 1, 0, 'T'},     {2, 2, 18, 'S'},    {3, 3, 22, 'I'},    {4, 4, 24, 'S'},
      {5, 5, 28, 'I'},    {6, 8, 30, 'I'},    {9, 10, 36, 'S'},   {11, 13, 44, 'I'},
      {14, 15, 50, 'S'},  {16, 18, 58, 'I'},  {19, 20, 64, 'S'},  {21, 23, 72, 'I'},
      {24, 25, 78, 'S'},  {26, 28, 86, 'I'},  {29, 33, 92, 'S'},  {34, 36, 112, 'I'},
      {37, 38, 118, 'S'}, {39, 45, 126, 'S'}, {46, 46, 154, 'T'}, {47, 52, 155, 'I'},
  };
  const Layout& l = salesItemLayout();
  EXPECT_EQ(l.recordLength, 200);
  // 52 fields and the unused tail. This has to stop the test on failure, since the loop below
  // indexes the list without a check.
  ASSERT_EQ(l.fields.size(), 53u);
  for (const auto& g : groups) {
    int offset = g.offset;
    for (int k = g.first; k <= g.last; ++k) {
      const FieldDef& f = l.fields[static_cast<size_t>(k - 1)];
      // Text fields have no common width: field 1 is the 18-byte description, and the class code
      // is 1 byte.
      const int width = g.type == 'S' ? 4 : g.type == 'I' ? 2 : k == 1 ? 18 : 1;
      const Enc enc = g.type == 'S' ? Enc::MbfSingle : g.type == 'I' ? Enc::Int16 : Enc::TextLeft;
      EXPECT_EQ(f.offset, offset) << "field " << k;
      EXPECT_EQ(f.width, width) << "field " << k;
      EXPECT_EQ(f.enc, enc) << "field " << k;
      offset += width;
    }
  }
  // The loop above compares positions and encodings but not names; the names are checked here.
  testing::expectFields(l, {{"RecipeRecord", 28, 2, Enc::Int16},
                            {"Mix1", 126, 4, Enc::MbfSingle},
                            {"Mix7", 150, 4, Enc::MbfSingle},
                            {"ClassCode", 154, 1, Enc::TextLeft},
                            {"Seconds1", 155, 2, Enc::Int16},
                            {"Seconds6", 165, 2, Enc::Int16},
                            {"Unused167", 167, 33, Enc::Raw}});
}

TEST(SalesItem, FieldsFromTheirBytes) {
  Bytes b(200);
  b.put(28, i16(17)).put(154, "B");
  for (int d = 1; d <= 7; ++d) b.put(126 + 4 * (d - 1), mbf(10.5f * d));
  // Station 2 holds two blanks, station 3 a real 0, and station 4 holds 8223, one below the blank
  // value, to show that only exactly 8224 is turned into 0.
  b.put(155, i16(12)).put(157, "  ").put(159, i16(0)).put(161, i16(8224 - 1));
  const SalesItem item(b.record(salesItemLayout()));
  EXPECT_EQ(item.recipeRecord(), 17);
  EXPECT_EQ(item.mix(1), 10.5f);
  EXPECT_EQ(item.mix(7), 73.5f);
  EXPECT_EQ(item.classCode(), "B");
  EXPECT_EQ(item.seconds(1), 12);
  EXPECT_EQ(item.seconds(2), 0);  // two blanks: no standard
  EXPECT_EQ(item.seconds(3), 0);
  EXPECT_EQ(item.seconds(4), 8223);
  EXPECT_EQ(item.seconds(5), 0);  // blank record bytes
  EXPECT_EQ(errorNumberOf([&] { item.mix(8); }), err::kIllegalFunctionCall);
  EXPECT_EQ(errorNumberOf([&] { item.seconds(7); }), err::kIllegalFunctionCall);
}

// The weekday mix and the station seconds read all at once are what the one-by-one reads give:
// on a record of numbers, blanks and two-blank fields, and on a record of arbitrary bytes.
TEST(SalesItem, MixAndSecondsAllAtOnceReadAsOneByOne) {
  Bytes made(200);
  for (int d = 1; d <= 7; ++d) made.put(126 + 4 * (d - 1), mbf(-2.25f * d));
  made.put(155, i16(12)).put(157, "  ").put(159, i16(-40)).put(161, i16(8224 - 1));
  std::string odd(200, '\0');
  // The step of 53 is odd, so the low byte changes at each position and the fields get varied bit
  // patterns, not one repeated value.
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<char>(i * 53 + 7);
  for (const Record& r : {made.record(salesItemLayout()),
                          Bytes(200).put(0, odd).record(salesItemLayout())}) {
    const SalesItem item(r);
    const auto mix = item.mixes();
    const auto seconds = item.allSeconds();
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(mix[static_cast<size_t>(d - 1)], item.mix(d)) << d;
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(seconds[static_cast<size_t>(k - 1)], item.seconds(k)) << k;
  }
  const SalesItem item(made.record(salesItemLayout()));
  EXPECT_EQ(item.mixes()[6], -15.75f);
  // Stations 5 and 6 were never written: their bytes are still blanks, which count 0. The negative
  // value passes through unchanged.
  EXPECT_EQ(item.allSeconds(), (std::array<int, 6>{12, 0, -40, 8223, 0, 0}));
}

TEST(SalesItem, CountIsTheWholeRecords) {
  DataDir dir;
  // 450 bytes are two records of 200 and 50 bytes over, which do not count as an item.
  dir.put("KVDITEM.001", std::string(450, ' '));
  LayoutFile f(salesItemLayout());
  f.open(currentInstallation());
  EXPECT_EQ(salesItemCount(f), 2);
}

// ---- Register rings --------------------------------------------------------------------------

TEST(RegisterRingLayout, FieldTable) {
  testing::expectFields(registerRingLayout(), {{"Figure1", 0, 8, Enc::MbfDouble},
                                               {"Figure4", 24, 8, Enc::MbfDouble},
                                               {"Figure28", 216, 8, Enc::MbfDouble},
                                               {"Figure32", 248, 8, Enc::MbfDouble}});
  EXPECT_EQ(registerRingLayout().recordLength, 256);
}

std::string ringDay(double transactions, double driveThrough) {
  Bytes b(256, '\0');
  // The other figures get 1001 to 1032, so a getter that reads the wrong figure returns a value
  // that stands out. Figures 4 and 28 are overwritten afterwards, at bytes 24 and 216.
  for (int f = 1; f <= 32; ++f) b.put(8 * (f - 1), dbl(1000 + f));
  return b.put(24, dbl(transactions)).put(216, dbl(driveThrough)).str();
}

TEST(RingDay, FiguresFromTheirBytes) {
  const RingDay day(Bytes(256).put(0, ringDay(345.5, 120.25)).record(registerRingLayout()));
  EXPECT_EQ(day.transactions(), 345.5);
  EXPECT_EQ(day.driveThroughTransactions(), 120.25);
  EXPECT_EQ(day.figure(1), 1001);
  EXPECT_EQ(day.figure(32), 1032);
  EXPECT_EQ(errorNumberOf([&] { day.figure(33); }), err::kIllegalFunctionCall);
}

// The limit is 1 transaction, not 0. If the day with 0.5 were counted, the third case would give
// 179 / 400.5, about 0.45, in place of 80 / 400 = 0.2. Trade without any drive-through gives a
// true 0, unlike no trade at all, which gives 1.
TEST(DriveThroughRatio, DaysWithTradeOnly) {
  static const struct {
    const char* what;
    std::vector<std::pair<double, double>> days;
    float ratio;
  } cases[] = {
      {"no file content", {}, 1},
      {"two days", {{100, 20}, {300, 60}}, 0.2f},
      {"half a transaction is left out", {{100, 20}, {0.5, 99}, {300, 60}}, 0.2f},
      {"one transaction counts", {{1, 1}}, 1},
      {"no day with trade", {{0, 5}, {0.99, 5}}, 1},
      {"no drive-through", {{200, 0}}, 0},
  };
  // Each case writes its own file, with day n of the list as record n; an empty list makes an
  // empty file, whose records read as zeros.
  for (const auto& c : cases) {
    DataDir dir;
    std::string file;
    for (const auto& [t, d] : c.days) file += ringDay(t, d);
    dir.put("KVDRING.001", file);
    LayoutFile f(registerRingLayout());
    f.open(currentInstallation());
    EXPECT_FLOAT_EQ(driveThroughRatio(f), c.ratio) << c.what;
  }
}

TEST(DriveThroughRatio, OnlyTheFirstSixtyTwoDays) {
  DataDir dir;
  std::string file;
  for (int n = 1; n <= 62; ++n) file += ringDay(100, 10);
  // The 62 days give 620 / 6200 = 0.1; with this day added it would be 720 / 6300, about 0.114, so
  // a loop that runs one day too far fails.
  file += ringDay(100, 100);  // day 63 is not looked at
  dir.put("KVDRING.001", file + "partial");
  LayoutFile f(registerRingLayout());
  f.open(currentInstallation());
  EXPECT_FLOAT_EQ(driveThroughRatio(f), 0.1f);
}

// Opening succeeds although no ring file was put there, and no day counts, so the ratio falls back
// to 1. That value is a constant and not a quotient, hence the exact comparison.
TEST(DriveThroughRatio, AMissingFileGivesOne) {
  DataDir dir;
  LayoutFile f(registerRingLayout());
  f.open(currentInstallation());
  EXPECT_EQ(driveThroughRatio(f), 1);
}

}  // namespace
}  // namespace kv
