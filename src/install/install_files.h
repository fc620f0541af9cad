// Copying the whole package: the scenery folder and its subfolders, the
// content lists, one season's textures and the patch of the simulator's
// "scenery\munich.bgl", every change through the installation log.
#pragma once

#include <cstdint>
#include <string>

#include "copy/copy_file_list.h"

namespace tolmarin::install {

// `destination` has no trailing backslash (InstallFolder). Stops at the first
// step the user does not get through, or when the user asks to stop.
work::CopyOutcome InstallFiles(copy::CopyRun& run, const std::string& simFolder,
                               const std::string& destination, std::int16_t season);

// Patches the simulator's "scenery\munich.bgl" with the package's
// "mun_ptc.bin", through the log.
work::CopyOutcome PatchSimulatorScenery(copy::CopyRun& run, const std::string& simFolder);

}  // namespace tolmarin::install
