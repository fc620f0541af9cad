// "/UNINSTALL" from an entry in the system's list of removable programs that
// outlived the installation record: the entry goes, with this scenery's
// entry in the simulator's scenery list, after the user's Yes; no file is
// deleted. With neither the record nor the entry, "/UNINSTALL" is ignored.
#pragma once

#include <cstdint>

#include "app/app.h"

namespace tolmarin::app {

// Whether the system's list holds the entry; the caller knows the record is
// gone.
bool StaleEntryThere(App& app);

// From the window's start: asks, then removes it here or in a copy of the
// program with administrator rights. The exit code.
std::uint32_t RemoveStaleEntry(App& app);

// In the copy started for it, and in an unattended run: no question. The
// exit code; 1603 when there is no entry to remove.
std::uint32_t RemoveStaleEntryConfirmed(App& app);

}  // namespace tolmarin::app
