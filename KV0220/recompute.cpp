/*
 * Averages the imported actual sales of recent weeks into a new volume history and product mix.
 * recompute only reads: it finds the latest day, sums the days in the window by weekday, then
 * relates the item sales of those same days to their volume. Its result carries the old and new
 * values together, so that printRecomputation and writeRecomputation work from one set of figures
 * without reading the sales again. The writer saves by record number, so the sales item file must
 * keep its order between the two steps.
 */
#include "KV0220/recompute.h"

#include <map>

#include "common/dates.h"
#include "common/report.h"
#include <cstdio>
#include "common/record_file.h"
#include "common/save_set.h"
#include "formats/labor.h"
#include "formats/layout_file.h"
#include "formats/sales.h"
#include "formats/import_files.h"
#include "formats/sales_actuals.h"
#include "formats/store_settings.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

// A missing file gives an empty list instead of an error. Record numbers start at 1, so record r
// lands at index r - 1.
std::vector<Record> recordsIfAny(const Layout& layout, const Installation& inst) {
  std::vector<Record> out;
  const std::string path = layoutFileName(layout, inst);
  if (!recordFileExists(path)) return out;
  LayoutFile file(layout);
  file.open(path);
  for (long r = 1; r <= file.wholeRecords(); ++r) out.push_back(file.read(r));
  return out;
}

}  // namespace

Recomputation recompute(const Installation& inst) {
  Recomputation r;
  const StoreSettings settings = readStoreSettings(inst);
  // A setting of zero or less means four weeks.
  r.weeks = settings.historyWeeks > 0 ? settings.historyWeeks : 4;
  {
    const std::vector<Record> defs = recordsIfAny(systemDefinitionsLayout(), inst);
    // Without a definitions record the measure is dollars.
    r.transactions = !defs.empty() && SystemDefinitions(defs.front()).volumeIsTransactions();
  }
  for (int d = 1; d <= 7; ++d) {
    const std::vector<Record> history = recordsIfAny(volumeHistoryLayout(), inst);
    // A short or missing history file is filled up with empty volumes, so before holds seven
    // entries and the weekday indexes below stay in range.
    r.before.push_back(static_cast<size_t>(d) <= history.size()
                           ? HourlyVolumes(Record(averagesLayout(), history[d - 1].bytes()))
                           : HourlyVolumes());
  }
  std::vector<ActualDay> days;
  for (Record& rec : recordsIfAny(actualHoursLayout(), inst)) {
    ActualDay a(std::move(rec));
    const float day = dayOfDigits(a.date());
    // Records without a date or an import mark are passed over. A day flagged unusual still counts
    // for lastDay, so it moves the window although it is not averaged.
    if (a.imported() && day != 0) {
      days.push_back(a);
      r.lastDay = std::max(r.lastDay, day);
    }
  }
  // The days averaged: within the last N weeks up to the latest day, not flagged unusual.
  std::map<float, int> usedDay;  // day -> weekday
  // Dollars and transactions alternate: hour h has its dollars at 2 * (h - 1) and its transactions
  // at 2 * h - 1, so hour 13 uses 24 and 25.
  std::array<std::array<double, 48>, 7> sums{};
  std::array<double, 7> volume{};
  for (const ActualDay& a : days) {
    const float day = dayOfDigits(a.date());
    const HourlyVolumes hours = a.hours();
    // The lower bound is exclusive: with 4 weeks, a day 27 days before lastDay counts and one 28
    // days before does not. A weekday thus has at most as many dates as there are weeks.
    if (a.unusual() || day <= r.lastDay - 7.0f * static_cast<float>(r.weeks)) continue;
    const int w = dates::weekdayIndex(day);  // 0 = Friday
    usedDay[day] = w;
    ++r.daysUsed[static_cast<size_t>(w)];
    for (int h = 1; h <= 24; ++h) {
      sums[static_cast<size_t>(w)][static_cast<size_t>(2 * (h - 1))] += hours.dollars(h);
      sums[static_cast<size_t>(w)][static_cast<size_t>(2 * h - 1)] += hours.trans(h);
    }
    // A total, not an average; the units below are totals over the same days, so their ratio needs
    // no day count.
    volume[static_cast<size_t>(w)] += r.transactions ? hours.dayTrans() : hours.dayDollars();
  }
  // Starting from the old history is what lets a weekday without days keep its figures when the
  // loop skips it.
  r.after = r.before;
  for (int w = 0; w < 7; ++w) {
    const int n = r.daysUsed[static_cast<size_t>(w)];
    if (n == 0) continue;
    HourlyVolumes& v = r.after[static_cast<size_t>(w)];
    for (int h = 1; h <= 24; ++h) {
      v.setDollars(h, static_cast<float>(sums[static_cast<size_t>(w)][static_cast<size_t>(2 * (h - 1))] / n));
      v.setTrans(h, sums[static_cast<size_t>(w)][static_cast<size_t>(2 * h - 1)] / n);
    }
  }
  // Units per 100 of day volume, over the same days.
  std::map<int, std::array<double, 7>> units;
  for (const Record& rec : recordsIfAny(actualItemSalesLayout(), inst)) {
    const ActualItemSale s = actualItemSaleOf(rec);
    const auto used = usedDay.find(dayOfDigits(static_cast<double>(s.date)));
    // Sales of a day left out of the volume must be left out here too, or the mix would come out
    // too high.
    if (used == usedDay.end()) continue;
    units[s.salesItem][static_cast<size_t>(used->second)] += s.quantity;
  }
  const std::vector<Record> items = recordsIfAny(salesItemLayout(), inst);
  for (size_t j = 0; j < items.size(); ++j) {
    const SalesItem item(items[j]);
    // The item number is the record's position in the file, the same number the item sales carry.
    // Both mixes start as the stored one.
    Recomputation::Mix m{static_cast<int>(j + 1), item.rec.text(0), item.mixes(), item.mixes()};
    const auto sold = units.find(m.item);
    for (int w = 0; w < 7; ++w) {
      // Keeps the stored mix of a weekday with no days, and avoids dividing by a zero volume.
      if (r.daysUsed[static_cast<size_t>(w)] == 0 || volume[static_cast<size_t>(w)] <= 0) continue;
      // An item not sold on the averaged days gets a mix of 0, not its old one.
      const double u = sold == units.end() ? 0 : sold->second[static_cast<size_t>(w)];
      // For example, 30 units on a volume of 1500 give 2 per 100.
      m.after[static_cast<size_t>(w)] = static_cast<float>(u / volume[static_cast<size_t>(w)] * 100.0);
    }
    r.mixes.push_back(m);
  }
  return r;
}

void printRecomputation(Report& report, const Recomputation& r) {
  char line[120];
  report.setHeading([](Report& rep) {
    rep.line("History and product mix recomputation" + std::string(20, ' ') + "Page " +
             std::to_string(rep.page()));
    rep.line();
    rep.setLineCount(2);
  });
  // The heading is set first, so that the first page has it too.
  report.startPage();
  std::snprintf(line, sizeof line, "The last %d weeks of actual sales up to %s, in %s", r.weeks,
                r.lastDay > 0 ? std::to_string(dateDigits(r.lastDay)).c_str() : "--",
                r.transactions ? "transactions" : "dollars");
  report.line(line);
  report.line();
  for (int d = 1; d <= 7; ++d) {
    const HourlyVolumes& b = r.before[static_cast<size_t>(d - 1)];
    const HourlyVolumes& a = r.after[static_cast<size_t>(d - 1)];
    std::snprintf(line, sizeof line, "%s  before %10.2f %6.0f   after %10.2f %6.0f   days %d",
                  dates::dayName(static_cast<float>(d - 1)).c_str(), b.dayDollars(), b.dayTrans(),
                  a.dayDollars(), a.dayTrans(), r.daysUsed[static_cast<size_t>(d - 1)]);
    report.line(line);
  }
  report.line();
  for (const auto& m : r.mixes) {
    // The same test as in writeRecomputation, so the items printed are the ones written.
    if (m.after == m.before) continue;
    report.breakUnlessFits(3, 58);
    report.line(std::to_string(m.item) + " " + m.name);
    std::string b = "   before", a = "   after ";
    for (int d = 0; d < 7; ++d) {
      std::snprintf(line, sizeof line, " %8.2f", m.before[static_cast<size_t>(d)]);
      b += line;
      std::snprintf(line, sizeof line, " %8.2f", m.after[static_cast<size_t>(d)]);
      a += line;
    }
    report.line(b);
    report.line(a);
    report.count(3);
  }
}

// Both files are staged in one SaveSet and replaced at the commit, so an error before it leaves
// the old history and mix together.
void writeRecomputation(const Installation& inst, const Recomputation& r) {
  SaveSet save;
  HistoryFile history = openStagedFile<HourlyVolumes>(save, volumeHistoryLayout(), inst);
  for (int d = 1; d <= 7; ++d)
    history.file().write(d, Record(volumeHistoryLayout(), r.after[static_cast<size_t>(d - 1)].rec.bytes()));
  // With no sales items there is nothing to stage.
  if (!r.mixes.empty()) {
    LayoutFile items = openStagedLayoutFile(save, salesItemLayout(), inst);
    for (const Recomputation::Mix& m : r.mixes) {
      if (m.after == m.before) continue;
      // The record is read again and only its seven mix fields are set, so the item's other fields
      // stay.
      SalesItem item(items.read(m.item));
      for (int d = 1; d <= 7; ++d) item.rec.setNum(sales_field::Mix1 + d - 1, m.after[static_cast<size_t>(d - 1)]);
      items.write(m.item, item.rec);
    }
  }
  save.commit();
}

}  // namespace kv
