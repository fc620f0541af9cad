// The program state's fields that the copy, the season change, the install
// and the uninstall work on. ProgramState is made of these groups and the
// few fields only the main window uses, so a routine can take exactly the
// group it works on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "copy/file_lists.h"
#include "scenerylist/scenery_area.h"
#include "scenerylist/scenery_list.h"

namespace tolmarin::copy {

// The package: where it is, what it holds, and how far a copy run is.
struct PackageFields {
  std::string SourceFolder;  // always ends with a backslash
  FileListArray FileLists;   // slot 0 of each list is an empty placeholder
  // By list number: a source folder that is there but could not be listed.
  std::array<std::optional<UnreadableFolder>, kFileListCount + 1> Unreadable;
  std::int16_t TotalFiles = 0;
  std::int16_t CopiedFiles = 0;
};

// Where the package goes and how the simulator knows it.
struct TargetFields {
  std::string SimFolder;      // never ends with a backslash
  std::string InstallFolder;  // never ends with a backslash
  std::string SceneryListPath;
  scenerylist::SceneryArea SceneryEntry;
  scenerylist::SceneryList SceneryList;
};

// SceneryListPath and SceneryEntry (this scenery's entry for the simulator's
// list) from the current SimFolder and InstallFolder.
void PrepareSceneryEntry(TargetFields& target);

// Where the uninstaller's own copy goes: a folder of the installed scenery's.
std::string UninstallerFolder(const std::string& installFolder);

}  // namespace tolmarin::copy
