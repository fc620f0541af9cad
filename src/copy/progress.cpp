/*
 * Turns the package's file counts into the title's percentage and decides when the title is
 * redrawn. CountCopiedFile bumps the count, ProgressPercent derives the figure and PercentText
 * formats it; ProgressTitle limits ShowCopying calls by the clock.
 */
#include "copy/progress.h"

#include <cmath>
#include <limits>

namespace tolmarin::copy {

std::int16_t ProgressPercent(std::int16_t total, std::int16_t copied) {
  // Returned before dividing: a total of 0 would make the ratio 0 and the quotient infinite, and a
  // copied count of 0 would divide by zero.
  if (total == 0 || copied == 0) return total == 0 ? 100 : 0;
  // Each step is rounded to single precision, also where the FPU computes
  // in a wider format, so that the ties come out as designed.
  const float ratio = static_cast<float>(total) / static_cast<float>(copied);
  // Example: total 3, copied 1 gives ratio 3 and 33.33, rounded to 33; total 200, copied 1 gives
  // 0.5, a tie that goes to 0.
  const float percent = std::nearbyint(100.0f / ratio);
  constexpr float kLowest = std::numeric_limits<std::int16_t>::min();
  constexpr float kHighest = std::numeric_limits<std::int16_t>::max();
  if (!(percent >= kLowest)) return std::numeric_limits<std::int16_t>::min();
  if (!(percent <= kHighest)) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(percent);
}

std::int16_t CountCopiedFile(PackageFields& package) {
  // Held at the int16 maximum so that the count never wraps to a negative number.
  if (package.CopiedFiles < std::numeric_limits<std::int16_t>::max()) ++package.CopiedFiles;
  return ProgressPercent(package.TotalFiles, package.CopiedFiles);
}

std::string PercentText(std::int16_t percent) {
  return (percent >= 0 ? " " : "") + std::to_string(percent) + "%";
}

std::string Update_files_copied(PackageFields& package) {
  return PercentText(CountCopiedFile(package));
}

void ProgressTitle::Show(const std::string& name, std::int16_t percent, bool always) {
  const std::uint32_t now = clock_.Milliseconds();
  // The unsigned subtraction stays right when the tick counter wraps around.
  if (!always && shown_ && now - lastShown_ < kTitleIntervalMs) return;
  view_.ShowCopying(name, percent);
  shown_ = true;
  lastShown_ = now;
}

bool ProgressTitle::TakesLong(std::uint64_t bytes, std::uint64_t bytesSoFar) {
  const std::uint64_t elapsed = clock_.Milliseconds() - started_;
  if (elapsed < kSpeedKnownAfterMs || bytesSoFar == 0) return bytes >= kAlwaysTitledBytes;
  // bytes / (bytesSoFar / elapsed) >= interval, without dividing.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / (elapsed + 1);
  if (bytes >= limit) return true;
  return bytes * elapsed >= static_cast<std::uint64_t>(kTitleIntervalMs) * bytesSoFar;
}

}  // namespace tolmarin::copy
