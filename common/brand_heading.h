// The spaced-out heading on the first line of a report: the product name or the maker's
// name, chosen by the common block's BrandCode, printed from column 38.
#pragma once

#include <string>
#include <string_view>

namespace kv {

/// The column (1-based) where a report's first line carries the heading.
inline constexpr int kBrandHeadingColumn = 38;

/// The blanks a report puts around the product heading: 7 before and 6 after (56 characters)
/// unless it says otherwise. The maker heading is the same whatever they are.
struct HeadingBlanks {
  int before = 7;
  int after = 6;
};

/// The heading for `brandCode`: when its first character has code 255, the product heading
/// "T a b u l o r i x  S y s t e m  R e p o r t" (43 characters) with `blanks` around it;
/// otherwise (an empty BrandCode too) the maker heading "C o r v a n t i s" centred in 55
/// columns (19 blanks, 17 characters, 19 blanks).
std::string brandHeading(std::string_view brandCode, HeadingBlanks blanks = {});

/// The heading for the common block's BrandCode.
std::string brandHeading(HeadingBlanks blanks = {});

/// A report's first line up to the end of the heading: `lead` padded with blanks to column 37,
/// then the heading (common.BrandCode) from column 38. A lead that already reaches column 38
/// ends its own line (CR LF) and the heading stands at column 38 of the next one, as a tab to
/// column 38 does on the printer. Nothing follows the heading: the caller continues the line.
std::string withBrandHeading(std::string_view lead, HeadingBlanks blanks = {});

}  // namespace kv
