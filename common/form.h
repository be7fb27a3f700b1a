// A form: a sequence of fields asked in turn, where a step back on an empty field goes to the
// previous one. Each field's own rule decides what its answer does (keep a value, refuse it,
// leave the form); the form keeps the place.
#pragma once

#include <functional>
#include <vector>

#include "common/typed_entry.h"

namespace kv {

/// What the form does after a field's answer.
struct FormStep {
  enum Kind { kNext, kPrevious, kAgain, kTo, kFinish, kLeave } kind = kNext;
  int to = 0;  // the field index for kTo

  static FormStep next() { return {kNext}; }
  static FormStep previous() { return {kPrevious}; }
  static FormStep again() { return {kAgain}; }
  static FormStep goTo(int index) { return {kTo, index}; }
  static FormStep finish() { return {kFinish}; }
  static FormStep leave() { return {kLeave}; }
};

/// The usual rule: F1 leaves, a step back goes to the previous field, anything else goes on.
FormStep usualStep(const Answer& answer);

/// What a step back from the first field does.
enum class FirstFieldBack {
  kStay,   // the first field is asked again
  kLeave,  // the form ends as left
};

/// One field of a form.
struct FormField {
  Field field{};
  /// Takes the answer (keeps or refuses it, shows the field again) and says where to go.
  std::function<FormStep(const Answer&)> take{};
  /// Run before each time the field is asked (to show the field's present value); may be empty.
  std::function<void()> before = {};
};

/// Asks the fields from `start` until one finishes the form, the last one goes on (both:
/// true) or one leaves it (false). kAgain asks the same field again; kPrevious on the first
/// field follows `firstBack`.
bool runForm(const std::vector<FormField>& fields, FirstFieldBack firstBack = FirstFieldBack::kStay,
             int start = 0);

}  // namespace kv
