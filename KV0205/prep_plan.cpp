/*
 * Pure arithmetic on the values passed in. planWeek takes the tasks in order and sizes production
 * through wholeBatches, carrying the leftover forward from day to day and the start time back from
 * task to task. fileTime then turns a planned time into whole hours and a quarter from quarterOf.
 */
#include "KV0205/prep_plan.h"

#include <cmath>

#include "common/numbers.h"

namespace kv::prep_plan {

float wholeBatches(float need, float onHand, int batchSize) {
  float make = need - onHand;
  if (make < 0) make = 0;
  const float batch = static_cast<float>(batchSize);
  // With a batch of 8, a need of 8.1 gives floor(1.0125 + 0.99) = 2 batches, while 8.05 gives
  // floor(1.99625) = 1.
  return std::floor(make / batch + 0.99f) * batch;
}

std::vector<TaskPlan> planWeek(const std::vector<TaskInput>& tasks,
                               const std::array<float, kDays>& volume) {
  std::vector<TaskPlan> plans;
  for (const TaskInput& t : tasks) {
    TaskPlan plan{t.name, t.unit, {}};
    float onHand = 0;
    for (int d = 0; d < kDays; ++d) {
      DayPlan& day = plan.days[static_cast<size_t>(d)];
      day.onHand = onHand;
      day.need = t.usage[static_cast<size_t>(d)] * volume[static_cast<size_t>(d)] / 100.0f;
      day.make = wholeBatches(day.need, onHand, t.batchSize);
      day.time = t.batchHours / static_cast<float>(t.batchSize) * day.make;
      // The current task is pushed only after its seven days, so back() is still the task before
      // it.
      const float end = plans.empty() ? kReadyBy : plans.back().days[static_cast<size_t>(d)].start;
      day.start = end - day.time;
      onHand = onHand - day.need + day.make;
    }
    plans.push_back(plan);
  }
  return plans;
}

int quarterOf(float minutes) {
  if (minutes < 8 || minutes >= 53) return 0;
  if (minutes < 23) return 15;
  if (minutes < 38) return 30;
  return 45;
}

HoursMinutes fileTime(float hours) {
  // Negated so that a NaN also ends here; it would slip past hours <= 0 and reach cint.
  if (!(hours > 0)) return {};
  const float whole = std::floor(hours);
  // The hours go into a whole-number field: beyond its range (prep figures from huge
  // averages) is the suite's overflow, error 6, as CINT has it.
  return {cint(whole), quarterOf((hours - whole) * 60.0f)};
}

}  // namespace kv::prep_plan
