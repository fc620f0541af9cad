// Before anything is copied: can the simulator's scenery list take this
// scenery's entry and be written back?
#pragma once

#include <string>

#include "platform/message_boxes.h"
#include "platform/system.h"
#include "scenerylist/scenery_area.h"
#include "scenerylist/scenery_list.h"
#include "scenerylist/scenery_list_file.h"
#include "work/failure_question.h"

namespace tolmarin::install {

// This scenery's entry as the list holds it: its path in the system's ANSI
// code page, the one the simulator reads the list in. False when a
// character of the path has no form there.
bool EntryForList(platform::FileSystem& files, const scenerylist::SceneryArea& entry,
                  scenerylist::SceneryArea& inList);

// Reads the list file into `list` and tries the entry on a copy of it.
// `entry` is in UTF-8, as the program has it (EntryForList is applied here).
// kRefused, after telling the user in `language`, when the file cannot be read, has no
// room for the entry, the entry has no form in the list or the list could
// not be written with it; nothing is written.
scenerylist::ListOutcome CheckSceneryListTakesEntry(platform::System& platform,
                                                    platform::MessageBoxes& boxes,
                                                    work::FailureQuestion& question, int language,
                                                    const std::string& path,
                                                    scenerylist::SceneryList& list,
                                                    const scenerylist::SceneryArea& entry);

}  // namespace tolmarin::install
