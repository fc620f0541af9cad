// Copying one of the package's file lists, with the progress in the title.
#pragma once

#include <string>
#include <vector>

#include "install/file_step.h"
#include "install/install_fields.h"
#include "lang/wording.h"
#include "platform/platform.h"
#include "ui/main_window_view.h"

namespace tolmarin::install {

// What a copy run works with: the file system and the "Disk Error" dialog,
// the main window's title, the words of the current language, and the
// package with its progress counters.
struct CopyRun {
  platform::Platform& platform;
  ui::MainWindowView& window;
  const lang::Wording& wording;
  PackageFields& package;
};

// Copies every name of `list` (slot 1 on) from `from` to `to`, both ending
// in a backslash, replacing existing targets, and sets each copy's
// attributes to normal. Before each file the title shows message 31, the
// name and the percentage. Stops at the first step the user does not get
// through (see RunCopyStep); the files copied before it stay.
CopyOutcome CopyFileList(CopyRun& run, const std::vector<std::string>& list,
                         const std::string& from, const std::string& to);

}  // namespace tolmarin::install
