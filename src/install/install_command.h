// The install page's commands: installing the scenery, and choosing another
// destination when the default one lacks space.
#pragma once

#include "copy/copy_file_list.h"
#include "copy/install_fields.h"
#include "install/install_outcome.h"
#include "lang/wording.h"
#include "platform/message_boxes.h"
#include "work/command_questions.h"
#include "work/folder_choice.h"
#include "work/progress_view.h"

namespace tolmarin::install {

// A command run, with the boxes the install tells its stops on the way in
// and the words of the current language.
struct InstallRun : copy::CommandRun {
  platform::MessageBoxes& boxes;
  const lang::Wording& wording;
};

// Checks the simulator folder, its scenery list, the free space and the
// folders it will write into, asks, then copies the package with the
// textures of `season` (0: the season of today's date), adds the scenery to
// the list and records the installation, every change through the
// installation log. Whatever stops it on the way (a failure, the user)
// undoes every change it made, and the user is told. A refusal before any
// change and the end of an install that went through are returned, for the
// caller to tell.
InstallOutcome InstallScenery(InstallRun& run, work::CommandQuestions& questions,
                              copy::PackageFields& package, copy::TargetFields& target,
                              copy::Asking asking, std::int16_t season);

// Lets the user pick the parent of the destination; hides the no-space
// indicator when the new drive has room.
void ChooseInstallFolder(work::FolderChoice& choice, platform::FileSystem& files,
                         work::ProgressView& window, std::string& installFolder);

}  // namespace tolmarin::install
