// Everything the core needs of the system, one reference per kind.
#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/windowing.h"

namespace tolmarin::platform {

// In platform/random.h; only code that draws numbers needs all of it.
class Random;

struct Platform {
  Registry& registry;
  FileSystem& files;
  Process& process;
  MessageBoxes& messageBoxes;
  Windowing& windowing;
  Clock& clock;
  Random& random;
};

}  // namespace tolmarin::platform
