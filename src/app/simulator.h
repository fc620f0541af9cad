// Finding the simulator's folder, and starting it.
#pragma once

#include <string>

#include "app/app.h"

namespace tolmarin::app {

// SimFolder from the simulator's registry value "InstalledTo"; without it,
// from the folder dialog. Returns the folder found, or the empty text.
std::string LocateSimulator(App& app);

}  // namespace tolmarin::app
