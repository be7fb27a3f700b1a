// Numbers as the data files and screens of the back office hold them: the 2-byte integer and
// the MBF single/double encodings of the record fields, the whole-number conversions (CINT,
// INT), reading a number out of typed text (VAL), the standard printed form of a number
// (NumText), and the fixed-width text fields of the records.
//
// Byte maps (byte 0 first in the record):
//   2-byte integer   lo, hi                      two's complement, -32768..32767
//   MBF single (4)   m0 m1 [s|m2] e              value = +-(2^23 + m) / 2^24 * 2^(e-128)
//   MBF double (8)   m0 .. m5 [s|m6] e           value = +-(2^55 + m) / 2^56 * 2^(e-128)
// m is the mantissa without its implied leading 1, s the sign bit (1 = negative), e the biased
// exponent; e = 0 means the value 0 whatever the other bytes hold.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// ---- 2-byte integer -------------------------------------------------------------------------

/// Writes `value` (-32768..32767) low byte first. Outside that range: RunError 6 (overflow).
void encodeInt16(int value, uint8_t* out);
/// A fractional number must go through CINT first: use encodeCint16, never truncate silently.
template <std::floating_point F>
void encodeInt16(F, uint8_t*) = delete;
/// Writes CINT(x): 2.5 is stored as 2, 3.5 as 4. RunError 6 when CINT(x) is out of range.
void encodeCint16(double x, uint8_t* out);
/// Reads a 2-byte field as a signed whole number.
int decodeInt16(const uint8_t* in);

// ---- MBF single and double ------------------------------------------------------------------

/// Writes a single. 0, -0 and values too small for MBF (IEEE denormals) give four zero bytes;
/// values too large for MBF (and infinities, NaN) raise RunError 6.
void encodeMbfSingle(float x, uint8_t out[4]);
/// Reads a single. Exponent byte 0 reads as 0; exponents 1 and 2 (below the IEEE normal range)
/// read as 0 as well.
float decodeMbfSingle(const uint8_t in[4]);

/// Writes a double: its 52 fraction bits go into the top of the 55-bit MBF mantissa (the low 3
/// bits are 0). 0 and values below 2^-128 give eight zero bytes; values of 2^127 and above
/// (and infinities, NaN) raise RunError 6.
void encodeMbfDouble(double x, uint8_t out[8]);
/// Reads a double: the 55-bit mantissa is rounded to 53 bits, to nearest (a tie to even),
/// except at exponent byte 255, where a mantissa that would round up to 2^127 is cut to the
/// largest double below it (what every value read must be: writable back). Exponent byte 0
/// reads as 0.
double decodeMbfDouble(const uint8_t in[8]);

// ---- Whole-number conversions ---------------------------------------------------------------

/// CINT: the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4,
/// -2.5 -> -2). RunError 6 when the result is outside -32768..32767 (or x is not a number).
int cint(double x);
/// CLNG: as cint, for the range -2147483648..2147483647 (record numbers, day numbers).
long cintLong(double x);
/// INT: the greatest whole number not above x (INT(-0.5) = -1).
double basicInt(double x);

// ---- VAL ------------------------------------------------------------------------------------

/// VAL: the number at the start of a typed text. Leading blanks are skipped; then an optional
/// sign, digits with at most one decimal point, and optionally an exponent: "E" or "D" (either
/// case), an optional sign and digits ("1E5", "2.5d-3"). Reading stops at the first character
/// that does not fit ("12AB" -> 12, "1.2.3" -> 1.2, "1E" -> 1); a text with no digit before
/// that gives 0 ("", "AB", "-", "."). Blanks after the first non-blank end the number.
/// An exponent beyond the double range raises RunError 6; one below it gives 0.
double val(std::string_view text);

/// Whether a typed entry is all one number, blanks around it aside: an optional sign and
/// digits with at most one decimal point (".5", "-3", " 12 "); "12AB", "1,000", "1E5", "." and
/// "" are not. This is the rule every numeric field's entry is held to before VAL reads it.
bool readsAsNumber(std::string_view text);

// ---- NumText --------------------------------------------------------------------------------
// The standard printed form of a number (what a plain PRINT or STR$ shows):
//  - a blank before a value >= 0 (also -0), "-" before a value < 0; no trailing blank;
//  - the digits: the shortest decimal of at most 7 (single) / 16 (double) significant digits
//    that reads back as the same value; when no such decimal exists, the value rounded to 7 / 16
//    digits. Trailing zeros are dropped. (For singles this equals rounding to 7 digits.)
//  - fixed form when it needs at most 7 / 16 digit places, counting the zeros between the point
//    and the first digit but no zero before the point: " 9999999", " .0000001", " 123.4567",
//    "-.5"; whole numbers print without a point.
//  - otherwise exponent form: one digit, the point and the other digits when there are any,
//    "E" (single) or "D" (double), the exponent's sign and at least two digits: " 1E+07",
//    " 1.234568E+07", " 1E-08", " 1.2345E-04", "-2.5E+10", " 1D+16", " 1D-17".

/// NumText of a single.
std::string numText(float x);
/// NumText of a double.
std::string numTextDouble(double x);
/// A number printed without a format string: NumText followed by one blank.
std::string plainPrint(float x);
std::string plainPrintDouble(double x);

// ---- Text fields ----------------------------------------------------------------------------

/// Stores `text` into a field of `width` bytes. Left-justified: padded with blanks on the
/// right. Right-justified: padded with blanks on the left. Either way a longer text is cut at
/// the width, keeping its first characters ("ABCD" into 3 bytes gives "ABC").
void putText(uint8_t* field, size_t width, std::string_view text, bool rightJustified = false);
/// The bytes of a text field, as they stand (blanks included).
std::string getText(const uint8_t* field, size_t width);
/// Stores a number encoding of `encLen` bytes into a field of `width` bytes: the encoding's
/// first bytes, followed by blanks when the field is wider (a 4-byte single in a 5-byte field
/// is its 4 bytes and a blank; in a 2-byte field only its first two bytes).
void putEncoded(uint8_t* field, size_t width, const uint8_t* enc, size_t encLen);

/// `text` padded with blanks or cut to exactly n characters (list lines, report columns).
std::string fit(std::string_view text, size_t n);
/// `text` up to, not including, its first pair of blanks; all of it when it has none
/// ("JOE SMITH   " -> "JOE SMITH").
std::string cutAtDoubleBlank(std::string_view text);
/// `text` without its trailing blanks.
std::string rtrim(std::string_view text);

}  // namespace kv
