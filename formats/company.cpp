/*
 * Describes the 256-byte company settings record and reads record 1 of its file into a
 * CompanyRecord, closing the file before returning.
 */
#include "formats/company.h"

#include "common/numbers.h"
#include "formats/layout_file.h"

namespace kv {

const Layout& companyLayout() {
  // Built on the first call and kept, so references to it stay valid until the program ends.
  static const Layout layout{"company",
                             "KVD010",
                             NameRule::Shared,
                             256,
                             fieldDefs(company_field::kFields),
                             "Company settings, record 1"};
  return layout;
}

std::string CompanyRecord::companyName() const {
  return rtrim(rec.text(company_field::CompanyName));
}

CompanyRecord readCompany(const Installation& inst) {
  LayoutFile file = openLayoutFile(companyLayout(), inst);
  CompanyRecord company(file.read(1));
  file.close();
  return company;
}

}  // namespace kv
