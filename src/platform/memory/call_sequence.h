// One count of calls shared by the in-memory fakes, so that a test can make
// "the nth call" fail, or crash after the nth change, counting everything the
// core asks of the file system and the registry together.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/status.h"

namespace tolmarin::platform::memory {

// Thrown by every call of every fake on a sequence once the calls allowed by
// CrashAfter are used up.
struct SimulatedCrash {};

class CallSequence {
 public:
  // After `calls` further mutating calls (each fake's header says which calls
  // change something), every call throws SimulatedCrash; 0: from now on.
  void CrashAfter(int calls);
  // The same, counting each flush (of a file, a folder, a volume or a
  // registry key) as a point of its own: what is on the disk differs from
  // one flush to the next, so a power cut may come between two flushes as
  // much as between two changes.
  void CutAfter(int points);
  // The nth call from now on (1-based, counting every call that can fail)
  // fails with `error` and changes nothing; with `persistent`, every call
  // from the nth on. A fault planned on a fake itself wins over this one.
  void FailNth(int nth, Status error, bool persistent = false);
  void ClearFailure();
  // Calls that could fail, so far, failed ones included; and the calls that
  // changed something.
  int Calls() const;
  int Mutations() const { return mutations_; }
  // The changes and the flushes so far: the points a power cut may follow.
  int Points() const { return points_; }
  bool Crashed() const;
  // After a crash: the system is up again (what was written stays) and the
  // program may be started anew.
  void Restart() {
    crashed_ = false;
    crashCountdown_ = -1;
    flushesCount_ = false;
  }

  // Something the test does before each call of the fakes, told which call
  // comes (its number and what it is): to follow the calls, or to change
  // the world between two of them as another program could.
  using Observer = std::function<void(int call, const std::string& what)>;
  void Observe(Observer observer) { observer_ = std::move(observer); }
  bool Observed() const { return observer_ != nullptr; }
  // For the fakes, before Begin, when Observed.
  void Announce(const std::string& what) {
    if (observer_ && !crashed_) observer_(calls_ + 1, what);
  }

  // For the fakes. Begin starts one call: it throws once crashed, counts the
  // call (a mutating one toward the crash too, and a flush toward a cut) and
  // returns the planned failure or kOk. CountMutation counts a call found to
  // change something only on its way (a CreateKey that creates).
  Status Begin(bool mutating, bool flush = false);
  void CountMutation();

 private:
  // One more point a cut may follow; the planned crash once they run out.
  void CountPoint();

  int calls_ = 0;
  int mutations_ = 0;
  int points_ = 0;
  int crashCountdown_ = -1;    // points left; -1: no crash planned
  bool flushesCount_ = false;  // whether a flush is a point toward the crash
  bool crashed_ = false;
  int failAt_ = 0;  // the call number that fails; 0: none planned
  Status failError_ = status::kOk;
  bool failPersistent_ = false;
  Observer observer_;
};

}  // namespace tolmarin::platform::memory
