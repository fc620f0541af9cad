#include "platform/memory/seeded_random.h"

namespace tolmarin::platform::memory {

SeededRandom::SeededRandom(std::uint64_t seed) : state_(seed) {}

// SplitMix64: every 64-bit value once per period, and well mixed even from
// seeds 0, 1, 2...
std::uint64_t SeededRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void SeededRandom::SetSeed(std::uint64_t seed) { state_ = seed; }

}  // namespace tolmarin::platform::memory
