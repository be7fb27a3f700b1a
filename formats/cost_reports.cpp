/*
 * Computes food cost between two closed full counts, and projected sales and labor against
 * imported actuals, reading the store's files afresh on each call. Days travel as YYYYMMDD numbers
 * for comparing and as map keys, and become day numbers where arithmetic or a weekday is needed.
 * Food cost turns the period's item sales into theoretical usage, sets that against the closing
 * count's lines, then totals by category. Accuracy first gathers projected days into one map by
 * date, then joins each to its actual day. An absent optional file yields empty or zero figures.
 */
#include "formats/cost_reports.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "formats/count_files.h"
#include "formats/inventory.h"
#include "formats/item_cost.h"
#include "formats/labor.h"
#include "formats/labor_staffing.h"
#include "formats/layout_file.h"
#include "formats/projection.h"
#include "formats/projection_history.h"
#include "formats/receiving.h"
#include "formats/recipe_usage.h"
#include "formats/sales_actuals.h"
#include "formats/typed_file.h"

namespace kv::cost {

namespace {

namespace h = history_field;

bool hasFile(const Layout& layout, const Installation& inst) {
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing, so it counts as
  // no file.
  return std::filesystem::exists(paths::resolve(layoutFileName(layout, inst)), ec);
}

// MM/DD/YY as YYYYMMDD through the two-digit-year window; 0 when it is not a date.
long dayOfSlashed(const std::string& t) {
  // The length test also keeps the substr calls below within the string, as substr throws when its
  // start is past the end.
  if (t.size() < 8) return 0;
  // atoi gives 0 for blanks or letters, which the range test below then rejects for month and day.
  const int m = std::atoi(t.substr(0, 2).c_str()), d = std::atoi(t.substr(3, 2).c_str()),
            yy = std::atoi(t.substr(6, 2).c_str());
  if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
  return dates::fullYear(yy) * 10000L + m * 100L + d;
}

// Splits the digits: 20270103 gives 2027, 1 and 3.
float dayNumberOf(long day) {
  return dates::dayNumber(static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100),
                          static_cast<int>(day % 100));
}

// The inverse of dayNumberOf. Going through the day number lets a day be added across a month end:
// 20270131 plus one comes back as 20270201, not 20270132.
long dayOf(float dayNumber) {
  const int year = dates::yearOf(dayNumber), doy = dates::dayOfYear(dayNumber);
  const int month = dates::monthOf(doy, year);
  return year * 10000L + month * 100L + dates::dayOfMonth(doy, month, year);
}

std::vector<CountLine> historyLines(const Installation& inst) {
  std::vector<CountLine> lines;
  if (!hasFile(countHistoryLayout(), inst)) return lines;
  LayoutFile f = openLayoutFile(countHistoryLayout(), inst);
  for (long n = 1; n <= f.wholeRecords(); ++n) lines.emplace_back(f.read(n));
  return lines;
}

// The imported days from `first` to `last`: their net sales and how many there were.
std::pair<double, int> netSalesOf(const Installation& inst, long first, long last) {
  if (!hasFile(actualHoursLayout(), inst)) return {0, 0};
  LayoutFile f = openLayoutFile(actualHoursLayout(), inst);
  double sales = 0;
  int days = 0;
  for (const ActualDay& d : readActualDays(f))
    if (d.date() >= first && d.date() <= last) {
      // Both ends of the range are included, and a day with zero sales still counts as a day.
      sales += d.hours().dayDollars();
      ++days;
    }
  return {sales, days};
}

// The period's item sales per sales item ([j - 1]).
std::vector<float> itemSalesOf(const Installation& inst, long first, long last) {
  std::vector<float> sold;
  if (!hasFile(actualItemSalesLayout(), inst)) return sold;
  LayoutFile f = openLayoutFile(actualItemSalesLayout(), inst);
  for (const ActualItemSale& s : readItemSales(f, first, last)) {
    if (s.salesItem < 1) continue;
    // Grows only to the highest sales item seen, with new places at 0. Sales of 60 and 40 of item
    // 1 and 40 of item 2 give {100, 40}.
    if (sold.size() < static_cast<size_t>(s.salesItem)) sold.resize(static_cast<size_t>(s.salesItem));
    sold[static_cast<size_t>(s.salesItem - 1)] += s.quantity;
  }
  return sold;
}

// Totals are keyed by the category's printed name, so letters that resolve to the same name share
// one total.
void addTo(std::map<std::string, CategoryTotal>& totals, const FoodCostLine& l) {
  CategoryTotal& t = totals[l.category];
  t.category = l.category;
  t.actualCost += l.actual * l.costPerUnit;
  t.theoreticalCost += l.theoretical * l.costPerUnit;
  t.wasteCost += l.waste * l.costPerUnit;
}

}  // namespace

// Positive means more was used than the recipes explain: 230 used against 200 gives 15.
double FoodCostLine::variancePercent() const {
  return theoretical != 0 ? 100 * varianceUnits() / theoretical : 0;
}

// The size of the miss without its direction: 900 projected against 1000 sold gives 10. The sign
// stays in error().
double DayAccuracy::absPercentError() const {
  return actualDay > 0 ? 100 * std::fabs(error()) / actualDay : 0;
}

std::vector<std::pair<int, long>> closedFullCounts(const Installation& inst) {
  std::map<int, long> counts;
  // Every line of a count carries the close date, so the map folds them into one entry per count
  // number; its key order gives the result's order.
  for (const CountLine& l : historyLines(inst))
    if (l.full() && !l.reopened()) counts[l.countNo()] = dayOfSlashed(l.closeDate());
  return {counts.begin(), counts.end()};
}

FoodCostPeriod foodCost(const Installation& inst, int fromCount, int toCount, bool byVariance) {
  FoodCostPeriod p;
  p.fromCount = fromCount;
  p.toCount = toCount;
  std::vector<CountLine> lines;
  for (CountLine& l : historyLines(inst)) {
    if (l.reopened() || !l.full()) continue;
    // The opening count was closed at the end of its day, so sales start the day after: a close on
    // 01/03/27 gives 20270104.
    if (l.countNo() == fromCount) p.firstDay = dayOf(dayNumberOf(dayOfSlashed(l.closeDate())) + 1);
    if (l.countNo() == toCount) {
      p.lastDay = dayOfSlashed(l.closeDate());
      // Only the closing count's lines are kept, since they also hold the period's opening stock
      // and movements.
      lines.push_back(std::move(l));
    }
  }
  // A count that is not found, is reopened or is not full leaves its day at 0; the result then has
  // no lines or costs.
  if (p.firstDay == 0 || p.lastDay == 0) return p;
  std::tie(p.netSales, p.salesDays) = netSalesOf(inst, p.firstDay, p.lastDay);
  const std::vector<float> usage = usageOfItemSales(inst, itemSalesOf(inst, p.firstDay, p.lastDay));

  FamilyFile<InventoryItem> items = openFile<InventoryItem>(inst);
  LayoutFile categoryFile = openLayoutFile(categoryLayout(), inst);
  const CategoryNames names = readCategoryNames(categoryFile);
  std::vector<int> slots;
  // Without receiving data slots stays empty, and lineOf passes slot 0 for every item.
  if (hasFile(receivingLayout(), inst)) {
    ReceivingFile receiving = openFile<ReceivingLine>(inst);
    slots = lastReceivedSlots(receiving, items.file().wholeRecords());
  }
  // Indexed by item number itself, hence the extra place, while usage holds item k at k - 1.
  std::vector<char> counted(usage.size() + 1, 0);
  std::map<std::string, CategoryTotal> totals;
  // Fills what counted and uncounted items have in common; stock figures stay 0 until the count
  // loop sets them.
  auto lineOf = [&](long k, const InventoryItem& item) {
    FoodCostLine l;
    l.item = k;
    l.description = rtrim(item.description());
    const std::string letter = item.category();
    // "A" becomes index 0. A letter outside the table, or one whose name is blank, is shown as the
    // letter itself.
    const int c = letter.empty() ? 0 : letter[0] - 'A';
    l.category = c >= 0 && c < kCategoryCount ? rtrim(names[static_cast<size_t>(c)]) : "";
    if (l.category.empty()) l.category = letter.empty() ? "(no category)" : letter;
    l.countingUnit = rtrim(item.countingUnit());
    const size_t at = static_cast<size_t>(k - 1);
    l.costPerUnit = itemCostPerCount(item, at < slots.size() ? slots[at] : 0);
    l.theoretical = at < usage.size() ? usage[at] : 0;
    return l;
  };
  for (const CountLine& c : lines) {
    const long k = c.itemNo();
    const InventoryItem item = items.read(k);
    FoodCostLine l = lineOf(k, item);
    // Marked before the missing-count test, so an item with the marker is not listed again by the
    // usage loop below.
    if (static_cast<size_t>(k) < counted.size()) counted[static_cast<size_t>(k)] = 1;
    l.begin = c.value(h::Begin);
    l.received = c.value(h::Received);
    l.transferIn = c.value(h::TransferIn);
    l.transferOut = c.value(h::TransferOut);
    l.waste = c.value(h::RawWaste) + c.value(h::FinishedWaste);
    l.end = c.counted();
    // A count not taken (the missing-count marker) is no count of 0.
    if (l.end < 0 || l.begin < 0) {
      p.notCounted.push_back(l);
      continue;
    }
    // Waste is not subtracted, as it is part of the usage: 100 + 200 + 0 - 10 - 60 = 230, with 8
    // wasted inside it.
    l.actual = l.begin + l.received + l.transferIn - l.transferOut - l.end;
    // Items without theoretical usage still add to the actual cost; items not counted add to
    // neither side.
    addTo(totals, l);
    (l.theoretical != 0 ? p.lines : p.noTheoretical).push_back(l);
  }
  // Picks up items the recipes used but the closing count has no line for; their actual usage
  // stays 0.
  for (size_t at = 0; at < usage.size(); ++at)
    if (usage[at] != 0 && !counted[at + 1])
      p.notCounted.push_back(lineOf(static_cast<long>(at + 1), items.read(static_cast<long>(at + 1))));
  for (const auto& [name, t] : totals) {
    p.categories.push_back(t);
    p.actualCost += t.actualCost;
    p.theoreticalCost += t.theoreticalCost;
    p.wasteCost += t.wasteCost;
  }
  std::stable_sort(p.lines.begin(), p.lines.end(), [byVariance](const auto& a, const auto& b) {
    // Overuse is positive, so descending order puts the largest loss first and savings last. Equal
    // variances keep the count's line order.
    if (byVariance) return a.varianceDollars() > b.varianceDollars();
    return a.category != b.category ? a.category < b.category : a.item < b.item;
  });
  return p;
}

AccuracyWeeks accuracy(const Installation& inst, long firstDay, long lastDay) {
  AccuracyWeeks w;
  std::map<long, ActualDay> actuals;
  if (hasFile(actualHoursLayout(), inst)) {
    LayoutFile f = openLayoutFile(actualHoursLayout(), inst);
    for (ActualDay& d : readActualDays(f)) actuals.emplace(d.date(), std::move(d));
  }
  const staffing::EarnedLabor labor = staffing::readEarnedLabor(inst);
  w.crewRate = labor.known ? labor.defs.crewRate() : 0;
  // The day's projection may replace empty hourly sales only when volumes are in dollars, which is
  // also assumed when the labor definitions are not known.
  const bool dollars = !labor.known || !labor.defs.volumeIsTransactions();
  // The days of the projection history (weeks the projection update dropped), then those of
  // the four weeks on file, which win for a day both hold.
  std::map<long, ProjectionDay> projected;
  if (hasFile(projectionHistoryLayout(), inst)) {
    FamilyFile<ProjectionHistoryDay> history = openFile<ProjectionHistoryDay>(inst);
    for (long n = 1; n <= history.file().wholeRecords(); ++n) {
      ProjectionDay pd = history.read(n).day();
      if (pd.defined()) projected.insert_or_assign(dayOf(pd.dayNumber()), std::move(pd));
    }
  }
  ProjectionFile proj = openFile<ProjectionDay>(inst);
  for (long n = 1; n <= projection::kRecords; ++n) {
    ProjectionDay pd = proj.read(n);
    if (pd.defined()) projected.insert_or_assign(dayOf(pd.dayNumber()), std::move(pd));
  }
  double sumProjected = 0, sumActual = 0, sumApe = 0;
  int withActual = 0;
  for (const auto& [dayKey, pd] : projected) {
    DayAccuracy d;
    d.day = dayOf(pd.dayNumber());
    // Skipped before any summing, so days outside the range do not touch the averages.
    if (d.day < firstDay || d.day > lastDay) continue;
    d.weekday = dates::weekday(pd.dayNumber());
    for (int hr = 1; hr <= 24; ++hr) {
      d.projected[static_cast<size_t>(hr)] = pd.hourSales(hr);
      d.projectedDay += pd.hourSales(hr);
      // Hourly labor is stored in hundredths of an hour: 1000 is 10 hours.
      d.scheduledHours += pd.hourLabor(hr) / 100.0;
    }
    // A week the labor projection has not run for holds no hours: its day's projection.
    if (d.projectedDay == 0 && dollars) d.projectedDay = pd.proj();
    if (const auto a = actuals.find(d.day); a != actuals.end()) {
      d.hasActual = true;
      const HourlyVolumes hours = a->second.hours();
      for (int hr = 1; hr <= 24; ++hr) d.actual[static_cast<size_t>(hr)] = hours.dollars(hr);
      d.actualDay = hours.dayDollars();
      if (labor.known) d.earnedHours = staffing::earnedDayHours(labor, d.weekday, hours);
      // Guards the divisions. With 10 scheduled hours, a rate of 10 and 1000 sold, labor is 10
      // percent. A day with zero sales is left out of the mean error but still enters the bias and
      // hourly sums below.
      if (d.actualDay > 0) {
        d.scheduledLaborPercent = 100 * d.scheduledHours * w.crewRate / d.actualDay;
        d.earnedLaborPercent = 100 * d.earnedHours * w.crewRate / d.actualDay;
        sumApe += d.absPercentError();
        ++withActual;
      }
      sumProjected += d.projectedDay;
      sumActual += d.actualDay;
      // Misses add up without cancelling: seven days of 900 against 1000 in hour 12 make 700
      // there.
      for (int hr = 1; hr <= 24; ++hr)
        w.hourAbsError[static_cast<size_t>(hr)] +=
            std::fabs(d.projected[static_cast<size_t>(hr)] - d.actual[static_cast<size_t>(hr)]);
    }
    w.days.push_back(d);
  }
  std::sort(w.days.begin(), w.days.end(),
            [](const DayAccuracy& a, const DayAccuracy& b) { return a.day < b.day; });
  if (withActual > 0) w.meanAbsPercentError = sumApe / withActual;
  // Weighted by sales, as it compares the sums: 6300 projected against 7000 sold gives -10, and
  // high and low days offset each other.
  if (sumActual > 0) w.biasPercent = 100 * (sumProjected - sumActual) / sumActual;
  return w;
}

}  // namespace kv::cost
