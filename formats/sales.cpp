/*
 * Decodes sales item and register ring records through their layouts and condenses them for the
 * projection. Single figures go through range-checked getters, while mixes() and allSeconds()
 * decode a run of adjacent fields straight from the record bytes and must give the same values.
 * readSalesMix() turns the whole item file into a compact list, and driveThroughRatio() reduces
 * the first ring days to one number.
 */
#include "formats/sales.h"

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv {

const Layout& salesItemLayout() {
  static const Layout layout{"salesitem", "KVDITEM.", NameRule::PerStore, 200,
                             fieldDefs(sales_field::kFields), "Sales items"};
  return layout;
}

const Layout& registerRingLayout() {
  static const Layout layout = [] {
    Layout l{"ring", "KVDRING.", NameRule::PerStore, 256, {}, "Register rings, one day a record"};
    // Figure f starts at byte 8 x (f - 1): figure 28 is at 216, and figure 32 ends at 256, the
    // record length.
    for (int f = 1; f <= kRingFigures; ++f)
      l.fields.push_back({keptName("Figure" + std::to_string(f)), 8 * (f - 1), 8, Enc::MbfDouble});
    l.fill = Fill::ZeroNumbers;
    return l;
  }();
  return layout;
}

// Only the first offset is looked up; the rest follow at 4-byte steps, so the seven mix fields
// must stay adjacent singles in the layout.
std::array<float, 7> SalesItem::mixes() const {
  const uint8_t* first = rec.bytes().data() + rec.layout().fields[sales_field::Mix1].offset;
  std::array<float, 7> out;
  for (size_t d = 0; d < out.size(); ++d) out[d] = decodeMbfSingle(first + 4 * d);
  return out;
}

std::array<int, 6> SalesItem::allSeconds() const {
  const uint8_t* first = rec.bytes().data() + rec.layout().fields[sales_field::Seconds1].offset;
  std::array<int, 6> out;
  for (size_t k = 0; k < out.size(); ++k) {
    const int value = decodeInt16(first + 2 * k);
    out[k] = value == 8224 ? 0 : value;  // as seconds(): two blanks count 0
  }
  return out;
}

float SalesItem::mix(int weekday) const {
  // Without the check, weekday 8 would read the class code, the field after Mix7.
  if (weekday < 1 || weekday > 7) throw RunError(err::kIllegalFunctionCall, 0, "weekday");
  return static_cast<float>(rec.num(sales_field::Mix1 + weekday - 1));
}

int SalesItem::seconds(int station) const {
  if (station < 1 || station > 6) throw RunError(err::kIllegalFunctionCall, 0, "work station");
  const int i = sales_field::Seconds1 + station - 1;
  const int value = static_cast<int>(rec.num(i));
  return value == 8224 ? 0 : value;  // two blanks: the item has no standard at the station
}

std::vector<SalesMixItem> readSalesMix(LayoutFile& file) {
  const long n = salesItemCount(file);
  std::vector<SalesMixItem> out;
  out.reserve(static_cast<size_t>(n));
  for (long j = 1; j <= n; ++j) {
    const SalesItem item(file.read(j));
    SalesMixItem m;
    m.mix = item.mixes();
    const std::string code = item.classCode();
    // A blank class code can come back as an empty string, so the first character is taken only
    // when there is one.
    m.menu = code.empty() ? ' ' : code[0];
    m.recipe = item.recipeRecord();
    out.push_back(m);
  }
  return out;
}

double RingDay::figure(int f) const {
  if (f < 1 || f > kRingFigures) throw RunError(err::kIllegalFunctionCall, 0, "ring figure");
  return rec.num(f - 1);
}

float driveThroughRatio(LayoutFile& file) {
  float transactions = 0;
  float driveThrough = 0;
  for (long n = 1; n <= kRingDays; ++n) {
    const RingDay day(file.read(n));
    // Also drops the zero records read past the end of a short file, so the loop needs no record
    // count.
    if (day.transactions() < 1) continue;  // no trade that day
    transactions = static_cast<float>(transactions + day.transactions());
    driveThrough = static_cast<float>(driveThrough + day.driveThroughTransactions());
  }
  // Days of 100 and 300 transactions with 20 and 60 drive-through give 80 / 400 = 0.2; the test
  // keeps an empty total from being divided by.
  return transactions > 0 ? driveThrough / transactions : 1.0f;
}

}  // namespace kv
