// Everything the program's face needs of the system: the system the work
// is given, and the screen.
#pragma once

#include "platform/message_boxes.h"
#include "platform/system.h"
#include "platform/windowing.h"

namespace tolmarin::platform {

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
