/*
 * Produces a repeatable 64-bit sequence from a seed, and fills secret byte buffers from that same
 * sequence unless a failure has been set.
 */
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

Status SeededRandom::Secret(void* bytes, std::size_t size) {
  if (secretFailure_ != status::kOk) return secretFailure_;
  auto* at = static_cast<unsigned char*>(bytes);
  // Each number supplies eight bytes, lowest first. A size of 10 takes two numbers: the second
  // gives only its two low bytes, and the rest of it is dropped.
  for (std::size_t i = 0; i < size; i += 8) {
    const std::uint64_t word = Next();
    for (std::size_t b = 0; b < 8 && i + b < size; ++b)
      at[i + b] = static_cast<unsigned char>(word >> (8 * b));
  }
  return status::kOk;
}

void SeededRandom::SetSeed(std::uint64_t seed) { state_ = seed; }

}  // namespace tolmarin::platform::memory
