// The uninstall proper, once its log is trusted: the parts the log names
// go phase by phase, and what stays is named.
#pragma once

#include <string>

#include "copy/copy_file_list.h"
#include "copy/install_fields.h"
#include "uninstall/installed_parts.h"
#include "uninstall/removal_questions.h"
#include "uninstall/uninstall.h"

namespace tolmarin::uninstall {

// Where the parts' log is, and the running program's path.
struct PartsLog {
  std::string path;
  std::string id;
  std::string program;
};

// The files, then the list's entry, the backups, the folders, the record
// and last the log (see UninstallScenery). With `quietWhenComplete`, a
// complete removal has nothing to tell.
RemovalOutcome RemoveParts(copy::CommandRun& run, RemovalQuestions& questions,
                           copy::TargetFields& target, const PartsLog& log,
                           const InstalledParts& parts, bool quietWhenComplete = false);

}  // namespace tolmarin::uninstall
