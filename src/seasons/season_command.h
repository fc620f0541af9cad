// The season change the user asks for with a click on the shown season.
#pragma once

#include <string>

#include "copy/copy_file_list.h"
#include "seasons/season_outcome.h"
#include "seasons/seasons.h"
#include "work/command_questions.h"

namespace tolmarin::seasons {

// Asks, then copies the selected season's textures into the installed
// scenery and stores the season as "Season" in the installation record,
// every change through the installation log at `logPath`. Whatever stops it
// on the way puts the textures of the season before back, and "Season"
// keeps its value; the outcome says what stopped it and how the undo went.
SeasonOutcome InstallASeason(copy::CommandRun& run, work::CommandQuestions& questions,
                             copy::PackageFields& package, const std::string& installFolder,
                             const std::string& logPath, const SeasonFields& seasons,
                             copy::Asking asking);

}  // namespace tolmarin::seasons
