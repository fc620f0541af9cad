// How a season change ended, and what stopped it, for the program's face
// to word and show.
#pragma once

#include <string>

#include "copy/file_lists.h"
#include "log/undo.h"
#include "log/unfinished_work.h"
#include "platform/status.h"
#include "work/file_step.h"

namespace tolmarin::seasons {

enum class SeasonEnd {
  kNotStarted,  // the package's season folder cannot be read: nothing changed
  kDeclined,    // the user said No
  kConfirmed,   // the user said Yes, and the work is left to a copy of the program
  kChanged,     // the textures are copied and the season is recorded
  kUndone,      // it failed on the way; the textures of the season before are back
};

// What stopped a change on its way.
struct SeasonStop {
  enum class Kind {
    kNone,
    kByUser,             // the user asked to stop
    kCopy,               // a step of the copy: `copy`
    kValueNotWritten,    // the record's value `value` could not be written
    kPointerNotWritten,  // the pointer to the unfinished work could not be written
    kLog,                // the log at `log` (or its folder) failed with `status`
  };
  Kind kind = Kind::kNone;
  work::CopyOutcome copy = {};
  std::string value = {};
  std::string log = {};
  platform::Status status = platform::status::kOk;

  bool Stopped() const { return kind != Kind::kNone; }
};

struct SeasonOutcome {
  SeasonEnd end = SeasonEnd::kNotStarted;
  copy::UnreadableFolder unreadable = {};  // kNotStarted: the folder that cannot be read
  SeasonStop stop = {};                    // kUndone: what stopped it
  log::UnfinishedWork unfinished = {};     // kUndone: the work that was undone
  log::UndoReport undo = {};               // kUndone: how the undo went
};

}  // namespace tolmarin::seasons
