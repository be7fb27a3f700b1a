/*
 * Checks the number codecs, conversions, parsing, printing and text-field helpers against tables
 * of worked cases, then against seeded random values. Encoded bytes are turned into spaced hex
 * text by hex, so a mismatch shows up readable, and a raised RunError is turned into its number by
 * errorNumberOf. Random tests go out and back (encode then decode, print then val) or use the C
 * library's strtod, strtof and snprintf as the yardstick. Where == is too weak, as with the sign
 * of a zero, values are compared through std::bit_cast. The tests share no state, so they can run
 * in any order.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/run_error.h"

namespace kv {
namespace {

using Bytes = std::vector<uint8_t>;

// Joins the bytes as two-digit hex with one blank between them and none at the ends, which is the
// exact spelling the expected strings must use: 0x7C, 0x01 gives "7C 01".
std::string hex(const uint8_t* p, size_t n) {
  std::string s;
  // Four chars are just enough for the longest piece: a blank, two hex digits and the terminating
  // NUL.
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}
std::string hex(const Bytes& v) {
  return hex(v.data(), v.size());
}

// Runs f and returns the number of the RunError it raises, or 0 when it returns normally. A
// comparison with err::kOverflow therefore also fails when nothing is thrown. Another exception
// type is not caught here and fails the test through gtest.
template <typename F>
int errorNumberOf(F&& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

// ---- 2-byte integer -------------------------------------------------------------------------

// A fractional number cannot reach a 2-byte field without going through CINT.
template <typename T>
concept Int16Encodable = requires(T v, uint8_t* p) {
  // Overload resolution decides the concept: if it picks the deleted template, the expression is
  // ill-formed and the concept is false, instead of the build stopping with an error.
  encodeInt16(v, p);
};
// Whole-number types do not satisfy the deleted template's std::floating_point constraint, so they
// convert to the int overload.
static_assert(Int16Encodable<int> && Int16Encodable<long> && Int16Encodable<int16_t>);
// For a double the deleted template is an exact match and beats the conversion to int. Without
// that overload the call would compile and drop the fraction unnoticed.
static_assert(!Int16Encodable<double> && !Int16Encodable<float>);

// Each row is checked in both directions, and decoding starts from the expected bytes, not from
// what was just encoded, so two matching mistakes cannot cancel out. Example: 380 is 0x017C,
// stored as 7C 01.
TEST(Int16Test, EncodesLowByteFirstTwosComplement) {
  static const struct {
    int value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},   {1, {0x01, 0x00}},     {-1, {0xFF, 0xFF}},     {256, {0x00, 0x01}},
      {380, {0x7C, 0x01}}, {32767, {0xFF, 0x7F}}, {-32768, {0x00, 0x80}}, {-2, {0xFE, 0xFF}},
  };
  for (const auto& c : cases) {
    uint8_t out[2];
    encodeInt16(c.value, out);
    EXPECT_EQ(hex(out, 2), hex(c.bytes)) << c.value;
    EXPECT_EQ(decodeInt16(c.bytes.data()), c.value) << c.value;
  }
}

TEST(Int16Test, OutOfRangeIsOverflow) {
  // A fill that neither a zeroed nor a partly written field would show, so the last check proves
  // that the range test comes before the first write.
  uint8_t out[2] = {0xAA, 0xAA};
  EXPECT_EQ(errorNumberOf([&] { encodeInt16(32768, out); }), err::kOverflow);
  EXPECT_EQ(errorNumberOf([&] { encodeInt16(-32769, out); }), err::kOverflow);
  EXPECT_EQ(hex(out, 2), "AA AA");  // the field is left as it was
}

TEST(Int16Test, NumbersAreStoredThroughCint) {
  // 32766.5 is the highest half that still fits: its even neighbour is 32766. One step up, 32767.5
  // goes to 32768 and must overflow, as checked at the end of the test.
  static const struct {
    double x;
    int stored;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.49, 2}, {2.51, 3}, {32766.5, 32766}};
  for (const auto& c : cases) {
    uint8_t out[2];
    encodeCint16(c.x, out);
    EXPECT_EQ(decodeInt16(out), c.stored) << c.x;
  }
  uint8_t out[2];
  encodeCint16(2.5, out);
  EXPECT_EQ(hex(out, 2), "02 00");
  encodeCint16(3.5, out);
  EXPECT_EQ(hex(out, 2), "04 00");
  EXPECT_EQ(errorNumberOf([&] { encodeCint16(32767.5, out); }), err::kOverflow);
}

// ---- MBF single -----------------------------------------------------------------------------

TEST(MbfSingleTest, KnownEncodings) {
  // Worked row: 380 = 0.7421875 * 2^9, so e = 128 + 9 = 0x89. The mantissa 0.7421875 * 2^24 is
  // 0xBE0000; without its leading 1 it is 0x3E0000, stored as 00 00 3E. A negative value only adds
  // 0x80 to the third byte, as 1 and -1 show.
  static const struct {
    float x;
    const char* bytes;
  } cases[] = {
      {1.0f, "00 00 00 81"},     {-1.0f, "00 00 80 81"},  {0.5f, "00 00 00 80"},
      {10.0f, "00 00 20 84"},    {380.0f, "00 00 3E 89"}, {1000.0f, "00 00 7A 8A"},
      {-0.0001f, "17 B7 D1 73"}, {0.0f, "00 00 00 00"},   {-0.0f, "00 00 00 00"},
      {0.25f, "00 00 00 7F"},    {-12.5f, "00 00 C8 84"},
  };
  for (const auto& c : cases) {
    uint8_t out[4];
    encodeMbfSingle(c.x, out);
    EXPECT_EQ(hex(out, 4), c.bytes) << c.x;
    EXPECT_EQ(decodeMbfSingle(out), c.x) << c.bytes;
  }
}

TEST(MbfSingleTest, SmallExponentsReadAsZero) {
  // The rows cover exponent bytes 0, 1 and 2, with junk mantissas and with the sign bit set. A
  // decoder that applied the sign before testing the exponent would return -0.0 for some of them,
  // which == would not notice.
  static const Bytes cases[] = {
      {0x00, 0x00, 0x00, 0x00}, {0x12, 0x34, 0x56, 0x00}, {0xFF, 0xFF, 0xFF, 0x00},
      {0x00, 0x00, 0x80, 0x00}, {0x12, 0x34, 0x56, 0x01}, {0xFF, 0xFF, 0xFF, 0x02},
  };
  for (const auto& b : cases) {
    const float v = decodeMbfSingle(b.data());
    EXPECT_EQ(std::bit_cast<uint32_t>(v), 0u) << hex(b);  // +0.0, not -0.0
  }
  // Exponent byte 3 with an empty mantissa is 0.5 * 2^(3-128) = 2^-126, the smallest normal float,
  // so it is the first exponent that must not read as zero.
  const uint8_t lowest[4] = {0x00, 0x00, 0x00, 0x03};
  EXPECT_EQ(decodeMbfSingle(lowest), std::numeric_limits<float>::min());
}

TEST(MbfSingleTest, LargestAndOutOfRange) {
  const uint8_t top[4] = {0xFF, 0xFF, 0x7F, 0xFF};
  // All 24 mantissa bits set, scaled to just below 2^127. The product is exact in a float, so the
  // comparison needs no tolerance.
  const float largest = std::ldexp(float((1 << 24) - 1), 127 - 24);
  EXPECT_EQ(decodeMbfSingle(top), largest);
  uint8_t out[4];
  encodeMbfSingle(largest, out);
  EXPECT_EQ(hex(out, 4), "FF FF 7F FF");
  // The first value, 2^127, is the smallest that fails: it would need e = 256, which does not fit
  // in the exponent byte.
  for (float x :
       {std::ldexp(1.0f, 127), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(errorNumberOf([&] { encodeMbfSingle(x, out); }), err::kOverflow) << x;
  }
}

TEST(MbfSingleTest, DenormalsAreStoredAsZero) {
  // Non-zero start bytes show that all four are written for a zero result, not left as they were.
  uint8_t out[4] = {1, 2, 3, 4};
  encodeMbfSingle(std::numeric_limits<float>::denorm_min(), out);
  EXPECT_EQ(hex(out, 4), "00 00 00 00");
  // Half the smallest normal float is a denormal. Its minus sign must vanish too: the expected
  // bytes are plain zeros, without 0x80 in the third one.
  encodeMbfSingle(-std::numeric_limits<float>::min() / 2, out);
  EXPECT_EQ(hex(out, 4), "00 00 00 00");
}

TEST(MbfSingleTest, RandomRoundTrip) {
  // The fixed seed gives the same sequence on every run, so a failure can be reproduced.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Any sign and fraction, IEEE exponent 1..253 (all that MBF holds).
    const uint32_t exponent = 1 + rng() % 253;
    // The mask keeps the random sign and the 23 fraction bits and clears the exponent field, which
    // is then filled with the chosen exponent.
    const uint32_t bits = (rng() & 0x807FFFFFu) | (exponent << 23);
    const float x = std::bit_cast<float>(bits);
    uint8_t out[4];
    encodeMbfSingle(x, out);
    // The two exponents differ by 2: IEEE writes 1.0 as 1.0 * 2^0 with bias 127 (127), MBF as 0.5
    // * 2^1 with bias 128 (129).
    EXPECT_EQ(out[3], exponent + 2);
    ASSERT_EQ(std::bit_cast<uint32_t>(decodeMbfSingle(out)), bits) << hex(out, 4);
    // And the other way: MBF bytes with exponent 3..255 read and write back unchanged.
    uint8_t mbf[4] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(3 + rng() % 253)};
    uint8_t again[4];
    encodeMbfSingle(decodeMbfSingle(mbf), again);
    ASSERT_EQ(hex(again, 4), hex(mbf, 4));
  }
}

TEST(MbfSingleTest, SmallNegativeSurvivesAFourByteField) {
  uint8_t field[4];
  encodeMbfSingle(-0.0001f, field);
  EXPECT_EQ(decodeMbfSingle(field), -0.0001f);
  EXPECT_NE(decodeMbfSingle(field), 0.0f);
}

// ---- MBF double -----------------------------------------------------------------------------

TEST(MbfDoubleTest, KnownEncodings) {
  // The last row is the lower end of the range: exponent byte 1 with an empty mantissa is 0.5 *
  // 2^(1-128) = 2^-128. Unlike a single, a double can hold this, so exponents 1 and 2 do not read
  // as zero here.
  static const struct {
    double x;
    const char* bytes;
  } cases[] = {
      {1.0, "00 00 00 00 00 00 00 81"},
      {-1.0, "00 00 00 00 00 00 80 81"},
      {0.5, "00 00 00 00 00 00 00 80"},
      {10.0, "00 00 00 00 00 00 20 84"},
      {380.0, "00 00 00 00 00 00 3E 89"},
      {1000.0, "00 00 00 00 00 00 7A 8A"},
      {-0.0001, "68 19 E2 58 17 B7 D1 73"},
      {0.0, "00 00 00 00 00 00 00 00"},
      {-0.0, "00 00 00 00 00 00 00 00"},
      // The 52 fraction bits sit at the top of the 55-bit mantissa: the last one is bit 3.
      {1.0 + 0x1p-52, "08 00 00 00 00 00 00 81"},
      {0x1p-128, "00 00 00 00 00 00 00 01"},
  };
  for (const auto& c : cases) {
    uint8_t out[8];
    encodeMbfDouble(c.x, out);
    EXPECT_EQ(hex(out, 8), c.bytes) << c.x;
    EXPECT_EQ(decodeMbfDouble(out), c.x) << c.bytes;
  }
}

TEST(MbfDoubleTest, LowThreeBitsRoundToNearest) {
  // One step of the double's last place is 8 in byte 0. 0x0C is 12, halfway between 8 (one step,
  // odd) and 16 (two steps, even), so it goes to 16, that is 1 + 2 * 2^-52 = 1 + 2^-51.
  static const struct {
    uint8_t byte0;
    double value;
  } cases[] = {
      {0x03, 1.0},            // below the half: down
      {0x04, 1.0},            // exactly half, even neighbour below
      {0x05, 1.0 + 0x1p-52},  // above the half: up
      {0x0C, 1.0 + 0x1p-51},  // exactly half, even neighbour above
      {0x0F, 1.0 + 0x1p-51},
  };
  for (const auto& c : cases) {
    const uint8_t in[8] = {c.byte0, 0, 0, 0, 0, 0, 0, 0x81};
    EXPECT_EQ(decodeMbfDouble(in), c.value) << int(c.byte0);
  }
  // Rounding up out of an all-ones mantissa carries into the exponent.
  const uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81};
  EXPECT_EQ(decodeMbfDouble(ones), 2.0);
  const uint8_t negOnes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81};
  EXPECT_EQ(decodeMbfDouble(negOnes), -2.0);
}

// At the top exponent there is nothing to carry into: a field of all ones (a file filled with
// 0xFF) reads as the largest double below 2^127, and writes back as the largest MBF double
// instead of stopping the save with an overflow.
TEST(MbfDoubleTest, TopOfTheRangeReadsAsAValueThatWritesBack) {
  // The neighbour of 2^127 towards zero is 2^127 - 2^74, the largest value that encodeMbfDouble
  // accepts.
  const double largest = std::nextafter(0x1p127, 0.0);
  // Byte 0xFC is the exact half above an odd last place, so ordinary rounding would go up to 2^127
  // and must be cut instead. 0xFB lies below the half and reaches the same result by rounding
  // down. In all rows the bytes written end in F8, because the low three bits are stored as 0.
  static const struct {
    uint8_t in[8];
    double value;
    const char* written;
  } cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}, largest, "F8 FF FF FF FF FF 7F FF"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -largest, "F8 FF FF FF FF FF FF FF"},
      {{0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}, largest, "F8 FF FF FF FF FF 7F FF"},
      {{0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}, largest, "F8 FF FF FF FF FF 7F FF"},
  };
  for (const auto& c : cases) {
    const double x = decodeMbfDouble(c.in);
    EXPECT_EQ(x, c.value) << hex(c.in, 8);
    uint8_t out[8];
    encodeMbfDouble(x, out);
    EXPECT_EQ(hex(out, 8), c.written);
  }
}

TEST(MbfDoubleTest, ExponentZeroReadsAsZero) {
  // 0xDE in the seventh byte has the sign bit set, so the bit comparison also proves that the zero
  // comes back as +0.0.
  const uint8_t junk[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x00};
  EXPECT_EQ(std::bit_cast<uint64_t>(decodeMbfDouble(junk)), 0u);
}

TEST(MbfDoubleTest, RangeLimits) {
  uint8_t out[8];
  // A normal IEEE double, but it would need MBF exponent 0, which is reserved for the value zero.
  encodeMbfDouble(0x1p-129, out);  // below the smallest MBF value
  EXPECT_EQ(hex(out, 8), "00 00 00 00 00 00 00 00");
  encodeMbfDouble(std::numeric_limits<double>::denorm_min(), out);
  EXPECT_EQ(hex(out, 8), "00 00 00 00 00 00 00 00");
  encodeMbfDouble(std::nextafter(0x1p127, 0.0), out);
  EXPECT_EQ(hex(out, 8), "F8 FF FF FF FF FF 7F FF");
  for (double x : {0x1p127, -1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(errorNumberOf([&] { encodeMbfDouble(x, out); }), err::kOverflow) << x;
  }
}

TEST(MbfDoubleTest, RandomRoundTrip) {
  std::mt19937_64 rng(77);
  for (int i = 0; i < 20000; ++i) {
    // IEEE doubles from 2^-128 up to below 2^127 come back bit for bit.
    const uint64_t exponent = 1023 - 128 + rng() % 255;
    // Sign and 52 fraction bits come from the generator. The exponent field runs from 895 to 1149,
    // which is 2^-128 up to just below 2^127.
    const uint64_t bits = (rng() & 0x800FFFFFFFFFFFFFull) | (exponent << 52);
    const double x = std::bit_cast<double>(bits);
    uint8_t out[8];
    encodeMbfDouble(x, out);
    EXPECT_EQ(out[0] & 7, 0);
    ASSERT_EQ(std::bit_cast<uint64_t>(decodeMbfDouble(out)), bits) << hex(out, 8);
    // MBF values whose low 3 mantissa bits are 0 read and write back unchanged.
    uint8_t mbf[8];
    const uint64_t r = rng();
    // Fills the seven mantissa bytes, sign bit included, from one 64-bit draw. The exponent byte
    // is set separately, since 0 would lose the mantissa on reading.
    for (int b = 0; b < 7; ++b) mbf[b] = uint8_t(r >> (8 * b));
    // With these bits clear, decoding has nothing to round. Otherwise the bytes written back could
    // differ from those read.
    mbf[0] &= 0xF8;
    mbf[7] = uint8_t(1 + rng() % 255);
    uint8_t again[8];
    encodeMbfDouble(decodeMbfDouble(mbf), again);
    ASSERT_EQ(hex(again, 8), hex(mbf, 8));
  }
}

// ---- Whole-number conversions ---------------------------------------------------------------

TEST(CintTest, NearestWithHalvesToEven) {
  // The limits are not symmetric: -32768.5 rounds to the even -32768 and fits, while 32767.5
  // rounds to 32768 and does not.
  static const struct {
    double x;
    int result;
  } cases[] = {
      {2.5, 2}, {3.5, 4},         {-2.5, -2},         {-3.5, -4},         {0.5, 0},
      {1.5, 2}, {-0.5, 0},        {2.4999999, 2},     {2.5000001, 3},     {-0.4, 0},
      {7.0, 7}, {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(cint(c.x), c.result) << c.x;
}

TEST(CintTest, OutOfRangeIsOverflow) {
  for (double x : {32767.5, 32768.0, -32768.6, 1e10, std::nan("")}) {
    EXPECT_EQ(errorNumberOf([&] { cint(x); }), err::kOverflow) << x;
  }
  EXPECT_EQ(cintLong(100000.5), 100000);
  EXPECT_EQ(cintLong(100001.5), 100002);
  EXPECT_EQ(cintLong(-2147483648.0), -2147483648L);
  // The half goes to the even neighbour 2147483648, one above the range. The check must therefore
  // look at the rounded result, since cutting off the fraction would give a number that fits.
  EXPECT_EQ(errorNumberOf([] { cintLong(2147483647.5); }), err::kOverflow);
}

TEST(BasicIntTest, Floor) {
  // The negative rows tell a floor from a truncation: -2.1 gives -3 where cutting the fraction
  // would give -2, while the whole number -2 stays as it is.
  static const struct {
    double x, result;
  } cases[] = {{-0.5, -1}, {2.9, 2}, {-2.0, -2}, {0.0, 0}, {-2.1, -3}, {123456.99, 123456}};
  for (const auto& c : cases) EXPECT_EQ(basicInt(c.x), c.result) << c.x;
}

// ---- VAL ------------------------------------------------------------------------------------

TEST(ValTest, ReadsTheNumberAtTheStart) {
  // An exponent mark counts only when digits follow: "1E+" and "1EX" both read as 1. A blank after
  // the sign ends the number before its first digit, so "- 5" is 0. The rows "1.234568E+07" and "
  // 1D+16" are forms that NumText prints.
  static const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12AB", 12},     {"", 0},
      {"   42", 42},    {"-3.5", -3.5},
      {"+7", 7},        {".5", 0.5},
      {"-.25", -0.25},  {"1.2.3", 1.2},
      {"12 34", 12},    {"  -12.50  ", -12.5},
      {"AB", 0},        {"-", 0},
      {".", 0},         {"- 5", 0},
      {"0.1", 0.1},     {"1E5", 1e5},
      {"1e5", 1e5},     {"2.5D-3", 0.0025},
      {"2.5d+3", 2500}, {"1E", 1},
      {"1E+", 1},       {"1EX", 1},
      {"E5", 0},        {"1.234568E+07", 12345680},
      {" 1D+16", 1e16}, {"1E-999", 0},
      {"007", 7},       {"5.", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(val(c.text), c.value) << '"' << c.text << '"';
}

// What a numeric field takes: the whole entry one number, blanks around it aside.
TEST(ReadsAsNumberTest, TheWholeEntryMustBeANumber) {
  // Stricter than val on purpose of the rule: "12AB", "1.2.3" and "1E5" give a value in val but
  // are refused here, while "5." and ".5" pass because one digit on either side of the point is
  // enough.
  static const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"12", true},     {".5", true},     {"5.", true},    {"-3", true},
      {"+7", true},     {" 12 ", true},   {"007", true},   {"-.25", true},
      {"12AB", false},  {"1,000", false}, {"ABC", false},  {"", false},
      {"   ", false},   {".", false},     {"-", false},    {"1.2.3", false},
      {"1E5", false},   {"12 34", false}, {"- 5", false},  {"5-", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readsAsNumber(c.text), c.number) << '"' << c.text << '"';
}

// Amounts as typed and as the files hold them (up to 17 digits, a point anywhere, a sign):
// each reads as the double nearest to it, the same as the C library's reading, bit for bit.
TEST(ValTest, DecimalTextsReadAsTheNearestDouble) {
  std::mt19937 random(7);
  // Chosen edge cases: "-0" must keep its sign; 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and goes to the even 9007199254740992; the last text has far more digits than a
  // double can hold.
  std::vector<std::string> texts = {"-0", "0.000000000000001", "999999999999999",
                                    "9007199254740993", "0.1000000000000000055511151231257827"};
  for (int i = 0; i < 20000; ++i) {
    std::string t = random() % 3 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 17);
    // Ranges from -1 to digits. Both ends never match k in the loop below and give a text without
    // a point, while 0 puts the point before the first digit.
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2)) - 1;
    for (int k = 0; k < digits; ++k) {
      if (k == point) t += '.';
      t += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    const double want = std::strtod(t.c_str(), nullptr);
    // Compared as bits because == would accept +0.0 for "-0".
    ASSERT_EQ(std::bit_cast<uint64_t>(val(t)), std::bit_cast<uint64_t>(want)) << '"' << t << '"';
  }
}

TEST(ValTest, HugeExponentIsOverflow) {
  EXPECT_EQ(errorNumberOf([] { val("1E999"); }), err::kOverflow);
}

// ---- NumText --------------------------------------------------------------------------------

TEST(NumTextTest, Single) {
  // Leading zeros count as places: .0012345 has 2 zeros and 5 digits, 7 places, and stays fixed;
  // .00012345 needs 8 and turns into 1.2345E-04. At the upper end 9999999 fits and 1E+07 does not.
  static const struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.0f, " 5"},
      {-5.0f, "-5"},
      {0.25f, " .25"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {12.3456f, " 12.3456"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {100.0f, " 100"},
      {1200.0f, " 1200"},
      {123.4567f, " 123.4567"},
      {-12.5f, "-12.5"},
      {1234567.5f, " 1234568"},  // 8 digits needed: rounded to 7
      {9999999.0f, " 9999999"},  // 7 places: fixed
      {-8388609.0f, "-8388609"},
      {1e7f, " 1E+07"},          // 8 places: exponent form
      {12345678.0f, " 1.234568E+07"},
      {-2.5e10f, "-2.5E+10"},
      {3.4e38f, " 3.4E+38"},
      {0.0001f, " .0001"},
      {1e-7f, " .0000001"},  // 7 places after the point: still fixed
      {1e-8f, " 1E-08"},
      {1.5e-7f, " 1.5E-07"},  // would need 8 places
      {0.00012345f, " 1.2345E-04"},
      {0.0012345f, " .0012345"},
      {-0.0001f, "-.0001"},
  };
  for (const auto& c : cases) EXPECT_EQ(numText(c.x), c.text) << c.x;
}

TEST(NumTextTest, Double) {
  // The limit here is 16 places, so 9999999999999998 is fixed and 1e16, with 17, takes the "D"
  // form. A three-digit exponent is printed in full, as in 1.5D+300.
  static const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.0, " 0"},
      {0.1, " .1"},
      {1.0 / 3, " .3333333333333333"},
      {2.0 / 3, " .6666666666666666"},  // 16 digits read back: no rounding up
      {0.1 + 0.2, " .3"},               // needs 17 digits to read back: rounded to 16
      {-12.5, "-12.5"},
      {100.0, " 100"},
      {1234567890123456.0, " 1234567890123456"},
      {9007199254740991.0, " 9007199254740991"},  // whole numbers about 2^53
      {-9007199254740992.0, "-9007199254740992"},
      {9007199254740994.0, " 9007199254740994"},
      {9999999999999998.0, " 9999999999999998"},
      {1e16, " 1D+16"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {-1.25e20, "-1.25D+20"},
      {1.5e300, " 1.5D+300"},
      {12345.678, " 12345.678"},
  };
  for (const auto& c : cases) EXPECT_EQ(numTextDouble(c.x), c.text) << c.x;
}

TEST(NumTextTest, PlainPrintAddsOneBlank) {
  EXPECT_EQ(plainPrint(5.0f), " 5 ");
  EXPECT_EQ(plainPrint(-0.5f), "-.5 ");
  EXPECT_EQ(plainPrintDouble(1e16), " 1D+16 ");
}

// A single prints as its value rounded to 7 digits (which is also the shortest form that reads
// back whenever one of 7 digits or fewer exists), and VAL reads the printed form back.
TEST(NumTextTest, RandomSinglesReadBackThroughVal) {
  std::mt19937 rng(5);
  for (int i = 0; i < 20000; ++i) {
    // Exponent fields 100 to 155 cover values from 2^-27 to below 2^29, so both the fixed and the
    // exponent form occur, and zero, denormals and infinities do not.
    const uint32_t bits = (rng() & 0x807FFFFFu) | ((100 + rng() % 56) << 23);  // ~1e-8..1e8
    const float x = std::bit_cast<float>(bits);
    char seven[32];
    // "%.6e" prints one digit before the point and six after it, 7 significant digits in all.
    std::snprintf(seven, sizeof seven, "%.6e", x);
    const float expected = std::strtof(seven, nullptr);
    const std::string text = numText(x);
    // val returns a double, which is seldom equal to the float nearest the same decimal, so it is
    // narrowed before comparing.
    ASSERT_EQ(static_cast<float>(val(text)), expected) << seven << " printed as " << text;
    ASSERT_EQ(text[0], x < 0 ? '-' : ' ');
    ASSERT_NE(text.back(), ' ');
  }
}

TEST(NumTextTest, RandomDoublesReadBackThroughVal) {
  std::mt19937_64 rng(6);
  for (int i = 0; i < 20000; ++i) {
    // Values from 2^-60 to below 2^60, about 1e-18 to 1e18, which crosses the change between fixed
    // and exponent form at both ends.
    const uint64_t bits = (rng() & 0x800FFFFFFFFFFFFFull) | ((1023 - 60 + rng() % 120) << 52);
    const double x = std::bit_cast<double>(bits);
    char sixteen[40];
    // One digit plus fifteen gives the 16 significant digits that NumText of a double may show.
    std::snprintf(sixteen, sizeof sixteen, "%.15e", x);
    const double rounded = std::strtod(sixteen, nullptr);
    const std::string text = numTextDouble(x);
    // The exact value when 16 digits are enough, else the value rounded to 16 digits.
    ASSERT_EQ(val(text), rounded == x ? x : rounded) << sixteen << " printed as " << text;
  }
}

// ---- Text fields ----------------------------------------------------------------------------

TEST(TextFieldTest, PutText) {
  static const struct {
    const char* text;
    bool right;
    const char* field;  // 3-byte field followed by an untouched guard byte
  } cases[] = {
      {"AB", false, "AB x"}, {"AB", true, " ABx"}, {"ABCD", false, "ABCx"}, {"ABCD", true, "ABCx"},
      {"", false, "   x"},   {"", true, "   x"},   {"ABC", true, "ABCx"},
  };
  for (const auto& c : cases) {
    // putText is told width 3 while the buffer has 4 bytes. The check reads all 4, so a write past
    // the field would show as a lost "x".
    uint8_t buf[4] = {'x', 'x', 'x', 'x'};
    putText(buf, 3, c.text, c.right);
    EXPECT_EQ(getText(buf, 4), c.field) << c.text << (c.right ? " right" : " left");
  }
}

TEST(TextFieldTest, GetTextKeepsEveryByte) {
  const uint8_t field[5] = {'A', ' ', 0x00, 0xB3, ' '};
  // The explicit length 5 is needed: built from the literal alone, the string would end at the
  // zero byte.
  EXPECT_EQ(getText(field, 5), std::string("A \0\xB3 ", 5));
}

TEST(TextFieldTest, PutEncodedIntoWiderOrNarrowerField) {
  uint8_t enc[4];
  encodeMbfSingle(380.0f, enc);
  static const struct {
    size_t width;
    const char* bytes;  // the field and a guard byte
  } cases[] = {{5, "00 00 3E 89 20 EE"},
               {4, "00 00 3E 89 EE"},
               {2, "00 00 EE"},
               {6, "00 00 3E 89 20 20 EE"}};
  for (const auto& c : cases) {
    // One byte more than the field, filled with 0xEE, serves as the guard. 0xEE differs from the
    // blank 0x20, so padding that ran too far would be seen.
    std::vector<uint8_t> buf(c.width + 1, 0xEE);
    putEncoded(buf.data(), c.width, enc, 4);
    EXPECT_EQ(hex(buf), c.bytes) << c.width;
  }
}

TEST(TextHelpersTest, FitCutTrim) {
  EXPECT_EQ(fit("ABC", 5), "ABC  ");
  EXPECT_EQ(fit("ABCDEF", 4), "ABCD");
  EXPECT_EQ(fit("", 2), "  ");
  EXPECT_EQ(fit("ABC", 0), "");

  // Only a pair of blanks cuts: "ONE BLANK " keeps its single trailing blank, and a text that
  // begins with a pair gives an empty result.
  static const struct {
    const char* text;
    const char* cut;
  } cuts[] = {
      {"JOE SMITH   ", "JOE SMITH"}, {"A  B", "A"}, {"NOBLANKS", "NOBLANKS"}, {"", ""}, {"  X", ""},
      {"ONE BLANK ", "ONE BLANK "}};
  for (const auto& c : cuts) EXPECT_EQ(cutAtDoubleBlank(c.text), c.cut) << c.text;

  EXPECT_EQ(rtrim("AB  "), "AB");
  EXPECT_EQ(rtrim("   "), "");
  EXPECT_EQ(rtrim(" A B "), " A B");
  EXPECT_EQ(rtrim(""), "");
}

}  // namespace
}  // namespace kv
