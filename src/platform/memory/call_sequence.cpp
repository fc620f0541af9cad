#include "platform/memory/call_sequence.h"

namespace tolmarin::platform::memory {

void CallSequence::CrashAfter(int calls) {
  crashCountdown_ = calls;
  crashed_ = calls <= 0;
}

void CallSequence::FailNth(int nth, Status error, bool persistent) {
  failAt_ = calls_ + nth;
  failError_ = error;
  failPersistent_ = persistent;
}

void CallSequence::ClearFailure() { failAt_ = 0; }

int CallSequence::Calls() const { return calls_; }

bool CallSequence::Crashed() const { return crashed_; }

Status CallSequence::Begin(bool mutating) {
  if (crashed_) throw SimulatedCrash{};
  if (mutating) CountMutation();
  ++calls_;
  if (failAt_ == 0) return status::kOk;
  bool fails = calls_ == failAt_ || (failPersistent_ && calls_ > failAt_);
  return fails ? failError_ : status::kOk;
}

void CallSequence::CountMutation() {
  ++mutations_;
  if (crashCountdown_ > 0 && --crashCountdown_ == 0) crashed_ = true;
}

}  // namespace tolmarin::platform::memory
