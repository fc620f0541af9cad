// How an install ended, as data: what refused it before anything changed,
// and where the scenery went with which season.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace tolmarin::install {

// How an installation ended; the main window acts on it.
enum class InstallEnd {
  kNotStarted,  // a check failed and was reported: nothing changed
  kDeclined,    // the user said No: InstallFolder is SimFolder, for the refresh to set it anew
  kConfirmed,   // the user said Yes, and the work is left to a copy of the program
  kUndone,      // it failed on the way; what it had changed was put back
  kStopped,     // the user stopped it on the way; what it had changed was put back
  kInstalled,   // the scenery is installed and recorded
  kEndProgram,  // there is no simulator folder, or the user gave up on the scenery list
};

// What a check refused before anything changed.
struct InstallRefusal {
  enum class Kind {
    kNone,
    kNoSimulator,              // no simulator folder is known (the program ends)
    kNoSceneryList,            // `path`, the simulator folder, has no scenery list
    kNoSpace,                  // the drive of `path`, the destination, lacks room
    kThroughLink,              // a link, `path`, lies on the way to a folder written
    kDestinationNotUsable,     // `path`, the destination, cannot be made or written
    kFolderNotInCodePage,      // `path`, the destination, has no form in the list's code page
    kPackageFolderUnreadable,  // `path`, a package folder, could not be listed (`status`)
  };
  Kind kind = Kind::kNone;
  std::string path = {};
  platform::Status status = platform::status::kOk;
};

struct InstallOutcome {
  InstallEnd end = InstallEnd::kNotStarted;
  InstallRefusal refusal = {};  // what ended it before the question or the work, told by nobody yet
  std::string installFolder = {};  // where the scenery was installed (kInstalled)
  std::int16_t season = 0;         // the season installed with it (kInstalled)
};

}  // namespace tolmarin::install
