// The labor projection day page: the heading shared by all labor pages, the hour-by-hour
// transactions and dollars with their running totals, and a bar chart per work station of
// the people the labor tables put there.
#include <algorithm>

#include "KV0205/labor_projection.h"
#include "common/brand_heading.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"
#include "common/screen.h"

namespace kv {

namespace {

const std::string kUnderline = [] {
  std::string s;
  for (int i = 0; i < 24; ++i) s += "____ ";
  return s;
}();

// `text` centred on the heading's middle: CINT(32 - length / 2) blanks before it.
std::string centred(const std::string& text) {
  const int blanks = cint(32.0 - static_cast<double>(text.size()) / 2);
  return std::string(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ') + text;
}

}  // namespace

std::string LaborProjection::hourIndexRow(const std::string& mask) const {
  for (const IndexRow& made : indexRows_)
    if (made.mask == mask && made.order == hourOrder_) return made.row;
  std::string row;
  for (int h : hourOrder_) row += printUsing(mask, {h});
  indexRows_.push_back({hourOrder_, mask, std::move(row)});
  return indexRows_.back().row;
}

void LaborProjection::printHeading(const std::string& title, const std::string& titleLine, int d,
                                   bool dayPage) {
  const bool summary = !title.empty() && title.back() == 'T';
  // The day pages have one blank fewer before the product heading than the summary.
  const HeadingBlanks form = summary ? HeadingBlanks{} : HeadingBlanks{6, 6};
  report_.print(
      withBrandHeading("PROCESS DATE :   " + dates::displayDate(today_, common.OptionFlags), form));
  report_.printAt(100, "STORE: " + common.StoreNo + "  ");
  report_.tab(120);
  report_.line();

  if (!summary) {
    const auto du = static_cast<size_t>(d);
    report_.print(printUsing("PROJECTED SLS: $##,### ##,###",
                             {volumes_.dayDollars[du], volumes_.dayTrans[du]}));
  }
  report_.printAt(34, centred(companyName_ + " - " + common.StoreName));
  if (dayPage)
    report_.printAt(100, printUsing("PROJ. OPERATING LABOR : ####.##%",
                                    {summary_.figures[static_cast<size_t>(d - 1)][kLaborPercent]}));
  report_.line();
  if (dayPage) report_.line();

  report_.printAt(34, centred(titleLine));
  report_.line();
  report_.line();
}

void LaborProjection::printDayPage(int d, const DayFigures& figures) {
  setCurrentLine(510);
  const auto du = static_cast<size_t>(d);
  printHeading("* * * LABOR PROJECTION * * *", "LABOR PROJECTION FOR " + dayLabel(d), d, true);
  printHourBlock("[TRANSACTIONS]", volumes_.trans[du]);
  printHourBlock("[DOLLARS]", volumes_.dollars[du]);
  printStationCharts(figures);
}

void LaborProjection::printHourBlock(const std::string& label,
                                     const std::array<float, 25>& values) {
  std::string row, totals;
  float running = 0;
  for (int h : hourOrder_) {
    const float v = values[static_cast<size_t>(h)];
    running += v;
    row += printUsing("#### ", {v});
    totals += printUsing("#### ", {running});
  }
  report_.line(label);
  report_.line(row);
  report_.line(kUnderline);
  report_.line(totals);
  report_.line(kUnderline);
  report_.line();
}

void LaborProjection::printStationCharts(const DayFigures& figures) {
  for (int k = 1; k <= static_cast<int>(figures.stationPeople.size()); ++k) {
    const std::array<int, 25>& people = figures.stationPeople[static_cast<size_t>(k - 1)];
    // The count line of the station before is ended by this station's empty line.
    report_.line();
    report_.line(defs_.workStationName(k));
    report_.line("  " + hourIndexRow(" ##  "));
    report_.line();
    for (int q = 1;; ++q) {
      // The manager can stop a long run here with F1.
      if (screen().pollKey() == common.KeyExit) abortRun();
      std::string row;
      bool any = false;
      for (int h : hourOrder_) {
        const bool staffed = people[static_cast<size_t>(h)] >= q;
        row += staffed ? "----." : "    .";
        any = any || staffed;
      }
      report_.line(row);
      if (!any) break;  // a station's chart ends with a row of blank cells
    }
    std::string counts;
    for (int h : hourOrder_) {
      const int staffed = std::max(people[static_cast<size_t>(h)], 0);
      counts += printUsing("#### ", {static_cast<float>(staffed)});
    }
    report_.print(counts);
  }
}

}  // namespace kv
