/*
 * Begin opens each fake call. It throws once crashed, counts the call and any points it makes, and
 * returns a planned failure. CrashAfter and CutAfter set the countdown that CountPoint runs down.
 */
#include "platform/memory/call_sequence.h"

namespace tolmarin::platform::memory {

void CallSequence::CrashAfter(int calls) {
  crashCountdown_ = calls;
  crashed_ = calls <= 0;
  flushesCount_ = false;
}

void CallSequence::CutAfter(int points) {
  CrashAfter(points);
  flushesCount_ = true;
}

void CallSequence::FailNth(int nth, Status error, bool persistent) {
  // Counted from the calls made so far: with 5 made, FailNth(1) plans the 6th.
  failAt_ = calls_ + nth;
  failError_ = error;
  failPersistent_ = persistent;
}

void CallSequence::ClearFailure() { failAt_ = 0; }

int CallSequence::Calls() const { return calls_; }

bool CallSequence::Crashed() const { return crashed_; }

Status CallSequence::Begin(bool mutating, bool flush) {
  if (crashed_) throw SimulatedCrash{};
  if (mutating) CountMutation();
  if (flush) {
    ++points_;
    if (flushesCount_) CountPoint();
  }
  ++calls_;
  if (failAt_ == 0) return status::kOk;
  bool fails = calls_ == failAt_ || (failPersistent_ && calls_ > failAt_);
  return fails ? failError_ : status::kOk;
}

void CallSequence::CountMutation() {
  ++mutations_;
  ++points_;
  CountPoint();
}

void CallSequence::CountPoint() {
  // A countdown of -1 (none planned) or 0 is left alone.
  if (crashCountdown_ > 0 && --crashCountdown_ == 0) crashed_ = true;
}

}  // namespace tolmarin::platform::memory
