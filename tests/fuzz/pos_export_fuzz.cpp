// The point-of-sale export reader: any bytes, cut into a day's three files at the first two
// form feeds, give a day or a refusal that names its file and reason; a day read has every
// payment and detail line on one of its checks, and reading it again gives the same day.
#include <cstdint>
#include <string>

#include "common/csv_reader.h"
#include "common/pos_export.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t a = all.find('\f');
  const size_t b = a == std::string::npos ? std::string::npos : all.find('\f', a + 1);
  pos::DayFiles files;
  files.salesName = "Sales_1_01052027.csv";
  files.paymentsName = "SalesPayments_1_01052027.csv";
  files.detailsName = "SalesDetails_1_01052027.csv";
  files.sales = all.substr(0, a);
  if (a != std::string::npos) files.payments = all.substr(a + 1, b == std::string::npos ? b : b - a - 1);
  if (b != std::string::npos) files.details = all.substr(b + 1);
  pos::DayExport day;
  pos::ExportError error;
  if (!pos::readDay(files, {{"ITEM NAME", "MENU ITEM"}}, &day, &error)) {
    fuzz::check(!error.file.empty() && !error.reason.empty(), "a refusal names its file and reason",
                error.message());
    return 0;
  }
  for (const pos::Payment& p : day.payments)
    fuzz::check(p.check >= 0 && static_cast<size_t>(p.check) < day.checks.size(), "a payment's check");
  for (const pos::Detail& d : day.details)
    fuzz::check(d.check >= 0 && static_cast<size_t>(d.check) < day.checks.size(), "a detail's check");
  pos::DayExport again;
  fuzz::check(pos::readDay(files, {{"ITEM NAME", "MENU ITEM"}}, &again, &error), "read again");
  fuzz::check(again.checks.size() == day.checks.size(), "the same checks");
  for (size_t i = 0; i < day.checks.size(); ++i)
    fuzz::check(again.checks[i].fingerprint == day.checks[i].fingerprint, "the same fingerprints");
  const csv::Text text = csv::decode(all);
  fuzz::check(text.cp437.size() <= all.size() * 3 + 3, "decoded text of bounded length");
  return 0;
}
