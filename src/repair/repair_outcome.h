// How a repair ended, and what stopped it, for the program's face to word
// and show.
#pragma once

#include <string>

#include "log/undo.h"
#include "log/unfinished_work.h"
#include "platform/status.h"
#include "repair/repair_plan.h"
#include "verify/verify_report.h"
#include "work/file_step.h"

namespace tolmarin::repair {

enum class RepairEnd {
  kNotChecked,   // the check found no installation to repair: `report` says why
  kWhole,        // nothing differs
  kNothingToDo,  // something differs, and none of it can be put back: `plan.left` names it
  kDeclined,     // the user said No: nothing changed
  kRepaired,     // everything in `plan.putBack` is back; `plan.left` stays as it was
  kUndone,       // it failed or was stopped on the way: what it changed is back
};

// What stopped a repair on its way.
struct RepairStop {
  enum class Kind {
    kNone,
    kByUser,             // the user asked to stop
    kStep,               // a file step: `step`
    kListNotTaken,       // the scenery list `path` could not take the entry back
    kValueNotWritten,    // the value `value` of `key` could not be written
    kPointerNotWritten,  // the pointer to the unfinished work could not be written
    kLog,                // the log at `path` failed with `status`
  };
  Kind kind = Kind::kNone;
  work::CopyOutcome step = {};
  std::string path = {};
  std::string key = {};
  std::string value = {};
  platform::Status status = platform::status::kOk;

  bool Stopped() const { return kind != Kind::kNone; }
};

struct RepairOutcome {
  RepairEnd end = RepairEnd::kNotChecked;
  verify::VerifyReport report = {};
  RepairPlan plan = {};
  RepairStop stop = {};                 // kUndone
  log::UnfinishedWork unfinished = {};  // kUndone: the work that was undone
  log::UndoReport undo = {};            // kUndone: how the undo went
};

}  // namespace tolmarin::repair
