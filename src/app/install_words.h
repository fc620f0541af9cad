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

// The box an install that ended as `outcome` still owes the user: a refusal
// before any change, or the installed folder and season (named from
// `seasonNames`). The stops on the way were told as they happened.
void TellInstallOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                        const install::InstallOutcome& outcome,
                        const std::array<std::string, 5>& seasonNames);

}  // namespace tolmarin::app
