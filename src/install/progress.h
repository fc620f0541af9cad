// The copy progress shown in the main window's title.
#pragma once

#include <cstdint>
#include <string>

#include "install/install_fields.h"
#include "platform/clock.h"
#include "ui/main_window_view.h"

namespace tolmarin::install {

// 100 / (total / copied) in single precision, rounded to the nearest whole
// number with ties to even (0.5 gives 0, 1.5 gives 2). With nothing counted
// (total 0) the run is shown as complete: 100.
std::int16_t ProgressPercent(std::int16_t total, std::int16_t copied);

// Counts one more file of the run and returns its percentage as the title
// shows it: one leading space, the number and "%" (" 45%").
std::string Update_files_copied(PackageFields& package);

// The title changes before each file, but setting it costs far more than
// copying a small file, and a person cannot read more than a few titles a
// second. So a title is shown once kTitleInterval has passed since the last
// one, and always when asked: for the last file of a list, and for a file
// large enough to take about that long on its own (kAlwaysTitledBytes), so
// that a file the user waits for is the one named.
inline constexpr std::uint32_t kTitleIntervalMs = 30;
inline constexpr std::uint64_t kAlwaysTitledBytes = 256 * 1024;

class ProgressTitle {
 public:
  ProgressTitle(ui::MainWindowView& window, platform::Clock& clock) : window_(window), clock_(clock) {}
  void Show(const std::string& title, bool always);

 private:
  ui::MainWindowView& window_;
  platform::Clock& clock_;
  bool shown_ = false;
  std::uint32_t lastShown_ = 0;  // the tick of the last title shown
};

}  // namespace tolmarin::install
