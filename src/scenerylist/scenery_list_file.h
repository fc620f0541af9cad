// Reading and writing the simulator's scenery list file on the platform's
// file system.
//
// A failed file step is put to the FailureQuestion: Retry runs the step
// again (a bounded number of times), and giving up leaves the list file
// as it was and returns kAbandoned: the program then ends, as the caller
// decides. A file or list that the format cannot hold is
// refused with a message naming the file and the reason; nothing is written
// and the caller is told, so that the command that asked can stop.
//
// The list file is never changed in place: the new list is written and
// flushed beside it, the old one is copied to a backup, and only then does
// the new file take the old one's place in one step. The backup is removed
// once the new file is in place.
#pragma once

#include <string>

#include "platform/platform.h"
#include "scenerylist/scenery_list.h"
#include "scenerylist/scenery_list_format.h"
#include "work/failure_question.h"

namespace tolmarin::scenerylist {

enum class ListOutcome {
  kDone,       // read, written, or changed as asked
  kNoFile,     // there is no list file, so nothing was read or changed
  kRefused,    // the file or the list cannot be handled; the user was told, nothing was written
  kAbandoned,  // a file step failed and the user gave up; the file is as it was
};

// Fills `list` from the file; a refused file leaves `list` unchanged.
// Abandoned, `failure` (when given) is what the step met last.
ListOutcome ReadSceneryList(platform::Platform& platform, work::FailureQuestion& question,
                            int language, const std::string& path, SceneryList& list,
                            platform::Status* failure = nullptr);

// Replaces the file with `list`, then sets the list's length and offsets to
// what was written. Also creates the file when there is none. Abandoned,
// `failure` (when given) is what the step met last.
ListOutcome WriteSceneryList(platform::Platform& platform, work::FailureQuestion& question,
                             int language, const std::string& path, SceneryList& list,
                             platform::Status* failure = nullptr);

// Whether a plain file exists at `path`. A test that fails for a reason other
// than a missing file or folder counts as "exists", so that the read reports it.
bool SceneryListExists(platform::FileSystem& files, const std::string& path);

// Tells the user, in `language`, that the list at `path` cannot be handled and why; returns
// kRefused for the caller to pass on.
ListOutcome RefuseSceneryList(platform::MessageBoxes& boxes, int language, const std::string& path,
                              const std::string& reason);
ListOutcome RefuseSceneryList(platform::MessageBoxes& boxes, int language, const std::string& path,
                              const FormatResult& result);

// Why the format refused a file or list, in `language`: words that follow
// "cannot be handled: ". Empty for a result that refused nothing.
std::string RefusalReason(const FormatResult& result, int language);

}  // namespace tolmarin::scenerylist
