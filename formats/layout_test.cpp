#include "formats/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "formats/format_test_util.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::dbl;
using testing::errorNumberOf;
using testing::i16;
using testing::mbf;
using testing::slice;

// One field of each encoding, two of them wider or narrower than their number's bytes:
//   left (3, text) right (3, text right-justified) count (2, integer) price (4, single)
//   total (8, double) day (2, digits) wide (5, single + blank) cut (2, single cut to 2 bytes)
//   kept (2, raw) then 1 byte of no field
const Layout& sampleLayout() {
  static const Layout layout{"sample",
                             "SAMPLE",
                             NameRule::Shared,
                             32,
                             {{"left", 0, 3, Enc::TextLeft},
                              {"right", 3, 3, Enc::TextRight},
                              {"count", 6, 2, Enc::Int16},
                              {"price", 8, 4, Enc::MbfSingle},
                              {"total", 12, 8, Enc::MbfDouble},
                              {"day", 20, 2, Enc::Digits},
                              {"wide", 22, 5, Enc::MbfSingle},
                              {"cut", 27, 2, Enc::MbfSingle},
                              {"kept", 29, 2, Enc::Raw}},
                             "one field of each encoding"};
  return layout;
}

enum { kLeft, kRight, kCount, kPrice, kTotal, kDay, kWide, kCut, kKept };

// One check over every layout of the suite and of the accounting package: each field lies
// inside its record, no two fields share a byte, no two share a name (a by-name look-up would
// find the first), and the layout's name finds it again.
TEST(EveryLayout, FieldsInsideTheRecordWithoutOverlapAndWithUniqueNames) {
  ASSERT_FALSE(allLayouts().empty());
  std::set<std::string> layoutNames;
  for (const Layout* l : allLayouts()) {
    EXPECT_TRUE(layoutNames.insert(l->name).second) << "two layouts named " << l->name;
    EXPECT_EQ(findLayout(l->name), l) << l->name;
    EXPECT_GT(l->recordLength, 0) << l->name;
    std::vector<int> owner(static_cast<size_t>(std::max(l->recordLength, 0)), -1);
    std::set<std::string> names;
    for (size_t i = 0; i < l->fields.size(); ++i) {
      const FieldDef& f = l->fields[i];
      EXPECT_TRUE(names.insert(f.name).second) << l->name << " has two fields named " << f.name;
      EXPECT_GE(f.offset, 0) << l->name << "." << f.name;
      EXPECT_GT(f.width, 0) << l->name << "." << f.name;
      if (f.offset < 0 || f.offset + f.width > l->recordLength) {
        ADD_FAILURE() << l->name << "." << f.name << " ends past the record of " << l->recordLength
                      << " bytes";
        continue;
      }
      for (int b = f.offset; b < f.offset + f.width; ++b) {
        const int before = owner[static_cast<size_t>(b)];
        EXPECT_EQ(before, -1) << l->name << "." << f.name << " overlaps "
                              << (before >= 0 ? l->fields[static_cast<size_t>(before)].name : "")
                              << " at byte " << b;
        owner[static_cast<size_t>(b)] = static_cast<int>(i);
      }
    }
  }
}

TEST(Record, NumbersAreStoredByTheFieldsEncoding) {
  static const struct {
    int field;
    double value;
    std::string bytes;
  } cases[] = {
      {kCount, 2.5, i16(2)},  // whole numbers through CINT, halves to even
      {kCount, 3.5, i16(4)},
      {kCount, -1, "\xFF\xFF"},
      {kPrice, 380, std::string("\x00\x00\x3E\x89", 4)},
      {kPrice, -0.0001, "\x17\xB7\xD1\x73"},
      {kPrice, 0, std::string(4, '\0')},
      {kTotal, 1, std::string("\0\0\0\0\0\0\0\x81", 8)},
      {kDay, 7, "07"},  // zero-filled: the last two characters of the text of 7 + 1000
      {kDay, 0, "00"},
      {kDay, 123, "23"},
      {kWide, 10, std::string("\x00\x00\x20\x84 ", 5)},  // the encoding, then a blank
      {kCut, 10, std::string(2, '\0')},                  // the encoding's first two bytes
  };
  for (const auto& c : cases) {
    Record r(sampleLayout());
    r.setNum(c.field, c.value);
    const FieldDef& f = sampleLayout().fields[static_cast<size_t>(c.field)];
    EXPECT_EQ(testing::hexOf(slice(r, f.offset, f.width)), testing::hexOf(c.bytes))
        << f.name << " " << c.value;
    // No byte outside the field changes.
    std::string outside = bytesOf(r);
    outside.replace(static_cast<size_t>(f.offset), static_cast<size_t>(f.width),
                    static_cast<size_t>(f.width), ' ');
    EXPECT_EQ(outside, std::string(32, ' ')) << f.name;
  }
  EXPECT_EQ(errorNumberOf([] { Record(sampleLayout()).setNum(kCount, 32768); }), err::kOverflow);
}

TEST(Record, NumbersAreReadByTheFieldsEncoding) {
  const Record r = Bytes(32, '\0')
                       .put(6, i16(-300))
                       .put(8, mbf(12.5f))
                       .put(12, dbl(1234.56))
                       .put(20, " 7")
                       .put(22, mbf(1000) + " ")
                       .record(sampleLayout());
  EXPECT_EQ(r.num(kCount), -300);
  EXPECT_EQ(r.num(kPrice), 12.5);
  EXPECT_EQ(r.num(kTotal), 1234.56);
  EXPECT_EQ(r.num(kDay), 7);  // digits are read as text: a leading blank is skipped
  EXPECT_EQ(r.num(kWide), 1000);
  EXPECT_EQ(r.num("price"), 12.5);
  // Zero bytes or blanks in a digits field read as 0; an exponent of 0 reads as 0.
  EXPECT_EQ(Bytes(32, '\0').record(sampleLayout()).num(kDay), 0);
  EXPECT_EQ(Bytes(32, ' ').record(sampleLayout()).num(kDay), 0);
  EXPECT_EQ(
      Bytes(32, '\0').put(8, std::string("\x12\x34\x56\x00", 4)).record(sampleLayout()).num(kPrice),
      0);
  EXPECT_EQ(errorNumberOf([&] { r.num("no such field"); }), err::kIllegalFunctionCall);
}

TEST(Record, TextsArePaddedOrCutByTheirJustification) {
  static const struct {
    int field;
    const char* text;
    const char* stored;
  } cases[] = {
      {kLeft, "AB", "AB "},    {kRight, "AB", " AB"}, {kLeft, "ABCD", "ABC"},
      {kRight, "ABCD", "ABC"}, {kLeft, "", "   "},    {kKept, "x", "x "},
  };
  for (const auto& c : cases) {
    Record r(sampleLayout());
    r.setText(c.field, c.text);
    EXPECT_EQ(r.text(c.field), c.stored) << c.text;
  }
}

TEST(Record, ItsBytesAreAlwaysOneRecordLong) {
  // A short buffer is completed with blanks, a long one cut: no field reads or writes past
  // the record.
  const Record shortRec(sampleLayout(), std::vector<uint8_t>{'A', 'B'});
  EXPECT_EQ(bytesOf(shortRec), "AB" + std::string(30, ' '));
  const Record longRec(sampleLayout(), std::vector<uint8_t>(40, 'x'));
  EXPECT_EQ(bytesOf(longRec), std::string(32, 'x'));
  EXPECT_EQ(bytesOf(Record(sampleLayout())), std::string(32, ' '));
}

}  // namespace
}  // namespace kv
