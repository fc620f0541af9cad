// Removing the installed scenery, as its installation log tells.
#pragma once

#include <string>

#include "copy/copy_file_list.h"
#include "copy/install_fields.h"
#include "log/unfinished_work.h"
#include "uninstall/removal_outcome.h"
#include "uninstall/removal_questions.h"
#include "work/command_questions.h"

namespace tolmarin::uninstall {

// What the installation record says of the installation's log, and where
// the running program is.
struct RecordedLog {
  std::string path;     // "InstallLog"; empty for an installation without one
  std::string digest;   // "InstallLogDigest": the log as the last completed work left it
  std::string program;  // the running program's path
};

// Asks, then removes exactly what the installation made and puts back what
// it replaced, in this order: the scenery folder's files, the simulator's
// files (its own files put back; the sound files in ADV\WAV stay), the
// simulator's scenery file's own bytes (when the patch is still there), the
// scenery's entry in the simulator's list, then the record and the entry in
// the system's list, and last the log, the backups and the folders. Nothing
// goes through a link. Whatever stays is named; then the record stays too,
// so that a second uninstall finishes the job. An installation without a
// log of this program's, or whose log was changed since, has nothing deleted
// in its folder; its record and entries go only when the user agrees.
RemovalOutcome UninstallScenery(copy::CommandRun& run, RemovalQuestions& questions,
                                copy::TargetFields& target, const RecordedLog& recorded,
                                copy::Asking asking);

// Finishes an uninstall that was cut short (the program was killed, or the
// last steps failed), without asking (`questions` only tells what the user
// should know): the same steps, each of which finds what is already done.
RemovalOutcome FinishUninstall(copy::CommandRun& run, RemovalQuestions& questions,
                               const log::UnfinishedWork& work, const std::string& program);

}  // namespace tolmarin::uninstall
