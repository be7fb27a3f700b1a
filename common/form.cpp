/*
 * Walks a list of fields by one index, which each answer's step moves, keeps or abandons, until
 * the form is finished or left.
 */
#include "common/form.h"

namespace kv {

FormStep usualStep(const Answer& answer) {
  if (answer.exit()) return FormStep::leave();
  if (answer.back()) return FormStep::previous();
  return FormStep::next();
}

bool runForm(const std::vector<FormField>& fields, FirstFieldBack firstBack, int start) {
  const int n = static_cast<int>(fields.size());
  int i = start;
  while (i >= 0 && i < n) {
    const FormField& f = fields[i];
    if (f.before) f.before();
    const FormStep step = f.take(enter(f.field));
    switch (step.kind) {
      case FormStep::kNext:
        ++i;
        break;
      case FormStep::kPrevious:
        if (i > 0) {
          --i;
        } else if (firstBack == FirstFieldBack::kLeave) {
          return false;
        }
        break;
      case FormStep::kAgain:
        break;
      case FormStep::kTo:
        i = step.to;
        break;
      case FormStep::kFinish:
        return true;
      case FormStep::kLeave:
        return false;
    }
  }
  // Past the end counts as finished, so an empty list started at 0 gives true; a negative index,
  // from `start` or kTo, gives false.
  return i >= n;
}

}  // namespace kv
