// A season change's outcome in the user's language, and the box that
// tells it.
#pragma once

#include <string>

#include "lang/wording.h"
#include "platform/message_boxes.h"
#include "seasons/season_outcome.h"

namespace tolmarin::app {

// What stopped the change, as the closing box names it.
std::string SeasonStopText(const seasons::SeasonStop& stop, const lang::Wording& words);

// The closing box of a change that ended as `outcome` says, for the season
// named `seasonName`; none for one declined, or left to a copy of the
// program.
void TellSeasonOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                       const seasons::SeasonOutcome& outcome, const std::string& seasonName);

}  // namespace tolmarin::app
