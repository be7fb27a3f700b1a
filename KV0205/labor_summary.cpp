// The labor summary sheet: the projected labor figures of each weekday and of the week, with
// an empty column of actual figures for the manager to fill in. Its figures are kept in the
// labor summary file for a later single-day run of the same day, and every printed day is
// added to the labor history.
#include <cctype>

#include "KV0205/labor_projection.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/print_using.h"
#include "common/report.h"

namespace kv {

namespace {

constexpr std::array<const char*, 8> kFigureMasks = {
    "|    OPERATING HOURS         ####.##  |  -----------  |",
    "| (+)FIXED HOURS             ####.##  |  -----------  |",
    "| (-)MANAGEMENT HOURS        ####.##  |  -----------  |",
    "| (=)CREW HOURS              ####.##  |  -----------  |",
    "| (X)AVERAGE CREW RATE       ####.##  |  -----------  |",
    "| (=)CREW LABOR DOLLARS    $$####.##  |  -----------  |",
    "| (/)SALES              $$###,###.##  |  -----------  |",
    "| (=)LABOR PERCENT            ###.##% |  -----------  |",
};
const std::string kLabelMask = R"(  LABOR SUMMARY FOR \                               \  )";
const std::string kPlannedRule = "|<------------PLANNED---------------->|<----ACTUAL--->|";
const std::string kClosingRule = "|-------------------------------------|---------------|";
const std::string kGap(21, ' ');

// A column label as the sheet shows it: a label that is a date is shown in the installation's
// date style; weekday labels and "THE WEEK" stay as they are.
std::string shownLabel(const std::string& label) {
  if (label.empty() || !std::isdigit(static_cast<unsigned char>(label[0]))) return label;
  return dates::displayDate(label, common.OptionFlags);
}

}  // namespace

bool LaborProjection::summaryAvailable() {
  std::optional<LaborSummary> stored =
      readLaborSummary(laborSummaryFileName(currentInstallation()), today_);
  if (!stored) return false;
  summary_ = *stored;
  return true;
}

void LaborProjection::formWeekColumn() {
  SummaryColumn& week = summary_.figures[7];
  week.fill(0);
  for (int d = 0; d < 7; ++d) {
    const SummaryColumn& day = summary_.figures[static_cast<size_t>(d)];
    for (SummaryFigure k :
         {kOperatingHours, kFixedHours, kManagementHours, kCrewHours, kCrewDollars, kSales})
      week[k] += day[k];
  }
  week[kCrewRate] = defs_.crewRate();
  week[kLaborPercent] = week[kCrewDollars] / week[kSales] * 100;
  week[kTransactions] = 0;
  summary_.labels[7] = "THE WEEK";
}

void LaborProjection::saveSummary() {
  // The figures go into the summary file for a later single-day run of the same day, and
  // every weekday into the labor history.
  setCurrentLine(610);
  summary_.date = today_;
  writeLaborSummary(laborSummaryFileName(currentInstallation()), summary_);
  for (int d = 1; d <= 7; ++d)
    appendLaborHistory(
        currentInstallation(),
        laborHistoryLine(summary_.labels[static_cast<size_t>(d - 1)],
                         summary_.figures[static_cast<size_t>(d - 1)], common.OptionFlags));
}

void LaborProjection::printSummary() {
  setCurrentLine(600);
  const std::string title = "LABOR PROJECTION SUMMARY SHEET";
  printHeading(title, title, 1, false);
  for (int left = 1; left <= 7; left += 2) {
    const auto l = static_cast<size_t>(left - 1);
    const auto r = static_cast<size_t>(left);
    report_.line(printUsing(kLabelMask, {shownLabel(summary_.labels[l])}) + kGap +
                 printUsing(kLabelMask, {shownLabel(summary_.labels[r])}));
    report_.line(kPlannedRule + kGap + kPlannedRule);
    for (size_t k = 0; k < kFigureMasks.size(); ++k)
      report_.line(printUsing(kFigureMasks[k], {summary_.figures[l][k]}) + kGap +
                   printUsing(kFigureMasks[k], {summary_.figures[r][k]}));
    report_.line(kClosingRule + kGap + kClosingRule);
    report_.line();
    report_.line();
  }
  report_.formFeed();
}

}  // namespace kv
