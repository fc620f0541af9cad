// What a simulated power cut leaves of the changes that had not reached the
// disk, for the file system and the registry fakes alike.
#pragma once

#include <cstdint>

namespace tolmarin::platform::memory {

enum class PowerCutKind {
  // Only what was flushed: the names as each drive's last flush left them,
  // each file's bytes as its last flush wrote them, the registry as its
  // last flush left it.
  kFlushedOnly,
  // Every change of names and attributes on every drive, and every change
  // of the registry, kept; every byte that was not flushed lost. A line
  // written ahead too late shows here: the change it announces is there,
  // the line is not.
  kEveryNameKept,
  // Any mix, chosen by a seed: each drive's journal up to a point of its
  // own (most often all of it), the registry's up to a point, and of each
  // file's unflushed sectors some written, others left as they were, zero
  // or junk, in any pattern.
  kSeeded,
};

// The fakes' own generator: the same numbers from the same seed everywhere.
inline std::uint64_t NextRandom(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t mixed = state;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
  return mixed ^ (mixed >> 31);
}

}  // namespace tolmarin::platform::memory
