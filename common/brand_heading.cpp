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

std::string brandHeading(std::string_view brandCode, BrandHeadingForm form) {
  if (!isProductBrand(brandCode)) return blanks(19) + spacedOut("Corvantis") + blanks(19);
  const std::string product =
      spacedOut("Tabulorix") + "  " + spacedOut("System") + "  " + spacedOut("Report");
  switch (form) {
    case BrandHeadingForm::kLaborReport:
      return blanks(6) + product + blanks(6);
    case BrandHeadingForm::kPrepSchedule:
      return blanks(7) + product + blanks(5);
    case BrandHeadingForm::kStandard:
      break;
  }
  return blanks(7) + product + blanks(6);
}

std::string brandHeading(BrandHeadingForm form) {
  return brandHeading(common.BrandCode, form);
}

std::string withBrandHeading(std::string_view lead, BrandHeadingForm form) {
  constexpr size_t kBefore = kBrandHeadingColumn - 1;
  std::string line(lead);
  if (line.size() > kBefore) {
    line += "\r\n";
    line += blanks(static_cast<int>(kBefore));
  } else {
    line += blanks(static_cast<int>(kBefore - line.size()));
  }
  return line + brandHeading(form);
}

}  // namespace kv
