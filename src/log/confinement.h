// Where the work of one installation can have acted, and so where its undo,
// the next start's recovery and its uninstall may act: inside the scenery
// folder; in the simulator's PILOTS, VIDEOS, ADV and ADV\WAV folders, on the
// files directly in them; on the simulator's scenery list and scenery file
// (scenery\world.vis, scenery\munich.bgl) and the new files written beside
// them; with backups only in the log's own backup folders in the scenery
// folder; in the registry, on the installation record and the entry in the
// system's list of removable programs. A log that names anything else is
// not acted on at all.
//
// Paths are taken only in their plain full form (a drive, then names; no
// ".", "..", "\\?\" or stream names) and compared without regard to letter
// case; the handles the work then acts through say whether each one really
// is where its name says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "log/installation_log.h"

namespace tolmarin::log {

// The two folders an installation's work starts from, as its "begin
// install" line names them.
struct WorkPlaces {
  std::string installFolder;
  std::string simFolder;
};

// A line that names a place the work cannot have acted on.
struct OutsideLine {
  int line = 0;       // its number in the log
  std::string named;  // the path or registry key it names
};

// The first entry (of any work in the log) that names a place outside
// `places`, or none.
std::optional<OutsideLine> FindOutside(const std::vector<LogEntry>& entries,
                                       const WorkPlaces& places);

// Whether `path` is a plain full path (see above).
bool IsPlainFullPath(const std::string& path);
// Whether `path` lies inside `folder` (not the folder itself).
bool IsInside(const std::string& path, const std::string& folder);

}  // namespace tolmarin::log
