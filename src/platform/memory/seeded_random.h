// Random numbers a test can repeat: the same seed, the same sequence.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace tolmarin::platform::memory {

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed = 0);
  std::uint64_t Next() override;
  void SetSeed(std::uint64_t seed);  // starts the sequence of that seed again

 private:
  std::uint64_t state_;
};

}  // namespace tolmarin::platform::memory
