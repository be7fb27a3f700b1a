// The food prep plan of a projection week: for each prep task and weekday, how much of the
// product the day's volume needs, how much is left from the day before, how much to make in
// whole batches, how long that takes, and when to start so that the tasks run back to back
// and the last one ends at 10:00.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kv::prep_plan {

inline constexpr int kDays = 7;
/// Tasks a schedule holds; further tasks are reported and left out.
inline constexpr int kMaxTasks = 30;
/// The hour the day's prep must be done by.
inline constexpr float kReadyBy = 10;

/// A task as the plan takes it: from the prep task record and its inventory item.
struct TaskInput {
  std::string name;                  // 20 characters
  std::string unit;                  // counting unit of the item, 2 characters
  int batchSize = 0;                 // units per batch, at least 1
  float batchHours = 0;              // hours of work per batch
  std::array<float, kDays> usage{};  // units per 100 of day volume, weekday 1..7 at [d - 1]
};

struct DayPlan {
  float onHand = 0, need = 0, make = 0, time = 0, start = 0;
};

struct TaskPlan {
  std::string name, unit;
  std::array<DayPlan, kDays> days;  // weekday d at [d - 1]
};

/// Make for a need beyond what is on hand: whole batches, a batch being started when more
/// than a hundredth of it is needed.
float wholeBatches(float need, float onHand, int batchSize);

/// The plan of the tasks in order over the day volumes (volume of weekday d at [d - 1]):
/// task 1 ends at 10:00, each later task ends where the one before starts.
std::vector<TaskPlan> planWeek(const std::vector<TaskInput>& tasks,
                               const std::array<float, kDays>& volume);

/// The quarter hour a number of minutes is written as: 0 under 8 or from 53 on, else the
/// nearest of 15, 30 and 45.
int quarterOf(float minutes);

/// A time of day or a duration in hours as the fixed hours file takes it: whole hours and the
/// quarter of the remaining minutes. A negative value (prep that would start before midnight,
/// or a task with negative hours) is written as 0:00; whole hours beyond -32768..32767 (or an
/// infinite time) raise RunError 6.
struct HoursMinutes {
  int hours = 0, minutes = 0;
};
HoursMinutes fileTime(float hours);

}  // namespace kv::prep_plan
