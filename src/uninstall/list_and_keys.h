// The installation's two registrations outside its folders: its entry in
// the simulator's scenery list, and its registry keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "copy/copy_file_list.h"
#include "copy/install_fields.h"
#include "log/logged_work.h"
#include "platform/registry.h"
#include "scenerylist/scenery_list_file.h"
#include "uninstall/removal_questions.h"
#include "uninstall/removal_report.h"

namespace tolmarin::uninstall {

// The scenery's entry leaves the simulator's list, written through the log
// so that the list is whole whenever the program stops; a list without the
// entry is left unwritten. A list that cannot be read or written is left
// as it is and named in `report`, with why (kRefused). `attributes`, when known, are the list's
// before the install, given back should a write cut short have changed them.
scenerylist::ListOutcome DropListEntry(copy::CommandRun& run, RemovalQuestions& questions,
                                       copy::TargetFields& target, log::LoggedWork& work,
                                       std::optional<std::uint32_t> attributes,
                                       RemovalReport& report);

// The installation's keys go, the entry in the system's list first, so that
// it never names an uninstall whose record is gone; then the keys the
// install made above them, when nothing else is in them. False when any is
// still there; the report names it.
bool DeleteKeys(platform::Registry& registry, const std::vector<std::string>& madeKeys,
                RemovalReport& report);

}  // namespace tolmarin::uninstall
