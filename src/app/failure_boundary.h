// Where the program's own failures meet the user: start-up and the main
// window's event methods run their work through here, so that nothing of
// ours unwinds into the system's frames.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace tolmarin::app {

// Runs `work`. A file failure whose code the "Disk Error" dialog knows is
// shown there when `askDiskError` is set (start-up does, as designed); any
// other failure is told in a message in `language`. Unless the user chose to
// go on, the program then ends.
void RunAtBoundary(platform::Platform& platform, int language, bool askDiskError,
                   const std::function<void()>& work);

}  // namespace tolmarin::app
