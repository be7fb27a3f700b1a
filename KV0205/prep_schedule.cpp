// The food prep schedule: the prep tasks planned over the week's day volumes, printed in
// weekday pairs, and each task's time entered as a prep labor line in the day's fixed hours
// so that the labor projection counts it.
#include <cmath>

#include "KV0205/labor_projection.h"
#include "common/brand_heading.h"
#include "common/common_block.h"
#include "common/dates.h"
#include "common/installation.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "common/report.h"
#include "common/save_set.h"
#include "common/screen.h"
#include "formats/inventory.h"
#include "formats/layout_file.h"
#include "formats/typed_file.h"

namespace kv {

namespace {

const std::string kColumnHeader = "|  Time Prep Task            On Hand  Need Today    Make  ";
const std::string kTaskMask = R"(| ##:## \                   \ ####\\     #####\\   ###\\  )";

}  // namespace

void LaborProjection::prepSchedule() {
  setCurrentLine(400);
  auto prep = openFile<PrepTask>(currentInstallation());
  auto items = openFile<InventoryItem>(currentInstallation());
  const long itemCount = items.wholeRecords();
  const bool volumeIsTrans = defs_.volumeIsTransactions();

  std::vector<prep_plan::TaskInput> tasks;
  std::vector<std::string> notices;
  bool anyValid = false;
  for (long n = 1; n <= prepTaskCount(prep); ++n) {
    const PrepTask task(prep.read(n));
    if (!task.isValid(itemCount)) continue;
    anyValid = true;
    if (task.batchSize() < 1) {
      notices.push_back("** Prep task " + rtrim(task.taskName()) +
                        " has no batch size - not scheduled **");
      continue;
    }
    if (static_cast<int>(tasks.size()) == prep_plan::kMaxTasks) {
      notices.push_back("** Prep task " + rtrim(task.taskName()) + " is more than " +
                        std::to_string(prep_plan::kMaxTasks) + " tasks - not scheduled **");
      continue;
    }
    const InventoryItem item(items.read(task.itemRecord()));
    prep_plan::TaskInput in;
    in.name = task.taskName();
    in.unit = item.countingUnit();
    in.batchSize = task.batchSize();
    in.batchHours = task.batchHours();
    for (int d = 1; d <= 7; ++d) in.usage[static_cast<size_t>(d - 1)] = item.prepUsage(d);
    tasks.push_back(in);
  }
  prep.close();
  items.close();
  // Without a single task that makes an item of the store there is no schedule, and the
  // prep labor lines of an earlier run stay as they are.
  if (!anyValid) return;

  std::array<float, 7> volume{};
  for (int d = 1; d <= 7; ++d) {
    const auto du = static_cast<size_t>(d);
    volume[du - 1] = volumeIsTrans ? volumes_.dayTrans[du] : volumes_.dayDollars[du];
  }
  const std::vector<prep_plan::TaskPlan> plans = prep_plan::planWeek(tasks, volume);
  printPrepPage(plans, notices);
  writePrepLines(plans);
}

void LaborProjection::printPrepPage(const std::vector<prep_plan::TaskPlan>& plans,
                                    const std::vector<std::string>& notices) {
  setCurrentLine(410);
  report_.print(withBrandHeading("PROCESS DATE : " + dates::displayDate(today_, common.OptionFlags),
                                 HeadingBlanks{7, 5}));
  report_.printAt(100, "STORE: " + common.StoreNo);
  report_.printAt(120, "PAGE NO. 1");
  report_.line();
  report_.printAt(60, "Food Prep Schedule");
  report_.line();
  report_.line();
  report_.line();
  if (!notices.empty()) {
    for (const std::string& notice : notices) report_.line(notice);
    report_.line();
  }

  for (int first = 1; first <= 7; first += 2) {
    const int last = first == 7 ? 7 : first + 1;
    std::string top, header;
    for (int d = first; d <= last; ++d) {
      top += std::string("|--------------------") + fit(dates::weekdayName(d), 10) +
             dateText_[static_cast<size_t>(d)] + "-------------------";
      header += kColumnHeader;
    }
    report_.line(top + "|");
    report_.line(header + "|");
    for (size_t n = plans.size(); n-- > 0;) {
      std::string row;
      for (int d = first; d <= last; ++d) {
        const prep_plan::DayPlan& day = plans[n].days[static_cast<size_t>(d - 1)];
        // The page keeps the plain arithmetic of the time: a start before midnight shows as
        // a negative hour.
        const float hours = std::floor(day.start);
        const float minutes = (day.start - hours) * 60.0f;
        row += printUsing(kTaskMask, {hours, minutes, plans[n].name, day.onHand, plans[n].unit,
                                      day.need, plans[n].unit, day.make, plans[n].unit});
      }
      report_.line(row + "|");
    }
  }
  report_.formFeed();
}

void LaborProjection::writePrepLines(const std::vector<prep_plan::TaskPlan>& plans) {
  setCurrentLine(420);
  // The week's prep lines are one save: a kill on the way leaves the old lines on every day,
  // not some days cleared or half filled.
  SaveSet save;
  LayoutFile file = openStagedLayoutFile(save, fixedHoursLayout(), currentInstallation());
  // The prep labor lines belong to the schedule: the old ones go before the new are entered.
  for (int d = 1; d <= 7; ++d) {
    HoursRecord rec = readHoursRecord(file, fixedHoursRecord(d));
    for (int n = 1; n <= kHoursLines; ++n)
      if (rec.line(n).isPrepLine()) rec.clearLine(n);
    file.write(fixedHoursRecord(d), rec.rec);
  }
  for (int d = 1; d <= 7; ++d) {
    HoursRecord rec = readHoursRecord(file, fixedHoursRecord(d));
    for (size_t t = plans.size(); t-- > 0;) {
      const prep_plan::DayPlan& day = plans[t].days[static_cast<size_t>(d - 1)];
      const prep_plan::HoursMinutes time = prep_plan::fileTime(day.time);
      // Nothing to make that day: no line, so the day's table and its ceiling stay free for
      // the manager's own lines.
      if (time.hours == 0 && time.minutes == 0) continue;
      int free = 0;
      for (int n = 1; n <= kHoursLines && free == 0; ++n)
        if (rec.people(n) <= 0) free = n;
      if (free == 0) {
        screen().cls();
        screen().printAt(15, 10, "** Not enough room in Fixed Hours File **");
        screen().printAt(16, 10, "        Press any key to continue        ");
        screen().waitKey();
        break;  // the remaining tasks of the day are left out
      }
      const prep_plan::HoursMinutes start = prep_plan::fileTime(day.start);
      rec.setLine(
          free, prepLaborLine(start.hours, start.minutes, time.hours, time.minutes, plans[t].name));
    }
    file.write(fixedHoursRecord(d), rec.rec);
  }
  file.close();
  // Its list goes later: its folder is synced along with the next save or the common block.
  save.commit(SaveSet::Tidy::kLater);
}

}  // namespace kv
