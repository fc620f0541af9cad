// An install's outcome in the user's language, and the box that tells it.
#pragma once

#include <array>
#include <string>

#include "install/install_outcome.h"
#include "lang/wording.h"
#include "platform/message_boxes.h"

namespace tolmarin::app {

// What refused the install, as its box says it.
std::string InstallRefusalText(const install::InstallRefusal& refusal, const lang::Wording& words);

// What stopped the work on its way, as the closing box names it.
std::string InstallStopText(const install::InstallStop& stop, const lang::Wording& words);

// The closing box of an install that stopped on its way for `stop`: why,
// and whether all it had changed was put back (`undo`).
std::string InstallUndoText(const install::InstallStop& stop, const install::InstallUndo& undo,
                            const lang::Wording& words);

// The box an install that ended as `outcome` still owes the user: a refusal
// before any change, why it stopped on its way and what of it was put back,
// or the installed folder and season (named from `seasonNames`). A scenery
// list the work could not take was told as it happened.
void TellInstallOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                        const install::InstallOutcome& outcome,
                        const std::array<std::string, 5>& seasonNames);

}  // namespace tolmarin::app
