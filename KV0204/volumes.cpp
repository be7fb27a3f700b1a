/*
 * Turns a span of dates into daily volumes and those into projected sales per item. The beginning
 * date is first located to get its averages record; spanVolumes() counts on from there, with the
 * history volumes to fall back on, and projectedSales() multiplies each day by the item's mix for
 * that weekday. The same beginDay must go to each step, or the weekdays no longer match the
 * volumes.
 */
#include "KV0204/volumes.h"

#include <array>
#include <vector>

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
    // The integer division finds the week: record 10 gives (10 - 1) / 7 = 1, so the base is 7 plus
    // the weekday.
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
    // A base of kNoAveragesRecord is past the limit from the first day on, so the whole span takes
    // the history.
    if (r > averages::kRecords || static_cast<double>(r) > records) {
      v = history[static_cast<size_t>(w - 1)];
      out.usedHistory = true;
    } else {
      v = averages.read(r).dayVolume(volumeBasis) / 100;
      // This fallback leaves usedHistory unset; the flag tells only of records beyond the
      // averages.
      if (v <= 0) v = history[static_cast<size_t>(w - 1)];
    }
    out.day.push_back(v);
    out.total += v;
  }
  return out;
}

bool menuSelected(const std::string& menuList, char menu) {
  // The star counts for all menus only when it is the whole list.
  return menuList == "*" || menuList.find(menu) != std::string::npos;
}

std::vector<float> projectedSales(const std::vector<SalesMixItem>& items, const SpanVolumes& span,
                                  float beginDay, const std::string& menuList) {
  // Each weekday's mix of every item side by side, so that a day adds to all the items in one
  // straight run; the items the menu list leaves out count a mix of 0 and end at 0.
  std::vector<char> selected(items.size());
  std::array<std::vector<double>, 7> mixOn;
  for (std::vector<double>& m : mixOn) m.resize(items.size());
  for (size_t j = 0; j < items.size(); ++j) {
    selected[j] = menuSelected(menuList, items[j].menu);
    for (size_t w = 0; w < mixOn.size(); ++w)
      mixOn[w][j] = selected[j] ? static_cast<double>(items[j].mix[w]) : 0.0;
  }
  // Day by day in span order, each item's sum kept in single precision.
  std::vector<float> sales(items.size(), 0.0f);
  float* sum = sales.data();
  // The sum is rounded to single precision after each day, so another order of days could change
  // the last digits.
  for (size_t i = 0; i < span.day.size(); ++i) {
    const size_t w = static_cast<size_t>(dates::weekday(beginDay + static_cast<float>(i)) - 1);
    const double* mix = mixOn[w].data();
    const double volume = span.day[i];
    for (size_t j = 0; j < items.size(); ++j)
      sum[j] = static_cast<float>(static_cast<double>(sum[j]) + mix[j] * volume);
  }
  for (size_t j = 0; j < items.size(); ++j)
    if (!selected[j]) sales[j] = 0.0f;
  return sales;
}

}  // namespace kv
