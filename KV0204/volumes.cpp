#include "KV0204/volumes.h"

#include "common/dates.h"

namespace kv {

BeginningRecord locateBeginningDate(ProjectionFile& projection, float beginDay) {
  const int year = dates::yearOf(beginDay);
  const int dayOfYear = dates::dayOfYear(beginDay);
  const int month = dates::monthOf(dayOfYear, year);
  const int day = dates::dayOfMonth(dayOfYear, month, year);
  const long m = findProjectionRecord(projection, month, day, year);
  BeginningRecord out;
  if (m > 0) {
    out.found = true;
    out.avgBase = 7 * ((m - 1) / 7) + dates::weekday(beginDay);
  }
  return out;
}

std::array<double, 7> historyVolumes(HistoryFile& history, char volumeBasis) {
  std::array<double, 7> out = historyTotals(history, volumeBasis);
  for (double& v : out) v = v / 100;
  return out;
}

SpanVolumes spanVolumes(AveragesFile& averages, const std::array<double, 7>& history, long avgBase,
                        float beginDay, int spanDays, char volumeBasis) {
  SpanVolumes out;
  const double records = averages.count();
  for (int i = 0; i < spanDays; ++i) {
    const int w = dates::weekday(beginDay + static_cast<float>(i));
    const long r = avgBase + i;
    double v;
    if (r > averages::kRecords || static_cast<double>(r) > records) {
      v = history[static_cast<size_t>(w - 1)];
      out.usedHistory = true;
    } else {
      v = averages.read(r).dayVolume(volumeBasis) / 100;
      if (v <= 0) v = history[static_cast<size_t>(w - 1)];
    }
    out.day.push_back(v);
    out.total += v;
  }
  return out;
}

bool menuSelected(const std::string& menuList, char menu) {
  return menuList == "*" || menuList.find(menu) != std::string::npos;
}

std::vector<float> projectedSales(const std::vector<SalesMixItem>& items, const SpanVolumes& span,
                                  float beginDay, const std::string& menuList) {
  // The weekday of every day of the span, figured once rather than once per item.
  std::vector<size_t> weekdayOf(span.day.size());
  for (size_t i = 0; i < span.day.size(); ++i)
    weekdayOf[i] = static_cast<size_t>(dates::weekday(beginDay + static_cast<float>(i)) - 1);
  // Item by item, each item's days added in span order: the same single-precision sums as
  // adding day by day across all items.
  std::vector<float> sales(items.size(), 0.0f);
  for (size_t j = 0; j < items.size(); ++j) {
    if (!menuSelected(menuList, items[j].menu)) continue;
    const auto& mix = items[j].mix;
    float sum = 0.0f;
    for (size_t i = 0; i < span.day.size(); ++i)
      sum = static_cast<float>(sum + static_cast<double>(mix[weekdayOf[i]]) * span.day[i]);
    sales[j] = sum;
  }
  return sales;
}

}  // namespace kv
