// Removing the installed scenery.
#pragma once

#include "install/install_fields.h"
#include "lang/wording.h"
#include "platform/platform.h"
#include "ui/main_window_view.h"

namespace tolmarin::uninstall {

enum class UninstallEnd {
  kDeclined,  // the user said No: nothing was touched
  kRemoved,   // done; whatever stays was named. The program ends now.
  kEndNow,    // the user gave up on the scenery list: the program ends at once
};

// Asks, then removes everything the installation put in place; whatever
// could not be removed is named in one message instead of the completion
// message.
UninstallEnd UninstallScenery(platform::Platform& platform, ui::MainWindowView& window,
                              const lang::Wording& wording, const install::PackageFields& package,
                              install::TargetFields& target);

}  // namespace tolmarin::uninstall
