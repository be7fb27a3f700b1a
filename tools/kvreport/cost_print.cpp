/*
 * Lays out three printed reports (food cost, sales projection accuracy, labor hours) on a Report
 * and writes the figures of the first two as CSV text. It loads and stores nothing; the periods,
 * weeks and store details arrive finished in the structs passed in. Each print function registers
 * a page heading, turns compressed print on, opens the page, sends its body through line(), then
 * turns compressed print off and feeds the form. Columns come from num() and padded(), whose fixed
 * widths keep rows in step, and bars from textBar(), which draws with code page 437 characters.
 */
#include "tools/kvreport/cost_print.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/cp437.h"
#include "common/dates.h"
#include "common/report.h"

namespace kv::cost {

namespace {

constexpr int kLinesPerPage = 56;
constexpr int kWidth = 132;

// The cast to unsigned char matters: toupper is undefined for negative values, which a char from
// 0x80 up can be.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// MM/DD/YY of YYYYMMDD.
std::string date(long d) {
  // The parts are cut out by division: 20240305 gives 20240305 / 100 % 100 = 3, % 100 = 5 and /
  // 10000 % 100 = 24, so "03/05/24".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld/%02ld/%02ld", d / 100 % 100, d % 100, d / 10000 % 100);
  return buf;
}

// The width is a minimum, so a long figure is never cut: 1234567.5 at width 9 with 2 decimals
// becomes "%1234567.50", 11 characters, and pushes the rest of its row two places right.
std::string num(double v, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  const std::string s = buf;
  // Wider than its column: the suite's overflow mark, the figure in full.
  return static_cast<int>(s.size()) > width ? "%" + s : s;
}

// A number as it stands, for a line of words.
std::string plain(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The result has exactly w bytes, longer text being cut, so the columns after it keep their place.
std::string padded(const std::string& s, size_t w) {
  std::string o = s.substr(0, w);
  return o + std::string(w - o.size(), ' ');
}

// The heading of every page: the report's title, the store and the page, then its lines.
void heading(Report& report, const std::string& title, const ReportStore& store,
             const std::vector<std::string>& lines) {
  // The lambda captures by value because the report keeps it and can run it after this function's
  // arguments are gone.
  report.setHeading([=](Report& r) {
    const std::string left = title + "   STORE " + store.storeNo + " " + upper(store.name);
    const std::string page = "PAGE " + std::to_string(r.page());
    // The page number is pushed to the right edge at kWidth; a title too long for that still gets
    // one blank before it.
    r.line(left + std::string(left.size() < kWidth - page.size() ? kWidth - page.size() - left.size() : 1, ' ') + page);
    for (const std::string& l : lines) r.line(l);
    r.line();
    // The heading writes with r.line() directly, which line() below would have counted, so it sets
    // the count itself: its lines plus the title and the closing blank, 5 for the food cost
    // report's three lines.
    r.setLineCount(static_cast<int>(lines.size()) + 2);
  });
}

// Body text goes through here so that the room check, the output and the count stay together; a
// line written past it would not be counted toward kLinesPerPage.
void line(Report& r, const std::string& text) {
  r.breakUnlessFits(1, kLinesPerPage);
  r.line(text);
  r.count();
}

const char* kFoodColumns =
    "ITEM               UNIT      BEGIN  RECEIVED   XFER IN  XFER OUT     WASTE       END"
    "    ACTUAL  THEORETL  VAR UNITS    VAR $   VAR %  UNEXPL $";

std::string foodLine(const FoodCostLine& l) {
  return padded(l.description, 18) + " " + padded(l.countingUnit, 4) + num(l.begin, 9, 2) +
         num(l.received, 10, 2) + num(l.transferIn, 10, 2) + num(l.transferOut, 10, 2) +
         num(l.waste, 10, 2) + num(l.end, 10, 2) + num(l.actual, 10, 2) +
         num(l.theoretical, 10, 2) + num(l.varianceUnits(), 11, 2) +
         num(l.varianceDollars(), 9, 2) + num(l.variancePercent(), 8, 1) +
         num(l.unexplainedDollars(), 10, 2);
}

void itemList(Report& r, const std::string& title, const std::vector<FoodCostLine>& lines) {
  if (lines.empty()) return;
  // Three lines are asked for together, the blank, the title and the first item, so a title does
  // not end a page alone.
  r.breakUnlessFits(3, kLinesPerPage);
  line(r, "");
  line(r, title);
  for (const FoodCostLine& l : lines)
    line(r, "  " + padded(l.description, 18) + " " + padded(l.countingUnit, 4) +
                " theoretical " + num(l.theoretical, 10, 2) + "  at " + num(l.costPerUnit, 8, 4));
}

}  // namespace

// A bar of at most width cells, scaled so that largest fills it. A remainder of half a cell or
// more adds a half block: 25 of 100 at width 50 is 12.5 cells, so 12 full blocks and a half. Zero
// or negative values, or a largest that is not positive, give an empty bar.
std::string textBar(double value, double largest, int width) {
  if (largest <= 0 || value <= 0) return "";
  const double cells = std::min(1.0, value / largest) * width;
  const int whole = static_cast<int>(cells);
  std::string bar(static_cast<size_t>(whole), cp437::kFullBlock);
  if (cells - whole >= 0.5) bar += cp437::kLowerHalf;
  return bar;
}

void printFoodCost(Report& report, const ReportStore& store, const FoodCostPeriod& p) {
  heading(report, "ACTUAL AGAINST THEORETICAL FOOD COST", store,
          {"PERIOD " + date(p.firstDay) + " - " + date(p.lastDay) + " (COUNT " +
               std::to_string(p.fromCount) + " TO COUNT " + std::to_string(p.toCount) + ")   " +
               std::to_string(p.salesDays) + " DAYS OF SALES   NET SALES " + plain(p.netSales, 2),
           "", kFoodColumns});
  report.compressedOn();
  report.startPage();
  // A category line is printed whenever the category differs from the row before, so p.lines must
  // come grouped by category; one that returned later would get a second line.
  std::string category;
  for (const FoodCostLine& l : p.lines) {
    if (l.category != category) {
      category = l.category;
      line(report, upper(category));
    }
    line(report, foodLine(l));
  }
  line(report, "");
  for (const CategoryTotal& t : p.categories)
    line(report, padded(upper(t.category), 24) + " ACTUAL " + num(t.actualCost, 10, 2) +
                     "  THEORETICAL " + num(t.theoreticalCost, 10, 2) + "  VARIANCE " +
                     num(t.actualCost - t.theoreticalCost, 10, 2) + "  WASTE " +
                     num(t.wasteCost, 9, 2));
  line(report, std::string(kWidth, '-'));
  line(report, "ACTUAL FOOD COST      " + num(p.actualCost, 10, 2) + "  " +
                   num(p.actualPercent(), 6, 2) + " % OF NET SALES");
  line(report, "THEORETICAL FOOD COST " + num(p.theoreticalCost, 10, 2) + "  " +
                   num(p.theoreticalPercent(), 6, 2) + " % OF NET SALES");
  // The percentage here is the difference of the two shares of net sales, in points: 31.50 against
  // 29.00 gives 2.50.
  line(report, "DIFFERENCE            " + num(p.actualCost - p.theoreticalCost, 10, 2) + "  " +
                   num(p.actualPercent() - p.theoreticalPercent(), 6, 2) + " %   WASTE " +
                   plain(p.wasteCost, 2));
  // The ten largest losses as bars.
  std::vector<FoodCostLine> largest = p.lines;
  // The sort works on a copy, so the order of p.lines stays as given; items with equal dollars
  // come in no particular order.
  std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) {
    return a.varianceDollars() > b.varianceDollars();
  });
  if (largest.size() > 10) largest.resize(10);
  // After the descending sort the first entry is the largest, so its bar fills all 60 cells.
  const double top = largest.empty() ? 0 : largest.front().varianceDollars();
  report.breakUnlessFits(3, kLinesPerPage);
  line(report, "");
  line(report, "THE LARGEST VARIANCES IN DOLLARS");
  // The ten can include items with no loss when fewer have one; those are left out.
  for (const FoodCostLine& l : largest)
    if (l.varianceDollars() > 0)
      line(report, padded(l.description, 18) + num(l.varianceDollars(), 10, 2) + "  " +
                       textBar(l.varianceDollars(), top, 60));
  itemList(report, "ITEMS SOLD BUT NOT COUNTED (OR THEIR COUNT IS MISSING)", p.notCounted);
  itemList(report, "ITEMS COUNTED WITH NO THEORETICAL USAGE", p.noTheoretical);
  report.compressedOff();
  report.formFeed();
}

void printAccuracy(Report& report, const ReportStore& store, const AccuracyWeeks& w) {
  heading(report, "PROJECTION AGAINST ACTUAL SALES", store,
          {"", "DAY  DATE       PROJECTED     ACTUAL      ERROR   ABS %   PROJECTED (" +
                   std::string(1, cp437::kLightShade) + ") AND ACTUAL (" +
                   std::string(1, cp437::kFullBlock) + ")"});
  report.compressedOn();
  report.startPage();
  double top = 0;
  // One scale serves both series, so a day's projected and actual bars can be compared by length,
  // and days with each other.
  for (const DayAccuracy& d : w.days) top = std::max({top, d.projectedDay, d.actualDay});
  for (const DayAccuracy& d : w.days) {
    const std::string name = upper(dates::weekdayName(d.weekday)).substr(0, 3);
    if (!d.hasActual) {
      line(report, name + "  " + date(d.day) + num(d.projectedDay, 12, 2) + "    no sales imported");
      continue;
    }
    std::string proj = textBar(d.projectedDay, top, 50);
    // Only full blocks turn into light shade; a closing half block keeps its own character.
    std::replace(proj.begin(), proj.end(), cp437::kFullBlock, cp437::kLightShade);
    line(report, name + "  " + date(d.day) + num(d.projectedDay, 12, 2) + num(d.actualDay, 11, 2) +
                     num(d.error(), 11, 2) + num(d.absPercentError(), 8, 1) + "   " + proj);
    // The 58 blanks equal the columns of the line above up to its bar (3 + 2 + 8 + 12 + 11 + 11 +
    // 8 + 3), so the two bars start under each other. Changing a width there means changing this
    // count.
    line(report, std::string(58, ' ') + textBar(d.actualDay, top, 50));
  }
  line(report, "");
  line(report, "MEAN ABSOLUTE PERCENT ERROR " + num(w.meanAbsPercentError, 6, 1) + " %   BIAS " +
                   num(w.biasPercent, 6, 1) + " % " +
                   (w.biasPercent > 0 ? "(PROJECTED HIGH)" : w.biasPercent < 0 ? "(PROJECTED LOW)" : ""));
  // The hours the projection misses most, worst first.
  std::vector<int> hours;
  // Hours are indexed 1 to 24, so hourAbsError needs an element 24, and element 0 is not read.
  // Hours without error are dropped, so fewer than five may be listed.
  for (int h = 1; h <= 24; ++h)
    if (w.hourAbsError[static_cast<size_t>(h)] > 0) hours.push_back(h);
  std::sort(hours.begin(), hours.end(), [&](int a, int b) {
    return w.hourAbsError[static_cast<size_t>(a)] > w.hourAbsError[static_cast<size_t>(b)];
  });
  if (hours.size() > 5) hours.resize(5);
  std::string missed = "HOURS MISSED MOST (SUM OF THE ABSOLUTE ERRORS):";
  for (int h : hours)
    missed += "  HOUR " + std::to_string(h) + " " + plain(w.hourAbsError[static_cast<size_t>(h)], 2);
  line(report, missed);
  report.compressedOff();
  report.formFeed();
}

void printLabor(Report& report, const ReportStore& store, const AccuracyWeeks& w) {
  heading(report, "SCHEDULED AGAINST EARNED LABOR", store,
          {"CREW RATE " + plain(w.crewRate, 2) +
               "   EARNED: THE LABOR TABLES, FIXED AND TRAINING HOURS APPLIED TO THE ACTUAL SALES",
           "DAY  DATE      ACTUAL SALES  SCHEDULED     EARNED  OVER/UNDER  SCHED LABOR %  "
           "EARNED LABOR %   SCHEDULED (" + std::string(1, cp437::kLightShade) + ") EARNED (" +
               std::string(1, cp437::kFullBlock) + ")"});
  report.compressedOn();
  report.startPage();
  double top = 0, scheduled = 0, earned = 0, sales = 0;
  for (const DayAccuracy& d : w.days) top = std::max({top, d.scheduledHours, d.earnedHours});
  for (const DayAccuracy& d : w.days) {
    // A day without actual sales gets no row and adds nothing to the totals, so its scheduled
    // hours do not weigh against missing sales.
    if (!d.hasActual) continue;
    scheduled += d.scheduledHours;
    earned += d.earnedHours;
    sales += d.actualDay;
    std::string bar = textBar(d.scheduledHours, top, 30);
    std::replace(bar.begin(), bar.end(), cp437::kFullBlock, cp437::kLightShade);
    line(report, upper(dates::weekdayName(d.weekday)).substr(0, 3) + "  " + date(d.day) +
                     num(d.actualDay, 13, 2) + num(d.scheduledHours, 11, 1) +
                     num(d.earnedHours, 11, 1) + num(d.scheduledHours - d.earnedHours, 12, 1) +
                     num(d.scheduledLaborPercent, 15, 1) + num(d.earnedLaborPercent, 16, 1) +
                     "   " + bar);
    // The 94 blanks are the width of the row above up to its bar, as in printAccuracy.
    line(report, std::string(94, ' ') + textBar(d.earnedHours, top, 30));
  }
  line(report, std::string(kWidth, '-'));
  // Percent of sales that one crew hour costs: at a rate of 15 and sales of 5000 it is 0.3, so 100
  // scheduled hours print as 30.0. Without sales it is 0, which avoids a division by zero.
  const double pct = sales > 0 ? 100 * w.crewRate / sales : 0;
  line(report, "TOTAL           " + num(sales, 13, 2) + num(scheduled, 11, 1) + num(earned, 11, 1) +
                   num(scheduled - earned, 12, 1) + num(scheduled * pct, 15, 1) +
                   num(earned * pct, 16, 1));
  report.compressedOff();
  report.formFeed();
}

// One row per entry of p.lines, in their order; the category totals and the two exception lists
// are not exported. Quantities and unit cost carry four decimals, dollars and percentages two. The
// header, the format and the arguments must keep the same order of 17 columns.
std::string foodCostCsv(const FoodCostPeriod& p) {
  std::string out =
      "item,description,category,unit,begin,received,transfer_in,transfer_out,waste,end,actual,"
      "theoretical,cost_per_unit,variance_units,variance_dollars,variance_pct,unexplained_dollars\r\n";
  char buf[512];
  for (const FoodCostLine& l : p.lines) {
    std::snprintf(buf, sizeof buf, "%ld,\"%s\",\"%s\",%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.2f,%.2f,%.2f\r\n",
                  l.item, l.description.c_str(), l.category.c_str(), l.countingUnit.c_str(),
                  l.begin, l.received, l.transferIn, l.transferOut, l.waste, l.end, l.actual,
                  l.theoretical, l.costPerUnit, l.varianceUnits(), l.varianceDollars(),
                  l.variancePercent(), l.unexplainedDollars());
    out += buf;
  }
  return out;
}

std::string accuracyCsv(const AccuracyWeeks& w) {
  std::string out =
      "day,weekday,projected,actual,error,abs_pct_error,scheduled_hours,earned_hours,"
      "scheduled_labor_pct,earned_labor_pct\r\n";
  char buf[256];
  for (const DayAccuracy& d : w.days) {
    // Days without actual sales are left out here, whereas printAccuracy still shows their
    // projection.
    if (!d.hasActual) continue;
    // The day is written as the plain YYYYMMDD number and the weekday as its number, not its name.
    std::snprintf(buf, sizeof buf, "%ld,%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\r\n", d.day,
                  d.weekday, d.projectedDay, d.actualDay, d.error(), d.absPercentError(),
                  d.scheduledHours, d.earnedHours, d.scheduledLaborPercent, d.earnedLaborPercent);
    out += buf;
  }
  return out;
}

}  // namespace kv::cost
