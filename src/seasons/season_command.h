// The season change the user asks for with a click on the shown season.
#pragma once

#include <string>

#include "copy/copy_file_list.h"
#include "seasons/seasons.h"

namespace tolmarin::seasons {

// Asks, then copies the selected season's textures into the installed
// scenery and stores the season as "Season" in the installation record,
// every change through the installation log at `logPath`. Whatever stops it
// on the way puts the textures of the season before back, and "Season"
// keeps its value.
void InstallASeason(copy::CommandRun& run, copy::PackageFields& package,
                    const std::string& installFolder, const std::string& logPath,
                    const SeasonFields& seasons);

}  // namespace tolmarin::seasons
