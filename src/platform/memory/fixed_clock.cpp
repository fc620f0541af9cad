/*
 * Hands out the date a test set, and a tick that moves only by Advance or by the step each
 * Milliseconds call adds after reading it.
 */
#include "platform/memory/fixed_clock.h"

#include <utility>

namespace tolmarin::platform::memory {

FixedClock::FixedClock(Date today, std::string shortText)
    : today_(today), shortText_(std::move(shortText)) {}

Date FixedClock::Today() { return today_; }

std::string FixedClock::ShortDateText() {
  // A short text that was given keeps winning after Set changes the date.
  if (!shortText_.empty()) return shortText_;
  return std::to_string(today_.month) + "/" + std::to_string(today_.day) + "/" +
         std::to_string(today_.year);
}

std::uint32_t FixedClock::Milliseconds() {
  // The tick before the step: with a step of 5, calls return 0, 5, 10.
  std::uint32_t now = tick_;
  tick_ += step_;
  return now;
}

void FixedClock::Advance(std::uint32_t milliseconds) { tick_ += milliseconds; }

void FixedClock::AdvanceEachCall(std::uint32_t milliseconds) { step_ = milliseconds; }

void FixedClock::Set(Date today) { today_ = today; }

void FixedClock::SetShortText(std::string shortText) { shortText_ = std::move(shortText); }

}  // namespace tolmarin::platform::memory
