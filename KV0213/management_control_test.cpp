#include "KV0213/management_control.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dates.h"

namespace kv {
namespace {

ProjectionDay day(const std::string& dateField) {
  ProjectionDay d;
  for (size_t i = 0; i < dateField.size(); ++i)
    d.rec.bytes()[i] = static_cast<uint8_t>(dateField[i]);
  return d;
}

TEST(ControlFormsWeekMenu, LineOfAWeekFromItsStoredDates) {
  const std::string zero(6, '\0');
  struct Case {
    std::string first, last, flags, want;
  } cases[] = {
      {"122126", "122726", "     ", " 3.  MON  12/21/26   SUN  12/27/26"},
      {"122126", "122726", "    I", " 3.  MON  21-12-26   SUN  27-12-26"},
      {zero, zero, "    I", " 3.  N/A  00/00/00   N/A  00/00/00"},
      // Parts typed without their zero are read as numbers and shown with it.
      {"7 4 89", "7 1089", "     ", " 3.  TUE  07/04/89   MON  07/10/89"},
      // A stored year 00 or a month past 12 has no weekday; the date is shown as stored.
      {"122100", "1321  ", "     ", " 3.  N/A  12/21/00   N/A  13/21/00"},
      {"122100", "002126", "    I", " 3.  N/A  21-12-00   N/A  00/21/26"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ManagementControl::weekMenuLine(3, day(c.first), day(c.last), c.flags), c.want)
        << c.first << " " << c.last << " [" << c.flags << "]";
  }
}

TEST(ControlFormsWeekMenu, WeekdayDatesWithinTheWeek) {
  // A week from Monday 12/21/26: Friday (weekday 1) is its fifth day.
  const auto dates = ManagementControl::dayDates(dates::dayNumber(2026, 12, 21));
  const std::array<std::string, 7> want = {"12/25/26", "12/26/26", "12/27/26", "12/21/26",
                                           "12/22/26", "12/23/26", "12/24/26"};
  EXPECT_EQ(dates, want);
  // Across the year's end, from Thursday 12/31/26.
  EXPECT_EQ(ManagementControl::dayDates(dates::dayNumber(2026, 12, 31))[0], "01/01/27");
  // A week without a first day has no dates.
  const auto none = ManagementControl::dayDates(0);
  for (const std::string& d : none) EXPECT_EQ(d, "00/00/00");
}

}  // namespace
}  // namespace kv
