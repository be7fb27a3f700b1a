/*
 * Compares whole heading strings, first with BrandCode passed as an argument, then through
 * withBrandHeading, which reads it from the global common block. The second test therefore changes
 * shared state and has to put it back. The expected headings are spelled out as literals, so a
 * change in the letter spacing shows up as a mismatch.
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
  // Kept apart from "ANYTHING" below: in a single literal the hex escape would run on into the A,
  // itself a hex digit.
  const std::string b255(1, '\xFF');
  struct Case {
    std::string brandCode;
    HeadingBlanks blanks;
    std::string want;
  } cases[] = {
      {"", HeadingBlanks{}, blanks(19) + kMaker + blanks(19)},
      {"X", HeadingBlanks{}, blanks(19) + kMaker + blanks(19)},
      {"\xFE", HeadingBlanks{}, blanks(19) + kMaker + blanks(19)},
      {"A\xFF", HeadingBlanks{}, blanks(19) + kMaker + blanks(19)},
      // Other blanks change the product heading only.
      {"", HeadingBlanks{6, 6}, blanks(19) + kMaker + blanks(19)},
      {"", HeadingBlanks{7, 5}, blanks(19) + kMaker + blanks(19)},
      {b255, HeadingBlanks{}, blanks(7) + kProduct + blanks(6)},
      {b255 + "ANYTHING", HeadingBlanks{}, blanks(7) + kProduct + blanks(6)},
      {b255, HeadingBlanks{6, 6}, blanks(6) + kProduct + blanks(6)},
      {b255, HeadingBlanks{7, 5}, blanks(7) + kProduct + blanks(5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(brandHeading(c.brandCode, c.blanks), c.want)
        << "BrandCode of " << c.brandCode.size() << " characters, blanks " << c.blanks.before
        << " and " << c.blanks.after;
  }
  EXPECT_EQ(kProduct.size(), 43u);
  EXPECT_EQ(kMaker.size(), 17u);
  EXPECT_EQ(brandHeading(b255).size(), 56u);
  EXPECT_EQ(brandHeading("").size(), 55u);
}

TEST(BrandHeading, FirstLineCarriesItFromColumn38) {
  // The checks below are EXPECTs, which carry on after a failure, so the restore at the end is
  // still reached.
  CommonBlock saved = common;
  common.BrandCode = std::string(1, '\xFF');
  const std::string lead = "PROCESS DATE :   12/22/26";
  std::string line = withBrandHeading(lead, HeadingBlanks{6, 6});
  // The lead has 25 characters, so 12 blanks bring it to column 37.
  EXPECT_EQ(line, lead + blanks(37 - lead.size()) + blanks(6) + kProduct + blanks(6));
  EXPECT_EQ(line.find(kProduct), 37u + 6u);  // column 38 is the heading's first blank

  // A lead that reaches column 38 ends its line; the heading goes to column 38 of the next.
  const std::string longLead(40, 'X');
  EXPECT_EQ(withBrandHeading(longLead),
            longLead + "\r\n" + blanks(37) + blanks(7) + kProduct + blanks(6));
  // 37 characters is the longest lead that stays on the heading's line: it gets no padding and no
  // CR LF.
  EXPECT_EQ(withBrandHeading(std::string(37, 'Y')),
            std::string(37, 'Y') + blanks(7) + kProduct + blanks(6));
  common = saved;
}

}  // namespace
}  // namespace kv
