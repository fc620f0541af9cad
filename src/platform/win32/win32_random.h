// Random numbers from the system's own cryptographic generator.
#pragma once

#include <cstdint>

#include "platform/random.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

class Win32Random : public Random {
 public:
  // RtlGenRandom (advapi32's SystemFunction036). Where it is missing, or
  // with `useSystemGenerator` false, names are drawn from numbers mixed
  // from the performance counter, the process id and the tick count: far
  // weaker, but still different in every run. Secrets are then refused.
  explicit Win32Random(bool useSystemGenerator = true);

  std::uint64_t Next() override;
  Status Secret(void* bytes, std::size_t size) override;
  // Whether the numbers come from the system's generator.
  bool FromSystemGenerator() const { return generate_ != nullptr; }

 private:
  using GenerateRandom = unsigned char(WINAPI*)(void* buffer, unsigned long length);

  std::uint64_t Mixed();

  GenerateRandom generate_ = nullptr;
  std::uint64_t state_ = 0;
};

}  // namespace tolmarin::platform::win32
