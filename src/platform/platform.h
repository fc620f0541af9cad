// Everything the core needs of the system, one reference per kind.
#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/windowing.h"

namespace tolmarin::platform {

// What the work (install, uninstall, seasons, the log) is given of the
// system: files, registry, processes, time and chance, and no way to show
// anything. What the user sees and answers reaches it through the
// interfaces its caller hands it.
struct System {
  Registry& registry;
  FileSystem& files;
  Process& process;
  Clock& clock;
  Random& random;
};

// The system and the screen, for the program's face (app/ and ui/).
struct Platform : System {
  Platform(Registry& registry_, FileSystem& files_, Process& process_, MessageBoxes& messageBoxes_,
           Windowing& windowing_, Clock& clock_, Random& random_)
      : System{registry_, files_, process_, clock_, random_},
        messageBoxes(messageBoxes_),
        windowing(windowing_) {}

  MessageBoxes& messageBoxes;
  Windowing& windowing;
};

}  // namespace tolmarin::platform
