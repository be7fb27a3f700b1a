/*
 * Checks the report heading in two ways: a table passes the brand code in directly and compares
 * the whole returned string, while the second test sets the shared common block, which
 * withBrandHeading reads, and checks where the heading lands. Expected strings are built from the
 * same two literals and counted blanks, so a wrong pad width fails as surely as wrong text.
 */
#include "common/brand_heading.h"

#include <gtest/gtest.h>

#include <string>

#include "common/common_block.h"

namespace kv {
namespace {

const std::string kProduct = "T a b u l o r i x  S y s t e m  R e p o r t";
const std::string kMaker = "C o r v a n t i s";

std::string blanks(size_t n) {
  return std::string(n, ' ');
}

TEST(BrandHeading, ProductOrMakerByTheFirstCharacterOfBrandCode) {
  // Kept apart from any following letters: in a literal, "\xFFA" would read A as a further hex
  // digit.
  const std::string b255(1, '\xFF');
  struct Case {
    std::string brandCode;
    BrandHeadingForm form;
    std::string want;
  } cases[] = {
      {"", BrandHeadingForm::kStandard, blanks(19) + kMaker + blanks(19)},
      {"X", BrandHeadingForm::kStandard, blanks(19) + kMaker + blanks(19)},
      {"\xFE", BrandHeadingForm::kStandard, blanks(19) + kMaker + blanks(19)},
      {"A\xFF", BrandHeadingForm::kStandard, blanks(19) + kMaker + blanks(19)},
      // The labor report variants change the product heading only.
      {"", BrandHeadingForm::kLaborReport, blanks(19) + kMaker + blanks(19)},
      {"", BrandHeadingForm::kPrepSchedule, blanks(19) + kMaker + blanks(19)},
      {b255, BrandHeadingForm::kStandard, blanks(7) + kProduct + blanks(6)},
      {b255 + "ANYTHING", BrandHeadingForm::kStandard, blanks(7) + kProduct + blanks(6)},
      {b255, BrandHeadingForm::kLaborReport, blanks(6) + kProduct + blanks(6)},
      {b255, BrandHeadingForm::kPrepSchedule, blanks(7) + kProduct + blanks(5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(brandHeading(c.brandCode, c.form), c.want)
        << "BrandCode of " << c.brandCode.size() << " characters, form "
        << static_cast<int>(c.form);
  }
  // Pins the literals themselves, since the table above would follow a miscounted one; 7 + 43 + 6
  // gives the 56 below.
  EXPECT_EQ(kProduct.size(), 43u);
  EXPECT_EQ(kMaker.size(), 17u);
  EXPECT_EQ(brandHeading(b255).size(), 56u);
  EXPECT_EQ(brandHeading("").size(), 55u);
}

TEST(BrandHeading, FirstLineCarriesItFromColumn38) {
  // Later tests share this global, so it is copied whole and put back at the end; EXPECT checks
  // don't return early, so a failure still reaches the restore.
  CommonBlock saved = common;
  common.BrandCode = std::string(1, '\xFF');
  const std::string lead = "PROCESS DATE :   12/22/26";
  std::string line = withBrandHeading(lead, BrandHeadingForm::kLaborReport);
  // The lead has 25 characters, so 12 blanks fill it to column 37; a lead over 37 would wrap this
  // unsigned subtraction.
  EXPECT_EQ(line, lead + blanks(37 - lead.size()) + blanks(6) + kProduct + blanks(6));
  EXPECT_EQ(line.find(kProduct), 37u + 6u);  // column 38 is the heading's first blank

  // A lead that reaches column 38 ends its line; the heading goes to column 38 of the next.
  const std::string longLead(40, 'X');
  EXPECT_EQ(withBrandHeading(longLead),
            longLead + "\r\n" + blanks(37) + blanks(7) + kProduct + blanks(6));
  // The longest lead that keeps the heading on its own line: no padding, no CR LF.
  EXPECT_EQ(withBrandHeading(std::string(37, 'Y')),
            std::string(37, 'Y') + blanks(7) + kProduct + blanks(6));
  common = saved;
}

}  // namespace
}  // namespace kv
