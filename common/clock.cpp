/*
 * Answers queries for the date, the time and the seconds since midnight, from KV_CLOCK when it
 * holds text and else from the local clock. The variable is looked up again on each call and no
 * result is kept, so a change to it takes effect at once. A pinned value goes through parsePinned,
 * which yields a complete DateTime or throws. The date and time texts each take their own reading,
 * so on the real clock a pair of them can straddle midnight.
 */
#include "common/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/run_error.h"

namespace kv::clock {

namespace {

bool isLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12 because it indexes the table at m - 1. February 2024 gives 29, February 1900
// gives 28.
int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && isLeapYear(y)) ? 29 : kDays[m - 1];
}

/// Reads `count` digits of `text` from `pos`; false when one of them is not a digit.
bool readDigits(const std::string& text, size_t pos, size_t count, int& value) {
  // No bounds check is made here: the caller ensures that pos + count lies within the text.
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

DateTime parsePinned(const std::string& text) {
  DateTime t{};
  // The order of the tests matters: the length comes first so that the fixed positions exist, and
  // the month range comes before daysInMonth. The time parts need no lower limit, since digits
  // alone cannot give a negative number.
  const bool ok = text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
                  text[13] == ':' && text[16] == ':' && readDigits(text, 0, 4, t.year) &&
                  readDigits(text, 5, 2, t.month) && readDigits(text, 8, 2, t.day) &&
                  readDigits(text, 11, 2, t.hour) && readDigits(text, 14, 2, t.minute) &&
                  readDigits(text, 17, 2, t.second) && t.month >= 1 && t.month <= 12 &&
                  t.day >= 1 && t.day <= daysInMonth(t.year, t.month) && t.hour <= 23 &&
                  t.minute <= 59 && t.second <= 59;
  if (!ok) {
    throw RunError(err::kIllegalFunctionCall, 0,
                   "KV_CLOCK \"" + text + "\" is not a date and time YYYY-MM-DD HH:MM:SS");
  }
  return t;
}

/// Two digits of `v` (0..99) at `out`.
void putTwoDigits(char* out, int v) {
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
}

bool twoDigits(int v) {
  return v >= 0 && v <= 99;
}

const char* pinnedClock() {
  const char* v = std::getenv("KV_CLOCK");
  // An empty KV_CLOCK counts as unset.
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

}  // namespace

DateTime now() {
  if (const char* pinned = pinnedClock()) return parsePinned(pinned);
  std::time_t secs = std::time(nullptr);
  std::tm tm{};
  localtime_r(&secs, &tm);
  // std::tm counts years from 1900 and months from 0. A leap second, 60, becomes 59 to stay in
  // DateTime's range.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

// The date and time texts are put together digit by digit: every page heading of a report asks
// for both. A part outside what its digits hold is left to printf, which widens the text.
std::string systemDateText() {
  DateTime t = now();
  if (twoDigits(t.month) && twoDigits(t.day) && t.year >= 0 && t.year <= 9999) {
    // No terminating zero is stored, so the string is built with an explicit length.
    char text[10];
    putTwoDigits(text, t.month);
    text[2] = '-';
    putTwoDigits(text + 3, t.day);
    text[5] = '-';
    putTwoDigits(text + 6, t.year / 100);
    putTwoDigits(text + 8, t.year % 100);
    return std::string(text, sizeof text);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string systemTimeText() {
  DateTime t = now();
  if (twoDigits(t.hour) && twoDigits(t.minute) && twoDigits(t.second)) {
    char text[8];
    putTwoDigits(text, t.hour);
    text[2] = ':';
    putTwoDigits(text + 3, t.minute);
    text[5] = ':';
    putTwoDigits(text + 6, t.second);
    return std::string(text, sizeof text);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

double timerSeconds() {
  if (const char* pinned = pinnedClock()) {
    DateTime t = parsePinned(pinned);
    // 09:05:07 gives 32400 + 300 + 7 = 32707.
    return t.hour * 3600.0 + t.minute * 60.0 + t.second;
  }
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + ts.tv_nsec / 1e9;
}

}  // namespace kv::clock
