// "/VERIFY": the installation checked against its log and the difference
// told, changing nothing. It reads the log's key, which only administrators
// may read, so a run without their rights hands it to a copy that has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/system.h"
#include "verify/verify_installation.h"
#include "verify/verify_report.h"

namespace tolmarin::app {

// In the run the user started and in the copy started for it: the check,
// here or handed over, and its message (in the run's log when unattended).
// The exit code: 0 when the installation is whole, kNotAsInstalled when it
// differs (a record gone while the system's list keeps its entry
// included), 1603 when it could not be checked.
std::uint32_t VerifyInstallation(App& app);

// The record's and the entry's values as the install writes them for the
// installation in `parts`, with the season `season`. The day, the size and
// the user's choices are only to be there: nothing else says what they were.
std::vector<verify::WrittenValue> WrittenByInstall(platform::Clock& clock,
                                                   const uninstall::InstalledParts& parts,
                                                   const std::string& log, int season);

// The check alone, as the command makes it where it holds the rights: its
// report, nothing shown.
verify::VerifyReport CheckInstallation(platform::System& system);

}  // namespace tolmarin::app
