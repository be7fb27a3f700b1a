// The system date and time as every program of the suite sees it. KV_CLOCK pins it
// ("YYYY-MM-DD HH:MM:SS") so that a scripted run prints the same dates every time; otherwise it
// is the machine's local clock.
#pragma once

#include <string>

namespace kv::clock {

struct DateTime {
  int year;    ///< full year, e.g. 2026
  int month;   ///< 1-12
  int day;     ///< 1-31
  int hour;    ///< 0-23
  int minute;  ///< 0-59
  int second;  ///< 0-59
};

/// KV_CLOCK when set (exactly "YYYY-MM-DD HH:MM:SS", a real calendar date), else the local clock.
/// A malformed KV_CLOCK raises RunError(5).
DateTime now();

/// The system date as the ten characters "MM-DD-YYYY".
std::string systemDateText();

/// The system time as the eight characters "HH:MM:SS".
std::string systemTimeText();

/// Seconds since midnight of the system clock (with fractions on the real clock; whole seconds
/// under KV_CLOCK, which does not advance).
double timerSeconds();

}  // namespace kv::clock
