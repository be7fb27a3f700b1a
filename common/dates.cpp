/*
 * Turns calendar dates into day numbers and back, and handles the date texts and two-digit years
 * around them. dayNumber() adds up the days of the years, the leap days, the months and the day.
 * The way back runs in a fixed order: yearOf(), then dayOfYear(), then monthOf() and dayOfMonth(),
 * the later steps taking the results of the earlier ones. Both ways share the month table and the
 * same count of leap years, so a change to one side must be matched on the other.
 */
#include "common/dates.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/numbers.h"
#include "common/run_error.h"

namespace kv::dates {

namespace {

// Two digits a month. March holds 03 because 59 days precede it in a common year: 59 - 28 x 2 = 3.
const char kMonthTable[] = "000303060811131619212426";
const char kDayNames[] = "FRISATSUNMONTUEWEDTHU";

// Last day of year of each month but December, common and leap year.
const int kCommonEnds[11] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int kLeapEnds[11] = {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

/// INT(Y x 0.25 - 0.25) in single precision: the leap years before Y.
float leapYearsBefore(float y) {
  // For 1989 this is 497; for 1988 it is 496, since a leap year does not count itself. Its own
  // leap day is added separately after February.
  return std::floor(y * 0.25f - 0.25f);
}

/// Characters `start` (1-based) .. start + count - 1 of t; empty past the end.
std::string mid(const std::string& t, size_t start, size_t count = std::string::npos) {
  // substr would throw for a start beyond the end, which short date texts reach.
  if (start > t.size()) return "";
  return t.substr(start - 1, count);
}

int wholeDay(float x) {
  return static_cast<int>(std::nearbyint(x));
}

}  // namespace

bool isLeapYear(int year) {
  return year % 4 == 0;
}

int monthTableValue(int month) {
  if (month < 1 || month > 12) {
    throw RunError(err::kIllegalFunctionCall, 0, "month " + std::to_string(month) + " is not 1-12");
  }
  return (kMonthTable[2 * month - 2] - '0') * 10 + (kMonthTable[2 * month - 1] - '0');
}

float dayNumber(int year, int month, int day) {
  const float y = static_cast<float>(year);
  // 21 Dec 1989: 725985 + 497 + 308 + 26 + 21 = 726837. Each term is whole and far below 2^24, so
  // a float holds the sum exactly.
  float n = 365.0f * y + leapYearsBefore(y) + 28.0f * static_cast<float>(month - 1) +
            static_cast<float>(monthTableValue(month)) + static_cast<float>(day);
  if (isLeapYear(year) && month > 2) n += 1.0f;
  return n;
}

int weekdayIndex(float n) {
  // The floor keeps the result in 0-6 for negative numbers too: -1 gives -1 + 7 = 6, where the %
  // operator would give -1.
  return wholeDay(n - 7.0f * std::floor(n / 7.0f));
}

int weekday(float n) {
  return weekdayIndex(n) + 1;
}

std::string weekdayName(int weekday) {
  static const char* const kNames[] = {"Friday",  "Saturday",  "Sunday",  "Monday",
                                       "Tuesday", "Wednesday", "Thursday"};
  return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

std::vector<std::string> weekdayLines(std::string_view lead) {
  std::vector<std::string> lines;
  for (int d = 1; d <= 7; ++d) lines.push_back(std::string(lead) + weekdayName(d));
  return lines;
}

std::string twoDigits(int x) {
  // A negative number is set to 0 first because zeroPadded() would keep its sign: -3 would come
  // out as "-3".
  return zeroPadded(x < 0 ? 0 : x, 2);
}

std::string dayName(float n) {
  return std::string(kDayNames + 3 * weekdayIndex(n), 3);
}

int yearOf(float n) {
  // 1461 is the number of days in four years, so n / 1461 takes out about one leap day for every
  // four years. For 726837: 726837 - 497.49 = 726339.51, and divided by 365 that is 1989.97, so
  // 1989.
  return wholeDay(std::floor((n - n / 1461.0f) / 365.0f));
}

int dayOfYear(float n) {
  const float y = static_cast<float>(yearOf(n));
  return wholeDay(n - leapYearsBefore(y) - 365.0f * y);
}

int monthOf(int dayOfYear, int year) {
  const int* ends = isLeapYear(year) ? kLeapEnds : kCommonEnds;
  int month = 1;
  // December needs no entry: a day past all eleven ends is month 12. Day 60 passes two ends in a
  // common year (March) but only one in a leap year (February).
  for (int i = 0; i < 11; ++i) {
    if (dayOfYear > ends[i]) ++month;
  }
  return month;
}

int dayOfMonth(int dayOfYear, int month, int year) {
  int d = dayOfYear - monthTableValue(month) - 28 * (month - 1);
  if (isLeapYear(year) && month > 2) d -= 1;
  return d;
}

std::string displayDate(const std::string& text, const std::string& optionFlags, int threshold) {
  // An empty text counts as 0 here, so threshold 0 lets it through to become "//", while threshold
  // 1 returns it as it is.
  if (val(text) < threshold) return text;
  // k = 1 when the third character is a separator such as "/" or "-" (or the text is shorter),
  // 0 for a date of digits only.
  const size_t k = (text.size() < 3 || static_cast<unsigned char>(text[2]) < '0') ? 1 : 0;
  // With separators the parts start at characters 1, 4 and 7; with digits only, at 1, 3 and 5.
  const std::string first = mid(text, 1, 2);
  const std::string second = mid(text, k + 3, 2);
  const std::string rest = mid(text, 2 * k + 5);
  if (dayFirstDates(optionFlags)) {
    const std::string s = k == 1 ? "-" : "";
    return second + s + first + s + rest;
  }
  const std::string s = k == 1 ? "/" : "";
  return first + s + second + s + rest;
}

std::string zeroPadded(int x, int width) {
  if (width <= 0) return "";
  // The last `width` characters of width zeros and the number, put together on the stack.
  if (width <= 16) {
    // Sixteen zeros, then room for the number, whose longest form, "-2147483648", takes 11
    // characters. Counting back up to 16 from the end therefore stays inside the buffer.
    char buf[32];
    std::memset(buf, '0', 16);
    const auto [end, ec] = std::to_chars(buf + 16, buf + sizeof buf, x);
    if (ec == std::errc()) return std::string(end - width, end);
  }
  const std::string padded = std::string(static_cast<size_t>(width), '0') + std::to_string(x);
  return padded.substr(padded.size() - static_cast<size_t>(width));
}

int fullYear(int yy) {
  if (yy < 0 || yy > 99) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   "year " + std::to_string(yy) + " is not a two-digit year 00-99");
  }
  return yy >= 84 ? 1900 + yy : 2000 + yy;
}

int twoDigitYear(int year) {
  // The second modulo brings a negative remainder into 0-99: -1 gives 99.
  return ((year % 100) + 100) % 100;
}

bool acceptableEntryYear(int yy, int threshold) {
  // The range is tested first because fullYear() throws outside 0-99; here such a year is simply
  // refused.
  return yy >= 1 && yy <= 99 && fullYear(yy) >= threshold;
}

bool entryPartAllowed(DatePart part, double value, int yearThreshold) {
  switch (part) {
    case DatePart::Month:
      return value >= 1 && value <= 12;
    case DatePart::Day:
      return value >= 1 && value <= 31;
    case DatePart::Year:
      // Range and wholeness come before the cast, so the int holds exactly the value typed.
      return value >= 0 && value <= 99 && value == std::floor(value) &&
             acceptableEntryYear(static_cast<int>(value), yearThreshold);
  }
  return false;
}

bool dayFirstDates(const std::string& optionFlags) {
  return optionFlags.size() >= 5 && optionFlags[4] == 'I';
}

std::string mmddyyText(float n) {
  const int year = yearOf(n);
  const int day = dayOfYear(n);
  const int month = monthOf(day, year);
  return zeroPadded(month, 2) + "/" + zeroPadded(dayOfMonth(day, month, year), 2) + "/" +
         zeroPadded(twoDigitYear(year), 2);
}

float mmddyyDayNumber(const std::string& text) {
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') return 0;
  // With all six places known to be digits, the std::stoi calls below cannot throw.
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (text[i] < '0' || text[i] > '9') return 0;
  const int month = std::stoi(text.substr(0, 2));
  const int day = std::stoi(text.substr(3, 2));
  // Keeps a bad month from reaching dayNumber(), which would throw instead of giving 0. The day is
  // not checked against its month: 02/30 gives the number of a day in March.
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return dayNumber(fullYear(std::stoi(text.substr(6, 2))), month, day);
}

}  // namespace kv::dates
