// The install page's commands: installing the scenery, and choosing another
// destination when the default one lacks space.
#pragma once

#include "install/copy_file_list.h"
#include "install/install_fields.h"
#include "seasons/seasons.h"
#include "ui/folder_dialog.h"

namespace tolmarin::install {

// How an installation ended; the main window acts on it.
enum class InstallEnd {
  kNotStarted,   // a check failed and was reported, or the user declined: nothing changed
  kDeclined,     // the user said No: InstallFolder is SimFolder, for the refresh to set it anew
  kStopped,      // it stopped on the way and was reported as incomplete
  kInstalled,    // the scenery is installed and recorded
  kEndProgram,   // there is no simulator folder, or the user gave up on the scenery list
};

// SceneryListPath and SceneryEntry (this scenery's entry for the simulator's
// list) from the current SimFolder and InstallFolder.
void PrepareSceneryEntry(TargetFields& target);

// Checks the simulator folder, its scenery list and the free space, asks,
// then copies the package, adds the scenery to the list and records the
// installation. Whatever stops it on the way is reported as incomplete, and
// nothing after the stop is written.
InstallEnd InstallScenery(CopyRun& run, TargetFields& target, const seasons::SeasonFields& seasons);

// Lets the user pick the parent of the destination; hides the no-space
// indicator when the new drive has room.
void ChooseInstallFolder(ui::FolderDialog& dialog, platform::FileSystem& files,
                         ui::MainWindowView& window, const lang::Wording& wording,
                         std::string& installFolder);

}  // namespace tolmarin::install
