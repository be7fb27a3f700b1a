// Formatted screen and printer lines: the format strings of the report and screen masks
// ("###,###.##", "\      \", "$$##,###.##", ...), filled with a list of values.
//
// Format language, scanned left to right:
//   #        a digit position of a numeric field
//   .        the decimal point of a numeric field; the # after it are the decimals shown
//            (a "." not followed by # and not after a numeric field is plain text)
//   ,        inside the whole part of a numeric field (followed by #, "," or "."): commas
//            between groups of three digits; counts as one position
//   $$       at the start of a numeric field: "$" just before the first digit; two positions,
//            one of them taken by the "$"
//   **       at the start of a numeric field: empty leading positions filled with "*"; two
//            positions. "**$" also prints the "$" (three positions).
//   +        before a numeric field: "+" or "-" in front of the number (one position);
//            right after a numeric field: "+" or "-" after it
//   -        right after a numeric field: "-" after a negative number, a blank otherwise
//   \  \     a text field as wide as from the first to the second backslash, inclusive: the
//            text left-justified, padded with blanks or cut (a "\" not closing such a field,
//            only blanks between, is plain text)
//   !        a one-character text field: the first character of the text (a blank for "")
//   _        the next character is plain text ("__" prints one "_")
// Everything else is copied as it stands.
//
// Numeric fields: the value is rounded to the decimals shown on its exact binary value, a
// value exactly halfway going away from zero (0.125 -> 0.13, -0.125 -> -0.13, but the double
// 2.675, a little below 2.675, -> 2.67). It is right-justified in the whole-part positions,
// empty positions blank (or "*"). A negative value (by its unrounded sign: -0.001 in "#.##"
// is "-.00") takes one position for the "-" just before the first digit, or before the "$"
// ("$$###.##" with -12.5 is " -$12.50"). A value below 1 gets a "0" before the point when a
// position is left for it ("#.##" with .5 is "0.50", ".##" is ".50"). A value that does not
// fit is printed in full, with the field's commas, "$" and decimals, after a "%" ("##" with
// 123 is "%123").
//
// Values are used in turn, one per field. With more values than fields the format starts
// again from its beginning on the same line; when the values run out, the line ends just
// before the next field (the plain text up to it is printed; all of the rest when no field
// follows). A number for a text field or a text for a numeric field is RunError 13 (type
// mismatch); values for a format with no field at all are RunError 5.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// One value of the output list: a number or a text. A single (float) is widened to double
/// exactly, so it is rounded on its own binary value (12.345f is 12.3450003..., giving 12.35).
///
/// A text refers to the caller's characters (a literal, a named string, a view), as a line is
/// printed from values that are still there: no copy per field. A temporary std::string (the
/// result of a call, a concatenation) is kept by the value itself, so a list built from
/// temporaries can be held and printed later. A value made from a named string or a view must
/// not outlive it.
struct UsingValue {
  UsingValue(double x) : number(x) {}
  UsingValue(float x) : number(x) {}
  template <std::integral I>
  requires(!std::same_as<I, char> && !std::same_as<I, bool>) UsingValue(I x)
      : number(static_cast<double>(x)) {}
  UsingValue(std::string_view s) : isText(true), text(s) {}
  UsingValue(const char* s) : isText(true), text(s) {}
  UsingValue(const std::string& s) : isText(true), text(s) {}
  UsingValue(std::string&& s) : isText(true), owned_(std::move(s)), owns_(true) { text = owned_; }
  UsingValue(const UsingValue& o) : UsingValue(o, o.owned_) {}
  UsingValue(UsingValue&& o) noexcept : UsingValue(o, std::move(o.owned_)) {}
  UsingValue& operator=(const UsingValue& o) {
    if (this != &o) *this = UsingValue(o);
    return *this;
  }
  UsingValue& operator=(UsingValue&& o) noexcept {
    isText = o.isText;
    number = o.number;
    owns_ = o.owns_;
    owned_ = std::move(o.owned_);
    text = owns_ ? std::string_view(owned_) : o.text;
    return *this;
  }

  bool isText = false;
  double number = 0;
  std::string_view text;

 private:
  UsingValue(const UsingValue& o, std::string owned)
      : isText(o.isText), number(o.number), owned_(std::move(owned)), owns_(o.owns_) {
    text = owns_ ? std::string_view(owned_) : o.text;
  }
  std::string owned_;  // the text of a temporary string
  bool owns_ = false;
};

/// The line that `format` gives with `values` (no line end added).
std::string printUsing(std::string_view format, std::initializer_list<UsingValue> values);
std::string printUsing(std::string_view format, const std::vector<UsingValue>& values);

/// The same line, added to the end of `out` (a report's line buffer: no string per field).
void appendUsing(std::string& out, std::string_view format,
                 std::initializer_list<UsingValue> values);
void appendUsing(std::string& out, std::string_view format, const std::vector<UsingValue>& values);
void appendUsing(std::string& out, std::string_view format, const UsingValue* values, size_t n);

}  // namespace kv
