// Random numbers a test can repeat: the same seed, the same sequence.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace tolmarin::platform::memory {

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed = 0);
  std::uint64_t Next() override;
  // Bytes of the same sequence, or the failure set with FailSecrets.
  Status Secret(void* bytes, std::size_t size) override;
  void SetSeed(std::uint64_t seed);  // starts the sequence of that seed again
  // A system whose generator does not answer: every Secret fails with
  // `failure` (kOk: it answers again). Next still gives numbers.
  void FailSecrets(Status failure) { secretFailure_ = failure; }

 private:
  std::uint64_t state_;
  Status secretFailure_ = status::kOk;
};

}  // namespace tolmarin::platform::memory
