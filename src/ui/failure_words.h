// Plain words for why a platform call failed, to finish a sentence such as
// "... could not be copied: <reason>", in the user's language.
#pragma once

#include <string>

#include "platform/status.h"

namespace tolmarin::ui {

std::string FailureReason(platform::Status status, int language);

}  // namespace tolmarin::ui
