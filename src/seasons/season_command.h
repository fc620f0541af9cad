// The season change the user asks for with a click on the shown season.
#pragma once

#include "install/copy_file_list.h"
#include "seasons/seasons.h"

namespace tolmarin::seasons {

// Asks, copies the selected season's textures into the installed scenery
// and stores the season as "Season" in the installation record. A copy that
// stops is reported and leaves the stored season as it was.
void InstallASeason(install::CopyRun& run, const std::string& installFolder,
                    const SeasonFields& seasons);

}  // namespace tolmarin::seasons
