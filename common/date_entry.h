// Date entry: a date typed as three two-character parts (month, day, year, or day, month, year
// where the store shows dates day first), each part checked as it is typed, the year through
// the suite's two-digit-year window.
#pragma once

#include <functional>
#include <string>

#include "common/typed_entry.h"

namespace kv {

/// An entered date.
struct EnteredDate {
  /// kTaken: a whole date; kExit: F1; kBack: a step back from the first part.
  Ending ending = Ending::kTaken;
  std::string text{};  // "MM/DD/YY", month first whatever the order on the screen

  bool taken() const { return ending == Ending::kTaken; }
  int month() const;
  int day() const;
  int yy() const;  // the two-digit year as typed
  /// The day number, the year through the two-digit-year window.
  float dayNumber() const;
};

/// What a step back from the first part does.
enum class FirstPartBack {
  kLeave,  // the entry ends with Ending::kBack
  kStay,   // the first part is asked again
};

/// How a date is entered.
struct DateEntry {
  int row = 1, col = 1;  // where the prompt starts; the parts follow it three columns apart
  std::string prompt{};
  bool dayFirst = false;    // day, month, year with "-"; otherwise month, day, year with "/"
  int earliestYear = 1984;  // the first full year an entered two-digit year may stand for
  /// "MM/DD/YY" (month first) shown at the start. With a preset the whole date is shown before
  /// the first part is asked, an empty part keeps what it holds, and every part is shown again
  /// after its entry. Without one, each separator appears as its part is reached and an empty
  /// part is refused.
  std::string preset{};
  FirstPartBack firstBack = FirstPartBack::kLeave;
  std::string error{};  // message of the error box; "" = "Invalid selection"
  /// A check of the whole date after its last part (every part is then a valid month, day and
  /// year). A date it refuses is shown in the error box and entered again from the first part.
  std::function<bool(const EnteredDate&)> accept{};
  /// The error box's message for a whole date refused (a kept preset that is no date, or one
  /// `accept` refuses), when it can say more than `error` (why no date proposed can be taken);
  /// "" = `error`.
  std::string refusedDateError{};
};

/// Takes a date. Returns at once on F1 (the parts left as they stand on the screen).
EnteredDate enterDate(const DateEntry& how);

}  // namespace kv
