// The fixed and training labor page of a day: the chart of the day's fixed, all-days and
// training lines over the quarter hours, the fixed hours per hour, the two lists of lines and
// the total staff per hour.
#include "KV0205/labor_projection.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"

namespace kv {

namespace {

const std::string kFixedHeader = " POS. START TIME  TIME REQ.  PEOPLE REQ.  JOB DESCRIPTION   ";
const std::string kFixedRule = " ===  ==========  =========  ===========  ===============   ";
// Header, rule and mask are each 60 characters wide, so the second entry on a line stays under its
// own heading. A change to one needs the same change in the others; the training set keeps the
// same width.
const std::string kFixedMask =
    "  !.     \\\\:\\\\      \\\\:\\\\        ###      \\                \\";
const std::string kTrainingHeader = " POS. START TIME  TIME REQ.   JOB DESCRIPTION     NAME      ";
const std::string kTrainingRule = " ===  ==========  =========  =================    ==========";
const std::string kTrainingMask =
    " \\\\.     \\\\:\\\\      \\\\:\\\\    \\                \\   \\        \\";

const std::string kUnderline = [] {
  std::string s;
  for (int i = 0; i < 24; ++i) s += "____ ";
  return s;
}();

std::string two(int x) {
  return dates::zeroPadded(x, 2);
}

// A line goes into the lists when it has time required and people.
bool listed(const HoursLine& l) {
  // Minutes alone are enough, so a 15-minute line is listed. People are tested after cint, so a
  // fraction that comes to 0 leaves the line out.
  return (l.hoursRequired != 0 || l.minutesRequired != 0) && cint(l.people) > 0;
}

// Entries two per printed line: the first followed by " | ", the second ending the line.
class TwoAcross {
 public:
  explicit TwoAcross(Report& report) : report_(report) {}
  void add(const std::string& entry) {
    // A left entry leaves the printed line open. After an odd number of entries the caller's next
    // line() ends it.
    if (left_) {
      report_.print(entry + " | ");
    } else {
      report_.line(entry);
    }
    left_ = !left_;
  }

 private:
  Report& report_;
  bool left_ = true;
};

}  // namespace

void LaborProjection::printHoursPage(int d, const DayFigures& figures) {
  setCurrentLine(520);
  report_.formFeed();
  const std::string title = "LABOR PROJECTION FOR " + dayLabel(d);
  // The false leaves out the labor percentage and the extra blank line of the day page heading.
  printHeading(title, title, d, false);
  report_.line();
  report_.line("[FIXED & TRAINING HOURS]" + hourIndexRow("   ##"));
  report_.line();

  for (const hours_chart::ChartRow& row : figures.fixedChart) {
    std::string markers, dashes;
    for (int h : hourOrder_) {
      // Hour index 6, for example, takes places 21 to 24. With the separator added below, each
      // hour is five characters wide, like the "   ##" index cells and the "#### " figures.
      for (int p4 = 4 * h - 3; p4 <= 4 * h; ++p4) {
        markers += row.markers[static_cast<size_t>(p4)];
        dashes += row.dashes[static_cast<size_t>(p4)];
      }
      markers += ' ';
      dashes += '.';
    }
    report_.line(markers);
    report_.line(dashes);
  }
  std::string fixedRow;
  for (int h : hourOrder_)
    fixedRow += printUsing("#### ", {figures.fixedHours[static_cast<size_t>(h)]});
  report_.line();
  // The row is left open here; the line() that opens printHoursLists ends it.
  report_.print(fixedRow);

  printHoursLists();
  printStaffBlock(figures);
  report_.formFeed();
}

// Reads the day's records from the members, not from DayFigures, so readDayHours must last have
// run for the day being printed.
void LaborProjection::printHoursLists() {
  report_.line();
  report_.line("[FIXED LABOR]");
  report_.line(kFixedHeader + " | " + kFixedHeader);
  report_.line(kFixedRule + " | " + kFixedRule);
  TwoAcross fixedList(report_);
  auto fixedEntries = [&](const HoursRecord& rec, int markerBase) {
    for (int n = 1; n <= kHoursLines; ++n) {
      const HoursLine l = rec.line(n);
      if (!listed(l)) continue;
      // The marker comes from the line's position n, so skipped lines leave gaps in the letters
      // and the rest still match the chart.
      fixedList.add(printUsing(
          kFixedMask,
          {std::string(1, static_cast<char>(markerBase + n)), two(l.startHour), two(l.startMinute),
           two(l.hoursRequired), two(l.minutesRequired), cint(l.people), l.jobDescription}));
    }
  };
  fixedEntries(fixed_, 64);
  fixedEntries(allDays_, 96);
  // After an odd count the first call only ends the open line; after an even count both print
  // blank lines.
  report_.line();
  report_.line();

  report_.line("[TRAINING LABOR]");
  report_.line(kTrainingHeader + " | " + kTrainingHeader);
  report_.line(kTrainingRule + " | " + kTrainingRule);
  TwoAcross trainingList(report_);
  for (int n = 1; n <= kHoursLines; ++n) {
    const HoursLine l = training_.line(n);
    if (!listed(l)) continue;
    trainingList.add(printUsing(kTrainingMask,
                                {two(n), two(l.startHour), two(l.startMinute), two(l.hoursRequired),
                                 two(l.minutesRequired), l.jobDescription, l.employeeName}));
  }
}

void LaborProjection::printStaffBlock(const DayFigures& figures) {
  // Ends a training entry left open on the left; otherwise it prints a blank line.
  report_.line();
  report_.line("[STAFF]" + hourIndexRow("   ##"));
  report_.line(kUnderline);
  std::string totals;
  for (int h : hourOrder_) totals += printUsing("#### ", {figures.staff[static_cast<size_t>(h)]});
  report_.print(totals);
}

}  // namespace kv
