// The single checks of an installation against its log, each adding what
// it finds to a list of differences and changing nothing.
#pragma once

#include <vector>

#include "platform/system.h"
#include "uninstall/installed_parts.h"
#include "verify/verify_installation.h"
#include "verify/verify_report.h"

namespace tolmarin::verify {

// Each file the install and the season changes made, by the stamp its work
// logged (a file of an earlier log, which has none, only by being there).
void CheckMadeFiles(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                    std::vector<Difference>& found);

// The scenery's entry in the simulator's scenery list: there, as the
// install writes it, and at the place the install put it.
void CheckListEntry(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                    std::vector<Difference>& found);

// The simulator's scenery file the install patched: the patch still there.
void CheckPatched(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                  std::vector<Difference>& found);

// The record's and the entry's values.
void CheckValues(platform::Registry& registry, const std::vector<WrittenValue>& written,
                 std::vector<Difference>& found);

}  // namespace tolmarin::verify
