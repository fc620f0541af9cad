// The installation's log as the record names it, taken only when the
// program wrote it and nobody changed it since the last work it completed:
// the uninstall acts on nothing else, and a check of the installation
// compares with nothing else.
#pragma once

#include <string>

#include "platform/system.h"
#include "uninstall/installed_parts.h"
#include "uninstall/removal_questions.h"
#include "uninstall/uninstall.h"

namespace tolmarin::uninstall {

// The parts the log at `recorded` names, for the installation in
// `installFolder` (the record's "InstalledTo"); false, with `why`, when
// there is no such log to go by.
bool TrustedParts(platform::System& platform, const RecordedLog& recorded,
                  const std::string& installFolder, InstalledParts& parts, std::string& logId,
                  NoTrustedLog& why);

}  // namespace tolmarin::uninstall
