// The install page's commands: installing the scenery, and choosing another
// destination when the default one lacks space.
#pragma once

#include "copy/copy_file_list.h"
#include "copy/install_fields.h"
#include "lang/wording.h"
#include "platform/message_boxes.h"
#include "seasons/seasons.h"
#include "work/command_questions.h"
#include "work/folder_choice.h"
#include "work/progress_view.h"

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

// A command run, with the boxes the install tells its refusals and its end
// in and the words of the current language.
struct InstallRun : copy::CommandRun {
  platform::MessageBoxes& boxes;
  const lang::Wording& wording;
};

// Checks the simulator folder, its scenery list, the free space and the
// folders it will write into, asks, then copies the package with the
// textures of `season` (0: the season of today's date), adds the scenery to
// the list and records the installation, every change through the
// installation log. Whatever stops it on the way (a failure, the user)
// undoes every change it made, and the user is told.
InstallEnd InstallScenery(InstallRun& run, work::CommandQuestions& questions,
                          copy::PackageFields& package, copy::TargetFields& target,
                          const seasons::SeasonFields& seasons, copy::Asking asking,
                          std::int16_t season);

// Lets the user pick the parent of the destination; hides the no-space
// indicator when the new drive has room.
void ChooseInstallFolder(work::FolderChoice& choice, platform::FileSystem& files,
                         work::ProgressView& window, std::string& installFolder);

}  // namespace tolmarin::install
