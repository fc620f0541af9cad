// Numbers nobody can know in advance, for names of files that must not be
// prepared by someone else before the program creates them.
#pragma once

#include <cstdint>

namespace tolmarin::platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual std::uint64_t Next() = 0;
};

}  // namespace tolmarin::platform
