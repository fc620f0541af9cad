// Why an install stopped once its work had begun, and how what it had
// changed was put back, as data for whoever tells the user.
#pragma once

#include <string>

#include "log/undo.h"
#include "log/unfinished_work.h"
#include "work/file_step.h"

namespace tolmarin::install {

// What stopped the work.
struct InstallStop {
  enum class Kind {
    kNone,             // nothing: the work went through
    kByUser,           // the user asked to stop
    kStep,             // `step` did not get through: a file, a folder, the log,
                       // the list's write or the work's beginning
    kListNotTaken,     // the scenery list `path` would not take the entry
    kListGone,         // the scenery list `path` was gone
    kValueNotWritten,  // the registry value `name` of the key `key` could not be written
    kKeyNotWritten,    // the key `key`, the pointer to the unfinished work, could not be written
  };
  Kind kind = Kind::kNone;
  work::CopyOutcome step = {};  // kStep
  std::string path = {};        // kListNotTaken, kListGone
  std::string name = {};        // kValueNotWritten
  std::string key = {};         // kValueNotWritten, kKeyNotWritten

  bool Stopped() const { return kind != Kind::kNone; }
};

// How what the stopped work had changed was put back.
struct InstallUndo {
  // The work's log lay behind this link: nothing was acted on through it,
  // and the pointer to the work stays for the next start to try again.
  std::string linkAtLog = {};
  log::UnfinishedWork unfinished = {};
  log::UndoReport report = {};
};

}  // namespace tolmarin::install
