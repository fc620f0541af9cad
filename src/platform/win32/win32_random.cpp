/*
 * Yields 64-bit numbers and secret bytes from RtlGenRandom when it binds, else from a mix of
 * counters. The constructor binds the generator and seeds state_. Next tries the generator first
 * and falls back to Mixed, which steps state_ and runs it with fresh counter readings through
 * Finish. Secret needs the generator.
 */
#include "platform/win32/win32_random.h"

#include "platform/win32/late_bound.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

namespace {

std::uint64_t Finish(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t PerformanceCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<std::uint64_t>(counter.QuadPart);
}

}  // namespace

Win32Random::Win32Random(bool useSystemGenerator) {
  if (useSystemGenerator) {
    generate_ = LateBound<GenerateRandom>(L"advapi32.dll", "SystemFunction036");
  }
  // The process id is shifted into the upper 32 bits so it does not overlap the tick count.
  state_ =
      Finish(PerformanceCounter() ^ (std::uint64_t{GetCurrentProcessId()} << 32) ^ GetTickCount());
}

std::uint64_t Win32Random::Next() {
  std::uint64_t value = 0;
  if (generate_ != nullptr && generate_(&value, sizeof value)) return value;
  return Mixed();
}

Status Win32Random::Secret(void* bytes, std::size_t size) {
  if (generate_ == nullptr) return ERROR_PROC_NOT_FOUND;
  auto* at = static_cast<unsigned char*>(bytes);
  for (std::size_t left = size; left > 0;) {
    // Parts are at most 65536 bytes: 150000 bytes go as 65536, 65536, then 18928.
    const auto part = static_cast<unsigned long>(left < 0x10000 ? left : 0x10000);
    if (!generate_(at, part)) return ERROR_GEN_FAILURE;
    at += part;
    left -= part;
  }
  return status::kOk;
}

// The state steps on by an odd constant, so it does not come back within
// 2^64 calls; the counter adds what nobody outside can know to the step.
std::uint64_t Win32Random::Mixed() {
  state_ += 0x9E3779B97F4A7C15ull;
  return Finish(state_ ^ PerformanceCounter() ^ (std::uint64_t{GetTickCount()} << 21));
}

}  // namespace tolmarin::platform::win32
