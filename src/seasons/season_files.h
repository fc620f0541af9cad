// Copying one season's ground textures into the scenery's TEXTURE folder.
#pragma once

#include <cstdint>
#include <string>

#include "copy/copy_file_list.h"

namespace tolmarin::seasons {

// Copies the season's list from the package into folder + "\TEXTURE\" with
// the hourglass pointer, then shows the copy at the last name of the list
// and 100%. A number that is no season copies nothing. A copy that stops
// leaves the view at the file it stopped on.
work::CopyOutcome InstallSeasonFiles(copy::CopyRun& run, const std::string& folder,
                                     std::int16_t season);

}  // namespace tolmarin::seasons
