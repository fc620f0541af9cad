// The season change the user asks for with a click on the shown season.
#pragma once

#include <string>

#include "copy/copy_file_list.h"
#include "seasons/seasons.h"

namespace tolmarin::seasons {

enum class SeasonEnd {
  kNotStarted,  // the package's season folder cannot be read: told, nothing changed
  kDeclined,    // the user said No
  kConfirmed,   // the user said Yes, and the work is left to a copy of the program
  kChanged,     // the textures are copied and the season is recorded
  kUndone,      // it failed on the way; the textures of the season before are back
};

// Asks, then copies the selected season's textures into the installed
// scenery and stores the season as "Season" in the installation record,
// every change through the installation log at `logPath`. Whatever stops it
// on the way puts the textures of the season before back, and "Season"
// keeps its value.
SeasonEnd InstallASeason(copy::CommandRun& run, copy::PackageFields& package,
                         const std::string& installFolder, const std::string& logPath,
                         const SeasonFields& seasons, copy::Asking asking);

}  // namespace tolmarin::seasons
