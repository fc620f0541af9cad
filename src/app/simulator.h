// Finding the simulator's folder, and starting it.
#pragma once

#include <string>

#include "app/app.h"

namespace tolmarin::app {

// SimFolder from the simulator's registry value "InstalledTo"; without it,
// from the folder dialog. Returns the folder found, or the empty text. A
// copy started for a change takes the folder its command line names, and
// neither it nor an unattended run shows the dialog.
std::string LocateSimulator(App& app);

}  // namespace tolmarin::app
