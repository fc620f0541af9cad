// The entry in the system's list of removable programs can outlive the
// installation record: the record deleted by hand, or an uninstall of an
// earlier build cut short between the two keys. Its "/UNINSTALL" then finds
// nothing to uninstall, yet the list keeps offering it.
#pragma once

#include "copy/copy_file_list.h"
#include "copy/install_fields.h"
#include "platform/registry.h"
#include "uninstall/uninstall.h"

namespace tolmarin::uninstall {

// Whether the system's list holds the entry. The caller knows the record is
// gone.
bool StaleEntryThere(platform::Registry& registry);

// Asks as `asking` says, then removes the entry and this scenery's entry in
// the scenery list of the simulator its own registry value names (the
// record that named one is gone), and nothing else: no file is deleted. The
// list goes first, written whole in one step and on the disk before the
// entry goes, so that whatever a failure or a cut leaves, the entry is
// still there to run again. kRemoved; kPartly when something stayed (named,
// with the entry); kDeclined; kConfirmed for kOnlyAsk.
RemovalOutcome RemoveStaleEntry(copy::CommandRun& run, RemovalQuestions& questions,
                                copy::TargetFields& target, copy::Asking asking);

}  // namespace tolmarin::uninstall
