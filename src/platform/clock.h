// Today's date and the time of day, and a millisecond tick for measuring
// time spans.
#pragma once

#include <cstdint>
#include <string>

namespace tolmarin::platform {

struct Date {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 2000;
  // The time of day, local time, for what the program writes down.
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() = 0;  // with the time of day
  // Today in the user's short date format, as the system formats it.
  virtual std::string ShortDateText() = 0;
  // Milliseconds since some fixed moment (GetTickCount). It wraps around
  // after 49.7 days, so only the unsigned difference of two ticks counts.
  virtual std::uint32_t Milliseconds() = 0;
};

}  // namespace tolmarin::platform
