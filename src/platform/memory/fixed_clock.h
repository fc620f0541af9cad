// A clock that shows the date a test sets, and a tick that moves only when
// the test says so.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace tolmarin::platform::memory {

class FixedClock : public Clock {
 public:
  // Without a short text the date is written as Wine's default locale
  // (English, United States) writes it: month/day/year, "7/15/2026".
  explicit FixedClock(Date today = Date{}, std::string shortText = "");

  Date Today() override;
  std::string ShortDateText() override;
  // Starts at 0. Each call returns the tick and then moves it on by the
  // step set with AdvanceEachCall (0 unless set).
  std::uint32_t Milliseconds() override;

  void Set(Date today);  // keeps a short text given explicitly
  void SetShortText(std::string shortText);
  void Advance(std::uint32_t milliseconds);  // wraps around as GetTickCount does
  void AdvanceEachCall(std::uint32_t milliseconds);

 private:
  Date today_;
  std::string shortText_;
  std::uint32_t tick_ = 0;
  std::uint32_t step_ = 0;
};

}  // namespace tolmarin::platform::memory
