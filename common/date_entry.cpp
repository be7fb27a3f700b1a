/*
 * Asks for a date part by part on the screen and returns it as month-first text. The parts are
 * stored as month, day, year, while a separate order array says which of them each screen position
 * holds. An inner loop moves forward and back over the three positions, and an outer loop starts
 * again from the first when the whole date is refused.
 */
#include "common/date_entry.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "common/screen.h"

namespace kv {

using dates::DatePart;

namespace {

// The index of a part in the month, day, year order of the result.
int at(DatePart part) {
  // Relies on DatePart listing Month, Day, Year in that order, with values 0, 1, 2.
  return static_cast<int>(part);
}

std::string joined(const std::string (&parts)[3], const DatePart (&order)[3], char sep) {
  return parts[at(order[0])] + sep + parts[at(order[1])] + sep + parts[at(order[2])];
}

}  // namespace

int EnteredDate::month() const {
  return static_cast<int>(val(text.substr(0, 2)));
}
// Needs a taken date: after an exit or a step back the text is empty, and substr from position 3
// would throw.
int EnteredDate::day() const {
  return static_cast<int>(val(text.substr(3, 2)));
}
int EnteredDate::yy() const {
  return static_cast<int>(val(text.substr(6, 2)));
}
float EnteredDate::dayNumber() const {
  return dates::dayNumber(dates::fullYear(yy()), month(), day());
}

EnteredDate enterDate(const DateEntry& how) {
  const bool preset = !how.preset.empty();
  std::string parts[3];
  if (preset) {
    // The added blanks keep the substr calls in range for a short preset: "12" gives "12" and two
    // blank parts.
    const std::string p = how.preset + std::string(8, ' ');
    parts[0] = p.substr(0, 2);
    parts[1] = p.substr(3, 2);
    parts[2] = p.substr(6, 2);
  }
  const DatePart order[3] = {how.dayFirst ? DatePart::Day : DatePart::Month,
                             how.dayFirst ? DatePart::Month : DatePart::Day, DatePart::Year};
  const char sep = how.dayFirst ? '-' : '/';
  const int firstCol = how.col + static_cast<int>(how.prompt.size());
  auto allowed = [&](DatePart part, const std::string& text) {
    return dates::entryPartAllowed(part, val(text), how.earliestYear);
  };

  Screen& s = screen();
  if (preset) s.printAt(how.row, how.col, how.prompt + joined(parts, order, sep));
  for (;;) {
    for (int i = 0; i < 3;) {
      std::string& part = parts[at(order[i])];
      // Two characters and a separator make three columns for each part.
      const int col = firstCol + 3 * i;
      // Without a preset the prompt comes with the first part and each separator with its part.
      Field field{how.row, col, "", 2};
      if (!preset) field = i == 0 ? Field{how.row, how.col, how.prompt, 2}
                                  : Field{how.row, col - 1, std::string(1, sep), 2};
      const Answer a = enter(field);
      if (a.exit()) return {Ending::kExit, ""};
      if (a.back()) {
        if (preset) s.printAt(how.row, col, part);
        if (i > 0) {
          --i;
        } else if (how.firstBack == FirstPartBack::kLeave) {
          return {Ending::kBack, ""};
        }
        // The loop has no increment of its own, so this asks part i again, whether i was lowered
        // or the first part stays.
        continue;
      }
      if (preset && a.text.empty()) {
        s.printAt(how.row, col, part);
        ++i;
        continue;
      }
      if (!allowed(order[i], a.text)) {
        refuse(a, how.error);
        continue;
      }
      // Stores the number, not the keys typed: "1." becomes "01".
      part = dates::zeroPadded(static_cast<int>(val(a.text)), 2);
      if (preset) s.printAt(how.row, col, part);
      ++i;
    }
    EnteredDate date{Ending::kTaken, parts[0] + "/" + parts[1] + "/" + parts[2]};
    // A preset part that was kept may be no month, day or year at all.
    const bool whole = allowed(DatePart::Month, parts[0]) && allowed(DatePart::Day, parts[1]) &&
                       allowed(DatePart::Year, parts[2]);
    // accept is called only once all three parts have passed, so it can use month(), day() and
    // dayNumber().
    if (whole && (!how.accept || how.accept(date))) return date;
    // The parts keep their values for the next round, so with a preset an empty entry then keeps
    // what was just refused.
    refuse({joined(parts, order, sep), Ending::kTaken},
           how.refusedDateError.empty() ? how.error : how.refusedDateError);
  }
}

}  // namespace kv
