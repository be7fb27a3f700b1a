#include "common/brand_heading.h"

#include "common/common_block.h"

namespace kv {

namespace {

// The letters of a word with a blank between each two ("Report" -> "R e p o r t").
std::string spacedOut(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// BrandCode starting with the character 255 marks an installation sold under the product's
// own name.
bool isProductBrand(std::string_view brandCode) {
  return !brandCode.empty() && static_cast<unsigned char>(brandCode[0]) == 255;
}

}  // namespace

std::string brandHeading(std::string_view brandCode, HeadingBlanks around) {
  if (!isProductBrand(brandCode)) return blanks(19) + spacedOut("Corvantis") + blanks(19);
  const std::string product =
      spacedOut("Tabulorix") + "  " + spacedOut("System") + "  " + spacedOut("Report");
  return blanks(around.before) + product + blanks(around.after);
}

std::string brandHeading(HeadingBlanks around) {
  return brandHeading(common.BrandCode, around);
}

std::string withBrandHeading(std::string_view lead, HeadingBlanks around) {
  constexpr size_t kBefore = kBrandHeadingColumn - 1;
  std::string line(lead);
  if (line.size() > kBefore) {
    line += "\r\n";
    line += blanks(static_cast<int>(kBefore));
  } else {
    line += blanks(static_cast<int>(kBefore - line.size()));
  }
  return line + brandHeading(around);
}

}  // namespace kv
