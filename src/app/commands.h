// The commands behind the main window's pictures. Each runs to its end
// inside the click that started it, and the main window acts on how it
// ended: a refresh, or the end of the program.
//
// A change (install, season, uninstall) runs here when the process holds
// administrator rights, or is the copy started for it; otherwise the
// question is asked here and the work handed to such a copy (handover.h).
#pragma once

#include <cstdint>

#include "app/app.h"

namespace tolmarin::app {

void InstallScenery(App& app);       // the install page's aircraft
void ChooseInstallFolder(App& app);  // the no-space indicator
void InstallASeason(App& app);       // the shown season picture
// The trash can, and "/UNINSTALL": asks, then removes the scenery and ends
// the program. Returns only when it goes on (the user declined, or the
// copy could not be started), with the exit code a run that ends then has.
std::uint32_t UninstallScenery(App& app);
void LaunchSimulator(App& app);  // the season page's aircraft
void ShowCredits(App& app);      // either logo

// The work of each change without its question, as the copy started for it
// and an unattended run do it; the exit code the run ends with.
std::uint32_t InstallConfirmed(App& app);
std::uint32_t ChangeSeasonConfirmed(App& app);
std::uint32_t UninstallConfirmed(App& app);

}  // namespace tolmarin::app
