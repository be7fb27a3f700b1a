/*
 * Puts the results of an import into words: a short summary of each day for the screen, and a
 * paged report with the day's figures, its notes and what did not map or balance. The report's
 * text goes through one function that breaks the page when needed and counts the line, while the
 * page heading sets the count itself. Amounts stay in cents until they are printed. The caller
 * opens the report before and ends it afterwards.
 */
#include "KV0220/import_report.h"

#include <cstdio>

#include "common/clock.h"
#include "common/dates.h"
#include "common/report.h"

namespace kv {

namespace {

constexpr int kPageLines = 58;

// Gives dollars with commas, so -1234567 cents become -12,345.67. The sign is taken off first, or
// -12345 would come out as -,123.45.
std::string money(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(cents) / 100.0);
  std::string digits = text;
  const bool negative = digits[0] == '-';
  if (negative) digits.erase(0, 1);
  const size_t point = digits.find('.');
  // The position is a signed int because it goes below 0 for short amounts: in 5.00 the point is
  // at 1, and 1 - 3 ends the loop before it starts.
  for (int at = static_cast<int>(point) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return (negative ? "-" : "") + digits;
}

// A text wider than its column is left whole, so a large amount shifts the line but loses no
// digits. left() cuts instead, as it is used for names.
std::string right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

void keepRoom(Report& r, int lines) {
  r.breakUnlessFits(lines, kPageLines);
}

// The check for room comes before the line and the count after it; a line printed without the
// count would make later page breaks come too late.
void printLine(Report& r, const std::string& text) {
  keepRoom(r, 1);
  r.line(text);
  r.count();
}

// The start hour has to be 0 to 23 here, as it leads to an index into the hours.
void printFigures(Report& r, const DayFigures& f, int dayStartHour) {
  printLine(r, "  Checks " + right(std::to_string(f.checks), 8) + "   Transactions " +
                   right(std::to_string(f.transactions), 8) + "   Guests " +
                   right(std::to_string(f.guests), 8) + "   Voided " +
                   right(std::to_string(f.voided), 5));
  printLine(r, "  Items  " + right(money(f.itemCents), 12) + "   Discounts " +
                   right(money(f.discountCents), 12) + "   Net sales " +
                   right(money(f.netCents), 12));
  printLine(r, "  Tax    " + right(money(f.taxCents), 12) + "   Tips      " +
                   right(money(f.tipCents), 12));
  // The transactions can be 0 on a day with checks, since a refund counts -1 against a sale. The
  // share is then given as 0.
  const double share = f.transactions != 0 ? 100.0 * f.driveTransactions / f.transactions : 0;
  char text[80];
  std::snprintf(text, sizeof text, "  Drive-through %d transactions, %.1f %% of the day, net %s",
                f.driveTransactions, share, money(f.driveNetCents).c_str());
  printLine(r, text);
  // Both maps have the same type, so one loop prints them, and the address tells which heading
  // belongs to the group.
  for (const auto* group : {&f.tenders, &f.discounts}) {
    if (group->empty()) continue;
    printLine(r, group == &f.tenders ? "  Tenders" : "  Discounts, promos and comps");
    for (const auto& [name, cents] : *group) printLine(r, "    " + left(name, 40) + right(money(cents), 12));
  }
  printLine(r, "  Sales by hour");
  for (int k = 0; k < 24; ++k) {
    // The hours are printed in the order of the business day: with a start at 4 they go from 04 to
    // 23 and then from 00 to 03.
    const int h = (dayStartHour + k) % 24;
    if (f.hourCents[static_cast<size_t>(h)] == 0 && f.hourTrans[static_cast<size_t>(h)] == 0) continue;
    printLine(r, "    " + dates::zeroPadded(h, 2) + ":00 " + right(money(f.hourCents[static_cast<size_t>(h)]), 12) +
                     right(std::to_string(f.hourTrans[static_cast<size_t>(h)]), 8));
  }
  if (!f.unmapped.empty()) {
    printLine(r, "  Not mapped (the mapping sends these nowhere)");
    for (const Unmapped& u : f.unmapped)
      printLine(r, "    " + std::string(1, u.kind) + " " + left(u.name, 40) + right(money(u.cents), 12));
  }
  if (!f.unbalanced.empty()) {
    printLine(r, "  Checks that do not balance (payments - items, tax and tips)");
    for (const auto& [receipt, diff] : f.unbalanced) printLine(r, "    " + left(receipt, 20) + right(money(diff), 12));
  }
}

}  // namespace

std::string dateText(float day) {
  const int year = dates::yearOf(day);
  const int doy = dates::dayOfYear(day);
  const int month = dates::monthOf(doy, year);
  return dates::zeroPadded(month, 2) + "/" + dates::zeroPadded(dates::dayOfMonth(doy, month, year), 2) +
         "/" + dates::zeroPadded(year % 100, 2);
}

// Names and checks in trouble are mentioned only when there are some, so a day without them gets
// the short form. showResults breaks the text into lines.
std::string daySummary(const DayResult& d) {
  if (!d.imported) return dateText(d.day) + " refused: " + d.refusal;
  const DayFigures& f = d.figures;
  std::string s = dateText(d.day) + " imported: " + std::to_string(f.checks) + " checks, net sales " +
                  money(f.netCents);
  if (!f.unmapped.empty()) s += ", " + std::to_string(f.unmapped.size()) + " names not mapped";
  if (!f.unbalanced.empty()) s += ", " + std::to_string(f.unbalanced.size()) + " checks not balanced";
  return s;
}

void printImportReport(Report& r, const std::string& storeLine, const std::vector<DayResult>& days,
                       int dayStartHour) {
  r.setTitle("Point-of-sale sales import");
  // The heading holds its own copy of the store line. The report outlives this call, while the
  // caller's text may be a temporary.
  r.setHeading([storeLine](Report& rep) {
    rep.line("Point-of-sale sales import" + std::string(30, ' ') + "Page " + std::to_string(rep.page()));
    rep.line(storeLine);
    rep.line();
    // The three heading lines are not counted one by one, so the count is set to 3 here.
    rep.setLineCount(3);
  });
  r.startPage();
  for (const DayResult& d : days) {
    // Asks for room for 6 lines, so that a day's title does not stand alone at the foot of a page.
    keepRoom(r, 6);
    printLine(r, dateText(d.day) + " " + dates::dayName(d.day) + (d.imported ? "  imported" : "  NOT IMPORTED"));
    if (!d.imported) printLine(r, "  " + d.refusal);
    for (const std::string& n : d.notes) printLine(r, "  " + n);
    // Brings any start hour into 0 to 23, as % keeps the sign: -1 becomes 23 and 27 becomes 3.
    if (d.imported) printFigures(r, d.figures, ((dayStartHour % 24) + 24) % 24);
    if (!d.newNames.empty())
      printLine(r, "  " + std::to_string(d.newNames.size()) + " names added to the mapping, unmapped");
    printLine(r, "");
  }
}

}  // namespace kv
