// The copy progress shown in the main window's title.
#pragma once

#include <cstdint>
#include <string>

#include "copy/install_fields.h"
#include "platform/clock.h"
#include "work/progress_view.h"

namespace tolmarin::copy {

// 100 / (total / copied) in single precision, rounded to the nearest whole
// number with ties to even (0.5 gives 0, 1.5 gives 2). With nothing counted
// (total 0) the run is shown as complete: 100.
std::int16_t ProgressPercent(std::int16_t total, std::int16_t copied);

// Counts one more file of the run and returns its percentage.
std::int16_t CountCopiedFile(PackageFields& package);

// A percentage as the title shows it: one leading space, the number and "%"
// (" 45%"); a negative one without the space.
std::string PercentText(std::int16_t percent);

// Counts one more file of the run and returns its percentage as the title
// shows it (PercentText).
std::string Update_files_copied(PackageFields& package);

// The title changes before each file, but setting it costs far more than
// copying a small file, and a person cannot read more than a few titles a
// second. So a title is shown once kTitleIntervalMs has passed since the
// last one, and always when asked: for the last file of a list, and for a
// file expected to take about that long on its own (TakesLong), so that a
// file the user waits for is the one named.
inline constexpr std::uint32_t kTitleIntervalMs = 30;
// Until the copy has run this long its speed is not known well enough (the
// tick may move in steps of 10-16 ms), and a file is judged by its size: one
// of kAlwaysTitledBytes takes about kTitleIntervalMs from a slow CD.
inline constexpr std::uint32_t kSpeedKnownAfterMs = 2 * kTitleIntervalMs;
inline constexpr std::uint64_t kAlwaysTitledBytes = std::uint64_t{256} * 1024;

class ProgressTitle {
 public:
  // The copy's speed is timed from here.
  ProgressTitle(work::ProgressView& view, platform::Clock& clock)
      : view_(view), clock_(clock), started_(clock.Milliseconds()) {}
  // Shows that the copy is at `name`, `percent` counted.
  void Show(const std::string& name, std::int16_t percent, bool always);
  // Whether copying `bytes` is expected to take kTitleIntervalMs or more, at
  // the speed of the `bytesSoFar` copied since this title was made.
  bool TakesLong(std::uint64_t bytes, std::uint64_t bytesSoFar);

 private:
  work::ProgressView& view_;
  platform::Clock& clock_;
  std::uint32_t started_;
  bool shown_ = false;
  std::uint32_t lastShown_ = 0;  // the tick of the last title shown
};

}  // namespace tolmarin::copy
