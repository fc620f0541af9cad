// A build for the benchmark only, never shipped: with
// TOLMARIN_BENCH_NO_FLUSH every flush of the real platform (a file's, a
// folder's, the volume's, the registry's and a write-through replace) is
// skipped and reported as done, so that the benchmark can weigh what the
// flushes cost against the same program with them. No preset sets it.
#pragma once

namespace tolmarin::platform::win32 {

#ifdef TOLMARIN_BENCH_NO_FLUSH
inline constexpr bool kFlushesSkipped = true;
#else
inline constexpr bool kFlushesSkipped = false;
#endif

}  // namespace tolmarin::platform::win32
