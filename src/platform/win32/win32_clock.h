// Today's date from the system clock, in the user's local time, and the
// system's millisecond tick.
#pragma once

#include "platform/clock.h"

namespace tolmarin::platform::win32 {

class Win32Clock : public Clock {
 public:
  Date Today() override;
  std::string ShortDateText() override;   // GetDateFormatW with DATE_SHORTDATE
  std::uint32_t Milliseconds() override;  // GetTickCount
};

}  // namespace tolmarin::platform::win32
