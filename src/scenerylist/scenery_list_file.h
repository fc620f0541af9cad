// Reading and writing the simulator's scenery list file on the platform's
// file system.
//
// A failed file step is put to the FailureQuestion: Retry runs the step
// again (a bounded number of times), and giving up leaves the list file
// as it was and returns kAbandoned: the program then ends, as the caller
// decides. A file or list that the format cannot hold is refused: nothing
// is written, and the caller is given the file and the reason
// (ListRefusal), to tell the user and stop the command that asked.
//
// The list file is never changed in place: the new list is written and
// flushed beside it, the old one is copied to a backup, and only then does
// the new file take the old one's place in one step. The backup is removed
// once the new file is in place.
#pragma once

#include <string>

#include "platform/system.h"
#include "scenerylist/scenery_list.h"
#include "scenerylist/scenery_list_format.h"
#include "work/failure_question.h"

namespace tolmarin::scenerylist {

enum class ListOutcome {
  kDone,       // read, written, or changed as asked
  kNoFile,     // there is no list file, so nothing was read or changed
  kRefused,    // the file or the list cannot be handled (ListRefusal says why); nothing was written
  kAbandoned,  // a file step failed and the user gave up; the file is as it was
};

// Why a list file or list cannot be handled: what the format found in it,
// or, for a full list, the title of the entry it has no room for.
struct ListRefusal {
  std::string path;
  FormatResult result = {};
  std::string noRoomFor = {};
};

// Fills `list` from the file; a refused file leaves `list` unchanged, and
// `refusal` says why. Abandoned, `failure` (when given) is what the step met
// last.
ListOutcome ReadSceneryList(platform::System& platform, work::FailureQuestion& question,
                            const std::string& path, SceneryList& list, ListRefusal& refusal,
                            platform::Status* failure = nullptr);

// Replaces the file with `list`, then sets the list's length and offsets to
// what was written. Also creates the file when there is none. Abandoned,
// `failure` (when given) is what the step met last.
ListOutcome WriteSceneryList(platform::System& platform, work::FailureQuestion& question,
                             const std::string& path, SceneryList& list, ListRefusal& refusal,
                             platform::Status* failure = nullptr);

// Whether a plain file exists at `path`. A test that fails for a reason other
// than a missing file or folder counts as "exists", so that the read reports it.
bool SceneryListExists(platform::FileSystem& files, const std::string& path);

}  // namespace tolmarin::scenerylist
