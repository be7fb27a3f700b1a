// Dates as day numbers: one whole number per calendar day, so that weeks, date ranges and
// periods of the projection, labor and ledger files are plain arithmetic, and the weekday
// follows from the day number alone. The week of the suite begins on Friday.
//
// Day numbers are computed in single precision exactly as every program of the suite has always
// computed them (the files keep them), so the formulas below must not be "improved": every day
// of 1901..2083 converts to a day number and back unchanged.
//
// Years: the day-number functions take a full year. Files keep two-digit years; fullYear() is
// the one place that turns them into full years (84..99 = 1984..1999, 00..83 = 2000..2083).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::dates {

/// Leap year as the suite counts it: year MOD 4 = 0, no century rule (right for 1901..2099).
bool isLeapYear(int year);

/// Days before `month` (1-12) minus 28 x (month - 1) in a common year, from the month table
/// "000303060811131619212426" (1: 0, 2: 3, 3: 3, ... 12: 26). RunError(5) outside 1-12.
int monthTableValue(int month);

/// Day number of a date (full year, month 1-12, day). 21 Dec 1989 = 726837. Not validated:
/// 30 Feb gives the day number of 1 or 2 Mar, as it always has. RunError(5) for month outside 1-12.
float dayNumber(int year, int month, int day);

/// Weekday index N MOD 7 (floor): 0 = Friday, 1 = Saturday, ... 6 = Thursday.
int weekdayIndex(float n);

/// Weekday 1-7 of the per-weekday records: weekdayIndex + 1 (1 = Friday, 7 = Thursday).
int weekday(float n);

/// Three-letter day name, "FRI" ... "THU", from "FRISATSUNMONTUEWEDTHU".
std::string dayName(float n);

/// The weekday's full name, "Friday" ... "Thursday", for weekday 1-7 (1 = Friday); empty for
/// any other number.
std::string weekdayName(int weekday);

/// The seven full names, Friday first, each after `lead` (the menus' one blank).
std::vector<std::string> weekdayLines(std::string_view lead);

/// The last two digits of `x`, a leading zero below 10 (a negative number as "00"): a date's
/// month, day or year as the forms and file names write it.
std::string twoDigits(int x);

/// Full year of a (whole) day number.
int yearOf(float n);

/// Day of the year 1-366 of a (whole) day number.
int dayOfYear(float n);

/// Month 1-12 of day `dayOfYear` (1-366) of `year`.
int monthOf(int dayOfYear, int year);

/// Day of the month of day `dayOfYear` of `year`, which lies in `month`.
int dayOfMonth(int dayOfYear, int month, int year);

/// A date text converted for display. The text's first two characters are the first part
/// (month in stored form), characters 4-5 (with separators, "12/21/89") or 3-4 (digits only,
/// "122189") the second, the rest the year. When character 5 of `optionFlags` is "I" the first two
/// parts are swapped with "-" separators (12/21/89 -> 21-12-89, 122189 -> 211289); otherwise the
/// separators become "/" (12-21-1989 -> 12/21/1989, 122189 unchanged). A text whose leading
/// number (VAL) is below `threshold` is returned unchanged: threshold 0 for most programs, 1 for
/// the control forms, which keeps "" and "00/00/00" as they are. Since the swap is its own
/// inverse, the same call turns a day-first entry back into month-first order.
std::string displayDate(const std::string& text, const std::string& optionFlags, int threshold = 0);

/// `width` characters of x with leading zeros (7, 2 -> "07"; 7, 3 -> "007"). For 0 <= x < 10^7;
/// a wider x keeps its last `width` digits.
std::string zeroPadded(int x, int width);

/// The one two-digit-year window: 84..99 -> 1984..1999, 00..83 -> 2000..2083.
/// RunError(5) when yy is not 0..99.
int fullYear(int yy);

/// The two-digit year stored in the files for a full year (year MOD 100).
int twoDigitYear(int year);

/// Whether an entered two-digit year is accepted by a date entry whose earliest year is
/// `threshold` (1984 or 1986): fullYear(yy) >= threshold, and never 00, because a stored year of
/// 00 marks an undefined day in an empty record.
bool acceptableEntryYear(int yy, int threshold);

/// The part of a date that one field of a date entry holds.
enum class DatePart { Month, Day, Year };

/// Whether a value typed into a date field is taken: a month 1..12, a day 1..31, or a whole
/// two-digit year that acceptableEntryYear(yy, yearThreshold) accepts.
bool entryPartAllowed(DatePart part, double value, int yearThreshold);

/// The date of a (whole) day number as "MM/DD/YY".
std::string mmddyyText(float n);
/// The day number of a "MM/DD/YY" text (the year through fullYear); 0 when the text is not
/// such a date.
float mmddyyDayNumber(const std::string& text);
/// True when dates are shown and entered day first: character 5 of OptionFlags is "I".
bool dayFirstDates(const std::string& optionFlags);

}  // namespace kv::dates
