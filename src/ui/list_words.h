// The scenery list's refusals in the user's words, and the box that tells
// them.
#pragma once

#include <string>

#include "platform/message_boxes.h"
#include "scenerylist/scenery_list_file.h"
#include "scenerylist/scenery_list_format.h"

namespace tolmarin::ui {

// Why the format refused a file or list, in `language`: words that follow
// "cannot be handled: ". Empty for a result that refused nothing.
std::string RefusalReason(const scenerylist::FormatResult& result, int language);

// The same for a refusal, a full list's included.
std::string RefusalReason(const scenerylist::ListRefusal& refusal, int language);

// Tells the user, in `language`, that the list cannot be handled and why.
void ShowListRefusal(platform::MessageBoxes& boxes, int language,
                     const scenerylist::ListRefusal& refusal);

}  // namespace tolmarin::ui
