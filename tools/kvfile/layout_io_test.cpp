/*
 * Checks the conversion between fixed-length binary records and their CSV and table forms, and the
 * loading of CSV into files. The first tests work on single fields and lines through an artificial
 * layout, then every known layout makes a round trip of random records, and the last ones load and
 * show real files in a temporary directory. Two rules run through it all: the CSV form must give
 * back the exact stored bytes, with hex standing in where a decoded value would lose some, and a
 * refused load must leave the existing file as it was. Flat files keep CSV order and are compared
 * byte for byte, while record-manager files come back in key order and are compared through their
 * CSV.
 */
#include "tools/kvfile/layout_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/run_error.h"
#include "common/temp_dir_test_util.h"
#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::dbl;
using testing::i16;
using testing::mbf;
using testing::TempDir;
namespace io = layout_io;

// A layout with one field of every encoding and two bytes no field covers:
//   name (4, text) code (3, right-justified) count (2, int) price (4, single)
//   total (8, double) day (2, digits) flags (2, raw) wide (5, single + blank) gap (2)
const Layout& kindsLayout() {
  // The fields end at offset 25 + 5 = 30 of a 32-byte record, so bytes 30 and 31 are the gap.
  // Tests below write at these offsets directly, so moving a field means changing them too.
  static const Layout layout{"kinds",
                             "KINDS",
                             NameRule::Shared,
                             32,
                             {{"name", 0, 4, Enc::TextLeft},
                              {"code", 4, 3, Enc::TextRight},
                              {"count", 7, 2, Enc::Int16},
                              {"price", 9, 4, Enc::MbfSingle},
                              {"total", 13, 8, Enc::MbfDouble},
                              {"day", 21, 2, Enc::Digits},
                              {"flags", 23, 2, Enc::Raw},
                              {"wide", 25, 5, Enc::MbfSingle}},
                             "every encoding"};
  return layout;
}

// Indexes into the fields of kindsLayout(), so the order here must follow the field list there. A
// field inserted in one place only would make the cases test the wrong encoding.
enum Kind { kName, kCode, kCount, kPrice, kTotal, kDay, kFlags, kWide };

// Gap offsets count bytes from the start of the record, and the gaps share one _gaps column at the
// end. In labstd the fields cover the whole record, so its last column is an ordinary field.
TEST(LayoutIoTest, ColumnsNameEveryFieldAndTheGapsOnlyWhenThereAreGaps) {
  EXPECT_EQ(io::gapOffsets(kindsLayout()), (std::vector<int>{30, 31}));
  EXPECT_EQ(io::columnNames(kindsLayout()),
            (std::vector<std::string>{"rec", "name", "code", "count", "price", "total", "day",
                                      "flags", "wide", "_gaps"}));
  const Layout* labstd = findLayout("labstd");
  ASSERT_NE(labstd, nullptr);
  EXPECT_TRUE(io::gapOffsets(*labstd).empty());
  EXPECT_EQ(io::columnNames(*labstd).back(), "LeastPeople");
}

// Each stored form: the CSV value (exact) and the table value.
TEST(LayoutIoTest, ValueFormsOfEveryEncoding) {
  // The CSV keeps padding blanks and the table drops them. Bytes that a decoded value could not
  // reproduce come out as hex in storage order. For example, 2.5 is 0.625 * 2^2, stored as 00 00
  // 20 82 with the exponent last; in the 5-byte field a blank after it reads as 2.5, but an x (78)
  // makes the whole field 0x0000208278. Blank raw flags are 0x2020 in the CSV and empty in the
  // table. A backslash in text is itself escaped, as \x5C, so it cannot be confused with the start
  // of an escape.
  static const struct {
    int field;
    std::string bytes;
    std::string csv;
    std::string table;
  } cases[] = {
      {kName, "AB  ", "AB  ", "AB"},
      {kName, std::string("\x01\\\x82 ", 4), "\\x01\\x5C\\x82 ", "\\x01\\x5C\\x82"},
      {kName, "    ", "    ", ""},
      {kCode, " 12", " 12", "12"},
      {kCode, "1 2", "1 2", "1 2"},
      {kCount, i16(12345), "12345", "12345"},
      {kCount, i16(-1), "-1", "-1"},
      {kCount, i16(-32768), "-32768", "-32768"},
      {kPrice, mbf(0.1f), "0.1", "0.1"},
      {kPrice, mbf(-1234.5f), "-1234.5", "-1234.5"},
      {kPrice, mbf(1e7f), "1e+07", "1e+07"},
      {kPrice, mbf(0), "0", "0"},
      // Exponent 0 with other bits set reads as 0 but 0 is stored as four zero bytes.
      {kPrice, std::string("\x01\x00\x00\x00", 4), "0x01000000", "0x01000000"},
      {kPrice, std::string("\x00\x00\x80\x00", 4), "0x00008000", "0x00008000"},
      {kTotal, dbl(1.5), "1.5", "1.5"},
      {kTotal, dbl(-0.01), "-0.01", "-0.01"},
      // The low mantissa bits below a double's precision are lost by decoding.
      {kTotal, std::string("\x01\x00\x00\x00\x00\x00\x40\x81", 8), "0x0100000000004081",
       "0x0100000000004081"},
      {kDay, "07", "7", "7"},
      {kDay, "00", "0", "0"},
      {kDay, "  ", "0x2020", "0x2020"},
      {kDay, "1A", "0x3141", "0x3141"},
      {kFlags, "  ", "0x2020", ""},
      {kFlags, " x", "0x2078", "0x2078"},
      {kFlags, std::string("\x00\xFF", 2), "0x00FF", "0x00FF"},
      {kWide, mbf(2.5f) + " ", "2.5", "2.5"},
      {kWide, mbf(2.5f) + "x",
       "0x00002082"
       "78",
       "0x0000208278"},
  };
  // Each case runs both ways: bytes to the two text forms, then the CSV form back to bytes. The
  // table form is for reading only and is not loaded, since it has lost its padding.
  for (const auto& c : cases) {
    const FieldDef& f = kindsLayout().fields[static_cast<size_t>(c.field)];
    // The Record is built from a full 32-byte image, with the case's bytes placed at the field's
    // own offset.
    Record rec = Bytes(32).put(f.offset, c.bytes).record(kindsLayout());
    EXPECT_EQ(io::fieldValue(rec, c.field), c.csv) << f.name << " " << testing::hexOf(c.bytes);
    EXPECT_EQ(io::tableValue(rec, c.field), c.table) << f.name << " " << testing::hexOf(c.bytes);
    // Loading the CSV form gives back the bytes, over a record holding something else.
    Record back = Bytes(32, 'Z').record(kindsLayout());
    // Receives the reason when setFieldValue returns false, and is printed if the assertion fails.
    std::string why;
    ASSERT_TRUE(io::setFieldValue(back, c.field, c.csv, &why)) << f.name << " " << c.csv << why;
    // Compares stored bytes, not values, because two different byte patterns can decode to the
    // same number. The Z filling shows up here if the setter leaves part of the field unwritten,
    // such as its padding.
    EXPECT_EQ(testing::slice(back, f.offset, f.width), c.bytes) << f.name << " " << c.csv;
  }
}

// Other spellings a person types are taken too, and stored in the field's own form.
TEST(LayoutIoTest, LoadTakesOtherSpellingsOfAValue) {
  // Short text is padded on the side its encoding asks for, so A becomes "A   " and code 7 becomes
  // "  7". Leading zeros do not count towards the digits of a day, so 007 fits two places as 07.
  // Hex gives the bytes in storage order, low byte first for an integer: 0x3930 is bytes 39 30,
  // which is 0x3039 or 12345. Negative zero is stored as plain zero.
  static const struct {
    int field;
    std::string value;
    std::string bytes;
  } cases[] = {
      {kName, "A", "A   "},        {kName, "", "    "},
      {kCode, "7", "  7"},         {kCount, "007", i16(7)},
      {kPrice, "2.50", mbf(2.5f)}, {kPrice, "-0", mbf(0)},
      {kPrice, "1E2", mbf(100)},   {kTotal, "12", dbl(12)},
      {kDay, "7", "07"},           {kDay, "007", "07"},
      {kFlags, "", "  "},          {kFlags, "0xabCD", "\xAB\xCD"},
      {kWide, "1", mbf(1) + " "},  {kCount, "0x3930", i16(12345)},
  };
  for (const auto& c : cases) {
    const FieldDef& f = kindsLayout().fields[static_cast<size_t>(c.field)];
    // Starts from Z bytes so that padding has to be written by the setter and cannot already be
    // there.
    Record rec = Bytes(32, 'Z').record(kindsLayout());
    std::string why;
    ASSERT_TRUE(io::setFieldValue(rec, c.field, c.value, &why)) << f.name << " " << c.value;
    // Only the field's own bytes are compared; the rest of the record is still Z.
    EXPECT_EQ(testing::slice(rec, f.offset, f.width), c.bytes) << f.name << " " << c.value;
  }
}

// A refusal has to happen before the first byte is stored, otherwise a rejected value would leave
// a half-changed record.
TEST(LayoutIoTest, ValuesThatDoNotFitAreRefusedAndLeaveTheRecord) {
  // The reason texts are compared exactly. The number fields have an 8-bit exponent in both sizes,
  // so the largest value lies near 1.7e38: 1e39 is too big for a single, and 1e300 for a double as
  // well. At the other end 1e-45 is refused, not rounded to zero. Hex must give two digits for
  // each byte of the field, which makes 4 for flags and 8 for price, and a bare 12 is no raw value
  // without its 0x.
  static const struct {
    int field;
    std::string value;
    std::string why;
  } cases[] = {
      {kName, "ABCDE", "text of 5 characters for 4"},
      {kName, "\\x4", "bad \\x escape"},
      {kCount, "40000", "40000 is outside -32768..32767"},
      {kCount, "-32769", "-32769 is outside -32768..32767"},
      {kCount, "abc", "not a number: \"abc\" (a whole number from -32768 to 32767)"},
      {kCount, "2.5", "not a number: \"2.5\" (a whole number from -32768 to 32767)"},
      {kCount, "", "not a number: \"\""},
      {kCount, " 5", "not a number: \" 5\" (a whole number from -32768 to 32767)"},
      {kPrice, "abc", "not a number: \"abc\""},
      {kPrice, "1e39", "1e39 is outside the field's range"},
      {kPrice, "1e-45", "1e-45 is outside the field's range"},
      {kPrice, "inf", "not a number: \"inf\""},
      {kTotal, "1e300", "1e300 is outside the field's range"},
      {kTotal, "12x", "not a number: \"12x\""},
      {kDay, "123", "123 has more than 2 digits"},
      {kDay, "-1", "not a whole number of digits: \"-1\""},
      {kDay, "abc", "not a whole number of digits: \"abc\""},
      {kFlags, "0x00", "0x + 4 hex digits expected, 2 given"},
      {kFlags, "0x0000000", "0x + 4 hex digits expected, 7 given"},
      {kFlags, "0xZZZZ", "not a hex value"},
      {kFlags, "12", "not a hex value (0x + 4 hex digits)"},
      {kPrice, "0x0000", "0x + 8 hex digits expected, 4 given"},
  };
  for (const auto& c : cases) {
    Record rec = Bytes(32, 'Z').record(kindsLayout());
    std::string why;
    EXPECT_FALSE(io::setFieldValue(rec, c.field, c.value, &why)) << c.value;
    EXPECT_EQ(why, c.why) << c.value;
    // The whole record is checked, not just the field, so a write outside the field would fail
    // here as well.
    EXPECT_EQ(bytesOf(rec), std::string(32, 'Z')) << c.value;
  }
}

// An empty line is one empty value, not none, and a comma at the end adds an empty value after it.
// Blanks outside quotes belong to the value. Inside quotes a doubled quote stands for one, and a
// closing quote must be followed by a comma or the end of the line.
TEST(LayoutIoTest, SplitCsvLine) {
  static const struct {
    std::string line;
    bool ok;
    std::vector<std::string> values;
  } cases[] = {
      {"a,b,c", true, {"a", "b", "c"}},
      {"", true, {""}},
      {",", true, {"", ""}},
      {" a , b ", true, {" a ", " b "}},
      {"\"a,b\",\"say \"\"hi\"\"\",", true, {"a,b", "say \"hi\"", ""}},
      {"\"  \"", true, {"  "}},
      {"\"open", false, {}},
      {"\"a\"b,c", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> values;
    EXPECT_EQ(io::splitCsvLine(c.line, &values), c.ok) << c.line;
    // After a failure the content of values is left open, so it is compared only for lines that
    // split.
    if (c.ok) {
      EXPECT_EQ(values, c.values) << c.line;
    }
  }
}

// The table of a small layout, exactly: numbers aligned right, columns two blanks apart.
TEST(LayoutIoTest, TableOfTheLaborStandards) {
  // Dereferenced without a check, so labstd must be among the known layouts for this test to run
  // at all.
  const Layout& layout = *findLayout("labstd");
  // The last field of the second record holds 01 00 00 00. Its exponent byte is zero but another
  // bit is set, so it prints as hex, still aligned right like the numbers above it.
  std::vector<Record> recs = {
      Bytes(12).put(0, mbf(0.9f)).put(4, mbf(30)).put(8, mbf(1)).record(layout),
      Bytes(12)
          .put(0, mbf(1.5f))
          .put(4, mbf(120.25f))
          .put(8, std::string(4, '\0').replace(0, 1, "\x01"))
          .record(layout),
  };
  EXPECT_EQ(io::formatTable(layout, recs),
            "rec  EfficiencyOrKind  StationSeconds  LeastPeople\n"
            "  1               0.9              30            1\n"
            "  2               1.5          120.25   0x01000000\n");
  // Without records the header line remains, with columns as wide as their names.
  EXPECT_EQ(io::formatTable(layout, {}), "rec  EfficiencyOrKind  StationSeconds  LeastPeople\n");
  EXPECT_EQ(io::formatCsv(layout, recs),
            "rec,EfficiencyOrKind,StationSeconds,LeastPeople\n"
            "1,0.9,30,1\n"
            "2,1.5,120.25,0x01000000\n");
}

// Row numbers start at the third argument, 9 here, and the rec column aligns 9 under 10. The
// second record shows how zero bytes read in each encoding: numbers are 0, but the digits, the raw
// bytes and the gaps are hex. The wide field is hex too, as its fifth byte is a zero and not the
// blank that its padding needs.
TEST(LayoutIoTest, TableAlignsTextLeftAndRightJustifiedTextRight) {
  // Flags and gaps are not set here and print as empty, which relies on Bytes(32) filling with
  // blanks. The last cell of the row is therefore empty, and the line must end after the 1 without
  // trailing blanks.
  Record a = Bytes(32)
                 .put(0, "AB  ")
                 .put(4, "  7")
                 .put(7, i16(-5))
                 .put(9, mbf(2))
                 .put(13, dbl(0))
                 .put(21, "12")
                 .put(25, mbf(1) + " ")
                 .record(kindsLayout());
  // The second argument fills with zero bytes in place of blanks.
  Record b = Bytes(32, 0).put(0, "WXYZ").put(4, "123").record(kindsLayout());
  EXPECT_EQ(io::formatTable(kindsLayout(), {a, b}, 9),
            "rec  name  code  count  price  total     day  flags           wide  _gaps\n"
            "  9  AB       7     -5      2      0      12                     1\n"
            " 10  WXYZ   123      0      0      0  0x0000  0x0000  0x0000000000  0x0000\n");
}

TEST(LayoutIoTest, CsvQuotesValuesWithCommasQuotesAndEdgeBlanks) {
  // The first value needs quotes for its comma and its own quote, the second for the blanks at its
  // edges.
  Record rec = Bytes(32, 0).put(0, "a,\"b").put(4, " 1 ").record(kindsLayout());
  const std::string csv = io::formatCsv(kindsLayout(), {rec});
  // Skips the header and takes the 16 characters that hold rec, name and code: 2 for the number
  // and its comma, 8 for the name and 6 for the code.
  EXPECT_EQ(csv.substr(csv.find('\n') + 1, 16), "1,\"a,\"\"b\",\" 1 \",");
  io::CsvRecords back = io::parseCsv(kindsLayout(), csv);
  ASSERT_TRUE(back.ok()) << back.error;
  ASSERT_EQ(back.records.size(), 1u);
  // The whole record is compared, so the zero bytes of the gap have to survive the trip through
  // _gaps too.
  EXPECT_EQ(bytesOf(back.records[0]), bytesOf(rec));
}

// ---- Round trip of every layout ------------------------------------------------------------

/// A record of random bytes, with the number fields mostly holding valid encodings and some
/// holding bytes that decode to something else, so both value forms are exercised.
Record randomRecord(const Layout& layout, std::mt19937& rng) {
  // A pick of 0 to 3 decides for each field how valid its content is. Mantissas from 0.5 up to 1
  // are already normalized for std::ldexp.
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 3);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  std::vector<uint8_t> b(static_cast<size_t>(layout.recordLength));
  // Every byte is random first, so gaps, text and raw fields, and the fields that get choice 0,
  // need no further work.
  for (auto& x : b) x = static_cast<uint8_t>(byte(rng));
  for (const FieldDef& f : layout.fields) {
    uint8_t* p = b.data() + f.offset;
    const size_t w = static_cast<size_t>(f.width);
    const int choice = pick(rng);
    uint8_t enc[8];
    switch (f.enc) {
      case Enc::Digits:
        // Three times in four the field holds real digits; otherwise the random bytes stay, which
        // mostly show as hex.
        if (choice != 0)
          for (size_t i = 0; i < w; ++i) p[i] = static_cast<uint8_t>('0' + byte(rng) % 10);
        break;
      case Enc::Int16:
        // An integer takes 2 bytes and the rest of a wider field is blank padding. At a width of 2
        // the range is empty and nothing is filled.
        if (choice != 0) std::fill(p + std::min<size_t>(w, 2), p + w, ' ');
        break;
      case Enc::MbfSingle:
      case Enc::MbfDouble: {
        const bool single = f.enc == Enc::MbfSingle;
        // The size of the encoding, which can differ from the field width w. A wider field has w -
        // n bytes of padding after the number.
        const size_t n = single ? 4 : 8;
        if (choice == 0) break;  // random bytes
        // The std::min keeps the fill inside a field narrower than its encoding. Setting the first
        // byte to 1 gives the pattern that reads as zero but must be shown as hex.
        if (choice == 3) {       // exponent 0, other bits set: not the encoding of 0
          std::fill(p, p + std::min(w, n), 0);
          p[0] = 1;
          break;
        }
        // The exponent runs from -100 to 99, since byte % 200 is 0 to 199. That stays well inside
        // the range both encodings can hold, so encoding cannot overflow.
        const double x =
            (byte(rng) % 2 ? -1 : 1) * std::ldexp(mantissa(rng), byte(rng) % 200 - 100);
        if (single) {
          encodeMbfSingle(static_cast<float>(x), enc);
        } else {
          encodeMbfDouble(x, enc);
        }
        putEncoded(p, w, enc, n);
        // Needs w > n: in a field without padding this would overwrite the exponent byte instead.
        if (choice == 2 && w > n) p[w - 1] = 'x';  // padding that is not blanks
        break;
      }
      default:
        break;  // text and raw fields: any bytes
    }
  }
  // The vector is moved into the record, so b must not be used after this.
  return Record(layout, std::move(b));
}

TEST(LayoutIoTest, ShowThenLoadReproducesEveryLayoutByteForByte) {
  TempDir dir;
  // A fixed seed gives the same records on each run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  for (const Layout* layout : allLayouts()) {
    // Adds the layout's name to failure messages, as the assertions below are shared by all
    // layouts.
    SCOPED_TRACE(layout->name);
    std::vector<Record> recs;
    for (int i = 0; i < 4; ++i) recs.push_back(randomRecord(*layout, rng));
    const std::string from = dir.file(std::string("from-") + layout->name);
    const std::string to = dir.file(std::string("to-") + layout->name);
    // These files cannot be made by writing record bytes one after another, so even the first file
    // goes through loadFile.
    if (layout->rule == NameRule::RecordManager) {
      // Written through a load, then shown and loaded again: the records come back in key
      // order both times.
      std::optional<bt::FileSpec> fileSpec = io::recordManagerSpec(*layout);
      // A layout that declares no keys gets a one-byte key on the first byte of the record.
      // Duplicates are allowed because random records may share that byte, and a unique key would
      // then refuse the load.
      if (!fileSpec)
        fileSpec = bt::FileSpec{layout->recordLength, 1024, 0, {{1, 1, bt::kKeyDuplicates}}};
      ASSERT_TRUE(io::loadFile(*layout, from, io::formatCsv(*layout, recs), false, fileSpec).ok());
      // The expected text is read from the first file, not made from recs, because reading returns
      // key order and recs is in random order.
      const std::string csv = io::formatCsv(*layout, io::readFile(*layout, from).records);
      ASSERT_TRUE(io::loadFile(*layout, to, csv, false, fileSpec).ok());
      EXPECT_EQ(io::formatCsv(*layout, io::readFile(*layout, to).records), csv);
      // The byte comparison below holds only for flat files, where the order of the lines is the
      // order in the file.
      continue;
    }
    std::string bytes;
    for (const Record& r : recs) bytes += bytesOf(r);
    dir.put(std::string("from-") + layout->name, bytes);

    io::FileRecords shown = io::readFile(*layout, from);
    // The file is exactly 4 whole records long, so there is no partial record to warn about.
    EXPECT_EQ(shown.warning, "");
    ASSERT_EQ(shown.records.size(), recs.size());
    const std::string csv = io::formatCsv(*layout, shown.records);
    io::LoadResult loaded = io::loadFile(*layout, to, csv, false);
    ASSERT_TRUE(loaded.ok()) << loaded.error << "\n" << csv;
    EXPECT_EQ(loaded.written, 4);
    // Comparing the raw files also covers bytes that no field shows, which travel in the _gaps
    // column.
    EXPECT_EQ(dir.get(std::string("to-") + layout->name), bytes) << csv;

    // The table has a line per record under its header, and no line ends in a blank.
    const std::string table = io::formatTable(*layout, shown.records);
    // One header line and four records make 5 line ends.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 5);
    EXPECT_EQ(table.find(" \n"), std::string::npos);
  }
}

// ---- Loading files ---------------------------------------------------------------------------

class LayoutIoFileTest : public ::testing::Test {
 protected:
  const Layout& layout = *findLayout("labstd");
  // Declared before path, which is initialized from it; members are initialized in the order of
  // declaration. Each test gets its own fixture object and so its own directory.
  TempDir dir;
  std::string path = dir.file("labstd.001");
  std::string one = Bytes(12).put(0, mbf(1)).put(4, mbf(2)).put(8, mbf(3)).str();
  std::string two = Bytes(12).put(0, mbf(4)).put(4, mbf(5)).put(8, mbf(6)).str();
};

TEST_F(LayoutIoFileTest, LoadReplacesTheFile) {
  // Three records are replaced by two, so anything left of the old, longer file would show in the
  // comparison.
  dir.put("labstd.001", one + one + one);
  io::LoadResult r = io::loadFile(layout, path,
                                  "rec,EfficiencyOrKind,StationSeconds,LeastPeople\n"
                                  "1,4,5,6\r\n"
                                  "\n"
                                  ",1,2,3\n",
                                  false);
  ASSERT_TRUE(r.ok()) << r.error;
  // The blank line is skipped and does not count as a record. The CSV also has a line ending in CR
  // LF, and an empty rec, which is accepted without a number check.
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(dir.get("labstd.001"), two + one);
}

TEST_F(LayoutIoFileTest, ColumnsMayComeInAnyOrderAndRecMayBeLeftOut) {
  io::LoadResult r = io::loadFile(layout, path,
                                  "LeastPeople,StationSeconds,EfficiencyOrKind\n"
                                  "3,2,1\n",
                                  false);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(dir.get("labstd.001"), one);
}

TEST_F(LayoutIoFileTest, AppendAddsAfterTheRecordsAndNumbersFromThere) {
  // One record is already there, so the first appended line must be numbered rec 2.
  dir.put("labstd.001", one);
  io::LoadResult r = io::loadFile(layout, path,
                                  "rec,EfficiencyOrKind,StationSeconds,LeastPeople\n"
                                  "2,4,5,6\n"
                                  "3,1,2,3\n",
                                  true);
  ASSERT_TRUE(r.ok()) << r.error;
  // Counts the records added, not the three that the file now holds.
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(dir.get("labstd.001"), one + two + one);
  // Appending to a missing file makes it.
  ASSERT_TRUE(io::loadFile(layout, dir.file("new"),
                           "LeastPeople,StationSeconds,EfficiencyOrKind\n"
                           "6,5,4\n",
                           true)
                  .ok());
  EXPECT_EQ(dir.get("new"), two);
}

// Every refusal names its line, and the file stays exactly as it was.
TEST_F(LayoutIoFileTest, RefusalsNameTheLineAndWriteNothing) {
  static const struct {
    std::string csv;
    bool append;
    int line;
    std::string error;
  } cases[] = {
      {"", false, 1, "line 1: no header line"},
      {"rec,EfficiencyOrKind,StationSeconds\n1,2,3\n", false, 1,
       "line 1: column \"LeastPeople\" missing"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople,Extra\n", false, 1,
       "line 1: column \"Extra\" is not a field of layout labstd"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople,rec\n", false, 1,
       "line 1: column \"rec\" given twice"},
      {"EfficiencyOrKind,StationSeconds,LeastPeople,_gaps\n", false, 1,
       "line 1: column \"_gaps\" is not a field of layout labstd"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n1,1,2,3\n2,1,2\n", false, 3,
       "line 3: 3 values, the header names 4 columns"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n1,1,2,3\n\n2,1,2,3,4\n", false, 4,
       "line 4: 5 values, the header names 4 columns"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n1,1,2,3\n2,abc,2,3\n", false, 3,
       "line 3: column EfficiencyOrKind: not a number: \"abc\""},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n1,1,2,1e40\n", false, 2,
       "line 2: column LeastPeople: 1e40 is outside the field's range"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n2,1,2,3\n", false, 2,
       "line 2: rec 2, but this line is record 1 (rec numbers, it does not move)"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n1,1,2,3\n", true, 2,
       "line 2: rec 1, but this line is record 3 (rec numbers, it does not move)"},
      {"rec,EfficiencyOrKind,StationSeconds,LeastPeople\n3,\"1,2,3\n", true, 2,
       "line 2: bad quoting"},
  };
  for (const auto& c : cases) {
    // Written again for each case, so one case cannot affect the next and the append cases find
    // two records.
    dir.put("labstd.001", one + two);
    io::LoadResult r = io::loadFile(layout, path, c.csv, c.append);
    EXPECT_FALSE(r.ok()) << c.csv;
    EXPECT_EQ(r.errorLine, c.line) << c.csv;
    EXPECT_EQ(r.error, c.error) << c.csv;
    EXPECT_EQ(r.written, 0) << c.csv;
    EXPECT_EQ(dir.get("labstd.001"), one + two) << c.csv;
    // Besides the content, the directory must hold nothing new, such as a temporary file left by a
    // load that was given up.
    EXPECT_EQ(dir.listing(), "labstd.001") << c.csv;
  }
}

TEST_F(LayoutIoFileTest, TextLongerThanItsFieldAndABadIntegerAreRefused) {
  const Layout& category = *findLayout("category");
  // The field is 30 characters wide: 4 letters and 26 blanks.
  const std::string name = std::string("MEAT") + std::string(26, ' ');
  dir.put("KVD410", name);
  io::LoadResult r =
      io::loadFile(category, dir.file("KVD410"),
                   "rec,CategoryName\n1,DAIRY\n2,ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE\n", false);
  EXPECT_EQ(r.error, "line 3: column CategoryName: text of 31 characters for 30");
  EXPECT_EQ(dir.get("KVD410"), name);

  // A recipe line as show writes it for a blank record, with 40000 as its first ingredient.
  const Layout& recipe = *findLayout("recipe");
  const std::string csv = io::formatCsv(recipe, {Record(recipe)});
  const size_t end = csv.find('\n');
  std::vector<std::string> values;
  // Takes the record's line without its line end: the length leaves out the header, the header's
  // newline and the final one.
  ASSERT_TRUE(io::splitCsvLine(csv.substr(end + 1, csv.size() - end - 2), &values));
  // Index 0 is rec, so index 1 is the first field.
  values[1] = "40000";
  std::string bad = csv.substr(0, end + 1);
  // The split removed the quotes and they are not put back. Blanks count without quotes too, so a
  // blank record can be joined again this way.
  for (size_t i = 0; i < values.size(); ++i) bad += (i ? "," : "") + values[i];
  r = io::loadFile(recipe, dir.file("KVDRECP.001"), bad + "\n", false);
  EXPECT_EQ(r.error, "line 2: column ingredient1: 40000 is outside -32768..32767");
  // There was no such file before, and a refused load must not create an empty one.
  EXPECT_FALSE(dir.has("KVDRECP.001"));
}

// Text comes as UTF-8 and is stored in code page 437; what that code page cannot hold, a raw
// NUL and bytes that are not UTF-8 refuse the load and leave the file as it was.
TEST_F(LayoutIoFileTest, TextIsStoredInCodePage437AndWhatItCannotHoldIsRefused) {
  const Layout& category = *findLayout("category");
  const std::string name = std::string("MEAT") + std::string(26, ' ');
  // An empty stored marks a refusal. The value with the NUL is given its length, 5, because a
  // plain literal would end at the NUL. The euro sign is split from the 5 after it, since a hex
  // escape takes in every hex digit that follows. An escape such as \x90 names the stored byte
  // itself and is not converted, while the same byte raw is refused as invalid UTF-8.
  const struct {
    std::string value;
    std::string stored;  // empty: refused with `error`
    std::string error;
  } cases[] = {
      {"\"CAF\xC3\x89\"", "CAF\x90", ""},                 // É is code 144, one byte
      {"\"\xE2\x96\x91 \\x90\"", "\xB0 \x90", ""},           // a shade glyph; \x90 is the byte
      {std::string("\"A\0B\"", 5), "", "a NUL byte in the text (write \\x00 for a zero byte)"},
      {"\xE2\x82\xAC" "5", "", "character \xE2\x82\xAC is not in code page 437"},  // the euro
      {"CAF\xC3", "", "not UTF-8 text (byte \\xC3)"},
      {"\x90", "", "not UTF-8 text (byte \\x90)"},       // a code page 437 byte, raw
  };
  for (const auto& c : cases) {
    dir.put("KVD410", name);
    const std::string csv = "rec,CategoryName\n1," + c.value + "\n";
    io::LoadResult r = io::loadFile(category, dir.file("KVD410"), csv, false);
    if (c.stored.empty()) {
      EXPECT_EQ(r.error, "line 2: column CategoryName: " + c.error) << c.value;
      EXPECT_EQ(dir.get("KVD410"), name) << c.value;
    } else {
      EXPECT_TRUE(r.ok()) << r.error;
      // Padding counts stored bytes, not UTF-8 bytes: the accented word is 5 bytes in the CSV but
      // 4 in the file, so 26 blanks follow.
      EXPECT_EQ(dir.get("KVD410"), c.stored + std::string(30 - c.stored.size(), ' ')) << c.value;
    }
  }
}

TEST_F(LayoutIoFileTest, AppendToAFileEndingInPartOfARecordIsRefused) {
  // A 12-byte record and 3 more bytes. New records would start at offset 15, not at a multiple of
  // 12, and every one of them would be read shifted.
  dir.put("labstd.001", one + "xyz");
  io::LoadResult r =
      io::loadFile(layout, path, "EfficiencyOrKind,StationSeconds,LeastPeople\n1,2,3\n", true);
  EXPECT_EQ(r.error,
            path + " ends in part of a record (3 bytes): appended records would not line up");
  EXPECT_EQ(dir.get("labstd.001"), one + "xyz");
}

TEST_F(LayoutIoFileTest, ShowOfAPartialLastRecordShowsTheWholeOnesAndWarns) {
  // 29 bytes are two whole records of 12 and 5 left over. Reading still succeeds and reports the
  // rest in warning, where an append is refused.
  dir.put("labstd.001", one + two + "12345");
  io::FileRecords read = io::readFile(layout, path);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(bytesOf(read.records[1]), two);
  EXPECT_EQ(read.warning, path + " ends in 5 bytes of a record after record 2: not shown");
}

TEST_F(LayoutIoFileTest, ShowOfAMissingFileIsFileNotFound) {
  // A missing file raises an error from readFile, whereas a partial record only gives a warning in
  // the result.
  EXPECT_EQ(testing::errorNumberOf([&] { io::readFile(layout, path); }), err::kFileNotFound);
}

TEST_F(LayoutIoFileTest, GapsColumnCarriesTheUncoveredBytesOrBlanks) {
  // All bytes are zero except the two at 30 and 31, so the gap value can be told from the rest.
  const std::string withGaps = Bytes(32, 0).put(30, "\x07\x08").str();
  dir.put("KINDS", withGaps);
  const std::string csv =
      io::formatCsv(kindsLayout(), io::readFile(kindsLayout(), dir.file("KINDS")).records);
  EXPECT_EQ(csv.substr(csv.size() - 8), ",0x0708\n");
  ASSERT_TRUE(io::loadFile(kindsLayout(), dir.file("K2"), csv, false).ok());
  EXPECT_EQ(dir.get("K2"), withGaps);
  // With an empty value the uncovered bytes are blanks.
  std::string noGaps = csv;
  // The text ends in 0x0708 and a newline, 7 characters. Removing the first 6 of them leaves the
  // comma and so an empty last value, not a missing one, which would be refused for its count.
  noGaps.replace(noGaps.size() - 7, 6, "");
  ASSERT_TRUE(io::loadFile(kindsLayout(), dir.file("K3"), noGaps, false).ok()) << noGaps;
  EXPECT_EQ(dir.get("K3").substr(30), "  ");
}

// ---- Record-manager files ------------------------------------------------------------------

// Vendor code (3, key 0 unique) and name (5).
const Layout& managedLayout() {
  // The layout itself declares no keys, so a new file can only be created when the caller passes a
  // spec such as managedSpec().
  static const Layout layout{"managed",
                             "APTEST",
                             NameRule::RecordManager,
                             8,
                             {{"code", 0, 3, Enc::TextLeft}, {"name", 3, 5, Enc::TextLeft}},
                             "a record-manager file"};
  return layout;
}
bt::FileSpec managedSpec() {
  // The record length 8 must agree with managedLayout(). The key starts at position 1, counted
  // from 1, is 3 bytes long and so covers code; without the duplicates flag it is unique.
  return bt::FileSpec{8, 1024, 0, {{1, 3, 0}}};
}

TEST(LayoutIoManagedTest, LoadAndShowInKeyOrder) {
  TempDir dir;
  const std::string path = dir.file("APTEST");
  io::LoadResult r =
      io::loadFile(managedLayout(), path, "code,name\nZZZ,last\nAAA,first\n", false, managedSpec());
  ASSERT_TRUE(r.ok()) << r.error;
  // ZZZ was loaded first but comes second, because records are read by key. The name last is
  // padded to 5 and needs quotes for its trailing blank, while first fills the field and does not.
  io::FileRecords read = io::readFile(managedLayout(), path);
  EXPECT_EQ(io::formatCsv(managedLayout(), read.records),
            "rec,code,name\n1,AAA,first\n2,ZZZ,\"last \"\n");

  // Appending adds in one transaction; a key already taken refuses it all.
  r = io::loadFile(managedLayout(), path, "code,name\nMMM,mid\nAAA,again\n", true);
  EXPECT_EQ(r.error, "line 3: a key of this record is already taken");
  EXPECT_EQ(r.errorLine, 3);
  // MMM was valid and came before the duplicate, yet it is not in the file: the count is still 2.
  EXPECT_EQ(io::readFile(managedLayout(), path).records.size(), 2u);
  // The rec of 9 is accepted here although the record becomes the second. In a file ordered by key
  // the line position says nothing about the record's place, so the number is not checked.
  r = io::loadFile(managedLayout(), path, "rec,code,name\n9,MMM,mid\n", true);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(io::formatTable(managedLayout(), io::readFile(managedLayout(), path).records),
            "rec  code  name\n"
            "  1  AAA   first\n"
            "  2  MMM   mid\n"
            "  3  ZZZ   last\n");

  // Replacing takes the keys of the existing file; a duplicate leaves the old file.
  r = io::loadFile(managedLayout(), path, "code,name\nBBB,b\nBBB,b2\n", false);
  EXPECT_EQ(r.error, "line 3: a key of this record is already taken");
  // The new records clash with each other, not with the old file, and all 3 old records remain.
  EXPECT_EQ(io::readFile(managedLayout(), path).records.size(), 3u);
  r = io::loadFile(managedLayout(), path, "code,name\nBBB,b\n", false);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(io::formatCsv(managedLayout(), io::readFile(managedLayout(), path).records),
            "rec,code,name\n1,BBB,\"b    \"\n");
  // Both the successful and the refused replacement leave a single file behind.
  EXPECT_EQ(dir.listing(), "APTEST");
}

TEST(LayoutIoManagedTest, AMissingFileWithoutKeysIsRefused) {
  TempDir dir;
  io::LoadResult r = io::loadFile(managedLayout(), dir.file("APTEST"), "code,name\nAAA,a\n", false);
  EXPECT_EQ(r.error, dir.file("APTEST") +
                         " does not exist, and layout managed declares no keys to create it "
                         "with: load into an existing file");
  // The refusal comes before anything is created in the directory.
  EXPECT_EQ(dir.listing(), "");
  EXPECT_EQ(testing::errorNumberOf([&] { io::readFile(managedLayout(), dir.file("APTEST")); }),
            err::kFileNotFound);
}

TEST(LayoutIoManagedTest, AFileOfAnotherRecordLengthIsRefused) {
  TempDir dir;
  // A real file with 9-byte records, one more than managedLayout() has, and otherwise the same
  // key.
  ASSERT_EQ(bt::File::create(dir.file("APTEST"), bt::FileSpec{9, 1024, 0, {{1, 3, 0}}}, false),
            bt::status::kOk);
  EXPECT_EQ(testing::errorNumberOf([&] { io::readFile(managedLayout(), dir.file("APTEST")); }),
            err::kIllegalFunctionCall);
  // The load raises an error and does not return a result, even though this CSV has no records and
  // would be refused for that alone. The length is thus checked before the empty CSV.
  EXPECT_EQ(testing::errorNumberOf(
                [&] { io::loadFile(managedLayout(), dir.file("APTEST"), "code,name\n", false); }),
            err::kIllegalFunctionCall);
}

// A CSV of only its header would empty the file: refused unless asked for.
TEST_F(LayoutIoFileTest, LoadOfNoRecordsNeedsAllowEmpty) {
  const Layout& category = *findLayout("category");
  const std::string name = std::string("MEAT") + std::string(26, ' ');
  dir.put("KVD410", name);
  io::LoadResult r = io::loadFile(category, dir.file("KVD410"), "rec,CategoryName\n", false);
  EXPECT_EQ(r.error, "the CSV holds no records (give --allow-empty to load none)");
  EXPECT_EQ(dir.get("KVD410"), name);
  // The last argument permits an empty load. The spec before it is std::nullopt, since a flat file
  // has no keys.
  r = io::loadFile(category, dir.file("KVD410"), "rec,CategoryName\n", false, std::nullopt, true);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(dir.get("KVD410"), "");

  // The same refusal applies to record-manager files, and the spec that would allow creating the
  // file must not leave an empty one behind.
  r = io::loadFile(managedLayout(), dir.file("APTEST"), "code,name\n", false, managedSpec());
  EXPECT_EQ(r.error, "the CSV holds no records (give --allow-empty to load none)");
  EXPECT_FALSE(dir.has("APTEST"));
}

}  // namespace
}  // namespace kv
