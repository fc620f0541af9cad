// Numbers nobody can know in advance: for names of files that must not be
// prepared by someone else before the program creates them, and for the
// keys and tickets that only the program may hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/status.h"

namespace tolmarin::platform {

class Random {
 public:
  virtual ~Random() = default;
  // A number for a name. Never fails: where the system's generator does not
  // answer, a weaker mix stands in, still different in every run (a name
  // that was guessed is found taken, and another one drawn).
  virtual std::uint64_t Next() = 0;
  // `size` bytes from the system's cryptographic generator, for a secret.
  // Nothing weaker ever stands in: kOk, or why there are none.
  virtual Status Secret(void* bytes, std::size_t size) = 0;
};

}  // namespace tolmarin::platform
