// What the work (install, uninstall, seasons, the log) is given of the
// system: files, registry, processes, time and chance, and no way to show
// anything. What the user sees and answers reaches it through the
// interfaces its caller hands it.
#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace tolmarin::platform {

struct System {
  Registry& registry;
  FileSystem& files;
  Process& process;
  Clock& clock;
  Random& random;
};

}  // namespace tolmarin::platform
