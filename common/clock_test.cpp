/*
 * Checks the clock functions by way of KV_CLOCK: well-formed values must give exact results and
 * malformed ones must raise RunError. Without a pinned value only the shape and range of the
 * results can be tested. The variable is set up before the functions are called, since they read
 * it at every call.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

#include "common/run_error.h"
#include "common/temp_dir_test_util.h"

namespace kv::clock {
namespace {

using kv::testing::ScopedEnv;

TEST(ClockPinned, ReadsKvClock) {
  // The rows include a leap day, the last second of a day, and year 0, which is accepted.
  static struct {
    const char* pinned;
    DateTime t;
    const char* date;
    const char* time;
    double timer;
  } cases[] = {
      {"2026-03-06 09:05:07", {2026, 3, 6, 9, 5, 7}, "03-06-2026", "09:05:07", 32707},
      {"1989-12-21 23:59:59", {1989, 12, 21, 23, 59, 59}, "12-21-1989", "23:59:59", 86399},
      {"2024-02-29 00:00:00", {2024, 2, 29, 0, 0, 0}, "02-29-2024", "00:00:00", 0},
      // Years of fewer digits are zero-filled to four.
      {"0999-01-02 03:04:05", {999, 1, 2, 3, 4, 5}, "01-02-0999", "03:04:05", 11045},
      {"0000-10-10 10:10:10", {0, 10, 10, 10, 10, 10}, "10-10-0000", "10:10:10", 36610},
  };
  for (const auto& c : cases) {
    ScopedEnv env("KV_CLOCK", c.pinned);
    DateTime t = now();
    EXPECT_EQ(t.year, c.t.year) << c.pinned;
    EXPECT_EQ(t.month, c.t.month) << c.pinned;
    EXPECT_EQ(t.day, c.t.day) << c.pinned;
    EXPECT_EQ(t.hour, c.t.hour) << c.pinned;
    EXPECT_EQ(t.minute, c.t.minute) << c.pinned;
    EXPECT_EQ(t.second, c.t.second) << c.pinned;
    EXPECT_EQ(systemDateText(), c.date) << c.pinned;
    EXPECT_EQ(systemTimeText(), c.time) << c.pinned;
    // Exact comparison works because whole seconds are represented exactly in a double.
    EXPECT_EQ(timerSeconds(), c.timer) << c.pinned;
  }
}

TEST(ClockPinned, MalformedIsIllegalFunctionCall) {
  // Besides wrong lengths, separators and a letter, the rows step just past a limit: months 0 and
  // 13, 29 February in a common year, 31 April, hour 24, minute 60, second 60.
  static const char* cases[] = {
      "2026-03-06",          "2026-03-06 9:05:07",  "2026/03/06 09:05:07",  "2026-13-06 09:05:07",
      "2026-00-06 09:05:07", "2026-02-29 09:05:07", "2026-04-31 09:05:07",  "2026-03-06 24:00:00",
      "2026-03-06 09:60:00", "2026-03-06 09:05:60", "2026-03-06 09:05:07 ", "x026-03-06 09:05:07",
      "2026-03-06T09:05:07",
  };
  for (const char* pinned : cases) {
    ScopedEnv env("KV_CLOCK", pinned);
    try {
      now();
      // Reached only when now() accepted the value; the failure is recorded and the loop goes on.
      ADD_FAILURE() << "accepted " << pinned;
    } catch (const RunError& e) {
      EXPECT_EQ(e.number(), err::kIllegalFunctionCall) << pinned;
    }
    EXPECT_THROW(systemDateText(), RunError) << pinned;
  }
}

TEST(ClockReal, TextsHaveTheirShape) {
  ScopedEnv env("KV_CLOCK", std::nullopt);
  const std::string date = systemDateText();
  const std::string time = systemTimeText();
  // A wrong length ends the test here, before single characters are indexed.
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '-');
  EXPECT_EQ(date[5], '-');
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
  DateTime t = now();
  EXPECT_GE(t.year, 2024);
  const double timer = timerSeconds();
  EXPECT_GE(timer, 0);
  EXPECT_LT(timer, 86400);
}

}  // namespace
}  // namespace kv::clock
