// The spaced-out heading on the first line of the labor reports and control forms: the
// product name or the maker's name, chosen by the common block's BrandCode, printed from
// column 38.
#pragma once

#include <string>
#include <string_view>

namespace kv {

/// The column (1-based) where a report's first line carries the heading.
inline constexpr int kBrandHeadingColumn = 38;

/// Which spacing of the product heading a report uses. The maker heading is the same in all.
enum class BrandHeadingForm {
  kStandard,      // 7 blanks, the product heading, 6 blanks (56 characters)
  kLaborReport,   // labor projection day pages: 6 blanks before, 6 after (55 characters)
  kPrepSchedule,  // food prep schedule: 7 blanks before, 5 after (55 characters)
};

/// The heading for `brandCode`: when its first character has code 255, the product heading
/// "T a b u l o r i x  S y s t e m  R e p o r t" (43 characters) with the form's blanks around
/// it; otherwise (an empty BrandCode too) the maker heading "C o r v a n t i s" centred in 55
/// columns (19 blanks, 17 characters, 19 blanks).
std::string brandHeading(std::string_view brandCode,
                         BrandHeadingForm form = BrandHeadingForm::kStandard);

/// The heading for the common block's BrandCode.
std::string brandHeading(BrandHeadingForm form = BrandHeadingForm::kStandard);

/// A report's first line up to the end of the heading: `lead` padded with blanks to column 37,
/// then the heading (common.BrandCode) from column 38. A lead that already reaches column 38
/// ends its own line (CR LF) and the heading stands at column 38 of the next one, as a tab to
/// column 38 does on the printer. Nothing follows the heading: the caller continues the line.
std::string withBrandHeading(std::string_view lead,
                             BrandHeadingForm form = BrandHeadingForm::kStandard);

}  // namespace kv
